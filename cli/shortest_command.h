// zorvane-cli shortest: the formula of the fewest binary operators ("!" is
// free) for a formula, or for rows as minimise takes them (one output; with
// don't-cares the shortest meeting the ones and zeros). Three lines: the
// formula; "shortest" or "short, not proven shortest"; "N operators" and,
// when there are any, ", K negations".
#pragma once

#include "design_commands.h"
#include "shortest/shortest.h"

#include <cstdio>
#include <optional>
#include <string>

// Returns 0, 1 when the formula fails or a file cannot be read or has
// several outputs and no --output (the reason on err), 130 when stopped by
// Ctrl+C.
int ShortestCommand(const std::string &formula, Shortest::Operators operators, std::FILE *out, std::FILE *err);
int ShortestRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                        Shortest::Operators operators, std::FILE *out, std::FILE *err);
