// BDDs with BuDDy, in variable-list order (BDD variable i is list entry i).
// BuDDy has one global manager and its default error handler ends the
// process: all BDD work here runs under one mutex, a hook records errors
// instead, the node count is capped, and after a cap hit (or any error) the
// manager is started afresh and the answer is "cannot tell".
#include "methods.h"

#include "bdd_lock.h"

#include <bdd.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace Solve {

namespace {

constexpr int MaxVariables = 62;

int LastError = 0; // guarded by BddLock()

void RecordError(int code)
{
    if (!LastError) LastError = code;
}

// Holds the manager for one question: started with the node cap, ended (and
// so wiped) when the question is answered.
class Session {
public:
    explicit Session(int nodes) : lock_(BddLock())
    {
        LastError = 0;
        const int start = std::min(nodes, 1 << 16);
        bdd_init(start, std::max(start / 8, 1000));
        bdd_error_hook(RecordError);
        bdd_gbc_hook(nullptr); // BuDDy would print each garbage collection
        bdd_setvarnum(MaxVariables);
        bdd_setmaxnodenum(nodes);
        bdd_setmaxincrease(1 << 20);
    }
    ~Session() { bdd_done(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool Failed() const { return LastError != 0; }

private:
    std::lock_guard<std::mutex> lock_;
};

// The BDD of a table's program; an empty optional when the cap was hit.
std::optional<bdd> Build(const TableEngine &table, const Session &session, const Limits &limits)
{
    const std::vector<Op> &program = table.Formula().Program();
    const std::vector<int> &loads = table.LoadVariables();
    std::vector<bdd> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        CheckStop(limits);
        if (i % 64 == 0 && i) Report(limits, "BDD: " + std::to_string(i) + " of " + std::to_string(program.size()) + " steps");
        const OpCode code = program[i].code;
        if (code == OpCode::Load) {
            stack.push_back(loads[i] < 0 ? bdd_true() : bdd_ithvar(loads[i]));
            continue;
        }
        if (code == OpCode::Not) {
            stack.back() = !stack.back();
        } else {
            const bdd right = stack.back();
            stack.pop_back();
            bdd &left = stack.back();
            switch (code) {
            case OpCode::And: left = left & right; break;
            case OpCode::Or: left = left | right; break;
            case OpCode::Xor: left = left ^ right; break;
            case OpCode::Implies: left = left >> right; break;
            default: left = bdd_apply(left, right, bddop_biimp); break;
            }
        }
        if (session.Failed()) return std::nullopt;
    }
    if (session.Failed()) return std::nullopt;
    return stack.back();
}

bool IsFalse(const bdd &f) { return f == bdd_false(); }
bool IsTrue(const bdd &f) { return f == bdd_true(); }
int Level(const bdd &f, int n) { return IsFalse(f) || IsTrue(f) ? n : bdd_var(f); }

// The true rows of F exactly: per node the number of true assignments of the
// variables from its level on, in 64 bits (at most 2^62).
class Counter {
public:
    explicit Counter(int n) : n_(n) {}
    std::uint64_t Rows(const bdd &f) { return Below(f) << Level(f, n_); }

private:
    std::uint64_t Below(const bdd &f)
    {
        if (IsFalse(f)) return 0;
        if (IsTrue(f)) return 1;
        if (const auto known = memo_.find(f.id()); known != memo_.end()) return known->second;
        const int level = Level(f, n_);
        const bdd low = bdd_low(f), high = bdd_high(f);
        const std::uint64_t count = (Below(low) << (Level(low, n_) - level - 1))
                                    + (Below(high) << (Level(high, n_) - level - 1));
        memo_.emplace(f.id(), count);
        return count;
    }

    int n_;
    std::unordered_map<int, std::uint64_t> memo_;
};

// The first row in table order where F is true: true before false for each
// variable in list order; a variable the path skips is free, so true.
std::optional<std::uint64_t> FirstTrue(bdd f, int n)
{
    if (IsFalse(f)) return std::nullopt;
    std::vector<bool> values(static_cast<std::size_t>(n), true);
    while (!IsTrue(f)) {
        const bdd high = bdd_high(f);
        if (IsFalse(high)) {
            values[static_cast<std::size_t>(bdd_var(f))] = false;
            f = bdd_low(f);
        } else {
            f = high;
        }
    }
    return RowOf(values);
}

// Every true row of F from level LEVEL on, in table order, with the row's
// higher bits in ROW; false when VISIT asked to stop.
bool EachTrue(const bdd &f, int level, int n, std::uint64_t row,
              const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    if (IsFalse(f)) return true;
    if (level == n) return visit(row);
    if (level % 8 == 0) CheckStop(limits);
    const std::uint64_t falseBit = std::uint64_t{1} << (n - 1 - level);
    if (Level(f, n) > level) // a free variable: true, then false
        return EachTrue(f, level + 1, n, row, visit, limits)
               && EachTrue(f, level + 1, n, row | falseBit, visit, limits);
    return EachTrue(bdd_high(f), level + 1, n, row, visit, limits)
           && EachTrue(bdd_low(f), level + 1, n, row | falseBit, visit, limits);
}

} // namespace

std::mutex &BddLock()
{
    static std::mutex manager;
    return manager;
}

namespace BddMethod {

std::optional<Verdict> Judge(const TableEngine &table, const Limits &limits)
{
    const Session session(limits.bddNodes);
    const std::optional<bdd> f = Build(table, session, limits);
    if (!f) return std::nullopt;
    const int n = table.VariableCount();
    Verdict verdict;
    verdict.rows = table.RowCount();
    verdict.method = Method::Bdd;
    verdict.trueRows = Counter(n).Rows(*f);
    verdict.firstTrue = FirstTrue(*f, n);
    verdict.firstFalse = FirstTrue(!*f, n);
    if (session.Failed()) return std::nullopt;
    return verdict;
}

std::optional<Comparison> Compare(const TableEngine &first, const TableEngine &second, const Limits &limits)
{
    const Session session(limits.bddNodes);
    const std::optional<bdd> a = Build(first, session, limits);
    const std::optional<bdd> b = a ? Build(second, session, limits) : std::nullopt;
    if (!b) return std::nullopt;
    const bool firstOnly = !IsFalse(*a & !*b), secondOnly = !IsFalse(*b & !*a);
    Comparison comparison;
    comparison.method = Method::Bdd;
    comparison.relation = RelationOf(firstOnly, secondOnly);
    comparison.firstDifference = FirstTrue(*a ^ *b, first.VariableCount());
    if (comparison.firstDifference) comparison.firstValue = first.RowValue(*comparison.firstDifference);
    if (session.Failed()) return std::nullopt;
    return comparison;
}

bool TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    const Session session(limits.bddNodes);
    const std::optional<bdd> f = Build(table, session, limits);
    if (!f) return false;
    EachTrue(*f, 0, table.VariableCount(), 0, visit, limits);
    return true;
}

} // namespace BddMethod

} // namespace Solve
