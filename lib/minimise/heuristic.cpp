// Small covers without a proof, on the table's bits: a first irredundant
// cover by the Minato-Morreale recursion, then rounds of reduce (each product
// shrunk to the smallest one holding the rows only it covers), expand (each
// product grown literal by literal while it stays inside the function, the
// literals whose opposite is common in the cover first) and irredundant
// (products whose rows others cover dropped, the longest first), kept while
// a round makes the cover cheaper.
#include "internal.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>

namespace Minimise::Detail {

namespace {

using Table = std::vector<std::uint64_t>; // a sub-table over the last r variables

Table Full(int r)
{
    if (r < 6) return Table{(std::uint64_t{1} << (std::uint64_t{1} << r)) - 1};
    return Table(std::size_t{1} << (r - 6), ~std::uint64_t{0});
}

bool IsZero(const Table &t)
{
    return std::all_of(t.begin(), t.end(), [](std::uint64_t w) { return w == 0; });
}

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

Table Join(const Table &whenTrue, const Table &whenFalse, int r)
{
    if (r > 6) {
        Table t = whenTrue;
        t.insert(t.end(), whenFalse.begin(), whenFalse.end());
        return t;
    }
    return Table{whenTrue[0] | (whenFalse[0] << (1u << (r - 1)))};
}

// A & ~B, or A | B.
Table AndNot(Table a, const Table &b)
{
    for (std::size_t i = 0; i < a.size(); ++i) a[i] &= ~b[i];
    return a;
}
Table Or(Table a, const Table &b)
{
    for (std::size_t i = 0; i < a.size(); ++i) a[i] |= b[i];
    return a;
}

struct Isop {
    std::vector<Term> terms;
    Table bits; // the function of the terms
};

// An irredundant cover of some function between LOWER and UPPER.
Isop Between(const Table &lower, const Table &upper, int r, int n, Budget &budget)
{
    if (IsZero(lower)) return {{}, Table(lower.size(), 0)};
    if (upper == Full(r)) return {{Term{}}, Full(r)};
    budget.Check();
    const auto [lower1, lower0] = Halves(lower, r);
    const auto [upper1, upper0] = Halves(upper, r);
    Isop positive = Between(AndNot(lower1, upper0), upper1, r - 1, n, budget);
    Isop negative = Between(AndNot(lower0, upper1), upper0, r - 1, n, budget);
    const Table rest = Or(AndNot(lower1, positive.bits), AndNot(lower0, negative.bits));
    Isop either = Between(rest, AndNot(upper1, AndNot(Full(r - 1), upper0)), r - 1, n, budget);
    const std::uint64_t bit = std::uint64_t{1} << (n - r);
    Isop out;
    out.terms = either.terms;
    for (Term term : positive.terms) out.terms.push_back({term.mask | bit, term.positive | bit});
    for (Term term : negative.terms) out.terms.push_back({term.mask | bit, term.positive});
    out.bits = Join(Or(positive.bits, either.bits), Or(negative.bits, either.bits), r);
    return out;
}

// How many products of the cover hold each row.
class Counts {
public:
    Counts(const Function &f, const std::vector<Term> &cover) : n_(f.n), count_(f.Rows(), 0)
    {
        for (const Term &term : cover) Add(term, 1);
    }
    void Add(const Term &term, int delta)
    {
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) { count_[row] += static_cast<std::uint32_t>(delta); });
    }
    // Whether other products hold every row of TERM.
    bool Redundant(const Term &term) const
    {
        bool redundant = true;
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) { redundant = redundant && count_[row] >= 2; });
        return redundant;
    }
    // The smallest product holding the rows of TERM that no other holds, if any.
    std::optional<Term> OwnPart(const Term &term) const
    {
        std::uint64_t all = ~std::uint64_t{0}, any = 0;
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) {
            if (count_[row] == 1) all &= row, any |= row;
        });
        if (all == ~std::uint64_t{0}) return std::nullopt;
        const std::uint64_t same = ~(all ^ any) & ((std::uint64_t{1} << n_) - 1);
        return TermOf(same, all & same, n_);
    }

private:
    int n_;
    std::vector<std::uint32_t> count_;
};

bool Contains(const Term &big, const Term &small)
{
    return (big.mask & ~small.mask) == 0 && ((small.positive ^ big.positive) & big.mask) == 0;
}

// Drops products that another holds (of equal ones, all but one).
void DropContained(std::vector<Term> &cover)
{
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() < b.Literals(); });
    std::vector<Term> kept;
    for (const Term &term : cover)
        if (std::none_of(kept.begin(), kept.end(), [&](const Term &k) { return Contains(k, term); })) kept.push_back(term);
    cover = std::move(kept);
}

void Expand(const Function &f, std::vector<Term> &cover, Budget &budget)
{
    std::vector<int> positives(static_cast<std::size_t>(f.n)), negatives(static_cast<std::size_t>(f.n));
    for (const Term &term : cover)
        for (int i = 0; i < f.n; ++i)
            if ((term.mask >> i) & 1) ++((term.positive >> i) & 1 ? positives : negatives)[static_cast<std::size_t>(i)];
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() < b.Literals(); });
    for (Term &term : cover) {
        budget.Check();
        std::vector<int> literals;
        for (int i = 0; i < f.n; ++i)
            if ((term.mask >> i) & 1) literals.push_back(i);
        // A literal whose opposite many products have: raising it may take them in.
        auto opposite = [&](int i) { return ((term.positive >> i) & 1 ? negatives : positives)[static_cast<std::size_t>(i)]; };
        std::stable_sort(literals.begin(), literals.end(), [&](int a, int b) { return opposite(a) > opposite(b); });
        for (int i : literals) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            const Term raised{term.mask & ~bit, term.positive & ~bit};
            if (Inside(raised, f)) term = raised;
        }
    }
    DropContained(cover);
}

void Irredundant(const Function &f, std::vector<Term> &cover, Budget &budget)
{
    Counts counts(f, cover);
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() > b.Literals(); });
    std::vector<Term> kept;
    for (const Term &term : cover) {
        budget.Check();
        if (counts.Redundant(term))
            counts.Add(term, -1);
        else
            kept.push_back(term);
    }
    cover = std::move(kept);
}

void Reduce(const Function &f, std::vector<Term> &cover, Budget &budget)
{
    Counts counts(f, cover);
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() < b.Literals(); });
    std::vector<Term> kept;
    for (const Term &term : cover) {
        budget.Check();
        const std::optional<Term> own = counts.OwnPart(term);
        counts.Add(term, -1);
        if (!own) continue;
        counts.Add(*own, 1);
        kept.push_back(*own);
    }
    cover = std::move(kept);
}

} // namespace

std::vector<Term> IrredundantCover(const Function &f, Budget &budget)
{
    return Between(f.bits, f.bits, f.n, f.n, budget).terms;
}

std::vector<Term> Improve(const Function &f, std::vector<Term> cover, Budget &budget)
{
    Expand(f, cover, budget);
    Irredundant(f, cover, budget);
    for (int round = 0; round < 32; ++round) {
        std::vector<Term> next = cover;
        Reduce(f, next, budget);
        Expand(f, next, budget);
        Irredundant(f, next, budget);
        if (Cost(next) >= Cost(cover)) break;
        cover = std::move(next);
        budget.Report("heuristic: " + std::to_string(cover.size()) + " products after round " + std::to_string(round + 1));
    }
    return cover;
}

} // namespace Minimise::Detail
