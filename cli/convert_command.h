// zorvane-cli convert: a formula written in another notation (--to), or a
// text read from one (--from) and written in Zorvane's syntax or another.
// What is written is proven the formula's equal by the solver layer first.
#pragma once

#include "notation/notation.h"

#include <cstdio>
#include <optional>
#include <string>

// Prints the conversion on out and, with rename, each mapped name on err
// ("Cin → a"); returns 0, or 1 with the reason on err.
int ConvertCommand(const std::string &text, Notation from, Notation to, bool rename, std::FILE *out, std::FILE *err);

// The bytes of a file as they stand ("-": standard input), for a text in
// another notation than Zorvane's or a table of rows; any file but a folder
// is read to its end. Nothing when it cannot be read, and WHY then holds the
// message, as CannotOpenText words it.
std::optional<std::string> ReadText(const std::string &path, std::string &why);
// "Cannot open file PATH: " and what ERROR (an errno value) means.
std::string CannotOpenText(const std::string &path, int error);
