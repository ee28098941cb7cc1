// Truth-table speed: the bit-sliced engine against the ordinary way, a tree
// parsed once and walked per row (the main baseline), and against an evaluator
// that reads the text again on every row; zorvane-cli's CSV output against a
// plain buffered write of the same bytes, and the cost of counting the true
// rows that the CLI's free-space check may need; each table format against
// the CSV writer, in memory. Compare the rows/s (items_per_second).
#include "cli.h"
#include "formula/reading.h"
#include "writers/csv.h"
#include "writers/table_formats.h"
#include "literal_evaluator.h"
#include "table/table_engine.h"
#include "tree_evaluator.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string F1 = "(a&b)|(c&d)|(e&f)|(g&h)|(i&j)|(k&l)|(m&n)|(o&p)|(q&r)|(s&t)";
const std::string F2 =
    "(a&!b|c+d>e)=(!f&g|h+!i)>(j=k&!l|m)+(n>o&p|!q)=(r+s&!t|a)&(!b>c=d+e&f)|(g+!h&i>j)"
    "=(k|l&!m+n)>(o&!p=q|r+s)&!(t>a|b+c)>!(c&!d|e+f=g)";
const std::string Variables = "abcdefghijklmnopqrst";

const std::string &Formula(int which) { return which == 1 ? F1 : F2; }

// Every row evaluated on its own, the text read afresh each time.
void Literal(benchmark::State &state)
{
    const std::string &formula = Formula(static_cast<int>(state.range(0)));
    const int n = static_cast<int>(Variables.size());
    std::vector<TSymbolValue> valuation;
    for (char c : Variables) valuation.push_back({c, true});
    std::uint64_t trueRows = 0;
    for (auto _ : state) {
        for (std::uint64_t k = 0; k < (std::uint64_t{1} << n); ++k) {
            for (int i = 0; i < n; ++i) valuation[i].Value = ((k >> (n - 1 - i)) & 1) == 0;
            trueRows += LiteralEvaluator::Evaluate(formula, valuation);
        }
    }
    benchmark::DoNotOptimize(trueRows);
    state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << n));
}

// The tree parsed once, walked for every row.
void Tree(benchmark::State &state)
{
    const TreeEvaluator tree(Formula(static_cast<int>(state.range(0))));
    const int n = static_cast<int>(Variables.size());
    ValueTable values;
    values.fill(true);
    std::uint64_t trueRows = 0;
    for (auto _ : state) {
        for (std::uint64_t k = 0; k < (std::uint64_t{1} << n); ++k) {
            for (int i = 0; i < n; ++i)
                values[static_cast<unsigned char>(Variables[i])] = ((k >> (n - 1 - i)) & 1) == 0;
            trueRows += tree.Evaluate(values);
        }
    }
    benchmark::DoNotOptimize(trueRows);
    state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << n));
}

// The compiled program run once per row.
void Compiled(benchmark::State &state)
{
    const CompiledFormula formula(Formula(static_cast<int>(state.range(0))));
    const int n = static_cast<int>(Variables.size());
    ValueTable values;
    values.fill(true);
    std::vector<std::uint8_t> scratch;
    std::uint64_t trueRows = 0;
    for (auto _ : state) {
        for (std::uint64_t k = 0; k < (std::uint64_t{1} << n); ++k) {
            for (int i = 0; i < n; ++i)
                values[static_cast<unsigned char>(Variables[i])] = ((k >> (n - 1 - i)) & 1) == 0;
            trueRows += formula.Run(values, scratch);
        }
    }
    benchmark::DoNotOptimize(trueRows);
    state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << n));
}

// The bit-sliced engine over the whole table, one thread.
void Engine(benchmark::State &state)
{
    const TableEngine engine(Formula(static_cast<int>(state.range(0))), Variables);
    std::vector<std::uint64_t> bits(engine.RowCount() / 64);
    for (auto _ : state) {
        engine.Compute(0, engine.RowCount(), bits.data());
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(engine.RowCount()));
}

// The true rows counted on every core, as the free-space check does when the
// free space lies between the shortest and the longest text the table can have.
void Verdict(benchmark::State &state)
{
    const TableEngine engine(Formula(static_cast<int>(state.range(0))), Variables);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeVerdict(engine).trueRows);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(engine.RowCount()));
}

std::string TempPath(const char *name)
{
    return (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}

// zorvane-cli table F2 -o FILE, the whole call.
void CliTable(benchmark::State &state)
{
    const std::string path = TempPath("zorvane-bench-table-");
    std::FILE *devnull = std::fopen("/dev/null", "w");
    for (auto _ : state) RunCli({"table", F2, "-o", path}, devnull, devnull);
    std::fclose(devnull);
    const auto size = std::filesystem::file_size(path);
    state.counters["csv_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << 20));
    std::filesystem::remove(path);
}

// The same bytes, already in memory, written with a plain buffered write.
void PlainWrite(benchmark::State &state)
{
    const std::string path = TempPath("zorvane-bench-plain-");
    std::FILE *devnull = std::fopen("/dev/null", "w");
    RunCli({"table", F2, "-o", path}, devnull, devnull);
    std::fclose(devnull);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (auto _ : state) {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        ::fsync(::fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << 20));
    std::filesystem::remove(path);
}

// F2's 2^20 rows written to memory by the CSV writer (format -1) or by the
// table writer in a format (0 csv, 1 tsv, 2 markdown, 3 latex, 4 html,
// 5 json); the second argument 1 adds the step columns. The formats' time
// against the CSV writer's is the ratio to watch.
void WriteFormat(benchmark::State &state)
{
    const int format = static_cast<int>(state.range(0));
    const bool withSteps = state.range(1) != 0;
    const TableEngine engine(F2, Variables);
    const std::uint64_t rows = engine.RowCount(), block = std::uint64_t{1} << 12;
    TableColumns columns{Variables, {}};
    std::vector<std::size_t> steps;
    if (withSteps) {
        const Reading reading = ReadingOf(F2, engine.Formula());
        for (const StepColumn &c : OperationSteps(reading, engine.Formula().Program())) {
            steps.push_back(c.step);
            columns.steps.push_back(c.title);
        }
    }
    std::vector<std::uint64_t> values(block / 64), stepBits(steps.size() * block / 64);
    std::uint64_t bytes = 0;
    const CsvSink sink = [&bytes](const char *data, std::size_t size) {
        benchmark::DoNotOptimize(data);
        bytes += size;
        return true;
    };
    for (auto _ : state) {
        bytes = 0;
        if (format < 0) {
            CsvWriter csv(Variables, sink);
            csv.WriteHeader();
            for (std::uint64_t first = 0; first < rows; first += block) {
                engine.Compute(first, block, values.data());
                csv.WriteRows(first, block, values.data());
            }
            csv.Flush();
        } else {
            TableWriter writer(static_cast<TableFormat>(format), columns, sink);
            writer.WriteHeader();
            for (std::uint64_t first = 0; first < rows; first += block) {
                engine.Compute(first, block, values.data());
                if (withSteps) engine.ComputeSteps(first, block, steps, stepBits.data());
                writer.WriteRows(first, block, values.data(), stepBits.data());
            }
            writer.Finish();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

} // namespace

BENCHMARK(WriteFormat)
    ->ArgNames({"format", "steps"})
    ->Args({-1, 0})->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({3, 0})->Args({4, 0})->Args({5, 0})
    ->Args({0, 1})->Args({5, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Tree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Literal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Compiled)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Verdict)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// Both mostly wait for the disk: timed by the clock on the wall.
BENCHMARK(CliTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
