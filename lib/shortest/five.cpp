#include "five.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Shortest {
namespace {

// Bit m is the value where position p has the value of bit p of m.
using Table5 = std::uint32_t;
constexpr std::array<Table5, 5> Literal5{0xAAAAAAAA, 0xCCCCCCCC, 0xF0F0F0F0, 0xFF00FF00, 0xFFFF0000};
constexpr Table5 True5 = 0xFFFFFFFF;

bool IsConstant(Table5 t)
{
    return t == 0 || t == True5;
}

// T with position P fixed to VALUE, over the other four positions (in an
// order of their own: only the sizes and the constants are asked of it).
Table4 Cofactor(Table5 t, int p, bool value)
{
    if (p != 4) { // positions P and 4 swapped
        const int shift = 16 - (1 << p);
        const Table5 moving = Literal5[p] & ~Literal5[4];
        t = (t & ~(moving | moving << shift)) | (t & moving) << shift | (t >> shift & moving);
    }
    return static_cast<Table4>(value ? t >> 16 : t & 0xFFFF);
}

// The exact minimum when T depends on at most four positions (else -1), and
// a lower bound: one more than the minimum of any cofactor, a constant 0.
struct Bounds {
    int exact = -1, lower = 4;
};

Bounds BoundsOf(Table5 t, Operators operators)
{
    const auto minimum = [operators](Table4 c) { return c == 0 || c == 0xFFFF ? 0 : MinimumOperators(c, operators); };
    Bounds bounds;
    for (int p = 0; p < 5; ++p) {
        const Table4 zero = Cofactor(t, p, false), one = Cofactor(t, p, true);
        if (zero == one) return {MinimumOperators(zero, operators), 0};
        bounds.lower = std::max(bounds.lower, 1 + std::max(minimum(zero), minimum(one)));
    }
    return bounds;
}

// How a function was made: LEFT op RIGHT ('&', '|', '+' or '=').
struct Made {
    Table5 left = 0, right = 0;
    char op = 0;
    int size = 0;
};

// Every function of up to LibrarySize operators with its formula, by
// size; each size closed under the complement. An open-addressed table
// keeps the search free of allocation.
class Library {
public:
    explicit Library(Operators operators) : size_(LibrarySize(operators)), levels_(static_cast<std::size_t>(size_) + 1)
    {
        for (const Table5 literal : Literal5)
            for (const Table5 t : {literal, ~literal}) Add(t, {});
        for (int k = 1; k <= size_; ++k)
            for (int i = 0; i <= (k - 1) / 2; ++i)
                for (const Table5 g : levels_[static_cast<std::size_t>(i)])
                    for (const Table5 h : levels_[static_cast<std::size_t>(k - 1 - i)]) {
                        Add(g & h, {g, h, '&', k});
                        Add(~(g & h), {~g, ~h, '|', k});
                        if (operators == Operators::All) {
                            Add(g ^ h, {g, h, '+', k});
                            Add(~(g ^ h), {g, h, '=', k});
                        }
                    }
    }

    const Made *Find(Table5 t) const
    {
        for (std::size_t i = Slot(t);; i = (i + 1) & (Capacity - 1)) {
            if (keys_[i] == t) return &made_[i];
            if (keys_[i] == 0) return nullptr;
        }
    }
    const std::vector<Table5> &Level(int k) const { return levels_[static_cast<std::size_t>(k)]; }
    int Size() const { return size_; }

private:
    static constexpr std::size_t Capacity = std::size_t{1} << 19;
    static std::size_t Slot(Table5 t) { return (t * 2654435761u) >> (32 - 19); }

    void Add(Table5 t, Made made)
    {
        if (IsConstant(t)) return;
        std::size_t i = Slot(t);
        for (; keys_[i] != 0; i = (i + 1) & (Capacity - 1))
            if (keys_[i] == t) return;
        keys_[i] = t;
        made_[i] = made;
        levels_[static_cast<std::size_t>(made.size)].push_back(t);
    }

    int size_;
    std::vector<Table5> keys_ = std::vector<Table5>(Capacity);
    std::vector<Made> made_ = std::vector<Made>(Capacity);
    std::vector<std::vector<Table5>> levels_;
};

const Library &LibraryOf(Operators operators)
{
    if (operators == Operators::All) {
        static const Library all(Operators::All);
        return all;
    }
    static const Library andOr(Operators::AndOr);
    return andOr;
}

// Whether G is a product of literals.
bool IsCube(Table5 g)
{
    Table5 cube = True5;
    for (const Table5 literal : Literal5) {
        if ((g & ~literal) == 0) cube &= literal;
        if ((g & literal) == 0) cube &= ~literal;
    }
    return cube == g;
}

// T where the cube C holds, made independent of the positions C fixes.
Table5 Spread(Table5 t, Table5 c)
{
    for (int p = 0; p < 5; ++p) {
        const int shift = 1 << p;
        if ((c & ~Literal5[p]) == 0) t = (t & Literal5[p]) | (t & Literal5[p]) >> shift;
        if ((c & Literal5[p]) == 0) t = (t & ~Literal5[p]) | (t & ~Literal5[p]) << shift;
    }
    return t;
}

// T with position P negated.
Table5 Flip(Table5 t, int p)
{
    const int shift = 1 << p;
    return (t & Literal5[p]) >> shift | (t & ~Literal5[p]) << shift;
}

// A lower bound of the operators of any formula that is ON where CARE is
// true: for each variable, the exact minimum of a cofactor wholly cared for,
// one more when the cared rows depend on it; one less than the variables
// they depend on.
int LowerBound(Table5 on, Table5 care, Operators operators)
{
    int lower = 0, depends = 0;
    for (int p = 0; p < 5; ++p) {
        const bool dependent = ((on ^ Flip(on, p)) & care & Flip(care, p)) != 0;
        depends += dependent;
        for (const bool value : {false, true}) {
            if (Cofactor(care, p, value) != 0xFFFF) continue;
            const Table4 c = Cofactor(on, p, value);
            lower = std::max(lower, (c == 0 || c == 0xFFFF ? 0 : MinimumOperators(c, operators)) + dependent);
        }
    }
    return std::max(lower, depends - 1);
}

enum class Answer { No, Yes, Open };

// A function wanted where CARE is true: the rows of ON there.
struct Wanted {
    Table5 on, care;
    std::uint64_t Key() const { return std::uint64_t{care} << 32 | (on & care); }
};

class Search {
public:
    Search(Operators operators, Work &work) : operators_(operators), library_(LibraryOf(operators)), work_(work) {}

    // Whether W has a formula of at most S operators.
    Answer Fits(Wanted w, int s)
    {
        w.on &= w.care;
        // Never asked: the G of the split above would have met it alone.
        if (w.on == 0 || w.on == w.care) return Answer::Open;
        if (w.care == True5) {
            const Bounds bounds = BoundsOf(w.on, operators_);
            if (bounds.exact >= 0) return bounds.exact <= s ? Answer::Yes : Answer::No;
            if (const Made *made = library_.Find(w.on)) return made->size <= s ? Answer::Yes : Answer::No;
            if (s <= library_.Size()) return Answer::No;
        }
        if (s < LowerBound(w.on, w.care, operators_)) return Answer::No;
        Known &known = known_[w.Key()]; // node-based: stays in place while others are added
        if (s <= known.noUpTo) return Answer::No;
        if (s >= known.yesAt) return Answer::Yes;
        if (s >= known.openAt) return Answer::Open;
        Step step;
        const Answer answer = Solve(w, s, step);
        if (answer == Answer::Yes) known.yesAt = s, known.step = step;
        if (answer == Answer::No) known.noUpTo = s;
        if (answer == Answer::Open) known.openAt = s;
        return answer;
    }

    // The formula of W that Fits found, over NAMES (position p is NAMES[p]).
    Part Write(Wanted w, const std::string &names) const
    {
        w.on &= w.care;
        const auto found = known_.find(w.Key());
        if (found == known_.end() || found->second.yesAt == INT_MAX) {
            if (w.care != True5) throw std::logic_error("shortest formula of five variables: a part not found");
            return WriteTable(w.on, names);
        }
        const Step &step = found->second.step;
        if (step.op == 0) return WriteTable(step.g, names);
        if (step.op == '|') return Join(WriteTable(~step.g, names), '|', Not(Write(step.rest, names)));
        return Join(WriteTable(step.g, names), step.op, Write(step.rest, names));
    }

private:
    // How a wanted function was met: the table G alone (OP 0), or G op REST
    // ('+', '&', or '|' for !G|!REST).
    struct Step {
        Table5 g = 0;
        char op = 0;
        Wanted rest{0, 0};
    };
    struct Known {
        int noUpTo = -1, yesAt = INT_MAX, openAt = INT_MAX;
        Step step;
    };

    Part WriteTable(Table5 t, const std::string &names) const
    {
        if (BoundsOf(t, operators_).exact >= 0) return ExactPart(Function{names, {t}}.Reduced(), operators_);
        const Made *made = library_.Find(t);
        return Join(WriteTable(made->left, names), made->op, WriteTable(made->right, names));
    }

    Answer Solve(Wanted w, int s, Step &step)
    {
        if (w.care != True5 && IsCube(w.care)) { // only the cofactor there matters: four variables at most
            step.g = Spread(w.on, w.care);
            return BoundsOf(step.g, operators_).exact <= s ? Answer::Yes : Answer::No;
        }
        if (s <= library_.Size()) return FromLibrary(w, s, step);
        return Split(w, s, step);
    }

    // A function of the library of at most S operators meeting W.
    Answer FromLibrary(Wanted w, int s, Step &step)
    {
        for (int k = 0; k <= s; ++k) {
            work_.Spend(library_.Level(k).size() / 16 + 1);
            for (const Table5 t : library_.Level(k))
                if (((t ^ w.on) & w.care) == 0) return step.g = t, Answer::Yes;
        }
        return Answer::No;
    }

    // W as G op H, G the smaller side, of a operators.
    Answer Split(Wanted w, int s, Step &step)
    {
        bool open = (s - 1) / 2 > library_.Size(); // both sides may be past the library
        for (int a = 0; a <= std::min((s - 1) / 2, library_.Size()); ++a) {
            const int b = s - 1 - a;
            for (const Table5 g : library_.Level(a)) {
                if (!work_.Spend(1)) return Answer::Open;
                if (((g ^ w.on) & w.care) == 0) return step = Step{g}, Answer::Yes;
                std::array<Step, 3> tried{Step{g, '+', {w.on ^ g, w.care}}, Step{g, '&', {w.on, w.care & g}},
                                          Step{g, '|', {~w.on, w.care & g}}};
                for (const Step &t : tried) {
                    if (t.op == '+' && operators_ != Operators::All) continue;
                    // "&": W is false where G is (among the rows cared for); "|": true where !G is.
                    if (t.op == '&' && (w.on & ~g & w.care) != 0) continue;
                    if (t.op == '|' && (~w.on & ~g & w.care) != 0) continue;
                    const Answer answer = Fits(t.rest, b);
                    if (answer == Answer::Yes) return step = t, Answer::Yes;
                    open |= answer == Answer::Open;
                }
            }
        }
        return open ? Answer::Open : Answer::No;
    }

    Operators operators_;
    const Library &library_;
    Work &work_;
    std::unordered_map<std::uint64_t, Known> known_;
};

} // namespace

int LibrarySize(Operators operators)
{
    return operators == Operators::All ? 4 : 5;
}

FiveAnswer SearchFive(const Function &f, int best, Operators operators, Work &work)
{
    const Table5 t = static_cast<Table5>(f.bits.at(0));
    Search search(operators, work);
    bool open = false;
    // Past 2K+3 operators (K the library's size) both sides of the split may
    // be past the library: a shorter formula may still be found there, but
    // not proven, and the search has no end; it stops.
    const int last = 2 * LibrarySize(operators) + 3;
    for (int s = BoundsOf(t, operators).lower; s < best && s <= last && !(open && s == last) && work.Left(); ++s) {
        const Answer answer = search.Fits({t, True5}, s);
        if (answer == Answer::Yes) {
            Part written = search.Write({t, True5}, f.vars);
            if (written.operators > s) throw std::logic_error("shortest formula of five variables too long: " + written.text);
            return {std::move(written), !open};
        }
        open |= answer == Answer::Open;
    }
    return {std::nullopt, !open && work.Left() && best <= last + 1};
}

} // namespace Shortest
