// Walking the whole table with the bit-sliced engine, one block of rows at a
// time, looking at the stop flag between blocks.
#include "methods.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace Solve {

namespace {

// A multiple of 64, so that each block starts on a word boundary, as TableEngine::Compute
// requires.
constexpr std::uint64_t BlockRows = std::uint64_t{1} << 16;

// Calls EACH(first, count, words...) for every block of the tables, computed
// into one word vector per table.
template <typename Each>
void WalkBlocks(std::initializer_list<const TableEngine *> tables, const Limits &limits, Each each)
{
    // The first table sets the row count for all, so the tables must have equally many rows.
    const std::uint64_t rows = (*tables.begin())->RowCount();
    std::vector<std::vector<std::uint64_t>> words(tables.size(), std::vector<std::uint64_t>(BlockRows / 64));
    for (std::uint64_t first = 0; first < rows; first += BlockRows) {
        CheckStop(limits);
        const std::uint64_t count = std::min(BlockRows, rows - first);
        std::size_t i = 0;
        for (const TableEngine *table : tables) table->Compute(first, count, words[i++].data());
        if (!each(first, count, words)) return;
        // Reports after every 256th block, that is every 2^24 rows, so smaller tables stay silent.
        // With 2^26 rows the texts read 24, 49, 74 and 99%, since FIRST is where the finished
        // block starts.
        if ((first / BlockRows) % 256 == 255)
            Report(limits, "table: " + std::to_string(100 * first / rows) + "% of the rows");
    }
}

// The bits of a block's word W that are rows of the table.
std::uint64_t ValidBits(std::uint64_t count, std::size_t w)
{
    // Only a partial last word reaches the shift, so count % 64 is not 0 there: 8 rows give 0xFF.
    return (w + 1) * 64 <= count ? ~std::uint64_t{0} : (std::uint64_t{1} << (count % 64)) - 1;
}

// The lowest set bit is the earliest row. Zero must be caught first, as countr_zero would give 64,
// a row of the next word.
std::optional<std::uint64_t> FirstSet(std::uint64_t first, std::size_t w, std::uint64_t bits)
{
    if (!bits) return std::nullopt;
    return first + 64 * w + static_cast<std::uint64_t>(std::countr_zero(bits));
}

} // namespace

namespace TableMethod {

Verdict Judge(const TableEngine &table, const Limits &limits)
{
    Verdict verdict;
    verdict.rows = table.RowCount();
    verdict.method = Method::Table;
    std::uint64_t trueRows = 0;
    WalkBlocks({&table}, limits, [&](std::uint64_t first, std::uint64_t count, const auto &words) {
        for (std::size_t w = 0; w < (count + 63) / 64; ++w) {
            const std::uint64_t bits = words[0][w] & ValidBits(count, w);
            trueRows += static_cast<std::uint64_t>(std::popcount(bits));
            if (!verdict.firstTrue) verdict.firstTrue = FirstSet(first, w, bits);
            // Inverting also sets the bits past the last row, hence the second mask: 4 rows with
            // bits 0111 leave 1000, so row 3 is the first false one.
            if (!verdict.firstFalse) verdict.firstFalse = FirstSet(first, w, ~bits & ValidBits(count, w));
        }
        return true;
    });
    verdict.trueRows = trueRows;
    return verdict;
}

Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits)
{
    Comparison comparison;
    comparison.method = Method::Table;
    bool firstOnly = false, secondOnly = false; // rows true in one formula only
    WalkBlocks({&first, &second}, limits, [&](std::uint64_t start, std::uint64_t count, const auto &words) {
        for (std::size_t w = 0; w < (count + 63) / 64; ++w) {
            const std::uint64_t a = words[0][w], b = words[1][w], valid = ValidBits(count, w);
            firstOnly = firstOnly || (a & ~b & valid);
            secondOnly = secondOnly || (b & ~a & valid);
            if (!comparison.firstDifference) {
                // The lowest bit of the same masked XOR gives both the row and the first formula's
                // value there.
                comparison.firstDifference = FirstSet(start, w, (a ^ b) & valid);
                if (comparison.firstDifference)
                    comparison.firstValue = (a >> std::countr_zero((a ^ b) & valid)) & 1;
            }
        }
        // Once each formula has a true row of its own, the relation is Different whatever follows
        // and firstDifference is set, so the walk may end.
        return !(firstOnly && secondOnly);
    });
    comparison.relation = RelationOf(firstOnly, secondOnly);
    return comparison;
}

void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    WalkBlocks({&table}, limits, [&](std::uint64_t first, std::uint64_t count, const auto &words) {
        for (std::size_t w = 0; w < (count + 63) / 64; ++w) {
            // Each round drops the lowest set bit, so 1010 yields rows 1 and 3 in order; a false
            // from VISIT ends the whole walk.
            for (std::uint64_t bits = words[0][w] & ValidBits(count, w); bits; bits &= bits - 1)
                if (!visit(first + 64 * w + static_cast<std::uint64_t>(std::countr_zero(bits)))) return false;
        }
        return true;
    });
}

} // namespace TableMethod

} // namespace Solve
