// The formula as a CNF in the DIMACS format, for other SAT solvers: its
// Tseitin encoding and a unit clause for its value, so that the CNF is
// satisfiable exactly when the formula is. Variables 1 to n are the formula's
// variables in list order, each named in a comment line.
#pragma once

#include "table/table_engine.h"

#include <string>

// Requires table.Ok().
std::string DimacsText(const TableEngine &table);
