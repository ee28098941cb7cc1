// Several formulas at once, over the union of their variable lists: whether
// premises entail a conclusion (with the rows that show they do not), and
// whether formulas can all be true together. Each formula means what the
// evaluator reads; rows are in the table's order over the union.
#pragma once

#include "solve.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Solve {

// The first formula's variables in its order, then each next formula's new ones.
std::string UnionOfVariables(const std::vector<std::string> &formulas);

// The conjunction of what the evaluator reads of each of ALL (the last one
// negated when NEGATELAST), as one formula: each reading bracketed, so it is
// read again exactly as it was. Every formula must compile.
std::string Conjunction(const std::vector<std::string> &all, bool negateLast);

struct Entailment {
    enum class Answer { Valid, Inconsistent, Invalid } answer = Answer::Valid;
    std::string variables;                       // the union, the rows' variables
    std::optional<std::uint64_t> counterexample; // the first one, when invalid
    std::optional<std::uint64_t> counterexamples; // how many, when they can be counted
};

// Whether PREMISES (none: the conclusion must be a tautology) entail
// CONCLUSION. Requires every formula to compile and at least one variable
// among them; raises Cancelled.
Entailment Entails(const std::vector<std::string> &premises, const std::string &conclusion,
                   const Limits &limits = {});

// The rows where every premise holds and the conclusion does not, in table
// order, to VISIT until it returns false.
void Counterexamples(const std::vector<std::string> &premises, const std::string &conclusion,
                     const std::function<bool(std::uint64_t)> &visit, const Limits &limits = {});

// The first row where every one of FORMULAS is true, if any. Requires every
// formula to compile and at least one variable among them.
std::optional<std::uint64_t> FirstCommonRow(const std::vector<std::string> &formulas, const Limits &limits = {});

} // namespace Solve
