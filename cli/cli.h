// zorvane-cli: the formula core without the window. Subcommands check, vars,
// explain, eval, table, verdict, compare, satisfy, minimise, normal and
// dimacs; a formula is one argument or read from a .zvf file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The bytes that an ordinary user may still write to the file system holding
// a folder, or nothing when that cannot be told.
using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::string &folder)>;

// The file system's own figure (statvfs: available blocks times their size).
std::optional<std::uint64_t> FileSystemFreeSpace(const std::string &folder);

// Runs one call; returns the exit code (0 done, 1 the formula or a file
// failed, 2 a wrong call). Output goes to out, messages to err. Before a table
// is written to a file, freeSpace is asked whether the text will fit.
int RunCli(const std::vector<std::string> &args, std::FILE *out, std::FILE *err,
           const FreeSpaceQuery &freeSpace = FileSystemFreeSpace);
