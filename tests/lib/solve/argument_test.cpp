#include "solve/argument.h"

#include "formula/alphabet.h"
#include "random_formula.h"
#include "table_walk.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using Answer = Solve::Entailment::Answer;

// The table walked: every row where all premises hold and the conclusion does not.
std::vector<std::uint64_t> WalkedCounterexamples(const std::vector<std::string> &premises, const std::string &conclusion,
                                                 const std::string &variables, bool &premisesMeet)
{
    std::vector<std::vector<bool>> premiseValues;
    for (const std::string &p : premises) premiseValues.push_back(Walk(TableEngine(p, variables)));
    const std::vector<bool> conclusionValues = Walk(TableEngine(conclusion, variables));
    std::vector<std::uint64_t> rows;
    premisesMeet = false;
    for (std::uint64_t row = 0; row < conclusionValues.size(); ++row) {
        bool all = true;
        for (const auto &values : premiseValues) all = all && values[row];
        premisesMeet = premisesMeet || all;
        if (all && !conclusionValues[row]) rows.push_back(row);
    }
    return rows;
}

// Variable names in order: a..z, A..Z, 0..9.
std::string Names(int count)
{
    static const std::string all = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    return all.substr(0, static_cast<std::size_t>(count));
}

} // namespace

// Against walking the table, on random premise sets (their ignored rests and
// operand characters that are no variables included).
TEST(Argument, AgreesWithWalkingTheTable)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const int vars = 1 + static_cast<int>(random.Pick(16));
        std::vector<std::string> premises;
        for (std::uint64_t k = random.Pick(5); k > 0; --k) premises.push_back(random.Any(vars));
        const std::string conclusion = random.Any(vars);
        std::vector<std::string> all = premises;
        all.push_back(conclusion);
        const std::string variables = Solve::UnionOfVariables(all);
        if (variables.empty() || variables.size() > 16) continue;
        bool compiles = true;
        for (const std::string &f : all) compiles = compiles && CompiledFormula(f).Ok();
        if (!compiles) continue;
        ++checked;
        SCOPED_TRACE("seed " + std::to_string(seed) + " case " + std::to_string(i) + ": " + conclusion);

        bool premisesMeet = false;
        const std::vector<std::uint64_t> expected = WalkedCounterexamples(premises, conclusion, variables, premisesMeet);
        const Solve::Entailment e = Solve::Entails(premises, conclusion);
        ASSERT_EQ(e.variables, variables);
        const Answer answer = !expected.empty() ? Answer::Invalid
                              : premises.empty() || premisesMeet ? Answer::Valid
                                                                 : Answer::Inconsistent;
        ASSERT_EQ(e.answer, answer);
        ASSERT_EQ(e.counterexamples, expected.size());
        ASSERT_EQ(e.counterexample, expected.empty() ? std::nullopt : std::optional(expected.front()));
        std::vector<std::uint64_t> listed;
        Solve::Counterexamples(premises, conclusion, [&](std::uint64_t row) {
            listed.push_back(row);
            return true;
        });
        ASSERT_EQ(listed, expected);
        ASSERT_EQ(premises.empty() || Solve::FirstCommonRow(premises).has_value(), premises.empty() || premisesMeet);
    }
    std::cout << checked << " arguments checked\n";
    EXPECT_GT(checked, 500);
}

TEST(Argument, ClassicForms)
{
    struct Case {
        std::vector<std::string> premises;
        std::string conclusion;
        Answer answer;
        std::string counterexample; // the first one, as RowText writes it
    };
    const Case cases[] = {
        {{"p>q", "p"}, "q", Answer::Valid, ""},                   // modus ponens
        {{"p>q", "!q"}, "!p", Answer::Valid, ""},                 // modus tollens
        {{"p|q", "!p"}, "q", Answer::Valid, ""},                  // disjunctive syllogism
        {{"p>q", "q"}, "p", Answer::Invalid, "p=0 q=1"},          // affirming the consequent
        {{"p>q", "!p"}, "!q", Answer::Invalid, "p=0 q=1"},        // denying the antecedent
        {{"p", "!p"}, "q", Answer::Inconsistent, ""},             // anything follows
        {{}, "p|!p", Answer::Valid, ""},                          // a tautology alone
        {{}, "p", Answer::Invalid, "p=0"},
        {{"(a)(b)"}, "a", Answer::Valid, ""},                     // the premise reads as a alone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.conclusion);
        const Solve::Entailment e = Solve::Entails(c.premises, c.conclusion);
        EXPECT_EQ(e.answer, c.answer);
        if (c.answer == Answer::Invalid) {
            std::vector<std::string> all = c.premises;
            all.push_back(c.conclusion);
            EXPECT_EQ(Solve::RowText(TableEngine("a", e.variables), *e.counterexample), c.counterexample);
        }
    }
}

// A chain of 61 implications over 62 variables entails the first-to-last
// implication; without one link it does not, and its first counterexample is
// the first row with the first variable true and the last false that meets
// the remaining links: every variable up to the gap true, the rest false.
TEST(Argument, ChainsOfSixtyTwoVariables)
{
    const std::string names = Names(62);
    std::vector<std::string> links;
    for (int i = 0; i + 1 < 62; ++i) links.push_back(std::string{names[i], '>', names[i + 1]});
    const std::string conclusion = std::string{names[0], '>', names[61]};
    EXPECT_EQ(Solve::Entails(links, conclusion).answer, Answer::Valid);

    std::vector<std::string> broken = links;
    broken.erase(broken.begin() + 30); // the link from variable 30 to 31
    const Solve::Entailment e = Solve::Entails(broken, conclusion);
    ASSERT_EQ(e.answer, Answer::Invalid);
    std::string row;
    for (int i = 0; i < 62; ++i) row += std::string(i ? " " : "") + names[i] + (i <= 30 ? "=1" : "=0");
    EXPECT_EQ(Solve::RowText(TableEngine(conclusion, e.variables), *e.counterexample), row);
    EXPECT_EQ(e.counterexamples, 1u);
    EXPECT_TRUE(Solve::FirstCommonRow(links).has_value());
    EXPECT_FALSE(Solve::FirstCommonRow({std::string(1, names[0]), std::string{'!', names[0]}}).has_value());
}
