// The commands of zorvane-cli that write a formula in another form: minimise
// (the minimal sum of products or product of sums), normal (the canonical
// disjunctive or conjunctive form, or the negation normal form) and dimacs
// (the Tseitin CNF for other SAT solvers). Each prints on out and returns the
// exit code: 0 written, 1 refused (the reason on err), 130 stopped by Ctrl+C.
#pragma once

#include "minimise/design.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class NormalForm { Dnf, Cnf, Nnf };

// Line 1 the cover, line 2 "minimal" or "small, not proven minimal", line 3
// "P products, L literals" ("P sums, ..." for a product of sums) or "constant".
// With PLA, the cover as a PLA instead (a sum of products only), its one
// output named Value.
int MinimiseCommand(const std::string &formula, bool productOfSums, bool pla, std::FILE *out, std::FILE *err);
// The three lines of minimise for a cover over VARIABLES.
void PrintCover(const Minimise::Cover &cover, std::string_view variables, std::FILE *out);
// "minimal" or "small, not proven minimal".
std::string Label(bool proven);
// "1 product", "2 products".
std::string Counted(std::size_t count, const std::string &noun);
// Runs MINIMISE with a stop flag for Ctrl+C and a progress line; when it is
// stopped or the work is too large, says so on err and gives the exit code.
std::optional<int> Minimising(std::FILE *err, const std::function<void(const Minimise::Options &)> &minimise);
// A cover of one output as a design's cover, every term used.
Minimise::DesignCover AsDesignCover(const Minimise::Cover &cover);
int NormalCommand(const std::string &formula, NormalForm form, std::FILE *out, std::FILE *err);
int DimacsCommand(const std::string &formula, std::FILE *out, std::FILE *err);
