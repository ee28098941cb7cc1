// The commands of zorvane-cli that answer with the solver layer, at any size
// up to 62 variables: verdict, compare and satisfy. Each prints its answer on
// out and returns the exit code: 0 answered, 1 a formula failed (its message
// on err), 130 stopped by Ctrl+C.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

int VerdictCommand(const std::string &formula, std::FILE *out, std::FILE *err);
int CompareCommand(const std::string &first, const std::string &second, std::FILE *out, std::FILE *err);
// Every true row up to LIMIT (0: no limit) when ALL, else the first one.
int SatisfyCommand(const std::string &formula, bool all, std::uint64_t limit, std::FILE *out,
                   std::FILE *err);
