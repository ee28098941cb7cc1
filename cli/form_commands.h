// The commands of zorvane-cli that write a formula in another form: normal
// (the canonical disjunctive or conjunctive form, or the negation normal
// form) and dimacs (the Tseitin CNF for other SAT solvers). Each prints on
// out and returns the exit code: 0 written, 1 refused (the reason on err).
#pragma once

#include <cstdio>
#include <string>

enum class NormalForm { Dnf, Cnf, Nnf };

int NormalCommand(const std::string &formula, NormalForm form, std::FILE *out, std::FILE *err);
int DimacsCommand(const std::string &formula, std::FILE *out, std::FILE *err);
