/*
 * Tests TableEngine's packed truth values against hand-written tables and against LiteralTable, a
 * separate enumeration of the same formulas. Compute fills 64 rows per word, and EngineValues
 * unpacks them so they can be compared row by row. Other tests compute slices of a table and check
 * the totals and first false row from ComputeVerdict.
 */
#include "formula/alphabet.h"
#include "literal_table.h"
#include "random_formula.h"
#include "table/table_engine.h"

#include <gtest/gtest.h>

namespace {

std::vector<bool> EngineValues(const TableEngine &engine)
{
    // Rounds up to whole words, so a table of 4 rows still gets one. Row k is bit k % 64 of word k
    // / 64.
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    std::vector<bool> values;
    for (std::uint64_t k = 0; k < engine.RowCount(); ++k) values.push_back((bits[k / 64] >> (k % 64)) & 1);
    return values;
}

} // namespace

TEST(TableEngine, RowOrderOfSmallTables)
{
    // Variables are listed by first occurrence, and digits are variables too. For "!a&b|c", rows 0
    // to 3 have a true and just follow c (TFTF); rows 4 and 5 have b true (TT); rows 6 and 7
    // follow c again (TF).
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
        if (variables.empty()) continue;
        const TableEngine engine(text, variables);
        const LiteralTable literal = Literal(text, variables);
        // Compares error texts, with "" for success, so both sides must accept the same formulas
        // and reject the others with the same message.
        ASSERT_EQ(engine.Ok() ? "" : engine.Error(), literal.error) << "seed " << seed << " " << text;
        if (!engine.Ok()) {
            ASSERT_TRUE(literal.values.empty());
            continue;
        }
        ASSERT_EQ(EngineValues(engine), literal.values) << "seed " << seed << " " << text;
        // Samples every seventh valuation to save time. The step is odd, so 0, 7, 14 alternate
        // between even and odd rows and the last variable is seen with both values.
        for (std::size_t k = 0; k < literal.valuations.size(); k += 7) {
            const auto valuation = engine.RowValuation(k);
            for (std::size_t v = 0; v < valuation.size(); ++v)
                ASSERT_EQ(valuation[v].Value, literal.valuations[k][v].Value) << text << " row " << k;
        }
    }
}

TEST(TableEngine, AnyStartAndLengthGiveTheSameBits)
{
    const std::string formula = "(a&b)|(c&d)|(e&f)|(g&h)+i>j=!k";
    const TableEngine engine(formula, VariableList(formula));
    const std::vector<bool> whole = EngineValues(engine);
    // Starts are multiples of 64, the word size. The furthest slice, 1792 + 200, ends at 1992,
    // inside the 2048 rows of 11 variables.
    for (std::uint64_t first : {0u, 64u, 640u, 1792u})
        for (std::uint64_t count : {1u, 63u, 64u, 65u, 200u}) {
            // Prefilled with ones, so a bit that Compute fails to write shows up as a wrong value.
            std::vector<std::uint64_t> bits((count + 63) / 64, ~std::uint64_t{0});
            engine.Compute(first, count, bits.data());
            for (std::uint64_t j = 0; j < count; ++j)
                ASSERT_EQ(((bits[j / 64] >> (j % 64)) & 1) != 0, whole[first + j]) << first << "+" << j;
            // Bits past the requested rows must be cleared. For 65 rows, the second word may have
            // only bit 0 set.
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
    // Only row 7 (111, all three false) makes a|b|c false.
    EXPECT_EQ(contingent.firstFalse, 7u);
    // 2^20 rows across several chunks and threads; false only in the last row
    std::string wide = "a";
    for (char c = 'b'; c <= 't'; ++c) wide += std::string("|") + c;
    const TableVerdict big = verdict(wide);
    EXPECT_EQ(big.trueRows, (1u << 20) - 1);
    EXPECT_EQ(big.firstFalse, (1u << 20) - 1);
    // The long "or" is false only in the last row, where a is false as well, so the whole formula
    // equals !a. As a is the top bit, the first 2^19 rows are false and the other 2^19 true.
    const TableVerdict first = verdict("!(" + wide + ")|!a");
    EXPECT_EQ(first.firstFalse, 0u);
    EXPECT_EQ(first.trueRows, (1u << 19));
}
