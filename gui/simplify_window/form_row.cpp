/*
 * Makes, places and fills the rows that show a sum of products and a product of sums. MakeFormRows
 * builds both rows, PlaceFormRows sets them into a grid, and ShowFormRow fills one when its result
 * is there. A FormRow only points to its widgets; they belong to the parent they were made with.
 */
#include "form_row.h"

#include "form_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

} // namespace

FormRow MakeFormRow(QWidget *parent, const char *name, const QString &form)
{
    const QString prefix = QLatin1String(name);
    FormRow row;
    row.Formula = new TFormLabel(parent);
    row.Formula->setObjectName(prefix + QStringLiteral("Formula"));
    // A monospaced font, which TFormLabel relies on when it measures a bold term as wide as a
    // plain one.
    row.Formula->setFont(QFont(QStringLiteral("Courier New"), 10));
    row.Formula->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // Raises the first letter: "sum of products" is read as "Sum of products".
    row.Formula->setAccessibleName(form.left(1).toUpper() + form.mid(1));
    row.Verdict = NamedLabel(prefix + QStringLiteral("Verdict"), parent);
    row.Count = NamedLabel(prefix + QStringLiteral("Count"), parent);
    row.copyBtn = WindowButton(QString(), prefix.toLower() + QStringLiteral("CopyBtn"), parent);
    row.putBtn = WindowButton(QString(), prefix.toLower() + QStringLiteral("PutBtn"), parent);
    row.copyBtn->setAccessibleName(QStringLiteral("Copy the ") + form);
    row.putBtn->setAccessibleName(QStringLiteral("Put the %1 into the editor").arg(form));
    // Nothing to copy or put yet; ShowFormRow enables both once there is a formula.
    row.copyBtn->setEnabled(false);
    row.putBtn->setEnabled(false);
    return row;
}

QPushButton *WindowButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A minimum, not a fixed size, so longer captions can widen the button.
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    return button;
}

QLabel *NamedLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

FormRows MakeFormRows(QWidget *parent)
{
    FormRows rows{MakeFormRow(parent, "Sum", QStringLiteral("sum of products")),
                  MakeFormRow(parent, "Product", QStringLiteral("product of sums"))};
    // The keys are Alt+C, Alt+P, Alt+Y and Alt+U. The two rows share a window, where a repeated
    // key would be ambiguous; a new button there needs a letter not taken.
    rows.sum.copyBtn->setText(QStringLiteral("&Copy"));
    rows.sum.putBtn->setText(QStringLiteral("&Put into the editor"));
    rows.product.copyBtn->setText(QStringLiteral("Cop&y"));
    rows.product.putBtn->setText(QStringLiteral("P&ut into the editor"));
    return rows;
}

int PlaceFormRows(QGridLayout &grid, int first, const FormRows &rows)
{
    int line = first;
    for (const auto &[caption, row] : {std::pair{"Sum of products:", &rows.sum}, std::pair{"Product of sums:", &rows.product}}) {
        // Made without a parent: the widget that the grid lays out becomes its owner.
        grid.addWidget(new QLabel(QLatin1String(caption)), line, 0, Qt::AlignTop);
        grid.addWidget(row->Formula, line, 1);
        grid.addWidget(row->copyBtn, line, 2, Qt::AlignTop);
        grid.addWidget(row->putBtn, line, 3, Qt::AlignTop);
        auto *verdict = new QHBoxLayout;
        verdict->setSpacing(12);
        verdict->addWidget(row->Verdict);
        verdict->addWidget(row->Count);
        // Takes up the spare width, so verdict and size stay together at the left, under the
        // formula.
        verdict->addStretch();
        grid.addLayout(verdict, line + 1, 1);
        line += 2;
    }
    return line;
}

void ShowFormRow(FormRow &row, const Minimise::Cover &cover, const std::string &text, const std::string &failure)
{
    // A failure touches the formula alone: verdict, size and buttons stay as they were, which in a
    // fresh row means empty and disabled.
    if (!failure.empty())
        return row.Formula->SetMessage(QString::fromLatin1(failure.data(), qsizetype(failure.size())));
    row.Verdict->setText(VerdictText(cover.proven));
    row.Count->setText(CountText(cover));
    row.copyBtn->setEnabled(true);
    row.putBtn->setEnabled(true);
    // The cover's form picks the separator to split at, "|" for a sum of products and "&" for a
    // product of sums, so TEXT must be written in that same form.
    row.Formula->SetTerms(PlainTerms(text, cover.form == Minimise::Form::SumOfProducts));
}
