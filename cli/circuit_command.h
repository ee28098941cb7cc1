// zorvane-cli circuit: the gate circuit of a formula, or of rows as minimise
// takes them (several outputs sharing their products), in the form (written,
// sop, pos or shortest), gate set (and-or, nand or nor) and fan-in asked for,
// drawn as SVG or TikZ with ANSI or IEC symbols, or written as structural
// Verilog. Every circuit is proven equal to its source before it is written.
// Its summary (the form, gates by type, gate inputs, levels, 14-pin
// packages) goes to stderr, a line each.
#pragma once

#include "circuit/circuit.h"
#include "circuit/drawing.h"
#include "design_commands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct CircuitRequest {
    enum class Format { Svg, Tikz, Verilog };
    Circuit::Options options;
    Circuit::Symbols symbols = Circuit::Symbols::Ansi;
    Format format = Format::Svg;
    bool formGiven = false, gatesGiven = false, fanInGiven = false, symbolsGiven = false, formatGiven = false;
};

// Takes circuit's option at ARGS[I] (and the value after it, moving I on):
// false when it is none of them; a misuse leaves its message in USAGE.
bool TakeCircuitOption(const std::vector<std::string> &args, std::size_t &i, CircuitRequest &request,
                       std::string &usage);

// The circuit's text in TEXT and 0; 1 when it is refused (the reason on
// ERR), 130 when stopped by Ctrl+C.
int CircuitCommand(const std::string &formula, const CircuitRequest &request, std::string &text, std::FILE *err);
int CircuitRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                       const CircuitRequest &request, std::string &text, std::FILE *err);
