// A minimum cover as an integer program, solved by COIN-OR CBC (branch and
// cut over Clp's linear programs): minimise the sum of cost_j x_j over the
// columns, each row covered (the sum of its columns' x_j at least 1), x
// binary. The cost of a column is W + its literals beyond the fewest of any
// column, W exceeding the most such extra literals a cover no larger than
// the starting one can have: fewer columns always cost less, and among covers
// of equally many columns the one of fewest literals is the cheapest.
//
// Two runs: a plain branch and cut (Gomory and zero-half cuts every fifth
// node, no strong branching) for a sixth of the steps left, which proves most
// random 10-variable functions in tens of milliseconds; when that does not
// finish, CBC's full solver (preprocessing, its default cuts and heuristics)
// from the best cover so far, whose tail is shorter on the hard ones.
//
// The solver runs on one thread, with no time limit: its path depends only on
// the matrix. It prints nothing (its messages go to a handler that drops
// them); an event handler of the search (at every node) and of the linear
// programs (at every iteration) counts the steps and looks at the stop flag,
// so that a stop or the end of the steps ends the run promptly.
#include "internal.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <string>
#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <CglGomory.hpp>
#include <CglZeroHalf.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <limits>
#include <mutex>

namespace Minimise::Detail {

namespace {

class Silent : public CoinMessageHandler {
public:
    Silent() { setLogLevel(0); }
    int print() override { return 0; }
    CoinMessageHandler *clone() const override { return new Silent(*this); }
};

// A node of the search is a step; a simplex iteration so many for each row,
// column and element of the linear program (cuts included), more in the
// plain run, whose iterations come with cut generation: about as long as the
// other steps of the minimiser.
constexpr std::uint64_t NodeSteps = 1, PlainIterationSteps = 5, FullIterationSteps = 1;
// The steps of setting up a run, per square of the rows and columns, in
// quarters.
constexpr std::uint64_t RootSteps = 3;

// Counts the run's steps; whether it is to end: the stop flag set or the
// steps spent up to END.
struct Limit {
    Budget *budget = nullptr;
    std::uint64_t end = 0;
    std::uint64_t iterationSteps = 1;
    bool Spend(std::uint64_t steps) const { return budget->Charge(steps) || Reached(); }
    bool Reached() const { return budget->Stopped() || budget->Used() >= end; }
};

class SearchEvents : public CbcEventHandler {
public:
    SearchEvents(Limit limit) : limit_(limit) {}
    CbcAction event(CbcEvent which) override
    {
        if (which == node) return limit_.Spend(NodeSteps) ? stop : noAction;
        return limit_.Reached() ? stop : noAction;
    }
    CbcEventHandler *clone() const override { return new SearchEvents(*this); }

private:
    Limit limit_;
};

// Returning 0 at the end of an iteration stops Clp as if out of iterations.
class LinearEvents : public ClpEventHandler {
public:
    LinearEvents(Limit limit) : limit_(limit) {}
    int event(Event which) override
    {
        if (which != endOfIteration) return -1;
        // An iteration's work grows with the linear program, cuts included.
        const auto size = static_cast<std::uint64_t>(model_->numberRows() + model_->numberColumns() + model_->getNumElements());
        return limit_.Spend(1 + size * limit_.iterationSteps) ? 0 : -1;
    }
    ClpEventHandler *clone() const override { return new LinearEvents(*this); }

private:
    Limit limit_;
};

enum class Run { Plain, Full };

// The first run's share of the steps left.
constexpr std::uint64_t PlainShare = 6;
// The fewest columns alone: one in so many of the steps left after the plain run.
constexpr std::uint64_t CountShare = 2;
// The weighted full solver before them: one in so many of the steps left.
constexpr std::uint64_t FullShare = 2;
// What a run minimises: fewest columns then fewest literals as one weighted
// sum; fewest columns alone; or fewest literals among covers of exactly
// COUNT columns.
struct Goal {
    enum { Weighted, Count, Literals } kind = Weighted;
    int count = 0;
    std::uint64_t share = 1; // of the steps left, one in so many (the plain run: PlainShare)
};

IntegerSolution Solve(const CoverMatrix &matrix, const std::vector<int> &start, Budget &budget, Run run, Goal goal = {})
{
    IntegerSolution solution;
    const int columns = static_cast<int>(matrix.columnRows.size());
    const int rows = static_cast<int>(matrix.rows);
    const std::uint64_t steps = budget.Left() / (run == Run::Plain ? PlainShare : goal.share);
    // The first linear program and its cuts: when they alone would outrun
    // the steps, the run is not started.
    const auto size = static_cast<std::uint64_t>(rows + columns);
    const std::uint64_t root = size * size * RootSteps / 4;
    if (steps <= root) return solution;
    budget.Charge(root);

    const auto [fewest, most] = std::minmax_element(matrix.literals.begin(), matrix.literals.end());
    const double weight = static_cast<double>(*most - *fewest) * static_cast<double>(start.size()) + 1;
    std::vector<double> cost(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const double extra = matrix.literals[static_cast<std::size_t>(c)] - *fewest;
        cost[static_cast<std::size_t>(c)] = goal.kind == Goal::Weighted ? weight + extra : goal.kind == Goal::Count ? 1 : extra;
    }

    CoinPackedMatrix byColumn(true, 0, 0);
    byColumn.setDimensions(rows, 0);
    for (const std::vector<int> &rowsOf : matrix.columnRows) {
        const std::vector<double> ones(rowsOf.size(), 1.0);
        byColumn.appendCol(static_cast<int>(rowsOf.size()), rowsOf.data(), ones.data());
    }
    const std::vector<double> columnLower(static_cast<std::size_t>(columns), 0.0), columnUpper(static_cast<std::size_t>(columns), 1.0);
    std::vector<double> rowLower(static_cast<std::size_t>(rows), 1.0);
    std::vector<double> rowUpper(static_cast<std::size_t>(rows), std::numeric_limits<double>::max());
    if (goal.kind == Goal::Literals) {
        // Exactly COUNT columns.
        std::vector<int> all(static_cast<std::size_t>(columns));
        std::iota(all.begin(), all.end(), 0);
        const std::vector<double> ones(all.size(), 1.0);
        byColumn.appendRow(columns, all.data(), ones.data());
        rowLower.push_back(goal.count);
        rowUpper.push_back(goal.count);
    }

    Silent silent;
    const Limit limit{&budget, budget.Used() + steps - root, run == Run::Plain ? PlainIterationSteps : FullIterationSteps};
    OsiClpSolverInterface linear;
    linear.passInMessageHandler(&silent);
    linear.loadProblem(byColumn, columnLower.data(), columnUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
    for (int c = 0; c < columns; ++c) linear.setInteger(c);
    LinearEvents linearEvents(limit);
    linear.getModelPtr()->passInEventHandler(&linearEvents);

    CbcModel model(linear);
    model.passInMessageHandler(&silent);
    model.setLogLevel(0);
    model.solver()->messageHandler()->setLogLevel(0);
    const SearchEvents searchEvents(limit);
    model.passInEventHandler(&searchEvents);
    model.setNumberThreads(0);
    if (!start.empty()) {
        std::vector<double> values(static_cast<std::size_t>(columns), 0.0);
        double objective = 0;
        for (int c : start) values[static_cast<std::size_t>(c)] = 1.0, objective += cost[static_cast<std::size_t>(c)];
        model.setBestSolution(values.data(), columns, objective, true);
    }
    CglGomory gomory;
    CglZeroHalf zeroHalf;
    if (run == Run::Plain) {
        gomory.setLimit(100);
        model.addCutGenerator(&gomory, 5, "Gomory");
        model.addCutGenerator(&zeroHalf, 5, "ZeroHalf");
        model.setNumberStrong(0);
        model.branchAndBound();
    } else {
        // The command driver parses its arguments through process-wide
        // state: one run at a time, whichever thread asks.
        static std::mutex driver;
        const std::lock_guard lock(driver);
        CbcSolverUsefulData data;
        CbcMain0(model, data);
        model.passInMessageHandler(&silent);
        const char *argv[] = {"zorvane", "-log", "0", "-threads", "0", "-solve", "-quit"};
        CbcMain1(7, argv, model, [](CbcModel *, int) { return 0; }, data);
    }
    budget.Check();

    const double *best = model.bestSolution();
    if (best == nullptr) return solution;
    for (int c = 0; c < columns; ++c)
        if (best[c] > 0.5) solution.columns.push_back(c);
    // A cover whatever the solver's tolerances did: else none.
    std::vector<bool> covered(static_cast<std::size_t>(rows));
    if (goal.kind == Goal::Literals && static_cast<int>(solution.columns.size()) != goal.count) return {};
    for (int c : solution.columns)
        for (int r : matrix.columnRows[static_cast<std::size_t>(c)]) covered[static_cast<std::size_t>(r)] = true;
    if (std::find(covered.begin(), covered.end(), false) != covered.end()) return {};
    // Stopped on the limit, a linear program may have ended early: no proof.
    solution.proven = model.status() == 0 && model.isProvenOptimal() && !limit.Reached();
    return solution;
}

} // namespace

IntegerSolution IntegerCover(const CoverMatrix &matrix, const std::vector<int> &start, Budget &budget)
{
    if (matrix.columnRows.empty() || matrix.rows == 0) return {};
    IntegerSolution best = Solve(matrix, start, budget, Run::Plain);
    // Fewest columns, then fewest literals; none found is the worst.
    const auto cost = [&](const IntegerSolution &s) {
        std::uint64_t literals = 0;
        for (int c : s.columns) literals += static_cast<std::uint64_t>(matrix.literals[static_cast<std::size_t>(c)]);
        return s.columns.empty() ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{s.columns.size()} << 32) + literals;
    };
    const auto keep = [&](IntegerSolution found) {
        if (found.proven || cost(found) < cost(best)) best = std::move(found);
        return best.proven;
    };
    if (best.proven) return best;
    budget.Phase("cover: integer program, full solver");
    if (keep(Solve(matrix, best.columns.empty() ? start : best.columns, budget, Run::Full, {Goal::Weighted, 0, FullShare})))
        return best;
    // In two steps: the fewest columns, then the fewest literals among
    // covers of that many, whose linear programs bound the search closer
    // on some matrices where the weighted sum's do not.
    budget.Phase("cover: integer program, fewest columns");
    const std::vector<int> from = best.columns.empty() ? start : best.columns;
    const IntegerSolution fewest = Solve(matrix, from, budget, Run::Full, {Goal::Count, 0, CountShare});
    if (!fewest.proven) {
        keep(fewest); // perhaps fewer columns, if more literals
        return best;
    }
    const int count = static_cast<int>(fewest.columns.size());
    budget.Phase("cover: integer program, fewest literals");
    keep(Solve(matrix, static_cast<int>(from.size()) == count ? from : fewest.columns, budget, Run::Full, {Goal::Literals, count}));
    return best;
}

} // namespace Minimise::Detail
