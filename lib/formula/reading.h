// How the evaluator reads a formula: the compiled program written back as a
// fully bracketed text, and the rest of the text that it ignores. The
// reading evaluates as the formula does under every valuation, so it shows
// the user which operator binds what.
//
// Every binary operation stands in brackets except the outermost one; "!"
// stands directly before its operand ("!a", "!(a&b)"); there are no spaces.
// An operand that is no variable is written as it stands, and the end of the
// text in operand position as "?": like every operand that is no variable it
// counts as true. Built without recursion, for any depth of nesting.
#pragma once

#include "valuation.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Reading {
    bool ok = true;
    std::string error;       // the compiler's message when not ok
    std::string text;        // the bracketed reading
    std::size_t ignoredFrom = 0; // 1-based position of the ignored rest, 0 for none
    std::string ignored;     // the text from ignoredFrom to the end

    // Where each program step's subformula stands in text, without its own
    // outer brackets: a load is its one character, "!" and the binary
    // operations the whole of their operands.
    struct Span {
        std::size_t begin = 0, size = 0;
    };
    std::vector<Span> steps;

    std::string_view Step(std::size_t step) const
    {
        return std::string_view(text).substr(steps[step].begin, steps[step].size);
    }
};

// The reading of FORMULA as COMPILED (which must be CompiledFormula(formula)).
Reading ReadingOf(std::string_view formula, const CompiledFormula &compiled);
Reading ReadingOf(std::string_view formula);

// Where the evaluator stops reading, as "ignored from position P: REST";
// empty when it reads the whole formula (or cannot read it at all).
std::string IgnoredNote(const Reading &reading);
std::string IgnoredNote(std::size_t ignoredFrom, std::string_view ignored);
// The same for a window, with what is read: "Only `a` is read: ignored from
// position 4: (b)"; empty when nothing is ignored.
std::string OnlyReadNote(const Reading &reading);

// TEXT as a terminal or a window can show it: printable ASCII as it stands,
// a character outside ASCII whole where its bytes form UTF-8, and every other
// byte (a control character, a byte of no complete UTF-8 sequence) as \xHH.
std::string Displayable(std::string_view text);
// A message of the evaluator for a person: its end-of-text character written
// as "end of formula", its line breaks kept, the rest Displayable.
std::string ShownMessage(std::string_view message);
// A line for each stray operand of FORMULA (see StrayOperands), in text order:
// "position 3: '#' is not a variable; read as true", or for the end of the
// text "position 4: no operand before the end of the formula; read as true".
std::vector<std::string> StrayOperandNotes(std::string_view formula);

// The distinct subformulas that are operations ("!" and the binary ones),
// innermost first: in program order, a text met before left out. Their
// titles are the reading's own text of each, cut after MaxTitleLength
// characters with the whole length stated ("!!!... (50001 characters)").
inline constexpr std::size_t MaxTitleLength = 200;
struct StepColumn {
    std::size_t step; // index into the program
    std::string title;
};
std::vector<StepColumn> OperationSteps(const Reading &reading, const std::vector<Op> &program);

// The character of an operator step ("!", "&", "|", "+", ">" or "=").
char OperatorChar(OpCode code);
