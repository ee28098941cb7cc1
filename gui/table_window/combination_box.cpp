#include "combination_box.h"

#include "csv_file.h"
#include "dialogs/dialogs.h"
#include "result_list.h"
#include "save_progress.h"
#include "solver_job.h"

#include <QGuiApplication>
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
    Close1_ = MainMenu1->addAction(QStringLiteral("&Close"));
    Close1_->setObjectName(QStringLiteral("Close1"));
    connect(Save1_, &QAction::triggered, this, &TCombinationBox::Save1Click);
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
// refused before anything is written.
void TCombinationBox::Save1Click()
{
    if (SaveJob) return; // one save at a time (its window is modal anyway)
    const QString path = Dialogs::Current().SaveFileName(
        this, {QStringLiteral("Save Result As..."),
               QStringLiteral("Comma-Separated Files|*.csv|All Files|*.*"), QStringLiteral("csv")});
    if (path.isEmpty()) return;
    PollThread();
    const ResultModel &model = *ResultList_->Model();
    const std::uint64_t size = TableCsvSize(model.Engine().get(), model.ComputedRows(), TrueRowsShown);
    if (!CheckRoom(path, size)) return;
    if (size > DirectSaveBytes)
        StartSaveJob(path, size);
    else if (!SaveTableAsCsv(path, model.Engine().get(), model.ComputedRows()))
        ShowWriteError(path);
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

void TCombinationBox::StartSaveJob(const QString &path, std::uint64_t size)
{
    const ResultModel &model = *ResultList_->Model();
    SaveJob = std::make_unique<CsvSaveJob>(path, model.Engine(), model.ComputedRows());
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
