/*
 * Pairs a formula edit with a label that is rewritten whenever the text changes. The label shows
 * the blank note, the syntax error, or an ok with an optional reading note, in that order of
 * precedence.
 */
#include "formula_line.h"

#include "dialogs/dialogs.h"
#include "dialogs/formula_field.h"
#include "formula/reading.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FormulaLine::FormulaLine(const QString &name, QWidget *parent) : QWidget(parent)
{
    Edit = new QLineEdit(this);
    // QLineEdit stops at 32767 characters by default, which would cut off a longer formula.
    Edit->setMaxLength(std::numeric_limits<int>::max());
    Edit->setValidator(new FormulaValidator(Edit));
    SyntaxLabel = new QLabel(this);
    SyntaxLabel->setWordWrap(true);
    SyntaxLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(Edit);
    column->addWidget(SyntaxLabel);
    SetName(name);
    // Slots run in the order they are connected, so whoever hears Changed finds the label already
    // up to date.
    connect(Edit, &QLineEdit::textChanged, this, &FormulaLine::ShowSyntax);
    connect(Edit, &QLineEdit::textChanged, this, &FormulaLine::Changed);
    // No textChanged has fired yet, so the first verdict has to be asked for here.
    ShowSyntax();
}

std::string FormulaLine::Formula() const
{
    return Edit->text().toStdString();
}

void FormulaLine::SetFormula(const std::string &formula)
{
    // Setting the text already shown emits no textChanged, and so no Changed.
    Edit->setText(Latin1(formula));
    Edit->setCursorPosition(0); // its beginning in view
}

void FormulaLine::SetName(const QString &name)
{
    Edit->setAccessibleName(name);
    SyntaxLabel->setAccessibleDescription(name + QStringLiteral(": syntax")); // its name is its text
}

bool FormulaLine::Blank() const
{
    return Edit->text().trimmed().isEmpty();
}

void FormulaLine::SetBlankNote(const QString &note)
{
    blankNote_ = note;
    ShowSyntax();
}

// The verdict; for a formula that passes, on a line of its own what the
// evaluator reads when it ignores a rest.
void FormulaLine::ShowSyntax()
{
    // Without a note a blank line falls through and is checked like any other formula.
    if (Blank() && !blankNote_.isEmpty())
        return SyntaxLabel->setText(blankNote_);
    const std::string formula = Formula();
    std::string message;
    if (!CheckSyntax(formula, message))
        return SyntaxLabel->setText(QStringLiteral("Syntax: ") + Dialogs::DisplayText(Latin1(message)));
    const std::string note = OnlyReadNote(ReadingOf(formula));
    SyntaxLabel->setText(note.empty() ? QStringLiteral("Syntax: ok") : QStringLiteral("Syntax: ok\n") + Latin1(note));
}
