// One zorvane-cli call run in this process, with both streams captured.
#pragma once

#include "cli.h"

#include <cstdio>
#include <string>
#include <vector>

struct Result {
    int code;
    std::string out, err;
};

// The whole of a temporary file, which is then closed.
inline std::string ReadBack(std::FILE *f)
{
    std::string s;
    std::rewind(f);
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

inline Result Cli(const std::vector<std::string> &args)
{
    std::FILE *out = std::tmpfile(), *err = std::tmpfile();
    const int code = RunCli(args, out, err);
    std::string o = ReadBack(out);
    return {code, o, ReadBack(err)};
}
