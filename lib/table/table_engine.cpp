#include "table_engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <span>
#include <thread>

namespace {

using Word = std::uint64_t;
constexpr Word AllOnes = ~Word{0};

// Within one 64-row word, the variable at bit position p < 6 of the row
// index is true on the rows whose bit p is clear.
constexpr Word LowPattern[6] = {
    0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull,
};

// Words per operation: enough to amortise the dispatch of each step, few
// enough that the value stack of a deep formula stays small.
std::size_t BlockWords(std::size_t depth)
{
    constexpr std::size_t MaxWords = 64, StackWords = std::size_t{1} << 16;
    return std::clamp<std::size_t>(StackWords / (depth + 1), 1, MaxWords);
}

void Load(Word *dst, std::size_t words, int bit, Word firstRow)
{
    if (bit < 0) {
        std::fill_n(dst, words, AllOnes);
    } else if (bit < 6) {
        std::fill_n(dst, words, LowPattern[bit]);
    } else {
        for (std::size_t w = 0; w < words; ++w)
            dst[w] = (((firstRow + 64 * w) >> bit) & 1) ? 0 : AllOnes;
    }
}

template <typename F> void Combine(Word *__restrict left, const Word *__restrict right,
                                   std::size_t words, F f)
{
    for (std::size_t w = 0; w < words; ++w)
        left[w] = f(left[w], right[w]);
}

} // namespace

TableEngine::TableEngine(std::string_view formula, std::string_view variableList)
    : variables_(variableList), formula_(formula)
{
    for (const Op &op : formula_.Program()) {
        const auto at = variables_.find(static_cast<char>(op.operand));
        loadVariable_.push_back(op.code == OpCode::Load && at != std::string::npos
                                    ? static_cast<int>(at) : -1);
    }
}

namespace {

// Runs the program over rows [first, first + count) in blocks of words; after
// each step, observe(step, value, words, done) may read the step's value for
// the block that starts at word done. Inlined into each caller, so that a
// caller that observes nothing pays nothing for it.
template <typename Observe>
[[gnu::always_inline]] inline void RunProgram(const std::vector<Op> &program, const std::vector<int> &loadVariable,
                                              int n, std::size_t depth, std::uint64_t first, std::uint64_t count,
                                              Word *out, Observe observe)
{
    const std::size_t totalWords = (count + 63) / 64;
    const std::size_t block = BlockWords(depth);
    std::vector<Word> stack((depth + 1) * block);

    for (std::size_t done = 0; done < totalWords; done += block) {
        const std::size_t words = std::min(block, totalWords - done);
        const Word firstRow = first + 64 * done;
        Word *top = stack.data(); // the next free slot
        for (std::size_t i = 0; i < program.size(); ++i) {
            const OpCode code = program[i].code;
            if (code == OpCode::Load) {
                const int v = loadVariable[i];
                Load(top, words, v < 0 ? -1 : n - 1 - v, firstRow);
                top += block;
                observe(i, top - block, words, done);
                continue;
            }
            if (code == OpCode::Not) {
                Word *a = top - block;
                for (std::size_t w = 0; w < words; ++w) a[w] = ~a[w];
                observe(i, a, words, done);
                continue;
            }
            top -= block;
            Word *a = top - block;
            const Word *b = top;
            switch (code) {
            case OpCode::And: Combine(a, b, words, [](Word x, Word y) { return x & y; }); break;
            case OpCode::Or: Combine(a, b, words, [](Word x, Word y) { return x | y; }); break;
            case OpCode::Xor: Combine(a, b, words, [](Word x, Word y) { return x ^ y; }); break;
            case OpCode::Implies: Combine(a, b, words, [](Word x, Word y) { return ~x | y; }); break;
            default: Combine(a, b, words, [](Word x, Word y) { return ~(x ^ y); }); break;
            }
            observe(i, a, words, done);
        }
        if (out) std::copy_n(stack.data(), words, out + done);
    }
}

// Clears the bits past count in the last word.
void MaskTail(std::uint64_t count, Word *out)
{
    if (count % 64) out[(count + 63) / 64 - 1] &= (Word{1} << (count % 64)) - 1;
}

} // namespace

// Compiled for AVX-512, AVX2 and the SSE2 baseline of x86-64; the widest
// that the processor has is chosen when the program starts.
// (Not under ThreadSanitizer, whose run time is not ready when the loader
// makes that choice.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ZORVANE_WIDEST __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZORVANE_WIDEST
#endif

ZORVANE_WIDEST
void TableEngine::Compute(std::uint64_t first, std::uint64_t count, std::uint64_t *out) const
{
    RunProgram(formula_.Program(), loadVariable_, VariableCount(), formula_.StackDepth(), first, count, out,
               [](std::size_t, const Word *, std::size_t, std::size_t) {});
    MaskTail(count, out);
}

ZORVANE_WIDEST
void TableEngine::ComputeSteps(std::uint64_t first, std::uint64_t count, std::span<const std::size_t> steps,
                               std::uint64_t *out) const
{
    const std::size_t totalWords = (count + 63) / 64;
    // Which column of out each program step goes to, or none.
    constexpr std::size_t None = ~std::size_t{0};
    std::vector<std::size_t> column(formula_.Program().size(), None);
    for (std::size_t k = 0; k < steps.size(); ++k) column[steps[k]] = k;
    RunProgram(formula_.Program(), loadVariable_, VariableCount(), formula_.StackDepth(), first, count, nullptr,
               [&](std::size_t step, const Word *value, std::size_t words, std::size_t done) {
                   if (column[step] != None) std::copy_n(value, words, out + column[step] * totalWords + done);
               });
    for (std::size_t k = 0; k < steps.size(); ++k) MaskTail(count, out + k * totalWords);
}

std::vector<TSymbolValue> TableEngine::RowValuation(std::uint64_t row) const
{
    const int n = VariableCount();
    std::vector<TSymbolValue> valuation;
    for (int i = 0; i < n; ++i)
        valuation.push_back({variables_[i], ((row >> (n - 1 - i)) & 1) == 0});
    return valuation;
}

bool TableEngine::RowValue(std::uint64_t row) const
{
    return formula_.Run(RowValuation(row));
}

TableVerdict ComputeVerdict(const TableEngine &engine)
{
    constexpr std::uint64_t Chunk = std::uint64_t{1} << 18;
    TableVerdict verdict;
    verdict.rows = engine.RowCount();
    verdict.firstFalse = verdict.rows;
    std::atomic<std::uint64_t> next{0};
    std::mutex merge;

    auto work = [&] {
        std::vector<Word> bits(Chunk / 64);
        std::uint64_t trueRows = 0, firstFalse = verdict.rows;
        for (;;) {
            const std::uint64_t start = next.fetch_add(Chunk);
            if (start >= verdict.rows) break;
            const std::uint64_t count = std::min(Chunk, verdict.rows - start);
            engine.Compute(start, count, bits.data());
            const std::size_t words = (count + 63) / 64;
            for (std::size_t w = 0; w < words; ++w) {
                trueRows += static_cast<std::uint64_t>(std::popcount(bits[w]));
                const Word valid = (w + 1) * 64 <= count ? AllOnes : (Word{1} << (count % 64)) - 1;
                const Word falses = ~bits[w] & valid;
                if (falses && start + 64 * w < firstFalse)
                    firstFalse = start + 64 * w + static_cast<std::uint64_t>(std::countr_zero(falses));
            }
        }
        const std::lock_guard lock(merge);
        verdict.trueRows += trueRows;
        verdict.firstFalse = std::min(verdict.firstFalse, firstFalse);
    };

    const unsigned workers =
        verdict.rows <= Chunk ? 1 : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread &t : threads) t.join();
    return verdict;
}
