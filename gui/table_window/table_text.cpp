/*
 * Turns ranges of table rows into text, computing them a block at a time so that memory stays
 * bounded however long the range is. One formula's table goes through RowBits, which lines the
 * engine's bits up with the first row wanted, and on to a TableWriter; several formulas' rows are
 * formatted one by one and handed to a sink. A filled TableContent::formulas selects the second
 * way. TableText joins header, rows and footer for either.
 */
#include "table_text.h"

#include "formula/reading.h"

#include <algorithm>
#include <bit>

namespace {

// Blocks of rows whose step values take a few megabytes at most.
std::uint64_t BlockRows(std::size_t stepCount)
{
    // The result is a multiple of 64 from 64 to 65536. Up to 1023 steps give the full 65536 rows;
    // 2047 steps give 2^20 / 2048 = 512 words, or 32768 rows.
    return 64 * std::clamp<std::uint64_t>((std::uint64_t{1} << 20) / (stepCount + 1), 1, 1024);
}

// Moves a bit array of WORDS words down by SHIFT (< 64) bits.
void ShiftDown(std::uint64_t *bits, std::size_t words, unsigned shift)
{
    // Without this return the shift by 64 - 0 below would be undefined.
    if (shift == 0) return;
    // Goes upwards, so that bits[w + 1] is still unshifted when its low bits are taken.
    for (std::size_t w = 0; w < words; ++w)
        bits[w] = (bits[w] >> shift) | (w + 1 < words ? bits[w + 1] << (64 - shift) : 0);
}

// The values and the step values of rows [first, first + count) laid out as
// the writer takes them, computed from the word boundary below FIRST.
class RowBits {
public:
    // One word more than the block fills, for the up to 63 rows computed ahead of an unaligned
    // first row. The first words_ words hold the values and the rest the steps. CONTENT is kept by
    // reference and must outlive this object.
    RowBits(const TableContent &content, std::uint64_t block)
        : content_(content), words_((block + 64) / 64), bits_((content.steps.size() + 1) * words_)
    {
    }

    void Compute(std::uint64_t first, std::uint64_t count)
    {
        const unsigned shift = static_cast<unsigned>(first % 64);
        // For first = 70 and count = 60, shift is 6, from is 64 and rows is 66, unless the table
        // ends sooner.
        const std::uint64_t from = first - shift, rows = std::min(count + shift, content_.engine->RowCount() - from);
        const std::size_t k = content_.steps.size(), words = (rows + 63) / 64;
        std::uint64_t *steps = bits_.data() + words_;
        content_.engine->Compute(from, rows, bits_.data());
        if (k > 0) content_.engine->ComputeSteps(from, rows, content_.steps, steps);
        ShiftDown(bits_.data(), words, shift);
        // From the compute's layout (W words per step) to the writer's (W' words).
        const std::size_t kept = (count + 63) / 64;
        // Those 66 rows take 2 words a step, but the 60 kept need 1, so step 1 moves from word 2
        // to word 1. Steps go in ascending order because each target lies at or below its source
        // and so never covers a step still to be moved.
        for (std::size_t s = 0; s < k; ++s) {
            ShiftDown(steps + s * words, words, shift);
            std::copy_n(steps + s * words, kept, steps + s * kept);
        }
    }

    const std::uint64_t *Values() const { return bits_.data(); }
    const std::uint64_t *Steps() const { return bits_.data() + words_; }

private:
    const TableContent &content_;
    // Declared before bits_, whose initializer uses it.
    std::size_t words_;
    std::vector<std::uint64_t> bits_;
};

} // namespace

std::vector<StepColumn> StepColumnsOf(const TableEngine &engine, const std::string &formula)
{
    if (!engine.Ok()) return {};
    return OperationSteps(ReadingOf(formula, engine.Formula()), engine.Formula().Program());
}

TableContent ContentOf(std::shared_ptr<const TableEngine> engine, const std::vector<StepColumn> &stepColumns)
{
    TableContent content{std::move(engine), {}, {}};
    // The parameter has been moved from, so the engine is reached through content from here on.
    content.columns.stepsLast = true; // as the list shows them
    if (content.engine) content.columns.variables = content.engine->VariableList();
    // Both lists are filled in one pass: entry i of each belongs to the same column.
    for (const StepColumn &column : stepColumns) {
        content.steps.push_back(column.step);
        content.columns.steps.push_back(column.title);
    }
    return content;
}

TableContent SeveralContentOf(std::vector<std::shared_ptr<const TableEngine>> engines,
                              std::vector<std::string> titles)
{
    // Copied before ENGINES is moved below; an empty list is not allowed here.
    TableContent content{engines.front(), {}, {}};
    content.columns.variables = content.engine->VariableList();
    content.several = {std::move(titles), content.engine->VariableList()};
    content.formulas = std::move(engines);
    return content;
}

bool WriteSeveralRows(TableFormat format, const TableContent &content, std::uint64_t first, std::uint64_t count,
                      const CsvSink &put, const std::function<bool()> &stop)
{
    constexpr std::uint64_t Block = 4096; // a whole number of words
    const std::vector<std::shared_ptr<const TableEngine>> &engines = content.formulas;
    std::vector<std::uint64_t> bits(engines.size() * Block / 64);
    std::vector<bool> values(engines.size());
    std::string text;
    const std::uint64_t end = first + count;
    // Starts at the word boundary below FIRST and leaves the extra rows out in the loop inside:
    // for first = 100 and count = 10, from is 64 and the rows written are 100 to 109, with j from
    // 36 to 45.
    for (std::uint64_t from = first - first % 64; from < end; from += Block) {
        if (stop && stop()) return false;
        const std::uint64_t rows = std::min(Block, engines.front()->RowCount() - from);
        for (std::size_t e = 0; e < engines.size(); ++e) engines[e]->Compute(from, rows, bits.data() + e * Block / 64);
        text.clear();
        for (std::uint64_t row = std::max(from, first); row < std::min(from + rows, end); ++row) {
            const std::uint64_t j = row - from;
            // Each engine has its own 64 words in the buffer, even when the last block is shorter.
            for (std::size_t e = 0; e < engines.size(); ++e) values[e] = (bits[e * Block / 64 + j / 64] >> (j % 64)) & 1;
            text += SeveralRow(format, content.several, row, values);
        }
        // A sink that returns false ends the writing, just as STOP does; the blocks before it have
        // already gone out.
        if (!put(text.data(), text.size())) return false;
    }
    return true;
}

std::uint64_t MostTextSize(TableFormat format, const TableContent &content, std::uint64_t rows)
{
    if (content.formulas.empty()) return TableTextSize(format, content.columns, rows, 0, 0);
    return SeveralTextSize(format, content.several, std::vector<std::uint64_t>(content.formulas.size(), 0), rows);
}

bool WriteTableRows(TableWriter &writer, const TableContent &content, std::uint64_t first, std::uint64_t count,
                    const std::function<bool()> &stop)
{
    if (!content.engine || count == 0) return true;
    const std::uint64_t block = BlockRows(content.steps.size());
    RowBits bits(content, block);
    // Since a block is a multiple of 64 rows, first + done keeps the same offset within a word
    // throughout. STOP is asked before the first block too, so a stop set early writes no rows.
    for (std::uint64_t done = 0; done < count; done += block) {
        if (stop && stop()) return false;
        const std::uint64_t rows = std::min(block, count - done);
        bits.Compute(first + done, rows);
        if (!writer.WriteRows(first + done, rows, bits.Values(), bits.Steps())) return false;
    }
    return true;
}

std::uint64_t TrueStepCells(const TableContent &content, std::uint64_t rows)
{
    if (!content.engine || content.steps.empty()) return 0;
    const std::uint64_t block = BlockRows(content.steps.size());
    RowBits bits(content, block);
    std::uint64_t cells = 0;
    for (std::uint64_t first = 0; first < rows; first += block) {
        const std::uint64_t count = std::min(block, rows - first);
        bits.Compute(first, count);
        const std::size_t words = (count + 63) / 64;
        for (std::size_t w = 0; w < content.steps.size() * words; ++w) {
            // Bits past the last row are masked off, as they are no cells of the range: for count
            // = 100 the second word of each step keeps 36 bits. A multiple of 64 must take the
            // full mask, because the partial one would come out as 0.
            const bool partial = w % words == words - 1 && count % 64 != 0;
            const std::uint64_t mask = partial ? (std::uint64_t{1} << (count % 64)) - 1 : ~std::uint64_t{0};
            cells += static_cast<std::uint64_t>(std::popcount(bits.Steps()[w] & mask));
        }
    }
    return cells;
}

std::string TableText(TableFormat format, const TableContent &content, std::uint64_t first, std::uint64_t count)
{
    std::string text;
    const CsvSink append = [&text](const char *data, std::size_t size) {
        text.append(data, size);
        return true;
    };
    if (!content.formulas.empty()) {
        // Assigned before any row is written, since the sink appends to this same string. The
        // results of the writers can be ignored here: the sink returns true and no STOP is given.
        text = SeveralHeader(format, content.several);
        WriteSeveralRows(format, content, first, count, append);
        return text += SeveralFooter(format);
    }
    TableWriter writer(format, content.columns, append);
    writer.WriteHeader();
    WriteTableRows(writer, content, first, count);
    writer.Finish();
    return text;
}
