// Writes a formula in a notation: regrouped with the brackets that the
// target's own precedences and associativity need, constants in the target's
// spelling, and variables renamed where the target reserves or forbids the
// character (a digit, a name the wrapper uses, VHDL's case-blind names).
// Verilog, VHDL and SMT-LIB get the whole unit around the expression.
#pragma once

#include "logic_tree.h"
#include "notation.h"

#include <map>
#include <string>

struct Written {
    std::string text;
    std::map<std::string, char> renamed; // a written name -> the variable it stands for
};

// TREE must have a variable where it has a constant: Zorvane writes the
// constants as (v|!v) and (v&!v) with v its first variable. TO is writable.
Written WriteNotation(const LogicTree &tree, Notation to);
