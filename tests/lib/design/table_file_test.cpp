/*
 * Checks the reader of delimited truth tables and the CSV writer for designs. Fixed texts cover
 * the accepted spellings, the error messages and the warnings for rows given more than once. After
 * that, tables written by the program's own TableWriter and by DesignCsv are read back and
 * compared with the function they came from. Summaries list values from the row with every
 * variable false, while the written tables start with every variable true, so the order is turned
 * round between the two.
 */
#include "design/table_file.h"
#include "design_rows.h"
#include "formula/alphabet.h"
#include "design_cases.h"
#include "random_formula.h"
#include "table/table_engine.h"
#include "writers/table_formats.h"

#include <gtest/gtest.h>

namespace {

// Zorvane's table of FORMULA in FORMAT, as zorvane-cli writes it.
std::string TableText(const std::string &formula, TableFormat format)
{
    const TableEngine engine(formula, VariableList(formula));
    std::string text;
    // The writer hands its output over in pieces; the callback collects them in text and returns
    // true to let it go on.
    TableWriter writer(format, {engine.VariableList(), {}}, [&](const char *d, std::size_t n) {
        text.append(d, n);
        return true;
    });
    // One bit per row, rounded up to whole 64-bit words: 65 rows would need two.
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    // The header, the rows and Finish must come in this order, and text is complete only after
    // Finish.
    writer.WriteHeader();
    writer.WriteRows(0, engine.RowCount(), bits.data(), nullptr);
    writer.Finish();
    return text;
}

} // namespace

TEST(TableFile, Reads)
{
    struct Case {
        const char *text;
        const char *variables;
        const char *summary; // outputs' values from row 0 (every variable false)
    };
    // A title of one letter or digit makes a variable column and a longer title an output column,
    // wherever the column stands. The separator may be a comma or a tab, and a header may end with
    // a separator that the rows lack. In the third table, row a=0, b=0 is 1 and a=1, b=1 is a
    // don't care; the two rows not given make up the rest of 1---.
    const Case cases[] = {
        {"Value,a,b,\r\nTrue,T,T\r\nFalse,T,F\r\nTrue,F,T\r\nFalse,F,F\r\n", "ab", "Value:0101"},
        {"Value,a,b,\r\nTrue,T,T\r\n", "ab", "Value:---1"}, // rows not given do not matter
        {"Out\ta\tb\n1\t0\t0\nx\t1\t1\n", "ab", "Out:1---"},
        {"a,out,b\n1,0,1\n0,1,0\n0,TRUE,1\n1,false,0\n", "ab", "out:1100"},
        {"a,b,carry,sum\n0,0,0,0\n0,1,0,1\n1,0,0,1\n1,1,1,0\n", "ab", "carry:0001 sum:0110"},
        {"\"x,y\",a\n\"1\",0\n", "a", "x,y:1-"}, // quoted as RFC 4180 has it
        {"\xEF\xBB\xBF" "fx,a\n1,1\n\n\n0,0", "a", "fx:01"},                // byte order mark, blank lines, no last break
        {"Value,a,\r\n -, t \r\nX,f\r\n", "a", "Value:--"},
        {"Value,a,\r\nTrue,T\r\nTrue,T\r\n", "a", "Value:-1"}, // the same row twice, alike
    };
    for (const Case &c : cases) {
        const Minimise::Design design = DesignIo::ReadTable(c.text);
        EXPECT_EQ(design.variables, c.variables) << c.text;
        EXPECT_EQ(Summary(design), c.summary) << c.text;
        // A table says nothing about the rows it leaves out, so the rest is a don't care even when
        // every row is given.
        for (const Minimise::OutputSpec &output : design.outputs) EXPECT_EQ(output.rest, Minimise::Rest::DontCare);
    }
}

TEST(TableFile, Errors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "the table is empty: no header line"},
        {"Value,ab\n1,1\n", "line 1: no variable column (a column titled by one letter or digit)"},
        {"a,b\n1,1\n", "line 1: no output column (a column with a longer title, such as Value)"},
        {"Value,a,a\n", "line 1: two columns titled a"},
        {"Value,a,\r\nQ,T\r\n", "line 2, column 1 (Value): not a value: Q (1, 0, T, F, True, False, or -, X for don't care)"},
        {"Value,a,\r\nT,-\r\n", "line 2, column 2 (a): not a value: - (1, 0, T, F, True or False)"},
        {"Value,a,b\r\nT,T\r\n", "line 2, column 3 (b): no value"},
        {"Value,a\r\nT,T,T\r\n", "line 2: 3 values, but the header has 2 columns"},
        {"Value,a\n1,1\n0,0\n0,1\n", "line 4: the row of line 2 again, with other values"},
        {"Value,a\n1,1\nx,1\n0,1\n", "line 4: the row of line 2 again, with other values"}, // beside a don't care too
        {"Value,a\n-,1\n0,1\nX,0\n1,1\n", "line 5: the row of line 3 again, with other values"},
        {"Value,a\n\"1,1\n", "line 2: a quoted field is not closed"},
        {"\"Va\nlue\",a\n1,1\n1,Q\n", "line 4, column 2 (a): not a value: Q (1, 0, T, F, True or False)"},
    };
    for (const auto &[text, error] : cases) EXPECT_EQ(ErrorOf([&] { DesignIo::ReadTable(text); }), error) << text;
}

// A row given again with X beside a one or a zero is a don't care, with the
// warning of the rule that lists and PLA files follow; a row given alike
// twice, or X beside X, warns of nothing.
TEST(TableFile, RowsAgainWithDontCare)
{
    struct Case {
        const char *text;
        const char *summary;
        std::vector<std::string> warnings;
    };
    // Each output gets at most one warning, worded by what met a don't care. In the last case
    // carry has a one and an X in row 11 and a zero and an X in row 10, hence "one or zero". For
    // sum only the zero of row 00 meets an X, and row 01 is a don't care merely because it is not
    // given.
    const Case cases[] = {
        {"Value,a,\r\nTrue,T\r\nX,T\r\nFalse,F\r\n", "Value:0-", {"output Value: rows both one and don't care are don't cares"}},
        {"Value,a,\r\nX,F\r\nF,F\r\nF,F\r\n", "Value:--", {"output Value: rows both zero and don't care are don't cares"}},
        {"Value,a,\r\nX,T\r\nX,T\r\n0,F\r\n0,F\r\n", "Value:0-", {}},
        {"a,b,carry,sum\n1,1,1,0\n0,0,0,0\n1,1,-,0\n0,0,0,x\n1,0,0,1\n1,0,x,1\n", "carry:0--- sum:--10",
         {"output carry: rows both one or zero and don't care are don't cares",
          "output sum: rows both zero and don't care are don't cares"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> warnings;
        const Minimise::Design design = DesignIo::ReadTable(c.text, &warnings);
        EXPECT_EQ(Summary(design), c.summary) << c.text;
        EXPECT_EQ(warnings, c.warnings) << c.text;
        // Merging must leave no row in two of the output's sets at odds with each other; Validate
        // returns something only when it objects.
        EXPECT_FALSE(Minimise::Validate(design)) << c.text;
    }
}

// Zorvane's own CSV and TSV tables read back as the formula's function.
TEST(TableFile, ZorvaneTablesReadBack)
{
    const std::uint64_t seed = TestSeed();
    RandomFormula random(seed);
    for (int i = 0; i < 200; ++i) {
        const std::string formula = random.WellFormed(1 + i % 7, 5);
        const TableEngine engine(formula, VariableList(formula));
        // A formula that the engine does not accept has no table to read back, so it is passed
        // over.
        if (!engine.Ok()) continue;
        const auto rows = engine.RowCount();
        std::vector<std::uint64_t> bits((rows + 63) / 64);
        engine.Compute(0, rows, bits.data());
        std::string wanted(rows, '0');
        // With two variables, engine row 0 has both true and belongs at index 3 of the summary,
        // and engine row 3 belongs at index 0.
        for (std::uint64_t r = 0; r < rows; ++r) // the table's first row has every variable true
            if ((bits[r / 64] >> (r % 64)) & 1) wanted[rows - 1 - r] = '1';
        for (const TableFormat format : {TableFormat::Csv, TableFormat::Tsv}) {
            const Minimise::Design design = DesignIo::ReadTable(TableText(formula, format));
            ASSERT_EQ(design.variables, engine.VariableList()) << "seed " << seed << ": " << formula;
            ASSERT_EQ(Summary(design), "Value:" + wanted) << "seed " << seed << ": " << formula;
        }
    }
}

TEST(TableFile, DesignCsvReadsBackAsTheDesign)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 100; ++i) {
        const int n = 1 + static_cast<int>(rng() % 8);
        const Minimise::Design design = RandomDesign(rng, n, 1 + static_cast<int>(rng() % 3));
        const std::string csv = DesignIo::DesignCsv(design);
        const Minimise::Design back = DesignIo::ReadTable(csv);
        ASSERT_EQ(back.variables, design.variables) << "seed " << seed;
        ASSERT_EQ(Summary(back), Summary(design)) << "seed " << seed << "\n" << csv;
    }
    // The first list holds the ones and the second is empty. The cube {3, 3} in the third makes
    // the row with both variables true an X, and the row with both false gets its False from the
    // rest. The title contains a comma, so it must be quoted.
    const Minimise::Design xor2{"ab", {{"a, then b", {{3, 1}, {3, 2}}, {}, {{3, 3}}, Minimise::Rest::Zero}}};
    EXPECT_EQ(DesignIo::DesignCsv(xor2),
              "\"a, then b\",a,b,\r\nX,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nFalse,F,F\r\n");
}

TEST(TableFile, DesignCsvRefuses)
{
    // The parameter type lets the calls below pass a whole design as a braced list.
    const auto error = [](const Minimise::Design &design) { return ErrorOf([&] { DesignIo::DesignCsv(design); }); };
    // Every row is written out, and 20 variables already make 1,048,576 rows.
    EXPECT_EQ(error({"abcdefghijklmnopqrstu", {{"Value", {}, {}, {}, Minimise::Rest::Zero}}}),
              "a table of 21 variables is too large to write row by row (at most 20)");
    // The reader tells variables from outputs by the length of the title, so an output named by
    // one letter could not survive the round trip.
    EXPECT_EQ(error({"ab", {{"f", {}, {}, {}, Minimise::Rest::Zero}}}),
              "the output f would read back as a variable: give it a longer name");
    EXPECT_EQ(error({"ab", {{"", {}, {}, {}, Minimise::Rest::Zero}}}), "an output has no name");
    EXPECT_EQ(error({"ab", {{"yy", {}, {}, {}, Minimise::Rest::Zero}, {"yy", {}, {}, {}, Minimise::Rest::Zero}}}),
              "two outputs named yy");
}
