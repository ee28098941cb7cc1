// zorvane-cli shortest: from a formula and from rows, its three lines, and
// the calls it refuses.
#include "cli_call.h"

#include <gtest/gtest.h>

namespace {

// Joined to file names that start with their own slash, so the macro must expand to a string
// literal naming the folder.
const std::string Designs = ZORVANE_DESIGNS;

// One call and what it must give. The checks below put args[1] or args.back() in their failure
// messages, so a row needs at least the command and one argument.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
};

TEST(ShortestCli, PrintsTheFormulaItsLabelAndItsSize)
{
    // The second line of output is the verdict, the third the size, where ! is counted apart:
    // !(a|b)|a&b has |, | and & for 3 operators, and 1 negation.
    const Case cases[] = {
        {{"shortest", "(a>b)&(b>a)"}, 0, "a=b\nshortest\n1 operator\n"},
        {{"shortest", "(a>b)&(b>a)", "--ops", "and-or"}, 0, "!(a|b)|a&b\nshortest\n3 operators, 1 negation\n"},
        {{"shortest", "a|!a"}, 0, "a|!a\nshortest\n1 operator, 1 negation\n"},
        {{"shortest", "a+b+c+d+e"}, 0, "a=b+c+d=e\nshortest\n4 operators\n"}, // each variable occurs once
        {{"shortest", "a+b+c+d+e", "--ops", "and-or"}, 0,
         "a&(!(b&c|d&e)&(b|c)&(d|e)|(!(b|c)|b&c)&(!(d|e)|d&e))|!a&((!((b|c)&(d|e))|b&c|d&e)&(!(b&c)&(b|c)|!(d&e)&(d|e)))\n"
         "short, not proven shortest\n33 operators, 7 negations\n"},
        // rows 1 and 2 true, 3 either way: !a&(b|c)
        {{"shortest", "--vars", "abc", "--ones", "1,2", "--dont-care", "3"}, 0, "!(b+c>a)\nshortest\n2 operators, 1 negation\n"},
        {{"shortest", "--table", Designs + "/half_adder.tsv", "--output", "sum"}, 0, "a+b\nshortest\n1 operator\n"},
        {{"shortest", "--table", Designs + "/half_adder.tsv", "--output", "carry", "--ops", "and-or"}, 0,
         "a&b\nshortest\n1 operator\n"},
    };
    for (const Case &c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
}

TEST(ShortestCli, TheSegmentsOfADecoderMeetTheirRowsWithFewerOperatorsThanTheMinimalSum)
{
    for (const std::string segment : {"a", "b", "c", "d", "e", "f", "g"}) {
        const Result shortest = Cli({"shortest", "--pla", Designs + "/bcd_to_7_segment.pla", "--output", segment});
        const Result sum = Cli({"minimise", "--pla", Designs + "/bcd_to_7_segment.pla", "--output", segment});
        ASSERT_EQ(shortest.code, 0) << shortest.err;
        // The formula is the first line of the output; cutting at the newline keeps the verdict
        // and the size out of the count.
        const std::string formula = shortest.out.substr(0, shortest.out.find('\n'));
        const std::string minimal = sum.out.substr(0, sum.out.find('\n'));
        // Counts the two-sided operators only. A ! is passed over, as in the size line, so extra
        // negations do not fail the comparison.
        const auto operators = [](const std::string &f) {
            return std::count_if(f.begin(), f.end(), [](char ch) { return std::string_view("&|+>=").find(ch) != std::string_view::npos; });
        };
        // An equal count passes too.
        EXPECT_LE(operators(formula), operators(minimal)) << segment << ": " << formula << " against " << minimal;
        // The newlines on both sides match a whole line, so "short, not proven shortest" would not
        // pass.
        EXPECT_NE(shortest.out.find("\nshortest\n"), std::string::npos) << segment; // four inputs: proven
    }
}

TEST(ShortestCli, RefusesWhatItCannotAnswer)
{
    // Wrong, repeated or misplaced options end in 2; a formula that cannot be read, or a table
    // whose output is not chosen, in 1. Standard output stays empty in each case.
    const Case cases[] = {
        {{"shortest", "a&b", "--ops", "xor"}, 2, ""},
        {{"shortest", "a&b", "--ops", "all", "--ops", "all"}, 2, ""},
        {{"minimise", "a&b", "--ops", "all"}, 2, ""},
        {{"shortest", "a&b", "--pos"}, 2, ""},
        {{"shortest", "--table", Designs + "/half_adder.tsv"}, 1, ""}, // two outputs, none chosen
        {{"shortest", "a&(b"}, 1, ""},
    };
    for (const Case &c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

} // namespace
