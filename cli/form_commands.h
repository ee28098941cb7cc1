// The commands of zorvane-cli that write a formula in another form: minimise
// (the minimal sum of products or product of sums), normal (the canonical
// disjunctive or conjunctive form, or the negation normal form) and dimacs
// (the Tseitin CNF for other SAT solvers). Each prints on out and returns the
// exit code: 0 written, 1 refused (the reason on err), 130 stopped by Ctrl+C.
#pragma once

#include <cstdio>
#include <string>

enum class NormalForm { Dnf, Cnf, Nnf };

// Line 1 the cover, line 2 "minimal" or "small, not proven minimal", line 3
// "P products, L literals" ("P sums, ..." for a product of sums) or "constant".
int MinimiseCommand(const std::string &formula, bool productOfSums, std::FILE *out, std::FILE *err);
int NormalCommand(const std::string &formula, NormalForm form, std::FILE *out, std::FILE *err);
int DimacsCommand(const std::string &formula, std::FILE *out, std::FILE *err);
