// Normal forms of a formula, printed in the formula syntax: the canonical
// disjunctive form (one product of every variable per true row, in table
// order), the canonical conjunctive form (one sum per false row, in table
// order), and the negation normal form of the formula as the evaluator reads
// it (implication, equivalence and exclusive or expanded, negations pushed
// down to the variables, constants folded away). A constant result prints
// as "v|!v" or "v&!v", v the first variable.
#pragma once

#include "table/table_engine.h"

#include <cstdint>
#include <optional>
#include <string>

// The canonical forms are printed for up to this many variables.
inline constexpr int MaxCanonicalVariables = 20;
// The negation normal form is printed up to this many characters (expanding
// each exclusive or and equivalence doubles its operands).
inline constexpr std::uint64_t MaxNormalFormLength = std::uint64_t{1} << 24;

// Both require table.Ok() and at most MaxCanonicalVariables variables.
std::string CanonicalDnf(const TableEngine &table);
std::string CanonicalCnf(const TableEngine &table);

// Requires table.Ok(); empty when the text would exceed MaxNormalFormLength
// (then *length, when given, is its length, or the largest 64-bit value).
std::optional<std::string> NegationNormalForm(const TableEngine &table, std::uint64_t *length = nullptr);

// "v|!v" or "v&!v" for the first variable V of the table; requires one.
std::string ConstantText(const TableEngine &table, bool value);
