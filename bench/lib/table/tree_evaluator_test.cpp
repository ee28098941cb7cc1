// The benchmarks' tree evaluator agrees with CompiledFormula, so the speed
// measured against it is measured against a right answer.
#include "tree_evaluator.h"

#include "random_formula.h"

#include <gtest/gtest.h>
#include <iostream>

using namespace std::string_literals;

namespace {

// Every valuation of the first 8 variable names, the rest left true.
void ExpectSameValues(const std::string &text, const CompiledFormula &compiled, const TreeEvaluator &tree,
                      std::uint64_t seed)
{
    const std::string names = "abcdefgh";
    ValueTable values;
    // Bit i of row cleared makes names[i] true, so row 0 sets all eight true and row 5 (binary
    // 101) makes only a and c false.
    for (unsigned row = 0; row < (1u << names.size()); ++row) {
        values.fill(true);
        for (std::size_t i = 0; i < names.size(); ++i)
            values[static_cast<unsigned char>(names[i])] = ((row >> i) & 1) == 0;
        // A mismatch ends only this helper; the calling test goes on to its next formula.
        ASSERT_EQ(tree.Evaluate(values), compiled.Run(values)) << "seed " << seed << " " << text << " row " << row;
    }
}

TEST(TreeEvaluator, AgreesWithTheCompiledFormula)
{
    struct Case {
        std::string text;
        std::string error;
    };
    // In "(a&" the end of the text is read as a NUL operand at position 4, so the missing bracket
    // is noticed at 5. The s suffix keeps that NUL in the expected message, which would otherwise
    // be cut there. In "a b" parsing stops after a, without an error.
    const Case cases[] = {
        {"a>b>c", ""}, {"a=b>c", ""}, {"a|b+c", ""}, {"a+b|c&d", ""}, {"!!a", ""},
        {"a b", ""}, {"&a", ""}, {"a&", ""}, {"", ""}, {" ( a ) ", ""},
        {"(a&", ") expected but \0 found at position 5"s}, {"(a b)", ") expected but b found at position 4"},
    };
    for (const Case &c : cases) {
        const TreeEvaluator tree(c.text);
        const CompiledFormula compiled(c.text);
        ASSERT_EQ(tree.Error(), c.error) << c.text;
        ASSERT_EQ(compiled.Error(), c.error) << c.text;
        // A failed parse leaves no root to walk. The messages matched above, so one Ok() answers
        // for both evaluators.
        if (tree.Ok()) ExpectSameValues(c.text, compiled, tree, 0);
    }

    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = random.Any(1 + static_cast<int>(random.Pick(8)));
        const TreeEvaluator tree(text);
        const CompiledFormula compiled(text);
        ASSERT_EQ(tree.Error(), compiled.Error()) << "seed " << seed << " " << text;
        if (tree.Ok()) ExpectSameValues(text, compiled, tree, seed);
    }
}

} // namespace
