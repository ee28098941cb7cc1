// Designs minimised by their tables. One output is minimised as Minimal
// does, its don't-cares joining the prime implicants (primes of the ones and
// the don't-cares) but not the rows to cover. Several outputs share products:
// the multiple-output primes are the primes of the product of the outputs
// of each set (kept only while every output of the set has a one in it), each
// tagged with every output it lies within; one covering problem has a row for
// each one of each output and a column for each prime, which covers the ones
// of every output in its tag, at the cost of one product and its literals.
// Its cheapest set of columns is the fewest distinct products, then the
// fewest literals: exact within the budget. Past it, or past
// SharedTableVariables, each output's own minimum, the products merged.
#include "design_internal.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>

namespace Minimise::Detail {

namespace {

// Multiple-output primes are sought up to this many variables, and for at
// most so many sets of outputs and so many rows to cover.
constexpr int SharedTableVariables = 16;
constexpr std::size_t MaxSubsets = 1 << 12;
constexpr std::size_t MaxSharedRows = 1 << 20;
// The products are pooled over the design up to so many rows in all outputs.
constexpr std::size_t MaxPooledRows = std::size_t{1} << 24;

Function Blank(int n) { return Function{n, std::vector<std::uint64_t>(std::max<std::uint64_t>(1, (std::uint64_t{1} << n) / 64), 0)}; }

Function Of(const std::vector<Term> &cubes, int n)
{
    Function f = Blank(n);
    for (const Term &cube : cubes) Include(cube, f);
    return f;
}

Function Or(Function a, const Function &b)
{
    for (std::size_t i = 0; i < a.bits.size(); ++i) a.bits[i] |= b.bits[i];
    return a;
}

Function And(Function a, const Function &b)
{
    for (std::size_t i = 0; i < a.bits.size(); ++i) a.bits[i] &= b.bits[i];
    return a;
}

bool Meets(const Function &a, const Function &b)
{
    for (std::size_t i = 0; i < a.bits.size(); ++i)
        if (a.bits[i] & b.bits[i]) return true;
    return false;
}

bool Less(const Term &a, const Term &b) { return a.mask != b.mask ? a.mask < b.mask : a.positive < b.positive; }

// Each one of an output numbered: OFFSET + the ones before it.
class Ranks {
public:
    Ranks(const Function &ones, std::uint32_t offset) : ones_(ones), before_(ones.bits.size() + 1, offset)
    {
        for (std::size_t w = 0; w < ones.bits.size(); ++w)
            before_[w + 1] = before_[w] + static_cast<std::uint32_t>(std::popcount(ones.bits[w]));
    }
    std::uint32_t Of(std::uint64_t row) const
    {
        const std::uint64_t below = ones_.bits[row >> 6] & ((std::uint64_t{1} << (row & 63)) - 1);
        return before_[row >> 6] + static_cast<std::uint32_t>(std::popcount(below));
    }
    std::uint32_t End() const { return before_.back(); }

private:
    const Function &ones_;
    std::vector<std::uint32_t> before_;
};

// The multiple-output primes of the LIVE outputs, within a share of the
// budget; GiveUp past it or past the caps.
class SharedPrimes {
public:
    SharedPrimes(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, Budget &budget)
        : outputs_(outputs), live_(live), budget_(budget)
    {
    }
    std::vector<Term> Run()
    {
        std::vector<std::size_t> members;
        Visit(0, Function{}, members);
        std::sort(primes_.begin(), primes_.end(), Less);
        primes_.erase(std::unique(primes_.begin(), primes_.end()), primes_.end());
        budget_.Report("primes: " + std::to_string(primes_.size()) + " from " + std::to_string(subsets_) + " sets of outputs");
        return std::move(primes_);
    }

private:
    void Visit(std::size_t from, const Function &upper, std::vector<std::size_t> &members)
    {
        for (std::size_t k = from; k < live_.size(); ++k) {
            const Function &own = outputs_[live_[k]].upper;
            const Function next = members.empty() ? own : And(upper, own);
            if (budget_.Expired(next.bits.size())) throw GiveUp();
            members.push_back(k);
            if (std::all_of(members.begin(), members.end(), [&](std::size_t m) { return Meets(next, outputs_[live_[m]].ones); })) {
                if (++subsets_ > MaxSubsets) throw GiveUp();
                const std::vector<Term> found = Primes(next, budget_, MaxPrimes);
                primes_.insert(primes_.end(), found.begin(), found.end());
                if (primes_.size() > MaxPrimes) throw GiveUp();
                Visit(k + 1, next, members);
            }
            members.pop_back();
        }
    }

    const std::vector<Rows> &outputs_;
    const std::vector<std::size_t> &live_;
    Budget &budget_;
    std::vector<Term> primes_;
    std::size_t subsets_ = 0;
};

std::vector<Term> PrimesWithin(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, Budget &exact)
{
    Budget share(exact, exact.Left() / PrimesShare);
    share.Phase("primes");
    try {
        std::vector<Term> primes = SharedPrimes(outputs, live, share).Run();
        exact.Charge(share.Used());
        return primes;
    } catch (const GiveUp &) {
        exact.Charge(share.Used());
        throw;
    }
}

// The covering problem of the primes: per row (an output's one), the
// columns that cover it; per column, its prime and tag.
struct Columns {
    std::vector<Term> terms;
    std::vector<std::vector<std::size_t>> tags; // indices into live
    std::vector<std::vector<int>> rowColumns;
};

Columns Matrix(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, const std::vector<Term> &primes, int n,
               Budget &budget)
{
    std::vector<Ranks> ranks;
    std::uint32_t rows = 0;
    for (std::size_t o : live) rows = ranks.emplace_back(outputs[o].ones, rows).End();
    if (rows > MaxSharedRows) throw GiveUp();
    Columns columns;
    columns.rowColumns.resize(rows);
    for (const Term &prime : primes) {
        std::vector<std::size_t> tag;
        const int c = static_cast<int>(columns.terms.size());
        for (std::size_t k = 0; k < live.size(); ++k) {
            const Function &ones = outputs[live[k]].ones;
            if (budget.Expired(InsideSteps(prime, n) + RowSteps(prime, n))) throw GiveUp();
            if (!Inside(prime, outputs[live[k]].upper)) continue;
            bool covers = false;
            EachRow(RowsOf(prime, n), n, [&](std::uint64_t row) {
                if (!ones.Test(row)) return;
                columns.rowColumns[ranks[k].Of(row)].push_back(c);
                covers = true;
            });
            if (covers) tag.push_back(k);
        }
        if (tag.empty()) continue;
        columns.terms.push_back(prime);
        columns.tags.push_back(std::move(tag));
    }
    return columns;
}

// The cheapest columns: those alone on a row first, the rest by
// CheapestColumns on the rows they leave.
Choice Cheapest(const Columns &columns, Budget &budget)
{
    std::vector<bool> essential(columns.terms.size());
    for (const std::vector<int> &row : columns.rowColumns)
        if (row.size() == 1) essential[static_cast<std::size_t>(row[0])] = true;
    std::vector<int> index(columns.terms.size(), -1), original;
    for (std::size_t c = 0; c < columns.terms.size(); ++c)
        if (!essential[c]) index[c] = static_cast<int>(original.size()), original.push_back(static_cast<int>(c));
    std::vector<std::vector<int>> left;
    for (const std::vector<int> &row : columns.rowColumns) {
        if (std::any_of(row.begin(), row.end(), [&](int c) { return essential[static_cast<std::size_t>(c)]; })) continue;
        std::vector<int> &out = left.emplace_back();
        for (int c : row) out.push_back(index[static_cast<std::size_t>(c)]);
    }
    Choice choice;
    choice.proven = true;
    if (!left.empty()) {
        std::vector<std::uint64_t> cost;
        for (int c : original) cost.push_back(Cost(columns.terms[static_cast<std::size_t>(c)]));
        budget.Phase("cover");
        choice = CheapestColumns(std::move(left), cost, budget);
        for (int &c : choice.columns) c = original[static_cast<std::size_t>(c)];
    }
    for (std::size_t c = 0; c < essential.size(); ++c)
        if (essential[c]) choice.columns.push_back(static_cast<int>(c));
    return choice;
}

// The live outputs minimised together, exact within the budget.
Shared Together(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, int n, Budget &exact)
{
    const std::vector<Term> primes = PrimesWithin(outputs, live, exact);
    exact.Phase("cover: matrix");
    const Columns columns = Matrix(outputs, live, primes, n, exact);
    const Choice choice = Cheapest(columns, exact);
    Shared shared;
    shared.uses.resize(outputs.size());
    shared.proven = choice.proven;
    for (int c : choice.columns) {
        for (std::size_t k : columns.tags[static_cast<std::size_t>(c)])
            shared.uses[live[k]].push_back(static_cast<int>(shared.terms.size()));
        shared.terms.push_back(columns.terms[static_cast<std::size_t>(c)]);
    }
    return shared;
}

// Each live output minimised alone, with an equal share of what is left of
// both budgets, the products merged.
Shared Alone(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, Budget &exact, Budget &heuristic)
{
    std::vector<std::vector<Term>> covers(outputs.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        const std::uint64_t parts = live.size() - i;
        Budget e(exact, exact.Left() / parts), h(heuristic, heuristic.Left() / parts);
        const Rows &rows = outputs[live[i]];
        covers[live[i]] = FromTable(rows.ones, rows.upper, e, h).terms;
        exact.Charge(e.Used());
        heuristic.Charge(h.Used());
    }
    return Merge(covers, std::vector<std::optional<bool>>(outputs.size()));
}

// The products of SHARED pooled: each product goes from the whole design
// (those fitting fewest outputs and of most literals first) while the other
// products that fit them still hold the ones of every output it fits; each
// output then uses every product left that fits it. Skipped when the counts
// per row would be too large.
void Pool(Shared &shared, const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, int n, Budget &budget)
{
    const std::size_t count = shared.terms.size();
    if (live.size() * (std::size_t{1} << n) > MaxPooledRows) return;
    std::vector<std::vector<std::size_t>> fits(count);
    std::vector<std::vector<std::uint32_t>> held(live.size(), std::vector<std::uint32_t>(std::size_t{1} << n));
    for (std::size_t t = 0; t < count; ++t) {
        const Term &term = shared.terms[t];
        for (std::size_t k = 0; k < live.size(); ++k) {
            budget.Expired(InsideSteps(term, n) + RowSteps(term, n));
            if (!Inside(term, outputs[live[k]].upper)) continue;
            fits[t].push_back(k);
            EachRow(RowsOf(term, n), n, [&](std::uint64_t row) { ++held[k][row]; });
        }
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fits[a].size() != fits[b].size() ? fits[a].size() < fits[b].size()
                                                : shared.terms[a].Literals() > shared.terms[b].Literals();
    });
    std::vector<bool> gone(count);
    for (std::size_t t : order) {
        if (budget.Spent()) break;
        const RowCube cube = RowsOf(shared.terms[t], n);
        bool needed = false;
        for (std::size_t k : fits[t]) {
            budget.Expired(RowSteps(shared.terms[t], n));
            EachRow(cube, n, [&](std::uint64_t row) { needed = needed || (outputs[live[k]].ones.Test(row) && held[k][row] < 2); });
        }
        if (needed) continue;
        gone[t] = true;
        for (std::size_t k : fits[t]) EachRow(cube, n, [&](std::uint64_t row) { --held[k][row]; });
    }
    for (std::size_t o : live) shared.uses[o].clear();
    for (std::size_t t = 0; t < count; ++t)
        if (!gone[t])
            for (std::size_t k : fits[t]) shared.uses[live[k]].push_back(static_cast<int>(t));
}

// Each output uses a product only where it needs it: the products whose
// ones others of its products hold go, the most literals first.
void DropNeedless(Shared &shared, const std::vector<Rows> &outputs, int n)
{
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        std::vector<int> &uses = shared.uses[o];
        if (uses.size() < 2) continue;
        const Function &ones = outputs[o].ones;
        std::vector<std::uint32_t> count(ones.Rows());
        auto add = [&](int u, std::uint32_t delta) {
            EachRow(RowsOf(shared.terms[static_cast<std::size_t>(u)], n), n, [&](std::uint64_t row) { count[row] += delta; });
        };
        for (int u : uses) add(u, 1);
        std::stable_sort(uses.begin(), uses.end(), [&](int a, int b) {
            return shared.terms[static_cast<std::size_t>(a)].Literals() > shared.terms[static_cast<std::size_t>(b)].Literals();
        });
        std::vector<int> kept;
        for (int u : uses) {
            bool needed = false;
            EachRow(RowsOf(shared.terms[static_cast<std::size_t>(u)], n), n,
                    [&](std::uint64_t row) { needed = needed || (ones.Test(row) && count[row] == 1); });
            if (needed)
                kept.push_back(u);
            else
                add(u, static_cast<std::uint32_t>(-1));
        }
        uses = std::move(kept);
    }
    // Products no output uses any more go.
    std::vector<int> index(shared.terms.size(), -1);
    std::vector<Term> terms;
    for (const std::vector<int> &uses : shared.uses)
        for (int u : uses)
            if (index[static_cast<std::size_t>(u)] < 0) index[static_cast<std::size_t>(u)] = 0;
    for (std::size_t t = 0; t < shared.terms.size(); ++t)
        if (index[t] == 0) index[t] = static_cast<int>(terms.size()), terms.push_back(shared.terms[t]);
    for (std::vector<int> &uses : shared.uses)
        for (int &u : uses) u = index[static_cast<std::size_t>(u)];
    shared.terms = std::move(terms);
}

// Without a proof: each output's own cover, merged, and the best cover of
// the exact method (TOGETHER, if any) pooled, made irredundant over the
// design; the cheapest of the three.
Shared Pooled(const std::vector<Rows> &outputs, const std::vector<std::size_t> &live, int n, const std::optional<Shared> &together,
              Budget &exact, Budget &heuristic)
{
    std::vector<Shared> candidates{Alone(outputs, live, exact, heuristic)};
    if (together) candidates.push_back(*together);
    std::vector<std::vector<Term>> products{candidates[0].terms};
    if (together) products.push_back(together->terms);
    Shared pool = Merge(products, {});
    pool.uses.assign(outputs.size(), {});
    Pool(pool, outputs, live, n, heuristic);
    candidates.push_back(std::move(pool));
    for (Shared &candidate : candidates) DropNeedless(candidate, outputs, n);
    return *std::min_element(candidates.begin(), candidates.end(),
                             [](const Shared &a, const Shared &b) { return Cost(a) < Cost(b); });
}

} // namespace

Rows OutputRows(const OutputSpec &output, int n)
{
    const Function ones = Of(output.ones, n), zeros = Of(output.zeros, n), dontCares = Of(output.dontCares, n);
    Function off = zeros;
    if (output.rest == Rest::Zero) off = Or(std::move(off), Complement(Or(ones, dontCares)));
    Function on = ones;
    if (output.rest == Rest::One) on = Or(std::move(on), Complement(Or(zeros, dontCares)));
    Function upper = Complement(std::move(off));
    return Rows{And(std::move(on), upper), std::move(upper)};
}

std::uint64_t Cost(const Shared &shared) { return Cost(shared.terms); }

Shared Merge(const std::vector<std::vector<Term>> &covers, const std::vector<std::optional<bool>> &constant)
{
    Shared shared;
    shared.constant = constant;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> place;
    for (const std::vector<Term> &cover : covers) {
        std::vector<int> &uses = shared.uses.emplace_back();
        for (const Term &term : cover) {
            const auto [at, added] = place.try_emplace({term.mask, term.positive}, static_cast<int>(shared.terms.size()));
            if (added) shared.terms.push_back(term);
            uses.push_back(at->second);
        }
    }
    return shared;
}

Shared TableDesign(const std::vector<Rows> &outputs, int n, Budget &exact, Budget &heuristic)
{
    std::vector<std::optional<bool>> constant(outputs.size());
    std::vector<std::size_t> live;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (IsZero(outputs[o].ones))
            constant[o] = false;
        else if (IsZero(Complement(outputs[o].upper)))
            constant[o] = true;
        else
            live.push_back(o);
    }
    Shared shared;
    if (live.size() == 1) {
        const Solution solution = FromTable(outputs[live[0]].ones, outputs[live[0]].upper, exact, heuristic);
        shared.uses.resize(outputs.size());
        shared.terms = solution.terms;
        shared.uses[live[0]].resize(shared.terms.size());
        std::iota(shared.uses[live[0]].begin(), shared.uses[live[0]].end(), 0);
        shared.proven = solution.proven;
    } else if (live.size() > 1) {
        std::optional<Shared> together;
        if (n <= SharedTableVariables && exact.ExactAllowed()) {
            try {
                together = Together(outputs, live, n, exact);
            } catch (const GiveUp &) {
                exact.Report("the exact method is past its budget: each output alone");
            }
        }
        if (together && together->proven) {
            shared = std::move(*together);
            DropNeedless(shared, outputs, n);
        } else {
            shared = Pooled(outputs, live, n, together, exact, heuristic);
        }
    } else {
        shared.uses.resize(outputs.size());
        shared.proven = true;
    }
    shared.constant = std::move(constant);
    return shared;
}

} // namespace Minimise::Detail
