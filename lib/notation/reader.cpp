/*
 * Parses a formula in one of six notations into a logic tree. ReadNotation has the text read
 * twice: Names makes the first pass to learn which characters are taken, then Parser pulls tokens
 * from a second lexer, has Names turn longer names into variables and feeds each token to an
 * operator-precedence loop. A symbol table for each notation holds the spellings, precedence
 * levels and associativity, so one lexer and one parser serve them all. An error in either pass is
 * thrown as a Failure and ends up as the message in the result.
 */
#include "reader.h"

#include "formula/alphabet.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

namespace {

enum class Assoc { Left, Right, Chain }; // Chain: Python's comparisons, a == b == c is a == b and b == c

// Name and Skip never reach Parser::Feed: Resolve turns a Name into an Operand or throws, and
// NextToken drops Skip tokens.
enum class Kind { Operand, Name, Not, PostNot, Binary, Open, Close, Skip };

struct Token {
    Kind kind = Kind::Skip;
    Logic op = Logic::Variable; // an operand's kind, or a binary operation
    int level = 0;              // binary operations and a prefix not
    Assoc assoc = Assoc::Left;
    char variable = 0;
    char bracket = 0; // the kind of an opening or closing bracket: ( or {
    std::string_view text; // as written
    std::size_t position = 0;
};

struct Symbol {
    std::string_view text;
    Kind kind;
    Logic op = Logic::Variable;
    // A higher level binds tighter; levels are compared only between symbols of the same table, so
    // the numbers need not agree across notations.
    int level = 0;
    Assoc assoc = Assoc::Left;
    char bracket = '(';
};

constexpr Symbol Not(std::string_view text, int level) { return {text, Kind::Not, Logic::Not, level}; }
constexpr Symbol Bin(std::string_view text, Logic op, int level, Assoc assoc = Assoc::Left)
{
    return {text, Kind::Binary, op, level, assoc};
}
constexpr Symbol Constant(std::string_view text, bool value)
{
    return {text, Kind::Operand, value ? Logic::True : Logic::False};
}

// Unicode, LaTeX and words: not > and > or, xor > implies (from the right) > iff.
// Unicode also takes the older signs and ASCII arrows of textbooks.
constexpr Symbol UnicodeSymbols[] = {
    Not("¬", 5), Not("~", 5), Not("∼", 5), Bin("∧", Logic::And, 4), Bin("∨", Logic::Or, 3), Bin("⊕", Logic::Xor, 3),
    Bin("⊻", Logic::Xor, 3),
    Bin("→", Logic::Implies, 2, Assoc::Right), Bin("⇒", Logic::Implies, 2, Assoc::Right),
    Bin("⊃", Logic::Implies, 2, Assoc::Right), Bin("->", Logic::Implies, 2, Assoc::Right),
    Bin("=>", Logic::Implies, 2, Assoc::Right), Bin("↔", Logic::Equivalent, 1), Bin("⇔", Logic::Equivalent, 1),
    Bin("≡", Logic::Equivalent, 1), Bin("<->", Logic::Equivalent, 1), Bin("<=>", Logic::Equivalent, 1),
    Constant("⊤", true), Constant("⊥", false), Constant("true", true), Constant("false", false),
    {"(", Kind::Open}, {")", Kind::Close}};

// Braces count as brackets of their own kind, so \overline{a \land b} negates the whole group,
// while (a} is refused. Here ~ is a space and is skipped, unlike in the Unicode table, where it
// negates.
constexpr Symbol LatexSymbols[] = {
    Not("\\neg", 5), Not("\\lnot", 5), Not("\\sim", 5), Not("\\overline", 5), Not("\\bar", 5),
    Bin("\\land", Logic::And, 4), Bin("\\wedge", Logic::And, 4),
    Bin("\\lor", Logic::Or, 3), Bin("\\vee", Logic::Or, 3), Bin("\\oplus", Logic::Xor, 3),
    Bin("\\veebar", Logic::Xor, 3), Bin("\\rightarrow", Logic::Implies, 2, Assoc::Right),
    Bin("\\to", Logic::Implies, 2, Assoc::Right), Bin("\\Rightarrow", Logic::Implies, 2, Assoc::Right),
    Bin("\\implies", Logic::Implies, 2, Assoc::Right), Bin("\\supset", Logic::Implies, 2, Assoc::Right),
    Bin("\\leftrightarrow", Logic::Equivalent, 1),
    Bin("\\Leftrightarrow", Logic::Equivalent, 1), Bin("\\iff", Logic::Equivalent, 1),
    Bin("\\equiv", Logic::Equivalent, 1), Constant("\\top", true), Constant("\\bot", false),
    Constant("true", true), Constant("false", false), {"(", Kind::Open}, {")", Kind::Close},
    {"{", Kind::Open, Logic::Variable, 0, Assoc::Left, '{'}, {"}", Kind::Close, Logic::Variable, 0, Assoc::Left, '{'},
    {"\\left", Kind::Skip}, {"\\right", Kind::Skip}, {"\\,", Kind::Skip}, {"\\;", Kind::Skip}, {"\\:", Kind::Skip},
    {"\\!", Kind::Skip}, {"\\ ", Kind::Skip}, {"~", Kind::Skip}, {"$", Kind::Skip}};

// Next lowers the word before comparing, so AND and And match too, and an entry with a capital
// would never match.
constexpr Symbol WordSymbols[] = {
    Not("not", 5), Bin("and", Logic::And, 4), Bin("or", Logic::Or, 3), Bin("xor", Logic::Xor, 3),
    Bin("implies", Logic::Implies, 2, Assoc::Right), Bin("iff", Logic::Equivalent, 1), Constant("true", true),
    Constant("false", false), {"(", Kind::Open}, {")", Kind::Close}};

// C: ! > == != > & > ^ > | > && > ||, all from the left.
constexpr Symbol CSymbols[] = {
    Bin("!=", Logic::Xor, 6), Bin("==", Logic::Equivalent, 6), Bin("&&", Logic::And, 2), Bin("||", Logic::Or, 1),
    Not("!", 10), Bin("&", Logic::And, 5), Bin("^", Logic::Xor, 4), Bin("|", Logic::Or, 3), Constant("true", true),
    Constant("false", false), Constant("1", true), Constant("0", false), {"(", Kind::Open}, {")", Kind::Close}};

// Python: & > ^ > | > comparisons (chained) > not > and > or.
constexpr Symbol PythonSymbols[] = {
    Bin("!=", Logic::Xor, 4, Assoc::Chain), Bin("==", Logic::Equivalent, 4, Assoc::Chain), Not("not", 3),
    Bin("and", Logic::And, 2), Bin("or", Logic::Or, 1), Bin("&", Logic::And, 7), Bin("^", Logic::Xor, 6),
    Bin("|", Logic::Or, 5), Constant("True", true), Constant("False", false), {"(", Kind::Open}, {")", Kind::Close}};

// Digital: not (prefix, or postfix ' or overline) > and (juxtaposition, · or *) > xor > or (+).
constexpr int DigitalAnd = 3;
// A product such as ab has no sign between its factors; Parser::Feed supplies the And at the
// DigitalAnd level, so it groups just as a*b does.
constexpr Symbol DigitalSymbols[] = {
    Bin("+", Logic::Or, 1), Bin("⊕", Logic::Xor, 2), Bin("^", Logic::Xor, 2), Bin("·", Logic::And, DigitalAnd),
    Bin("*", Logic::And, DigitalAnd), Bin("&", Logic::And, DigitalAnd), {"'", Kind::PostNot}, {"’", Kind::PostNot},
    {"\u0305", Kind::PostNot}, // a combining overline: A̅
    Not("~", 10), Not("!", 10), Not("¬", 10), Constant("1", true), Constant("0", false), {"(", Kind::Open},
    {")", Kind::Close}};

// Anything not listed, Zorvane included, gets the digital table, so callers must sort out other
// notations first.
std::span<const Symbol> SymbolsOf(Notation notation)
{
    switch (notation) {
    case Notation::Unicode: return UnicodeSymbols;
    case Notation::Latex: return LatexSymbols;
    case Notation::Words: return WordSymbols;
    case Notation::C: return CSymbols;
    case Notation::Python: return PythonSymbols;
    default: return DigitalSymbols;
    }
}

bool NameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct Failure {
    std::string message;
};

std::string Quoted(std::string_view text)
{
    return "`" + std::string(text) + "`";
}

// Splits the text into tokens. Names are runs of letters, digits and "_"
// (in digital notation every character is one), LaTeX commands a backslash
// and its letters (or one other character).
class Lexer {
public:
    Lexer(std::string_view text, Notation notation) : text_(text), notation_(notation), symbols_(SymbolsOf(notation)) {}

    // The next token, or nothing at the end of the text.
    std::optional<Token> NextToken()
    {
        while (at_ < text_.size()) {
            if (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r') {
                Advance(1);
                continue;
            }
            Token token = Next();
            if (token.kind != Kind::Skip) return token;
        }
        return std::nullopt;
    }

    // One past the last character once the text is used up; for "a∧" it is 3, the place where the
    // missing operand was expected.
    std::size_t EndPosition() const { return position_; }

private:
    Token Next()
    {
        const std::size_t length = WordLength();
        const std::string_view word = text_.substr(at_, length);
        const std::string lower = notation_ == Notation::Words ? Lower(word) : std::string();
        const std::string_view seen = notation_ == Notation::Words ? std::string_view(lower) : word;
        // The whole word must equal a symbol, so in Python nota stays a name and is not read as
        // not a. The table is searched before names, which is how true, or the digit 1 in C,
        // becomes a constant.
        for (const Symbol &symbol : symbols_)
            if (symbol.text[0] == seen[0] && seen == symbol.text) return Take(symbol, length);
        // Without this check the message below would quote just the backslash and not the whole
        // command.
        if (notation_ == Notation::Latex && word.size() > 1 && word[0] == '\\')
            throw Failure{"Unknown command " + Quoted(word) + " at position " + std::to_string(position_)};
        if (NameChar(word[0])) return Take(NameToken(word), length);
        throw Failure{"Unexpected " + Quoted(Character()) + " at position " + std::to_string(position_)};
    }

    // The length of the token at the current place: a name, a LaTeX command,
    // or the longest symbol that matches (else one character).
    std::size_t WordLength() const
    {
        const std::string_view rest = text_.substr(at_);
        if (notation_ == Notation::Latex && rest[0] == '\\') {
            std::size_t n = 1;
            while (n < rest.size() && std::isalpha(static_cast<unsigned char>(rest[n]))) ++n;
            // With no letter after the backslash, the command is the backslash and one more byte,
            // as in \, or the backslash alone at the end of the text.
            return n == 1 ? std::min<std::size_t>(2, rest.size()) : n;
        }
        if (NameChar(rest[0])) {
            // One character each, so ab gives two tokens and becomes a product.
            if (notation_ == Notation::Digital) return 1;
            std::size_t n = 1;
            while (n < rest.size() && NameChar(rest[n])) ++n;
            return n;
        }
        std::size_t best = 0;
        // The longest match wins whatever the table order: in C, && must not be read as two &, nor
        // != as ! and a stray sign. Spellings that start with a letter or digit are left out,
        // since the branch above has already taken such words.
        for (const Symbol &symbol : symbols_)
            if (!NameChar(symbol.text[0]) && rest.starts_with(symbol.text)) best = std::max(best, symbol.text.size());
        return best > 0 ? best : Character().size();
    }

    Token NameToken(std::string_view word) const
    {
        Token token;
        // The token's op keeps its default, Logic::Variable, which tells a variable from a
        // constant, also an Operand. A single character that is not in VariableChars becomes a
        // Name like the longer ones.
        if (word.size() == 1 && VariableChars.contains(word[0])) {
            token.kind = Kind::Operand;
            token.variable = word[0];
        } else {
            token.kind = Kind::Name;
        }
        return token;
    }

    Token Take(const Symbol &symbol, std::size_t length)
    {
        Token token;
        token.kind = symbol.kind, token.op = symbol.op, token.level = symbol.level, token.assoc = symbol.assoc;
        token.bracket = symbol.bracket;
        return Take(std::move(token), length);
    }

    Token Take(Token token, std::size_t length)
    {
        token.text = text_.substr(at_, length);
        token.position = position_;
        Advance(length);
        return token;
    }

    // The UTF-8 character at the current place.
    std::string_view Character() const
    {
        std::size_t n = 1;
        while (at_ + n < text_.size() && (static_cast<unsigned char>(text_[at_ + n]) & 0xC0) == 0x80) ++n;
        return text_.substr(at_, n);
    }

    void Advance(std::size_t bytes)
    {
        // Continuation bytes of UTF-8 (10xxxxxx) add nothing, so positions count characters: in ¬a
        // the sign takes two bytes, yet a is at position 2.
        for (std::size_t i = 0; i < bytes; ++i)
            if ((static_cast<unsigned char>(text_[at_ + i]) & 0xC0) != 0x80) ++position_;
        at_ += bytes;
    }

    std::string_view text_;
    Notation notation_;
    std::span<const Symbol> symbols_;
    std::size_t at_ = 0, position_ = 1;
};

// Longer names become variables: those the options know, else (with
// rename) the free characters in order of first occurrence, else the call
// fails. The free characters are those the text does not use by itself.
class Names {
public:
    Names(std::string_view text, Notation notation, const ReadOptions &options)
        : names_(options.names), rename_(options.rename)
    {
        // The whole text is read before any name is resolved, as a free character must not be one
        // that first appears later: in a & foo & b, foo must become c, not b.
        Lexer lexer(text, notation);
        while (const std::optional<Token> token = lexer.NextToken())
            if (token->kind == Kind::Operand && token->op == Logic::Variable) used_ += token->variable;
        for (const auto &[name, c] : options.names) used_ += c;
    }

    void Resolve(Token &token)
    {
        if (token.kind != Kind::Name) return;
        auto known = names_.find(std::string(token.text));
        if (known == names_.end()) {
            if (!rename_)
                throw Failure{"The name " + Quoted(token.text) + " at position " + std::to_string(token.position)
                              + " is longer than one character; variables are single characters (--rename maps "
                                "names to free ones)"};
            const std::string_view order = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            const auto free = std::find_if(order.begin(), order.end(),
                                           [&](char c) { return used_.find(c) == std::string::npos; });
            if (free == order.end())
                throw Failure{"No free character is left for the name " + Quoted(token.text) + " at position "
                              + std::to_string(token.position)};
            used_ += *free;
            // Stored so that the next foo finds the same character. The pair enters renamed_ once,
            // and names known from the options are not listed there.
            known = names_.emplace(std::string(token.text), *free).first;
            renamed_.emplace_back(token.text, *free);
        }
        token.kind = Kind::Operand;
        token.variable = known->second;
    }

    std::vector<std::pair<std::string, char>> &Renamed() { return renamed_; }

private:
    std::map<std::string, char> names_;
    bool rename_;
    std::string used_;
    std::vector<std::pair<std::string, char>> renamed_;
};

// Operator precedence with explicit stacks: pending operators and open
// brackets on one, operands on the other.
class Parser {
public:
    explicit Parser(Notation notation) : juxtaposition_(notation == Notation::Digital) {}

    LogicTree Parse(Lexer &lexer, Names &names)
    {
        while (std::optional<Token> token = lexer.NextToken()) {
            names.Resolve(*token);
            Feed(*token);
        }
        // Catches a trailing operator, and an empty text too, since expectOperand_ starts as true.
        // It must come before the reduction, which would otherwise take an operand that is not
        // there.
        if (expectOperand_) throw Expected("an operand", "the end", lexer.EndPosition());
        // With a condition that is always true, the reduction stops only at an open bracket, so
        // whatever remains in pending_ is unclosed.
        ReduceWhile([](const Token &) { return true; });
        if (!pending_.empty())
            throw Failure{"The bracket at position " + std::to_string(pending_.back().position) + " is not closed"};
        return std::move(tree_);
    }

private:
    struct Operand {
        std::uint32_t node;
        std::optional<std::uint32_t> chainLast; // an unbracketed comparison's right operand
    };

    static Failure Expected(const char *what, const std::string &found, std::size_t position)
    {
        return Failure{"Expected " + std::string(what) + " at position " + std::to_string(position) + ", found "
                       + found};
    }

    void Feed(const Token &token)
    {
        // Two operands stand side by side: an And is fed first, which sets expectOperand_, so the
        // token then lands in the operand branch below. Only tokens that can begin an operand are
        // listed; a closing bracket or postfix not follows one without starting another. For ab+c
        // this gives (a&b)|c.
        if (!expectOperand_ && juxtaposition_
            && (token.kind == Kind::Operand || token.kind == Kind::Open || token.kind == Kind::Not)) {
            Token and_;
            and_.kind = Kind::Binary, and_.op = Logic::And, and_.level = DigitalAnd, and_.position = token.position;
            Feed(and_);
        }
        if (expectOperand_) {
            switch (token.kind) {
            case Kind::Operand:
                operands_.push_back({tree_.Add({token.op, token.variable}), std::nullopt});
                expectOperand_ = false;
                return;
            // A prefix has no left operand, so nothing is reduced yet; both wait on the stack, and
            // an operand is still expected.
            case Kind::Not: case Kind::Open: pending_.push_back(token); return;
            default: throw Expected("an operand", Quoted(token.text), token.position);
            }
        }
        switch (token.kind) {
        case Kind::Binary:
            // Reduces what binds tighter than the new operator. On a tie it reduces too, giving
            // (a∨b)∨c, except for right association: in a→b→c the first arrow stays pending and
            // the result is a→(b→c). In Python, not (3) ranks below == (4), so not a == b negates
            // the comparison.
            ReduceWhile([&](const Token &top) {
                return top.level > token.level || (top.level == token.level && token.assoc != Assoc::Right);
            });
            pending_.push_back(token);
            expectOperand_ = true;
            return;
        // Only the last operand is negated: in a+b' the sum is still pending, so b alone is, while
        // in (a+b)' the bracket has already been reduced to one operand.
        case Kind::PostNot: Negate(); return;
        case Kind::Close:
            ReduceWhile([](const Token &) { return true; });
            if (pending_.empty())
                throw Failure{"The bracket at position " + std::to_string(token.position) + " closes none"};
            if (pending_.back().bracket != token.bracket)
                throw Failure{"The bracket at position " + std::to_string(token.position)
                              + " does not match the one at position " + std::to_string(pending_.back().position)};
            pending_.pop_back();
            // Ends a chain: (a == b) == c compares the result of the bracket with c, whereas a ==
            // b == c does not.
            operands_.back().chainLast.reset();
            return;
        default: throw Expected("an operator", Quoted(token.text), token.position);
        }
    }

    void Negate() { operands_.back() = {tree_.Add({Logic::Not, 0, 0, operands_.back().node}), std::nullopt}; }

    // Applies pending operators (never past an open bracket) while PRED holds.
    template <typename Pred> void ReduceWhile(Pred pred)
    {
        while (!pending_.empty() && pending_.back().kind != Kind::Open && pred(pending_.back())) {
            const Token top = pending_.back();
            pending_.pop_back();
            if (top.kind == Kind::Not) {
                Negate();
                continue;
            }
            const Operand right = operands_.back();
            operands_.pop_back();
            Operand &left = operands_.back();
            // For a == b == c the left operand holds a == b with chainLast b: next is b == c, and
            // the two are joined by And. Node b then serves two parents, and c becomes the new
            // chainLast.
            if (top.assoc == Assoc::Chain && left.chainLast) { // (x == y) == z reads x == y and y == z
                const std::uint32_t next = tree_.Add({top.op, 0, *left.chainLast, right.node});
                left = {tree_.Add({Logic::And, 0, left.node, next}), right.node};
            } else {
                const std::uint32_t node = tree_.Add({top.op, 0, left.node, right.node});
                left = {node, top.assoc == Assoc::Chain ? std::optional(right.node) : std::nullopt};
            }
        }
    }

    LogicTree tree_;
    std::vector<Token> pending_;
    // When no operand is expected, this holds one more entry than pending_ has binary operators,
    // which is why a reduction can take two.
    std::vector<Operand> operands_;
    // True at the start and after a binary operator, a prefix not or an opening bracket; it tells
    // a prefix position from an infix one.
    bool expectOperand_ = true;
    bool juxtaposition_;
};

} // namespace

ReadResult ReadNotation(std::string_view text, Notation from, const ReadOptions &options)
{
    ReadResult result;
    try {
        // Names must be built inside the try, since its pass over the text can throw. An unknown
        // sign anywhere is thus reported before a misplaced operator, even one further left.
        Names names(text, from, options);
        Lexer lexer(text, from);
        result.tree = Parser(from).Parse(lexer, names);
        result.renamed = std::move(names.Renamed());
    } catch (const Failure &failure) {
        result.error = failure.message;
    }
    return result;
}
