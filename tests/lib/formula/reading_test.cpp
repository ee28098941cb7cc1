/*
 * Checks the reading of a formula, which is its text with brackets that show how the evaluator
 * groups it, along with the tail that is never read and the steps that become table columns. Fixed
 * cases pin the exact texts; random formulas go through TableEngine, where a wrong grouping shows
 * as different truth bits. Step i of a reading belongs to instruction i of the compiled program,
 * so a reading and the program given to OperationSteps must come from the same formula.
 */
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "random_formula.h"
#include "table/table_engine.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <set>

using namespace std::string_literals;

namespace {

// ignoredFrom is the position, from 1, where the unread tail starts, and 0 when everything was
// read; ignored is the text from there to the end.
struct Case {
    std::string formula, reading;
    std::size_t ignoredFrom = 0;
    std::string ignored;
};

// In "a b&c" the a is complete and no operator follows, so reading stops at position 3 and "b&c"
// is left over. In "a&&b" the second "&" is taken as the operand, which moves the tail to position
// 4.
const Case Cases[] = {
    // each pair of levels, both ways round
    {"a|b&c>d=e", "(a|(b&c))>(d=e)", 0, ""},
    {"a&b|c", "(a&b)|c", 0, ""},
    {"a|b&c", "a|(b&c)", 0, ""},
    {"a>b|c", "a>(b|c)", 0, ""},
    {"a|b>c", "(a|b)>c", 0, ""},
    {"a=b&c", "a=(b&c)", 0, ""},
    {"a&b=c", "(a&b)=c", 0, ""},
    // grouping: ">" and "=" from the right, mixed too; "|" "+" and "&" from the left
    {"a>b>c", "a>(b>c)", 0, ""},
    {"a>b=c>d", "a>(b=(c>d))", 0, ""},
    {"a=b>c", "a=(b>c)", 0, ""},
    {"a|b+c|d", "((a|b)+c)|d", 0, ""},
    {"a&b&c", "(a&b)&c", 0, ""},
    // "!" binds to one factor; brackets vanish into the reading's own
    {"!a&b", "!a&b", 0, ""},
    {"!!!a", "!!!a", 0, ""},
    {"!(a&b)", "!(a&b)", 0, ""},
    {"!!(a>b)|c", "!!(a>b)|c", 0, ""},
    {"((a))", "a", 0, ""},
    {"(a|b)&c", "(a|b)&c", 0, ""},
    {"a>(b>c)>d", "a>((b>c)>d)", 0, ""},
    {" a & b ", "a&b", 0, ""},
    // the rest that the evaluator never reads
    {"a b&c", "a", 3, "b&c"},
    {"(a)(b)", "a", 4, "(b)"},
    {"a!(b)", "a", 2, "!(b)"},
    {"a)", "a", 2, ")"},
    {"a&b  c", "a&b", 6, "c"},
    {"a#b", "a", 2, "#b"},
    // operands that are no variables are written as they stand, the end as "?"
    {"a&&b", "a&&", 4, "b"},
    {"&a", "&", 2, "a"},
    {"a&)", "a&)", 0, ""},
    {"(a&))|b", "(a&))|b", 0, ""},
    {"a&", "a&?", 0, ""},
    {"a|b&", "a|(b&?)", 0, ""},
    {"!", "!?", 0, ""},
    {"", "?", 0, ""},
    {"  ", "?", 0, ""},
    {"a&#", "a&#", 0, ""},
    {"a+\xe9", "a+\xe9", 0, ""},
    {"a&\0"s, "a&?", 0, ""},
};

} // namespace

TEST(Reading, OfTrickyFormulas)
{
    for (const Case &c : Cases) {
        const Reading r = ReadingOf(c.formula);
        ASSERT_TRUE(r.ok) << c.formula;
        EXPECT_EQ(r.text, c.reading) << c.formula;
        EXPECT_EQ(r.ignoredFrom, c.ignoredFrom) << c.formula;
        EXPECT_EQ(r.ignored, c.ignored) << c.formula;
    }
}

TEST(Reading, FailsWithTheEvaluatorsMessage)
{
    const std::pair<std::string, std::string> cases[] = {
        {"(a b)", ") expected but b found at position 4"},
        {"(a&", ") expected but \0 found at position 5"s},
        {"(!)", ") expected but \0 found at position 4"s},
    };
    for (const auto &[formula, message] : cases) {
        const Reading r = ReadingOf(formula);
        EXPECT_FALSE(r.ok) << formula;
        EXPECT_EQ(r.error, message) << formula;
    }
}

TEST(Reading, StepsAreTheSubformulasWithoutTheirOuterBrackets)
{
    const Reading r = ReadingOf("!(a|b)&c>d");
    ASSERT_EQ(r.text, "(!(a|b)&c)>d");
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < r.steps.size(); ++i) steps.emplace_back(r.Step(i));
    // Operands come before the operation that uses them, so a step's parts are listed ahead of it.
    // "!(a|b)&c" is bracketed inside the whole text but not as a step.
    EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "a|b", "!(a|b)", "c", "!(a|b)&c", "d", "(!(a|b)&c)>d"}));
}

TEST(Reading, OfAMillionLevels)
{
    constexpr std::size_t Depth = 1'000'000;
    std::string chain;
    for (std::size_t i = 0; i < Depth; ++i) chain += "a>";
    // With a depth of 3 this would read a>(a>(a>b)): 4 operands, 3 operators and 2 bracket pairs,
    // 11 characters.
    const Reading right = ReadingOf(chain + "b");
    ASSERT_TRUE(right.ok);
    // the operands, the operators, and a bracket pair per ">" but the outermost
    ASSERT_EQ(right.text.size(), (Depth + 1) + Depth + 2 * (Depth - 1));
    EXPECT_EQ(right.text.substr(0, 6), "a>(a>(");
    // The innermost a>b is followed by Depth - 1 closing brackets, so it starts that many and 3
    // more characters before the end.
    EXPECT_EQ(right.text.substr(right.text.size() - (Depth - 1) - 3, 6), "a>b)))");
    EXPECT_EQ(ReadingOf(std::string(Depth, '(') + "a" + std::string(Depth, ')')).text, "a");
    EXPECT_EQ(ReadingOf(std::string(Depth, '!') + "a").text, std::string(Depth, '!') + "a");
}

namespace {

// Packs the truth column into 64-bit words, rounded up, so that 8 rows still take one word. Two
// results can be compared only when both were made with the same variables, since these set the
// rows.
std::vector<std::uint64_t> Table(std::string_view formula, const std::string &variables)
{
    const TableEngine engine(formula, variables);
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    return bits;
}

} // namespace

// The reading evaluates as the formula does, and reads as itself.
TEST(Reading, OfRandomFormulasEvaluatesAlikeAndIsAFixedPoint)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 5000; ++i) {
        const std::string formula = random.Any(1 + static_cast<int>(random.Pick(8)));
        const Reading r = ReadingOf(formula);
        if (!r.ok) continue;
        // The variables come from the formula, not from its reading, which may have lost some: "a
        // b" reads as "a" but lists a and b. Each text with its own list would give tables of
        // different sizes.
        const std::string variables = VariableList(formula);
        ASSERT_EQ(Table(r.text, variables), Table(formula, variables)) << "seed " << seed << " " << formula;
        // Reading a reading must change nothing and leave no tail, since its brackets already
        // state the grouping.
        const Reading again = ReadingOf(r.text);
        ASSERT_TRUE(again.ok) << "seed " << seed << " " << formula;
        ASSERT_EQ(again.text, r.text) << "seed " << seed << " " << formula;
        ASSERT_EQ(again.ignoredFrom, 0u) << "seed " << seed << " " << formula;
        ASSERT_EQ(r.ignored.empty(), r.ignoredFrom == 0) << "seed " << seed << " " << formula;
        if (r.ignoredFrom) {
            // The position counts from 1 and substr from 0.
            ASSERT_EQ(formula.substr(r.ignoredFrom - 1), r.ignored);
        }
    }
}

// Each step column holds, row by row, the value of its own title read as a
// formula on its own.
TEST(Reading, StepValuesAreThoseOfTheirTitles)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 1000; ++i) {
        const std::string formula = random.Any(1 + static_cast<int>(random.Pick(10)));
        const std::string variables = VariableList(formula);
        const TableEngine engine(formula, variables);
        if (!engine.Ok()) continue;
        // The reading is made from the engine's own compiled formula, so that the step numbers in
        // the columns mean the same instructions to ComputeSteps.
        const Reading reading = ReadingOf(formula, engine.Formula());
        const std::vector<StepColumn> columns = OperationSteps(reading, engine.Formula().Program());
        std::vector<std::size_t> steps;
        for (const StepColumn &c : columns) steps.push_back(c.step);
        // At most the first 256 rows are compared, four words per column. The columns lie one
        // after another in bits, column k starting at word k * words.
        const std::uint64_t rows = std::min<std::uint64_t>(engine.RowCount(), 256), words = (rows + 63) / 64;
        std::vector<std::uint64_t> bits(steps.size() * words);
        engine.ComputeSteps(0, rows, steps, bits.data());
        for (std::size_t k = 0; k < columns.size(); ++k) {
            std::vector<std::uint64_t> alone = Table(columns[k].title, variables);
            alone.resize(words);
            // The title's table covers all rows, so it is cut to the compared ones: resize drops
            // whole words, and the mask clears the bits past the last row, keeping 0xFF for 8
            // rows. For a multiple of 64 the mask would be 0 and wipe a full word, hence the
            // condition.
            if (rows % 64) alone.back() &= (std::uint64_t{1} << rows % 64) - 1;
            ASSERT_EQ(std::vector<std::uint64_t>(bits.begin() + k * words, bits.begin() + (k + 1) * words), alone)
                << "seed " << seed << " " << formula << " step " << columns[k].title;
        }
        std::vector<std::string> titles;
        for (const StepColumn &c : columns) titles.push_back(c.title);
        // Sorting brings equal titles together, which adjacent_find needs to see them.
        std::sort(titles.begin(), titles.end());
        ASSERT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end()) << formula;
        std::set<std::string_view> texts; // every operation's text has its column
        // Load steps are operands and get no column. The set merges equal texts, so an operation
        // that occurs twice counts once, as it does among the titles.
        for (std::size_t step = 0; step < engine.Formula().Program().size(); ++step)
            if (engine.Formula().Program()[step].code != OpCode::Load) texts.insert(reading.Step(step));
        ASSERT_EQ(titles.size(), texts.size()) << formula;
    }
}

TEST(Reading, StepColumnsAreDistinctOperationsInnermostFirst)
{
    // A formula that is a lone operand has no columns. In the second case a&b occurs three times
    // but has one column, at the place of its first occurrence.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a", {}},
        {"(a&b)|!(a&b)|a&b", {"a&b", "!(a&b)", "(a&b)|!(a&b)", "((a&b)|!(a&b))|(a&b)"}},
        {"!!a>b", {"!a", "!!a", "!!a>b"}},
    };
    for (const auto &[formula, titles] : cases) {
        const CompiledFormula compiled(formula);
        std::vector<std::string> got;
        for (const StepColumn &c : OperationSteps(ReadingOf(formula, compiled), compiled.Program())) got.push_back(c.title);
        EXPECT_EQ(got, titles) << formula;
    }
    // A long title is cut, with its length.
    const std::string chain = std::string(300, '!') + "a";
    const CompiledFormula compiled(chain);
    const std::vector<StepColumn> columns = OperationSteps(ReadingOf(chain, compiled), compiled.Program());
    ASSERT_EQ(columns.size(), 300u);
    // Column i holds i + 1 signs and the a, so this one is exactly MaxTitleLength characters long,
    // the longest title that is still whole.
    EXPECT_EQ(columns[MaxTitleLength - 2].title, chain.substr(300 - MaxTitleLength + 1));
    // The suffix is 20 characters long here, so the cut title fills MaxTitleLength exactly; 301
    // counts the 300 signs and the a.
    EXPECT_EQ(columns.back().title, std::string(MaxTitleLength - 20, '!') + "... (301 characters)");
}
