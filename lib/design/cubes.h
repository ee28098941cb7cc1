// Cubes over a design's variables in the row numbering of minimise/design.h
// (the first variable the most significant bit of a row number): the cube of
// an aligned block of rows, the cubes of a range of rows, the complement of a
// list of cubes as disjoint cubes, and an output's value row by row. Also the
// error that every reader and writer of this folder raises.
#pragma once

#include "formula/exception.h"
#include "minimise/design.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DesignIo {

// A fault of a text being read, or of a design that cannot be written; the
// message names what and where ("line 4, column 2 (b): not a value: Q").
class DesignError : public Exception {
public:
    using Exception::Exception;
};

// Tables are written row by row up to this many variables (a million rows).
inline constexpr int MaxWrittenVariables = 20;

// The rows base … base + 2^freeBits − 1 over N variables, base a multiple of
// 2^freeBits: the last freeBits variables free, the others as in base.
Minimise::Term BlockCube(std::uint64_t base, int freeBits, int n);
// The rows first … last (inclusive) as few aligned blocks, in order.
std::vector<Minimise::Term> RangeCubes(std::uint64_t first, std::uint64_t last, int n);
// The rows in none of the cubes, as disjoint cubes.
std::vector<Minimise::Term> Complement(const std::vector<Minimise::Term> &cubes);
// The rows of CUBES in none of MINUS, as cubes.
std::vector<Minimise::Term> Subtract(const std::vector<Minimise::Term> &cubes, const std::vector<Minimise::Term> &minus);
// The one rule for rows listed both as ones (or zeros) and as don't cares,
// whatever their source: they are don't cares, taken out of OUTPUT's ones and
// zeros. When any row was, the warning for the reader to give: "output NAME:
// rows both one and don't care are don't cares" (or zero, or one or zero).
std::optional<std::string> DontCaresWin(Minimise::OutputSpec &output);
// That warning for the output NAME, whose rows were both one (ONES) or
// both zero (ZEROS) and don't care.
std::string DontCaresWinWarning(const std::string &name, bool ones, bool zeros);
// Each row's value in an output: '1', '0' or '-' (don't care); a row that is
// both zero and don't care is zero. N at most MaxWrittenVariables.
std::string RowValues(const Minimise::OutputSpec &output, int n);

} // namespace DesignIo
