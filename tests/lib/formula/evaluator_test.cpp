/*
 * Checks the value of a formula under a valuation: how operators group, which part of the text is
 * read, and what an unclosed bracket reports. Fixed cases come first, then random texts on which
 * the compiled formula must agree with LiteralEvaluator, then formulas a million levels deep.
 * Outcome turns a value or an error into one string, so that both kinds of result compare alike.
 */
#include "literal_evaluator.h"
#include "random_formula.h"
#include "formula/valuation.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<TSymbolValue>;

// The entries of the valuation are searched in order, and a character without an entry counts as
// true.
struct Case {
    std::string formula;
    V valuation;
    bool value;
};

// "&" binds tightest, then "|" and "+" on one level from the left, then ">" and "=" on one level
// from the right. "a|b+c" with 1, 0, 1 is (1|0)+1 = 0, where a|(b+c) would give 1. Where an
// operand is due, whatever character stands there is looked up: in "a & & b" the second "&" is an
// operand, true for want of an entry, and reading stops before b.
const Case Cases[] = {
    {"a", {{'a', false}}, false},
    {"x", {}, true},
    {"a>b>c", {{'a', false}, {'b', true}, {'c', false}}, true},       // a>(b>c)
    {"a=b>c", {{'a', false}, {'b', true}, {'c', true}}, false},       // a=(b>c)
    {"a>b=c", {{'a', true}, {'b', true}, {'c', false}}, false},       // a>(b=c)
    {"a|b+c", {{'a', true}, {'b', false}, {'c', true}}, false},       // (a|b)+c
    {"a+b|c", {{'a', true}, {'b', true}, {'c', true}}, true},         // (a+b)|c
    {"a|b&c", {{'a', true}, {'b', false}, {'c', false}}, true},
    {"!a&b", {{'a', false}, {'b', false}}, false},
    {"!!a", {{'a', false}}, false},
    {"a&b=b&a", {{'a', true}, {'b', false}}, true},
    {"a&x", {{'a', true}}, true},
    {"a", {{'a', false}, {'a', true}}, false},                        // the first entry wins
    {"A", {{'a', false}}, true},                                      // case matters
    {" a&b", {{'a', true}, {'b', false}}, false},
    {"a & b ", {{'a', true}, {'b', true}}, true},
    {"a b", {{'a', false}, {'b', true}}, false},                      // stops after a
    {"(a)(b)", {{'a', false}}, false},
    {"a!(b)", {{'a', false}}, false},
    {"a!!b", {{'a', false}}, false},
    {"a)", {{'a', false}}, false},
    {"&a", {{'a', false}}, true},                                     // "&" is an operand
    {"a&", {{'a', false}}, false},
    {"a & & b", {{'a', true}, {'b', false}}, true},                   // b is never read
    {"a>b>c>d", {{'a', false}, {'b', false}, {'c', false}, {'d', false}}, true},
    {"", {}, true},
    {"a&)", {{')', false}}, false},                                   // a looked-up ")"
    {"a&", {{'\0', false}}, false},                                   // the end is looked up too
};

std::string Quoted(const std::string &s)
{
    // A NUL is spelled out as \0, as it would not show in a failure message; other bytes pass
    // unchanged.
    std::string q;
    for (char c : s) q += c == '\0' ? std::string("\\0") : std::string(1, c);
    return '"' + q + '"';
}

// The outcome of one evaluation: its value or its message.
template <typename F> std::string Outcome(F evaluate)
{
    // The prefix keeps a message from passing for a value. An exception of another type is not
    // caught here and fails the test.
    try {
        return evaluate() ? "true" : "false";
    } catch (const Exception &e) {
        return "error: " + e.Message();
    }
}

} // namespace

TEST(Evaluate, PrecedenceGroupingAndLookup)
{
    for (const Case &c : Cases)
        EXPECT_EQ(Evaluate(c.formula, c.valuation), c.value) << Quoted(c.formula);
}

TEST(Evaluate, UnclosedBracketMessages)
{
    using namespace std::string_literals;
    // Positions count from 1 and name the place where the bracket was due, after any spaces. In
    // "(a&" the end serves as the operand at 4, so the bracket is missed at 5; in "()" the ")"
    // itself is the operand. A whole UTF-8 sequence is quoted in full, a broken one or a surrogate
    // by its first byte alone.
    const std::pair<std::string, std::string> cases[] = {
        {"(a b)", ") expected but b found at position 4"},
        {"(a", ") expected but \0 found at position 3"s},
        {"((a)", ") expected but \0 found at position 5"s},
        {"(a&", ") expected but \0 found at position 5"s},
        {"(!)", ") expected but \0 found at position 4"s},
        {"()", ") expected but \0 found at position 3"s},
        {"(a  ", ") expected but \0 found at position 5"s},
        {"!(a#", ") expected but # found at position 4"},
        {"(a\xc3\xa9", ") expected but \xc3\xa9 found at position 3"},
        {"(a \xe2\x88\xa7" "b)", ") expected but \xe2\x88\xa7 found at position 4"},
        {"(a\xc3(", ") expected but \xc3 found at position 3"},
        {"(a\xed\xa0\x80", ") expected but \xed found at position 3"},
    };
    for (const auto &[text, message] : cases) {
        const std::string &formula = text; // a plain name, so that a lambda may capture it
        EXPECT_EQ(Outcome([&] { return Evaluate(formula, {}); }), "error: " + message)
            << Quoted(formula);
        // The error is known from compiling alone, before any valuation is given.
        EXPECT_EQ(CompiledFormula(formula).Error(), message) << Quoted(formula);
    }
}

TEST(Evaluate, AgreesWithTheLiteralEvaluatorOnRandomTexts)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = random.Any(4);
        V valuation;
        // Some entries name an arbitrary byte instead of a variable, so that lookups of operators,
        // brackets and the end can meet an entry as well.
        for (unsigned k = random.Pick(6); k > 0; --k)
            valuation.push_back({random.Pick(5) ? random.Variable(4) : static_cast<char>(random.Pick(256)),
                                 random.Pick(2) == 1});
        const CompiledFormula compiled(text);
        for (int run = 0; run < 2; ++run) // a compiled text runs any number of times
            ASSERT_EQ(Outcome([&] { return compiled.Run(valuation); }),
                      Outcome([&] { return LiteralEvaluator::Evaluate(text, valuation); }))
                << "seed " << seed << " text " << Quoted(text);
    }
}

TEST(Evaluate, MillionLevelsDeep)
{
    // An evaluator that used a call frame per level could run out of stack at this depth. The
    // number is even, and the results expected below depend on that.
    constexpr int Depth = 1'000'000;
    const V aFalse = {{'a', false}};
    const std::string brackets = std::string(Depth, '(') + "a" + std::string(Depth, ')');
    EXPECT_FALSE(Evaluate(brackets, aFalse));
    EXPECT_TRUE(Evaluate(std::string(Depth + 1, '!') + "a", aFalse));
    EXPECT_FALSE(Evaluate(std::string(Depth, '!') + "a", aFalse));

    std::string implications; // a>a>...>a>a groups from the right
    for (int i = 0; i < Depth; ++i) implications += "a>";
    // The first a is false, so the whole is true. Grouped from the left, the value would flip with
    // each ">" and end false after an even number of them.
    EXPECT_TRUE(Evaluate(implications + "a", aFalse));
    std::string equivalences; // Depth equivalences of a false a: true for an even count
    for (int i = 0; i < Depth; ++i) equivalences += "a=";
    // Depth signs join Depth + 1 operands, an odd number of false ones, so the result is false:
    // a=(a=a) is 0=(0=0) = 0.
    EXPECT_FALSE(Evaluate(equivalences + "a", aFalse));
    EXPECT_TRUE(Evaluate(equivalences + "a", V{{'a', true}}));

    const std::string unclosed = std::string(Depth, '(') + "a";
    // The brackets fill positions 1 to Depth, the a is at Depth + 1, and the end is found one
    // further.
    EXPECT_EQ(Outcome([&] { return Evaluate(unclosed, {}); }),
              "error: ) expected but " + std::string(1, '\0') + " found at position "
                  + std::to_string(Depth + 2));
}
