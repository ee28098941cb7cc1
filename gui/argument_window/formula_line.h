// One formula typed into a window: a line that takes only the formula
// alphabet, with the syntax verdict under it as the status bar gives it, and
// a note when the evaluator ignores a rest of the formula.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

class FormulaLine : public QWidget {
    Q_OBJECT

public:
    // NAME is the line's accessible name ("Premise 1", "Conclusion").
    explicit FormulaLine(const QString &name, QWidget *parent = nullptr);

    std::string Formula() const;
    void SetFormula(const std::string &formula);
    void SetName(const QString &name);
    // Whether only spaces (or nothing) are typed.
    bool Blank() const;
    // Shown in place of the verdict while the line is blank; none: the
    // verdict on an empty formula.
    void SetBlankNote(const QString &note);

    QLineEdit *Edit = nullptr;
    QLabel *SyntaxLabel = nullptr;

signals:
    void Changed();

private:
    void ShowSyntax();

    QString blankNote_;
};
