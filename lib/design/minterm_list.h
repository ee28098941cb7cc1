// The rows of a design as a command line gives them: a variable list such as
// "abcd" and a list of row numbers such as "0,2,5-7" (numbers and ranges,
// comma-separated, spaces allowed around each). A range becomes a few cubes
// of aligned blocks, so "0-1000000" over 40 variables stays small.
#pragma once

#include "cubes.h"

#include <string>
#include <string_view>
#include <vector>

namespace DesignIo {

// The variables: characters of the alphabet's variables, none twice, at
// least one. Raises DesignError ("not a variable: ?", "variable a given twice").
std::string ParseVariables(std::string_view text);

// The rows of LIST over N variables as cubes; an empty list is no rows.
// Raises DesignError ("minterm 16 is out of range for 4 variables", "not a
// row number: x", "range 7-5 is backwards").
std::vector<Minimise::Term> ParseRows(std::string_view list, int n);

} // namespace DesignIo
