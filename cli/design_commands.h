// zorvane-cli minimise from rows rather than a formula: a variable list with
// the rows that are true (or false) and those that do not matter, a truth
// table file (CSV or TSV), or a PLA file. Several outputs are minimised
// together, sharing products.
#pragma once

#include "minimise/design.h"

#include <cstdio>
#include <optional>
#include <string>

// The options that give the rows; any of the first six makes a call of
// minimise one from rows.
struct RowsSource {
    std::optional<std::string> vars, ones, zeros, dontCare; // --vars, --ones, --zeros, --dont-care
    std::optional<std::string> table, pla;                  // --table FILE, --pla FILE ("-": standard input)
    std::optional<std::string> output;                      // --output NAME: one output of a file
    bool Given() const { return vars || ones || zeros || dontCare || table || pla; }
};

// The design of --vars and its lists: one output named Value, its unlisted
// rows false with --ones and true with --zeros; rows also listed by
// --dont-care are don't cares, which MinimiseRowsCommand warns of. Raises DesignIo::DesignError
// for a list that is wrong or a design that Validate refuses.
Minimise::Design ListedDesign(const RowsSource &rows);

// Minimises LISTED, or the design of the --table or --pla file, and prints
// it: one output as minimise FORMULA prints a formula's; several as a line
// "NAME = FORMULA" each, then "minimal" or "small, not proven minimal", then
// "P distinct products, L literals" ("sums" for a product of sums). With PLA,
// the cover as a PLA instead. Returns 0, 1 when a file cannot be read or is
// wrong (the reason on err), 130 when stopped by Ctrl+C.
// The design of LISTED, or of the --table or --pla file (its notes and
// warnings on err); nothing when the file cannot be read or is wrong (the
// reason on err).
std::optional<Minimise::Design> RowsDesign(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                                           std::FILE *err);

int MinimiseRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed, bool productOfSums,
                        bool pla, std::FILE *out, std::FILE *err);
