// The minimiser's own pieces: truth tables as bit vectors in table order,
// products as sets of rows, the budget that ends a search, and the algorithms
// (each in its own file) that minimise.cpp puts together.
#pragma once

#include "minimise.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Minimise::Detail {

// The work of a search, counted in steps (a word of a bit vector or a row of
// a product visited, a node of a search, an iteration of a linear program),
// never in time: the same input takes the same path on every machine. A set
// stop flag raises Cancelled wherever steps are spent; the progress report
// names the phase and the share of the steps spent.
class Budget {
public:
    Budget(const Options &options, std::uint64_t steps);
    // A budget of STEPS with the same stop flag and reports as OTHER.
    Budget(const Budget &other, std::uint64_t steps) : Budget(other.options_, steps) {}
    // Adds STEPS to the budget.
    void Add(std::uint64_t steps) { limit_ += steps; }
    void Check() const;
    // Spends STEPS (raising Cancelled when the stop flag is set); whether
    // the budget is now spent.
    bool Expired(std::uint64_t steps = 1);
    // Spends STEPS without looking at the stop flag, for code that must not
    // raise; whether the budget is now spent.
    bool Charge(std::uint64_t steps);
    std::uint64_t Used() const { return spent_; }
    bool ExactAllowed() const { return limit_ > 0; }
    bool Spent() const { return spent_ >= limit_; }
    std::uint64_t Left() const { return Spent() ? 0 : limit_ - spent_; }
    void Report(const std::string &text) const;
    // Names what runs now, for the reports of the share spent.
    void Phase(std::string name);
    // Whether the stop flag is set, without raising.
    bool Stopped() const;

private:
    const Options &options_;
    std::uint64_t limit_;
    std::uint64_t spent_ = 0;
    std::uint64_t nextReport_ = 0;
    std::string phase_;
};

// Raised inside the exact method once the budget is spent or a size cap is hit.
struct GiveUp {};

// A function of n variables as its table: bit k of the bit vector is row k;
// max(1, 2^n / 64) words, bits past 2^n zero.
struct Function {
    int n = 0;
    std::vector<std::uint64_t> bits;
    std::uint64_t Rows() const { return std::uint64_t{1} << n; }
    bool Test(std::uint64_t row) const { return (bits[row >> 6] >> (row & 63)) & 1; }
};

// The other rows: those false in F; and whether no row is true.
Function Complement(Function f);
bool IsZero(const Function &f);

// The rows of a product: those k with (k & fixed) == value.
struct RowCube {
    std::uint64_t fixed = 0, value = 0;
};
RowCube RowsOf(const Term &term, int n);
// The product of the rows (k & fixed) == value, the inverse of RowsOf.
Term TermOf(std::uint64_t fixed, std::uint64_t value, int n);

// Every row of the product, in increasing order.
template <class Visit>
void EachRow(const RowCube &cube, int n, Visit visit)
{
    const std::uint64_t free = ~cube.fixed & ((std::uint64_t{1} << n) - 1);
    std::uint64_t s = 0;
    do {
        visit(cube.value | s);
        s = (s - free) & free;
    } while (s != 0);
}

// The steps of visiting the rows of a product of n variables one by one,
// and of Inside (a word of rows at a time).
std::uint64_t RowSteps(const Term &term, int n);
std::uint64_t InsideSteps(const Term &term, int n);

// Whether every row of the product is true in F.
bool Inside(const Term &term, const Function &f);

// Sets the rows of the product in F (a word of rows at a time).
void Include(const Term &term, Function &f);

// Fewest products first, then fewest literals.
std::uint64_t Cost(const std::vector<Term> &terms);
inline std::uint64_t Cost(const Term &term) { return (std::uint64_t{1} << 32) + static_cast<unsigned>(term.Literals()); }

// The prime implicants of F (not constant), sorted; GiveUp past CAP primes.
std::vector<Term> Primes(const Function &f, Budget &budget, std::size_t cap);

struct Solution {
    std::vector<Term> terms;
    bool proven = false;
    std::uint64_t bound = 0; // no cover costs less (by Cost); 0 when not known
};
// How the covering matrix left after the reductions is solved: by the
// integer program, unless it is small (Automatic), or always by one method.
enum class CoverMethod { Automatic, BranchAndBound, IntegerProgram };
// A cheapest set of PRIMES covering the true rows of F (rows the primes
// hold beyond F need no cover: don't-cares); when the budget runs out, the
// best cover found so far, not proven.
Solution MinimumCover(const Function &f, const std::vector<Term> &primes, Budget &budget,
                      CoverMethod method = CoverMethod::Automatic);

// A cheapest set of columns covering every row, fewest first by COST (per
// column; Cost(term) of a product): ROWCOLUMNS lists for each row the
// columns that cover it, at least one. By the reductions, then branch and
// bound or the integer program as MinimumCover; when the budget runs out,
// the best set found, not proven; GiveUp when none was found.
struct Choice {
    std::vector<int> columns;
    bool proven = false;
    std::uint64_t bound = 0; // no set of columns costs less
};
Choice CheapestColumns(std::vector<std::vector<int>> rowColumns, const std::vector<std::uint64_t> &cost, Budget &budget,
                       CoverMethod method = CoverMethod::Automatic);

// A covering matrix: per column, the rows (0 .. rows-1) it covers, and its
// number of literals.
struct CoverMatrix {
    std::size_t rows = 0;
    std::vector<std::vector<int>> columnRows;
    std::vector<int> literals;
};
struct IntegerSolution {
    std::vector<int> columns; // empty when none was found
    bool proven = false;      // a proven minimum
};
// A cover of fewest columns, then fewest literals, as an integer program
// solved by CBC, started from the cover START; within the budget's steps
// (nodes and simplex iterations), silent, ended early by the stop flag (the
// caller then raises Cancelled).
IntegerSolution IntegerCover(const CoverMatrix &matrix, const std::vector<int> &start, Budget &budget);

// An irredundant cover of the true rows of ONES within those of UPPER (ONES
// and the don't-cares), by the Minato-Morreale recursion: quick and fairly
// small.
std::vector<Term> IrredundantCover(const Function &ones, const Function &upper, Budget &budget);
inline std::vector<Term> IrredundantCover(const Function &f, Budget &budget) { return IrredundantCover(f, f, budget); }
// COVER of ONES within UPPER made smaller by expand, irredundant and reduce
// in turn, until a round gains nothing.
std::vector<Term> Improve(const Function &ones, const Function &upper, std::vector<Term> cover, Budget &budget);
inline std::vector<Term> Improve(const Function &f, std::vector<Term> cover, Budget &budget)
{
    return Improve(f, f, std::move(cover), budget);
}

// The prime implicants kept at most, for the exact method.
inline constexpr std::size_t MaxPrimes = 1 << 17;
// The share of the exact method's steps the primes may take: one in so many.
inline constexpr std::uint64_t PrimesShare = 3;
// The heuristic's steps: with the exact method's, about a second on the
// hardest tables, in a release build.
inline constexpr std::uint64_t HeuristicWork = 60'000'000;
// The steps of checking a design's answer past the table (pieces put to the
// solver layer, the cubes they hold and the splits that make them): about ten
// seconds; 300 random zeros over 62 variables take 11 million, 1,000 take 124
// million.
inline constexpr std::uint64_t CheckWork = 1'000'000'000;
// Covers of more products are checked row by row against the table, not
// through the solver layer.
inline constexpr std::size_t SolverCheckTerms = 1 << 14;

// The products of a cover of ONES within UPPER (ONES and the don't-cares;
// neither constant): exact within the budget EXACT, else the heuristic's
// (with HEURISTIC's steps and what EXACT left) from the best cover the exact
// method found.
Solution FromTable(const Function &ones, const Function &upper, Budget &exact, Budget &heuristic);

// Sums are written with the literals the complement's products negate.
Term Negated(const Term &product);
// List order, a positive literal before a negative one before none.
void SortForReading(std::vector<Term> &terms, int n);

// Products as cubes: whether two share a row; whether BIG holds every row of
// SMALL; the products sorted (fewest literals first), each once, without
// those another holds (nothing past CAP products); the cofactor of COVER by
// TERM (the products meeting it, without its variables); whether COVER holds
// every row, giving up (false) once WORK runs out.
bool Meet(const Term &a, const Term &b);
bool Contains(const Term &big, const Term &small);
std::optional<std::vector<Term>> Absorbed(std::vector<Term> terms, std::size_t cap);
std::vector<Term> Cofactor(const std::vector<Term> &cover, const Term &term);
bool Tautology(const std::vector<Term> &cover, long &work);

// A cover of the table's function (or of its complement) from the formula's
// structure, any number of variables: expanded against the other side and
// made irredundant. Raises TooLarge past MaxStructuralTerms products.
std::vector<Term> StructuralCover(const TableEngine &table, bool complement, Budget &budget);

} // namespace Minimise::Detail
