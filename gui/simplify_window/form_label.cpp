/*
 * Lays out a formula so that its lines break between terms, and words what is said about it. While
 * terms_ is empty the label holds a message and the size methods fall back on QLabel. Otherwise
 * LineStarts decides the breaks for both heightForWidth and Reflow, so the height a layout
 * reserves agrees with the lines drawn. Formula text goes through SplitTerms and PlainTerms to
 * become the terms that SetTerms takes.
 */
#include "form_label.h"

#include "dialogs/grouped.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int UsualColumns = 60; // the width asked for, in characters
// Longer formulas show their beginning; Copy and Put take them whole.
constexpr std::size_t ShownCharacters = 4000;

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Plural(qsizetype count, const char *one, const char *many)
{
    // One takes the singular, zero the plural: "1 product", "0 products".
    return QStringLiteral("%1 %2").arg(Grouped(std::uint64_t(count)), QLatin1String(count == 1 ? one : many));
}

} // namespace

TFormLabel::TFormLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFormLabel::SetTerms(std::vector<Term> terms)
{
    terms_ = std::move(terms);
    // Reflow writes its own breaks; QLabel's wrapping would add others inside terms.
    setWordWrap(false);
    setTextFormat(Qt::RichText);
    Reflow();
    // The size hints depend on the terms, so the layout has to ask for them again.
    updateGeometry();
}

void TFormLabel::SetMessage(const QString &text)
{
    // Emptied first, so that a later resize does not let Reflow put the old formula back over the
    // message.
    terms_.clear();
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setText(text);
    updateGeometry();
}

QString TFormLabel::PlainText() const
{
    if (terms_.empty())
        return text();
    // For a form, text() would return the HTML with its breaks, so the terms are joined instead.
    QString whole;
    for (const Term &term : terms_)
        whole += term.text;
    return whole;
}

int TFormLabel::TermWidth(const Term &term) const
{
    // Bold (a marked term) takes no more room in a monospaced font; a
    // pixel to spare against rounding.
    return fontMetrics().horizontalAdvance(term.text) + 1;
}

std::vector<bool> TFormLabel::LineStarts(int width) const
{
    std::vector<bool> starts(terms_.size(), false);
    int used = 0;
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        const int w = TermWidth(terms_[i]);
        // Lines are filled greedily. At a width of 100, terms of 40, 50 and 30 use 40, then 90;
        // the third would reach 120, so it starts a line and the count goes on from 30. A term
        // wider than the whole width gets a line of its own.
        starts[i] = i == 0 || used + w > width;
        used = starts[i] ? w : used + w;
    }
    return starts;
}

bool TFormLabel::hasHeightForWidth() const
{
    return true;
}

int TFormLabel::heightForWidth(int width) const
{
    if (terms_.empty())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // Counted here, not asked of QLabel, whose text carries the breaks for the present width and
    // not for the one in question.
    const std::vector<bool> starts = LineStarts(width - margins.left() - margins.right());
    const int lines = int(std::count(starts.begin(), starts.end(), true));
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize TFormLabel::sizeHint() const
{
    if (terms_.empty())
        return QLabel::sizeHint();
    const QSize least = minimumSizeHint();
    const int width = std::max(least.width(), fontMetrics().horizontalAdvance(QLatin1Char('M')) * UsualColumns);
    int whole = 0;
    for (const Term &term : terms_)
        whole += TermWidth(term);
    // A short formula asks for its own length, a long one for the usual width, and neither for
    // less than its widest term. With an "M" of 8 pixels and no margins the usual width is 480: a
    // formula of 200 asks for 200, one of 900 for 480, or for 600 if it has a term that wide.
    const int wanted = std::min(width, whole + contentsMargins().left() + contentsMargins().right());
    const int shown = std::max(least.width(), wanted);
    return QSize(shown, heightForWidth(shown));
}

// The widest term: narrower, a term would be cut.
QSize TFormLabel::minimumSizeHint() const
{
    if (terms_.empty())
        return QLabel::minimumSizeHint();
    int widest = 0;
    for (const Term &term : terms_)
        widest = std::max(widest, TermWidth(term));
    const QMargins margins = contentsMargins();
    return QSize(widest + margins.left() + margins.right(), fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

void TFormLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The breaks were chosen for the old width.
    Reflow();
}

// The terms' HTML with a line break before each term that starts a line.
void TFormLabel::Reflow()
{
    if (terms_.empty())
        return;
    const QMargins margins = contentsMargins();
    const int width = std::max(1, this->width() - margins.left() - margins.right());
    const std::vector<bool> starts = LineStarts(width);
    // "pre" keeps the spaces as written and stops the text engine from breaking lines at them.
    QString html = QStringLiteral("<span style=\"white-space:pre\">");
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        // The first term starts a line too, but a break before it would leave an empty line on
        // top.
        if (i > 0 && starts[i])
            html += QStringLiteral("<br>");
        html += terms_[i].html;
    }
    html += QStringLiteral("</span>");
    setText(html);
}

std::vector<QString> SplitTerms(const QString &text, bool sumOfProducts)
{
    std::vector<QString> terms;
    QString term;
    int depth = 0;
    for (QChar c : text) {
        // The separator stays with the term it ends, so the terms joined give the text back. As a
        // sum of products "a&b | c" splits into "a&b |" and " c"; as a product of sums
        // "(a|b)&(c|d)" splits into "(a|b)&" and "(c|d)".
        term += c;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(sumOfProducts ? '|' : '&')) {
            terms.push_back(term);
            term.clear();
        }
    }
    // What follows the last separator; a text that ends in one adds no empty term.
    if (!term.isEmpty())
        terms.push_back(term);
    return terms;
}

std::vector<TFormLabel::Term> PlainTerms(const std::string &text, bool sumOfProducts)
{
    std::vector<TFormLabel::Term> terms;
    std::size_t shown = 0;
    for (const QString &term : SplitTerms(Latin1(text), sumOfProducts)) {
        // Tested before a term is added, so the term that crosses the limit is still shown whole.
        // With terms of 1,500 characters the third brings the sum to 4,500, and the count takes
        // the place of the fourth. It counts the whole text, not just what is left out.
        if (shown > ShownCharacters) {
            const QString rest = QStringLiteral(" ... (%1 characters)").arg(Grouped(text.size()));
            terms.push_back({rest, rest.toHtmlEscaped()});
            break;
        }
        shown += std::size_t(term.size());
        terms.push_back({term, term.toHtmlEscaped()});
    }
    return terms;
}

QString CountText(const Minimise::Cover &cover)
{
    // A constant has no products or sums worth counting, so it is answered before the form is
    // looked at.
    if (cover.constant)
        return QStringLiteral("constant");
    const qsizetype terms = static_cast<qsizetype>(cover.terms.size());
    const QString counted = cover.form == Minimise::Form::SumOfProducts ? Plural(terms, "product", "products")
                                                                        : Plural(terms, "sum", "sums");
    return counted + QStringLiteral(", ") + Plural(cover.Literals(), "literal", "literals");
}

QString VerdictText(bool proven)
{
    return proven ? QStringLiteral("minimal") : QStringLiteral("small, not proven minimal");
}

// The search reports its stage and, within a stage, the share of its work
// budget spent ("heuristic: last gasp: 40% of the work budget").
QString SearchProgressText(const QString &form, const std::string &report)
{
    // rfind from position 0 can match only at the start, so the rest of the report is not
    // searched.
    const auto startsWith = [&](const char *prefix) { return report.rfind(prefix, 0) == 0; };
    QString text = form + QStringLiteral(": ");
    if (startsWith("heuristic") || startsWith("the exact method is past its budget"))
        text += QStringLiteral("looking for a smaller cover (not proven minimal)...");
    else if (startsWith("table"))
        text += QStringLiteral("reading the table...");
    else
        text += QStringLiteral("looking for the minimum...");
    static const std::string Budget = "% of the work budget";
    // The length is compared first: the sizes are unsigned, and a report shorter than the ending
    // would wrap the subtraction round.
    if (report.size() > Budget.size() && report.compare(report.size() - Budget.size(), Budget.size(), Budget) == 0) {
        std::size_t digits = report.size() - Budget.size();
        // Walks back over the digits before the ending: "heuristic: last gasp: 40% of the work
        // budget" yields "40", shown as " 40% done".
        while (digits > 0 && report[digits - 1] >= '0' && report[digits - 1] <= '9')
            --digits;
        text += QStringLiteral(" %1% done").arg(QString::fromLatin1(report.substr(digits, report.size() - Budget.size() - digits)));
    }
    return text;
}
