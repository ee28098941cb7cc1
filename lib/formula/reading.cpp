/*
 * Writes a compiled formula back as fully bracketed text and words the notes shown beside it.
 * OperandsOf recovers the operand links of the postfix program; ReadingOf walks them from the last
 * step to build the text and records for each step the span it covers. OperationSteps later cuts
 * its column titles from those spans, so it must be given the program that the reading was made
 * from. The note functions report ignored tails and stray operands, with unprintable bytes
 * escaped.
 */
#include "reading.h"

#include "utf8.h"

#include <map>
#include <tuple>

namespace {

constexpr std::size_t None = ~std::size_t{0};

// The operands of each step of a postfix program: for "!" its one operand
// in right, for a binary operation both; none for a load.
struct Operands {
    std::vector<std::size_t> left, right;
};

// Runs the program on a stack of step indices instead of values. For the steps a, b, &, ! the "&"
// at 2 gets left 0 and right 1, and the "!" at 3 gets right 2. The program must be well formed,
// since the stack is popped without a check.
Operands OperandsOf(const std::vector<Op> &program)
{
    Operands operands{std::vector<std::size_t>(program.size(), None),
                      std::vector<std::size_t>(program.size(), None)};
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        switch (program[i].code) {
        case OpCode::Load: break;
        case OpCode::Not: operands.right[i] = stack.back(), stack.pop_back(); break;
        default:
            // The right operand was pushed last, so it comes off first; swapping these two lines
            // would turn a>b into b>a.
            operands.right[i] = stack.back(), stack.pop_back();
            operands.left[i] = stack.back(), stack.pop_back();
        }
        stack.push_back(i);
    }
    return operands;
}

} // namespace

char OperatorChar(OpCode code)
{
    switch (code) {
    case OpCode::Not: return '!';
    case OpCode::And: return '&';
    case OpCode::Or: return '|';
    case OpCode::Xor: return '+';
    case OpCode::Implies: return '>';
    case OpCode::Equivalent: return '=';
    default: return '?';
    }
}

Reading ReadingOf(std::string_view formula, const CompiledFormula &compiled)
{
    Reading reading;
    if (!compiled.Ok()) {
        reading.ok = false;
        reading.error = compiled.Error();
        return reading;
    }
    if (compiled.IgnoredFrom() > 0) {
        reading.ignoredFrom = compiled.IgnoredFrom();
        // Positions count from 1, hence the step back to an index; 0 means that nothing was
        // ignored.
        reading.ignored = std::string(formula.substr(reading.ignoredFrom - 1));
    }
    const std::vector<Op> &program = compiled.Program();
    const Operands operands = OperandsOf(program);
    reading.steps.resize(program.size());
    std::string &text = reading.text;
    text.reserve(program.size() * 2);

    // In-order, with an explicit stack: phase 0 before the left operand,
    // 1 between the operands, 2 after the right one.
    struct Frame {
        std::size_t step;
        int phase;
    };
    // In postfix order the outermost operation comes last, so the walk starts there; the program
    // needs at least one step.
    const std::size_t root = program.size() - 1;
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        // This reference dies when a push_back below reallocates the stack, so the phase is set
        // before each push and the frame is not used after it.
        Frame &frame = stack.back();
        const std::size_t i = frame.step;
        Reading::Span &span = reading.steps[i];
        const Op op = program[i];
        if (op.code == OpCode::Load) {
            span = {text.size(), 1};
            text += op.operand == 0 ? '?' : static_cast<char>(op.operand);
            stack.pop_back();
        } else if (frame.phase == 0) {
            frame.phase = 1;
            if (op.code == OpCode::Not) {
                span.begin = text.size();
                text += '!';
                stack.push_back({operands.right[i], 0});
            } else {
                if (i != root) text += '(';
                // The span starts after the opening bracket and is closed before the other one, so
                // a step's text has no outer brackets. In "(a&b)|c" the "&" step has begin 1 and
                // size 3, and the root, which gets no brackets, covers all 7 characters.
                span.begin = text.size();
                stack.push_back({operands.left[i], 0});
            }
        } else if (frame.phase == 1 && op.code != OpCode::Not) {
            frame.phase = 2;
            text += OperatorChar(op.code);
            stack.push_back({operands.right[i], 0});
        } else {
            span.size = text.size() - span.begin;
            if (op.code != OpCode::Not && i != root) text += ')';
            stack.pop_back();
        }
    }
    return reading;
}

Reading ReadingOf(std::string_view formula)
{
    return ReadingOf(formula, CompiledFormula(formula));
}

namespace {

std::string Escaped(unsigned char c)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("\\x") + Hex[c >> 4] + Hex[c & 15];
}

// The character at text[i] as it is shown, and how many bytes it takes.
std::pair<std::string, std::size_t> ShownCharacter(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) return {std::string(1, text[i]), 1};
    // A length of 0 means no UTF-8 character starts here: the single byte is then escaped, as in
    // \x1B, and reading resumes at the next byte.
    if (const std::size_t length = Utf8Length(text, i)) return {std::string(text.substr(i, length)), length};
    return {Escaped(c), 1};
}

} // namespace

std::string Displayable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto [character, size] = ShownCharacter(text, i);
        shown += character;
        i += size;
    }
    return shown;
}

std::string ShownMessage(std::string_view message)
{
    std::string shown;
    for (std::size_t from = 0;;) {
        // The explicit length 2 keeps the NUL in the search set; a view made from the bare literal
        // would end before it and be empty.
        const std::size_t end = message.find_first_of(std::string_view("\0\n", 2), from);
        // Without a further break, end is npos and the count is huge, but substr clamps it to the
        // rest of the message.
        shown += Displayable(message.substr(from, end - from));
        if (end == std::string_view::npos) return shown;
        shown += message[end] == '\n' ? "\n" : "end of formula"; // a message of several lines keeps them
        from = end + 1;
    }
}

std::vector<std::string> StrayOperandNotes(std::string_view formula)
{
    std::vector<std::string> notes;
    for (const StrayOperand &operand : StrayOperands(formula)) {
        const std::string at = "position " + std::to_string(operand.position) + ": ";
        // A position one past the last character stands for the end of the formula, where there is
        // no character to quote.
        notes.push_back(operand.position > formula.size()
                            ? at + "no operand before the end of the formula; read as true"
                            : at + "'" + ShownCharacter(formula, operand.position - 1).first
                                  + "' is not a variable; read as true");
    }
    return notes;
}

std::string IgnoredNote(std::size_t ignoredFrom, std::string_view ignored)
{
    if (ignoredFrom == 0) return {};
    return "ignored from position " + std::to_string(ignoredFrom) + ": " + Displayable(ignored);
}

std::string IgnoredNote(const Reading &reading)
{
    // A failed reading gives an empty note, which OnlyReadNote passes on as it is.
    return reading.ok ? IgnoredNote(reading.ignoredFrom, reading.ignored) : std::string();
}

std::string OnlyReadNote(const Reading &reading)
{
    const std::string note = IgnoredNote(reading);
    return note.empty() ? note : "Only `" + reading.text + "` is read: " + note;
}

// A step's title: its text, or past MaxTitleLength its beginning and its
// length, so that a table of many long steps has a header of linear size.
std::string TitleOf(std::string_view text)
{
    if (text.size() <= MaxTitleLength) return std::string(text);
    // With a three-digit length the ending takes exactly 20 characters, so the title is
    // MaxTitleLength long; each further digit adds one.
    return std::string(text.substr(0, MaxTitleLength - 20)) + "... (" + std::to_string(text.size()) + " characters)";
}

// Gives one column for each distinct operation, in program order. For (a&b)|(a&b) the kinds run 0,
// 1, 2, 0, 1, 2, 3, so the second "&" adds no column and the result holds steps 2 and 6.
std::vector<StepColumn> OperationSteps(const Reading &reading, const std::vector<Op> &program)
{
    // Two steps read alike exactly when they apply the same operator to
    // operands that read alike (the reading is fully bracketed), so each
    // step gets the number of its kind without comparing texts.
    const Operands operands = OperandsOf(program);
    std::vector<std::size_t> kind(program.size());
    std::map<std::tuple<int, std::size_t, std::size_t>, std::size_t> kinds;
    std::vector<StepColumn> columns;
    for (std::size_t i = 0; i < program.size(); ++i) {
        const Op op = program[i];
        // A load is keyed by its character under -1, an operation by its operator and the kinds of
        // its operands, which are already known because operands come earlier in postfix order.
        const auto key = op.code == OpCode::Load
                             ? std::make_tuple(-1, static_cast<std::size_t>(op.operand == 0 ? '?' : op.operand), None)
                             : std::make_tuple(static_cast<int>(op.code),
                                               operands.left[i] == None ? None : kind[operands.left[i]],
                                               kind[operands.right[i]]);
        // The candidate number is the count of kinds so far; emplace keeps the old number when the
        // key is already there.
        const auto [at, added] = kinds.emplace(key, kinds.size());
        kind[i] = at->second;
        if (added && op.code != OpCode::Load) columns.push_back({i, TitleOf(reading.Step(i))});
    }
    return columns;
}
