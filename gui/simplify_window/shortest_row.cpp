/*
 * Builds the row for the shortest formula, lays it out in a caller's grid and switches it between
 * searching, found and failed. MakeShortestRow creates the widgets and PlaceShortestRow positions
 * them. For each search ClearShortestRow comes first and ShowShortestRow after it, since a failure
 * changes only the formula's text.
 */
#include "shortest_row.h"

#include "form_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The noun gains an "s" except for exactly one: "1 operator", but "0 operators" and "2 operators".
QString CountOf(int count, const char *noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

} // namespace

ShortestRow MakeShortestRow(QWidget *parent)
{
    ShortestRow row{MakeFormRow(parent, "Shortest", QStringLiteral("shortest formula")), nullptr, nullptr};
    row.form.copyBtn->setText(QStringLiteral("C&opy"));
    row.form.putBtn->setText(QStringLiteral("Pu&t into the editor"));
    row.Operators = new QComboBox(parent);
    row.Operators->setObjectName(QStringLiteral("OperatorsBox"));
    // ChosenOperators reads the choice by index, so the order of these two items must match it.
    row.Operators->addItem(QStringLiteral("All operators"));
    row.Operators->addItem(QStringLiteral("And, or, not"));
    row.Operators->setAccessibleName(QStringLiteral("Operators of the shortest formula"));
    row.Note = NamedLabel(QStringLiteral("ShortestNote"), parent);
    row.Note->setText(QStringLiteral("Shortest: fewest operators; ! is free."));
    return row;
}

int PlaceShortestRow(QGridLayout &grid, int first, const ShortestRow &row)
{
    // The label is made without a parent; the widget that holds the grid adopts it.
    grid.addWidget(new QLabel(QStringLiteral("Shortest formula:")), first, 0, Qt::AlignTop);
    grid.addWidget(row.form.Formula, first, 1);
    grid.addWidget(row.form.copyBtn, first, 2, Qt::AlignTop);
    grid.addWidget(row.form.putBtn, first, 3, Qt::AlignTop);
    auto *verdict = new QHBoxLayout;
    verdict->setSpacing(12);
    verdict->addWidget(row.form.Verdict);
    verdict->addWidget(row.form.Count);
    verdict->addStretch();
    grid.addLayout(verdict, first + 1, 1);
    auto *choice = new QHBoxLayout;
    choice->setSpacing(12);
    choice->addWidget(row.Operators);
    choice->addWidget(row.Note);
    choice->addStretch();
    // Spans columns 1 to 3, under the buttons too, so the note has more room than the formula's
    // column.
    grid.addLayout(choice, first + 2, 1, 1, 3);
    return first + 3;
}

// Any index other than 1, including -1 for no selection, means all operators.
Shortest::Operators ChosenOperators(const ShortestRow &row)
{
    return row.Operators->currentIndex() == 1 ? Shortest::Operators::AndOr : Shortest::Operators::All;
}

void ClearShortestRow(ShortestRow &row)
{
    row.form.Formula->SetMessage(QStringLiteral("Looking for the shortest formula..."));
    row.form.Verdict->clear();
    row.form.Count->clear();
    row.form.copyBtn->setEnabled(false);
    row.form.putBtn->setEnabled(false);
}

void ShowShortestRow(ShortestRow &row, const Shortest::Result &result, const std::string &failure)
{
    // Returning here leaves the verdict and count empty and the buttons off, as ClearShortestRow
    // set them, so there is no formula to copy or put.
    if (!failure.empty())
        return row.form.Formula->SetMessage(QString::fromLatin1(failure.data(), qsizetype(failure.size())));
    row.form.Verdict->setText(result.proven ? QStringLiteral("shortest") : QStringLiteral("short, not proven shortest"));
    QString count = CountOf(result.operators, "operator");
    if (result.negations > 0)
        count += QStringLiteral(", ") + CountOf(result.negations, "negation");
    row.form.Count->setText(count);
    row.form.copyBtn->setEnabled(true);
    row.form.putBtn->setEnabled(true);
    row.form.Formula->SetTerms(PlainTerms(result.text, false));
}
