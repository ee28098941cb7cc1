// A minimal form shown as text that breaks lines only between its terms
// (after the "|" between products or the "&" between sums), never inside a
// term, so every product and sum reads whole. Each term is shown as its own
// HTML (a link in its group's colour, say); the label's height follows its
// width. A text that is no form (a message) wraps at its words.
#pragma once

#include <QLabel>
#include <QString>

#include <vector>

class TFormLabel : public QLabel {
    Q_OBJECT

public:
    struct Term {
        QString text; // as written, with the separator that follows it
        QString html; // as shown
    };

    explicit TFormLabel(QWidget *parent = nullptr);

    void SetTerms(std::vector<Term> terms);
    void SetMessage(const QString &text);
    // What the label shows, without its line breaks.
    QString PlainText() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The terms that begin a line at WIDTH (the first always does).
    std::vector<bool> LineStarts(int width) const;
    int TermWidth(const Term &term) const;
    void Reflow();

    std::vector<Term> terms_;
};

// The terms of a form's text: split after each "|" of a sum of products, or
// after each "&" outside brackets of a product of sums.
std::vector<QString> SplitTerms(const QString &text, bool sumOfProducts);
