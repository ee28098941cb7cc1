// zorvane-cli convert: the calls, their output, messages and exit codes.
#include "cli_call.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One call and what it must give: the exit code and the output are compared whole. An empty err
// means that nothing at all may stand on the error stream.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err; // err: its beginning
};

TEST(ConvertCommand, WritesReadsAndRefuses)
{
    // Code 1 goes with a text that cannot be read or written, code 2 with a call whose options are
    // wrong. Without --from the text is read in Zorvane's own notation, and without --to it is
    // written in it. The renaming takes free letters in order: with b already in the formula, Cin
    // becomes a and Cout becomes c.
    const Case cases[] = {
        {{"convert", "a|b&c", "--to", "c"}, 0, "a || (b && c)\n", ""},
        {{"convert", "--to", "unicode", "a>b>c"}, 0, "a → b → c\n", ""},
        {{"convert", "a>b>c", "--to", "smtlib"}, 0,
         "(declare-const a Bool)\n(declare-const b Bool)\n(declare-const c Bool)\n(define-fun f () Bool (=> a (=> b c)))\n",
         ""},
        {{"convert", "a → b → c", "--from", "unicode"}, 0, "a>b>c\n", ""},
        {{"convert", "AB' + C", "--from", "digital", "--to", "latex"}, 0, "A \\land \\neg B \\lor C\n", ""},
        {{"convert", "!a && b || c", "--from", "c", "--to", "python"}, 0, "not a and b or c\n", ""},
        {{"convert", "Cin && b || Cout", "--from", "c", "--rename", "--to", "words"}, 0, "a and b or c\n",
         "zorvane-cli: note: Cin → a\nzorvane-cli: note: Cout → c\n"},
        {{"convert", "Cin && b", "--from", "c"}, 1, "", "zorvane-cli: error: The name `Cin` at position 1 is longer than one character"},
        {{"convert", "⊤ ∨ ⊥", "--from", "unicode"}, 1, "", "zorvane-cli: error: The formula has constants but no variable"},
        {{"convert", "(a ∧ b", "--from", "unicode"}, 1, "", "zorvane-cli: error: The bracket at position 1 is not closed\n"},
        {{"convert", "#", "--to", "c"}, 1, "",
         "zorvane-cli: warning: position 1: '#' is not a variable; read as true\nzorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"convert", "a", "--to", "digital"}, 2, "", "zorvane-cli: unknown notation for --to: digital"},
        {{"convert", "a", "--from", "verilog"}, 2, "", "zorvane-cli: unknown notation for --from: verilog"},
        {{"convert", "a", "--to", "c", "--to", "c"}, 2, "", "zorvane-cli: --to given twice"},
        {{"convert", "a"}, 2, "", "zorvane-cli: convert needs --to or --from"},
        {{"table", "a", "--to", "c"}, 2, "", "zorvane-cli: --from, --to and --rename go with convert"},
    };
    for (const Case &c : cases) {
        const Result r = Cli(c.args);
        // The label needs two arguments, so a case must have at least the command and one more.
        const std::string call = c.args[0] + " " + c.args[1];
        EXPECT_EQ(r.code, c.code) << call << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << call;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << call;
        // An empty beginning matches any text, so the comparison above proves nothing for these
        // cases and the whole error text is checked here.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "") << call;
        }
    }
}

// A Zorvane formula is warned of as for every command, with its ignored rest
// left out of what is written; a text in another notation is not Zorvane's
// syntax and gets no such warning.
TEST(ConvertCommand, WarnsOfZorvanesFaultsOnly)
{
    // The x after a complete a&b is the ignored rest: the call still succeeds, and only the
    // warning tells of it.
    const Result zorvane = Cli({"convert", "a&b x", "--to", "python"});
    EXPECT_EQ(zorvane.code, 0);
    EXPECT_EQ(zorvane.out, "a and b\n");
    EXPECT_NE(zorvane.err.find("warning"), std::string::npos) << zorvane.err;
    const Result unicode = Cli({"convert", "a ∧ ¬b", "--from", "unicode", "--to", "zorvane"});
    EXPECT_EQ(unicode.code, 0);
    EXPECT_EQ(unicode.out, "a&!b\n");
    EXPECT_EQ(unicode.err, "");
}

// With --from, a file holds the text as it stands: no .zvf rules, which would
// refuse its characters.
TEST(ConvertCommand, ReadsAForeignTextFromAFile)
{
    const std::string path = ::testing::TempDir() + "convert_test.tex";
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the call reads it. Binary mode keeps each \r\n as it stands; the line break inside
    // the formula must count as space.
    std::ofstream(path, std::ios::binary) << "\\neg a\r\n  \\lor b \\land \\top\r\n";
    const Result r = Cli({"convert", "-f", path, "--from", "latex", "--to", "unicode"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The constant \top is written as a ∨ ¬a with a variable of the formula, in brackets because
    // it stands under ∧. A formula of constants alone has no such variable, hence its error in the
    // test above.
    EXPECT_EQ(r.out, "¬a ∨ b ∧ (a ∨ ¬a)\n");
    EXPECT_EQ(Cli({"convert", "-f", path + ".none", "--from", "latex"}).err, "zorvane-cli: error: Cannot open file " + path + ".none: No such file or directory\n");
    std::remove(path.c_str());
}

} // namespace
