// SAT with CaDiCaL on the Tseitin encoding of the compiled program (see
// tseitin.h). Questions are asked incrementally under assumptions; the stop
// flag reaches the solver through its terminator.
#include "methods.h"
#include "tseitin.h"

#include <cadical.hpp>

#include <memory>

namespace Solve {

namespace {

class StopFlag : public CaDiCaL::Terminator {
public:
    explicit StopFlag(const std::atomic<bool> *stop) : stop_(stop) {}
    bool terminate() override { return stop_ && stop_->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool> *stop_;
};

class Encoding {
public:
    Encoding(int variables, const Limits &limits)
        : n_(variables), limits_(limits), stopFlag_(limits.stop), encoder_(variables)
    {
        solver_.set("quiet", 1);
        solver_.connect_terminator(&stopFlag_);
        solver_.reserve(n_ + 1);
        Flush();
    }
    ~Encoding() { solver_.disconnect_terminator(); }
    Encoding(const Encoding &) = delete;
    Encoding &operator=(const Encoding &) = delete;

    int Variable(int i) const { return encoder_.Variable(i); }

    // The literal that is true exactly on the rows where the table is true.
    int Add(const TableEngine &table)
    {
        const int literal = encoder_.Add(table);
        Flush();
        return literal;
    }

    // A new literal G with G == (A op B).
    int Gate(OpCode code, int a, int b)
    {
        const int g = encoder_.Gate(code, a, b);
        Flush();
        return g;
    }

    // Whether some row satisfies the assumptions; raises Cancelled.
    bool Satisfiable(const std::vector<int> &assumptions)
    {
        CheckStop(limits_);
        for (int literal : assumptions) solver_.assume(literal);
        const int result = solver_.solve();
        if (result == 0) throw Cancelled();
        return result == 10;
    }

    bool Value(int literal) { return solver_.val(literal) > 0; }

    // The first row in table order where GOAL holds, with the first
    // variables fixed by PREFIX (their literals, in list order). Each other
    // variable in turn is made true if some row allows it; a model that
    // already has it true is the proof, which spares most of the calls.
    std::optional<std::uint64_t> FirstRow(int goal, std::vector<int> prefix = {})
    {
        std::vector<int> fixed = std::move(prefix);
        fixed.push_back(goal);
        if (!Satisfiable(fixed)) return std::nullopt;
        std::vector<bool> values(static_cast<std::size_t>(n_));
        for (int i = 0; i < n_; ++i) values[static_cast<std::size_t>(i)] = Value(Variable(i));
        for (int i = static_cast<int>(fixed.size()) - 1; i < n_; ++i) {
            if (i % 8 == 0) Report(limits_, "SAT: variable " + std::to_string(i + 1) + " of " + std::to_string(n_));
            if (!values[static_cast<std::size_t>(i)]) {
                fixed.push_back(Variable(i));
                const bool canBeTrue = Satisfiable(fixed);
                fixed.pop_back();
                if (canBeTrue)
                    for (int j = i; j < n_; ++j) values[static_cast<std::size_t>(j)] = Value(Variable(j));
            }
            fixed.push_back(values[static_cast<std::size_t>(i)] ? Variable(i) : -Variable(i));
        }
        return RowOf(values);
    }

    // The first row after ROW in table order where GOAL holds: the longest
    // prefix of ROW that can continue with a variable turned from true to
    // false, completed as early as possible.
    std::optional<std::uint64_t> NextRow(int goal, std::uint64_t row)
    {
        const std::vector<bool> values = ValuesOf(row, n_);
        for (int i = n_ - 1; i >= 0; --i) {
            if (!values[static_cast<std::size_t>(i)]) continue;
            std::vector<int> prefix;
            for (int j = 0; j < i; ++j) prefix.push_back(values[static_cast<std::size_t>(j)] ? Variable(j) : -Variable(j));
            prefix.push_back(-Variable(i));
            if (std::optional<std::uint64_t> next = FirstRow(goal, prefix)) return next;
        }
        return std::nullopt;
    }

private:
    // Hands the encoder's new clauses to the solver.
    void Flush()
    {
        for (int literal : encoder_.TakeClauses()) solver_.add(literal);
    }

    int n_;
    const Limits &limits_;
    StopFlag stopFlag_;
    TseitinEncoder encoder_;
    CaDiCaL::Solver solver_;
};

} // namespace

namespace SatMethod {

Verdict Judge(const TableEngine &table, const Limits &limits)
{
    Encoding encoding(table.VariableCount(), limits);
    const int f = encoding.Add(table);
    Verdict verdict;
    verdict.rows = table.RowCount();
    verdict.method = Method::Sat;
    verdict.firstTrue = encoding.FirstRow(f);
    verdict.firstFalse = encoding.FirstRow(-f);
    if (!verdict.firstTrue) verdict.trueRows = 0;
    if (!verdict.firstFalse) verdict.trueRows = verdict.rows;
    return verdict;
}

Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits)
{
    Encoding encoding(first.VariableCount(), limits);
    const int a = encoding.Add(first), b = encoding.Add(second);
    Comparison comparison;
    comparison.method = Method::Sat;
    comparison.relation = RelationOf(encoding.Satisfiable({a, -b}), encoding.Satisfiable({-a, b}));
    if (comparison.relation == Relation::Equivalent) return comparison;
    comparison.firstDifference = encoding.FirstRow(encoding.Gate(OpCode::Xor, a, b));
    comparison.firstValue = first.RowValue(*comparison.firstDifference);
    return comparison;
}

void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    Encoding encoding(table.VariableCount(), limits);
    const int f = encoding.Add(table);
    for (std::optional<std::uint64_t> row = encoding.FirstRow(f); row && visit(*row);)
        row = encoding.NextRow(f, *row);
}

} // namespace SatMethod

} // namespace Solve
