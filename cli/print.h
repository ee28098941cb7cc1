// One line of zorvane-cli's output or of its messages: the text byte for
// byte (a NUL in an evaluator message included), then a line feed.
#pragma once

#include <cstdio>
#include <string_view>

inline void Print(std::FILE *to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}
