// What the design tests share: a design told in one line, the message of a
// reading that fails, and random valid designs for round trips (each output
// a random value per row, given as a mix of cubes whose rows share one value
// and single rows, with a random Rest for the rows listed nowhere).
#pragma once

#include "design/cubes.h"
#include "design_rows.h"

#include <functional>
#include <random>
#include <string>

// "Value:0101 f:1--0": each output's name and its values from row 0 on.
inline std::string Summary(const Minimise::Design &design)
{
    std::string text;
    for (const Minimise::OutputSpec &output : design.outputs)
        text += (text.empty() ? "" : " ") + output.name + ":" + ValuesOf(output, static_cast<int>(design.variables.size()));
    return text;
}

// The message of the DesignError that READ raises, or "no error".
inline std::string ErrorOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const DesignIo::DesignError &e) {
        return e.Message();
    }
    return "no error";
}

inline Minimise::Term RandomCube(std::mt19937_64 &rng, int n)
{
    Minimise::Term cube;
    for (int v = 0; v < n; ++v) {
        const auto pick = rng() % 3;
        if (pick == 2) continue;
        cube.mask |= std::uint64_t{1} << v;
        if (pick == 1) cube.positive |= std::uint64_t{1} << v;
    }
    return cube;
}

inline Minimise::Design RandomDesign(std::mt19937_64 &rng, int n, int outputs)
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Minimise::Design design{names.substr(rng() % (names.size() - static_cast<std::size_t>(n)), static_cast<std::size_t>(n)), {}};
    const std::uint64_t rows = std::uint64_t{1} << n;
    for (int o = 0; o < outputs; ++o) {
        std::string values;
        const char kinds[] = "10-";
        for (std::uint64_t row = 0; row < rows; ++row) values += kinds[rng() % 3];
        Minimise::OutputSpec output{"out" + std::to_string(o), {}, {}, {}, static_cast<Minimise::Rest>(rng() % 3)};
        const char rest = output.rest == Minimise::Rest::One ? '1' : output.rest == Minimise::Rest::Zero ? '0' : '-';
        std::string listed(rows, 0);
        const auto list = [&](const Minimise::Term &cube, char value) {
            (value == '1' ? output.ones : value == '0' ? output.zeros : output.dontCares).push_back(cube);
            for (std::uint64_t row = 0; row < rows; ++row)
                if (RowIn(cube, row, n)) listed[row] = 1;
        };
        for (int k = 0; k < 4; ++k) { // a cube of rows of one value, painted so, if it meets no listed cube
            const Minimise::Term cube = RandomCube(rng, n);
            const char value = kinds[rng() % 3];
            bool meets = false;
            for (std::uint64_t row = 0; row < rows; ++row) meets = meets || (RowIn(cube, row, n) && listed[row]);
            if (meets) continue;
            for (std::uint64_t row = 0; row < rows; ++row)
                if (RowIn(cube, row, n)) values[row] = value;
            list(cube, value);
        }
        for (std::uint64_t row = 0; row < rows; ++row)
            if (!listed[row] && values[row] != rest) list(DesignIo::BlockCube(row, 0, n), values[row]);
        design.outputs.push_back(std::move(output));
    }
    return design;
}
