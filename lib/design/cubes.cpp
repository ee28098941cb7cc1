/*
 * Does set arithmetic on cubes, each a mask of fixed variables and their values, and turns blocks
 * of row numbers into cubes and back. Variable i is bit i of a cube but counts from the top bit of
 * a row number, so each passage between the two goes through Reversed. Complement and Subtract
 * both rest on ComplementWithin, which halves a context until each part is wholly covered or
 * wholly free. DontCaresWin uses Subtract to take don't cares out of an output's ones and zeros.
 */
#include "cubes.h"

#include <array>

namespace DesignIo {

using Minimise::Term;

namespace {

// Bit i of X moved to bit N − 1 − i: a row number's bits in variable order
// and back.
std::uint64_t Reversed(std::uint64_t x, int n)
{
    std::uint64_t r = 0;
    for (int i = 0; i < n; ++i)
        if ((x >> i) & 1) r |= std::uint64_t{1} << (n - 1 - i);
    return r;
}

std::uint64_t AllOf(int n)
{
    // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own.
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

bool Disjoint(const Term &a, const Term &b)
{
    // Two cubes share no row exactly when some variable is fixed by both to different values.
    return ((a.mask & b.mask) & (a.positive ^ b.positive)) != 0;
}

// Whether every row of INNER lies in OUTER.
bool Covers(const Term &outer, const Term &inner)
{
    return (outer.mask & ~inner.mask) == 0 && !Disjoint(outer, inner);
}

// The rows of CONTEXT in none of CUBES (each of which meets it), split on the
// variable that the most cubes fix and the context leaves free.
void ComplementWithin(const std::vector<Term> &cubes, const Term &context, std::vector<Term> &out)
{
    if (cubes.empty()) {
        out.push_back(context);
        return;
    }
    std::array<int, 64> fixing{};
    for (const Term &cube : cubes) {
        // One covering cube leaves nothing to report. Past this loop each cube fixes at least one
        // variable that the context leaves free, so the split below is always on a free variable
        // and the recursion ends.
        if (Covers(cube, context)) return;
        for (std::uint64_t free = cube.mask & ~context.mask; free != 0; free &= free - 1)
            ++fixing[static_cast<std::size_t>(__builtin_ctzll(free))];
    }
    int split = 0;
    for (int v = 1; v < 64; ++v)
        if (fixing[static_cast<std::size_t>(v)] > fixing[static_cast<std::size_t>(split)]) split = v;
    const std::uint64_t bit = std::uint64_t{1} << split;
    // The halves differ in the split variable, which keeps the results disjoint. For the single
    // cube 11 the outcome is 0- and then 10. Cubes that miss a half are dropped to keep the rule
    // that each one meets its context.
    for (const bool value : {false, true}) {
        const Term half{context.mask | bit, context.positive | (value ? bit : 0)};
        std::vector<Term> meeting;
        for (const Term &cube : cubes)
            if (!Disjoint(cube, half)) meeting.push_back(cube);
        ComplementWithin(meeting, half, out);
    }
}

// Calls PAINT with every row of CUBE over N variables.
template <typename Paint>
void ForEachRow(const Term &cube, int n, Paint paint)
{
    const std::uint64_t base = Reversed(cube.positive & cube.mask, n);
    const std::uint64_t free = Reversed(~cube.mask & AllOf(n), n);
    std::uint64_t subset = 0;
    do {
        paint(base | subset);
        // Steps through the subsets of free in rising order and returns to 0 after the last. With
        // free = 101 the subsets are 000, 001, 100, 101. A cube with no free variable is painted
        // once.
        subset = (subset - free) & free;
    } while (subset != 0);
}

} // namespace

// With n = 4, base 4 and two free bits, 4 >> 2 = 01 fixes the first variable to 0 and the second
// to 1: 01--, rows 4 to 7.
Term BlockCube(std::uint64_t base, int freeBits, int n)
{
    const int fixed = n - freeBits;
    const std::uint64_t mask = AllOf(fixed);
    return {mask, Reversed(base >> freeBits, fixed) & mask};
}

std::vector<Term> RangeCubes(std::uint64_t first, std::uint64_t last, int n)
{
    std::vector<Term> cubes;
    // Rows 5 to 10 over 4 variables become 5, 6-7, 8-9 and 10. FIRST must not exceed LAST, or last
    // - at would wrap around.
    for (std::uint64_t at = first;;) {
        int size = 0; // the largest aligned block from at that ends by last
        while (size < n && (at & ((std::uint64_t{2} << size) - 1)) == 0
               && (std::uint64_t{2} << size) - 1 <= last - at)
            ++size;
        cubes.push_back(BlockCube(at, size, n));
        const std::uint64_t end = at + ((std::uint64_t{1} << size) - 1);
        // Tested before moving on, so that a range ending at the largest row number does not
        // overflow.
        if (end >= last) return cubes;
        at = end + 1;
    }
}

std::vector<Term> Complement(const std::vector<Term> &cubes)
{
    std::vector<Term> out;
    // An empty Term fixes nothing, so it stands for all rows and every cube meets it.
    ComplementWithin(cubes, Term{}, out);
    return out;
}

std::vector<Term> Subtract(const std::vector<Term> &cubes, const std::vector<Term> &minus)
{
    std::vector<Term> out;
    for (const Term &cube : cubes) {
        std::vector<Term> meeting;
        for (const Term &m : minus)
            if (!Disjoint(m, cube)) meeting.push_back(m);
        // A cube that meets nothing in MINUS comes out unchanged. Pieces of one cube are disjoint,
        // but cubes that overlapped before may still overlap.
        ComplementWithin(meeting, cube, out);
    }
    return out;
}

std::optional<std::string> DontCaresWin(Minimise::OutputSpec &output)
{
    const auto meets = [&](const std::vector<Term> &cubes) {
        for (const Term &cube : cubes)
            for (const Term &dc : output.dontCares)
                if (!Disjoint(cube, dc)) return true;
        return false;
    };
    // Both tests run before either list changes. A list without an overlap is left as it is, so
    // its cubes are not split for nothing.
    const bool ones = meets(output.ones), zeros = meets(output.zeros);
    if (ones) output.ones = Subtract(output.ones, output.dontCares);
    if (zeros) output.zeros = Subtract(output.zeros, output.dontCares);
    if (!ones && !zeros) return std::nullopt;
    return DontCaresWinWarning(output.name, ones, zeros);
}

std::string DontCaresWinWarning(const std::string &name, bool ones, bool zeros)
{
    return "output " + name + ": rows both " + (ones && zeros ? "one or zero" : ones ? "one" : "zero")
           + " and don't care are don't cares";
}

std::string RowValues(const Minimise::OutputSpec &output, int n)
{
    const char rest = output.rest == Minimise::Rest::One ? '1' : output.rest == Minimise::Rest::Zero ? '0' : '-';
    std::string values(std::size_t{1} << n, rest);
    const auto paint = [&](const std::vector<Term> &cubes, char value) {
        for (const Term &cube : cubes) ForEachRow(cube, n, [&](std::uint64_t row) { values[row] = value; });
    };
    // Later paint wins, so the order sets the precedence: zero over one, and one over don't care.
    paint(output.dontCares, '-');
    paint(output.ones, '1');
    paint(output.zeros, '0');
    return values;
}

} // namespace DesignIo
