// A minimal form shown as text that breaks lines only between its terms
// (after the "|" between products or the "&" between sums), never inside a
// term, so every product and sum reads whole. Each term is shown as its own
// HTML (a link in its group's colour, say); the label's height follows its
// width. A text that is no form (a message) wraps at its words. Below it,
// the words that go with a form: its terms as plain HTML, its size and its
// verdict.
#pragma once

#include "minimise/minimise.h"

#include <QLabel>
#include <QString>

#include <string>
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

// The terms of TEXT (a form in the formula syntax) as plain HTML; past the
// first 4,000 characters, the count of all of them ends them.
std::vector<TFormLabel::Term> PlainTerms(const std::string &text, bool sumOfProducts);
// "2 products, 5 literals", "1 sum, 1 literal", or "constant"; large
// numbers grouped as the locale groups them.
QString CountText(const Minimise::Cover &cover);
// "minimal", or "small, not proven minimal" for a heuristic's cover.
QString VerdictText(bool proven);
// What the minimiser's progress REPORT means for the user of the search for
// FORM: "Sum of products: looking for the minimum...", "...: looking for a
// smaller cover (not proven minimal)... 40% done", with the share of the
// stage done when the report tells it.
QString SearchProgressText(const QString &form, const std::string &report);
