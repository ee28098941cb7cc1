/*
 * Tells how a second formula relates to a fixed first one and keeps the row where they part. A
 * change of the second field, typed or loaded, checks its syntax, drops the running job and clears
 * the answer. Compare checks both formulas, builds a table of each over the same variables and
 * hands them to a job on another thread, which returns a closure that fills in the answer on the
 * dialog's thread. The job and the kept row are shared: what makes an answer stale resets the job,
 * then clears the row and disables the button that uses it.
 */
#include "compare_dialog.h"

#include "dialogs/formula_field.h"
#include "dialogs/formula_refusal.h"
#include "dialogs/screen_fit.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "table/table_engine.h"
#include "table_window/solver_job.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <limits>
#include <optional>
#include <new>
#include <utility>

namespace {

// The least size of a button in pixels; a long caption may still make it wider.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int CellWidth = 24;

// Each byte becomes one character, and the length is passed along, so the text is not cut at a
// null byte.
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The results are string literals, which live as long as the program, so a caller may wrap the
// pointer without a copy. A relation not named here reads as different.
const char *RelationText(Solve::Relation relation)
{
    switch (relation) {
    case Solve::Relation::Equivalent: return "Equivalent";
    case Solve::Relation::FirstImpliesSecond: return "The first implies the second";
    case Solve::Relation::SecondImpliesFirst: return "The second implies the first";
    default: return "Different";
    }
}

QString TruthText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QPushButton *Button(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(ButtonWidth, ButtonHeight);
    return button;
}

// "First formula: Only `a` is read: ignored from position 4: (b)" for each
// formula of which a rest is not read, one a line.
QString IgnoredRests(const std::string &first, const std::string &second)
{
    // When both formulas are read to their end the list stays empty, and so does the joined text,
    // which is how CompareBtnClick knows to hide the label.
    QStringList lines;
    // The pairs hold pointers, so neither formula is copied.
    for (const auto &[name, formula] : {std::pair{"First formula: ", &first}, std::pair{"Second formula: ", &second}}) {
        const std::string note = OnlyReadNote(ReadingOf(*formula));
        if (!note.empty())
            lines << QLatin1String(name) + Dialogs::DisplayText(Latin1(note));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TCompareBox::TCompareBox(std::string FirstFormula, Dialogs::FileDialog OpenDialog, QWidget *parent)
    : QDialog(parent), firstFormula_(std::move(FirstFormula)), openDialog_(std::move(OpenDialog))
{
    setWindowTitle(QStringLiteral("Compare With Another Formula"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createFormulas();
    createAnswer();
    createButtons();
    placeControls();
    // Runs last because it writes to the labels, the row list and the Specific Set button, which
    // the create methods must have made by then. It gives the dialog its first state: the verdict
    // on the empty second formula, no answer and no row to hand on.
    SecondEditChange();
}

// Defined here, where SolverJob is a complete type; the header only declares it, and a unique_ptr
// cannot delete an incomplete type.
TCompareBox::~TCompareBox() = default;

void TCompareBox::createFormulas()
{
    FirstEdit = new QLineEdit(Latin1(firstFormula_), this);
    FirstEdit->setObjectName(QStringLiteral("FirstEdit"));
    FirstEdit->setReadOnly(true);
    FirstEdit->setCursorPosition(0); // its beginning in view
    // Tab passes the read-only field by, while a click still reaches it to select and copy.
    FirstEdit->setFocusPolicy(Qt::ClickFocus);
    FirstEdit->setAccessibleName(QStringLiteral("First formula"));
    SecondEdit = new QLineEdit(this);
    SecondEdit->setObjectName(QStringLiteral("SecondEdit"));
    // Without this, QLineEdit would cut a formula at its default limit of 32767 characters.
    SecondEdit->setMaxLength(std::numeric_limits<int>::max());
    SecondEdit->setValidator(new FormulaValidator(SecondEdit));
    SecondEdit->setAccessibleName(QStringLiteral("Second formula"));
    // textChanged, unlike textEdited, also fires when LoadBtnClick sets the text, so a loaded
    // formula is checked and clears the old answer just as a typed one does.
    connect(SecondEdit, &QLineEdit::textChanged, this, &TCompareBox::SecondEditChange);
    SyntaxLabel = new QLabel(this);
    SyntaxLabel->setObjectName(QStringLiteral("SyntaxLabel"));
    loadBtn = Button(QStringLiteral("&Load..."), "loadBtn", this);
    connect(loadBtn, &QPushButton::clicked, this, &TCompareBox::LoadBtnClick);
}

void TCompareBox::createAnswer()
{
    AnswerLabel = new QLabel(this);
    AnswerLabel->setObjectName(QStringLiteral("AnswerLabel"));
    AnswerLabel->setWordWrap(true);
    AnswerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    IgnoredLabel = new QLabel(this);
    IgnoredLabel->setObjectName(QStringLiteral("IgnoredLabel"));
    IgnoredLabel->setWordWrap(true);
    // The note quotes formula text, in which a character such as < must not be taken for the start
    // of markup.
    IgnoredLabel->setTextFormat(Qt::PlainText);
    RowList = new QTableWidget(this);
    RowList->setObjectName(QStringLiteral("RowList"));
    RowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowList->setSelectionMode(QAbstractItemView::NoSelection);
    RowList->verticalHeader()->hide();
    RowList->setAccessibleName(QStringLiteral("First differing row"));
    RowList->horizontalHeader()->setDefaultSectionSize(CellWidth);
    RowList->horizontalHeader()->setMinimumSectionSize(CellWidth);
    RowList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A font 13 pixels high gives rows of 17, and the list is then fixed at 34 pixels plus the
    // scroll bar and 4 more.
    const int rowHeight = RowList->fontMetrics().height() + 4;
    RowList->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The header, one row and a horizontal scroll bar for many variables.
    RowList->setFixedHeight(2 * rowHeight + RowList->horizontalScrollBar()->sizeHint().height() + 4);
    ValuesLabel = new QLabel(this);
    ValuesLabel->setObjectName(QStringLiteral("ValuesLabel"));
}

void TCompareBox::createButtons()
{
    compareBtn = Button(QStringLiteral("&Compare"), "compareBtn", this);
    // Enter in the second formula's field presses this button.
    compareBtn->setDefault(true);
    specificBtn = Button(QStringLiteral("Put into Specific S&et"), "specificBtn", this);
    closeBtn = Button(QStringLiteral("Cl&ose"), "closeBtn", this);
    connect(compareBtn, &QPushButton::clicked, this, &TCompareBox::CompareBtnClick);
    connect(specificBtn, &QPushButton::clicked, this, &TCompareBox::SpecificBtnClick);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Two formula lines with the second's syntax verdict under it, the answer
// with the differing row, and the buttons along the bottom.
void TCompareBox::placeControls()
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("First formula:"), this), 0, 0);
    grid->addWidget(FirstEdit, 0, 1, 1, 2);
    auto *secondCaption = new QLabel(QStringLiteral("&Second formula:"), this);
    secondCaption->setBuddy(SecondEdit);
    grid->addWidget(secondCaption, 1, 0);
    grid->addWidget(SecondEdit, 1, 1);
    grid->addWidget(loadBtn, 1, 2);
    grid->addWidget(SyntaxLabel, 2, 1, 1, 2);
    grid->addWidget(AnswerLabel, 3, 0, 1, 3);
    grid->addWidget(IgnoredLabel, 4, 0, 1, 3);
    grid->addWidget(RowList, 5, 0, 1, 3);
    grid->addWidget(ValuesLabel, 6, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(compareBtn);
    buttons->addWidget(specificBtn);
    buttons->addWidget(closeBtn);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    resize(420, sizeHint().height());
}

int TCompareBox::ShowModal()
{
    PlaceOnScreen(*this);
    SecondEdit->setFocus();
    return exec();
}

// Accepting, rejecting and closing the window all end here. The job goes first, so that no result
// can reach a dialog that has already finished.
void TCompareBox::done(int result)
{
    job_.reset();
    QDialog::done(result);
}

// The same verdict as the status bar's; an answer about an earlier second
// formula no longer holds.
void TCompareBox::SecondEditChange()
{
    const std::string formula = SecondEdit->text().toStdString();
    std::string message;
    // The condition is evaluated before either branch, so the message is filled in by the time the
    // second one reads it.
    SyntaxLabel->setText(CheckSyntax(formula, message) ? QStringLiteral("Syntax: ok")
                                                       : QStringLiteral("Syntax: ") + Latin1(message));
    // Dropped before the answer is cleared, so that a result for the earlier text cannot fill the
    // labels again.
    job_.reset();
    clearAnswer();
}

void TCompareBox::LoadBtnClick()
{
    // Without a formula from the file, the second field and any answer on show stay as they were.
    const std::optional<std::string> formula = LoadFormulaFile(this, openDialog_);
    if (!formula)
        return;
    SecondEdit->setText(Latin1(*formula));
    compareBtn->setFocus();
}

// A formula that the syntax checker rejects is refused as Specific Set
// refuses, named; both formulas over the variables of both; a formula that
// the evaluator cannot read is named with its message; a rest that the
// evaluator leaves unread is told beside the answer.
void TCompareBox::CompareBtnClick()
{
    job_.reset();
    clearAnswer();
    const std::string second = SecondEdit->text().toStdString();
    // The first formula is checked before the second is looked at, so one click brings up a
    // refusal for one of them at most.
    const std::optional<std::string> firstVariables = SoundVariables(this, firstFormula_, FirstFormulaRefused);
    if (!firstVariables)
        return;
    const std::optional<std::string> secondVariables = SoundVariables(this, second, SecondFormulaRefused);
    if (!secondVariables)
        return;
    // One variable list serves both tables, so that a row number means the same valuation in each.
    // A first formula in a and b and a second in b and c are both tabled over a, b and c, 8 rows
    // each.
    const std::string variables = Solve::UnionOfVariables(*firstVariables, *secondVariables);
    auto first = std::make_shared<const TableEngine>(firstFormula_, variables);
    if (!first->Ok())
        return showAnswer(QStringLiteral("First formula: ") + Dialogs::DisplayText(Latin1(first->Error())));
    auto other = std::make_shared<const TableEngine>(second, variables);
    if (!other->Ok())
        return showAnswer(QStringLiteral("Second formula: ") + Dialogs::DisplayText(Latin1(other->Error())));
    IgnoredLabel->setText(IgnoredRests(firstFormula_, second));
    // A hidden label takes no room in the layout, so the row list moves up when there is nothing
    // to tell.
    IgnoredLabel->setVisible(!IgnoredLabel->text().isEmpty());
    startComparison(std::move(first), std::move(other));
}

void TCompareBox::startComparison(std::shared_ptr<const TableEngine> first,
                                  std::shared_ptr<const TableEngine> second)
{
    // Shown before the job is made, so that the job's result replaces this text and not the other
    // way round.
    showAnswer(QStringLiteral("Comparing..."));
    // The work touches only the tables; the closure it returns runs on the
    // dialog's thread, and only while the job (and so the dialog) lives.
    job_ = std::make_unique<SolverJob>(this, [this, first, second](const Solve::Limits &limits) -> SolverJob::Apply {
        try {
            // The row stays empty unless a difference is found; equivalent formulas have none to
            // show. The closure holds both tables by shared pointer, so they outlive
            // CompareBtnClick for as long as the work needs them.
            Answer answer{Solve::Compare(*first, *second, limits), {}};
            if (answer.comparison.firstDifference)
                answer.row = first->RowValuation(*answer.comparison.firstDifference);
            return [this, answer = std::move(answer)] { showComparison(answer); };
        } catch (const std::bad_alloc &) {
            // Caught on the worker thread and turned into a closure, since widgets may be touched
            // only on the dialog's thread.
            return [this] { showAnswer(QStringLiteral("Not enough memory to compare the formulas.")); };
        }
    });
}

void TCompareBox::SpecificBtnClick()
{
    const std::size_t count = VariableList(firstFormula_).size(); // the row's first entries
    // The cut relies on the shared variable list starting with the first formula's variables. If
    // these are a and b and the row is a=T, b=F, c=T, then a=T, b=F is kept. The row is there
    // because the button is enabled only once showRow has stored one.
    specificValues_.assign(differingRow_.begin(), differingRow_.begin() + static_cast<std::ptrdiff_t>(count));
    accept();
}

void TCompareBox::showAnswer(const QString &text)
{
    AnswerLabel->setText(text);
}

void TCompareBox::showComparison(const Answer &answer)
{
    showAnswer(QLatin1String(RelationText(answer.comparison.relation)));
    if (!answer.comparison.firstDifference)
        return;
    showRow(answer.row);
    const bool firstValue = answer.comparison.firstValue;
    // Two truth values that differ are opposite, so the second follows from the first: a first
    // value of true gives "First: true, second: false".
    ValuesLabel->setText(QStringLiteral("First: ") + TruthText(firstValue) + QStringLiteral(", second: ")
                         + TruthText(!firstValue));
}

// One column per variable, "T" or "F" as in the All Combinations window.
void TCompareBox::showRow(const std::vector<TSymbolValue> &row)
{
    // Kept for SpecificBtnClick, which runs only after the user has seen the row.
    differingRow_ = row;
    RowList->setColumnCount(static_cast<int>(row.size()));
    RowList->setRowCount(1);
    for (int i = 0; i < RowList->columnCount(); ++i) {
        const TSymbolValue &value = row[static_cast<std::size_t>(i)];
        // The table takes ownership of the header item and of the cell below, and deletes them
        // when clearAnswer sets its counts to zero.
        RowList->setHorizontalHeaderItem(i, new QTableWidgetItem(QString(QLatin1Char(value.Symbol))));
        auto *cell = new QTableWidgetItem(value.Value ? QStringLiteral("T") : QStringLiteral("F"));
        cell->setTextAlignment(Qt::AlignCenter);
        RowList->setItem(0, i, cell);
    }
    RowList->setFocusPolicy(Qt::StrongFocus);
    specificBtn->setEnabled(true);
}

void TCompareBox::clearAnswer()
{
    showAnswer(QString());
    IgnoredLabel->clear();
    IgnoredLabel->hide();
    differingRow_.clear();
    RowList->setRowCount(0);
    RowList->setColumnCount(0);
    RowList->setFocusPolicy(Qt::NoFocus); // nothing to reach while empty
    ValuesLabel->clear();
    // Goes together with the emptied row above: an enabled button with no row would make
    // SpecificBtnClick copy past the end of the vector.
    specificBtn->setEnabled(false);
}
