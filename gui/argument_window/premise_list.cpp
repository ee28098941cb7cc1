/*
 * Keeps the premise rows in a vector whose order matches the layout and supplies the numbers.
 * Adding and removing both update the vector and renumber before they emit, so listeners that walk
 * the lines see the new state.
 */
#include "premise_list.h"

#include "formula_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PremiseList::PremiseList(QWidget *parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->addStretch();
}

FormulaLine *PremiseList::Add()
{
    auto *widget = new QWidget(this);
    Row row{widget, new QLabel(widget), new FormulaLine(QString(), widget),
            new QPushButton(QStringLiteral("Remove"), widget)};
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(row.number, 0, Qt::AlignTop);
    line->addWidget(row.line, 1);
    line->addWidget(row.remove, 0, Qt::AlignTop);
    row.line->SetBlankNote(QStringLiteral("Blank: left out"));
    connect(row.line, &FormulaLine::Changed, this, &PremiseList::Changed);
    // The widget is captured, not an index, because removing an earlier row shifts the later ones.
    connect(row.remove, &QPushButton::clicked, this, [this, widget] { RemoveRowOf(widget); });
    // The new row is not in rows_ yet, so with two rows this inserts at 2, the place of the
    // stretch.
    column_->insertWidget(Count(), widget); // before the stretch
    rows_.push_back(row);
    Renumber();
    emit LinesChanged();
    emit Changed();
    return row.line;
}

FormulaLine *PremiseList::Put(const std::string &formula)
{
    // A line of spaces counts as blank, so its text is replaced.
    const auto blank = std::find_if(rows_.begin(), rows_.end(), [](const Row &row) { return row.line->Blank(); });
    FormulaLine *line = blank != rows_.end() ? blank->line : Add();
    line->SetFormula(formula);
    return line;
}

// The focus goes to the line that takes the removed one's place.
void PremiseList::Remove(int index)
{
    // Copied because erase would leave a reference to the wrong row. The index must be within the
    // list; it is not checked.
    const Row row = rows_[static_cast<std::size_t>(index)];
    rows_.erase(rows_.begin() + index);
    row.widget->hide();
    row.widget->deleteLater(); // its button may be mid-click
    Renumber();
    // Removing the last of three gives min(2, 1) = 1, the new last line.
    if (Count() > 0) Line(std::min(index, Count() - 1))->Edit->setFocus();
    emit LinesChanged();
    emit Changed();
}

void PremiseList::RemoveRowOf(const QWidget *widget)
{
    const auto row = std::find_if(rows_.begin(), rows_.end(), [widget](const Row &r) { return r.widget == widget; });
    if (row != rows_.end()) Remove(static_cast<int>(row - rows_.begin()));
}

void PremiseList::Renumber()
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QString number = QString::number(i + 1);
        rows_[i].number->setText(number + QLatin1Char('.'));
        rows_[i].line->SetName(QStringLiteral("Premise ") + number);
        rows_[i].remove->setAccessibleName(QStringLiteral("Remove premise ") + number);
    }
}
