#include "combination_box.h"

#include "csv_file.h"
#include "dialogs/dialogs.h"
#include "result_list.h"
#include "save_progress.h"
#include "solver_job.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TCombinationBox *CombinationBox = nullptr;

namespace {

constexpr int PollMilliseconds = 16; // new rows reach the view at most this often
constexpr int SavePollMilliseconds = 50;
// A file up to this size is written at once on the GUI thread: a few
// milliseconds, shorter than a progress window would take to appear.
constexpr std::uint64_t DirectSaveBytes = std::uint64_t{4} << 20;
// Copying more rows than this asks first: the clipboard gets tens of megabytes.
constexpr std::uint64_t CopyWithoutAskingRows = 100000;

const char *const ExportFilter = "Comma-Separated Files|*.csv|Tab-Separated Files|*.tsv|Markdown Files|*.md|"
                                 "LaTeX Files|*.tex|HTML Files|*.html|JSON Files|*.json|All Files|*.*";

// The format that a file's suffix names; CSV for any other.
TableFormat FormatOfFile(const QString &path)
{
    static const struct {
        const char *suffix;
        TableFormat format;
    } Suffixes[] = {{"tsv", TableFormat::Tsv},   {"tab", TableFormat::Tsv},       {"md", TableFormat::Markdown},
                    {"markdown", TableFormat::Markdown}, {"tex", TableFormat::Latex}, {"html", TableFormat::Html},
                    {"htm", TableFormat::Html},  {"json", TableFormat::Json}};
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &entry : Suffixes)
        if (suffix == QLatin1String(entry.suffix)) return entry.format;
    return TableFormat::Csv;
}

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What the solver layer found out about the whole table: "Tautology",
// "Contradiction", or "True in K of N rows" (K "unknown" when it could not
// be counted).
QString VerdictText(const Solve::Verdict &verdict)
{
    if (!verdict.firstFalse) return QStringLiteral("Tautology");
    if (!verdict.firstTrue) return QStringLiteral("Contradiction");
    const QString count = verdict.trueRows ? QString::number(*verdict.trueRows) : QStringLiteral("unknown");
    return QStringLiteral("True in %1 of %2 rows").arg(count).arg(verdict.rows);
}

// "Rows done: D of T (2^n) rows" while the table grows, followed by the
// verdict once the solver layer has it; when the table is complete, whether
// the formula is a tautology, a contradiction, or true in K rows.
QString ProgressText(const TableEngine &engine, std::uint64_t done, const TCalculatorThread &thread,
                     const std::optional<Solve::Verdict> &verdict)
{
    const QString of = QStringLiteral("%1 (2^%2) rows").arg(engine.RowCount()).arg(engine.VariableCount());
    if (thread.Finished() && !thread.Failure().empty())
        return QStringLiteral("Stopped after %1 rows: %2").arg(done).arg(QString::fromStdString(thread.Failure()));
    if (!thread.Finished() || done < engine.RowCount()) {
        const QString rows = QStringLiteral("Rows done: %1 of %2").arg(done).arg(of);
        return verdict ? rows + QStringLiteral(". ") + VerdictText(*verdict) : rows;
    }
    if (thread.TrueRows() == done) return QStringLiteral("Tautology: true in all ") + of;
    if (thread.TrueRows() == 0) return QStringLiteral("Contradiction: false in all ") + of;
    return QStringLiteral("True in %1 of %2").arg(thread.TrueRows()).arg(of);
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
    createPollTimer();
}

TCombinationBox::~TCombinationBox() = default;

void TCombinationBox::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Save1_ = MainMenu1->addAction(QStringLiteral("&Save"));
    Save1_->setObjectName(QStringLiteral("Save1"));
    Export1_ = MainMenu1->addAction(QStringLiteral("&Export"));
    Export1_->setObjectName(QStringLiteral("Export1"));
    Copy1_ = MainMenu1->addAction(QStringLiteral("C&opy"));
    Copy1_->setObjectName(QStringLiteral("Copy1"));
    Copy1_->setShortcut(QKeySequence::Copy);
    Steps1_ = MainMenu1->addAction(QStringLiteral("S&teps"));
    Steps1_->setObjectName(QStringLiteral("Steps1"));
    Steps1_->setCheckable(true);
    Close1_ = MainMenu1->addAction(QStringLiteral("&Close"));
    Close1_->setObjectName(QStringLiteral("Close1"));
    connect(Save1_, &QAction::triggered, this, &TCombinationBox::Save1Click);
    connect(Export1_, &QAction::triggered, this, &TCombinationBox::Export1Click);
    connect(Copy1_, &QAction::triggered, this, &TCombinationBox::Copy1Click);
    connect(Steps1_, &QAction::toggled, this, &TCombinationBox::Steps1Click);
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
}

// The progress line, and beside it the button that shows the first false row.
void TCombinationBox::createProgress()
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 4, 0);
    Progress = new QLabel(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setContentsMargins(4, 2, 4, 2);
    line->addWidget(Progress, 1);
    FirstFalseBtn_ = new QPushButton(QStringLiteral("Go to the first false row"), this);
    FirstFalseBtn_->setObjectName(QStringLiteral("FirstFalseBtn"));
    FirstFalseBtn_->setEnabled(false);
    FirstFalseBtn_->setAutoDefault(false);
    connect(FirstFalseBtn_, &QPushButton::clicked, this, &TCombinationBox::FirstFalseBtnClick);
    line->addWidget(FirstFalseBtn_);
    static_cast<QVBoxLayout *>(layout())->addLayout(line);
}

void TCombinationBox::createPollTimer()
{
    PollTimer = new QTimer(this);
    PollTimer->setInterval(PollMilliseconds);
    connect(PollTimer, &QTimer::timeout, this, &TCombinationBox::PollThread);
    SaveTimer = new QTimer(this);
    SaveTimer->setInterval(SavePollMilliseconds);
    connect(SaveTimer, &QTimer::timeout, this, &TCombinationBox::PollSave);
}

int TCombinationBox::ShowModal()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec();
}

void TCombinationBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow(); // not when restored from the task bar
}

// A window without a cancel button: Escape does not close it.
void TCombinationBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) return;
    QDialog::keyPressEvent(event);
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
    Progress->clear();
    TrueRowsShown = 0;
    if (Formula.empty()) {
        ResultList_->Reset(nullptr);
        return;
    }
    auto engine = std::make_shared<const TableEngine>(Formula, VariableList);
    ResultList_->Reset(engine);
    Steps1Click();
    if (VariableList.empty()) return;
    if (!engine->Ok()) {
        Progress->setText(QStringLiteral("Evaluation failed: ") + Latin1(engine->Error()));
        return;
    }
    Thread_ = std::make_unique<TCalculatorThread>(engine);
    StartJudging(engine);
    PollTimer->start();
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

void TCombinationBox::ShowVerdict(const Solve::Verdict &verdict)
{
    Verdict_ = verdict;
    UpdateFirstFalseBtn();
    if (Thread_) ShowProgress();
}

// Enabled once the first false row is among the rows the list holds.
void TCombinationBox::UpdateFirstFalseBtn()
{
    FirstFalseBtn_->setEnabled(Verdict_ && Verdict_->firstFalse
                               && *Verdict_->firstFalse < ResultList_->Model()->ComputedRows());
}

void TCombinationBox::FirstFalseBtnClick()
{
    if (!Verdict_ || !Verdict_->firstFalse) return;
    ResultList_->GoToRow(*Verdict_->firstFalse);
    ResultList_->setFocus();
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
    UpdateFirstFalseBtn();
    ShowProgress();
    if (finished) PollTimer->stop();
}

void TCombinationBox::ShowProgress()
{
    Progress->setText(
        ProgressText(*ResultList_->Model()->Engine(), ResultList_->Model()->ComputedRows(), *Thread_, Verdict_));
}

// The file holds the rows the list holds when writing starts. A large one
// is written on a worker thread; a file that would not fit on its disk is
// refused before anything is written. While the step columns are shown,
// the file has them too.
void TCombinationBox::Save1Click()
{
    if (SaveJob) return; // one save at a time (its window is modal anyway)
    const QString path = Dialogs::Current().SaveFileName(
        this, {QStringLiteral("Save Result As..."),
               QStringLiteral("Comma-Separated Files|*.csv|All Files|*.*"), QStringLiteral("csv")});
    if (path.isEmpty()) return;
    PollThread();
    const ResultModel &model = *ResultList_->Model();
    if (!model.StepColumns().empty()) {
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

// As Save, in the format of the file's suffix: csv, tsv, md, tex, html or
// json (a name typed without one gets ".csv").
void TCombinationBox::Export1Click()
{
    if (SaveJob) return;
    const QString path = Dialogs::Current().SaveFileName(
        this, {QStringLiteral("Export Result As..."), QLatin1String(ExportFilter), QStringLiteral("csv")});
    if (path.isEmpty()) return;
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

// The table as the list shows it: its engine and its step columns.
TableContent TCombinationBox::Content() const
{
    const ResultModel &model = *ResultList_->Model();
    return ContentOf(model.Engine(), model.StepColumns());
}

// The file's size at most; the true step cells (for JSON) are counted only
// when that much would not fit.
std::uint64_t TCombinationBox::FileSize(const QString &path, TableFormat format, const TableContent &content) const
{
    const std::uint64_t rows = ResultList_->Model()->ComputedRows();
    const std::uint64_t most = TableFileSize(format, content, rows, TrueRowsShown);
    const std::optional<std::uint64_t> room = RoomForFile(path);
    if (!room || most <= *room || !StepCellsMatter(format, content, rows)) return most;
    return TableFileSize(format, content, rows, TrueRowsShown, TrueStepCells(content, rows));
}

// The selected row, or every computed row (asking first when they are
// many), as tab-separated text and as an HTML table.
void TCombinationBox::Copy1Click()
{
    PollThread();
    const ResultModel &model = *ResultList_->Model();
    std::uint64_t first = 0, count = model.ComputedRows();
    if (const std::optional<std::uint64_t> selected = ResultList_->SelectedRow()) {
        first = *selected;
        count = 1;
    } else if (count > CopyWithoutAskingRows
               && !Dialogs::Current().AskYesNo(this, QStringLiteral("Copy"),
                                               QStringLiteral("Copy all %1 rows to the clipboard?").arg(count))) {
        return;
    }
    const TableContent content = Content();
    auto data = std::make_unique<QMimeData>();
    data->setText(Latin1(TableText(TableFormat::Tsv, content, first, count)));
    data->setHtml(Latin1(TableText(TableFormat::Html, content, first, count)));
    QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard takes it
}

// The step columns follow the check, on every showing too.
void TCombinationBox::Steps1Click()
{
    const std::shared_ptr<const TableEngine> &engine = ResultList_->Model()->Engine();
    ResultList_->SetStepColumns(Steps1_->isChecked() && engine ? StepColumnsOf(*engine, Formula)
                                                               : std::vector<StepColumn>{});
}

// Shows the error when the file would not fit; an unknown free space lets
// the write itself tell.
bool TCombinationBox::CheckRoom(const QString &path, std::uint64_t size)
{
    const std::optional<std::uint64_t> room = RoomForFile(path);
    if (!room || size <= *room) return true;
    ShowWriteError(path, QStringLiteral("The file needs %1 bytes, but only %2 bytes are free.").arg(size).arg(*room));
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
