#include "combination_box.h"

#include "csv_file.h"
#include "dialogs/dialogs.h"
#include "dialogs/screen_fit.h"
#include "elided_label.h"
#include "export_types.h"
#include "formula/reading.h"
#include "result_list.h"
#include "save_progress.h"
#include "solve/argument.h"
#include "solver_job.h"
#include "window_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TCombinationBox *CombinationBox = nullptr;

namespace {

constexpr int PollMilliseconds = 16; // new rows reach the view at most this often
// Once the rows fill the page, only the progress line and the scroller change:
// a few times a second is enough, and costs the main thread little.
constexpr int FullPagePollMilliseconds = 250;
constexpr int SavePollMilliseconds = 50;
// A file up to this size is written at once on the GUI thread: a few
// milliseconds, shorter than a progress window would take to appear.
constexpr std::uint64_t DirectSaveBytes = std::uint64_t{4} << 20;
// Copying more rows than this asks first: the clipboard gets tens of megabytes.
constexpr std::uint64_t CopyWithoutAskingRows = 100000;
// More text than this (tab-separated and HTML together) is not copied.
constexpr std::uint64_t CopyMostBytes = 100000000;

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// "T (2^n) rows".
QString RowsOf(const TableEngine &engine)
{
    return QStringLiteral("%1 (2^%2) rows").arg(Grouped(engine.RowCount())).arg(engine.VariableCount());
}

// Why the thread stopped before the end, once it has.
std::optional<QString> FailureText(std::uint64_t done, const TCalculatorThread &thread)
{
    if (!thread.Finished() || thread.Failure().empty()) return std::nullopt;
    return QStringLiteral("Stopped after %1 rows: %2").arg(Grouped(done), Dialogs::DisplayText(Latin1(thread.Failure())));
}

// "Rows done: D of T (2^n) rows" while the table grows, followed by the
// verdict once the solver layer has it; when the table is complete, whether
// the formula is a tautology, a contradiction, or true in K rows. Then the
// first false row with its values, where some rows are true.
QString ProgressText(const TableEngine &engine, std::uint64_t done, const TCalculatorThread &thread,
                     const std::optional<Solve::Verdict> &verdict)
{
    const QString of = RowsOf(engine);
    if (std::optional<QString> failure = FailureText(done, thread)) return *failure;
    QString text;
    if (!thread.Finished() || done < engine.RowCount()) {
        text = QStringLiteral("Rows done: %1 of %2").arg(Grouped(done), of);
        if (verdict) text += QStringLiteral(". ") + VerdictText(*verdict);
    } else if (thread.TrueRows() == done) {
        text = QStringLiteral("Tautology: true in all ") + of;
    } else if (thread.TrueRows() == 0) {
        text = QStringLiteral("Contradiction: false in all ") + of;
    } else {
        text = QStringLiteral("True in %1 of %2").arg(Grouped(thread.TrueRows()), of);
    }
    if (verdict && verdict->firstFalse && verdict->firstTrue)
        text += QStringLiteral(". First false row: ") + RowText(engine, *verdict->firstFalse);
    return text;
}

// "Rows done: D of T (2^n) rows" while the table grows, "All T (2^n) rows"
// once it is complete; then the argument's verdict, and the first
// counterexample with its values.
QString ArgumentProgressText(const TableEngine &engine, std::uint64_t done, const TCalculatorThread &thread,
                             const ArgumentTable &argument)
{
    if (std::optional<QString> failure = FailureText(done, thread)) return *failure;
    QString text = thread.Finished() && done == engine.RowCount()
                       ? QStringLiteral("All ") + RowsOf(engine)
                       : QStringLiteral("Rows done: %1 of %2").arg(Grouped(done), RowsOf(engine));
    text += QStringLiteral(". The argument is ") + argument.verdict;
    if (argument.counterexample)
        text += QStringLiteral(". First counterexample: ") + RowText(engine, *argument.counterexample);
    return text;
}

// "Premise 2: Only `a` is read: ..." for each formula of which a rest is not
// read, in column order.
QString ArgumentReadNote(const ArgumentTable &argument)
{
    QStringList notes;
    const std::size_t count = argument.premises.size();
    for (std::size_t i = 0; i <= count; ++i) {
        const std::string note = OnlyReadNote(ReadingOf(i < count ? argument.premises[i] : argument.conclusion));
        if (note.empty()) continue;
        notes << (i < count ? QStringLiteral("Premise %1: ").arg(i + 1) : QStringLiteral("Conclusion: ")) + Latin1(note);
    }
    return notes.join(QStringLiteral("; "));
}

// The warning colour, with a contrast of at least 4.5:1 to the window's
// background, light or dark.
QColor WarningColor(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(255, 138, 128) : QColor(176, 0, 0);
}

} // namespace

TCombinationBox::TCombinationBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("All Combinations"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(696, 480);
    createMenus();
    createResultList();
    createProgress();
    createReadNote();
    createPollTimer();
}

TCombinationBox::~TCombinationBox() = default;

void TCombinationBox::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setAccessibleName(QStringLiteral("Commands"));
    Save1_ = MainMenu1->addAction(QStringLiteral("&Save"));
    Save1_->setObjectName(QStringLiteral("Save1"));
    Export1_ = MainMenu1->addAction(QStringLiteral("&Export"));
    Export1_->setObjectName(QStringLiteral("Export1"));
    Copy1_ = MainMenu1->addAction(QStringLiteral("C&opy All Rows"));
    Copy1_->setObjectName(QStringLiteral("Copy1"));
    Copy1_->setShortcut(QKeySequence::Copy);
    Steps1_ = MainMenu1->addAction(QStringLiteral("S&teps"));
    Steps1_->setObjectName(QStringLiteral("Steps1"));
    Steps1_->setCheckable(true);
    GoToRow1_ = MainMenu1->addAction(QStringLiteral("&Go to Row..."));
    GoToRow1_->setObjectName(QStringLiteral("GoToRow1"));
    GoToRow1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Close1_ = MainMenu1->addAction(QStringLiteral("&Close"));
    Close1_->setObjectName(QStringLiteral("Close1"));
    SelectAll1_ = new QAction(QStringLiteral("Select All"), this); // a key only, wherever the focus is
    SelectAll1_->setObjectName(QStringLiteral("SelectAll1"));
    SelectAll1_->setShortcut(QKeySequence::SelectAll);
    addAction(SelectAll1_);
    connect(Save1_, &QAction::triggered, this, &TCombinationBox::Save1Click);
    connect(Export1_, &QAction::triggered, this, &TCombinationBox::Export1Click);
    connect(Copy1_, &QAction::triggered, this, &TCombinationBox::Copy1Click);
    connect(Steps1_, &QAction::toggled, this, &TCombinationBox::Steps1Click);
    connect(GoToRow1_, &QAction::triggered, this, &TCombinationBox::GoToRow1Click);
    connect(Close1_, &QAction::triggered, this, &TCombinationBox::Close1Click);
}

void TCombinationBox::createResultList()
{
    ResultList_ = new ResultListView(this);
    ResultList_->setObjectName(QStringLiteral("ResultList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ResultList_);
    connect(ResultList_, &ResultListView::selectionChanged, this, &TCombinationBox::UpdateCopy1);
    connect(SelectAll1_, &QAction::triggered, ResultList_, &ResultListView::SelectAll);
}

// The progress line, and beside it the button that shows the first false
// row; the line takes the width the window has and no more.
void TCombinationBox::createProgress()
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 4, 0);
    Progress = new ElidedLabel(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setContentsMargins(4, 2, 4, 2);
    line->addWidget(Progress, 1);
    FirstFalseBtn_ = new QPushButton(QStringLiteral("Go to the &first false row"), this);
    FirstFalseBtn_->setObjectName(QStringLiteral("FirstFalseBtn"));
    FirstFalseBtn_->setEnabled(false);
    FirstFalseBtn_->setAutoDefault(false);
    connect(FirstFalseBtn_, &QPushButton::clicked, this, &TCombinationBox::FirstFalseBtnClick);
    line->addWidget(FirstFalseBtn_);
    static_cast<QVBoxLayout *>(layout())->addLayout(line);
    setTabOrder(ResultList_->Table(), FirstFalseBtn_);
}

// Under the verdict, in the reading line's words, when the evaluator
// ignores a rest of the formula: the verdict is about what is read.
void TCombinationBox::createReadNote()
{
    ReadNote = new ElidedLabel(this);
    ReadNote->setObjectName(QStringLiteral("ReadNote"));
    ReadNote->setContentsMargins(4, 0, 4, 2);
    ReadNote->hide();
    layout()->addWidget(ReadNote);
}

void TCombinationBox::createPollTimer()
{
    PollTimer = new QTimer(this);
    PollTimer->setObjectName(QStringLiteral("PollTimer"));
    PollTimer->setInterval(PollMilliseconds);
    connect(PollTimer, &QTimer::timeout, this, &TCombinationBox::PollThread);
    SaveTimer = new QTimer(this);
    SaveTimer->setInterval(SavePollMilliseconds);
    connect(SaveTimer, &QTimer::timeout, this, &TCombinationBox::PollSave);
}

int TCombinationBox::ShowModal()
{
    PlaceOnScreen(*this);
    return exec();
}

void TCombinationBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow(); // not when restored from the task bar
}

void TCombinationBox::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TCombinationBox::Close1Click()
{
    close();
}

// A fresh table on every showing; an empty formula gets no columns and no thread.
void TCombinationBox::FormShow()
{
    FormClose();
    Progress->ShowText({});
    ShowReadNote();
    TrueRowsShown = 0;
    TrueRowsEachShown.clear();
    ResultList_->Model()->SetMarkColour(WarningColor(palette()));
    FirstFalseBtn_->setText(Argument ? QStringLiteral("Go to the &first counterexample")
                                     : QStringLiteral("Go to the &first false row"));
    Steps1_->setEnabled(!Argument);
    if (Argument) {
        ShowArgumentTable();
        return;
    }
    if (Formula.empty()) {
        ResultList_->Reset(nullptr);
        GoToRow1_->setEnabled(false);
        return;
    }
    auto engine = std::make_shared<const TableEngine>(Formula, VariableList);
    ResultList_->Reset(engine);
    Steps1Click();
    GoToRow1_->setEnabled(engine->Ok() && !VariableList.empty());
    if (VariableList.empty()) return;
    if (!engine->Ok()) {
        Progress->ShowText(QStringLiteral("Evaluation failed: ") + Dialogs::DisplayText(Latin1(engine->Error())));
        return;
    }
    Thread_ = std::make_unique<TCalculatorThread>(engine);
    StartJudging(engine);
    PollTimer->start(PollMilliseconds);
    ShowProgress();
}

// The argument's formulas over the variables of them all, computed side by
// side; the verdict is the one Check an Argument gave.
void TCombinationBox::ShowArgumentTable()
{
    std::vector<std::string> formulas = Argument->premises;
    formulas.push_back(Argument->conclusion);
    const std::string variables = Solve::UnionOfVariables(formulas);
    std::vector<std::shared_ptr<const TableEngine>> engines;
    for (const std::string &formula : formulas) engines.push_back(std::make_shared<const TableEngine>(formula, variables));
    const auto failed = std::find_if(engines.begin(), engines.end(), [](const auto &engine) { return !engine->Ok(); });
    ResultList_->ResetArgument(engines, formulas);
    GoToRow1_->setEnabled(failed == engines.end() && !variables.empty());
    if (variables.empty()) return;
    if (failed != engines.end()) {
        Progress->ShowText(QStringLiteral("Evaluation failed: ") + Dialogs::DisplayText(Latin1((*failed)->Error())));
        return;
    }
    Thread_ = std::make_unique<TCalculatorThread>(std::move(engines));
    FirstFalseBtn_->setEnabled(Argument->counterexample.has_value());
    PollTimer->start(PollMilliseconds);
    ShowProgress();
}

// The verdict of the whole table, long before a large table is complete.
void TCombinationBox::StartJudging(const std::shared_ptr<const TableEngine> &engine)
{
    Judging_ = std::make_unique<SolverJob>(this, [this, engine](const Solve::Limits &limits) -> SolverJob::Apply {
        Solve::Verdict verdict = Solve::Judge(*engine, limits);
        return [this, verdict] { ShowVerdict(verdict); };
    });
}

// The first false row can be shown as soon as the verdict names it.
void TCombinationBox::ShowVerdict(const Solve::Verdict &verdict)
{
    Verdict_ = verdict;
    FirstFalseBtn_->setEnabled(Verdict_->firstFalse.has_value());
    if (Thread_) ShowProgress();
}

void TCombinationBox::FirstFalseBtnClick()
{
    const std::optional<std::uint64_t> row = Argument  ? Argument->counterexample
                                             : Verdict_ ? Verdict_->firstFalse
                                                        : std::nullopt;
    if (!row) return;
    ResultList_->GoToRow(*row);
    ResultList_->Table()->setFocus();
}

// Asks for a row number, 1 to the table's last, and shows that row.
void TCombinationBox::GoToRow1Click()
{
    const std::shared_ptr<const TableEngine> &engine = ResultList_->Model()->Engine();
    if (!engine || !engine->Ok() || engine->VariableCount() == 0) return;
    const QString title = QStringLiteral("Go to Row");
    const std::uint64_t rows = engine->RowCount();
    // A refused number keeps the dialog open with the text, saying why.
    const std::optional<QString> typed = Dialogs::Current().AskCheckedText(
        this, title, QStringLiteral("Row number (1 to %1):").arg(Grouped(rows)), QString(), [rows](const QString &text) {
            return RowOfNumber(text, rows) ? QString()
                                           : QStringLiteral("\"%1\" is not a row number: the rows are numbered 1 to %2.")
                                                 .arg(text.trimmed(), Grouped(rows));
        });
    if (!typed) return;
    const std::optional<std::uint64_t> row = RowOfNumber(*typed, rows);
    if (!row) return;
    ResultList_->GoToRow(*row);
    ResultList_->Table()->setFocus();
}

// Copy says what it copies: the selected rows, or every row.
void TCombinationBox::UpdateCopy1()
{
    const std::optional<RowSpan> selection = ResultList_->Selection();
    if (!selection) Copy1_->setText(QStringLiteral("C&opy All Rows"));
    else if (selection->count == 1) Copy1_->setText(QStringLiteral("C&opy Selected Row"));
    else Copy1_->setText(QStringLiteral("C&opy %1 Selected Rows").arg(Grouped(selection->count)));
}

// The note shows only while the evaluator ignores a rest of the formula, in
// the warning colour for the window's palette as it is now.
void TCombinationBox::ShowReadNote()
{
    QPalette warning = palette();
    warning.setColor(QPalette::WindowText, WarningColor(warning));
    ReadNote->setPalette(warning);
    const QString note = Argument ? ArgumentReadNote(*Argument) : Latin1(OnlyReadNote(ReadingOf(Formula)));
    ReadNote->ShowText(note);
    ReadNote->setVisible(!note.isEmpty());
}

// Nothing is appended once a close begins; the thread stops within its
// current block, the solver within its current step.
void TCombinationBox::FormClose()
{
    PollTimer->stop();
    Thread_.reset();
    Judging_.reset();
    Verdict_.reset();
    FirstFalseBtn_->setEnabled(false);
}

void TCombinationBox::PollThread()
{
    if (!Thread_) return;
    const bool finished = Thread_->Finished(); // before the count: then the count is final
    const CalculatorProgress progress = Thread_->Progress();
    ResultList_->SetComputedRows(progress.rowsDone);
    TrueRowsShown = progress.trueRows;
    TrueRowsEachShown = progress.trueRowsEach;
    ShowProgress();
    if (finished) PollTimer->stop();
    else if (progress.rowsDone >= static_cast<std::uint64_t>(ResultList_->Model()->PageRows()))
        PollTimer->setInterval(FullPagePollMilliseconds);
}

void TCombinationBox::ShowProgress()
{
    const TableEngine &engine = *ResultList_->Model()->Engine();
    const std::uint64_t done = ResultList_->Model()->ComputedRows();
    Progress->ShowText(Argument ? ArgumentProgressText(engine, done, *Thread_, *Argument)
                                : ProgressText(engine, done, *Thread_, Verdict_));
}

// The file holds the rows the list holds when writing starts. A large one
// is written on a worker thread; a file that would not fit on its disk is
// refused before anything is written. While the step columns are shown,
// the file has them too, and an argument's table every value column.
void TCombinationBox::Save1Click()
{
    if (SaveJob) return; // one save at a time (its window is modal anyway)
    const QString path = Dialogs::Current().SaveFileName(
        this, {QStringLiteral("Save Result As..."),
               QStringLiteral("Comma-Separated Files|*.csv|All Files|*.*"), QStringLiteral("csv")});
    if (path.isEmpty()) return;
    PollThread();
    const ResultModel &model = *ResultList_->Model();
    if (!model.StepColumns().empty() || model.Argument()) {
        SaveAs(path, TableFormat::Csv);
        return;
    }
    const std::uint64_t size = TableCsvSize(model.Engine().get(), model.ComputedRows(), TrueRowsShown);
    if (!CheckRoom(path, size)) return;
    if (size > DirectSaveBytes)
        StartSaveJob(path, size, std::make_unique<CsvSaveJob>(path, model.Engine(), model.ComputedRows()));
    else if (!SaveTableAsCsv(path, model.Engine().get(), model.ComputedRows()))
        ShowWriteError(path);
}

// As Save, in the format of the file's suffix when it names one (csv, tsv,
// md, tex, html, json), else in the file type chosen in the dialog, whose
// suffix the name then gets (".csv" under "All Files" for a name without one).
void TCombinationBox::Export1Click()
{
    if (SaveJob) return;
    const Dialogs::FileDialog dialog = ExportDialog();
    const Dialogs::SaveChoice choice = Dialogs::Current().SaveFile(this, dialog);
    if (choice.path.isEmpty()) return;
    const QString path = Dialogs::NameForType(choice.path, dialog, choice.type);
    PollThread();
    SaveAs(path, FormatOfFile(path));
}

void TCombinationBox::SaveAs(const QString &path, TableFormat format)
{
    TableContent content = Content();
    const std::uint64_t rows = ResultList_->Model()->ComputedRows();
    const std::uint64_t size = FileSize(path, format, content);
    if (!CheckRoom(path, size)) return;
    if (size > DirectSaveBytes)
        StartSaveJob(path, size, std::make_unique<CsvSaveJob>(path, format, std::move(content), rows));
    else if (!SaveTableAs(path, format, content, rows))
        ShowWriteError(path);
}

// The table as the list shows it: its engine and its step columns, or an
// argument's formulas.
TableContent TCombinationBox::Content() const
{
    const ResultModel &model = *ResultList_->Model();
    if (model.Argument()) return SeveralContentOf(model.Formulas(), model.Titles());
    return ContentOf(model.Engine(), model.StepColumns());
}

// The file's size at most; the true step cells (for JSON) are counted only
// when that much would not fit.
std::uint64_t TCombinationBox::FileSize(const QString &path, TableFormat format, const TableContent &content) const
{
    const std::uint64_t rows = ResultList_->Model()->ComputedRows();
    if (!content.formulas.empty()) return SeveralFileSize(format, content, rows, TrueRowsEachShown);
    const std::uint64_t most = TableFileSize(format, content, rows, TrueRowsShown);
    const std::optional<std::uint64_t> room = RoomForFile(path);
    if (!room || most <= *room || !StepCellsMatter(format, content, rows)) return most;
    return TableFileSize(format, content, rows, TrueRowsShown, TrueStepCells(content, rows));
}

// The selected rows, or every row the list holds, as tab-separated text and
// as an HTML table; asking first when they are many, and refusing when the
// text would outgrow what a clipboard should hold.
void TCombinationBox::Copy1Click()
{
    PollThread();
    const std::optional<RowSpan> selection = ResultList_->Selection();
    const auto [first, count] = selection.value_or(RowSpan{0, ResultList_->Model()->ShownRows()});
    const TableContent content = Content();
    const std::uint64_t size = MostTextSize(TableFormat::Tsv, content, count) + MostTextSize(TableFormat::Html, content, count);
    const QString title = QStringLiteral("Copy");
    if (size > CopyMostBytes) {
        Dialogs::Current().Message(this, Dialogs::Icon::Error, title,
                                   QStringLiteral("These %1 rows would take up to %2 of text; Copy takes at most %3."
                                                  "\rSelect fewer rows, or use Export.")
                                       .arg(Grouped(count), SizeText(size), SizeText(CopyMostBytes)));
        return;
    }
    const QString question = selection ? QStringLiteral("Copy the %1 selected rows to the clipboard?")
                                       : QStringLiteral("Copy all %1 rows to the clipboard?");
    if (count > CopyWithoutAskingRows && !Dialogs::Current().AskYesNo(this, title, question.arg(Grouped(count))))
        return;
    auto data = std::make_unique<QMimeData>();
    data->setText(Latin1(TableText(TableFormat::Tsv, content, first, count)));
    data->setHtml(Latin1(TableText(TableFormat::Html, content, first, count)));
    QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard takes it
}

// The step columns follow the check, on every showing too.
void TCombinationBox::Steps1Click()
{
    const std::shared_ptr<const TableEngine> &engine = ResultList_->Model()->Engine();
    ResultList_->SetStepColumns(Steps1_->isChecked() && engine && !Argument ? StepColumnsOf(*engine, Formula)
                                                                            : std::vector<StepColumn>{});
}

// Shows the error when the file would not fit; an unknown free space lets
// the write itself tell.
bool TCombinationBox::CheckRoom(const QString &path, std::uint64_t size)
{
    const std::optional<std::uint64_t> room = RoomForFile(path);
    if (!room || size <= *room) return true;
    ShowWriteError(path,
                   QStringLiteral("The file needs %1, but only %2 are free.").arg(SizeText(size), SizeText(*room)));
    return false;
}

void TCombinationBox::StartSaveJob(const QString &path, std::uint64_t size, std::unique_ptr<CsvSaveJob> job)
{
    SaveJob = std::move(job);
    SavePath = path;
    SaveProgress_ = new TSaveProgress(this, path, size, WritesInPlace(path));
    connect(SaveProgress_, &TSaveProgress::cancelRequested, this, &TCombinationBox::CancelSave);
    SaveProgress_->open();
    SaveTimer->start();
}

void TCombinationBox::PollSave()
{
    const CsvSaveJob::Outcome outcome = SaveJob->Result();
    if (outcome == CsvSaveJob::Outcome::Running) {
        SaveProgress_->ShowWritten(SaveJob->BytesWritten());
        return;
    }
    SaveTimer->stop();
    SaveJob.reset(); // the worker is done: no wait
    delete SaveProgress_;
    SaveProgress_ = nullptr;
    if (outcome == CsvSaveJob::Outcome::Failed) ShowWriteError(SavePath);
}

// The worker stops within one piece of the file and discards it; the
// progress window stays until then.
void TCombinationBox::CancelSave()
{
    SaveJob->Cancel();
    SaveProgress_->ShowCancelling();
}

// A further sentence is joined to the first line by a carriage return.
void TCombinationBox::ShowWriteError(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Could not write to file ") + path;
    if (!reason.isEmpty()) {
        text += QLatin1Char('\r');
        text += reason;
    }
    Dialogs::Current().Beep();
    Dialogs::Current().Message(this, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}

bool TCombinationBox::Judging() const
{
    return Judging_ && Judging_->Running();
}
