/*
 * Checks the table engine, its verdicts and the CSV writer against hand-written results and
 * against a slow table that evaluates the formula afresh for each row. The helpers bring both
 * sides into the same shape, a vector of values or a whole CSV text. One row order runs through it
 * all: the first variable changes slowest and true comes before false, so row 0 is all true.
 * Results are packed 64 rows to a word, lowest bit first.
 */
#include "alphabet.h"
#include "csv.h"
#include "literal_evaluator.h"
#include "random_formula.h"
#include "table_engine.h"

#include <gtest/gtest.h>

namespace {

// The table the plain way: the valuations walked depth-first with true before
// false, each row evaluated by the literal evaluator. Returns the values, or
// the message of the first evaluation that failed.
struct LiteralTable {
    std::vector<bool> values;
    // Runs parallel to values: entry k is the assignment that gave values[k].
    std::vector<std::vector<TSymbolValue>> valuations;
    std::string error;
};

// Sets variable d to both values in turn and recurses, so the last variable changes fastest: "ab"
// gives TT, TF, FT, FF. The valuation must hold at least one variable, since entry d is written
// before the size is tested.
void Enumerate(const std::string &formula, std::vector<TSymbolValue> &valuation, std::size_t d,
               LiteralTable &table)
{
    for (bool value : {true, false}) {
        valuation[d].Value = value;
        if (d + 1 < valuation.size()) {
            Enumerate(formula, valuation, d + 1, table);
        } else {
            // The evaluation runs before either vector grows, so a throw leaves both equally long.
            table.values.push_back(LiteralEvaluator::Evaluate(formula, valuation));
            table.valuations.push_back(valuation);
        }
    }
}

LiteralTable Literal(const std::string &formula, const std::string &variables)
{
    LiteralTable table;
    std::vector<TSymbolValue> valuation;
    for (char c : variables) valuation.push_back({c, true});
    try {
        Enumerate(formula, valuation, 0, table);
    } catch (const Exception &e) {
        table.error = e.Message();
    }
    return table;
}

std::vector<bool> EngineValues(const TableEngine &engine)
{
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    std::vector<bool> values;
    for (std::uint64_t k = 0; k < engine.RowCount(); ++k) values.push_back((bits[k / 64] >> (k % 64)) & 1);
    return values;
}

std::string Csv(const TableEngine &engine, std::uint64_t rows)
{
    std::string text;
    CsvWriter csv(engine.VariableList(), [&](const char *d, std::size_t n) {
        text.append(d, n);
        return true;
    });
    csv.WriteHeader();
    // The extra word keeps a real buffer behind the pointer when rows is 0.
    std::vector<std::uint64_t> bits((rows + 63) / 64 + 1);
    if (rows) engine.Compute(0, rows, bits.data());
    csv.WriteRows(0, rows, bits.data());
    csv.Flush();
    return text;
}

} // namespace

TEST(TableEngine, RowOrderOfSmallTables)
{
    // Variables are listed by first appearance, not by the alphabet, and digits count as
    // variables: "1>0" is false only in row 1, where 1 is true and 0 is false.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        // formula, variable list, the values row by row
        {"a&b=b&a", "ab", "TTTT"},
        {"a", "a", "TF"},
        {"b&a", "ba", "TFFF"},
        {"A|a", "Aa", "TTTF"},
        {"1>0", "10", "TFTT"},
        {"!a&b|c", "abc", "TFTFTTTF"},
    };
    for (const auto &[formula, variables, expected] : cases) {
        const TableEngine engine(formula, VariableList(formula));
        EXPECT_EQ(engine.VariableList(), variables);
        std::string got;
        for (bool v : EngineValues(engine)) got += v ? 'T' : 'F';
        EXPECT_EQ(got, expected) << formula;
    }
}

TEST(TableEngine, AgreesWithTheLiteralEnumerationOnRandomTexts)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = random.Any(1 + static_cast<int>(random.Pick(9)));
        const std::string variables = VariableList(text);
        // Without a variable there is no first entry for Enumerate to set.
        if (variables.empty()) continue;
        const TableEngine engine(text, variables);
        const LiteralTable literal = Literal(text, variables);
        ASSERT_EQ(engine.Ok() ? "" : engine.Error(), literal.error) << "seed " << seed << " " << text;
        if (!engine.Ok()) {
            // No value may precede the error: a text that the engine rejects must already fail in
            // the first literal row.
            ASSERT_TRUE(literal.values.empty());
            continue;
        }
        ASSERT_EQ(EngineValues(engine), literal.values) << "seed " << seed << " " << text;
        for (std::size_t k = 0; k < literal.valuations.size(); k += 7) {
            const auto valuation = engine.RowValuation(k);
            for (std::size_t v = 0; v < valuation.size(); ++v)
                ASSERT_EQ(valuation[v].Value, literal.valuations[k][v].Value) << text << " row " << k;
        }
    }
}

TEST(TableEngine, AnyStartAndLengthGiveTheSameBits)
{
    // Eleven variables give 2048 rows, so the furthest range, 200 rows from 1792, ends inside the
    // table. Each start tried is a multiple of 64.
    const std::string formula = "(a&b)|(c&d)|(e&f)|(g&h)+i>j=!k";
    const TableEngine engine(formula, VariableList(formula));
    const std::vector<bool> whole = EngineValues(engine);
    for (std::uint64_t first : {0u, 64u, 640u, 1792u})
        for (std::uint64_t count : {1u, 63u, 64u, 65u, 200u}) {
            // Filled with ones, so that any bit Compute leaves untouched shows up.
            std::vector<std::uint64_t> bits((count + 63) / 64, ~std::uint64_t{0});
            engine.Compute(first, count, bits.data());
            for (std::uint64_t j = 0; j < count; ++j)
                ASSERT_EQ(((bits[j / 64] >> (j % 64)) & 1) != 0, whole[first + j]) << first << "+" << j;
            // Bits past the last row must be zero: 65 rows leave one row in the second word. Full
            // words have no spare bits to check.
            if (count % 64) {
                EXPECT_EQ(bits.back() >> (count % 64), 0u);
            }
        }
}

TEST(TableEngine, Verdicts)
{
    const auto verdict = [](const std::string &f) { return ComputeVerdict(TableEngine(f, VariableList(f))); };
    const TableVerdict tautology = verdict("a&b=b&a");
    EXPECT_EQ(tautology.rows, 4u);
    EXPECT_EQ(tautology.trueRows, 4u);
    EXPECT_EQ(verdict("a&!a").trueRows, 0u);
    const TableVerdict contingent = verdict("a|b|c");
    EXPECT_EQ(contingent.trueRows, 7u);
    EXPECT_EQ(contingent.firstFalse, 7u);
    // 2^20 rows across several chunks and threads; false only in the last row
    std::string wide = "a";
    for (char c = 'b'; c <= 't'; ++c) wide += std::string("|") + c;
    const TableVerdict big = verdict(wide);
    EXPECT_EQ(big.trueRows, (1u << 20) - 1);
    EXPECT_EQ(big.firstFalse, (1u << 20) - 1);
    // Where a is true the wide formula is true as well, so both halves are false; where a is false
    // the second half is true. Exactly half the rows hold.
    const TableVerdict first = verdict("!(" + wide + ")|!a");
    EXPECT_EQ(first.firstFalse, 0u);
    EXPECT_EQ(first.trueRows, (1u << 19));
}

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
    // Only the first call fails and later ones would succeed, so a single call and a false Flush
    // show that the failure sticks.
    CsvWriter csv("abcdefghijklmnopqrst", [&](const char *, std::size_t) { return ++calls > 1; });
    // The table spans the list it is given, not just the formula's own variable: 20 letters make
    // 2^20 rows, a whole number of words.
    const TableEngine engine("a", "abcdefghijklmnopqrst");
    std::vector<std::uint64_t> bits(engine.RowCount() / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    EXPECT_TRUE(csv.WriteHeader());
    EXPECT_FALSE(csv.WriteRows(0, engine.RowCount(), bits.data()));
    EXPECT_FALSE(csv.Flush());
    EXPECT_EQ(calls, 1);
}
