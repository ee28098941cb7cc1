// A design read from a truth table in CSV or TSV, and a design's table
// written as CSV (Zorvane's own layout, which reads back as the same design).
//
// Read: tabs in the header line make it TSV, otherwise CSV; fields may be
// quoted as in RFC 4180. A column titled by one variable character of the
// alphabet is a variable; every other titled column is an output (Zorvane's
// own tables call theirs "Value"); untitled columns are ignored (Zorvane's
// header ends with a comma: "Value,a,b,"). Values are 1/0, T/F or
// True/False in any case, and for outputs also -, X or x for don't care.
// Rows may come in any order; a row that is not given is a don't care
// (Rest::DontCare). A row given more than once is, per output, a don't care
// where one copy says so beside a one or a zero (the one rule of
// DontCaresWin, its warning added to WARNINGS when given); a one beside a
// zero is an error naming both lines.
#pragma once

#include "cubes.h"

#include <string>
#include <string_view>
#include <vector>

namespace DesignIo {

// Raises DesignError naming the line (and column) of the fault.
Minimise::Design ReadTable(std::string_view text, std::vector<std::string> *warnings = nullptr);

// Every row of the design in Zorvane's CSV layout: a column per output
// ("True", "False", or "X" for don't care), then one per variable (T or F);
// the header ends with a comma, every line with CR LF, and the rows run from
// every variable true to every variable false. Raises DesignError beyond
// MaxWrittenVariables, or when an output's name is empty, given twice, or
// one variable character (it would read back as a variable).
std::string DesignCsv(const Minimise::Design &design);

} // namespace DesignIo
