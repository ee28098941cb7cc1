// The three methods behind the solver layer's questions, for its own use:
// each answers exactly or says it cannot (an empty optional), and raises
// Cancelled when the limits' stop flag is set.
#pragma once

#include "solve.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Solve {

// Raises Cancelled once the stop flag is set.
void CheckStop(const Limits &limits);
void Report(const Limits &limits, const std::string &text);

// How two tables relate, from whether some row is true in the first only
// and whether some row is true in the second only.
Relation RelationOf(bool firstOnly, bool secondOnly);

// A row's number from the values of the variables in list order, and back.
std::uint64_t RowOf(const std::vector<bool> &values);
std::vector<bool> ValuesOf(std::uint64_t row, int variables);

// Walking the table, block by block.
namespace TableMethod {
Verdict Judge(const TableEngine &table, const Limits &limits);
Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits);
void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit,
              const Limits &limits);
} // namespace TableMethod

// A BDD in variable-list order; empty when it outgrows limits.bddNodes.
namespace BddMethod {
std::optional<Verdict> Judge(const TableEngine &table, const Limits &limits);
std::optional<Comparison> Compare(const TableEngine &first, const TableEngine &second,
                                  const Limits &limits);
bool TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit,
              const Limits &limits);
} // namespace BddMethod

// SAT on a Tseitin encoding; decides everything but counts (a count is
// known only for a tautology or a contradiction).
namespace SatMethod {
Verdict Judge(const TableEngine &table, const Limits &limits);
Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits);
void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit,
              const Limits &limits);
} // namespace SatMethod

} // namespace Solve
