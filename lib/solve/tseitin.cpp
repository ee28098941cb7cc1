/*
 * Turns a postfix program into clauses by running it on a stack of literals instead of values. Add
 * pushes a literal per load and lets Gate replace two operands by a fresh variable; the literal
 * left at the end stands for the formula. Clauses pile up until TakeClauses hands them over.
 */
#include "tseitin.h"

#include <utility>

// With 3 variables, 4 is the constant and 5 the first gate.
TseitinEncoder::TseitinEncoder(int variables) : n_(variables), next_(variables + 2)
{
    Clause({True()});
}

int TseitinEncoder::Add(const TableEngine &table)
{
    const std::vector<Op> &program = table.Formula().Program();
    const std::vector<int> &loads = table.LoadVariables();
    std::vector<int> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        const OpCode code = program[i].code;
        if (code == OpCode::Load) {
            stack.push_back(loads[i] < 0 ? True() : Variable(loads[i]));
        } else if (code == OpCode::Not) {
            // Negation only flips the literal's sign and needs neither gate nor clause.
            stack.back() = -stack.back();
        } else {
            const int right = stack.back();
            stack.pop_back();
            stack.back() = Gate(code, stack.back(), right);
        }
    }
    return stack.back();
}

int TseitinEncoder::Gate(OpCode code, int a, int b)
{
    const int g = next_++;
    switch (code) {
    case OpCode::And: Clause({-g, a}), Clause({-g, b}), Clause({g, -a, -b}); break;
    case OpCode::Or: Clause({g, -a}), Clause({g, -b}), Clause({-g, a, b}); break;
    case OpCode::Implies: Clause({g, a}), Clause({g, -b}), Clause({-g, -a, b}); break;
    case OpCode::Xor: Xor(g, a, b); break;
    default: Xor(-g, a, b); break; // equivalence: the negated exclusive or
    }
    return g;
}

void TseitinEncoder::Clause(std::initializer_list<int> literals)
{
    clauses_.insert(clauses_.end(), literals);
    clauses_.push_back(0);
}

void TseitinEncoder::Xor(int g, int a, int b)
{
    Clause({-g, a, b}), Clause({-g, -a, -b}), Clause({g, -a, b}), Clause({g, a, -b});
}

std::vector<int> TseitinEncoder::TakeClauses()
{
    // Only the clauses are emptied; the numbering goes on, so later gates never reuse a variable.
    return std::exchange(clauses_, {});
}
