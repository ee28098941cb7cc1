// A design's value row by row, the plain way: each cube tested against the
// row's bits (the first variable the row number's most significant bit).
#pragma once

#include "minimise/design.h"

#include <cstdint>
#include <string>
#include <vector>

inline bool RowIn(const Minimise::Term &cube, std::uint64_t row, int n)
{
    for (int v = 0; v < n; ++v) {
        const std::uint64_t bit = std::uint64_t{1} << v;
        const bool value = (row >> (n - 1 - v)) & 1;
        if ((cube.mask & bit) && value != ((cube.positive & bit) != 0)) return false;
    }
    return true;
}

inline bool RowInAny(const std::vector<Minimise::Term> &cubes, std::uint64_t row, int n)
{
    for (const Minimise::Term &cube : cubes)
        if (RowIn(cube, row, n)) return true;
    return false;
}

// '1', '0' or '-': a zero row that is also a don't care is zero.
inline char ValueAt(const Minimise::OutputSpec &output, std::uint64_t row, int n)
{
    if (RowInAny(output.zeros, row, n)) return '0';
    if (RowInAny(output.ones, row, n)) return '1';
    if (RowInAny(output.dontCares, row, n)) return '-';
    return output.rest == Minimise::Rest::One ? '1' : output.rest == Minimise::Rest::Zero ? '0' : '-';
}

// Every row's value, row 0 first.
inline std::string ValuesOf(const Minimise::OutputSpec &output, int n)
{
    std::string values;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) values += ValueAt(output, row, n);
    return values;
}
