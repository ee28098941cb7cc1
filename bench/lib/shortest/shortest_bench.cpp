// The shortest formula against the minimiser's sum and product, in one run:
// operators of each (the sum and product written as formulas) on random
// functions of 4, 5, 6, 8 and 12 variables (each row true with chance 1/2,
// seeded) and on structured ones (adders, comparators, parity, majority);
// and the time per function: every function of 4 variables, random ones of
// 5 and 8. Prints a Markdown table. Usage: shortest_bench [SEED]
#include "minimise/minimise.h"
#include "shortest/shortest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The order of the letters is the order of the variables: index 0 is the highest bit of a row
// number, and the formulas below address variables by index. A function can use at most 26 of
// them.
const char Names[] = "abcdefghijklmnopqrstuvwxyz";

std::string Variables(int n) { return std::string(Names, static_cast<std::size_t>(n)); }

// Draws once per row, 2^n draws in all, and leaves the generator advanced, so successive calls
// give different functions and a group depends on the groups drawn before it.
std::string RandomFunction(int n, std::mt19937_64 &rng)
{
    std::string text;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
        if (rng() & 1) continue;
        if (!text.empty()) text += '|';
        // A set bit writes the variable negated, so row 0 is the product of all plain variables;
        // with n = 2, row 1 gives a&!b.
        for (int i = 0; i < n; ++i) text += std::string(i ? "&" : "") + ((row >> (n - 1 - i)) & 1 ? "!" : "") + Names[i];
    }
    // With no row kept the text would be empty, so a contradiction stands for the constant false
    // function.
    return text.empty() ? "a&!a" : text;
}

// Bit K of the sum of two N-bit numbers a..(N) and the next N letters, first the highest.
std::string AdderBit(int n, int k)
{
    // Bit i counts from the lowest, while the letters run from the highest: with n = 2, a(0) is b
    // and b(0) is d.
    const auto a = [&](int i) { return std::string(1, Names[n - 1 - i]); };
    const auto b = [&](int i) { return std::string(1, Names[2 * n - 1 - i]); };
    std::string carry = "a&!a";
    // After i rounds this is the carry into bit i: both bits set, or one set and a carry from
    // below. AdderBit(2, 1) runs one round and returns a+c+ the carry out of b and d.
    for (int i = 0; i < k; ++i) carry = "(" + a(i) + "&" + b(i) + "|(" + a(i) + "|" + b(i) + ")&(" + carry + "))";
    return k == n ? carry : a(k) + "+" + b(k) + "+(" + carry + ")";
}

// The first N-bit number greater than the second.
std::string Greater(int n)
{
    // Equal numbers are not greater, so the innermost case is false. Each round wraps it: the
    // higher bit decides unless both bits are equal, and only then does the lower part count.
    std::string text = "a&!a";
    for (int i = n - 1; i >= 0; --i) { // from the lowest bit up
        const std::string x(1, Names[i]), y(1, Names[n + i]);
        text = x + "&!" + y + "|(" + x + "=" + y + ")&(" + text + ")";
    }
    return text;
}

// The operator + is exclusive or, so the chain is true when an odd number of variables are.
std::string Parity(int n)
{
    std::string text(1, Names[0]);
    for (int i = 1; i < n; ++i) text += std::string("+") + Names[i];
    return text;
}

// True when more than half of N variables are.
std::string Majority(int n)
{
    std::string text;
    for (std::uint64_t m = 0; m < (std::uint64_t{1} << n); ++m) {
        // Doubling avoids rounding for odd n: with n = 5, two variables give 4 and are skipped,
        // three give 6 and are kept. Larger subsets are written too, though the smaller products
        // already cover them.
        if (__builtin_popcountll(m) * 2 <= n) continue;
        std::string product;
        for (int i = 0; i < n; ++i)
            if (m >> i & 1) product += std::string(product.empty() ? "" : "&") + Names[i];
        text += (text.empty() ? "" : "|") + product;
    }
    return text;
}

// Operator counts of one function in its three forms; proven refers to the shortest one alone.
struct Sizes {
    int shortest = 0, sum = 0, product = 0;
    bool proven = false;
};

// The operator set restricts only the shortest formula; the sum and product are the same for
// either set.
Sizes Measure(const std::string &formula, const std::string &variables, Shortest::Operators operators)
{
    const TableEngine table(formula, variables);
    Sizes s;
    const Minimise::Cover sum = Minimise::Minimal(table, Minimise::Form::SumOfProducts);
    const Minimise::Cover product = Minimise::Minimal(table, Minimise::Form::ProductOfSums);
    s.sum = Shortest::OperatorCount(Minimise::Text(sum, variables));
    s.product = Shortest::OperatorCount(Minimise::Text(product, variables));
    Shortest::Options options;
    options.operators = operators;
    // The options keep pointers to the two covers, so both must outlive the call to Shortest.
    options.sum = &sum;
    options.product = &product;
    const Shortest::Result r = Shortest::Shortest(table, options);
    s.shortest = r.operators;
    s.proven = r.proven;
    return s;
}

// Prints averages over the group, which must not be empty because its size is a divisor.
void Row(const std::string &name, const std::vector<Sizes> &all)
{
    double shortest = 0, sum = 0, product = 0, best = 0;
    int proven = 0;
    for (const Sizes &s : all) {
        // The better of sum and product is picked per function, then totalled. For (6, 4) and (3,
        // 5) best is 4 + 3 = 7, although both columns average 4.5; the ratio divides totals and is
        // not a mean of ratios.
        shortest += s.shortest, sum += s.sum, product += s.product, best += std::min(s.sum, s.product);
        proven += s.proven;
    }
    const double k = static_cast<double>(all.size());
    std::printf("| %s | %zu | %.1f | %.1f | %.1f | %.2f | %d |\n", name.c_str(), all.size(), shortest / k, sum / k,
                product / k, shortest / best, proven);
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

} // namespace

int main(int argc, char **argv)
{
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2026;
    std::printf("seed %llu\n\n", static_cast<unsigned long long>(seed));

    // These calls must precede every other use of Shortest, or the first-use times printed at the
    // end would miss work already done.
    Clock::time_point start = Clock::now();
    Shortest::MinimumOperators(0, Shortest::Operators::All);
    const double firstAll = Seconds(start);
    start = Clock::now();
    Shortest::MinimumOperators(0, Shortest::Operators::AndOr);
    const double firstAndOr = Seconds(start);

    for (const Shortest::Operators ops : {Shortest::Operators::All, Shortest::Operators::AndOr}) {
        std::printf("### --ops %s\n\n| functions | count | shortest | sum | product | shortest / min(sum, product) | proven |\n"
                    "|---|---|---|---|---|---|---|\n", Shortest::OperatorsName(ops));
        // Reseeding for each operator set makes both tables measure the same random functions.
        std::mt19937_64 rng(seed);
        // The first entry spells out the pair type, from which the list's type is deduced; the
        // others are converted to it.
        for (const auto &[n, count] : {std::pair{4, 200}, {5, 20}, {6, 30}, {8, 10}, {12, 3}}) {
            std::vector<Sizes> all;
            for (int i = 0; i < count; ++i) all.push_back(Measure(RandomFunction(n, rng), Variables(n), ops));
            Row("random, " + std::to_string(n) + " variables", all);
        }
        // The last number is the count of variables in the whole formula, not the operand width:
        // AdderBit(3, 2) reads two 3-bit numbers, hence 6.
        for (const auto &[name, formula, n] : {std::tuple{"adder 2+2 bits, high sum bit", AdderBit(2, 1), 4},
                                               {"adder 3+3 bits, carry out", AdderBit(3, 3), 6},
                                               {"adder 3+3 bits, high sum bit", AdderBit(3, 2), 6},
                                               {"adder 4+4 bits, high sum bit", AdderBit(4, 3), 8},
                                               {"comparator 2 bits", Greater(2), 4},
                                               {"comparator 4 bits", Greater(4), 8},
                                               {"comparator 6 bits", Greater(6), 12},
                                               {"parity 4", Parity(4), 4},
                                               {"parity 8", Parity(8), 8},
                                               {"parity 12", Parity(12), 12},
                                               {"majority 5", Majority(5), 5},
                                               {"majority 7", Majority(7), 7}})
            Row(name, {Measure(formula, Variables(n), ops)});
        std::printf("\n");
    }

    std::printf("### time per function (--ops all)\n\n| functions | count | ms per function |\n|---|---|---|\n");
    std::printf("| first use: the minima of every function of 4 variables, all / and-or | 1 | %.1f / %.1f |\n",
                firstAll * 1e3, firstAndOr * 1e3);
    start = Clock::now();
    // Each 16-bit value is the truth table of one function of 4 variables, one bit for each of its
    // 16 rows.
    for (int f = 0; f < 1 << 16; ++f) Shortest::Shortest4(static_cast<Shortest::Table4>(f), Shortest::Operators::All, "abcd");
    std::printf("| every function of 4 variables (Shortest4, first time each) | 65536 | %.4f |\n", Seconds(start) * 1e3 / 65536);
    // The same seed repeats the 4- and 5-variable functions of the tables above, but not the
    // 8-variable ones, since the 6-variable group is not drawn in between.
    std::mt19937_64 rng(seed);
    for (const auto &[n, count] : {std::pair{4, 200}, {5, 20}, {8, 10}}) {
        std::vector<std::string> formulas;
        // The texts are built before the clock starts, so writing them is not timed.
        for (int i = 0; i < count; ++i) formulas.push_back(RandomFunction(n, rng));
        start = Clock::now();
        // No covers are passed in, unlike in Measure, so the time includes the minimiser as well
        // as building the table.
        for (const std::string &f : formulas) Shortest::Shortest(TableEngine(f, Variables(n)));
        std::printf("| random, %d variables (from a formula's table, the minimiser and the proof included) | %d | %.2f |\n", n, count,
                    Seconds(start) * 1e3 / count);
    }
}
