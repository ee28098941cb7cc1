#include "minimise/design.h"
#include "minimise/minimise.h"
#include "notation/convert.h"
#include "shortest/shortest.h"
#include "table_walk.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Shortest::Operators;
using Shortest::Table4;

constexpr std::array<Operators, 2> BothSets{Operators::All, Operators::AndOr};

Shortest::Options With(Operators set)
{
    Shortest::Options options;
    options.operators = set;
    return options;
}

// Row k of a table over "abcd" has variable i false when bit 3-i of k is
// set; bit m of a Table4 has variable p true when bit p of m is set.
int Table4Index(std::uint64_t row)
{
    int m = 0;
    for (int p = 0; p < 4; ++p)
        if (!(row >> (3 - p) & 1)) m |= 1 << p;
    return m;
}

Table4 Table4Of(const std::string &text)
{
    const TableEngine table(text, "abcd");
    EXPECT_TRUE(table.Ok()) << text;
    const std::vector<bool> rows = Walk(table);
    Table4 t = 0;
    for (std::uint64_t k = 0; k < 16; ++k)
        if (rows[k]) t |= static_cast<Table4>(1u << Table4Index(k));
    return t;
}

// The function as a sum of its true rows, for the entry that takes a formula.
std::string RowsFormula(Table4 t)
{
    std::string text;
    for (int m = 0; m < 16; ++m) {
        if (!(t >> m & 1)) continue;
        if (!text.empty()) text += '|';
        for (int p = 0; p < 4; ++p) text += std::string(m >> p & 1 ? "" : "!") + static_cast<char>('a' + p) + (p < 3 ? "&" : "");
    }
    return text.empty() ? "a&!a" : text;
}

// The binary operators of each set on whole tables: the first Count(SET)
// of the five.
std::array<Table4, 5> Apply(Table4 f, Table4 g)
{
    return {static_cast<Table4>(f & g), static_cast<Table4>(f | g), static_cast<Table4>(f ^ g),
            static_cast<Table4>(~f | g), static_cast<Table4>(~(f ^ g))};
}

std::size_t Count(Operators set)
{
    return set == Operators::All ? 5 : 2;
}

// Every formula of three variables, built from the literals by every
// operator and by "!", cheapest first: for each of the 256 functions the
// fewest operators and then the fewest "!" of any formula of it.
std::vector<std::pair<int, int>> EnumerateThree(Operators set)
{
    constexpr std::pair<int, int> None{1 << 20, 0};
    std::vector<std::pair<int, int>> cost(256, None);
    for (const Table4 v : {0xAA, 0xCC, 0xF0}) cost[v] = {0, 0};
    for (bool changed = true; changed;) {
        changed = false;
        const auto offer = [&](int f, std::pair<int, int> c) {
            if (c < cost[f]) cost[f] = c, changed = true;
        };
        for (int f = 0; f < 256; ++f) {
            if (cost[f] == None) continue;
            offer(~f & 0xFF, {cost[f].first, cost[f].second + 1});
            for (int g = 0; g < 256; ++g)
                if (cost[g] != None) {
                    const auto made = Apply(static_cast<Table4>(f), static_cast<Table4>(g));
                    for (std::size_t r = 0; r < Count(set); ++r)
                        offer(made[r] & 0xFF, {cost[f].first + cost[g].first + 1, cost[f].second + cost[g].second});
                }
        }
    }
    return cost;
}

// The fewest operators of every function of four variables, by levels of
// size: the functions of size k are those of size i and k-1-i joined, with
// "!" free. Joins take a left operand only from the smallest of the
// functions equal up to permuting the variables, which keeps it fast.
std::vector<int> LevelsOfFour(Operators set)
{
    std::vector<std::array<int, 4>> orders;
    std::array<int, 4> order{0, 1, 2, 3};
    do orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    const auto permuted = [&](Table4 t, const std::array<int, 4> &o) {
        Table4 r = 0;
        for (int m = 0; m < 16; ++m) {
            int to = 0;
            for (int p = 0; p < 4; ++p) to |= (m >> p & 1) << o[p];
            if (t >> m & 1) r |= static_cast<Table4>(1u << to);
        }
        return r;
    };
    std::vector<int> size(1 << 16, -1);
    std::vector<std::vector<Table4>> level(1), leftOperands(1);
    int left = 1 << 16;
    const auto reach = [&](Table4 t, int k) { // with every function equal up to permuting
        if (size[t] >= 0) return;
        leftOperands[k].push_back(t);
        for (const auto &o : orders)
            for (const Table4 p : {permuted(t, o), static_cast<Table4>(~permuted(t, o))})
                if (size[p] < 0) size[p] = k, --left, level[k].push_back(p);
    };
    for (const Table4 v : {0xAAAA, 0xCCCC, 0xF0F0, 0xFF00}) reach(v, 0);
    for (int k = 1; left > 0; ++k) {
        level.emplace_back(), leftOperands.emplace_back();
        for (int i = 0; i <= k - 1; ++i)
            for (Table4 f : leftOperands[i])
                for (Table4 g : level[k - 1 - i]) {
                    const auto made = Apply(f, g);
                    for (std::size_t r = 0; r < Count(set); ++r) reach(made[r], k);
                }
    }
    return size;
}

TEST(ShortestFour, EveryFunctionOfThreeVariablesMatchesAnEnumerationOfFormulas)
{
    for (const Operators set : BothSets) {
        const std::vector<std::pair<int, int>> cost = EnumerateThree(set);
        for (int f = 0; f < 256; ++f) {
            const Table4 t = static_cast<Table4>(f | f << 8); // not depending on d
            const Shortest::Result r = Shortest::Shortest4(t, set, "abcd");
            ASSERT_EQ(Table4Of(r.text), t) << r.text;
            if (f == 0 || f == 255) // written as the minimiser writes a constant, not as a+a
                EXPECT_EQ(r.text, f ? "a|!a" : "a&!a");
            else
                EXPECT_EQ(std::pair(r.operators, r.negations), cost[f]) << Shortest::OperatorsName(set) << " " << f << " " << r.text;
            EXPECT_TRUE(r.proven);
        }
    }
}

TEST(ShortestFour, EveryFunctionOfFourVariablesHasTheMinimumOfAnIndependentSearch)
{
    for (const Operators set : BothSets) {
        const std::vector<int> size = LevelsOfFour(set);
        for (int f = 0; f < 1 << 16; ++f)
            ASSERT_EQ(Shortest::MinimumOperators(static_cast<Table4>(f), set), size[f])
                << Shortest::OperatorsName(set) << " " << f;
    }
}

TEST(ShortestFour, FormulasAreTheirFunctionsAtTheMinimumWrittenWithTheFewestBrackets)
{
    std::mt19937 random(20261218);
    for (const Operators set : BothSets)
        for (int i = 0; i < 300; ++i) {
            const Table4 t = static_cast<Table4>(random());
            const Shortest::Result r = Shortest::Shortest4(t, set, "abcd");
            ASSERT_EQ(Table4Of(r.text), t) << r.text;
            EXPECT_EQ(r.operators, Shortest::MinimumOperators(t, set)) << r.text;
            EXPECT_EQ(Convert(r.text, Notation::Zorvane, Notation::Zorvane).text, r.text);
            EXPECT_EQ(Shortest::Shortest(TableEngine(RowsFormula(t), "abcd"), With(set)).text, r.text);
        }
}

struct Known {
    const char *formula, *variables;
    Operators set;
    int operators;
    bool proven;
};

TEST(Shortest, KnownFunctions)
{
    const Known cases[] = {
        {"a+b", "ab", Operators::All, 1, true},
        {"a+b+c+d", "abcd", Operators::All, 3, true},
        {"a+b+c+d+e", "abcde", Operators::All, 4, true}, // proven: each variable occurs
        {"a+b+c+d+e+f+g+h", "abcdefgh", Operators::All, 7, true},
        {"a+b+c+d", "abcd", Operators::AndOr, 15, true},
        {"(a>b)&(b>a)", "ab", Operators::All, 1, true},
        {"(a>b)&(b>a)", "ab", Operators::AndOr, 3, true},
        {"a&b|a&c|b&c", "abc", Operators::All, 4, true}, // the majority, a full adder's carry
        {"a&b|a&c|b&c", "abc", Operators::AndOr, 4, true},
        {"a+b+c", "abc", Operators::AndOr, 9, true},      // a full adder's sum
        {"s&a|!s&b", "sab", Operators::All, 3, true},     // a multiplexer
        {"s&a|!s&b", "sab", Operators::AndOr, 3, true},
        {"a|!a", "a", Operators::All, 1, true},
    };
    for (const Known &c : cases) {
        const Shortest::Result r = Shortest::Shortest(TableEngine(c.formula, c.variables), With(c.set));
        EXPECT_EQ(r.operators, c.operators) << c.formula << " gave " << r.text;
        EXPECT_EQ(r.proven, c.proven) << c.formula;
    }
    EXPECT_EQ(Shortest::Shortest(TableEngine("(a>b)&(b>a)", "ab")).text, "a=b");
    EXPECT_EQ(Shortest::Shortest(TableEngine("c&!c", "cab")).text, "c&!c");
}

// A random function of N variables as the sum of its true rows.
std::string RandomFunction(int n, std::mt19937_64 &random)
{
    std::string text;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
        if (random() & 1) continue;
        if (!text.empty()) text += '|';
        for (int i = 0; i < n; ++i) text += std::string(i ? "&" : "") + ((row >> (n - 1 - i)) & 1 ? "!" : "") + char('a' + i);
    }
    return text.empty() ? "a&!a" : text;
}

TEST(Shortest, PastFourVariablesNeverLongerThanTheMinimalSumOrProductAndTheSameOnEveryRun)
{
    const std::uint64_t seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    for (const auto &[n, count] : {std::pair{5, 6}, {6, 4}, {8, 2}}) {
        const std::string variables = std::string("abcdefgh").substr(0, static_cast<std::size_t>(n));
        for (int i = 0; i < count; ++i) {
            const TableEngine table(RandomFunction(n, random), variables);
            const auto operators = [&](Minimise::Form form) {
                return Shortest::OperatorCount(Minimise::Text(Minimise::Minimal(table, form), variables));
            };
            for (const Operators set : BothSets) {
                // A budget that cuts the exact search of five variables short:
                // what it found by then is the same on every run.
                Shortest::Options options = With(set);
                options.work = 1'000'000;
                const Shortest::Result r = Shortest::Shortest(table, options);
                EXPECT_LE(r.operators, std::min(operators(Minimise::Form::SumOfProducts), operators(Minimise::Form::ProductOfSums)));
                EXPECT_EQ(Walk(TableEngine(r.text, variables)), Walk(table)) << r.text;
                // Another thread, at the same time, gives the same text.
                std::string again;
                std::thread other([&] { again = Shortest::Shortest(table, options).text; });
                const std::string here = Shortest::Shortest(table, options).text;
                other.join();
                EXPECT_EQ(here, r.text);
                EXPECT_EQ(again, r.text);
            }
        }
    }
}

// A random function of the variables named by VARIABLES as the sum of its true rows.
std::string RandomOver(const std::string &variables, std::mt19937_64 &random)
{
    std::string text = RandomFunction(static_cast<int>(variables.size()), random);
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = variables[static_cast<std::size_t>(c - 'a')];
    return text;
}

// A random formula of OPERATORS binary operators of SET over "abcde", each
// variable in it, fully bracketed, with "!" here and there.
std::string RandomFormulaOfFive(int operators, Operators set, std::mt19937_64 &random)
{
    std::vector<std::string> parts;
    for (int leaf = 0; leaf <= operators; ++leaf)
        parts.push_back(std::string(random() % 3 ? "" : "!") + char('a' + (leaf < 5 ? leaf : int(random() % 5))));
    const std::string ops = set == Operators::All ? "&|+>=" : "&|";
    while (parts.size() > 1) {
        const std::size_t i = random() % parts.size();
        std::string left = parts[i];
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        const std::size_t j = random() % parts.size();
        parts[j] = std::string(random() % 4 ? "(" : "!(") + left + ops[random() % ops.size()] + parts[j] + ")";
    }
    return parts.front();
}

TEST(Shortest, AnExclusiveOrOfFunctionsOfDisjointVariablesIsNoLongerThanItsPartsJoined)
{
    const std::uint64_t seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    struct Split {
        std::vector<std::string> parts;
        char op; // how the parts are joined
    };
    const Split splits[] = {
        {{"abc", "de"}, '+'},         {{"abcd", "efgh"}, '+'}, {{"abcd", "efgh"}, '='},
        {{"ab", "cdef", "gh"}, '+'}, {{"abcd", "e"}, '='},     {{"a", "b", "cdef"}, '+'},
    };
    for (const Split &split : splits) {
        std::string formula, variables;
        int bound = static_cast<int>(split.parts.size()) - 1;
        for (const std::string &vars : split.parts) {
            const std::string part = RandomOver(vars, random);
            bound += Shortest::Shortest(TableEngine(part, vars)).operators;
            formula += (formula.empty() ? "(" : std::string(1, split.op) + "(") + part + ")";
            variables += vars;
        }
        const TableEngine table(formula, variables);
        const Shortest::Result r = Shortest::Shortest(table);
        EXPECT_LE(r.operators, bound) << formula << " gave " << r.text;
        EXPECT_EQ(Walk(TableEngine(r.text, variables)), Walk(table)) << r.text;
    }
    // A part of five variables, written by their exact search (short enough
    // to finish well within the work).
    const std::string five = RandomFormulaOfFive(6, Operators::All, random);
    const int bound = Shortest::Shortest(TableEngine(five, "abcde")).operators + 1;
    const Shortest::Result r = Shortest::Shortest(TableEngine("f=(" + five + ")", "abcdef"));
    EXPECT_LE(r.operators, bound) << five << " gave " << r.text;
}

// Five variables: the exact search never answers longer than a formula
// known to exist (a wrong "no shorter one" would), proves what it finds
// up to nine operators, and proves the same from the rows.
TEST(Shortest, FiveVariablesExactSearchProvesTheShortest)
{
    const std::uint64_t seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    for (const Operators set : BothSets)
        for (const int operators : {5, 7, 9}) {
            const std::string formula = RandomFormulaOfFive(operators, set, random);
            const TableEngine table(formula, "abcde");
            const Shortest::Result r = Shortest::Shortest(table, With(set));
            SCOPED_TRACE(formula + " gave " + r.text);
            EXPECT_LE(r.operators, operators);
            EXPECT_TRUE(r.proven);
            EXPECT_EQ(Walk(TableEngine(r.text, "abcde")), Walk(table));
            std::vector<Minimise::Term> ones;
            const std::vector<bool> rows = Walk(table);
            for (std::uint64_t k = 0; k < rows.size(); ++k)
                if (rows[k]) ones.push_back(Minimise::MintermTerm(~k & 31, 5)); // table row k is minterm ~k
            const Minimise::Design design{"abcde", {{"Value", ones, {}, {}, Minimise::Rest::Zero}}};
            const Shortest::Result fromRows = Shortest::ShortestOfDesign(design, With(set));
            EXPECT_EQ(std::pair(fromRows.operators, fromRows.proven), std::pair(r.operators, true)) << fromRows.text;
        }
}

TEST(Shortest, FromRowsTheShortestMeetingTheOnesAndZeros)
{
    using Minimise::Rest;
    const auto rows = [](std::initializer_list<std::uint64_t> minterms, int n) {
        std::vector<Minimise::Term> cubes;
        for (std::uint64_t m : minterms) cubes.push_back(Minimise::MintermTerm(m, n));
        return cubes;
    };
    struct RowsCase {
        const char *variables;
        std::vector<Minimise::Term> ones, dontCares;
        int operators;
        bool proven;
    };
    const RowsCase cases[] = {
        {"abc", rows({1, 2}, 3), rows({3}, 3), 2, true},            // !a&(b|c)
        {"ab", rows({1, 2}, 2), rows({0, 3}, 2), 1, true},          // a+b (or a|b, or a constant)
        {"abcd", rows({3, 5, 6, 9, 10, 12}, 4), rows({0, 15}, 4), 3, true}, // two of four, or none, or all: a+b+c+d
        {"abcde", rows({1, 2, 4, 8, 16}, 5), rows({0}, 5), 0, false}, // one true, or none
    };
    for (const RowsCase &c : cases) {
        const int n = static_cast<int>(std::string(c.variables).size());
        const Minimise::Design design{c.variables, {{"Value", c.ones, {}, c.dontCares, Rest::Zero}}};
        const Shortest::Result r = Shortest::ShortestOfDesign(design);
        SCOPED_TRACE(std::string(c.variables) + " gave " + r.text);
        EXPECT_EQ(r.proven, c.proven);
        if (c.proven) EXPECT_EQ(r.operators, c.operators);
        const std::vector<bool> values = Walk(TableEngine(r.text, c.variables));
        const auto inAny = [&](const std::vector<Minimise::Term> &cubes, std::uint64_t m) {
            for (const Minimise::Term &t : cubes)
                if (Minimise::MintermOf(t, n) == m) return true;
            return false;
        };
        for (std::uint64_t m = 0; m < values.size(); ++m) {
            const bool value = values[~m & (values.size() - 1)]; // table row k is minterm ~k
            if (!inAny(c.dontCares, m)) EXPECT_EQ(value, inAny(c.ones, m)) << "minterm " << m;
        }
    }
}

TEST(Shortest, AStopRequestCancels)
{
    std::atomic<bool> stop{true};
    Shortest::Options options;
    options.stop = &stop;
    std::mt19937_64 random(7);
    EXPECT_THROW(Shortest::Shortest(TableEngine(RandomFunction(8, random), "abcdefgh"), options), Minimise::Cancelled);
}

} // namespace
