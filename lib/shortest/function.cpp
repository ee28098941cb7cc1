#include "function.h"

namespace Shortest {

Function EmptyFunction(std::string vars)
{
    const std::size_t rows = std::size_t{1} << vars.size();
    return Function{std::move(vars), std::vector<std::uint64_t>((rows + 63) / 64)};
}

namespace {

std::uint64_t RowMask(int n)
{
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

Function Function::Reduced() const
{
    Function r = *this;
    for (int p = r.Count() - 1; p >= 0; --p) {
        Function zero = r.Cofactor(p, false);
        if (zero == r.Cofactor(p, true)) r = std::move(zero);
    }
    return r;
}

} // namespace Shortest
