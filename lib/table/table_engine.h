// The truth table of a formula: every valuation of its variable list, in the
// table's order, evaluated bit-sliced (one bit per row, many rows per word).
//
// Order: row k (0-based) of a table over n variables has variable i (0-based,
// in variable-list order) false exactly when bit n-1-i of k is set. The rows
// run from all variables true down to all false; the first variable changes
// slowest. A formula that fails to compile fails at the first row, so its
// table has no rows at all.
#pragma once

#include "formula/valuation.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TableEngine {
public:
    // Never raises; a formula that does not compile keeps its message.
    TableEngine(std::string_view formula, std::string_view variableList);

    bool Ok() const { return formula_.Ok(); }
    const std::string &Error() const { return formula_.Error(); }
    const std::string &VariableList() const { return variables_; }
    int VariableCount() const { return static_cast<int>(variables_.size()); }
    // 2^n; n is at most 62, so this always fits.
    std::uint64_t RowCount() const { return std::uint64_t{1} << variables_.size(); }

    // The value of the formula for rows [first, first + count), first a
    // multiple of 64: bit j % 64 of out[j / 64] is row first + j. Bits past
    // count in the last word are zero. Requires Ok(). Thread-safe.
    void Compute(std::uint64_t first, std::uint64_t count, std::uint64_t *out) const;
    // The values of chosen program steps for the same rows: each step's
    // value is that of the subformula that ends with it (the stack's top
    // after it). For the k-th of STEPS (distinct indices into the program),
    // bit j % 64 of out[k * W + j / 64] is row first + j, W = (count + 63) / 64.
    void ComputeSteps(std::uint64_t first, std::uint64_t count, std::span<const std::size_t> steps,
                      std::uint64_t *out) const;

    // The compiled program, and for each of its steps the variable (index)
    // that a load reads, or -1 for an operand that is no variable and so
    // always true.
    const CompiledFormula &Formula() const { return formula_; }
    const std::vector<int> &LoadVariables() const { return loadVariable_; }

    // The value of one row, evaluated the plain way (for checks and dialogs).
    bool RowValue(std::uint64_t row) const;
    // The valuation of one row, in variable-list order.
    std::vector<TSymbolValue> RowValuation(std::uint64_t row) const;

private:
    std::string variables_;
    CompiledFormula formula_;
    // Per program step for loads: which variable (index) or -1 for "always true".
    std::vector<int> loadVariable_;
};

// How many rows of a whole table are true, and the first false row, using
// every core. Requires Ok().
struct TableVerdict {
    std::uint64_t rows = 0;
    std::uint64_t trueRows = 0;
    std::uint64_t firstFalse = 0; // meaningful when trueRows < rows
};
TableVerdict ComputeVerdict(const TableEngine &engine);
