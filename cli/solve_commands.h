// The commands of zorvane-cli that answer with the solver layer, at any size
// up to 62 variables: verdict, compare and satisfy. Each prints its answer on
// out and returns the exit code: 0 answered, 1 a formula failed (its message
// on err), 130 stopped by Ctrl+C.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int VerdictCommand(const std::string &formula, std::FILE *out, std::FILE *err);
int CompareCommand(const std::string &first, const std::string &second, std::FILE *out, std::FILE *err);
// Every true row up to LIMIT (0: no limit) when ALL, else the first one.
int SatisfyCommand(const std::string &formula, bool all, std::uint64_t limit, std::FILE *out,
                   std::FILE *err);

// Over the union of the formulas' variables. entails: the last formula is the
// conclusion, any before it premises: "valid", "valid: the premises are
// inconsistent", or "invalid" and the first row (ALL: every row up to LIMIT,
// 0 no limit) where every premise holds and the conclusion does not.
int EntailsCommand(const std::vector<std::string> &formulas, bool all, std::uint64_t limit, std::FILE *out,
                   std::FILE *err);
// "consistent" and the first row where every formula holds, or "inconsistent".
int ConsistentCommand(const std::vector<std::string> &formulas, std::FILE *out, std::FILE *err);
