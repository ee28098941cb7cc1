// Answers about whole truth tables at any size up to 62 variables, without
// walking every row where a faster exact method exists: the verdict with the
// exact count of true rows, the comparison of two formulas, and the true rows
// in table order. Three methods answer: walking the table (small tables), a
// BDD (BuDDy) for exact counts, and SAT (CaDiCaL) for everything but counts.
//
// A formula is its TableEngine: the compiled program of the formula core over
// a variable list, so every method means exactly what the evaluator reads.
// Rows are numbered in the table's order (row 0 has every variable true; the
// first variable changes slowest); see table/table_engine.h.
#pragma once

#include "table/table_engine.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Solve {

enum class Method { Table, Bdd, Sat };
const char *MethodName(Method method);

// A BDD that outgrows this many nodes (about 5 MB) is given up after some
// 0.1 s, and each of its steps is short enough that a stop request is seen
// within milliseconds (measured: with 2^20 nodes a doomed BDD took 0.7 s and
// a single step up to 0.2 s).
inline constexpr int DefaultBddNodes = 1 << 18;

struct Limits {
    // The nodes the BDD may use; beyond them a count is unknown.
    int bddNodes = DefaultBddNodes;
    // Set from any thread to cancel: the call then raises Cancelled.
    const std::atomic<bool> *stop = nullptr;
    // Only this method, where it can answer (tests and benchmarks).
    std::optional<Method> only;
    // Told now and then what is being done, e.g. "BDD: 120 of 400 steps".
    std::function<void(const std::string &)> progress;
};

class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

struct Verdict {
    std::uint64_t rows = 0;                  // 2^n
    std::optional<std::uint64_t> trueRows;   // empty: not countable within the limits
    std::optional<std::uint64_t> firstFalse; // the first false row; empty for a tautology
    std::optional<std::uint64_t> firstTrue;  // the first true row; empty for a contradiction
    Method method = Method::Table;           // the method that counted or decided
};
// Requires table.Ok().
Verdict Judge(const TableEngine &table, const Limits &limits = {});

enum class Relation { Equivalent, FirstImpliesSecond, SecondImpliesFirst, Different };
struct Comparison {
    Relation relation = Relation::Equivalent;
    std::optional<std::uint64_t> firstDifference; // the first row where they differ
    bool firstValue = false;                      // the first formula's value in that row
    Method method = Method::Table;
};
// Both over the same variable list (see UnionOfVariables); requires Ok().
Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits = {});

// Hands the true rows to VISIT in table order until it returns false.
// Requires table.Ok().
void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit,
              const Limits &limits = {});

// The first list's variables in its order, then the second's new ones.
std::string UnionOfVariables(std::string_view first, std::string_view second);

// A row as "a=1 b=0 ..." over the table's variables.
std::string RowText(const TableEngine &table, std::uint64_t row);

} // namespace Solve
