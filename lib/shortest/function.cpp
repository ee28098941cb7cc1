/*
 * Does the truth-table arithmetic for the searches past four variables, on tables packed into
 * 64-bit words. Its operations return a new table and leave their operands as they were. Given
 * operands whose bits past 2^n are zero, they keep them so, which the word-by-word comparisons
 * rely on. Reduced and ExclusiveGroups combine these operations to find which positions matter and
 * which interact.
 */
#include "function.h"

#include <utility>

namespace Shortest {

Function EmptyFunction(std::string vars)
{
    // Counted before VARS is moved from.
    const std::size_t rows = std::size_t{1} << vars.size();
    return Function{std::move(vars), std::vector<std::uint64_t>((rows + 63) / 64)};
}

namespace {

std::uint64_t RowMask(int n)
{
    // Three variables give 0xFF; from six on the table fills whole words, and a shift by 64 would
    // be undefined.
    return n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
}

} // namespace

bool Function::Constant(bool value) const
{
    const std::uint64_t full = RowMask(Count());
    for (std::uint64_t w : bits)
        if (w != (value ? full : 0)) return false;
    return true;
}

Function Function::Cofactor(int p, bool value) const
{
    std::string rest = vars;
    rest.erase(static_cast<std::size_t>(p), 1);
    Function r = EmptyFunction(rest);
    const std::uint64_t rows = std::uint64_t{1} << rest.size();
    const std::uint64_t low = (std::uint64_t{1} << p) - 1;
    for (std::uint64_t m = 0; m < rows; ++m) {
        // Opens a gap at bit P and puts VALUE there: with p = 1, m = 3 reads row 7 for true, 5 for
        // false.
        const std::uint64_t from = (m & low) | ((m & ~low) << 1) | (value ? std::uint64_t{1} << p : 0);
        if (Bit(from)) r.bits[m >> 6] |= std::uint64_t{1} << (m & 63);
    }
    return r;
}

Function Function::Not() const
{
    Function r = *this;
    const std::uint64_t full = RowMask(Count());
    for (std::uint64_t &w : r.bits) w = ~w & full;
    return r;
}

Function Function::Flipped(int p) const
{
    Function r = *this;
    if (p >= 6) {
        // Whole words trade places: p = 7 swaps words 0 and 2, 1 and 3.
        const std::size_t step = std::size_t{1} << (p - 6);
        for (std::size_t w = 0; w < r.bits.size(); ++w)
            if (!(w & step)) std::swap(r.bits[w], r.bits[w | step]);
        return r;
    }
    static constexpr std::uint64_t Low[6] = {0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
                                             0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF};
    const int shift = 1 << p;
    for (std::uint64_t &w : r.bits) w = (w & Low[p]) << shift | (w >> shift & Low[p]);
    return r;
}

Function Function::And(const Function &other) const
{
    Function r = *this;
    for (std::size_t w = 0; w < r.bits.size(); ++w) r.bits[w] &= other.bits[w];
    return r;
}

Function Function::Xor(const Function &other) const
{
    Function r = *this;
    for (std::size_t w = 0; w < r.bits.size(); ++w) r.bits[w] ^= other.bits[w];
    return r;
}

std::vector<std::vector<int>> ExclusiveGroups(const Function &f)
{
    const int n = f.Count();
    std::vector<int> group(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) group[static_cast<std::size_t>(p)] = p;
    const auto root = [&](int p) {
        while (group[static_cast<std::size_t>(p)] != p) p = group[static_cast<std::size_t>(p)];
        return p;
    };
    std::vector<Function> changed; // what flipping each position changes
    for (int p = 0; p < n; ++p) changed.push_back(f.Xor(f.Flipped(p)));
    // Interaction is symmetric, so p < q covers each pair. In a+b&c the change of a is constant
    // and that of b is c, giving {a} and {b, c}.
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (root(p) != root(q) && changed[static_cast<std::size_t>(p)] != changed[static_cast<std::size_t>(p)].Flipped(q))
                group[static_cast<std::size_t>(root(q))] = root(p);
    std::vector<std::vector<int>> groups;
    std::vector<int> index(static_cast<std::size_t>(n), -1);
    // Ascending order keeps each group sorted, as the caller's binary search needs.
    for (int p = 0; p < n; ++p) {
        int &i = index[static_cast<std::size_t>(root(p))];
        if (i < 0) i = static_cast<int>(groups.size()), groups.emplace_back();
        groups[static_cast<std::size_t>(i)].push_back(p);
    }
    return groups;
}

Function Function::Reduced() const
{
    Function r = *this;
    // From the top down, so dropping a position leaves the indexes still to be tried unchanged.
    for (int p = r.Count() - 1; p >= 0; --p) {
        Function zero = r.Cofactor(p, false);
        if (zero == r.Cofactor(p, true)) r = std::move(zero);
    }
    return r;
}

} // namespace Shortest
