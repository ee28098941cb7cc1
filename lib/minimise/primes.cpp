// Prime implicants from the table's bits by splitting on the first variable x:
// with f1, f0 the halves of the table where x is true and false,
//   primes(f) = primes(f1 & f0) + x.(primes(f1) - primes(f1 & f0))
//                               + !x.(primes(f0) - primes(f1 & f0)),
// since a prime of f1 that implies f0 is a prime of f1 & f0 and the other way
// round. Sub-tables that recur are looked up; for random functions f1 & f0
// soon becomes false, so far fewer than 3^n tables are visited.
#include "internal.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Minimise::Detail {

namespace {

using Table = std::vector<std::uint64_t>; // a sub-table over the last r variables

bool Less(const Term &a, const Term &b)
{
    return a.mask != b.mask ? a.mask < b.mask : a.positive < b.positive;
}

bool IsZero(const Table &t)
{
    return std::all_of(t.begin(), t.end(), [](std::uint64_t w) { return w == 0; });
}

bool IsFull(const Table &t, int r)
{
    if (r < 6) return t[0] == (std::uint64_t{1} << (std::uint64_t{1} << r)) - 1;
    return std::all_of(t.begin(), t.end(), [](std::uint64_t w) { return w == ~std::uint64_t{0}; });
}

// The halves where the first of the r variables is true and false.
std::pair<Table, Table> Halves(const Table &t, int r)
{
    if (r > 6) {
        const auto middle = t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2);
        return {Table(t.begin(), middle), Table(middle, t.end())};
    }
    const unsigned half = 1u << (r - 1);
    const std::uint64_t low = (std::uint64_t{1} << half) - 1;
    return {Table{t[0] & low}, Table{(t[0] >> half) & low}};
}

Table And(const Table &a, const Table &b)
{
    Table c(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) c[i] = a[i] & b[i];
    return c;
}

// Those of A (sorted) not in B (sorted), with one literal of variable D added.
void AddWithLiteral(const std::vector<Term> &a, const std::vector<Term> &b, int d, bool positive,
                    std::vector<Term> &out)
{
    const std::uint64_t bit = std::uint64_t{1} << d;
    std::vector<Term> rest;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest), Less);
    for (Term &term : rest) {
        term.mask |= bit;
        if (positive) term.positive |= bit;
    }
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), rest.begin(), rest.end());
    std::inplace_merge(out.begin(), out.begin() + middle, out.end(), Less);
}

// The steps of a prime in a list built (found, merged, kept), and of a
// sub-table looked up (and later freed).
constexpr std::uint64_t PrimeSteps = 32, CallSteps = 96;

class PrimeMaker {
public:
    PrimeMaker(int n, Budget &budget, std::size_t cap) : n_(n), budget_(budget), cap_(cap) {}

    const std::vector<Term> &Of(const Table &t, int r)
    {
        static const std::vector<Term> none, everything{Term{}};
        if (IsZero(t)) return none;
        if (IsFull(t, r)) return everything;
        if (budget_.Expired(CallSteps + t.size())) throw GiveUp();
        std::string key(1, static_cast<char>(r));
        key.append(reinterpret_cast<const char *>(t.data()), t.size() * sizeof(std::uint64_t));
        if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
        const auto [whenTrue, whenFalse] = Halves(t, r);
        const std::vector<Term> both = Of(And(whenTrue, whenFalse), r - 1);
        std::vector<Term> primes = both;
        AddWithLiteral(Of(whenTrue, r - 1), both, n_ - r, true, primes);
        AddWithLiteral(Of(whenFalse, r - 1), both, n_ - r, false, primes);
        if (primes.size() > cap_ || budget_.Expired(PrimeSteps * primes.size())) throw GiveUp();
        return memo_.emplace(std::move(key), std::move(primes)).first->second;
    }

private:
    int n_;
    Budget &budget_;
    std::size_t cap_;
    std::unordered_map<std::string, std::vector<Term>> memo_;
};

} // namespace

std::vector<Term> Primes(const Function &f, Budget &budget, std::size_t cap)
{
    PrimeMaker maker(f.n, budget, cap);
    return maker.Of(f.bits, f.n);
}

} // namespace Minimise::Detail
