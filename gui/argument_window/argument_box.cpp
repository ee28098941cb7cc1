#include "argument_box.h"

#include "argument_answer.h"
#include "dialogs/formula_field.h"
#include "dialogs/screen_fit.h"
#include "formula_line.h"
#include "premise_list.h"
#include "table/table_engine.h"
#include "table_window/combination_box.h"
#include "table_window/solver_job.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <new>
#include <utility>
#include <vector>

namespace {

const char *const NoSymbols = "There are no symbols defined in your formula!";
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int CellWidth = 24;
constexpr int VisibleRows = 8;

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton *Button(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    return button;
}

// Why the first of FORMULAS that cannot be checked is refused, named as in
// NAMES ("Premise 2: ..."): as the syntax checker says, or with VARIABLES
// (the union) as the evaluator says; nothing when every one can.
std::optional<QString> FirstRefusal(const std::vector<std::string> &formulas, const std::vector<QString> &names,
                                    const std::string *variables)
{
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        std::string message;
        if (!variables && CheckSyntax(formulas[i], message)) continue;
        if (variables) {
            const TableEngine engine(formulas[i], *variables);
            if (engine.Ok()) continue;
            message = engine.Error();
        }
        return names[i] + QStringLiteral(": ") + Dialogs::DisplayText(Latin1(message));
    }
    return std::nullopt;
}

} // namespace

TArgumentBox::TArgumentBox(std::string EditorFormula, Dialogs::FileDialog OpenDialog, QWidget *parent)
    : QDialog(parent), editorFormula_(std::move(EditorFormula)), openDialog_(std::move(OpenDialog))
{
    setWindowTitle(QStringLiteral("Check an Argument"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createPremises();
    createConclusion();
    createAnswer();
    createButtons();
    placeControls();
}

TArgumentBox::~TArgumentBox() = default;

// Two empty premise lines to begin with, as most arguments have.
void TArgumentBox::createPremises()
{
    Premises = new PremiseList(this);
    Premises->setObjectName(QStringLiteral("Premises"));
    Premises->Add();
    Premises->Add();
    premisesLabel_ = new QLabel(QStringLiteral("&Premises:"), this);
    connect(Premises, &PremiseList::Changed, this, &TArgumentBox::FormulaChange);
    connect(Premises, &PremiseList::LinesChanged, this, &TArgumentBox::OrderTabs);
    addBtn = Button(QStringLiteral("&Add Premise"), "addBtn", this);
    loadBtn = Button(QStringLiteral("&Load..."), "loadBtn", this);
    loadBtn->setAccessibleName(QStringLiteral("Load a premise"));
    asPremiseBtn = Button(QStringLiteral("Use the &editor's formula as a premise"), "asPremiseBtn", this);
    connect(addBtn, &QPushButton::clicked, this, &TArgumentBox::AddBtnClick);
    connect(loadBtn, &QPushButton::clicked, this, &TArgumentBox::LoadBtnClick);
    connect(asPremiseBtn, &QPushButton::clicked, this, &TArgumentBox::AsPremiseBtnClick);
}

void TArgumentBox::createConclusion()
{
    Conclusion = new FormulaLine(QStringLiteral("Conclusion"), this);
    Conclusion->setObjectName(QStringLiteral("Conclusion"));
    connect(Conclusion, &FormulaLine::Changed, this, &TArgumentBox::FormulaChange);
    asConclusionBtn = Button(QStringLiteral("Use the editor's formula as &the conclusion"), "asConclusionBtn", this);
    connect(asConclusionBtn, &QPushButton::clicked, this, &TArgumentBox::AsConclusionBtnClick);
    const bool offered = !QString::fromLatin1(editorFormula_.c_str()).trimmed().isEmpty();
    asPremiseBtn->setEnabled(offered);
    asConclusionBtn->setEnabled(offered);
}

void TArgumentBox::createAnswer()
{
    AnswerLabel = new QLabel(this);
    AnswerLabel->setObjectName(QStringLiteral("AnswerLabel"));
    AnswerLabel->setAccessibleDescription(QStringLiteral("The answer")); // its name is its text
    AnswerLabel->setWordWrap(true);
    AnswerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    CountLabel->setAccessibleDescription(QStringLiteral("How many counterexamples there are"));
    RowList = new QTableWidget(this);
    RowList->setObjectName(QStringLiteral("RowList"));
    RowList->setAccessibleName(QStringLiteral("Counterexample rows"));
    RowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowList->setSelectionMode(QAbstractItemView::NoSelection);
    RowList->horizontalHeader()->setDefaultSectionSize(CellWidth);
    RowList->horizontalHeader()->setMinimumSectionSize(CellWidth);
    const int rowHeight = RowList->fontMetrics().height() + 4;
    RowList->verticalHeader()->setDefaultSectionSize(rowHeight);
    RowList->setMinimumHeight((VisibleRows + 1) * rowHeight);
}

void TArgumentBox::createButtons()
{
    checkBtn = Button(QStringLiteral("C&heck"), "checkBtn", this);
    checkBtn->setDefault(true);
    cancelBtn = Button(QStringLiteral("Ca&ncel"), "cancelBtn", this);
    cancelBtn->setEnabled(false); // while a check runs
    closeBtn = Button(QStringLiteral("Cl&ose"), "closeBtn", this);
    showTableBtn = Button(QStringLiteral("&Show the Table"), "showTableBtn", this);
    showTableBtn->setEnabled(false); // while an answer is shown
    connect(showTableBtn, &QPushButton::clicked, this, &TArgumentBox::ShowTableBtnClick);
    connect(checkBtn, &QPushButton::clicked, this, &TArgumentBox::CheckBtnClick);
    connect(cancelBtn, &QPushButton::clicked, this, &TArgumentBox::CancelBtnClick);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The premises (scrolled when many) with their buttons, the conclusion, the
// answer with its rows, all scrolled on a low screen; and the buttons along
// the bottom.
void TArgumentBox::placeControls()
{
    auto *content = new QWidget;
    auto *scroll = new QScrollArea(content);
    scroll->setWidget(Premises);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // its lines take the focus
    scroll->setMinimumHeight(2 * Premises->sizeHint().height()); // room for four lines
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(premisesLabel_, 0, 0, Qt::AlignTop);
    grid->addWidget(scroll, 0, 1);
    auto *premiseButtons = new QHBoxLayout;
    premiseButtons->addWidget(addBtn);
    premiseButtons->addWidget(loadBtn);
    premiseButtons->addWidget(asPremiseBtn);
    premiseButtons->addStretch();
    grid->addLayout(premiseButtons, 1, 1);
    auto *conclusionLabel = new QLabel(QStringLiteral("&Conclusion:"), this);
    conclusionLabel->setBuddy(Conclusion->Edit);
    grid->addWidget(conclusionLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(Conclusion, 2, 1);
    grid->addWidget(asConclusionBtn, 3, 1, Qt::AlignLeft);
    grid->addWidget(AnswerLabel, 4, 0, 1, 2);
    grid->addWidget(CountLabel, 5, 0, 1, 2);
    grid->addWidget(RowList, 6, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(showTableBtn);
    buttons->addStretch();
    buttons->addWidget(checkBtn);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(closeBtn);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(6, 2);
    auto *column = new QVBoxLayout(this);
    column->addWidget(ScrollingContent(content, this), 1);
    column->addLayout(buttons);
    resize(520, sizeHint().height());
    OrderTabs();
}

// Tab goes down the premise lines (each line, then its Remove), then
// through the controls in the order they stand, a line added later included.
// The Premises label leads to the first line, or to Add Premise when there
// is none.
void TArgumentBox::OrderTabs()
{
    premisesLabel_->setBuddy(Premises->Count() > 0 ? static_cast<QWidget *>(Premises->Line(0)->Edit) : addBtn);
    std::vector<QWidget *> order;
    for (int i = 0; i < Premises->Count(); ++i) {
        order.push_back(Premises->Line(i)->Edit);
        order.push_back(Premises->RemoveButton(i));
    }
    order.insert(order.end(), {addBtn, loadBtn, asPremiseBtn, Conclusion->Edit, asConclusionBtn, RowList, showTableBtn,
                               checkBtn, cancelBtn, closeBtn});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

int TArgumentBox::ShowModal()
{
    PlaceOnScreen(*this);
    if (Premises->Count() > 0) Premises->Line(0)->Edit->setFocus();
    return exec();
}

void TArgumentBox::done(int result)
{
    job_.reset();
    QDialog::done(result);
}

// An answer about earlier formulas no longer holds.
void TArgumentBox::FormulaChange()
{
    stopCheck();
    clearAnswer();
}

void TArgumentBox::AddBtnClick()
{
    Premises->Add()->Edit->setFocus();
}

void TArgumentBox::LoadBtnClick()
{
    if (const std::optional<std::string> formula = LoadFormulaFile(this, openDialog_))
        Premises->Put(*formula)->Edit->setFocus();
}

void TArgumentBox::AsPremiseBtnClick()
{
    Premises->Put(editorFormula_)->Edit->setFocus();
}

void TArgumentBox::AsConclusionBtnClick()
{
    Conclusion->SetFormula(editorFormula_);
    Conclusion->Edit->setFocus();
}

// Blank premise lines are left out; a formula that the syntax checker or
// the evaluator refuses is named with the message.
void TArgumentBox::CheckBtnClick()
{
    stopCheck();
    clearAnswer();
    if (std::optional<ArgumentQuestion> question = Question())
        startCheck(std::move(*question));
}

// The premises, then the conclusion; the syntax checker's refusals come
// before the evaluator's.
std::optional<ArgumentQuestion> TArgumentBox::Question()
{
    std::vector<std::string> formulas;
    std::vector<QString> names;
    for (int i = 0; i < Premises->Count(); ++i) {
        if (Premises->Line(i)->Blank()) continue;
        formulas.push_back(Premises->Line(i)->Formula());
        names.push_back(QStringLiteral("Premise %1").arg(i + 1));
    }
    formulas.push_back(Conclusion->Formula());
    names.push_back(QStringLiteral("Conclusion"));
    std::optional<QString> refusal = FirstRefusal(formulas, names, nullptr);
    const std::string variables = Solve::UnionOfVariables(formulas);
    if (!refusal && variables.empty()) refusal = QLatin1String(NoSymbols);
    if (!refusal) refusal = FirstRefusal(formulas, names, &variables);
    if (refusal) {
        showAnswer(*refusal);
        return std::nullopt;
    }
    return ArgumentQuestion{{formulas.begin(), formulas.end() - 1}, formulas.back()};
}

void TArgumentBox::startCheck(ArgumentQuestion question)
{
    showAnswer(QStringLiteral("Checking..."));
    checkBtn->setEnabled(false);
    cancelBtn->setEnabled(true);
    // The work touches only the formulas; the closure it returns runs on the
    // window's thread, and only while the job (and so the window) lives.
    job_ = std::make_unique<SolverJob>(this, [this, question = std::move(question)](const Solve::Limits &limits) -> SolverJob::Apply {
        try {
            return [this, question, answer = CheckArgument(question, limits)] { showArgument(question, answer); };
        } catch (const std::bad_alloc &) {
            return [this] {
                stopCheck();
                showAnswer(QStringLiteral("Not enough memory to check the argument."));
            };
        }
    });
}

// The worker is stopped and joined; its answer, if on its way, is dropped.
void TArgumentBox::stopCheck()
{
    job_.reset();
    checkBtn->setEnabled(true);
    cancelBtn->setEnabled(false);
}

void TArgumentBox::CancelBtnClick()
{
    stopCheck();
    showAnswer(QStringLiteral("Cancelled"));
    checkBtn->setFocus();
}

void TArgumentBox::showAnswer(const QString &text)
{
    AnswerLabel->setText(text);
}

// The verdict, and for an invalid argument the rows: one column per
// variable of the union, "T" or "F" as in the All Combinations window.
void TArgumentBox::showArgument(const ArgumentQuestion &question, const ArgumentAnswer &answer)
{
    stopCheck();
    const QString verdict = Latin1(VerdictText(answer.entailment.answer));
    showAnswer(verdict);
    CountLabel->setText(CountText(answer));
    table_ = std::make_unique<ArgumentTable>(
        ArgumentTable{question.premises, question.conclusion, verdict, answer.entailment.counterexample});
    showTableBtn->setEnabled(true);
    if (answer.rows.empty()) return;
    const std::string &variables = answer.entailment.variables;
    RowList->setColumnCount(static_cast<int>(variables.size()));
    RowList->setRowCount(static_cast<int>(answer.rows.size()));
    for (int i = 0; i < RowList->columnCount(); ++i)
        RowList->setHorizontalHeaderItem(i, new QTableWidgetItem(QString(QLatin1Char(variables[std::size_t(i)]))));
    for (int r = 0; r < RowList->rowCount(); ++r)
        for (int i = 0; i < RowList->columnCount(); ++i) {
            const bool value = answer.rows[std::size_t(r)][std::size_t(i)].Value;
            auto *cell = new QTableWidgetItem(value ? QStringLiteral("T") : QStringLiteral("F"));
            cell->setTextAlignment(Qt::AlignCenter);
            RowList->setItem(r, i, cell);
        }
}

// The All Combinations window over the argument answered, on top of this
// one until it closes.
void TArgumentBox::ShowTableBtnClick()
{
    if (!table_) return;
    TCombinationBox table(this);
    table.setObjectName(QStringLiteral("ArgumentTable"));
    table.Argument = *table_;
    table.ShowModal();
}

void TArgumentBox::clearAnswer()
{
    table_.reset();
    showTableBtn->setEnabled(false);
    showAnswer(QString());
    CountLabel->clear();
    RowList->setRowCount(0);
    RowList->setColumnCount(0);
}
