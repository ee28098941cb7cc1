// Designs in the PLA format of two-level minimisers, read and written.
//
// Read: ".i N" and ".o M" (before the first cube), ".ilb" and ".ob" names,
// ".p P" (a count, not checked), ".type f|fd|fr|fdr" (fd when absent),
// ".e" or ".end" (nothing after it is read), "#" comments, and a cube line
// per product: N input characters 0, 1 or -, then M output characters 0, 1,
// - or ~, with or without spaces between. What a cube's output character
// means depends on the type:
//   f    1 on; every row not on is off
//   fd   1 on, - don't care; every other row off
//   fr   1 on, 0 off; every other row don't care
//   fdr  1 on, 0 off, - don't care; every other row don't care
// and ~ (or a character that the type gives no meaning) says nothing. A row
// both on (or off) and don't care is a don't care, with a warning; one both
// on and off is an error that Minimise::Validate finds.
// Inputs keep their .ilb names when each is one variable character and none
// repeats; otherwise, or without .ilb, they are named a, b, c, … z, A, … Z,
// 0, … 9 in order. Outputs keep their .ob names; without .ob a single
// output is named Value (as in Zorvane's own tables) and several are named
// f0, f1, f2, ….
#pragma once

#include "cubes.h"

#include <string>
#include <string_view>
#include <vector>

namespace DesignIo {

struct PlaDesign {
    Minimise::Design design;
    std::string notice; // said to the user when the input names were replaced; else empty
    std::vector<std::string> warnings; // the outputs whose rows on or off were also don't cares
};

// Raises DesignError naming the line of the fault.
PlaDesign ReadPla(std::string_view text);

// A sum-of-products cover as a PLA of the default type fd: ".i", ".o",
// ".ilb", ".ob", ".p", one cube line per distinct product (its output
// characters 1 for each output that uses it, 0 for the others), ".e". An
// output that is constantly true uses a product of no literals. COMMENT, when
// not empty, is written first as a "#" line.
std::string CoverPla(const Minimise::DesignCover &cover, const Minimise::Design &design,
                     const std::string &comment = {});

// The design itself (its table, not a cover) as a PLA of type fr: each
// output's on rows marked 1 and its off rows 0 in cube lines (a cube shared
// by several outputs on one line, ~ for the outputs it says nothing of); the
// rows on no line are don't cares. The rows that an output's Rest makes on
// or off are written as the complement of its listed cubes.
std::string DesignPla(const Minimise::Design &design);

// In both: an output name's spaces, tabs, line breaks and "#" (which would
// start a comment) are written as "_", and an output without a name is named
// as the reader would name it. ChangedOutputNames says which names change:
// "the output #x is written as _x (a PLA name holds no space or #)".
std::vector<std::string> ChangedOutputNames(const Minimise::Design &design);

} // namespace DesignIo
