// Products as sets of table rows, and the budget of a search.
#include "internal.h"

#include <algorithm>
#include <bit>
#include <string>

namespace Minimise::Detail {

// Only a reference to the options is kept, so they must outlive the budget.
Budget::Budget(const Options &options, std::uint64_t steps) : options_(options), limit_(steps) {}

void Budget::Check() const
{
    if (Stopped()) throw Cancelled();
}

// The stop flag is tested first, so a cancelled call raises before its steps are counted.
bool Budget::Expired(std::uint64_t steps)
{
    Check();
    return Charge(steps);
}

bool Budget::Charge(std::uint64_t steps)
{
    spent_ += steps;
    // A zero limit must be ruled out before the division below; reports then come about every
    // fiftieth of the limit.
    if (spent_ >= nextReport_ && !phase_.empty() && limit_ > 0) {
        nextReport_ = spent_ + limit_ / 50;
        Report(phase_ + ": " + std::to_string(std::min<std::uint64_t>(100, spent_ * 100 / limit_)) + "% of the work budget");
    }
    return Spent();
}

bool Budget::Stopped() const { return options_.stop && options_.stop->load(std::memory_order_relaxed); }

void Budget::Phase(std::string name)
{
    phase_ = std::move(name);
    // Makes the next charge report the new phase at once, not after the old interval.
    nextReport_ = spent_;
}

void Budget::Report(const std::string &text) const
{
    if (options_.progress) options_.progress(text);
}

// Variable 0 is the highest bit of a row number, and a 0 bit there means the variable is true.
// With n = 3, mask 101 and positive 001 (binary) give fixed 101 and value 001: rows 1 and 3.
RowCube RowsOf(const Term &term, int n)
{
    RowCube cube;
    for (std::uint64_t m = term.mask; m; m &= m - 1) {
        const int i = std::countr_zero(m);
        const std::uint64_t bit = std::uint64_t{1} << (n - 1 - i);
        cube.fixed |= bit;
        if (!((term.positive >> i) & 1)) cube.value |= bit;
    }
    return cube;
}

Term TermOf(std::uint64_t fixed, std::uint64_t value, int n)
{
    Term term;
    for (std::uint64_t m = fixed; m; m &= m - 1) {
        const int p = std::countr_zero(m);
        const std::uint64_t bit = std::uint64_t{1} << (n - 1 - p);
        term.mask |= bit;
        if (!((value >> p) & 1)) term.positive |= bit;
    }
    return term;
}

namespace {

// Of the 64 positions of a word, those j with (j & fixed) == value (6 bits).
std::uint64_t WordMask(std::uint64_t fixed, std::uint64_t value)
{
    // Ones[b] marks the positions in a word whose bit b is 1.
    static constexpr std::uint64_t Ones[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                              0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
    std::uint64_t mask = ~std::uint64_t{0};
    for (int b = 0; b < 6; ++b)
        if ((fixed >> b) & 1) mask &= ((value >> b) & 1) ? Ones[b] : ~Ones[b];
    return mask;
}

} // namespace

std::uint64_t RowSteps(const Term &term, int n) { return 1 + (std::uint64_t{1} << (n - term.Literals())) / 2; }
std::uint64_t InsideSteps(const Term &term, int n) { return 1 + (std::uint64_t{1} << (n - term.Literals())) / 64; }

bool Inside(const Term &term, const Function &f)
{
    const RowCube cube = RowsOf(term, f.n);
    // The low six row bits select positions within a word, the same in each word visited; the
    // higher bits select the words.
    std::uint64_t mask = WordMask(cube.fixed & 63, cube.value & 63);
    // A table under 64 rows keeps zeros past its end, which would otherwise fail the test.
    if (f.n < 6) mask &= (std::uint64_t{1} << f.Rows()) - 1;
    if (f.n <= 6) return (f.bits[0] & mask) == mask;
    const std::uint64_t free = ~(cube.fixed >> 6) & ((std::uint64_t{1} << (f.n - 6)) - 1);
    std::uint64_t s = 0;
    do {
        if ((f.bits[(cube.value >> 6) | s] & mask) != mask) return false;
        // Steps through the subsets of the free bits, the borrow skipping fixed ones: for free =
        // 101 (binary), s runs 0, 1, 4, 5, then 0 again, which ends the loop.
        s = (s - free) & free;
    } while (s != 0);
    return true;
}

void Include(const Term &term, Function &f)
{
    const RowCube cube = RowsOf(term, f.n);
    std::uint64_t mask = WordMask(cube.fixed & 63, cube.value & 63);
    // Keeps the bits past the last row zero, as whole-word comparisons of tables need.
    if (f.n < 6) mask &= (std::uint64_t{1} << f.Rows()) - 1;
    if (f.n <= 6) {
        f.bits[0] |= mask;
        return;
    }
    const std::uint64_t free = ~(cube.fixed >> 6) & ((std::uint64_t{1} << (f.n - 6)) - 1);
    std::uint64_t s = 0;
    do {
        f.bits[(cube.value >> 6) | s] |= mask;
        s = (s - free) & free;
    } while (s != 0);
}

// Products count in the high 32 bits and literals in the low: two products with five literals in
// total cost 2 * 2^32 + 5, less than any three products.
std::uint64_t Cost(const std::vector<Term> &terms)
{
    std::uint64_t cost = 0;
    for (const Term &term : terms) cost += Cost(term);
    return cost;
}

} // namespace Minimise::Detail
