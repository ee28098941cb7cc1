// The pieces of minimisation from rows (design.cpp puts them together): the
// shared answer before it is written, the table method (up to TableVariables
// variables) and the cube method (any number, never a table of 2^n rows).
// Both work on sums of products: a product of sums is minimised as the
// complement (ones and zeros swapped) and negated by the caller.
#pragma once

#include "design.h"
#include "internal.h"

#include <optional>
#include <vector>

namespace Minimise::Detail {

// Distinct products and, per output, the products it uses or its constant.
struct Shared {
    std::vector<Term> terms;
    std::vector<std::vector<int>> uses;
    std::vector<std::optional<bool>> constant;
    bool proven = false;
};

// Fewest distinct products, then fewest literals.
std::uint64_t Cost(const Shared &shared);

// Each output taken alone: its products merged into one list of distinct
// products, each output using its own.
Shared Merge(const std::vector<std::vector<Term>> &covers, const std::vector<std::optional<bool>> &constant);

// The rows of an output over N variables (at most TableVariables): those it
// must hold (ONES) and those it may hold (UPPER: the ones and the
// don't-cares). A row listed as a zero is a zero even when also listed as a
// don't-care.
struct Rows {
    Function ones, upper;
};
Rows OutputRows(const OutputSpec &output, int n);

// Minimal by the table: one output as Minimal does, several by their
// multiple-output primes and one covering problem (exact within EXACT),
// the heuristic's otherwise.
Shared TableDesign(const std::vector<Rows> &outputs, int n, Budget &exact, Budget &heuristic);

// Small by cubes, for functions given as few cubes over many variables:
// each output's cover expanded against its zeros and made irredundant; not
// proven minimal.
Shared CubeDesign(const std::vector<OutputSpec> &outputs, int n, Budget &budget);

} // namespace Minimise::Detail
