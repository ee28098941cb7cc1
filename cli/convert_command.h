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
// another notation than Zorvane's; nothing when it cannot be read.
std::optional<std::string> ReadText(const std::string &path);
