/*
 * Truth tables are written through the table writers into strings, and the text is compared with
 * fixed expectations, with the older CSV writer's output, or in length with the size computed in
 * advance. Most single-formula tests go through one helper, which runs engine, header, rows in
 * pieces and finish in that order and counts the true bits as it goes. Those counts, with the
 * columns and the row number, are what the size functions need. The last test builds a table of
 * several formulas row by row instead and keeps its own counts.
 */
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "random_formula.h"
#include "table/table_engine.h"
#include "writers/table_formats.h"

#include <bit>
#include <gtest/gtest.h>

namespace {

// The tests that loop over formats take them from here, so a format missing from this list escapes
// the size checks.
constexpr TableFormat AllFormats[] = {TableFormat::Csv,   TableFormat::Tsv,  TableFormat::Markdown,
                                      TableFormat::Latex, TableFormat::Html, TableFormat::Json};

// A table written in pieces of PIECE rows, as the command line does, with its
// step columns when asked; and how many of its rows and step cells are true.
struct Written {
    std::string text;
    TableColumns columns;
    // These count only the rows really written, so they stay 0 for a formula that fails, whatever
    // number of rows was asked for.
    std::uint64_t rows = 0, trueRows = 0, trueStepCells = 0;
};

// The pieces used by the tests (64, 512 and 4096) are multiples of 64, so each one starts on a
// whole word of bits.
Written Write(TableFormat format, const std::string &formula, bool withSteps, std::uint64_t rows,
              std::uint64_t piece = 4096, bool stepsLast = false)
{
    Written w;
    const TableEngine engine(formula, VariableList(formula));
    w.columns.variables = engine.VariableList();
    w.columns.stepsLast = stepsLast;
    std::vector<std::size_t> steps;
    if (withSteps && engine.Ok()) {
        const Reading reading = ReadingOf(formula, engine.Formula());
        for (const StepColumn &c : OperationSteps(reading, engine.Formula().Program())) {
            steps.push_back(c.step);
            w.columns.steps.push_back(c.title);
        }
    }
    // The sink appends to w by reference, and returning true lets the writer go on.
    TableWriter writer(format, w.columns, [&](const char *d, std::size_t n) {
        w.text.append(d, n);
        return true;
    });
    writer.WriteHeader();
    // A failed formula has no rows to compute: the loop below is skipped and the text is the
    // header and the ending alone.
    if (!engine.Ok()) rows = 0;
    std::vector<std::uint64_t> values(piece / 64 + 1), stepBits(steps.size() * (piece / 64 + 1));
    for (std::uint64_t first = 0; first < rows; first += piece) {
        // The last piece may be short: 300 rows in pieces of 64 end with first = 256, count = 44
        // and words = 1.
        const std::uint64_t count = std::min(piece, rows - first), words = (count + 63) / 64;
        engine.Compute(first, count, values.data());
        // Without steps stepBits is empty, so there is nothing for the engine to fill.
        if (!steps.empty()) engine.ComputeSteps(first, count, steps, stepBits.data());
        writer.WriteRows(first, count, values.data(), stepBits.data());
        // Whole words are counted, so the total is right only if the engine leaves the bits past
        // count clear, such as the upper 20 of a 44-row piece.
        for (std::uint64_t i = 0; i < words; ++i) w.trueRows += static_cast<std::uint64_t>(std::popcount(values[i]));
        // The step columns are read as packed by this piece's words, not by the buffer's larger
        // allowance: 8 rows and two steps occupy words 0 and 1.
        for (std::uint64_t i = 0; i < words * steps.size(); ++i)
            w.trueStepCells += static_cast<std::uint64_t>(std::popcount(stepBits[i]));
    }
    writer.Finish();
    w.rows = rows;
    return w;
}

std::string Name(TableFormat format)
{
    // The name is found by trying each one on the parser; the result serves only to label failed
    // checks.
    for (const char *name : {"csv", "tsv", "markdown", "latex", "html", "json"})
        if (TableFormatNamed(name) == format) return name;
    return "?";
}

} // namespace

// The free-space check trusts the size; it must be exact for whole tables,
// for tables cut short, for formulas that fail, with and without steps.
TEST(TableFormats, SizeIsExact)
{
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"a|b>c", 8},
        {"a", 1},
        {"(!)&a", 0},
        {"!(a&b)|c+d>e=!f&g|h+i>j", 1024},
        {"!(a&b)|c+d>e=!f&g|h+i>j", 300}, // cut short, in pieces of 64
        {"a&,|\"", 2},                    // titles that need quoting or escapes
    };
    for (TableFormat format : AllFormats) {
        for (const auto &[formula, rows] : cases) {
            for (int steps = 0; steps < 3; ++steps) { // none, after the value, last
                const Written w = Write(format, formula, steps > 0, rows, 64, steps == 2);
                // True and false can differ in length, so the size needs both counts. The
                // variables' own cells need none, as the row numbers settle them.
                EXPECT_EQ(TableTextSize(format, w.columns, w.rows, w.trueRows, w.trueStepCells), w.text.size())
                    << Name(format) << " " << formula << (steps ? " --steps" : "") << (steps == 2 ? " last" : "");
            }
        }
    }
}

// Cell lengths differ in JSON only; the text is longest when every cell is false.
TEST(TableFormats, AllFalseIsTheLongestText)
{
    for (TableFormat format : AllFormats) {
        const Written w = Write(format, "a|b>c", true, 8);
        // In JSON each true cell is one character shorter than a false one, so no true cells gives
        // the upper bound and all true the lower. Where the lengths are equal the bounds meet,
        // hence the checks allow equality.
        EXPECT_GE(TableTextSize(format, w.columns, 8, 0, 0), w.text.size()) << Name(format);
        EXPECT_LE(TableTextSize(format, w.columns, 8, 8, 8 * w.columns.steps.size()), w.text.size()) << Name(format);
    }
}

// Titles hold whatever the formula has in operand position: each format
// writes them so that its readers get them back.
TEST(TableFormats, TitlesAreQuotedOrEscapedAsEachFormatNeeds)
{
    // The titles mix characters that matter to different formats: CSV must quote the comma but not
    // the tab, TSV the tab but not the comma, and both double the quotation mark.
    const TableColumns columns{"a", {"a&,", "\"|\\", "<\t>"}};
    const std::pair<TableFormat, std::string> cases[] = {
        {TableFormat::Csv, "Value,\"a&,\",\"\"\"|\\\",<\t>,a,\r\n"},
        {TableFormat::Tsv, "Value\ta&,\t\"\"\"|\\\"\t\"<\t>\"\ta\n"},
        {TableFormat::Markdown, "| Value | a&, | \"\\|\\\\ | <\t> | a |\n|---|---|---|---|---|\n"},
        {TableFormat::Latex, "\\begin{tabular}{ccccc}\nValue & a\\&, & \"\\textbar{}\\textbackslash{} & "
                             "\\textless{}\\symbol{9}\\textgreater{} & a \\\\\n\\hline\n\\end{tabular}\n"},
        {TableFormat::Html, "<table>\n<thead>\n<tr><th>Value</th><th>a&amp;,</th><th>&quot;|\\</th>"
                            "<th>&lt;\t&gt;</th><th>a</th></tr>\n</thead>\n<tbody>\n</tbody>\n</table>\n"},
        {TableFormat::Json, "{\"variables\": [\"a\"], \"steps\": [\"a&,\", \"\\\"|\\\\\", \"<\\u0009>\"], "
                            "\"rows\": [\n]}\n"},
    };
    for (const auto &[format, expected] : cases) {
        std::string text;
        TableWriter writer(format, columns, [&](const char *d, std::size_t n) {
            text.append(d, n);
            return true;
        });
        // No rows come between header and ending, so the expected texts also fix what an empty
        // table looks like, such as JSON's empty rows array.
        writer.WriteHeader();
        writer.Finish();
        EXPECT_EQ(text, expected) << Name(format);
    }
}

// The window's order: the step columns after the variables, in the header
// and in every row.
TEST(TableFormats, StepsLastStandAfterTheVariables)
{
    // Rows run from all true to all false with the last variable changing fastest. In row 1, a is
    // true and b false, so !b and a&!b are both true. The last step is the whole formula and
    // therefore repeats the Value column.
    const std::pair<TableFormat, std::string> cases[] = {
        {TableFormat::Csv, "Value,a,b,!b,a&!b,\r\nFalse,T,T,F,F\r\nTrue,T,F,T,T\r\nFalse,F,T,F,F\r\nFalse,F,F,T,F\r\n"},
        {TableFormat::Tsv, "Value\ta\tb\t!b\ta&!b\nFalse\tT\tT\tF\tF\nTrue\tT\tF\tT\tT\n"
                           "False\tF\tT\tF\tF\nFalse\tF\tF\tT\tF\n"},
        {TableFormat::Markdown, "| Value | a | b | !b | a&!b |\n|---|---|---|---|---|\n| F | T | T | F | F |\n"
                                "| T | T | F | T | T |\n| F | F | T | F | F |\n| F | F | F | T | F |\n"},
        {TableFormat::Latex, "\\begin{tabular}{ccccc}\nValue & a & b & !b & a\\&!b \\\\\n\\hline\n"
                             "F & T & T & F & F \\\\\nT & T & F & T & T \\\\\nF & F & T & F & F \\\\\n"
                             "F & F & F & T & F \\\\\n\\end{tabular}\n"},
        {TableFormat::Html, "<table>\n<thead>\n<tr><th>Value</th><th>a</th><th>b</th><th>!b</th><th>a&amp;!b</th></tr>\n"
                            "</thead>\n<tbody>\n<tr><td>False</td><td>T</td><td>T</td><td>F</td><td>F</td></tr>\n"
                            "<tr><td>True</td><td>T</td><td>F</td><td>T</td><td>T</td></tr>\n"
                            "<tr><td>False</td><td>F</td><td>T</td><td>F</td><td>F</td></tr>\n"
                            "<tr><td>False</td><td>F</td><td>F</td><td>T</td><td>F</td></tr>\n</tbody>\n</table>\n"},
        {TableFormat::Json, "{\"variables\": [\"a\", \"b\"], \"steps\": [\"!b\", \"a&!b\"], \"rows\": [\n"
                            "[false, true, true, false, false],\n[true, true, false, true, true],\n"
                            "[false, false, true, false, false],\n[false, false, false, true, false]\n]}\n"},
    };
    for (const auto &[format, expected] : cases)
        EXPECT_EQ(Write(format, "a&!b", true, 4, 4096, true).text, expected) << Name(format);
}

// Without steps the CSV is the window's CSV, whatever the formula.
TEST(TableFormats, CsvIsTheCsvWritersText)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 300; ++i) {
        // The letters come from a pool of 1 to 11, but the text may also be empty, malformed or
        // hold other bytes.
        const std::string formula = random.Any(1 + static_cast<int>(random.Pick(11)));
        const TableEngine engine(formula, VariableList(formula));
        const std::uint64_t rows = engine.Ok() ? engine.RowCount() : 0;
        std::string csv;
        CsvWriter writer(engine.VariableList(), [&](const char *d, std::size_t n) {
            csv.append(d, n);
            return true;
        });
        writer.WriteHeader();
        // The extra word keeps the buffer from being empty when a failed formula leaves rows at 0.
        std::vector<std::uint64_t> bits((rows + 63) / 64 + 1);
        if (rows) engine.Compute(0, rows, bits.data());
        writer.WriteRows(0, rows, bits.data());
        writer.Flush();
        // One side was written in a single call and the other in pieces of 512 rows, so this also
        // shows that the joins between pieces leave no trace.
        ASSERT_EQ(Write(TableFormat::Csv, formula, false, rows, 512).text, csv) << "seed " << seed << " " << formula;
    }
}

// Once the sink has refused, the writer must remember it: later calls report failure and the sink
// is not called again, even to finish the table.
TEST(TableFormats, ASinkThatFailsStopsTheWriting)
{
    int calls = 0;
    TableWriter writer(TableFormat::Json, {"abcdefghijklmnop", {}}, [&](const char *, std::size_t) {
        ++calls;
        return false;
    });
    const TableEngine engine("a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p", "abcdefghijklmnop");
    // Sixteen variables give 65536 rows, which at 64 to a word fill exactly 1024 words.
    std::vector<std::uint64_t> bits(1024);
    engine.Compute(0, 65536, bits.data());
    writer.WriteHeader();
    // The step bits may be null here because the columns hold no steps.
    EXPECT_FALSE(writer.WriteRows(0, 65536, bits.data(), nullptr));
    EXPECT_FALSE(writer.Finish());
    EXPECT_EQ(calls, 1);
}

// Several formulas' size, whole or cut after any row (the window saves the
// rows computed so far), equals the length of the text the pieces make.
TEST(TableFormats, SeveralSizeIsExactWholeOrCut)
{
    const std::vector<std::string> formulas{"p>q", "q|r&!p", "p=r"}; // titles escaped in LaTeX, HTML, Markdown
    const SeveralFormulas columns{formulas, "pqr"};
    std::vector<TableEngine> engines;
    // Every engine gets the shared list "pqr", not its formula's own variables, so that a row
    // number means the same valuation in all of them; p>q simply ignores r.
    for (const std::string &formula : formulas) engines.emplace_back(formula, columns.variables);
    for (TableFormat format : AllFormats) {
        std::string text = SeveralHeader(format, columns);
        std::vector<std::uint64_t> trueRows(formulas.size(), 0);
        for (std::uint64_t rows = 0;; ++rows) {
            // The check comes before the row is added, so it covers every cut from 0 to 8 rows.
            // The footer is only measured, never appended, because more rows may follow.
            EXPECT_EQ(SeveralTextSize(format, columns, trueRows, rows), text.size() + SeveralFooter(format).size())
                << Name(format) << " " << rows << " rows";
            if (rows == 8) break;
            std::vector<bool> values;
            for (std::size_t i = 0; i < engines.size(); ++i) {
                values.push_back(engines[i].RowValue(rows));
                // A true value adds 1, which keeps each formula's count in step with the rows
                // already in the text.
                trueRows[i] += values.back();
            }
            text += SeveralRow(format, columns, rows, values);
        }
        // With the row count left out, the size is that of the whole table, here the 8 rows of
        // three variables.
        EXPECT_EQ(SeveralTextSize(format, columns, trueRows), text.size() + SeveralFooter(format).size()) << Name(format);
    }
}
