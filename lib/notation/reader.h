// Reads a formula written in another notation into a tree, each notation
// with its own precedences and associativity, without recursion. Variables
// are single characters of Zorvane's alphabet; a longer name is refused, or
// with RENAME mapped to a free character in order of first occurrence.
#pragma once

#include "logic_tree.h"
#include "notation.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ReadOptions {
    bool rename = false;
    // Longer names that stand for a variable already (a writer's renaming).
    std::map<std::string, char> names;
};

struct ReadResult {
    std::string error; // empty when read
    LogicTree tree;
    std::vector<std::pair<std::string, char>> renamed; // with RENAME: name -> character, in order
    bool Ok() const { return error.empty(); }
};

// FROM is readable and not Zorvane's own syntax (the evaluator reads that).
// Positions in messages count characters from 1.
ReadResult ReadNotation(std::string_view text, Notation from, const ReadOptions &options = {});
