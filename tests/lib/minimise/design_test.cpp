#include "minimise/design.h"
#include "random_formula.h"
#include "table_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <iostream>
#include <ostream>
#include <random>
#include <set>

namespace {

using Minimise::Design;
using Minimise::DesignCover;
using Minimise::Form;
using Minimise::OutputSpec;
using Minimise::Rest;
using Minimise::Term;

const std::string Letters = "abcdefghijklmnopqrstuvwxyz";

// What an output is at each minterm: 1, 0 or don't care.
enum Value { Zero, One, DontCare };

// An output given by its value at every minterm, as lists of minterm cubes
// and a rest (the value left unlisted).
OutputSpec Spec(const std::vector<Value> &values, int n, Rest rest, std::string name = "")
{
    OutputSpec spec;
    spec.name = std::move(name);
    spec.rest = rest;
    const Value unlisted = rest == Rest::One ? One : rest == Rest::Zero ? Zero : DontCare;
    for (std::uint64_t m = 0; m < values.size(); ++m) {
        if (values[m] == unlisted) continue;
        (values[m] == One ? spec.ones : values[m] == Zero ? spec.zeros : spec.dontCares).push_back(Minimise::MintermTerm(m, n));
    }
    return spec;
}

// The values of output I's formula at every minterm, read by the evaluator.
std::vector<bool> Evaluated(const DesignCover &cover, std::size_t i, const std::string &variables)
{
    const TableEngine table(Minimise::Text(cover.CoverOf(i), variables), variables);
    EXPECT_TRUE(table.Ok()) << Minimise::Text(cover.CoverOf(i), variables);
    const std::vector<bool> rows = Walk(table);
    std::vector<bool> values(rows.size());
    for (std::uint64_t m = 0; m < rows.size(); ++m) values[m] = rows[(rows.size() - 1) ^ m]; // row 0: all true
    return values;
}

// Whether every output's formula is true on its ones and false on its zeros.
bool Meets(const DesignCover &cover, const std::vector<std::vector<Value>> &values, const std::string &variables)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::vector<bool> got = Evaluated(cover, i, variables);
        for (std::size_t m = 0; m < values[i].size(); ++m)
            if (values[i][m] != DontCare && got[m] != (values[i][m] == One)) return false;
    }
    return true;
}

Design DesignOf(const std::vector<std::vector<Value>> &values, int n, Rest rest)
{
    Design design;
    design.variables = Letters.substr(0, static_cast<std::size_t>(n));
    for (const auto &output : values) design.outputs.push_back(Spec(output, n, rest));
    return design;
}

// Distinct products, then their literals.
struct Size {
    std::size_t products;
    int literals;
    friend bool operator==(const Size &, const Size &) = default;
    friend void PrintTo(const Size &size, std::ostream *out) { *out << size.products << " products of " << size.literals << " literals"; }
};
Size SizeOf(const DesignCover &cover) { return {cover.terms.size(), cover.Literals()}; }

// The cheapest set of distinct products such that each output's ones are
// covered by those of its products that hold none of its zeros, by trying
// every set of the largest implicants of each set of outputs (n <= 5), an
// output true wherever it may be being a constant of no product.
class Exhaustive {
public:
    explicit Exhaustive(const std::vector<std::vector<Value>> &outputs, int n) : n_(n)
    {
        const std::uint64_t rows = std::uint64_t{1} << n;
        for (const auto &values : outputs) {
            std::uint64_t ones = 0, upper = 0;
            for (std::uint64_t m = 0; m < rows; ++m) {
                ones |= std::uint64_t{values[m] == One} << m;
                upper |= std::uint64_t{values[m] != Zero} << m;
            }
            // An output true wherever it may be is a constant: no product.
            ones_.push_back(upper == (rows == 64 ? ~0ull : (std::uint64_t{1} << rows) - 1) ? 0 : ones);
            upper_.push_back(upper);
        }
        // Every product (each variable absent, true or false), with the outputs it fits.
        int cubes = 1;
        for (int i = 0; i < n; ++i) cubes *= 3;
        std::vector<Cube> all;
        for (int code = 0; code < cubes; ++code) {
            Cube cube;
            for (std::uint64_t m = 0; m < rows; ++m) {
                bool in = true;
                for (int i = 0, c = code; i < n; ++i, c /= 3)
                    in = in && (c % 3 == 0 || (c % 3 == 1) == (((m >> (n - 1 - i)) & 1) == 1));
                cube.rows |= std::uint64_t{in} << m;
            }
            for (int i = 0, c = code; i < n; ++i, c /= 3) cube.literals += c % 3 != 0;
            for (std::size_t o = 0; o < outputs.size(); ++o)
                if ((cube.rows & ~upper_[o]) == 0 && (cube.rows & ones_[o])) cube.fits |= 1u << o;
            if (cube.fits) all.push_back(cube);
        }
        // Only the largest products for each set of outputs they fit.
        for (const Cube &c : all)
            if (std::none_of(all.begin(), all.end(), [&](const Cube &d) {
                    return d.rows != c.rows && (c.rows & ~d.rows) == 0 && (c.fits & ~d.fits) == 0;
                }))
                cubes_.push_back(c);
    }

    Size Minimum()
    {
        for (std::size_t k = 0;; ++k) {
            best_ = 1 << 30;
            std::vector<std::uint64_t> covered(ones_.size(), 0);
            Search(0, k, 0, covered);
            if (best_ < (1 << 30)) return {k, best_};
        }
    }

private:
    struct Cube {
        std::uint64_t rows = 0;
        unsigned fits = 0;
        int literals = 0;
    };

    void Search(std::size_t from, std::size_t left, int literals, std::vector<std::uint64_t> &covered)
    {
        std::size_t open = 0;
        while (open < ones_.size() && covered[open] == ones_[open]) ++open;
        if (open == ones_.size()) {
            if (left == 0) best_ = std::min(best_, literals);
            return;
        }
        if (left == 0) return;
        // The lowest open one of the first output with one: some product
        // from here on must hold it.
        const int row = std::countr_zero(ones_[open] & ~covered[open]);
        for (std::size_t c = from; c < cubes_.size(); ++c) {
            const Cube &cube = cubes_[c];
            const bool holds = ((cube.fits >> open) & 1) && ((cube.rows >> row) & 1);
            std::vector<std::uint64_t> next = covered;
            for (std::size_t o = 0; o < ones_.size(); ++o)
                if ((cube.fits >> o) & 1) next[o] |= cube.rows & ones_[o];
            if (holds) {
                Search(c + 1, left - 1, literals + cube.literals, next);
            } else if (left > 1 && next != covered) {
                // A product taken for other rows first, the holder later.
                Search(c + 1, left - 1, literals + cube.literals, next);
            }
        }
    }

    int n_;
    std::vector<std::uint64_t> ones_, upper_;
    std::vector<Cube> cubes_;
    int best_ = 0;
};

std::vector<Value> RandomValues(int n, std::mt19937_64 &rng, unsigned dontCareIn8)
{
    std::vector<Value> values(std::size_t{1} << n);
    for (Value &v : values) v = rng() % 8 < dontCareIn8 ? DontCare : (rng() & 1 ? One : Zero);
    return values;
}

// Random designs of 1 to 12 variables and 1 to 3 outputs, each row one,
// zero or don't care, with any rest, in both forms: every output's formula,
// read by the evaluator, is true on its ones and false on its zeros.
TEST(Design, RandomDesignsMeetTheirRows)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    int designs = 0;
    for (int n = 1; n <= 12; ++n) {
        const int count = n <= 6 ? 170 : n <= 8 ? 25 : n == 9 ? 8 : 3;
        for (int k = 0; k < count; ++k, ++designs) {
            const std::size_t outputs = 1 + rng() % 3;
            std::vector<std::vector<Value>> values;
            for (std::size_t o = 0; o < outputs; ++o) values.push_back(RandomValues(n, rng, static_cast<unsigned>(rng() % 8)));
            const Rest rest = static_cast<Rest>(rng() % 3);
            const Design design = DesignOf(values, n, rest);
            ASSERT_EQ(Minimise::Validate(design), std::nullopt);
            Minimise::Options options;
            options.work = n <= 8 ? Minimise::DefaultWork : 2'000'000;
            for (Form form : {Form::SumOfProducts, Form::ProductOfSums}) {
                const DesignCover cover = Minimise::MinimalDesign(design, form, options);
                ASSERT_TRUE(Meets(cover, values, design.variables)) << "seed " << seed << " n " << n << " design " << k;
                ASSERT_EQ(cover.outputs.size(), outputs);
            }
        }
    }
    EXPECT_GT(designs, 1000);
}

// Single outputs up to 5 variables with don't-cares, and two or three
// outputs up to 3 variables: as few distinct products and literals as the
// exhaustive search finds, proven.
TEST(Design, MinimaMatchAnExhaustiveSearch)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    const struct {
        int n;
        std::size_t outputs;
        int trials;
    } cases[] = {{2, 1, 40}, {3, 1, 60}, {4, 1, 100}, {5, 1, 40}, {2, 2, 40}, {3, 2, 60}, {3, 3, 30}};
    for (const auto &[n, outputs, trials] : cases)
        for (int trial = 0; trial < trials; ++trial) {
            std::vector<std::vector<Value>> values;
            for (std::size_t o = 0; o < outputs; ++o) values.push_back(RandomValues(n, rng, 3));
            const Design design = DesignOf(values, n, Rest::Zero);
            for (Form form : {Form::SumOfProducts, Form::ProductOfSums}) {
                const DesignCover cover = Minimise::MinimalDesign(design, form);
                std::vector<std::vector<Value>> sop = values;
                if (form == Form::ProductOfSums)
                    for (auto &output : sop)
                        for (Value &v : output) v = v == One ? Zero : v == Zero ? One : DontCare;
                EXPECT_TRUE(cover.proven);
                EXPECT_EQ(SizeOf(cover), Exhaustive(sop, n).Minimum()) << "seed " << seed << " n " << n << " outputs " << outputs;
                ASSERT_TRUE(Meets(cover, values, design.variables)) << "seed " << seed;
            }
        }
}

// Any 4-input, 2-output design is proven minimal within the default budget.
TEST(Design, SmallDesignsAreProven)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int trial = 0; trial < 100; ++trial) {
        const std::vector<std::vector<Value>> values{RandomValues(4, rng, 2), RandomValues(4, rng, 2)};
        const DesignCover cover = Minimise::MinimalDesign(DesignOf(values, 4, Rest::Zero), Form::SumOfProducts);
        EXPECT_TRUE(cover.proven) << "seed " << seed;
    }
}

// Minterms listed as values: ones, then don't-cares, the rest zero.
std::vector<Value> Listed(int n, std::initializer_list<int> ones, std::initializer_list<int> dontCares)
{
    std::vector<Value> values(std::size_t{1} << n, Zero);
    for (int m : ones) values[static_cast<std::size_t>(m)] = One;
    for (int m : dontCares) values[static_cast<std::size_t>(m)] = DontCare;
    return values;
}

struct Known {
    const char *name;
    std::vector<std::vector<Value>> outputs;
    Size minimum;
};

// Textbook designs over abcd (a the most significant bit): the seven
// segments of a BCD decoder (codes 10 to 15 don't care), each alone; a map
// with don't-cares; two outputs that share a product no one of them would
// take alone (a'c + bc and bc' + ab: 4 products apart, 3 together); the
// 2-bit comparator a1a0 ? b1b0 (A>B, A=B, A<B), whose outputs share nothing.
const std::initializer_list<int> BcdUnused = {10, 11, 12, 13, 14, 15};
const Known KnownMinima[] = {
    {"segment a", {Listed(4, {0, 2, 3, 5, 6, 7, 8, 9}, BcdUnused)}, {4, 6}},
    {"segment b", {Listed(4, {0, 1, 2, 3, 4, 7, 8, 9}, BcdUnused)}, {3, 5}},
    {"segment c", {Listed(4, {0, 1, 3, 4, 5, 6, 7, 8, 9}, BcdUnused)}, {3, 3}},
    {"segment d", {Listed(4, {0, 2, 3, 5, 6, 8, 9}, BcdUnused)}, {5, 10}},
    {"segment e", {Listed(4, {0, 2, 6, 8}, BcdUnused)}, {2, 4}},
    {"segment f", {Listed(4, {0, 4, 5, 6, 8, 9}, BcdUnused)}, {4, 7}},
    {"segment g", {Listed(4, {2, 3, 4, 5, 6, 8, 9}, BcdUnused)}, {4, 7}},
    {"ones 1,3,7,11,15, don't cares 0,2,5", {Listed(4, {1, 3, 7, 11, 15}, {0, 2, 5})}, {2, 4}},
    {"a'c + bc alone", {Listed(3, {1, 3, 7}, {})}, {2, 4}},
    {"bc' + ab alone", {Listed(3, {2, 6, 7}, {})}, {2, 4}},
    {"a'c + bc with bc' + ab", {Listed(3, {1, 3, 7}, {}), Listed(3, {2, 6, 7}, {})}, {3, 7}},
    {"comparator",
     {Listed(4, {4, 8, 9, 12, 13, 14}, {}), Listed(4, {0, 5, 10, 15}, {}), Listed(4, {1, 2, 3, 6, 7, 11}, {})},
     {10, 32}},
};

TEST(Design, KnownMinima)
{
    for (const Known &known : KnownMinima) {
        const int n = std::countr_zero(known.outputs[0].size());
        const Design design = DesignOf(known.outputs, n, Rest::Zero);
        const DesignCover cover = Minimise::MinimalDesign(design, Form::SumOfProducts);
        EXPECT_TRUE(cover.proven) << known.name;
        EXPECT_EQ(SizeOf(cover), known.minimum) << known.name;
        EXPECT_EQ(Exhaustive(known.outputs, n).Minimum(), known.minimum) << known.name;
        EXPECT_TRUE(Meets(cover, known.outputs, design.variables)) << known.name;
    }
}

// Each output uses only the shared products it needs, in reading order,
// and prints as Minimal's covers do.
TEST(Design, OutputsUseWhatTheyNeed)
{
    const std::vector<std::vector<Value>> outputs{Listed(3, {1, 3, 7}, {}), Listed(3, {2, 6, 7}, {}), Listed(3, {7}, {}),
                                                  Listed(3, {}, {0, 1}), Listed(3, {0, 1, 2, 3, 4, 5, 6, 7}, {})};
    const DesignCover cover = Minimise::MinimalDesign(DesignOf(outputs, 3, Rest::Zero), Form::SumOfProducts);
    EXPECT_EQ(Minimise::Text(cover.CoverOf(0), "abc"), "a&b&c|!a&c");
    EXPECT_EQ(Minimise::Text(cover.CoverOf(1), "abc"), "a&b&c|b&!c");
    EXPECT_EQ(Minimise::Text(cover.CoverOf(2), "abc"), "a&b&c");
    EXPECT_EQ(Minimise::Text(cover.CoverOf(3), "abc"), "a&!a");
    EXPECT_EQ(Minimise::Text(cover.CoverOf(4), "abc"), "a|!a");
    EXPECT_EQ(cover.terms.size(), 3u);
    const DesignCover sums = Minimise::MinimalDesign(DesignOf({outputs[0]}, 3, Rest::Zero), Form::ProductOfSums);
    EXPECT_EQ(Minimise::Text(sums.CoverOf(0), "abc"), "(!a|b)&c");
}

// 62 variables, 300 random rows listed: the other rows zero (ones listed) or
// one (zeros listed). Answered without a table, checked row by row here.
TEST(Design, SparseFunctionsOfManyVariables)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    const std::string variables = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int n = 62;
    std::set<std::uint64_t> listed;
    while (listed.size() < 300) listed.insert(rng() >> 2);
    for (const Rest rest : {Rest::Zero, Rest::One}) {
        OutputSpec output;
        output.rest = rest;
        for (std::uint64_t m : listed) (rest == Rest::Zero ? output.ones : output.zeros).push_back(Minimise::MintermTerm(m, n));
        const Design design{variables, {output}};
        ASSERT_EQ(Minimise::Validate(design), std::nullopt);
        for (Form form : {Form::SumOfProducts, Form::ProductOfSums}) {
            // Many zeros and the rest one, in both readings: the same work, once.
            if (rest == Rest::Zero && form == Form::ProductOfSums) continue;
            const DesignCover cover = Minimise::MinimalDesign(design, form);
            const TableEngine table(Minimise::Text(cover.CoverOf(0), variables), variables);
            ASSERT_TRUE(table.Ok());
            const std::uint64_t all = (std::uint64_t{1} << n) - 1;
            const bool listedValue = rest == Rest::Zero;
            for (std::uint64_t m : listed) ASSERT_EQ(table.RowValue(all ^ m), listedValue) << "seed " << seed << " minterm " << m;
            for (int k = 0; k < 2000; ++k) {
                const std::uint64_t m = rng() >> 2;
                if (!listed.contains(m)) {
                    ASSERT_EQ(table.RowValue(all ^ m), !listedValue) << "seed " << seed << " minterm " << m;
                }
            }
            // The listed rows are never neighbours: each is a prime of its own.
            if ((rest == Rest::Zero) == (form == Form::SumOfProducts)) {
                EXPECT_TRUE(cover.proven);
                EXPECT_EQ(SizeOf(cover), (Size{300, 300 * n}));
            }
        }
    }
}

// Thousands of random rows over 62 variables: the cubes and the check of
// the answer stay within the budget of work (a single formula of every row
// once left the solver an unbounded search), the check's steps counted in
// its own budget; the rows are never neighbours, so each is a prime of its
// own and the answer is proven.
TEST(Design, ManySparseRowsStayWithinTheBudget)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    const std::string variables = Letters + "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int n = 62;
    std::set<std::uint64_t> listed;
    while (listed.size() < 3500) listed.insert(rng() >> 2);
    OutputSpec output;
    for (std::uint64_t m : listed) output.ones.push_back(Minimise::MintermTerm(m, n));
    const Design design{variables, {output}};
    Minimise::Options options;
    std::vector<std::string> checks; // the check's reports of its share of steps
    options.progress = [&](const std::string &text) {
        if (text.starts_with("check: ") && text.ends_with("% of the work budget")) checks.push_back(text);
    };
    const DesignCover cover = Minimise::MinimalDesign(design, Form::SumOfProducts, options);
    EXPECT_TRUE(cover.proven) << "seed " << seed;
    EXPECT_EQ(SizeOf(cover), (Size{3500, 3500 * n})) << "seed " << seed;
    ASSERT_FALSE(checks.empty()); // its steps are counted
    EXPECT_EQ(checks.back(), "check: 0% of the work budget") << "seed " << seed; // 3,500 rows: a few million steps
}

// Past the table, a cover is proven minimal when every product holds a one
// that no other prime holds, or when it has as many products as ones that
// share no implicant and no more literals than those ones' implicants need:
// functions of 5 variables placed in a corner of 23 or 40 (the other
// variables false, or don't care in every fourth trial), against the
// exhaustive minimum with, when they are false, a literal for each other
// variable added per product.
TEST(Design, EssentialCoversPastTheTableAreProven)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    const struct {
        int n;
        std::vector<int> ones;
        bool proven;
        Size size;
    } known[] = {
        {40, {0, 1}, true, {1, 39}},
        {24, {0, 1, 2}, true, {2, 46}},
        {23, {1, 2, 3, 4, 5, 6}, false, {3, 3 * 22}}, // a cycle of primes, none essential: 4 products found
        // Every row of four variables but 1111: the ones that tell each
        // product apart come late among its rows, but 0111, 1011, 1101 and
        // 1110 share no implicant, and each needs 20 literals.
        {23, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, true, {4, 4 * 20}},
    };
    const std::string all = Letters + "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const auto &c : known) {
        OutputSpec output;
        for (int m : c.ones) output.ones.push_back(Minimise::MintermTerm(static_cast<std::uint64_t>(m), c.n));
        const DesignCover cover = Minimise::MinimalDesign({all.substr(0, static_cast<std::size_t>(c.n)), {output}}, Form::SumOfProducts);
        EXPECT_EQ(cover.proven, c.proven) << c.n << " variables";
        if (c.proven) EXPECT_EQ(SizeOf(cover), c.size) << c.n << " variables";
        EXPECT_GE(SizeOf(cover).products, c.size.products);
    }
    int proven = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int corner = 5, n = trial % 2 ? 23 : 40;
        // Each row a one with chance 1/4, in every third trial a don't-care with chance 1/8.
        std::vector<Value> values(std::size_t{1} << corner, Zero);
        for (Value &v : values) v = rng() % 4 == 0 ? One : (trial % 3 == 0 && rng() % 8 == 0) ? DontCare : Zero;
        OutputSpec output;
        const bool othersFree = trial % 4 == 3; // the rows outside the corner don't care
        if (othersFree) output.rest = Minimise::Rest::DontCare;
        for (std::uint64_t m = 0; m < values.size(); ++m)
            if (values[m] != Zero || othersFree)
                (values[m] == One ? output.ones : values[m] == Zero ? output.zeros : output.dontCares).push_back(Minimise::MintermTerm(m, n));
        if (output.ones.empty()) continue;
        const DesignCover cover = Minimise::MinimalDesign({all.substr(0, static_cast<std::size_t>(n)), {output}}, Form::SumOfProducts);
        Size least = Exhaustive({values}, corner).Minimum();
        if (!othersFree) least.literals += static_cast<int>(least.products) * (n - corner);
        if (cover.proven) {
            ++proven;
            EXPECT_EQ(SizeOf(cover), least) << "seed " << seed << " trial " << trial;
        }
        EXPECT_GE(SizeOf(cover).products, least.products) << "seed " << seed << " trial " << trial;
    }
    EXPECT_GT(proven, 10) << "seed " << seed;
}

// Random cubes over 30 variables (ones, zeros and don't-cares, any rest, two
// outputs) past the table's reach: each output's formula holds its ones and
// none of its zeros, at rows drawn inside each listed cube and anywhere.
TEST(Design, CubesPastTheTable)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    const int n = 30;
    const std::string variables = Letters.substr(0, 26) + "ABCD";
    auto cube = [&] {
        Term term;
        for (int i = 0; i < n; ++i)
            if (rng() % 8 != 0) {
                term.mask |= std::uint64_t{1} << i;
                if (rng() & 1) term.positive |= std::uint64_t{1} << i;
            }
        return term;
    };
    // A row (as a table row) inside TERM, the free variables drawn at random.
    auto rowIn = [&](const Term &term) {
        std::uint64_t minterm = 0;
        for (int i = 0; i < n; ++i) {
            const bool value = (term.mask >> i) & 1 ? (term.positive >> i) & 1 : rng() & 1;
            if (value) minterm |= std::uint64_t{1} << (n - 1 - i);
        }
        return ((std::uint64_t{1} << n) - 1) ^ minterm;
    };
    auto in = [&](const std::vector<Term> &cubes, std::uint64_t row) {
        const Term full = Minimise::MintermTerm(((std::uint64_t{1} << n) - 1) ^ row, n);
        return std::any_of(cubes.begin(), cubes.end(), [&](const Term &t) { return ((full.positive ^ t.positive) & t.mask) == 0; });
    };
    for (int trial = 0; trial < 12; ++trial) {
        Design design{variables, {}};
        for (int o = 0; o < 2; ++o) {
            OutputSpec &output = design.outputs.emplace_back();
            output.rest = static_cast<Rest>(rng() % 3);
            for (int k = 0; k < 40; ++k) (k % 3 == 0 ? output.ones : k % 3 == 1 ? output.zeros : output.dontCares).push_back(cube());
        }
        if (Minimise::Validate(design)) continue;
        for (Form form : {Form::SumOfProducts, Form::ProductOfSums}) {
            const DesignCover cover = Minimise::MinimalDesign(design, form);
            for (std::size_t o = 0; o < 2; ++o) {
                const OutputSpec &output = design.outputs[o];
                const TableEngine table(Minimise::Text(cover.CoverOf(o), variables), variables);
                ASSERT_TRUE(table.Ok());
                std::vector<std::uint64_t> rows;
                for (const auto *list : {&output.ones, &output.zeros, &output.dontCares})
                    for (const Term &t : *list) rows.push_back(rowIn(t));
                for (int k = 0; k < 100; ++k) rows.push_back(rowIn(Term{}));
                for (std::uint64_t row : rows) {
                    const bool zero = in(output.zeros, row), one = in(output.ones, row), dontCare = in(output.dontCares, row);
                    const bool rest = !zero && !one && !dontCare;
                    if (zero || (rest && output.rest == Rest::Zero)) {
                        ASSERT_FALSE(table.RowValue(row)) << "seed " << seed << " trial " << trial << " output " << o;
                    }
                    if (one || (rest && output.rest == Rest::One)) {
                        ASSERT_TRUE(table.RowValue(row)) << "seed " << seed << " trial " << trial << " output " << o;
                    }
                }
            }
        }
    }
}

// With no variables there is one row: every output is a constant.
TEST(Design, NoVariablesAtAll)
{
    const OutputSpec yes{"", {Term{}}, {}, {}, Rest::Zero}, no{"", {}, {Term{}}, {}, Rest::One}, either{"", {}, {}, {Term{}}, Rest::Zero};
    const Design design{"", {yes, no, either}};
    ASSERT_EQ(Minimise::Validate(design), std::nullopt);
    for (Form form : {Form::SumOfProducts, Form::ProductOfSums}) {
        const DesignCover cover = Minimise::MinimalDesign(design, form);
        EXPECT_EQ(Minimise::Text(cover.CoverOf(0), ""), "!!");
        EXPECT_EQ(Minimise::Text(cover.CoverOf(1), ""), "!");
        EXPECT_TRUE(cover.outputs[2].constant.has_value());
        EXPECT_TRUE(cover.terms.empty() && cover.proven);
    }
}

TEST(Design, ValidateNamesTheFirstFault)
{
    auto minterms = [](std::initializer_list<std::uint64_t> list, int n) {
        std::vector<Term> terms;
        for (std::uint64_t m : list) terms.push_back(Minimise::MintermTerm(m, n));
        return terms;
    };
    OutputSpec clashOne{"Y", minterms({1, 5}, 3), {}, {Term{2, 0}}, Rest::Zero}; // 5 = a!bc; dc: !b
    OutputSpec clashZero{"Z", minterms({3}, 3), {Term{1 | 4, 4}}, {}, Rest::Zero}; // zeros: c&!a: 1 and 3
    const struct {
        Design design;
        const char *message;
    } cases[] = {
        {{"abc", {clashOne}}, "minterm 1 is both a one and a don't care"},
        {{"abc", {OutputSpec{}, clashOne}}, "minterm 1 is both a one and a don't care in output Y"},
        {{"abc", {clashZero, OutputSpec{}}}, "minterm 3 is both a one and a zero in output Z"},
        {{"aba", {}}, "variable a is repeated"},
        {{"a-b", {}}, "- is not a variable character"},
        {{std::string(63, 'a'), {}}, "at most 62 variables, not 63"},
        {{"ab", {OutputSpec{"", minterms({5}, 3), {}, {}, Rest::Zero}}}, "a row has more than the 2 variables"},
        {{"ab", {}}, "there is no output"},
    };
    for (const auto &c : cases) EXPECT_EQ(Minimise::Validate(c.design), std::optional<std::string>(c.message));
    EXPECT_EQ(Minimise::Validate({"abc", {OutputSpec{"", minterms({1, 5}, 3), minterms({0}, 3), {}, Rest::One}}}), std::nullopt);
}

TEST(Design, MintermNumbering)
{
    EXPECT_EQ(Minimise::MintermTerm(5, 3), (Term{7, 1 | 4})); // a!bc: a is bit 2 of the number
    EXPECT_EQ(Minimise::MintermOf(Minimise::MintermTerm(0x2A5, 10), 10), 0x2A5u);
}

TEST(Design, StopRaisesCancelled)
{
    const std::atomic<bool> stopped{true};
    Minimise::Options options;
    options.stop = &stopped;
    const Design design = DesignOf({Listed(3, {1, 3, 7}, {})}, 3, Rest::Zero);
    EXPECT_THROW(Minimise::MinimalDesign(design, Form::SumOfProducts, options), Minimise::Cancelled);
}

// How far the exact method reaches with the default budget: for random
// designs (each row one or zero, one in eight don't care) of so many inputs
// and outputs, how many are proven minimal, and the longest run. Run by hand
// in a release build: --gtest_also_run_disabled_tests --gtest_filter=*Reach*
TEST(Design, DISABLED_ReachOfTheExactMethod)
{
    std::mt19937_64 rng(1);
    constexpr int Samples = 3;
    std::cout << "inputs outputs proven longest(s)\n";
    for (int n = 4; n <= 12; ++n)
        for (std::size_t outputs : {1, 2, 3, 4, 6, 8}) {
            int proven = 0;
            double longest = 0;
            for (int k = 0; k < Samples; ++k) {
                std::vector<std::vector<Value>> values;
                for (std::size_t o = 0; o < outputs; ++o) values.push_back(RandomValues(n, rng, 1));
                const auto start = std::chrono::steady_clock::now();
                proven += Minimise::MinimalDesign(DesignOf(values, n, Rest::Zero), Form::SumOfProducts).proven;
                longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            std::cout << n << " " << outputs << " " << proven << "/" << Samples << " " << longest << std::endl;
        }
}

} // namespace
