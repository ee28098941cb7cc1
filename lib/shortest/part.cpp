/*
 * Builds formulas from smaller ones, carrying their counts along so that candidates compare
 * without a recount. Join and Not bracket an operand only where it binds too loosely for its
 * place. PartOf instead measures finished text, such as what ExactPart gets from Shortest4.
 */
#include "part.h"

namespace Shortest {

void Keep(std::optional<Part> &best, Part candidate)
{
    if (!best || candidate.Key() < best->Key()) best = std::move(candidate);
}

namespace {

std::string Bracketed(const Part &p, int level)
{
    return p.level >= level ? p.text : "(" + p.text + ")";
}

int LevelOf(std::string_view text)
{
    // The loosest operator outside brackets decides: "!(a|b)&c" gives 3.
    int depth = 0, level = 4;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth != 0) continue;
        if (c == '>' || c == '=') level = 1;
        if ((c == '|' || c == '+') && level > 2) level = 2;
        if (c == '&' && level > 3) level = 3;
    }
    return level;
}

} // namespace

Part PartOf(std::string text)
{
    Part p{text, OperatorCount(text), NegationCount(text), LevelOf(text), nullptr};
    return p;
}


Part Not(const Part &p)
{
    if (p.negated) return *p.negated;
    std::string text(1, '!'); // appended, not "!" + ...: GCC 12 warns of an overlap that is none
    text += Bracketed(p, 4);
    return Part{std::move(text), p.operators, p.negations + 1, 4, std::make_shared<const Part>(p)};
}

Part Join(const Part &l, char op, const Part &r)
{
    const int level = op == '&' ? 3 : op == '|' || op == '+' ? 2 : 1;
    // a>b stays bare to the right of ">" but is bracketed to its left.
    const bool fromRight = level == 1;
    return Part{Bracketed(l, fromRight ? level + 1 : level) + op + Bracketed(r, fromRight ? level : level + 1),
                l.operators + r.operators + 1, l.negations + r.negations, level, nullptr};
}

Part Literal(char v, bool positive)
{
    return positive ? Part{std::string(1, v), 0, 0, 4, nullptr} : Not(Literal(v, true));
}

Table4 InListOrder(std::uint64_t bits, int n)
{
    Table4 t = 0;
    for (int m = 0; m < 16; ++m) {
        std::uint64_t row = 0;
        // Reverses the low N bits of M: with n = 2, m = 1 reads row 2. Higher bits are ignored, so
        // the table repeats over unused variables.
        for (int p = 0; p < n; ++p) row |= static_cast<std::uint64_t>(m >> (n - 1 - p) & 1) << p;
        if (bits >> row & 1) t |= static_cast<Table4>(1u << m);
    }
    return t;
}

Part ExactPart(const Function &f, Operators operators)
{
    const Table4 t = InListOrder(f.bits[0], f.Count());
    // Reversed to match the table's order; "?" fills the unused places.
    std::string names(f.vars.rbegin(), f.vars.rend());
    return PartOf(Shortest4(t, operators, names + std::string(4 - names.size(), '?')).text);
}

} // namespace Shortest
