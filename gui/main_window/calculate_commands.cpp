// The Calculate menu's commands: Syntax Check (F9), Specific Set (F6),
// Compare With (Ctrl+M), Simplify (Ctrl+I), Check an Argument (Ctrl+R),
// Design from Table (Ctrl+D), Draw Circuit, Decision Diagram and All Values (F5). Each reads
// the formula afresh; syntax is tested before the variables. An evaluator failure in Specific Set leaves the command as an
// exception, which the command runner shows in the application's error box.
#include "mainunit.h"

#include "argument_window/argument_box.h"
#include "circuit_window/circuit_window.h"
#include "compare_window/compare_dialog.h"
#include "design_window/design_window.h"
#include "diagram_window/diagram_window.h"
#include "dialogs/formula_refusal.h"
#include "formula_history.h"
#include "simplify_window/simplify_window.h"
#include "table/table_engine.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "table_window/combination_box.h"
#include "value_dialog.h"
#include "formula/valuation.h"
#include "editor/zorvanetext.h"

#include <QListWidget>
#include <QScopedValueRollback>

#include <memory>
#include <optional>
#include <vector>

namespace {

const char *const ContinueAnyway = "Looks like the formula contains errors. Do you want to continue?!";
const char *const NoSymbols = "There are no symbols defined in your formula!";

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void ShowMessage(QWidget *parent, Dialogs::Icon icon, const QString &text)
{
    const QString title = icon == Dialogs::Icon::Error ? QStringLiteral("Error") : QStringLiteral("Information");
    Dialogs::Current().Message(parent, icon, title, text);
}

bool Ticked(const std::vector<TSymbolValue> &ticks, char variable)
{
    for (const TSymbolValue &tick : ticks)
        if (tick.Symbol == variable) return tick.Value;
    return false;
}

// One box per variable, in variable-list order; ticked where TICKS says true.
void FillValueList(QListWidget &list, const std::string &variables, const std::vector<TSymbolValue> &ticks)
{
    list.clear();
    for (char variable : variables) {
        auto *item = new QListWidgetItem(QString(QLatin1Char(variable)), &list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Ticked(ticks, variable) ? Qt::Checked : Qt::Unchecked);
    }
}

// Entry i: character i of the variable list, true when item i is ticked.
std::vector<TSymbolValue> ReadValuation(const QListWidget &list, const std::string &variables)
{
    std::vector<TSymbolValue> valuation;
    for (int i = 0; i < list.count(); ++i)
        valuation.push_back({variables[static_cast<std::size_t>(i)], list.item(i)->checkState() == Qt::Checked});
    return valuation;
}

} // namespace

void TZorvaneBox::SyntaxCheck1Click()
{
    const std::string formula = Editor->GetFormula();
    std::string message;
    const bool ok = CheckSyntax(formula, message);
    ShowMessage(this, Dialogs::Icon::Information, ok ? QStringLiteral("Syntax: ok") : Latin1(message));
}

// Every box starts clear.
void TZorvaneBox::SpecificSet1Click()
{
    SpecificSet({});
}

void TZorvaneBox::SpecificSet(const std::vector<TSymbolValue> &Ticks)
{
    const std::string formula = Editor->GetFormula();
    const std::optional<std::string> variables = SoundVariables(this, formula);
    if (!variables) return;
    FillValueList(*SpecificBox->ValueList, *variables, Ticks);
    if (SpecificBox->ShowModal() != QDialog::Accepted) return;
    const bool value = Evaluate(formula, ReadValuation(*SpecificBox->ValueList, *variables));
    ShowMessage(this, Dialogs::Icon::Information, value ? QStringLiteral("Result: true") : QStringLiteral("Result: false"));
}

// Refused as Specific Set refuses, the refusal naming the first formula;
// the dialog may end by handing its differing row to Specific Set.
void TZorvaneBox::CompareWith1Click()
{
    const std::string formula = Editor->GetFormula();
    if (!SoundVariables(this, formula, FirstFormulaRefused))
        return;
    TCompareBox box(formula, OD, this);
    if (box.ShowModal() == QDialog::Accepted)
        SpecificSet(box.SpecificValues());
}

void TZorvaneBox::CheckArgument1Click()
{
    TArgumentBox box(Editor->GetFormula(), OD, this);
    box.ShowModal();
}

// Refused as Specific Set refuses; a formula that the evaluator cannot read
// is named with its message. A formula put into the editor replaces the
// editor's as a load does; the file name stays, as after any edit.
void TZorvaneBox::Simplify1Click()
{
    const std::string formula = Editor->GetFormula();
    const std::optional<std::string> variables = SoundVariables(this, formula);
    if (!variables) return;
    auto table = std::make_shared<const TableEngine>(formula, *variables);
    if (!table->Ok()) {
        ShowMessage(this, Dialogs::Icon::Error, Latin1(table->Error()));
        return;
    }
    TSimplifyBox box(std::move(table), OnlyReadNote(ReadingOf(formula)), this);
    const int answer = box.ShowModal();
    if (answer == QDialog::Accepted)
        putIntoEditor(box.ChosenFormula());
    else if (answer == TSimplifyBox::DrawCircuit)
        circuitBox().OpenFormula(formula, Circuit::Form::SumOfProducts);
}

// Needs no formula: the function is typed as its rows, or imported. The
// window is modeless and keeps its design: each Ctrl+D shows the same one.
void TZorvaneBox::DesignFromTable1Click()
{
    if (!DesignBox) {
        DesignBox = new TDesignBox(this);
        connect(DesignBox, &TDesignBox::FormulaChosen, this, &TZorvaneBox::putIntoEditor);
        connect(DesignBox, &TDesignBox::DrawRequested, this,
                [this](const Minimise::Design &design) { circuitBox().OpenDesign(design); });
    }
    DesignBox->Open();
}

// Refused as Specific Set refuses; the window is modeless and each command
// shows the same one, on the editor's formula now.
void TZorvaneBox::DrawCircuit1Click()
{
    const std::string formula = Editor->GetFormula();
    if (SoundVariables(this, formula))
        circuitBox().OpenFormula(formula, Circuit::Form::SumOfProducts);
}

TCircuitBox &TZorvaneBox::circuitBox()
{
    if (!CircuitBox)
        CircuitBox = new TCircuitBox(this);
    return *CircuitBox;
}

void TZorvaneBox::DecisionDiagram1Click()
{
    const std::string formula = Editor->GetFormula();
    if (!SoundVariables(this, formula))
        return;
    if (!DiagramBox)
        DiagramBox = new TDiagramBox(this);
    DiagramBox->OpenFormula(formula);
}

void TZorvaneBox::putIntoEditor(const std::string &Formula)
{
    History->Record(QStringLiteral("Put into the editor"), [this, &Formula] {
        QScopedValueRollback<bool> quiet(loading_, true);
        Editor->SetFormula(Formula);
    });
    EditorChange(Editor);
    Editor->Repaint();
}

void TZorvaneBox::AllValues1Click()
{
    const std::string formula = Editor->GetFormula();
    std::string message;
    if (!CheckSyntax(formula, message)
        && !Dialogs::Current().AskYesNo(this, QStringLiteral("Warning"),
                                        Latin1(message) + QLatin1Char('\r') + QLatin1String(ContinueAnyway)))
        return;
    const std::string variables = VariableList(formula);
    if (variables.empty()) {
        ShowMessage(this, Dialogs::Icon::Error, QLatin1String(NoSymbols));
        return;
    }
    CombinationBox->Formula = formula;
    CombinationBox->VariableList = variables;
    CombinationBox->ShowModal(); // its result means nothing here
}
