// Small covers without a proof, on the table's bits: a first irredundant
// cover by the Minato-Morreale recursion (or the exact method's best), then
// the classic loop of two-level minimisation on cubes:
//   expand: each product grown literal by literal while it stays inside the
//     function, the literals whose opposite is common in the cover first
//     (the result is prime, so equal products are the only contained ones);
//   irredundant: the products holding a row no other holds are kept, and the
//     rows they leave are covered greedily by the others (most rows first);
//   reduce: each product in turn shrunk to the smallest one holding the rows
//     only it covers;
// repeated while a round makes the cover cheaper; then the last gasp (every
// product reduced alone against the others, each reduced product expanded to
// take in as many other reduced ones as it can, the new primes added and the
// whole made irredundant) and the super gasp (every reduced product expanded
// in each of its literal orders, the cover chosen again from all of them),
// the loop starting again when either gains. Every step spends the budget's
// steps; once spent, the cover so far is the answer.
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
    budget.Expired(lower.size());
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

// The rows a cover must hold (the ones) and those it may hold (the ones and
// the don't-cares): the same function when every row matters.
struct Care {
    const Function &ones;
    const Function &upper;
    int n = ones.n;
    std::uint64_t Rows() const { return ones.Rows(); }
};

// How many products of the cover hold each row; only the ones are asked about.
class Counts {
public:
    Counts(const Care &f, const std::vector<Term> &cover, Budget &budget) : n_(f.n), ones_(f.ones), count_(f.Rows(), 0)
    {
        budget.Expired(f.Rows() / 16);
        for (const Term &term : cover) {
            budget.Expired(RowSteps(term, n_));
            Add(term, 1);
        }
    }
    void Add(const Term &term, int delta)
    {
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) { count_[row] += static_cast<std::uint32_t>(delta); });
    }
    // Whether other products hold every one of TERM.
    bool Redundant(const Term &term) const
    {
        bool redundant = true;
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) { redundant = redundant && (count_[row] >= 2 || !ones_.Test(row)); });
        return redundant;
    }
    // How many ones of TERM no product holds.
    std::uint64_t Open(const Term &term) const
    {
        std::uint64_t open = 0;
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) { open += count_[row] == 0 && ones_.Test(row); });
        return open;
    }
    // The smallest product holding the ones of TERM that no other holds, if any.
    std::optional<Term> OwnPart(const Term &term) const
    {
        std::uint64_t all = ~std::uint64_t{0}, any = 0;
        EachRow(RowsOf(term, n_), n_, [&](std::uint64_t row) {
            if (count_[row] == 1 && ones_.Test(row)) all &= row, any |= row;
        });
        if (all == ~std::uint64_t{0}) return std::nullopt;
        const std::uint64_t same = ~(all ^ any) & ((std::uint64_t{1} << n_) - 1);
        return TermOf(same, all & same, n_);
    }

private:
    int n_;
    const Function &ones_;
    std::vector<std::uint32_t> count_;
};

bool FewerLiterals(const Term &a, const Term &b)
{
    return a.Literals() != b.Literals() ? a.Literals() < b.Literals()
                                        : (a.mask != b.mask ? a.mask < b.mask : a.positive < b.positive);
}

// The smallest product holding both.
Term Supercube(const Term &a, const Term &b)
{
    const std::uint64_t mask = a.mask & b.mask & ~(a.positive ^ b.positive);
    return {mask, a.positive & mask};
}

// How often each literal occurs in the cover, to order the raising.
class LiteralCounts {
public:
    LiteralCounts(const std::vector<Term> &cover, int n) : positives_(static_cast<std::size_t>(n)), negatives_(static_cast<std::size_t>(n))
    {
        for (const Term &term : cover)
            for (std::uint64_t m = term.mask; m; m &= m - 1) {
                const int i = std::countr_zero(m);
                ++((term.positive >> i) & 1 ? positives_ : negatives_)[static_cast<std::size_t>(i)];
            }
    }
    // The literals of TERM, those whose opposite many products have first:
    // raising them may take those products in.
    std::vector<int> Order(const Term &term) const
    {
        std::vector<int> literals;
        for (std::uint64_t m = term.mask; m; m &= m - 1) literals.push_back(std::countr_zero(m));
        auto opposite = [&](int i) { return ((term.positive >> i) & 1 ? negatives_ : positives_)[static_cast<std::size_t>(i)]; };
        std::stable_sort(literals.begin(), literals.end(), [&](int a, int b) { return opposite(a) > opposite(b); });
        return literals;
    }

private:
    std::vector<int> positives_, negatives_;
};

// TERM grown to a prime, raising the literals in ORDER while it stays inside F.
Term Raise(const Care &f, Term term, const std::vector<int> &order, Budget &budget)
{
    for (int i : order) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (!(term.mask & bit)) continue;
        const Term raised{term.mask & ~bit, term.positive & ~bit};
        budget.Expired(InsideSteps(raised, f.n));
        if (Inside(raised, f.upper)) term = raised;
    }
    return term;
}

// Sorted, each product once.
void Distinct(std::vector<Term> &cover)
{
    std::sort(cover.begin(), cover.end(), FewerLiterals);
    cover.erase(std::unique(cover.begin(), cover.end()), cover.end());
}

void Expand(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    const LiteralCounts literals(cover, f.n);
    std::sort(cover.begin(), cover.end(), FewerLiterals);
    for (Term &term : cover) {
        if (budget.Spent()) break; // the rest stay as they are
        term = Raise(f, term, literals.Order(term), budget);
    }
    Distinct(cover);
}

// Drops products whose rows others hold, the longest first.
void DropRedundant(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    Counts counts(f, cover, budget);
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return FewerLiterals(b, a); });
    std::vector<Term> kept;
    for (const Term &term : cover) {
        if (budget.Expired(RowSteps(term, f.n))) {
            kept.push_back(term); // the rest stay
            continue;
        }
        if (counts.Redundant(term))
            counts.Add(term, -1);
        else
            kept.push_back(term);
    }
    cover = std::move(kept);
}

// The products that alone hold some row are kept; the rows the others hold
// are covered greedily, each time by the product holding most rows still
// open (the fewer literals of equals), then made irredundant.
void Irredundant(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    Distinct(cover);
    std::vector<Term> kept, others;
    {
        const Counts counts(f, cover, budget);
        for (const Term &term : cover) {
            budget.Expired(RowSteps(term, f.n));
            (counts.OwnPart(term) ? kept : others).push_back(term);
        }
    }
    Counts chosen(f, kept, budget);
    // Open rows per candidate, recounted when it comes to the top.
    using Entry = std::pair<std::uint64_t, std::size_t>; // open rows, index (the lower first among equals)
    auto worse = [](const Entry &a, const Entry &b) { return a.first != b.first ? a.first < b.first : a.second > b.second; };
    std::vector<Entry> heap;
    for (std::size_t i = 0; i < others.size(); ++i) {
        budget.Expired(RowSteps(others[i], f.n));
        if (const std::uint64_t open = chosen.Open(others[i])) heap.emplace_back(open, i);
    }
    std::make_heap(heap.begin(), heap.end(), worse);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), worse);
        auto [open, i] = heap.back();
        heap.pop_back();
        if (budget.Expired(RowSteps(others[i], f.n))) {
            kept.push_back(others[i]); // the rest, as they are, complete the cover
            continue;
        }
        open = chosen.Open(others[i]);
        if (open == 0) continue;
        if (!heap.empty() && worse({open, i}, heap.front())) {
            heap.emplace_back(open, i);
            std::push_heap(heap.begin(), heap.end(), worse);
            continue;
        }
        chosen.Add(others[i], 1);
        kept.push_back(others[i]);
    }
    DropRedundant(f, kept, budget);
    cover = std::move(kept);
}

void Reduce(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    Counts counts(f, cover, budget);
    std::sort(cover.begin(), cover.end(), FewerLiterals);
    std::vector<Term> kept;
    for (const Term &term : cover) {
        if (budget.Expired(RowSteps(term, f.n))) {
            kept.push_back(term); // the rest stay as they are
            continue;
        }
        const std::optional<Term> own = counts.OwnPart(term);
        counts.Add(term, -1);
        if (!own) continue;
        counts.Add(*own, 1);
        kept.push_back(*own);
    }
    cover = std::move(kept);
}

// Reduce, expand and irredundant while a round makes the cover cheaper.
void Rounds(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    budget.Phase("heuristic");
    for (int round = 1; !budget.Spent(); ++round) {
        std::vector<Term> next = cover;
        Reduce(f, next, budget);
        Expand(f, next, budget);
        Irredundant(f, next, budget);
        if (Cost(next) >= Cost(cover)) return;
        cover = std::move(next);
        budget.Report("heuristic: " + std::to_string(cover.size()) + " products after round " + std::to_string(round));
    }
}

// Each product reduced alone against all the others (not in turn).
std::vector<Term> ReducedAlone(const Care &f, const std::vector<Term> &cover, Budget &budget)
{
    const Counts counts(f, cover, budget);
    std::vector<Term> reduced;
    for (const Term &term : cover) {
        budget.Expired(RowSteps(term, f.n));
        if (const std::optional<Term> own = counts.OwnPart(term); own && !(*own == term)) reduced.push_back(*own);
    }
    return reduced;
}

// Whether the cover made irredundant from its products and EXTRA is cheaper:
// then it replaces COVER.
bool TakeIfCheaper(const Care &f, std::vector<Term> &cover, const std::vector<Term> &extra, Budget &budget)
{
    if (extra.empty()) return false;
    std::vector<Term> next = cover;
    next.insert(next.end(), extra.begin(), extra.end());
    Irredundant(f, next, budget);
    if (Cost(next) >= Cost(cover)) return false;
    cover = std::move(next);
    return true;
}

// Each product reduced alone, grown by taking in the other reduced products
// while their smallest common product stays inside F; the primes that took
// in at least one join the cover.
bool LastGasp(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    const std::vector<Term> reduced = ReducedAlone(f, cover, budget);
    const LiteralCounts literals(cover, f.n);
    int shortest = f.n;
    for (const Term &term : cover) shortest = std::min(shortest, term.Literals());
    std::vector<Term> extra;
    for (std::size_t g = 0; g < reduced.size() && !budget.Spent(); ++g) {
        Term grown = reduced[g];
        int taken = 0;
        budget.Expired(1 + reduced.size() / 2);
        for (std::size_t h = 0; h < reduced.size(); ++h) {
            if (h == g || Contains(grown, reduced[h])) continue;
            const Term joint = Supercube(grown, reduced[h]);
            // A product shorter than every product of the cover is seldom inside F.
            if (joint.Literals() < shortest) continue;
            budget.Expired(InsideSteps(joint, f.n));
            if (Inside(joint, f.upper)) grown = joint, ++taken;
        }
        if (taken > 0) extra.push_back(Raise(f, grown, literals.Order(grown), budget));
    }
    return TakeIfCheaper(f, cover, extra, budget);
}

// Each product reduced alone, grown to a prime from each of its literals
// first; the cover chosen again from the old products and all those primes.
bool SuperGasp(const Care &f, std::vector<Term> &cover, Budget &budget)
{
    const std::vector<Term> reduced = ReducedAlone(f, cover, budget);
    const LiteralCounts literals(cover, f.n);
    std::vector<Term> extra;
    for (const Term &term : reduced) {
        if (budget.Spent()) break;
        std::vector<int> order = literals.Order(term);
        for (std::size_t first = 0; first < order.size(); ++first) {
            std::rotate(order.begin(), order.begin() + 1, order.end());
            extra.push_back(Raise(f, term, order, budget));
        }
    }
    Distinct(extra);
    return TakeIfCheaper(f, cover, extra, budget);
}

} // namespace

std::vector<Term> IrredundantCover(const Function &ones, const Function &upper, Budget &budget)
{
    return Between(ones.bits, upper.bits, ones.n, ones.n, budget).terms;
}

std::vector<Term> Improve(const Function &ones, const Function &upper, std::vector<Term> cover, Budget &budget)
{
    const Care f{ones, upper};
    Expand(f, cover, budget);
    Irredundant(f, cover, budget);
    // Each gasp that gains makes the cover cheaper: the loop ends.
    for (;;) {
        Rounds(f, cover, budget);
        if (budget.Spent()) break;
        budget.Phase("heuristic: last gasp");
        budget.Report("heuristic: last gasp from " + std::to_string(cover.size()) + " products");
        if (LastGasp(f, cover, budget)) continue;
        if (budget.Spent()) break;
        budget.Phase("heuristic: super gasp");
        budget.Report("heuristic: super gasp from " + std::to_string(cover.size()) + " products");
        if (!SuperGasp(f, cover, budget)) break;
    }
    return cover;
}

} // namespace Minimise::Detail
