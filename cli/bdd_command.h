// zorvane-cli bdd: the formula's reduced ordered BDD drawn as SVG (laid out
// by Graphviz's library) or written as DOT, in the order of first
// occurrence, a given one (--order), the one of fewest nodes (--best, exact
// up to 12 variables, sifted past them) or a sifted one (--sift); --no-zero
// leaves the 0 terminal and its edges out. One line on stderr tells the node
// count (the terminals shown included) and the order.
#pragma once

#include "diagram/diagram.h"

#include <cstdio>
#include <string>
#include <vector>

struct BddRequest {
    Diagram::Options options;
    bool orderGiven = false;   // --order, --best or --sift
    bool formatGiven = false;
    bool dot = false;          // --format dot; SVG otherwise
};

// Takes bdd's option at ARGS[I] (and the value after it, moving I on): false
// when it is none of them; a misuse leaves its message in USAGE.
bool TakeBddOption(const std::vector<std::string> &args, std::size_t &i, BddRequest &request, std::string &usage);

// The diagram's text in TEXT and 0; 1 when it is refused (the reason on
// ERR), 130 when stopped by Ctrl+C.
int BddCommand(const std::string &formula, const BddRequest &request, std::string &text, std::FILE *err);
