// The syntax checker and the evaluator of formula texts.
//
// Operators, from the lowest precedence to the highest:
//
//   level  operators                       grouping
//   1      ">" implication, "=" equivalence from the right (a>b=c is a>(b=c))
//   2      "|" or, "+" exclusive or        from the left, applied in turn
//   3      "&" and                         from the left
//   4      "!" not (prefix), ( ... ), an operand
//
// Any character in operand position that is not "!" or "(" is an operand,
// the end of the text included; its value comes from the valuation (the first
// matching entry wins, an absent character counts as true). A character in
// operator position that no level knows ends the formula, unless a bracket
// is open, which then fails with ") expected but C found at position P".
// Spaces are skipped between tokens.
//
// The text is compiled once into a postfix program that is then run for any
// number of valuations; all state lives in the objects, so evaluation is safe
// on any thread. Nothing recurses, so nesting depth is limited only by memory.
#pragma once

#include "exception.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The truth value of one variable, as handed to the evaluator.
struct TSymbolValue {
    char Symbol;
    bool Value;
};

// Judges a formula by local tests; true with an empty message, or false with
// one message naming the problem. Never raises.
bool CheckSyntax(std::string_view formula, std::string &message);

// The value of every character code under a valuation.
using ValueTable = std::array<bool, 256>;
ValueTable MakeValueTable(std::span<const TSymbolValue> valuation);

enum class OpCode : std::uint8_t { Load, Not, And, Or, Xor, Implies, Equivalent };

struct Op {
    OpCode code;
    unsigned char operand; // the character looked up, for Load
};

class CompiledFormula {
public:
    // Never raises: a text that fails keeps its message for Run to raise.
    explicit CompiledFormula(std::string_view formula);

    bool Ok() const { return error_.empty(); }
    const std::string &Error() const { return error_; }
    const std::vector<Op> &Program() const { return program_; }
    std::size_t StackDepth() const { return depth_; }
    // The 1-based position of the character at which the formula ended before
    // the end of the text (one in operator position that no level knows, the
    // rest being ignored), or 0 when the text was read to its end.
    std::size_t IgnoredFrom() const { return ignoredFrom_; }

    // Raise Exception(Error()) for a failed text.
    bool Run(std::span<const TSymbolValue> valuation) const;
    bool Run(const ValueTable &values) const;
    // The same, with a scratch stack that the caller keeps between calls.
    bool Run(const ValueTable &values, std::vector<std::uint8_t> &scratch) const;

private:
    std::vector<Op> program_;
    std::string error_;
    std::size_t depth_ = 0;
    std::size_t ignoredFrom_ = 0;
};

// An operand that the evaluator reads where no variable stands: an operator,
// a bracket or any other byte (read as true unless the valuation names it),
// or the end of the text (character 0, read as true). Its position counts
// bytes from 1 as the checker does; the end of the text stands past the last
// byte, spaces before it skipped.
struct StrayOperand {
    std::size_t position;
    char character;
};
// The stray operands of FORMULA in text order, as the evaluator reads it (the
// ignored rest holds none); none for a text that fails.
std::vector<StrayOperand> StrayOperands(std::string_view formula);

// Compiles and runs once; raises Exception for a bracket that is not closed.
bool Evaluate(std::string_view formula, std::span<const TSymbolValue> valuation);
