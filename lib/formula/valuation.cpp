#include "valuation.h"

#include "alphabet.h"
#include "utf8.h"

#include <algorithm>

// ---------------------------------------------------------------- checker

namespace {

enum class CharClass { Other, Binary, Not, Variable, Open, Close };

CharClass ClassOf(char c)
{
    if (BinaryOperatorChars.contains(c)) return CharClass::Binary;
    if (VariableChars.contains(c)) return CharClass::Variable;
    switch (c) {
    case '!': return CharClass::Not;
    case '(': return CharClass::Open;
    case ')': return CharClass::Close;
    default: return CharClass::Other;
    }
}

std::string At(const char *text, std::size_t position)
{
    return text + std::to_string(position);
}

// The message of the first scan rule that holds at 0-based index i, or "".
std::string ScanRule(std::string_view f, std::size_t i, long long opened, long long closed)
{
    const std::size_t pos = i + 1;
    const bool hasPrev = i > 0, hasNext = i + 1 < f.size();
    const CharClass prev = hasPrev ? ClassOf(f[i - 1]) : CharClass::Other;
    const CharClass next = hasNext ? ClassOf(f[i + 1]) : CharClass::Other;
    switch (ClassOf(f[i])) {
    case CharClass::Close:
        if (closed > opened || prev == CharClass::Open) return At("Invalid bracket at ", pos);
        return {};
    case CharClass::Binary:
        if (prev == CharClass::Binary || next == CharClass::Binary || prev == CharClass::Open
            || next == CharClass::Close)
            return At("Invalid operator at ", pos);
        return {};
    case CharClass::Not:
        if (next == CharClass::Binary) return At("Invalid operator at ", pos + 1);
        if (prev == CharClass::Close
            || (prev == CharClass::Variable && next == CharClass::Variable))
            return At("Invalid operator at ", pos);
        return {};
    case CharClass::Variable:
        if (prev == CharClass::Variable || next == CharClass::Variable
            || prev == CharClass::Close || next == CharClass::Open)
            return At("Invalid symbol at ", pos);
        return {};
    default:
        return {};
    }
}

} // namespace

bool CheckSyntax(std::string_view f, std::string &message)
{
    if (f.empty()) {
        message = "Empty formula";
        return false;
    }
    message.clear();
    if (BinaryOperatorChars.contains(f.front())) {
        message = "Invalid operator at 1";
        return false;
    }
    if (BinaryOperatorChars.contains(f.back())) {
        message = At("Invalid operator at ", f.size());
        return false;
    }
    bool verdict = true;
    long long opened = 0, closed = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '(') ++opened;
        if (f[i] == ')') ++closed;
        // Only a closing bracket raises the closing count, so the first time
        // it exceeds the opening count is always at a closing bracket.
        std::string rule = ScanRule(f, i, opened, closed);
        if (!rule.empty()) {
            verdict = false;
            message = std::move(rule);
            break;
        }
    }
    if (f.back() == '!' || f.back() == '(') {
        verdict = false;
        message = At("Invalid symbol at ", f.size());
    }
    if (verdict && opened > closed) {
        verdict = false;
        message = std::to_string(opened - closed) + " parenthesis aren't closed";
    }
    return verdict;
}

std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

// -------------------------------------------------------------- evaluator

namespace {

// Reads the text one character at a time, skipping spaces; past the end the
// current character is code 0 and the position goes on counting.
struct Scanner {
    std::string_view text;
    long long pos = 0;
    char ch = '\0';

    void Next()
    {
        do {
            ++pos;
            ch = pos <= static_cast<long long>(text.size()) ? text[pos - 1] : '\0';
        } while (ch == ' ');
    }
};

int LevelOf(char op)
{
    switch (op) {
    case '>': case '=': return 1;
    case '|': case '+': return 2;
    case '&': return 3;
    default: return 0;
    }
}

OpCode CodeOf(char op)
{
    switch (op) {
    case '>': return OpCode::Implies;
    case '=': return OpCode::Equivalent;
    case '|': return OpCode::Or;
    case '+': return OpCode::Xor;
    default: return OpCode::And;
    }
}

// Turns the grammar into postfix with an explicit operator stack, so that
// depth costs heap, not process stack. Pending entries are "!" (applies to
// the next factor), "(" (an open bracket) and the binary operators.
class Compiler {
public:
    explicit Compiler(std::string_view text) { scan_.text = text; }

    // Also lists the operands that are no variable, when STRAY is given.
    void Run(std::vector<Op> &program, std::string &error, std::size_t &depth, std::size_t &ignoredFrom,
             std::vector<StrayOperand> *stray = nullptr)
    {
        stray_ = stray;
        program_ = &program;
        scan_.Next();
        for (;;) {
            ReadFactor();
            if (!ReadOperatorOrClose(error)) break;
        }
        depth = maxDepth_;
        if (error.empty() && scan_.pos <= static_cast<long long>(scan_.text.size()))
            ignoredFrom = static_cast<std::size_t>(scan_.pos);
    }

private:
    // factor = "!" factor | "(" expression ")" | any one character
    void ReadFactor()
    {
        while (scan_.ch == '!' || scan_.ch == '(') {
            pending_.push_back(scan_.ch);
            scan_.Next();
        }
        if (stray_ && !VariableChars.contains(scan_.ch))
            stray_->push_back({static_cast<std::size_t>(scan_.pos), scan_.ch});
        Emit({OpCode::Load, static_cast<unsigned char>(scan_.ch)});
        scan_.Next();
        ApplyNots();
    }

    // After a factor: a binary operator (true, read the next factor), a ")"
    // that closes a bracket (then look again), or the end of the formula.
    bool ReadOperatorOrClose(std::string &error)
    {
        for (;;) {
            const int level = LevelOf(scan_.ch);
            if (level > 0) {
                ReduceWhile([&](int top) { return top > level || (top == level && level > 1); });
                pending_.push_back(scan_.ch);
                scan_.Next();
                return true;
            }
            ReduceWhile([](int) { return true; });
            if (pending_.empty()) return false;
            if (scan_.ch != ')') { // the innermost open bracket needs its ")"
                error = std::string(")") + " expected but " + Found() + " found at position "
                        + std::to_string(scan_.pos);
                return false;
            }
            pending_.pop_back();
            scan_.Next();
            ApplyNots();
        }
    }

    // The character at the scan's position: a character outside ASCII whole
    // where its bytes form UTF-8, else its one byte (code 0 past the end).
    std::string Found() const
    {
        const auto at = static_cast<std::size_t>(scan_.pos - 1);
        const std::size_t length = at < scan_.text.size() ? Utf8Length(scan_.text, at) : 0;
        return length ? std::string(scan_.text.substr(at, length)) : std::string(1, scan_.ch);
    }

    template <typename Pred> void ReduceWhile(Pred pred)
    {
        while (!pending_.empty() && LevelOf(pending_.back()) > 0 && pred(LevelOf(pending_.back()))) {
            Emit({CodeOf(pending_.back()), 0});
            pending_.pop_back();
        }
    }

    void ApplyNots()
    {
        while (!pending_.empty() && pending_.back() == '!') {
            Emit({OpCode::Not, 0});
            pending_.pop_back();
        }
    }

    void Emit(Op op)
    {
        program_->push_back(op);
        if (op.code == OpCode::Load) maxDepth_ = std::max(maxDepth_, ++depthNow_);
        else if (op.code != OpCode::Not) --depthNow_;
    }

    Scanner scan_;
    std::vector<char> pending_;
    std::vector<Op> *program_ = nullptr;
    std::vector<StrayOperand> *stray_ = nullptr;
    std::size_t depthNow_ = 0, maxDepth_ = 0;
};

} // namespace

ValueTable MakeValueTable(std::span<const TSymbolValue> valuation)
{
    ValueTable values;
    values.fill(true);
    // Backwards, so that the first entry for a character wins.
    for (auto it = valuation.rbegin(); it != valuation.rend(); ++it)
        values[static_cast<unsigned char>(it->Symbol)] = it->Value;
    return values;
}

CompiledFormula::CompiledFormula(std::string_view formula)
{
    Compiler(formula).Run(program_, error_, depth_, ignoredFrom_);
    if (!error_.empty()) program_.clear();
}

std::vector<StrayOperand> StrayOperands(std::string_view formula)
{
    std::vector<Op> program;
    std::string error;
    std::size_t depth = 0, ignoredFrom = 0;
    std::vector<StrayOperand> stray;
    Compiler(formula).Run(program, error, depth, ignoredFrom, &stray);
    if (!error.empty()) stray.clear();
    return stray;
}

bool CompiledFormula::Run(std::span<const TSymbolValue> valuation) const
{
    return Run(MakeValueTable(valuation));
}

bool CompiledFormula::Run(const ValueTable &values) const
{
    std::vector<std::uint8_t> scratch;
    return Run(values, scratch);
}

bool CompiledFormula::Run(const ValueTable &values, std::vector<std::uint8_t> &scratch) const
{
    if (!Ok()) throw Exception(error_);
    scratch.resize(depth_ + 1);
    std::uint8_t *top = scratch.data(); // top[-1] is the last value pushed
    for (const Op &op : program_) {
        switch (op.code) {
        case OpCode::Load: *top++ = values[op.operand]; continue;
        case OpCode::Not: top[-1] ^= 1; continue;
        default: break;
        }
        const std::uint8_t right = *--top;
        std::uint8_t &left = top[-1];
        switch (op.code) {
        case OpCode::And: left &= right; break;
        case OpCode::Or: left |= right; break;
        case OpCode::Xor: left ^= right; break;
        case OpCode::Implies: left = static_cast<std::uint8_t>((left ^ 1) | right); break;
        case OpCode::Equivalent: left = static_cast<std::uint8_t>(left == right); break;
        default: break;
        }
    }
    return scratch[0] != 0;
}

bool Evaluate(std::string_view formula, std::span<const TSymbolValue> valuation)
{
    return CompiledFormula(formula).Run(valuation);
}
