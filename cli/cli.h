// zorvane-cli: the formula core without the window. Subcommands check, vars,
// eval, table and verdict; a formula is one argument or read from a .zvf file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs one call; returns the exit code (0 done, 1 the formula or a file
// failed, 2 a wrong call). Output goes to out, messages to err.
int RunCli(const std::vector<std::string> &args, std::FILE *out, std::FILE *err);
