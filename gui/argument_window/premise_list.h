// The premises of an argument, one formula line each, numbered from 1, with
// a Remove button per line. Lines are added and removed at will; the list
// may be empty.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class FormulaLine;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PremiseList : public QWidget {
    Q_OBJECT

public:
    explicit PremiseList(QWidget *parent = nullptr);

    int Count() const { return static_cast<int>(rows_.size()); }
    FormulaLine *Line(int index) const { return rows_[static_cast<std::size_t>(index)].line; }
    QPushButton *RemoveButton(int index) const { return rows_[static_cast<std::size_t>(index)].remove; }

    // A new empty line at the end.
    FormulaLine *Add();
    // Puts FORMULA into the first blank line, or into a new one.
    FormulaLine *Put(const std::string &formula);
    void Remove(int index);

signals:
    // A line's text changed, or a line came or went.
    void Changed();
    // A line came or went.
    void LinesChanged();

private:
    struct Row {
        QWidget *widget;
        QLabel *number;
        FormulaLine *line;
        QPushButton *remove;
    };

    void RemoveRowOf(const QWidget *widget);
    void Renumber();

    QVBoxLayout *column_ = nullptr;
    std::vector<Row> rows_;
};
