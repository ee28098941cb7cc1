// A formula as a tree of logical operations. The nodes stand in postfix
// order, each after its operands, so every walk over the tree is a loop and
// never a recursion: formulas may nest a million deep. A node may be the
// operand of more than one other (a reader may share one).
#pragma once

#include "formula/valuation.h"

#include <cstdint>
#include <string>
#include <vector>

enum class Logic : std::uint8_t { Variable, True, False, Not, And, Or, Xor, Implies, Equivalent };

struct LogicNode {
    Logic op = Logic::Variable;
    char variable = 0;           // for Variable
    std::uint32_t left = 0;      // the binary operations' left operand
    std::uint32_t right = 0;     // their right operand, and Not's one
};

struct LogicTree {
    std::vector<LogicNode> nodes; // the last one is the whole formula

    std::uint32_t Add(LogicNode node)
    {
        nodes.push_back(node);
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }
    // The distinct variables in the order they are written.
    std::string Variables() const;
    bool HasConstants() const;
};

// The formula as the evaluator reads it (COMPILED must be Ok()): the ignored
// rest left out, an operand that is no variable as the constant true.
LogicTree TreeOf(const CompiledFormula &compiled);
