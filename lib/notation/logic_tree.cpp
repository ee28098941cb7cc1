/*
 * Builds a logic tree from a compiled program, one node for each instruction in program order, and
 * scans such a tree for its variables and constants.
 */
#include "logic_tree.h"

#include "formula/alphabet.h"

std::string LogicTree::Variables() const
{
    std::string variables;
    for (const LogicNode &node : nodes)
        if (node.op == Logic::Variable && variables.find(node.variable) == std::string::npos)
            variables += node.variable;
    return variables;
}

bool LogicTree::HasConstants() const
{
    for (const LogicNode &node : nodes)
        if (node.op == Logic::True || node.op == Logic::False) return true;
    return false;
}

LogicTree TreeOf(const CompiledFormula &compiled)
{
    LogicTree tree;
    tree.nodes.reserve(compiled.Program().size());
    std::vector<std::uint32_t> stack;
    // The stack holds node indices. For a&!b, a is node 0, b is node 1, Not is node 2 with right
    // 1, and And is node 3 with left 0 and right 2.
    for (const Op &op : compiled.Program()) {
        LogicNode node;
        switch (op.code) {
        case OpCode::Load: {
            const char c = static_cast<char>(op.operand);
            node.op = VariableChars.contains(c) ? Logic::Variable : Logic::True;
            node.variable = node.op == Logic::Variable ? c : 0;
            break;
        }
        case OpCode::Not:
            node.op = Logic::Not;
            node.right = stack.back(), stack.pop_back();
            break;
        default:
            node.op = op.code == OpCode::And ? Logic::And
                      : op.code == OpCode::Or ? Logic::Or
                      : op.code == OpCode::Xor ? Logic::Xor
                      : op.code == OpCode::Implies ? Logic::Implies
                                                   : Logic::Equivalent;
            // The right operand was pushed last, so it comes off first; swapping the two pops
            // would reverse an implication.
            node.right = stack.back(), stack.pop_back();
            node.left = stack.back(), stack.pop_back();
        }
        stack.push_back(tree.Add(node));
    }
    return tree;
}
