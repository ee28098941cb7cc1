// The All Combinations window filling a 2^20- or 2^24-row table: time until
// the last row is in the model, the longest stall of the GUI thread
// meanwhile, and the peak memory above the empty window's, per row. The
// baseline in the same run is the bare engine computing the same rows on one
// thread, without a window. The first argument repeats the formula that many
// times, so that the rows arrive over many polls instead of all by the
// first; the second is the number of variables.
//
// The window saving a table of gigabytes: the rows that a 32-variable table
// has when Save is chosen (the argument: at least 2^N rows, some 66 bytes
// each) while the calculator thread goes on, written to a scratch folder in
// the system's temporary folder (on this machine the same disk as the
// checkout) and removed afterwards. It reports the longest stall of the GUI
// thread from the Save command to the closing of the progress window, and
// the bytes per second; the baseline is a file of 2^N rows written by
// SaveTableAsCsv on the calling thread, without a window and without the
// worker's write-behind: the way a save went before, on the GUI thread,
// which then stalled for the whole time.
//
// Closing the window while the solver layer still judges the table: the time
// the close takes, for a 40-variable formula whose BDD outgrows its cap (the
// slowest case: the solver is inside BDD steps, which it cannot leave midway)
// and for one that SAT works on; the baseline is a close with no solver at
// work (the same window, a 40-variable table whose verdict is already in).
//
// Run: QT_QPA_PLATFORM=offscreen build/bin/table_window_bench
// Only the save: ... --benchmark_filter=Save
#include "fake_dialogs.h"
#include "formula/alphabet.h"
#include "table_window/combination_box.h"
#include "table_window/csv_file.h"
#include "table_window/result_list.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string OneFormula =
    "(a&!b|c+d>e)=(!f&g|h+!i)>(j=k&!l|m)+(n>o&p|!q)=(r+s&!t|a)&(!b>c=d+e&f)|(g+!h&i>j)";

// OneFormula (20 variables, a to t) Repeats times; with 24 variables, u to
// x are joined to it as well.
std::string Formula(std::int64_t repeats, std::int64_t variables)
{
    std::string formula = "(" + OneFormula + ")";
    for (std::int64_t i = 1; i < repeats; ++i) {
        formula += i % 2 ? '+' : '|';
        formula += "(" + OneFormula + ")";
    }
    if (variables == 24) formula = "(" + formula + ")+(u&!v|w>x)";
    return formula;
}

std::int64_t StatusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// Starts a new peak-memory period; false where the kernel does not allow it.
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The longest gap between ticks of a 1 ms timer on the GUI thread.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            worst_ = std::max(worst_, clock_.nsecsElapsed());
            clock_.restart();
        });
        clock_.start();
        timer_.start();
    }
    double WorstMilliseconds() const { return static_cast<double>(worst_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

void EngineAlone(benchmark::State &state)
{
    const std::string formula = Formula(state.range(0), state.range(1));
    const TableEngine engine(formula, VariableList(formula));
    std::vector<std::uint64_t> words(std::uint64_t{1} << 14);
    for (auto _ : state) {
        std::uint64_t trueRows = 0;
        for (std::uint64_t first = 0; first < engine.RowCount(); first += words.size() * 64) {
            engine.Compute(first, words.size() * 64, words.data());
            for (std::uint64_t w : words) trueRows += static_cast<std::uint64_t>(__builtin_popcountll(w));
        }
        benchmark::DoNotOptimize(trueRows);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(engine.RowCount()));
}

void WindowStreams(benchmark::State &state)
{
    const std::string formula = Formula(state.range(0), state.range(1));
    TCombinationBox box;
    box.show();
    QApplication::processEvents();
    const bool peakKnown = ResetPeakMemory();
    const std::int64_t emptyKb = StatusKilobytes("VmRSS:");
    double worstStall = 0;
    std::uint64_t rows = 0;
    for (auto _ : state) {
        box.close();
        box.Formula = formula;
        box.VariableList = VariableList(formula);
        StallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        box.show();
        const ResultModel &model = *box.ResultList()->Model();
        while (model.ComputedRows() < model.Engine()->RowCount())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        worstStall = std::max(worstStall, stalls.WorstMilliseconds());
        rows = model.ComputedRows();
    }
    box.close();
    const std::int64_t peakKb = peakKnown ? StatusKilobytes("VmHWM:") : StatusKilobytes("VmRSS:");
    state.counters["worst_stall_ms"] = worstStall;
    state.counters["peak_bytes_per_row"] = static_cast<double>(std::max<std::int64_t>(peakKb - emptyKb, 0)) * 1024.0
                                           / static_cast<double>(rows);
    state.counters["peak_is_high_water_mark"] = peakKnown ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

// 32 variables, a to F: the table never completes during a run.
const std::string SaveFormula = "(" + OneFormula + ")&(u|!v+w>x)=(y&z|A+!B>C&D=E|F)";

// The save's size: the rows at the moment of Save and their true rows are
// not known in advance, so the bytes come from the file written.
std::uint64_t FileBytes(const QString &path)
{
    return static_cast<std::uint64_t>(QFileInfo(path).size());
}

void WriterAlone(benchmark::State &state)
{
    const TableEngine engine(SaveFormula, VariableList(SaveFormula));
    const std::uint64_t rows = std::uint64_t{1} << state.range(0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        if (!SaveTableAsCsv(path, &engine, rows)) state.SkipWithError("the save failed");
        bytes += FileBytes(path);
        QFile::remove(path);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void WindowSaves(benchmark::State &state)
{
    const std::uint64_t rows = std::uint64_t{1} << state.range(0);
    FakeDialogs dialogs;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    TCombinationBox box;
    double worstStall = 0, saveCommand = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.Formula = SaveFormula;
        box.VariableList = VariableList(SaveFormula);
        box.show();
        while (box.ResultList()->Model()->ComputedRows() < rows)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        dialogs.fileAnswers << path;
        state.ResumeTiming();
        StallMeter stalls;
        QApplication::processEvents();
        QElapsedTimer command;
        command.start();
        box.Save1()->trigger();
        saveCommand = std::max(saveCommand, static_cast<double>(command.nsecsElapsed()) / 1e6);
        do QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (box.SaveProgress());
        worstStall = std::max(worstStall, stalls.WorstMilliseconds());
        state.PauseTiming();
        if (!dialogs.messages.isEmpty()) state.SkipWithError(qPrintable(dialogs.messages.front().text));
        bytes += FileBytes(path);
        QFile::remove(path);
        box.close();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["worst_stall_ms"] = worstStall;
    state.counters["save_command_ms"] = saveCommand; // of the worst stall: the Save command's own time
}

} // namespace

// Arguments: the formula's repeats, and its variables (20: 2^20 rows, 24: 2^24 rows).
// 20 pairs joined like F1, in the variable order a..t, u..N; its BDD
// outgrows the cap after some 0.35 s and SAT takes over.
std::string UncountableFormula()
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    std::string text = "(a";
    for (std::size_t i = 1; i < names.size(); ++i) {
        text += '&';
        text += names[i];
    }
    text += ")&a";
    for (std::size_t i = 0; i < 20; ++i) {
        const char pair[] = {'|', '(', names[i], '&', names[i + 20], ')', '\0'};
        text += pair;
    }
    return text;
}

// Argument: milliseconds between showing and closing (0: the verdict is
// awaited first, so no solver is at work: the baseline).
void CloseWhileJudging(benchmark::State &state)
{
    const std::string formula = UncountableFormula();
    TCombinationBox box;
    double worst = 0;
    for (auto _ : state) {
        box.Formula = formula;
        box.VariableList = VariableList(formula);
        box.show();
        if (state.range(0) == 0) {
            while (box.Judging()) QApplication::processEvents();
        } else {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < state.range(0)) QApplication::processEvents();
        }
        const bool judging = box.Judging();
        QElapsedTimer clock;
        clock.start();
        box.close();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        if (judging || state.range(0) == 0) worst = std::max(worst, ms);
    }
    state.counters["worst_close_ms"] = worst;
}

BENCHMARK(EngineAlone)->Args({1, 20})->Args({100, 20})->Args({1, 24})->Args({100, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(WindowStreams)->Args({1, 20})->Args({100, 20})->Args({1, 24})->Args({100, 24})->UseManualTime()->Unit(benchmark::kMillisecond);
// Argument: the save holds at least 2^N rows (2^26: some 4.4 GB).
BENCHMARK(WriterAlone)->Arg(26)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowSaves)->Arg(26)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CloseWhileJudging)->Arg(0)->Arg(50)->Arg(200)->Arg(600)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
