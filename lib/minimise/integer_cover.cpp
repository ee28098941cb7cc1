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
#include <limits>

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
IntegerSolution Solve(const CoverMatrix &matrix, const std::vector<int> &start, Budget &budget, Run run)
{
    IntegerSolution solution;
    const int columns = static_cast<int>(matrix.columnRows.size());
    const int rows = static_cast<int>(matrix.rows);
    const std::uint64_t steps = run == Run::Plain ? budget.Left() / PlainShare : budget.Left();
    // The first linear program and its cuts: when they alone would outrun
    // the steps, the run is not started.
    const auto size = static_cast<std::uint64_t>(rows + columns);
    const std::uint64_t root = size * size * RootSteps / 4;
    if (steps <= root) return solution;
    budget.Charge(root);

    const auto [fewest, most] = std::minmax_element(matrix.literals.begin(), matrix.literals.end());
    const double weight = static_cast<double>(*most - *fewest) * static_cast<double>(start.size()) + 1;
    std::vector<double> cost(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) cost[static_cast<std::size_t>(c)] = weight + matrix.literals[static_cast<std::size_t>(c)] - *fewest;

    CoinPackedMatrix byColumn(true, 0, 0);
    byColumn.setDimensions(rows, 0);
    for (const std::vector<int> &rowsOf : matrix.columnRows) {
        const std::vector<double> ones(rowsOf.size(), 1.0);
        byColumn.appendCol(static_cast<int>(rowsOf.size()), rowsOf.data(), ones.data());
    }
    const std::vector<double> columnLower(static_cast<std::size_t>(columns), 0.0), columnUpper(static_cast<std::size_t>(columns), 1.0);
    const std::vector<double> rowLower(static_cast<std::size_t>(rows), 1.0);
    const std::vector<double> rowUpper(static_cast<std::size_t>(rows), std::numeric_limits<double>::max());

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
    IntegerSolution plain = Solve(matrix, start, budget, Run::Plain);
    if (plain.proven) return plain;
    budget.Phase("cover: integer program, full solver");
    IntegerSolution full = Solve(matrix, plain.columns.empty() ? start : plain.columns, budget, Run::Full);
    if (full.columns.empty()) return plain;
    return full;
}

} // namespace Minimise::Detail
