// zorvane-cli bdd: the diagram as DOT read back against the count on stderr,
// the SVG to -o's file, each order, and the calls it refuses.
#include "cli_call.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The shown nodes and the dashed and solid edges of a DOT text.
struct DotCounts {
    // toZero counts the edges that end in n0, dashed or solid; each is also counted in one of
    // those two.
    int nodes = 0, dashed = 0, solid = 0, toZero = 0;
};

// Counts by pattern, without parsing DOT. Both patterns begin with a line feed and two spaces, so
// they match at the start of a line, and a node line differs from an edge line by what follows its
// number.
DotCounts Read(const std::string &dot)
{
    DotCounts counts;
    // The edge pattern stops at the semicolon and leaves the next line feed unread; if it took
    // that too, every second of several edges in a row would be missed.
    const std::regex node("\\n  n\\d+ \\[label="), edge("\\n  n\\d+ -> n(\\d+)( \\[style=dashed\\])?;");
    counts.nodes = static_cast<int>(std::distance(std::sregex_iterator(dot.begin(), dot.end(), node), std::sregex_iterator()));
    for (std::sregex_iterator it(dot.begin(), dot.end(), edge), end; it != end; ++it) {
        // Group 2 is the dashed style and is optional, so an edge without it is solid.
        ++((*it)[2].matched ? counts.dashed : counts.solid);
        counts.toZero += (*it)[1] == "0";
    }
    return counts;
}

// The numbers check each other: every node but the two leaves has two edges. 8 nodes give 6 * 2 =
// 12 edges, 16 give 28, 11 give 18; without the zero leaf, 10 nodes give 9 * 2 = 18 less the 6
// edges to it, 12. A tautology is the one leaf alone.
TEST(BddCli, TellsTheCountAndTheOrderOfTheDiagramItWrites)
{
    // Both are about the pairs ad, be and cf. In the first the partners already occur side by
    // side, in the second a, b and c occur before d, e and f, so --best and --sift must move
    // variables to reach adbecf.
    const std::string pairs = "a&d|b&e|c&f", apart = "(a|b|c)&(a=d)&(b=e)&(c=f)|!(a|b|c)&(a=d)&(b=e)&(c=f)";
    const struct {
        std::vector<std::string> args;
        std::string err;
        int nodes, edges, toZero;
    } cases[] = {
        {{"bdd", pairs, "--format", "dot"}, "zorvane-cli: 8 nodes, order adbecf\n", 8, 12, 2},
        {{"bdd", pairs, "--order", "abcdef", "--format", "dot"}, "zorvane-cli: 16 nodes, order abcdef\n", 16, 28, 4},
        {{"bdd", apart, "--best", "--format", "dot"}, "zorvane-cli: 11 nodes, order adbecf: the fewest nodes of any order\n", 11, 18, 6},
        // each pair's second variable has two nodes, one edge of each to 0, left out
        {{"bdd", apart, "--sift", "--format", "dot", "--no-zero"}, "zorvane-cli: 10 nodes, order adbecf (sifted)\n", 10, 12, 0},
        {{"bdd", "a|!a", "--format", "dot"}, "zorvane-cli: 1 node, order a\n", 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Result r = Cli(c.args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        const DotCounts counts = Read(r.out);
        EXPECT_EQ(counts.nodes, c.nodes);
        EXPECT_EQ(counts.dashed + counts.solid, c.edges);
        // Without the zero leaf a node can lose either of its edges, so the balance is asked just
        // of full diagrams.
        if (c.args.back() != "--no-zero") {
            EXPECT_EQ(counts.dashed, counts.solid) << "a low and a high edge per node";
        }
        EXPECT_EQ(counts.toZero, c.toZero);
    }
}

// Seven pairs make 14 variables, two past the limit of the exact search. Each pair takes three
// nodes when its variables are neighbours, so 7 * 3 and two leaves give the 23.
TEST(BddCli, PastTwelveVariablesTheBestIsSiftedAndSaysSo)
{
    const std::string pairs = "(a=n)&(b=o)&(c=p)&(d=q)&(e=r)&(f=s)&(g=t)";
    const Result r = Cli({"bdd", "(a|b|c|d|e|f|g)&" + pairs + "|!(a|b|c|d|e|f|g)&" + pairs, "--best", "--format", "dot"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "zorvane-cli: 23 nodes, order anbocpdqerfsgt: sifted, not proven the fewest (the best order is "
                     "exact up to 12 variables)\n");
}

TEST(BddCli, WritesTheSvgToTheFileOfMinusO)
{
    // No --format is given, so this also checks that the picture is SVG by default.
    const std::string path = testing::TempDir() + "bdd_cli_test.svg";
    const Result r = Cli({"bdd", "a>b|c", "-o", path});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::stringstream svg;
    svg << std::ifstream(path).rdbuf();
    // rfind from position 0 can match at the very start alone, so nothing may stand before the XML
    // declaration.
    EXPECT_EQ(svg.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.str().find("</svg>"), std::string::npos);
    std::remove(path.c_str());
}

// Exit code 2 is for a call that is wrong in itself, 1 for one that is well formed but fails on
// its formula, its order or its size.
TEST(BddCli, RefusesWhatItCannotDo)
{
    // Ten pairs whose partners stand ten places apart in the order: the diagram must remember all
    // of a to j before it meets k, which gives 2 to the power 11, 2,048 nodes. Three such pairs
    // gave 16 above.
    const std::string tooLarge = "a&k|b&l|c&m|d&n|e&o|f&p|g&q|h&r|i&s|j&t", apart = "abcdefghijklmnopqrst";
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err; // a line of it
    } cases[] = {
        {{"bdd", "a", "--best", "--sift"}, 2, "zorvane-cli: one of --order, --best and --sift"},
        {{"bdd", "a", "--format", "png"}, 2, "zorvane-cli: unknown format for bdd: png (svg or dot)"},
        {{"bdd", "a", "--format", "dot", "--format", "svg"}, 2, "zorvane-cli: --format given twice"},
        {{"bdd", "a", "--order"}, 2, "zorvane-cli: --order needs the variables in their order"},
        {{"bdd", "a", "--no-zero", "--no-zero"}, 2, "zorvane-cli: --no-zero given twice"},
        {{"table", "a", "--sift"}, 2, "zorvane-cli: unknown option: --sift"},
        {{"bdd", "a&b", "--order", "abc"}, 1, "zorvane-cli: error: The order names c, which is not a variable of the formula (ab)"},
        {{"bdd", "a&b", "--order", "a"}, 1, "zorvane-cli: error: The order leaves out b (the formula's variables: ab)"},
        {{"bdd", "!"}, 1, "zorvane-cli: error: There are no symbols defined in your formula!"},
        {{"bdd", tooLarge, "--order", apart}, 1, "zorvane-cli: 2,048 nodes, order " + apart},
    };
    for (const auto &c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1];
        // Searched for, not compared whole, since stderr may hold further lines; the line feed
        // makes sure the message ends there.
        EXPECT_NE(r.err.find(c.err + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The same call as the last case, for its second line: the count is told first and the refusal
    // to draw follows.
    const Result large = Cli({"bdd", tooLarge, "--order", apart});
    EXPECT_NE(large.err.find("error: The diagram has 2,048 nodes; at most 1,000 are drawn (--format dot writes it at any size)"),
              std::string::npos);
    // The limit is on drawing, so DOT writes all the nodes.
    const Result dot = Cli({"bdd", tooLarge, "--order", apart, "--format", "dot"});
    EXPECT_EQ(dot.code, 0);
    EXPECT_EQ(Read(dot.out).nodes, 2048);
}

} // namespace
