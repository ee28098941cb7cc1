// The minimiser's entry points: the choice of method by size, the form
// (a product of sums is the complement's sum of products, negated), the
// check against the formula, and the text.
#include "minimise.h"

#include "internal.h"
#include "solve/solve.h"

#include <algorithm>
#include <bit>

namespace Minimise {

int Term::Literals() const { return std::popcount(mask); }

int Cover::Literals() const
{
    int literals = 0;
    for (const Term &term : terms) literals += term.Literals();
    return literals;
}

namespace {

using namespace Detail;


// The table, in slices between which the stop flag is looked at (a long
// formula takes long per row).
Function TableOf(const TableEngine &table, const Budget &budget)
{
    constexpr std::uint64_t Slice = 1 << 12;
    Function f;
    f.n = table.VariableCount();
    f.bits.assign(std::max<std::uint64_t>(1, f.Rows() / 64), 0);
    for (std::uint64_t first = 0; first < f.Rows(); first += Slice) {
        budget.Check();
        table.Compute(first, std::min(Slice, f.Rows() - first), f.bits.data() + first / 64);
    }
    return f;
}

} // namespace

Function Detail::Complement(Function f)
{
    for (std::uint64_t &w : f.bits) w = ~w;
    if (f.n < 6) f.bits[0] &= (std::uint64_t{1} << f.Rows()) - 1;
    return f;
}

bool Detail::IsZero(const Function &f)
{
    return std::all_of(f.bits.begin(), f.bits.end(), [](std::uint64_t w) { return w == 0; });
}

namespace {

// Whether no true row of F has a true neighbour (a row differing in one
// variable): then every true row is a prime, the only one holding that row.
bool Isolated(const Function &f, Budget &budget)
{
    static constexpr std::uint64_t Low[6] = {0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
                                             0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};
    for (int b = 0; b < f.n; ++b) {
        budget.Expired(f.bits.size());
        for (std::size_t w = 0; w < f.bits.size(); ++w) {
            const std::uint64_t word = f.bits[w];
            const std::uint64_t pair = b < 6 ? word >> (1u << b) : f.bits[w ^ (std::size_t{1} << (b - 6))];
            if (word & (b < 6 ? Low[b] : ~std::uint64_t{0}) & pair) return false;
        }
    }
    return true;
}

// Each true row of F as a product of all the variables.
std::vector<Term> Minterms(const Function &f, Budget &budget)
{
    std::vector<Term> terms;
    const std::uint64_t all = (std::uint64_t{1} << f.n) - 1;
    for (std::size_t w = 0; w < f.bits.size(); ++w) {
        budget.Check();
        for (std::uint64_t bits = f.bits[w]; bits; bits &= bits - 1)
            terms.push_back(TermOf(all, w * 64 + static_cast<std::uint64_t>(std::countr_zero(bits)), f.n));
    }
    return terms;
}

// The primes of F within a share of the exact method's budget: a table
// whose primes take more cannot have its cover searched in what is left.
std::vector<Term> PrimesWithin(const Function &f, Budget &exact)
{
    Budget share(exact, exact.Left() / PrimesShare);
    share.Phase("primes");
    try {
        std::vector<Term> primes = Primes(f, share, MaxPrimes);
        exact.Charge(share.Used());
        return primes;
    } catch (const GiveUp &) {
        exact.Charge(share.Used());
        throw;
    }
}

} // namespace

Solution Detail::FromTable(const Function &ones, const Function &upper, Budget &exact, Budget &heuristic)
{
    if (exact.ExactAllowed() && Isolated(upper, exact)) {
        Solution solution{Minterms(ones, exact), true};
        exact.Report("every true row is a prime of its own: " + std::to_string(solution.terms.size()) + " products");
        return solution;
    }
    Solution solution;
    if (exact.ExactAllowed()) {
        try {
            const std::vector<Term> primes = PrimesWithin(upper, exact);
            exact.Report("primes: " + std::to_string(primes.size()));
            exact.Phase("cover");
            solution = MinimumCover(ones, primes, exact);
        } catch (const GiveUp &) {
            solution = {};
        }
    }
    if (solution.proven) return solution;
    exact.Report("the exact method is past its budget: heuristic");
    heuristic.Add(exact.Left()); // what the exact method left unspent
    heuristic.Phase("heuristic");
    std::vector<Term> improved =
        Improve(ones, upper, solution.terms.empty() ? IrredundantCover(ones, upper, heuristic) : solution.terms, heuristic);
    if (solution.terms.empty() || Cost(improved) < Cost(solution.terms)) solution.terms = std::move(improved);
    // Rows that share no prime need a product each, of no fewer literals
    // than their cheapest prime: a cover that costs no more is minimal.
    solution.proven = Cost(solution.terms) <= solution.bound;
    if (solution.proven) heuristic.Report("the cover meets the bound of rows that share no prime");
    return solution;
}

namespace {

// The constant value of the function, if it is one, beyond the table.
std::optional<bool> Constant(const TableEngine &table, const Options &options)
{
    Solve::Limits limits;
    limits.stop = options.stop;
    const Solve::Verdict verdict = Solve::Judge(table, limits);
    if (!verdict.firstTrue) return false;
    if (!verdict.firstFalse) return true;
    return std::nullopt;
}

} // namespace

Term Detail::Negated(const Term &product) { return {product.mask, product.mask & ~product.positive}; }

// The reading order as a number: per variable in list order (the first in
// the highest bits), 0 for a positive literal, 1 for a negative one, 2 for
// none; 2 bits each, variables 32 and on in the second word.
std::pair<std::uint64_t, std::uint64_t> ReadingKey(const Term &term, int n)
{
    std::uint64_t words[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        const std::uint64_t rank = (term.mask >> i) & 1 ? ((term.positive >> i) & 1 ? 0 : 1) : 2;
        words[i / 32] |= rank << (62 - 2 * (i % 32));
    }
    return {words[0], words[1]};
}

void Detail::SortForReading(std::vector<Term> &terms, int n)
{
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, Term>> keyed;
    keyed.reserve(terms.size());
    for (const Term &term : terms) keyed.emplace_back(ReadingKey(term, n), term);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < terms.size(); ++i) terms[i] = keyed[i].second;
}

namespace {

// Whether the products hold exactly the true rows of G (a table computed
// from the formula), looking at the stop flag as they are laid down.
void VerifyRows(const Function &g, const std::vector<Term> &terms, const Budget &budget)
{
    std::vector<std::uint64_t> rows(g.bits.size(), 0);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i % 1024 == 0) budget.Check();
        EachRow(RowsOf(terms[i], g.n), g.n, [&rows](std::uint64_t row) { rows[row >> 6] |= std::uint64_t{1} << (row & 63); });
    }
    if (rows != g.bits) throw std::logic_error("minimise: the cover differs from the formula");
}

void Verify(const TableEngine &table, const Cover &cover, const Options &options)
{
    const TableEngine check(Text(cover, table.VariableList()), table.VariableList());
    if (!check.Ok()) throw std::logic_error("minimise: the cover's text does not compile: " + check.Error());
    Solve::Limits limits;
    limits.stop = options.stop;
    if (Solve::Compare(table, check, limits).relation != Solve::Relation::Equivalent)
        throw std::logic_error("minimise: the cover differs from the formula");
}

// CHECKED tells whether the cover was checked against the table.
Cover Compute(const TableEngine &table, Form form, const Options &options, bool &checked)
{
    Cover cover;
    cover.form = form;
    Budget budget(options, options.work), heuristic(options, HeuristicWork);
    budget.Check();
    const bool complement = form == Form::ProductOfSums;
    if (table.VariableCount() <= TableVariables) {
        budget.Report("table: " + std::to_string(std::uint64_t{1} << table.VariableCount()) + " rows");
        const Function f = TableOf(table, budget);
        const Function g = complement ? Complement(f) : f;
        if (IsZero(f) || IsZero(Complement(f))) {
            cover.constant = !IsZero(f);
            cover.proven = true;
            return cover;
        }
        Solution solution = FromTable(g, g, budget, heuristic);
        // A large cover's text is slow to check through the solver (seconds
        // for a parity of 20): its rows are checked against the table.
        if (solution.terms.size() > SolverCheckTerms) {
            VerifyRows(g, solution.terms, budget);
            checked = true;
        }
        cover.terms = std::move(solution.terms);
        cover.proven = solution.proven;
    } else {
        cover.constant = Constant(table, options);
        if (cover.constant) {
            cover.proven = true;
            return cover;
        }
        cover.terms = StructuralCover(table, complement, budget);
    }
    if (complement)
        for (Term &term : cover.terms) term = Negated(term);
    SortForReading(cover.terms, table.VariableCount());
    return cover;
}

} // namespace

Cover Minimal(const TableEngine &table, Form form, const Options &options)
{
    try {
        bool checked = false;
        Cover cover = Compute(table, form, options, checked);
        if (!checked) Verify(table, cover, options);
        return cover;
    } catch (const Solve::Cancelled &) {
        throw Cancelled();
    }
}

std::string Text(const Cover &cover, std::string_view variables)
{
    const bool sums = cover.form == Form::ProductOfSums;
    if (cover.constant) {
        if (variables.empty()) return *cover.constant ? "!!" : "!";
        const char v = variables[0];
        return std::string{v, *cover.constant ? '|' : '&', '!', v};
    }
    std::string text;
    for (const Term &term : cover.terms) {
        if (!text.empty()) text += sums ? '&' : '|';
        const bool brackets = sums && cover.terms.size() > 1 && term.Literals() > 1;
        if (brackets) text += '(';
        bool first = true;
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (!((term.mask >> i) & 1)) continue;
            if (!first) text += sums ? '|' : '&';
            if (!((term.positive >> i) & 1)) text += '!';
            text += variables[i];
            first = false;
        }
        if (brackets) text += ')';
    }
    return text;
}

} // namespace Minimise
