// A formula taken from one notation to another, proven: whatever is written
// in a notation that can be read is read back and compared with the formula
// by the solver layer before it is handed out; a difference is a fault and
// nothing is written.
#pragma once

#include "notation.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Conversion {
    std::string error;   // why nothing is written; empty when converted
    std::string text;    // the formula in the target notation
    std::string formula; // the formula in Zorvane's syntax, as read
    std::vector<std::pair<std::string, char>> renamed; // names mapped to characters (--rename)
    bool Ok() const { return error.empty(); }
};

// TEXT in FROM (readable) written in TO (writable). From Zorvane's syntax the
// formula is what the evaluator reads: its ignored rest is left out.
Conversion Convert(std::string_view text, Notation from, Notation to, bool rename = false);

// The formula in Zorvane's syntax that TEXT reads as in FROM, or the reason
// it cannot be read (in ERROR).
Conversion ReadAsZorvane(std::string_view text, Notation from, bool rename = false);

// The notation of a pasted text that is not Zorvane's syntax but reads as
// Unicode, LaTeX or words (tried in that order); never digital, where "+"
// means or. Nothing for Zorvane's syntax or a text that none of them reads.
std::optional<Notation> PastedNotation(std::string_view text);

// Whether FIRST and SECOND, both in Zorvane's syntax, agree on every row;
// else the first row where they differ, as "a=1 b=0".
std::string FirstDifference(const std::string &first, const std::string &second);
