// Covers from the formula's structure, for tables too large to walk: the
// compiled program is run on pairs of covers (the products of a subformula
// and of its negation), "&" multiplying covers out and "|" joining them, each
// result cleared of products that another holds. A side past
// MaxStructuralTerms products is given up (unknown). The cover of the
// function is then expanded against the cover of its negation (a product may
// grow while it meets none of the negation's products) when that is known,
// and made irredundant by tautology checks (a product is redundant when the
// others, restricted to it, cover everything).
#include "internal.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace Minimise::Detail {

using Terms = std::vector<Term>;

bool Meet(const Term &a, const Term &b)
{
    return ((a.mask & b.mask) & (a.positive ^ b.positive)) == 0;
}

bool Contains(const Term &big, const Term &small)
{
    return (big.mask & ~small.mask) == 0 && ((small.positive ^ big.positive) & big.mask) == 0;
}

std::optional<Terms> Absorbed(Terms terms, std::size_t cap)
{
    std::sort(terms.begin(), terms.end(), [](const Term &a, const Term &b) {
        return a.Literals() != b.Literals() ? a.Literals() < b.Literals()
                                            : (a.mask != b.mask ? a.mask < b.mask : a.positive < b.positive);
    });
    terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
    // A product can hold only one with more literals (equal ones are gone):
    // each is checked against the kept ones shorter than itself.
    Terms kept;
    std::size_t shorter = 0;
    for (const Term &term : terms) {
        while (shorter < kept.size() && kept[shorter].Literals() < term.Literals()) ++shorter;
        const auto end = kept.begin() + static_cast<std::ptrdiff_t>(shorter);
        if (std::none_of(kept.begin(), end, [&](const Term &k) { return Contains(k, term); })) kept.push_back(term);
        if (kept.size() > cap) return std::nullopt;
    }
    return kept;
}

namespace {

using Side = std::optional<Terms>; // empty: outgrew the cap

Side Clean(Terms terms) { return Absorbed(std::move(terms), MaxStructuralTerms); }

Side Join(const Side &a, const Side &b)
{
    if (!a || !b) return std::nullopt;
    Terms terms = *a;
    terms.insert(terms.end(), b->begin(), b->end());
    return Clean(std::move(terms));
}

Side Multiply(const Side &a, const Side &b, Budget &budget)
{
    if (!a || !b || a->size() * b->size() > MaxStructuralTerms * 64) return std::nullopt;
    Terms terms;
    for (const Term &x : *a) {
        budget.Check();
        for (const Term &y : *b)
            if (Meet(x, y)) terms.push_back({x.mask | y.mask, x.positive | y.positive});
    }
    return Clean(std::move(terms));
}

struct Pair {
    Side on, off;
};

Pair Apply(OpCode code, const Pair &a, const Pair &b, Budget &budget)
{
    switch (code) {
    case OpCode::And: return {Multiply(a.on, b.on, budget), Join(a.off, b.off)};
    case OpCode::Or: return {Join(a.on, b.on), Multiply(a.off, b.off, budget)};
    case OpCode::Implies: return {Join(a.off, b.on), Multiply(a.on, b.off, budget)};
    case OpCode::Xor:
    case OpCode::Equivalent: {
        const Side differ = Join(Multiply(a.on, b.off, budget), Multiply(a.off, b.on, budget));
        const Side same = Join(Multiply(a.on, b.on, budget), Multiply(a.off, b.off, budget));
        return code == OpCode::Xor ? Pair{differ, same} : Pair{same, differ};
    }
    default: return {};
    }
}

Pair Covers(const TableEngine &table, Budget &budget)
{
    const std::vector<Op> &program = table.Formula().Program();
    const std::vector<int> &loads = table.LoadVariables();
    std::vector<Pair> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        budget.Check();
        const OpCode code = program[i].code;
        if (code == OpCode::Load) {
            if (loads[i] < 0) {
                stack.push_back({Terms{Term{}}, Terms{}});
            } else {
                const std::uint64_t bit = std::uint64_t{1} << loads[i];
                stack.push_back({Terms{Term{bit, bit}}, Terms{Term{bit, 0}}});
            }
        } else if (code == OpCode::Not) {
            std::swap(stack.back().on, stack.back().off);
        } else {
            const Pair right = std::move(stack.back());
            stack.pop_back();
            stack.back() = Apply(code, stack.back(), right, budget);
        }
    }
    return stack.back();
}

} // namespace

Terms Cofactor(const Terms &cover, const Term &term)
{
    Terms out;
    for (const Term &t : cover)
        if (Meet(t, term)) out.push_back({t.mask & ~term.mask, t.positive & ~term.mask});
    return out;
}

bool Tautology(const Terms &cover, long &work)
{
    if (--work < 0) return false;
    if (std::any_of(cover.begin(), cover.end(), [](const Term &t) { return t.mask == 0; })) return true;
    std::uint64_t any = 0;
    for (const Term &t : cover) any |= t.mask;
    if (any == 0) return false;
    // Split on the variable in most products.
    int best = 0, most = -1;
    for (std::uint64_t m = any; m; m &= m - 1) {
        const int i = std::countr_zero(m);
        const int count = static_cast<int>(std::count_if(cover.begin(), cover.end(), [&](const Term &t) { return (t.mask >> i) & 1; }));
        if (count > most) best = i, most = count;
    }
    const std::uint64_t bit = std::uint64_t{1} << best;
    for (const std::uint64_t positive : {bit, std::uint64_t{0}}) {
        // Unate in this variable: the side without its literal decides alone.
        const bool literalOnThisSide = std::any_of(cover.begin(), cover.end(), [&](const Term &t) { return (t.mask & bit) && (t.positive & bit) == positive; });
        if (!Tautology(Cofactor(cover, Term{bit, positive}), work)) return false;
        if (!literalOnThisSide) return true;
    }
    return true;
}

namespace {

void ExpandAgainst(Terms &cover, const Terms &off, Budget &budget)
{
    for (Term &term : cover) {
        budget.Check();
        for (std::uint64_t m = term.mask; m; m &= m - 1) {
            const std::uint64_t bit = m & -m;
            const Term raised{term.mask & ~bit, term.positive & ~bit};
            if (std::none_of(off.begin(), off.end(), [&](const Term &o) { return Meet(o, raised); })) term = raised;
        }
    }
}

void MakeIrredundant(Terms &cover, Budget &budget)
{
    std::sort(cover.begin(), cover.end(), [](const Term &a, const Term &b) { return a.Literals() > b.Literals(); });
    for (std::size_t i = 0; i < cover.size();) {
        budget.Check();
        Terms others = cover;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        long work = 1 << 16;
        if (Tautology(Cofactor(others, cover[i]), work))
            cover = std::move(others);
        else
            ++i;
    }
}

} // namespace

std::vector<Term> StructuralCover(const TableEngine &table, bool complement, Budget &budget)
{
    Pair covers = Covers(table, budget);
    if (complement) std::swap(covers.on, covers.off);
    if (!covers.on) throw TooLarge("the cover from the formula's structure outgrows " + std::to_string(MaxStructuralTerms) + " products");
    budget.Report("structure: " + std::to_string(covers.on->size()) + " products");
    Terms cover = *covers.on;
    if (covers.off) {
        ExpandAgainst(cover, *covers.off, budget);
        cover = *Clean(std::move(cover));
    }
    MakeIrredundant(cover, budget);
    return cover;
}

} // namespace Minimise::Detail
