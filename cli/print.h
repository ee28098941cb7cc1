// One line of zorvane-cli's output: the text byte for byte, then a line
// feed; and one line of its messages on stderr, each starting with
// "zorvane-cli:", the text as a terminal can show it (the end of the formula
// in an evaluator message named in words, no byte of a broken character).
#pragma once

#include "formula/reading.h"

#include <cstdio>
#include <string>
#include <string_view>

inline void Print(std::FILE *to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}

inline void PrintError(std::FILE *err, std::string_view text)
{
    Print(err, "zorvane-cli: error: " + ShownMessage(text));
}

inline void PrintWarning(std::FILE *err, std::string_view text)
{
    Print(err, "zorvane-cli: warning: " + ShownMessage(text));
}
