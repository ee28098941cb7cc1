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
    std::vector<std::uint64_t> bits((rows + 63) / 64 + 1);
    if (rows) engine.Compute(0, rows, bits.data());
    csv.WriteRows(0, rows, bits.data());
    csv.Flush();
    return text;
}

} // namespace

TEST(Csv, BytesOfWholeTables)
{
    EXPECT_EQ(Csv(TableEngine("a&b=b&a", "ab"), 4),
              "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n");
    EXPECT_EQ(Csv(TableEngine("a", "a"), 2), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");
    EXPECT_EQ(Csv(TableEngine("a", "a"), 0), "Value,a,\r\n");
    EXPECT_EQ(Csv(TableEngine("b&a", "ba"), 3), "Value,b,a,\r\nTrue,T,T\r\nFalse,T,F\r\nFalse,F,T\r\n");
}

TEST(Csv, EveryLineMatchesItsRowForManyVariables)
{
    // Eleven variables: three of them come from the prefix, eight from the
    // suffix table; check every line against the row's own valuation.
    const std::string formula = "a>b|c&d+e=f&g|h>i&j+k";
    const TableEngine engine(formula, VariableList(formula));
    const std::string text = Csv(engine, engine.RowCount());
    const LiteralTable literal = Literal(formula, engine.VariableList());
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
    CsvWriter csv("abcdefghijklmnopqrst", [&](const char *, std::size_t) { return ++calls > 1; });
    const TableEngine engine("a", "abcdefghijklmnopqrst");
    std::vector<std::uint64_t> bits(engine.RowCount() / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    EXPECT_TRUE(csv.WriteHeader());
    EXPECT_FALSE(csv.WriteRows(0, engine.RowCount(), bits.data()));
    EXPECT_FALSE(csv.Flush());
    EXPECT_EQ(calls, 1);
}
