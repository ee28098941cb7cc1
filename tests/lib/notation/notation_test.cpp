// Notations in and out: textbook inputs and their readings, writings regrouped
// for each target, refusals, a million-deep formula, and random formulas and
// texts through every notation (seed printed).
#include "formula/valuation.h"
#include "notation/convert.h"
#include "notation/logic_tree.h"
#include "random_formula.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

// Digital is not among the targets: in these tests it appears as a notation to read from. Some of
// the entries may be write-only, so a test that reads a result back has to ask CanRead first.
const Notation Writable[] = {Notation::Zorvane, Notation::Unicode, Notation::Latex,   Notation::Words, Notation::C,
                             Notation::Python,  Notation::Verilog, Notation::Vhdl,    Notation::Smtlib};

// Writes a Zorvane formula in the target notation. A failed conversion is recorded without
// stopping the test, so the caller still compares the returned text and goes on to its next case.
std::string WrittenText(const std::string &formula, Notation to)
{
    const Conversion conversion = Convert(formula, Notation::Zorvane, to);
    EXPECT_TRUE(conversion.Ok()) << formula << " to " << NotationName(to) << ": " << conversion.error;
    return conversion.text;
}

// Textbook inputs and how they read, as a fully bracketed Zorvane formula;
// precedence traps first.
struct ReadCase {
    Notation from;
    const char *text;
    // Compared by truth value through FirstDifference, not by spelling, so the reader may bracket
    // its result in another way.
    const char *reading;
};

// The constants ⊤ and ⊥ are spelled out in the readings as a|!a and a&!a. The same characters can
// group differently by notation: C takes `!a != b` as (!a)+b, while Python takes `not a == b` as
// !(a=b). Python also chains comparisons, so `a == b == c` means (a=b)&(b=c). With all three false
// the chain is true, but (a=b)=c is false, which is why the bracketed form has a case of its own.
const ReadCase ReadCases[] = {
    {Notation::Unicode, "a ∨ b ∧ c", "a|(b&c)"},
    {Notation::Unicode, "a → b → c", "a>(b>c)"},
    {Notation::Unicode, "a ↔ b → c", "a=(b>c)"},
    {Notation::Unicode, "¬a ∧ b ⊕ c ∨ d", "((!a&b)+c)|d"},
    {Notation::Unicode, "a ∧ ⊤ ∨ ⊥", "(a&(a|!a))|(a&!a)"},
    {Notation::Unicode, "~a -> b <-> ∼c ⊃ a => b <=> c", "((!a>b)=(!c>(a>b)))=c"},
    {Notation::Latex, "\\neg a \\land b \\rightarrow c", "(!a&b)>c"},
    {Notation::Latex, "\\overline{a \\lor b} \\land \\bar c \\supset \\sim a", "(!(a|b)&!c)>!a"},
    {Notation::Latex, "$\\left( a \\lor b \\right) \\leftrightarrow {c \\oplus \\top}$", "(a|b)=(c+(a|!a))"},
    {Notation::Words, "not a and b implies c", "(!a&b)>c"},
    {Notation::Words, "a OR b AND NOT c iff a xor true", "(a|(b&!c))=(a+(a|!a))"},
    {Notation::C, "!a && b || c", "(!a&b)|c"},
    {Notation::C, "a ^ b | c", "(a+b)|c"},
    {Notation::C, "a | b ^ c & d", "a|(b+(c&d))"},
    {Notation::C, "a && b == c", "a&(b=c)"},
    {Notation::C, "!a != b || 0", "(!a+b)|(a&!a)"},
    {Notation::Python, "not a == b", "!(a=b)"},
    {Notation::Python, "a == b == c", "(a=b)&(b=c)"},
    {Notation::Python, "(a == b) == c", "(a=b)=c"},
    {Notation::Python, "not a and b or c ^ d & True", "(!a&b)|(c+(d&(a|!a)))"},
    {Notation::Digital, "AB' + C", "(A&!B)|C"},
    {Notation::Digital, "A̅B + AB̅", "(!A&B)|(A&!B)"},
    {Notation::Digital, "(A + B)'C ⊕ ~D·1", "(!(A|B)&C)+(!D&(A|!A))"},
};

// The check behind every conversion finds a difference where there is one.
TEST(NotationProof, FindsTheFirstRowWhereTwoFormulasDiffer)
{
    // An empty string means that the two formulas agree on every row.
    EXPECT_EQ(FirstDifference("a&b", "b&a"), "");
    // Rows run from all true to all false. The first five agree; at a=0 b=1 c=0 the left side is
    // 0>(1>0), which is true, and the right side is (0>1)>0, which is false. The row a=0 b=0 c=0
    // differs as well but comes later, so this case also fixes the order.
    EXPECT_EQ(FirstDifference("a>b>c", "(a>b)>c"), "a=0 b=1 c=0");
    // The text after the blank is ignored, so the left formula is just a&b. The row still names x,
    // because the variables of both formulas are walked: at x=1 they agree, at x=0 only the left
    // one holds.
    EXPECT_EQ(FirstDifference("a&b x", "a&b&x"), "a=1 b=1 x=0");
}

TEST(NotationRead, TextbookInputsReadAsTheyAreMeant)
{
    for (const ReadCase &c : ReadCases) {
        const Conversion read = ReadAsZorvane(c.text, c.from);
        // Ends the test at the first refusal, since there is then no formula to compare.
        ASSERT_TRUE(read.Ok()) << c.text << ": " << read.error;
        EXPECT_EQ(FirstDifference(read.formula, c.reading), "") << c.text << " read as " << read.formula;
    }
}

TEST(NotationRead, ConstantsAreWrittenWithTheFirstVariable)
{
    // Compared as exact text, because the choice of variable is the point: b stands first in the
    // input, so both constants are built from b although a comes earlier in the alphabet.
    EXPECT_EQ(ReadAsZorvane("b ∧ ⊤ ∨ a ∧ ⊥", Notation::Unicode).formula, "b&(b|!b)|a&(b&!b)");
    EXPECT_EQ(ReadAsZorvane("x == True", Notation::Python).formula, "x=(x|!x)");
}

struct RefusalCase {
    Notation from;
    const char *text;
    // The start of the expected message; a case may leave out the tail.
    const char *message;
};

TEST(NotationRead, RefusesWithTheReasonAndPosition)
{
    // Positions count characters from 1, not bytes: in `a ∧ bc` the name starts at position 5,
    // although ∧ takes three bytes in UTF-8. The end of the text is one past the last character,
    // so `a ∧` reports position 4.
    const RefusalCase cases[] = {
        {Notation::C, "Cin && b",
         "The name `Cin` at position 1 is longer than one character; variables are single characters (--rename maps "
         "names to free ones)"},
        {Notation::Unicode, "a ∧ bc", "The name `bc` at position 5"},
        {Notation::Unicode, "⊤ ∨ ⊥", "The formula has constants but no variable"},
        {Notation::Unicode, "(a ∧ b", "The bracket at position 1 is not closed"},
        {Notation::Unicode, "a ∧ b)", "The bracket at position 6 closes none"},
        {Notation::Unicode, "a ∧ ∧ b", "Expected an operand at position 5, found `∧`"},
        {Notation::Unicode, "a ∧", "Expected an operand at position 4, found the end"},
        {Notation::Words, "a b", "Expected an operator at position 3, found `b`"},
        {Notation::Latex, "\\alpha \\land b", "Unknown command `\\alpha` at position 1"},
        {Notation::Latex, "{a \\lor b)", "The bracket at position 10 does not match the one at position 1"},
        {Notation::C, "a && é", "Unexpected `é` at position 6"},
        {Notation::Python, "a and true", "The name `true` at position 7"},
        {Notation::Digital, "A'' + ", "Expected an operand at position 7, found the end"},
    };
    for (const RefusalCase &c : cases) {
        const Conversion read = ReadAsZorvane(c.text, c.from);
        // Cuts the real message to the length of the expected one, so wording after that prefix
        // can change without breaking a case.
        EXPECT_EQ(read.error.substr(0, std::string(c.message).size()), c.message) << c.text;
    }
}

TEST(NotationRead, RenameMapsNamesToFreeCharactersInOrder)
{
    // The third argument turns renaming on; without it `Cin` is refused, as in the refusal cases.
    // Cin gets a, and Cout gets c because b is already a variable of the text. The second Cin must
    // become the same a.
    const Conversion read = ReadAsZorvane("Cin && b || Cout && !Cin", Notation::C, true);
    ASSERT_TRUE(read.Ok()) << read.error;
    const std::vector<std::pair<std::string, char>> expected = {{"Cin", 'a'}, {"Cout", 'c'}};
    EXPECT_EQ(read.renamed, expected);
    EXPECT_EQ(read.formula, "a&b|c&!a");
}

TEST(NotationRead, APastedTextIsRecognisedUnlessItIsZorvanesOrDigital)
{
    // No value means that no notation is suggested. That is also expected for `a && !b`, despite
    // its C operators, and for the unfinished `a ∧ `.
    const std::pair<const char *, std::optional<Notation>> cases[] = {
        {"a ∧ ¬b", Notation::Unicode},      {"a \\land \\neg b", Notation::Latex},
        {"a and not b", Notation::Words},   {"a&!b", std::nullopt},
        {"a & !b", std::nullopt},           {"AB' + C", std::nullopt},
        {"a && !b", std::nullopt},          {"a ∧ ", std::nullopt},
    };
    for (const auto &[text, notation] : cases) EXPECT_EQ(PastedNotation(text), notation) << text;
}

struct WriteCase {
    const char *formula;
    Notation to;
    // Compared character by character, so spaces, brackets and line breaks count.
    const char *text;
};

TEST(NotationWrite, RegroupsForTheTargetsPrecedences)
{
    // Zorvane reads a|b+c as (a|b)+c and a>b=c as a>(b=c), where Unicode would group the bare
    // symbols the other way, so brackets have to appear. C and Python have no implication, so a>b
    // becomes `(!a || b)` or its Python form. Names that the target cannot take are changed: the
    // digit 1 becomes v1, y and f get `_in` where they clash with the output or the module, and A
    // becomes A_up beside a, since VHDL ignores case.
    const WriteCase cases[] = {
        {"a|b&c", Notation::Unicode, "a ∨ b ∧ c"},
        {"(a|b)&c", Notation::Unicode, "(a ∨ b) ∧ c"},
        {"a|b+c", Notation::Unicode, "(a ∨ b) ⊕ c"},
        {"a>b>c", Notation::Unicode, "a → b → c"},
        {"(a>b)>c", Notation::Unicode, "(a → b) → c"},
        {"a>b=c", Notation::Unicode, "a → (b ↔ c)"},
        {"a=b>c", Notation::Unicode, "a ↔ b → c"},
        {"!(a&b)&!!c", Notation::Latex, "\\neg (a \\land b) \\land \\neg \\neg c"},
        {"a>b=c", Notation::Words, "a implies (b iff c)"},
        {"a>b", Notation::C, "(!a || b)"},
        {"a|b&c", Notation::C, "a || (b && c)"},
        {"!a=b+1", Notation::C, "(!a) == (b != v1)"},
        {"a&)", Notation::C, "a && 1"},
        {"!a=b", Notation::Python, "(not a) == b"},
        {"!(a=b)", Notation::Python, "not a == b"},
        {"(a=b)=c", Notation::Python, "(a == b) == c"},
        {"a>b|c", Notation::Python, "(not a or (b or c))"},
        {"a|b+c&d", Notation::Zorvane, "a|b+c&d"},
        {"a|(b+c)", Notation::Zorvane, "a|(b+c)"},
        {"a>(b=c)", Notation::Zorvane, "a>b=c"},
        {"(a>b)=c", Notation::Zorvane, "(a>b)=c"},
        {"a&b x", Notation::Zorvane, "a&b"},
        {"a&?", Notation::Zorvane, "a&(a|!a)"},
        {"a=y+f", Notation::Verilog, "module f(input a, input y_in, input f_in, output y);\n"
                                     "  assign y = ~(a ^ (y_in ^ f_in));\nendmodule"},
        {"!!A&a|a>0", Notation::Vhdl,
         "library ieee;\nuse ieee.std_logic_1164.all;\n\nentity f is\n  port (A_up, a, v0 : in std_logic; y : out "
         "std_logic);\nend entity f;\n\narchitecture rtl of f is\nbegin\n  y <= (not ((not (not A_up) and a) or a) or v0)"
         ";\nend architecture rtl;"},
        {"f>1=!f", Notation::Smtlib,
         "(declare-const f_in Bool)\n(declare-const v1 Bool)\n(define-fun f () Bool (=> f_in (= v1 (not f_in))))"},
    };
    for (const WriteCase &c : cases) EXPECT_EQ(WrittenText(c.formula, c.to), c.text) << c.formula;
}

TEST(NotationWrite, RefusesAFormulaWithoutVariablesOrThatFails)
{
    EXPECT_EQ(Convert("&", Notation::Zorvane, Notation::C).error, "There are no symbols defined in your formula!");
    // The message holds a NUL byte where the found character would stand, so the expected text is
    // joined as a std::string; a plain literal would end at that byte. The formula has two
    // characters, hence position 3.
    EXPECT_EQ(Convert("(a", Notation::Zorvane, Notation::C).error,
              std::string(") expected but ") + '\0' + " found at position 3");
}

// Nothing recurses on the depth of a formula.
TEST(Notation, AMillionDeepFormulaGoesThereAndBack)
{
    constexpr int Depth = 1'000'000;
    // All the brackets open first and each step closes one, so the nesting is on the left: with a
    // depth of 2 this gives ((a&!c)>b).
    const std::string formula = std::string(Depth, '(') + "a" + [] {
        std::string tail;
        for (int i = 0; i < Depth; ++i) tail += i % 2 ? ">b)" : "&!c)";
        return tail;
    }();
    const Conversion there = Convert(formula, Notation::Zorvane, Notation::Python); // read back inside
    ASSERT_TRUE(there.Ok()) << there.error;
}

// Random formulas with every operator, ignored rests and operands that are
// no variables, written in every notation and read back the same; seed printed.
TEST(NotationDifferential, EveryReadableNotationReadsBackTheFormula)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (ZORVANE_SEED repeats it)\n";
    RandomFormula random(seed);
    for (int i = 0; i < ZORVANE_DIFFERENTIAL_COUNT; ++i) {
        std::string formula = random.WellFormed(1 + static_cast<int>(random.Pick(6)), 2 + static_cast<int>(random.Pick(5)));
        // The character overwritten may be an operand, an operator or a bracket, so the result may
        // no longer compile; the check below skips such formulas.
        if (random.Pick(4) == 0) formula[random.Pick(static_cast<unsigned>(formula.size()))] = '#';
        if (random.Pick(4) == 0) formula += random.Pick(2) ? ") b" : " a&c";
        const CompiledFormula compiled(formula);
        // A formula without variables is refused by Convert, so it has to be skipped here or the
        // assertion on the conversion would fail.
        if (!compiled.Ok() || TreeOf(compiled).Variables().empty()) continue;
        for (Notation n : Writable) {
            const Conversion there = Convert(formula, Notation::Zorvane, n);
            ASSERT_TRUE(there.Ok()) << formula << " to " << NotationName(n) << ": " << there.error;
            // A write-only notation has still been tested this far: its conversion had to succeed.
            if (!CanRead(n)) continue;
            const Conversion back = Convert(there.text, n, Notation::Zorvane);
            ASSERT_TRUE(back.Ok()) << there.text << ": " << back.error;
            // Compared with the original formula by truth value, since brackets and constants may
            // come back spelled differently.
            EXPECT_EQ(FirstDifference(formula, back.formula), "") << formula << " as " << there.text;
        }
    }
}

// Any text at all, in every readable notation: read and proven, or refused
// with a message; never a crash (the sanitizer builds watch).
TEST(NotationDifferential, AnyTextIsReadOrRefused)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (ZORVANE_SEED repeats it)\n";
    RandomFormula random(seed);
    const std::string pieces[] = {"¬", "∧", "∨", "⊕", "→", "↔", "⊤", "\\neg ", "\\land ", "{", "}", "not ", " and ",
                                  " iff ", "&&", "||", "!=", "==", "'", "·", "True", "Cin", "(", ")", " "};
    for (int i = 0; i < ZORVANE_DIFFERENTIAL_COUNT; ++i) {
        std::string text = random.AnyBytes(static_cast<int>(random.Pick(12)), 4);
        // Inserts up to five pieces at byte offsets, so one may land inside a multi-byte
        // character. The added 1 allows the end of the text and keeps the range from being empty
        // when the text is.
        for (unsigned k = random.Pick(6); k > 0; --k)
            text.insert(random.Pick(static_cast<unsigned>(text.size()) + 1), pieces[random.Pick(std::size(pieces))]);
        for (Notation from : {Notation::Unicode, Notation::Latex, Notation::Words, Notation::C, Notation::Python,
                              Notation::Digital}) {
            // Renaming is switched on at random, so that long names such as `Cin` take both paths.
            const Conversion conversion = Convert(text, from, Notation::Unicode, random.Pick(2) == 0);
            // Exactly one of the two must hold: success comes with a text, and a refusal leaves
            // the text empty.
            EXPECT_NE(conversion.Ok(), conversion.text.empty()) << text << " from " << NotationName(from);
            // A refusal alone is not enough to pass: a message containing `Fault` fails the test.
            EXPECT_EQ(conversion.error.find("Fault"), std::string::npos) << text << ": " << conversion.error;
        }
    }
}

} // namespace
