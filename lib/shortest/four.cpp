// The shortest formulas of four variables: the minimum sizes of all 65,536
// functions by a search by increasing size over classes of functions equal up
// to permuting and negating inputs and negating the output, then one
// function's formula top-down among its decompositions at those sizes.
#include "shortest.h"

#include <array>
#include <bit>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Shortest {
namespace {

constexpr int Functions = 1 << 16;
constexpr std::array<Table4, 4> Literal{0xAAAA, 0xCCCC, 0xF0F0, 0xFF00};

// Variable P negated: the halves of each block of 2^(p+1) rows swapped.
Table4 NegateInput(Table4 t, int p)
{
    const int shift = 1 << p;
    const Table4 high = static_cast<Table4>(~Literal[p]);
    return static_cast<Table4>(((t & Literal[p]) >> shift) | ((t & high) << shift));
}

// Variables P and P+1 swapped: the rows where they differ trade places.
Table4 SwapInputs(Table4 t, int p)
{
    const int shift = 1 << p;
    const Table4 moving = static_cast<Table4>(Literal[p] & ~Literal[p + 1]); // p true, p+1 false
    const Table4 kept = static_cast<Table4>(~(moving | moving << shift));
    return static_cast<Table4>((t & kept) | ((t & moving) << shift) | ((t >> shift) & moving));
}

// The classes of functions equal up to permuting and negating inputs and
// negating the output: each function's class number and the members of each
// class, the first its representative.
struct Classes {
    std::vector<std::vector<Table4>> members; // indexed by class number
    std::vector<int> number = std::vector<int>(Functions, -1);
};

const Classes &NpnClasses()
{
    static const Classes classes = [] {
        Classes c;
        for (int start = 0; start < Functions; ++start) {
            if (c.number[start] >= 0) continue;
            const int id = static_cast<int>(c.members.size());
            std::vector<Table4> orbit{static_cast<Table4>(start)};
            c.number[start] = id;
            for (std::size_t k = 0; k < orbit.size(); ++k) {
                const Table4 t = orbit[k];
                const std::array<Table4, 8> next{NegateInput(t, 0), NegateInput(t, 1), NegateInput(t, 2),
                                                 NegateInput(t, 3), SwapInputs(t, 0),  SwapInputs(t, 1),
                                                 SwapInputs(t, 2),  static_cast<Table4>(~t)};
                for (const Table4 g : next)
                    if (c.number[g] < 0) {
                        c.number[g] = id;
                        orbit.push_back(g);
                    }
            }
            c.members.push_back(std::move(orbit));
        }
        return c;
    }();
    return classes;
}

// The minimum sizes and the functions of each size.
struct Sizes {
    std::vector<std::int8_t> size = std::vector<std::int8_t>(Functions, -1);
    std::vector<std::vector<Table4>> level;
};

Sizes ComputeSizes(Operators operators)
{
    const Classes &classes = NpnClasses();
    Sizes s;
    std::vector<std::vector<Table4>> representatives;
    int left = Functions;
    const auto reach = [&](Table4 t, int k) {
        const int id = classes.number[t];
        representatives[k].push_back(classes.members[id].front());
        for (Table4 m : classes.members[id]) {
            s.size[m] = static_cast<std::int8_t>(k);
            s.level[k].push_back(m);
        }
        left -= static_cast<int>(classes.members[id].size());
    };
    s.level.emplace_back();
    representatives.emplace_back();
    reach(Literal[0], 0);
    for (int k = 1; left > 0; ++k) {
        s.level.emplace_back();
        representatives.emplace_back();
        for (int i = 0; i <= (k - 1) / 2; ++i) {
            const int j = k - 1 - i;
            for (Table4 g : representatives[i])
                for (Table4 h : s.level[j]) {
                    const Table4 ng = static_cast<Table4>(~g);
                    const std::array<Table4, 5> made{static_cast<Table4>(g & h), static_cast<Table4>(g | h),
                                                     static_cast<Table4>(ng & h), static_cast<Table4>(ng | h),
                                                     static_cast<Table4>(g ^ h)};
                    for (std::size_t v = 0; v < (operators == Operators::All ? 5u : 4u); ++v)
                        if (s.size[made[v]] < 0) reach(made[v], k);
                }
        }
    }
    return s;
}

const Sizes &SizesOf(Operators operators)
{
    if (operators == Operators::All) {
        static const Sizes all = ComputeSizes(Operators::All);
        return all;
    }
    static const Sizes andOr = ComputeSizes(Operators::AndOr);
    return andOr;
}

// A formula's place among the operators: a factor (a variable, "!" and what
// follows, a bracket), a conjunction, a disjunction ("|" or "+"), or an
// implication or equivalence (the lowest, grouping from the right).
enum Kind { Factor, Conjunction, Disjunction, Expression, Kinds };
constexpr std::array<int, Kinds> KindLevel{4, 3, 2, 1};

struct Written {
    int negations = 0;
    std::string text; // local variables a, b, c, d
    auto Key() const { return std::tuple(negations, text.size(), std::string_view(text)); }
};

using Best = std::array<std::optional<Written>, Kinds>;

void Keep(std::optional<Written> &slot, Written candidate)
{
    if (!slot || candidate.Key() < slot->Key()) slot = std::move(candidate);
}

const Written &BestOf(const Best &best)
{
    const Written *chosen = nullptr;
    for (const std::optional<Written> &w : best)
        if (w && (!chosen || w->Key() < chosen->Key())) chosen = &*w;
    return *chosen;
}

// The formulas of every function found so far, by operator set.
class Search {
public:
    explicit Search(Operators operators) : operators_(operators), sizes_(SizesOf(operators)) {}

    const Best &Full(Table4 f)
    {
        Entry &e = entries_[f];
        if (e.full) return e.best;
        e.best = Composite(f);
        if (sizes_.size[f] == 0) {
            for (int p = 0; p < 4; ++p) {
                if (f == Literal[p]) e.best[Factor] = Written{0, std::string(1, static_cast<char>('a' + p))};
                if (f == static_cast<Table4>(~Literal[p]))
                    e.best[Factor] = Written{1, std::string("!") + static_cast<char>('a' + p)};
            }
        } else {
            const Best &complement = Composite(static_cast<Table4>(~f));
            const Written &inner = BestOf(complement);
            e.best[Factor] = Written{inner.negations + 1, "!(" + inner.text + ")"};
        }
        e.full = true;
        return e.best;
    }

private:
    struct Entry {
        bool composite = false, full = false;
        Best best;
    };

    // The best formulas of F whose top is a binary operator.
    Best Composite(Table4 f)
    {
        Entry &e = entries_[f];
        if (e.composite) return e.best;
        Best best;
        const int k = sizes_.size[f];
        for (int i = 0; k > 0 && i <= (k - 1) / 2; ++i) {
            const int j = k - 1 - i;
            for (Table4 g : sizes_.level[i]) {
                for (const Table4 fp : {f, static_cast<Table4>(~f)})
                    if ((fp & ~g & 0xFFFF) == 0) Parts(best, f, fp, g, j);
                if (operators_ == Operators::All) {
                    const Table4 h = static_cast<Table4>(f ^ g);
                    if (sizes_.size[h] == j) Exclusive(best, g, h);
                }
            }
        }
        e.best = best;
        e.composite = true;
        return best;
    }

    // Every H of size J with G & H == FP: FP is F (then F = G & H) or its
    // complement (then F = !G | !H).
    void Parts(Best &best, Table4 f, Table4 fp, Table4 g, int j)
    {
        const Table4 free = static_cast<Table4>(~g);
        const auto found = [&](Table4 h) {
            if (sizes_.size[h] != j) return;
            if (fp == f) {
                Binary(best, Conjunction, "&", g, h);
                Binary(best, Conjunction, "&", h, g);
            } else {
                const Table4 ng = static_cast<Table4>(~g), nh = static_cast<Table4>(~h);
                Binary(best, Disjunction, "|", ng, nh);
                Binary(best, Disjunction, "|", nh, ng);
                if (operators_ == Operators::All) {
                    Binary(best, Expression, ">", g, nh);
                    Binary(best, Expression, ">", h, ng);
                }
            }
        };
        if ((std::size_t{1} << std::popcount(free)) <= sizes_.level[j].size()) {
            for (Table4 s = free;; s = static_cast<Table4>((s - 1) & free)) {
                found(static_cast<Table4>(fp | s));
                if (s == 0) break;
            }
        } else {
            for (Table4 h : sizes_.level[j])
                if ((h & g) == fp) found(h);
        }
    }

    void Exclusive(Best &best, Table4 g, Table4 h)
    {
        const Table4 ng = static_cast<Table4>(~g), nh = static_cast<Table4>(~h);
        Binary(best, Disjunction, "+", g, h);
        Binary(best, Disjunction, "+", h, g);
        Binary(best, Expression, "=", g, nh);
        Binary(best, Expression, "=", nh, g);
        Binary(best, Expression, "=", ng, h);
        Binary(best, Expression, "=", h, ng);
    }

    void Binary(Best &best, Kind kind, const char *op, Table4 left, Table4 right)
    {
        const int level = KindLevel[kind];
        const bool fromRight = kind == Expression;
        const Written l = Operand(left, fromRight ? level + 1 : level);
        const Written r = Operand(right, fromRight ? level : level + 1);
        Keep(best[kind], Written{l.negations + r.negations, l.text + op + r.text});
    }

    // The best formula of F as an operand that binds at least as tightly as LEVEL.
    Written Operand(Table4 f, int level)
    {
        const Best &best = Full(f);
        const Written &any = BestOf(best);
        std::optional<Written> chosen = Written{any.negations, "(" + any.text + ")"};
        for (int kind = 0; kind < Kinds; ++kind)
            if (KindLevel[kind] >= level && best[kind]) Keep(chosen, *best[kind]);
        return *chosen;
    }

    Operators operators_;
    const Sizes &sizes_;
    std::unordered_map<Table4, Entry> entries_; // node-based: an entry stays in place as others are added
};

std::mutex searchMutex;

} // namespace

int MinimumOperators(Table4 table, Operators operators)
{
    return SizesOf(operators).size[table];
}

Result Shortest4(Table4 table, Operators operators, std::string_view names)
{
    if (names.size() != 4) throw std::invalid_argument("four names");
    if (table == 0 || table == 0xFFFF)
        return {std::string(1, names[0]) + (table ? "|!" : "&!") + names[0], 1, 1, true};
    std::string text;
    {
        const std::lock_guard lock(searchMutex);
        static std::optional<Search> all, andOr;
        std::optional<Search> &search = operators == Operators::All ? all : andOr;
        if (!search) search.emplace(operators);
        text = BestOf(search->Full(table)).text;
    }
    for (char &c : text)
        if (c >= 'a' && c <= 'd') c = names[c - 'a'];
    return {text, OperatorCount(text), NegationCount(text), true};
}

} // namespace Shortest
