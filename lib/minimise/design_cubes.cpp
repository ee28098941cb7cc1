// Designs minimised as cubes, for functions of many variables given by few
// cubes: no table of 2^n rows is built. An output's cover starts from the
// cubes of the rows it must hold (its ones; with every other row one, the
// complement of its zeros and don't-cares, by splitting on the variable in
// most cubes), each cube is expanded literal by literal while it meets no
// zero (and, when the other rows are zeros, while the ones and don't-cares
// hold it: a tautology check), and the cover is made irredundant, the cubes
// of most literals first. When no cube of any output could grow and each is
// a single row, every one is a prime of its own: the cover is the minimum.
#include "design_internal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace Minimise::Detail {

namespace {

using Cubes = std::vector<Term>;

// The nodes a tautology check may visit before it gives up (the cube is then
// taken not to be held), and the cubes of a cover at most.
constexpr long TautologyNodes = 1 << 12;
constexpr std::size_t MaxCubes = 1 << 20;

Cubes Joined(Cubes a, const Cubes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CubeOutput {
public:
    CubeOutput(const OutputSpec &output, int n, Budget &budget)
        : output_(output), n_(n), budget_(budget), allowed_(Joined(output.ones, output.dontCares)),
          others_(Joined(output.zeros, output.dontCares))
    {
    }

    std::optional<bool> Constant()
    {
        on_ = output_.rest == Rest::One ? ComplementOf(others_) : output_.ones;
        if (on_.empty()) return false;
        if (output_.zeros.empty() && (output_.rest != Rest::Zero || Holds(allowed_, Term{}))) return true;
        return std::nullopt;
    }

    // After Constant(), when that is none.
    Cubes Cover()
    {
        Cubes cover = *Absorbed(on_, MaxCubes);
        const std::uint64_t all = n_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n_) - 1;
        forced_ = std::all_of(cover.begin(), cover.end(), [all](const Term &t) { return t.mask == all; });
        for (Term &term : cover) {
            if (budget_.Spent()) {
                forced_ = false; // the rest are not tried
                break;
            }
            for (int i = 0; i < n_; ++i) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                if (!(term.mask & bit)) continue;
                const Term raised{term.mask & ~bit, term.positive & ~bit};
                if (Allowed(raised, term)) term = raised, forced_ = false;
            }
        }
        cover = *Absorbed(std::move(cover), MaxCubes);
        Irredundant(cover);
        return cover;
    }
    // Whether every cube of the cover is a single row that cannot grow.
    bool Forced() const { return forced_; }

    // Whether COVER (of this output) is proven minimal: each product holds a
    // one whose neighbours across the product's literals are all zeros. Any
    // product holding that one then lies within this product, which is
    // therefore prime and the only prime holding it; every cover needs a
    // product of no fewer literals for each such one, and no product serves
    // two. Gives up (false) when the budget runs out.
    bool Essential(const Cubes &cover)
    {
        const Listed &rows = listed_;
        for (const Term &product : cover) {
            bool found = false;
            for (std::size_t k = 0, tried = 0; k < on_.size() && tried < MaxWitnesses && !found; ++k) {
                if (budget_.Expired(1 + on_.size() / 64)) return false;
                if (!Meet(on_[k], product)) continue;
                ++tried;
                // The one of the cube's rows within the product whose free variables are false.
                const Term one{rows.all, on_[k].positive | product.positive};
                found = Distinguished(one, product, rows);
            }
            if (!found) return false;
        }
        return true;
    }

    // Whether COVER is proven minimal by ones no two of which lie in one
    // implicant (a greedy maximal set, in the order of the ones' cubes): each
    // needs a product of its own, so a cover of as many products has the
    // fewest; and a product holding such a one keeps at least the literals of
    // the variables that no implicant holding it frees, so a cover of no more
    // literals than their sum has the fewest of those too. Gives up (false)
    // when the budget runs out.
    bool MeetsIndependentOnes(const Cubes &cover)
    {
        int coverLiterals = 0;
        for (const Term &t : cover) coverLiterals += t.Literals();
        // Each cube's rows whose free variables are all false or all true,
        // those with the fewest neighbours that are no zero first (they share
        // the fewest implicants).
        std::vector<std::pair<int, std::uint64_t>> candidates;
        for (const Term &cube : on_) {
            if (budget_.Spent()) return false;
            const std::uint64_t lowest = cube.positive, highest = cube.positive | (listed_.all & ~cube.mask);
            candidates.emplace_back(std::popcount(OpenVariables(lowest)), lowest);
            if (highest != lowest) candidates.emplace_back(std::popcount(OpenVariables(highest)), highest);
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<std::uint64_t> chosen; // rows, their variable i in bit i
        long literals = 0;
        for (const auto &candidate : candidates) {
            const std::uint64_t row = candidate.second;
            if (chosen.size() == cover.size()) break;
            if (budget_.Expired(1 + chosen.size())) return false;
            if (!std::all_of(chosen.begin(), chosen.end(), [&](std::uint64_t other) { return !Implicant(Span(row, other)); }))
                continue;
            chosen.push_back(row);
            literals += LeastLiterals(row);
        }
        return chosen.size() == cover.size() && literals >= coverLiterals && !budget_.Spent();
    }

private:
    // The smallest cube that holds the rows A and B.
    Term Span(std::uint64_t a, std::uint64_t b) const
    {
        const std::uint64_t mask = listed_.all & ~(a ^ b);
        return {mask, a & mask};
    }

    // Whether CUBE holds no zero; true also when that is not found within
    // the tautology check's nodes (a lower bound must not count on it).
    bool Implicant(const Term &cube)
    {
        budget_.Expired(1 + output_.zeros.size() / 8);
        if (std::any_of(output_.zeros.begin(), output_.zeros.end(), [&](const Term &z) { return Meet(z, cube); })) return false;
        if (output_.rest != Rest::Zero) return true;
        const int free = n_ - cube.Literals();
        if (free < 63 && (std::uint64_t{1} << free) > AllowedRows()) return false; // more rows than are listed
        return Holds(allowed_, cube) || gaveUp_;
    }

    // The rows the ones and don't-cares list, at most (overlaps counted
    // twice), saturated.
    std::uint64_t AllowedRows()
    {
        if (allowedRows_ == 0)
            for (const Term &t : allowed_) {
                const int free = n_ - t.Literals();
                allowedRows_ = free >= 62 || allowedRows_ + (std::uint64_t{1} << free) < allowedRows_
                                   ? ~std::uint64_t{0}
                                   : allowedRows_ + (std::uint64_t{1} << free);
            }
        return allowedRows_;
    }

    // The fewest literals of an implicant holding ROW: every variable whose
    // change alone leads to a zero is a literal of each; when at most
    // FreeTried others remain, the largest set of them that an implicant
    // frees is sought, else all are taken as freed.
    long LeastLiterals(std::uint64_t row)
    {
        std::vector<std::uint64_t> open;
        for (std::uint64_t m = OpenVariables(row); m; m &= m - 1) open.push_back(m & -m);
        long most = static_cast<long>(open.size());
        if (open.size() <= FreeTried) {
            most = 0;
            for (std::uint64_t subset = 1; subset < (std::uint64_t{1} << open.size()); ++subset) {
                const int size = std::popcount(subset);
                if (size <= most) continue;
                std::uint64_t freed = 0;
                for (std::uint64_t s = subset; s; s &= s - 1) freed |= open[static_cast<std::size_t>(std::countr_zero(s))];
                if (Implicant({listed_.all & ~freed, row & ~freed})) most = size;
            }
        }
        return n_ - most;
    }

    // The variables of ROW whose change alone leads to no zero, as a mask.
    std::uint64_t OpenVariables(std::uint64_t row)
    {
        const Listed &rows = listed_;
        std::uint64_t open = 0;
        for (int i = 0; i < n_; ++i) {
            budget_.Expired(1 + (rows.zeroCubes.size() + rows.allowedCubes.size()) / 8);
            const std::uint64_t bit = std::uint64_t{1} << i;
            const Term neighbour{rows.all, row ^ bit};
            const bool zero = Listed::In(neighbour, rows.zeroRows, rows.zeroCubes)
                              || (output_.rest == Rest::Zero && !Listed::In(neighbour, rows.allowedRows, rows.allowedCubes));
            if (!zero) open |= bit;
        }
        return open;
    }

    // The variables whose largest freed set is sought at most.
    static constexpr std::size_t FreeTried = 10;

    // The ones of a product tried as its witness at most.
    static constexpr std::size_t MaxWitnesses = 4;

    // The listed rows: single rows by their literals, the larger cubes in a list.
    struct Listed {
        explicit Listed(const CubeOutput &output) : all(output.n_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << output.n_) - 1)
        {
            Split(output.output_.zeros, zeroRows, zeroCubes);
            Split(output.allowed_, allowedRows, allowedCubes);
        }
        void Split(const Cubes &cubes, std::unordered_set<std::uint64_t> &single, Cubes &larger) const
        {
            for (const Term &t : cubes)
                if (t.mask == all)
                    single.insert(t.positive);
                else
                    larger.push_back(t);
        }
        static bool In(const Term &row, const std::unordered_set<std::uint64_t> &single, const Cubes &larger)
        {
            return single.contains(row.positive)
                   || std::any_of(larger.begin(), larger.end(), [&](const Term &t) { return Contains(t, row); });
        }
        std::uint64_t all;
        std::unordered_set<std::uint64_t> zeroRows, allowedRows;
        Cubes zeroCubes, allowedCubes;
    };

    // Whether ONE (a single row) is a one of the output whose every
    // neighbour across a literal of PRODUCT is a zero.
    bool Distinguished(const Term &one, const Term &product, const Listed &rows)
    {
        if (Listed::In(one, rows.zeroRows, rows.zeroCubes)) return false;
        // A one by its making (a row of a one's cube), unless a don't-care holds it.
        if (budget_.Expired(1 + output_.dontCares.size() / 8) || Listed::In(one, {}, output_.dontCares)) return false;
        for (std::uint64_t m = product.mask; m; m &= m - 1) {
            if (budget_.Expired(1 + (rows.zeroCubes.size() + rows.allowedCubes.size()) / 8)) return false;
            const Term neighbour{one.mask, one.positive ^ (m & -m)};
            const bool zero = Listed::In(neighbour, rows.zeroRows, rows.zeroCubes)
                              || (output_.rest == Rest::Zero && !Listed::In(neighbour, rows.allowedRows, rows.allowedCubes));
            if (!zero) return false;
        }
        return true;
    }

    // Whether the cubes of COVER but its SKIP-th, and those of EXTRA, hold
    // every row of CUBE (false when that is not found within TautologyNodes).
    bool Holds(const Cubes &cover, const Term &cube, std::size_t skip = SIZE_MAX, const Cubes &extra = {})
    {
        Cubes within; // the cofactor by CUBE
        auto add = [&](const Term &t) {
            if (Meet(t, cube)) within.push_back({t.mask & ~cube.mask, t.positive & ~cube.mask});
        };
        for (std::size_t j = 0; j < cover.size(); ++j)
            if (j != skip) add(cover[j]);
        for (const Term &t : extra) add(t);
        long work = TautologyNodes;
        const bool holds = Tautology(within, work);
        gaveUp_ = work < 0;
        const auto nodes = static_cast<std::uint64_t>(TautologyNodes - std::max(work, 0L));
        budget_.Expired(nodes * (1 + within.size()) + (cover.size() + extra.size()) / 4);
        return holds;
    }

    // Whether the product may grow to CUBE; a single row grows only to a
    // row listed as a one or don't-care when the other rows are zeros.
    bool Allowed(const Term &cube, const Term &row)
    {
        if (output_.rest == Rest::Zero && row.mask == listed_.all) {
            budget_.Expired(1 + listed_.allowedCubes.size() / 8);
            const Term other{row.mask, row.positive ^ (row.mask & ~cube.mask)};
            if (!Listed::In(other, listed_.allowedRows, listed_.allowedCubes)) return false;
        }
        budget_.Expired(1 + output_.zeros.size() / 8);
        if (std::any_of(output_.zeros.begin(), output_.zeros.end(), [&](const Term &z) { return Meet(z, cube); })) return false;
        return output_.rest != Rest::Zero || Holds(allowed_, cube);
    }

    // Whether the other cubes of COVER hold the rows its I-th must hold.
    bool Redundant(const Cubes &cover, std::size_t i)
    {
        const Term &cube = cover[i];
        if (output_.rest == Rest::One) return Holds(cover, cube, i, others_);
        budget_.Expired(1 + output_.ones.size() / 8);
        for (const Term &one : output_.ones)
            if (Meet(one, cube) && !Holds(cover, Term{one.mask | cube.mask, one.positive | cube.positive}, i)) return false;
        return true;
    }

    void Irredundant(Cubes &cover)
    {
        std::stable_sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() > b.Literals(); });
        for (std::size_t i = 0; i < cover.size() && !budget_.Spent();) {
            if (Redundant(cover, i))
                cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    // The rows no cube of F holds, as cubes.
    Cubes ComplementOf(const Cubes &f)
    {
        budget_.Expired(1 + f.size() / 8);
        if (f.empty()) return {Term{}};
        if (std::any_of(f.begin(), f.end(), [](const Term &t) { return t.mask == 0; })) return {};
        if (f.size() == 1) {
            Cubes out;
            for (std::uint64_t m = f[0].mask; m; m &= m - 1) {
                const std::uint64_t bit = m & -m;
                out.push_back({bit, f[0].positive & bit ? 0 : bit});
            }
            return out;
        }
        const std::uint64_t bit = std::uint64_t{1} << SplitVariable(f);
        Cubes whenTrue = ComplementOf(Cofactor(f, {bit, bit})), whenFalse = ComplementOf(Cofactor(f, {bit, 0}));
        std::sort(whenTrue.begin(), whenTrue.end(), Less);
        std::sort(whenFalse.begin(), whenFalse.end(), Less);
        Cubes out;
        std::set_intersection(whenTrue.begin(), whenTrue.end(), whenFalse.begin(), whenFalse.end(), std::back_inserter(out), Less);
        AddWith(whenTrue, out, bit, bit, out);
        AddWith(whenFalse, out, bit, 0, out);
        if (out.size() > MaxCubes) throw TooLarge("the complement of the zeros outgrows " + std::to_string(MaxCubes) + " cubes");
        return out;
    }

    static bool Less(const Term &a, const Term &b) { return a.mask != b.mask ? a.mask < b.mask : a.positive < b.positive; }

    // Those of FROM not in BOTH (sorted), with the literal BIT = POSITIVE.
    static void AddWith(const Cubes &from, const Cubes &both, std::uint64_t bit, std::uint64_t positive, Cubes &out)
    {
        Cubes only;
        std::set_difference(from.begin(), from.end(), both.begin(), both.end(), std::back_inserter(only), Less);
        for (const Term &t : only) out.push_back({t.mask | bit, t.positive | positive});
    }

    // The variable in most cubes, the most even split among those.
    int SplitVariable(const Cubes &f) const
    {
        int best = 0;
        long most = -1, evenest = 0;
        for (int i = 0; i < n_; ++i) {
            long in = 0, positive = 0;
            for (const Term &t : f) in += (t.mask >> i) & 1, positive += (t.mask >> i) & (t.positive >> i) & 1;
            const long uneven = std::abs(2 * positive - in);
            if (in > most || (in == most && uneven < evenest)) best = i, most = in, evenest = uneven;
        }
        return best;
    }

    const OutputSpec &output_;
    int n_;
    Budget &budget_;
    Cubes allowed_; // the ones and don't-cares
    Cubes others_;  // the zeros and don't-cares
    Cubes on_;
    bool forced_ = false;
    bool gaveUp_ = false; // the last tautology check ran out of nodes
    std::uint64_t allowedRows_ = 0;
    Listed listed_{*this};
};

} // namespace

Shared CubeDesign(const std::vector<OutputSpec> &outputs, int n, Budget &budget)
{
    std::vector<std::vector<Term>> covers(outputs.size());
    std::vector<std::optional<bool>> constant(outputs.size());
    bool proven = true;
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        Budget share(budget, budget.Left() / (outputs.size() - o));
        share.Phase("cubes");
        CubeOutput output(outputs[o], n, share);
        constant[o] = output.Constant();
        if (!constant[o]) {
            covers[o] = output.Cover();
            // One output alone: its minimum; several: only single rows that
            // cannot grow are sure to be shared no better.
            proven = proven
                     && (output.Forced()
                         || (outputs.size() == 1 && (output.Essential(covers[o]) || output.MeetsIndependentOnes(covers[o]))));
        }
        budget.Charge(share.Used());
        budget.Report("cubes: output " + std::to_string(o + 1) + " of " + std::to_string(outputs.size()) + ", "
                      + std::to_string(covers[o].size()) + " products");
    }
    Shared shared = Merge(covers, constant);
    shared.proven = proven;
    return shared;
}

} // namespace Minimise::Detail
