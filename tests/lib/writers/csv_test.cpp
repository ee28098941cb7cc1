/*
 * Checks the CSV text byte by byte, the size predicted for it, and the behaviour when the sink
 * fails. Csv drives the writer in the order it needs: header, rows from bits packed by
 * TableEngine, then a flush, with the sink appending to a string. The expected text is written out
 * by hand or built from LiteralTable.
 */
#include "formula/alphabet.h"
#include "literal_table.h"
#include "table/table_engine.h"
#include "writers/csv.h"

#include <gtest/gtest.h>

namespace {

std::string Csv(const TableEngine &engine, std::uint64_t rows)
{
    std::string text;
    CsvWriter csv(engine.VariableList(), [&](const char *d, std::size_t n) {
        text.append(d, n);
        return true;
    });
    csv.WriteHeader();
    // The extra word keeps the buffer from being empty when no rows are asked for.
    std::vector<std::uint64_t> bits((rows + 63) / 64 + 1);
    if (rows) engine.Compute(0, rows, bits.data());
    csv.WriteRows(0, rows, bits.data());
    // The writer holds text back in a buffer, so without the flush the end would be missing.
    csv.Flush();
    return text;
}

std::size_t CountLinesStartingWith(const std::string &text, const std::string &start)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        if (text.compare(at, start.size(), start) == 0) ++count;
        // Needed for text without a final newline: npos + 1 wraps to 0, and the loop would start
        // again from the top.
        if (text.find('\n', at) == std::string::npos) break;
    }
    return count;
}

} // namespace

TEST(Csv, BytesOfWholeTables)
{
    EXPECT_EQ(Csv(TableEngine("a&b=b&a", "ab"), 4),
              "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n");
    EXPECT_EQ(Csv(TableEngine("a", "a"), 2), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");
    EXPECT_EQ(Csv(TableEngine("a", "a"), 0), "Value,a,\r\n");
    // Three of the four rows: a table may be cut short.
    EXPECT_EQ(Csv(TableEngine("b&a", "ba"), 3), "Value,b,a,\r\nTrue,T,T\r\nFalse,T,F\r\nFalse,F,T\r\n");
}

TEST(Csv, TextSizeIsTheSizeOfTheWrittenText)
{
    struct Case {
        const char *formula;
        std::uint64_t rows;
    };
    for (const Case &c : {Case{"a", 0}, Case{"a", 1}, Case{"a", 2}, Case{"a&b|c>d", 11},
                          Case{"a+b+c+d+e+f+g+h+i+j", 1000}, Case{"a&!a", 64}}) {
        const TableEngine engine(c.formula, VariableList(c.formula));
        const std::string text = Csv(engine, c.rows);
        // Counted because "False" makes a line one byte longer than "True", so the size depends on
        // how many rows are true.
        const std::uint64_t falseRows = CountLinesStartingWith(text, "False");
        EXPECT_EQ(CsvTextSize(engine.VariableCount(), c.rows, c.rows - falseRows), text.size()) << c.formula;
    }
    // 2^62 rows of 62 variables: about 6e20 bytes, more than 64 bits hold.
    EXPECT_EQ(CsvTextSize(62, std::uint64_t{1} << 62, 0), ~std::uint64_t{0});
    // The header takes 6 bytes for "Value,", 2 for each of 62 variables and 2 for the line end. A
    // false row takes 5 + 124 + 2 = 131.
    EXPECT_EQ(CsvTextSize(62, std::uint64_t{1} << 40, 0), 6 + 124 + 2 + (std::uint64_t{1} << 40) * 131);
}

TEST(Csv, EveryLineMatchesItsRowForManyVariables)
{
    // Eleven variables: three of them come from the prefix, eight from the
    // suffix table; check every line against the row's own valuation.
    const std::string formula = "a>b|c&d+e=f&g|h>i&j+k";
    const TableEngine engine(formula, VariableList(formula));
    const std::string text = Csv(engine, engine.RowCount());
    const LiteralTable literal = Literal(formula, engine.VariableList());
    // The header has a comma after every name, while rows have one before each value and none at
    // the end.
    std::string expected = "Value,a,b,c,d,e,f,g,h,i,j,k,\r\n";
    for (std::size_t k = 0; k < literal.values.size(); ++k) {
        expected += literal.values[k] ? "True" : "False";
        for (const TSymbolValue &v : literal.valuations[k]) expected += v.Value ? ",T" : ",F";
        expected += "\r\n";
    }
    EXPECT_EQ(text, expected);
}

TEST(Csv, AFailingSinkStopsTheWriting)
{
    int calls = 0;
    // Refuses the first call but would accept a second, so a writer that tried again would show up
    // as calls == 2.
    CsvWriter csv("abcdefghijklmnopqrst", [&](const char *, std::size_t) { return ++calls > 1; });
    // The formula uses only a, but the 20 listed variables give 2^20 rows, tens of megabytes of
    // text that the writer has to pass on while writing.
    const TableEngine engine("a", "abcdefghijklmnopqrst");
    std::vector<std::uint64_t> bits(engine.RowCount() / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    // Succeeds because the header is only buffered so far; the failure surfaces in WriteRows and
    // then sticks for Flush.
    EXPECT_TRUE(csv.WriteHeader());
    EXPECT_FALSE(csv.WriteRows(0, engine.RowCount(), bits.data()));
    EXPECT_FALSE(csv.Flush());
    EXPECT_EQ(calls, 1);
}
