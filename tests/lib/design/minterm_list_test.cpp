/*
 * Checks how row lists and variable names are read, how a range is split into cubes, and what
 * Complement and Subtract do to cubes. Where the row space is small, cubes are spread back into
 * row numbers and compared with rows written by hand or found by trying every row. Rows counts a
 * row once for each cube that holds it, so equal multisets also prove that no two cubes overlap
 * where the wanted rows are distinct. The random tests print their seed on failure.
 */
#include "design/minterm_list.h"
#include "design_rows.h"
#include "design_cases.h"
#include "random_formula.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using DesignIo::DesignError;

// The rows that the cubes hold, each counted as often as cubes hold it.
std::multiset<std::uint64_t> Rows(const std::vector<Minimise::Term> &cubes, int n)
{
    // The work is 2^n times the number of cubes, so n must stay small; the callers here keep it at
    // 10 or below.
    std::multiset<std::uint64_t> rows;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        for (const Minimise::Term &cube : cubes)
            if (RowIn(cube, row, n)) rows.insert(row);
    return rows;
}

} // namespace

TEST(MintermList, RowsAndRanges)
{
    struct Case {
        const char *list;
        int n;
        std::multiset<std::uint64_t> rows;
    };
    const Case cases[] = {
        {"0,2,5-7", 3, {0, 2, 5, 6, 7}},
        {" 1 , 3 ", 2, {1, 3}},
        {"3-3", 2, {3}},
        {"0-15", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"", 4, {}},
        {"  ", 4, {}},
        {"1,1", 1, {1, 1}},
        {"5 - 6", 3, {5, 6}},
    };
    for (const Case &c : cases) EXPECT_EQ(Rows(DesignIo::ParseRows(c.list, c.n), c.n), c.rows) << c.list;
    // Rows gives the same answer for one cube as for sixteen single rows, so the merging needs
    // this check of its own.
    EXPECT_EQ(DesignIo::ParseRows("0-15", 4).size(), 1u); // one cube of no literals
}

TEST(MintermList, Errors)
{
    struct Case {
        const char *list;
        int n;
        const char *error;
    };
    // A number out of range is quoted as typed, even when it is too long for 64 bits. For 0-16 the
    // message names only the end that does not fit, while a malformed item such as 5- is quoted
    // whole.
    const Case cases[] = {
        {"16", 4, "minterm 16 is out of range for 4 variables"},
        {"2", 1, "minterm 2 is out of range for 1 variable"},
        {"0-16", 4, "minterm 16 is out of range for 4 variables"},
        {"99999999999999999999999", 62, "minterm 99999999999999999999999 is out of range for 62 variables"},
        {"x", 4, "not a row number: x"},
        {"-1", 4, "not a row number: -1"},
        {"1.5", 4, "not a row number: 1.5"},
        {"5-", 4, "not a row number: 5-"},
        {"7-5", 4, "range 7-5 is backwards"},
        {"1,,2", 4, "a row number is missing in the list"},
        {"1,", 4, "a row number is missing in the list"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf([&] { DesignIo::ParseRows(c.list, c.n); }), c.error) << c.list;
}

TEST(MintermList, Variables)
{
    EXPECT_EQ(DesignIo::ParseVariables("abcd"), "abcd");
    EXPECT_EQ(DesignIo::ParseVariables("Z90a"), "Z90a");
    // In the last case the refused character is the blank itself, which is why the message has
    // three spaces in a row.
    const std::pair<const char *, const char *> errors[] = {
        {"", "no variables given"},
        {"aba", "variable a given twice"},
        {"a?", "not a variable: ? (variables are letters and digits)"},
        {"a b", "not a variable:   (variables are letters and digits)"},
    };
    for (const auto &[text, error] : errors)
        EXPECT_EQ(ErrorOf([&] { DesignIo::ParseVariables(text); }), error) << text;
}

// A range is a few disjoint blocks, however many rows it holds.
TEST(MintermList, RangesAreFewDisjointBlocks)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 300; ++i) {
        const int n = 1 + static_cast<int>(rng() % 10);
        std::uint64_t a = rng() % (std::uint64_t{1} << n), b = rng() % (std::uint64_t{1} << n);
        // A backwards range is an error in a list, so the ends are put in order before they are
        // used.
        if (b < a) std::swap(a, b);
        const auto cubes = DesignIo::RangeCubes(a, b, n);
        std::multiset<std::uint64_t> wanted;
        for (std::uint64_t row = a; row <= b; ++row) wanted.insert(row);
        ASSERT_EQ(Rows(cubes, n), wanted) << "seed " << seed << ": " << a << "-" << b << " over " << n;
        // Blocks can grow from the low end and shrink again towards the high end, at most n each
        // way. For example 1-6 over 3 variables is 1, 2-3, 4-5 and 6: four blocks, within the
        // limit of six.
        EXPECT_LE(cubes.size(), static_cast<std::size_t>(2 * n)) << "seed " << seed;
    }
    // Rows cannot walk 2^40 rows, so the block count and the two rows on either side of the
    // range's end are tested instead.
    const auto wide = DesignIo::ParseRows("0-1000000", 40);
    EXPECT_LE(wide.size(), 80u);
    EXPECT_TRUE(RowInAny(wide, 1000000, 40));
    EXPECT_FALSE(RowInAny(wide, 1000001, 40));
    const auto top = DesignIo::ParseRows("4611686018427387903", 62); // 2^62 - 1: every variable true
    EXPECT_EQ(top.front().positive, (std::uint64_t{1} << 62) - 1);
}

TEST(Cubes, ComplementSubtractAndRowValues)
{
    const std::uint64_t seed = TestSeed();
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 300; ++i) {
        const int n = 1 + static_cast<int>(rng() % 8);
        std::vector<Minimise::Term> cubes;
        for (std::uint64_t k = rng() % 6; k > 0; --k) cubes.push_back(RandomCube(rng, n));
        std::multiset<std::uint64_t> outside;
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
            if (!RowInAny(cubes, row, n)) outside.insert(row);
        // Compared as multisets, so the complement's cubes must be disjoint. With no cubes at all,
        // the complement must hold each of the 2^n rows once.
        ASSERT_EQ(Rows(DesignIo::Complement(cubes), n), outside) << "seed " << seed;
        std::vector<Minimise::Term> minus;
        for (std::uint64_t k = rng() % 4; k > 0; --k) minus.push_back(RandomCube(rng, n));
        std::set<std::uint64_t> left;
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
            if (RowInAny(cubes, row, n) && !RowInAny(minus, row, n)) left.insert(row);
        const std::multiset<std::uint64_t> subtracted = Rows(DesignIo::Subtract(cubes, minus), n);
        // The random cubes may overlap, so what is left of them may hold a row more than once.
        // Only the set of rows is fixed, hence the conversion.
        ASSERT_EQ(std::set<std::uint64_t>(subtracted.begin(), subtracted.end()), left) << "seed " << seed;

        const Minimise::Design design = RandomDesign(rng, n, 1);
        ASSERT_EQ(DesignIo::RowValues(design.outputs[0], n), ValuesOf(design.outputs[0], n)) << "seed " << seed;
    }
}
