// zorvane-cli circuit: the summary on stderr, the Verilog and pictures on
// standard output or in -o's file, from a formula and from rows, and the
// calls it refuses.
#include "cli_call.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The folder of the sample designs, given by the build.
const std::string Designs = ZORVANE_DESIGNS;

// The whole of stderr is compared, so the order of the lines counts too.
TEST(CircuitCli, TellsTheFormAndSummaryOnStderr)
{
    // The first case by hand: one NOT of 1 input, two ANDs and an OR of 2 inputs each make 7 gate
    // inputs on 3 levels. Packages are rounded up for each kind, so three kinds of gate need
    // three. In the third case the inverted input is no gate in the count but still needs its hex
    // inverter. In the last, 8 NORs for the XNORs and 3 for the AND make 11, at four to a package
    // 3.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"circuit", "a&b|!a&c", "--format", "verilog"},
         "zorvane-cli: sum of products (minimal), and-or gates\n"
         "zorvane-cli: gates: 1 NOT, 2 AND, 1 OR (4 in all)\n"
         "zorvane-cli: gate inputs: 7\n"
         "zorvane-cli: levels: 3\n"
         "zorvane-cli: 14-pin packages: 3 (1 hex inverter, 1 quad 2-input AND, 1 quad 2-input OR)\n"},
        {{"circuit", "a+b", "--form", "written", "--gates", "nand", "--format", "verilog"},
         "zorvane-cli: the formula as written, NAND gates\n"
         "zorvane-cli: gates: 4 NAND (4 in all)\n"
         "zorvane-cli: gate inputs: 8\n"
         "zorvane-cli: levels: 3\n"
         "zorvane-cli: 14-pin packages: 1 (1 quad 2-input NAND)\n"},
        {{"circuit", "a>b&c&d", "--form", "written", "--fan-in", "2", "--format", "verilog"},
         "zorvane-cli: the formula as written, and-or gates of at most 2 inputs\n"
         "zorvane-cli: gates: 2 AND, 1 OR (3 in all)\n"
         "zorvane-cli: gate inputs: 6\n"
         "zorvane-cli: inverted inputs: 1\n"
         "zorvane-cli: levels: 3\n"
         "zorvane-cli: 14-pin packages: 3 (1 hex inverter, 1 quad 2-input AND, 1 quad 2-input OR)\n"},
        {{"circuit", "--vars", "abc", "--ones", "0,7", "--form", "shortest", "--gates", "nor", "--format", "verilog"},
         "zorvane-cli: shortest formula (shortest), NOR gates\n" // (a=b)&(a=c): two XNORs of four, an AND of three
         "zorvane-cli: gates: 11 NOR (11 in all)\n"
         "zorvane-cli: gate inputs: 20\n"
         "zorvane-cli: levels: 5\n"
         "zorvane-cli: 14-pin packages: 3 (3 quad 2-input NORs)\n"},
    };
    for (const auto &c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.err, c.err) << c.args[1];
        // The Verilog goes to standard output while the summary stays on stderr, so a redirected
        // module holds no summary lines.
        EXPECT_NE(r.out.find("module zorvane("), std::string::npos) << c.args[1];
    }
}

TEST(CircuitCli, DesignsShareProductsAndWriteWhereAsked)
{
    // The seven segments of a decoder from a PLA: one module with an output
    // per segment; -o writes the same text as standard output.
    const Result out = Cli({"circuit", "--pla", Designs + "/bcd_to_7_segment.pla", "--format", "verilog"});
    ASSERT_EQ(out.code, 0) << out.err;
    // Verilog tells capitals from small letters, so the inputs A to D and the segments a to d can
    // stand in one port list.
    EXPECT_NE(out.out.find("module zorvane(A, B, C, D, a, b, c, d, e, f, g);"), std::string::npos) << out.out;
    EXPECT_NE(out.err.find("sum of products (minimal), and-or gates"), std::string::npos) << out.err;
    // The process id in the name keeps test runs at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("zorvane_circuit_" + std::to_string(::getpid()) + ".v")).string();
    const Result file = Cli({"circuit", "--pla", Designs + "/bcd_to_7_segment.pla", "--format", "verilog", "-o", path});
    ASSERT_EQ(file.code, 0) << file.err;
    EXPECT_EQ(file.out, "");
    std::ostringstream written;
    written << std::ifstream(path).rdbuf();
    // Compared with the first call's output, so -o may change where the text goes but not a byte
    // of it.
    EXPECT_EQ(written.str(), out.out);
    std::filesystem::remove(path);
    // A table's one output, chosen by name.
    const Result carry = Cli({"circuit", "--table", Designs + "/half_adder.tsv", "--output", "carry", "--format", "verilog"});
    // In a Verilog gate the output comes first, so this says that carry is a and b.
    EXPECT_NE(carry.out.find("and (carry, a, b);"), std::string::npos) << carry.out;
}

// Each symbol set is asked for in both picture formats. The first call names no format and must
// give SVG.
TEST(CircuitCli, DrawsWithTheSymbolsAsked)
{
    for (const char *symbols : {"ansi", "iec"}) {
        const Result svg = Cli({"circuit", "a&b|c", "--symbols", symbols});
        ASSERT_EQ(svg.code, 0) << svg.err;
        EXPECT_NE(svg.out.find("<svg"), std::string::npos) << symbols;
        const Result tikz = Cli({"circuit", "a&b|c", "--symbols", symbols, "--format", "tikz"});
        ASSERT_EQ(tikz.code, 0) << tikz.err;
        EXPECT_NE(tikz.out.find("circuitikz"), std::string::npos) << symbols;
    }
}

// Exit code 2 marks options that are unknown, repeated, incomplete or do not go together; 1 marks
// a formula, a design or an output file that fails once the call itself is understood.
TEST(CircuitCli, RefusesWhatItCannotDo)
{
    // Positions count from 1, and the end of the formula is one past its last character: (a&b has
    // four characters, so its end is at position 5. /dev/full can be opened but refuses what is
    // written, so that case gets as far as the write. The 7 outputs of the decoder are too many
    // for the shortest form, which takes one.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err; // a line of stderr
    } cases[] = {
        {{"circuit", "a", "--form", "sum"}, 2, "zorvane-cli: unknown form: sum (written, sop, pos or shortest)"},
        {{"circuit", "a", "--gates", "xor"}, 2, "zorvane-cli: unknown gates: xor (and-or, nand or nor)"},
        {{"circuit", "a", "--fan-in", "1"}, 2, "zorvane-cli: unknown fan-in: 1 (a number of at least 2)"},
        {{"circuit", "a", "--fan-in"}, 2, "zorvane-cli: --fan-in needs a value"},
        {{"circuit", "a", "--format", "png"}, 2, "zorvane-cli: unknown format: png (svg, tikz or verilog)"},
        {{"circuit", "a", "--symbols", "iec", "--format", "verilog"}, 2, "zorvane-cli: --symbols goes with --format svg or tikz"},
        {{"circuit", "a", "--form", "sop", "--form", "pos"}, 2, "zorvane-cli: --form given twice"},
        {{"circuit", "a", "--pos"}, 2, "zorvane-cli: --pos goes with minimise"},
        {{"table", "a", "--gates", "nand"}, 2, "zorvane-cli: unknown option: --gates"},
        {{"circuit", "(a&b"}, 1, "zorvane-cli: error: ) expected but end of formula found at position 5"},
        {{"circuit", "--strict", "a&"}, 1, "zorvane-cli: error: position 3: no operand before the end of the formula; read as true"},
        {{"circuit", "--pla", Designs + "/bcd_to_7_segment.pla", "--form", "shortest"}, 1,
         "zorvane-cli: error: the shortest formula is for one output; the design has 7"},
        {{"circuit", "a&b", "--format", "verilog", "-o", "/dev/full"}, 1, "zorvane-cli: error: Could not write to file /dev/full"},
        {{"circuit", "--vars", "ab", "--ones", "1", "--form", "written"}, 1,
         "zorvane-cli: error: a design has no written formula: draw it as sop, pos or shortest"},
    };
    for (const auto &c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1] << " " << r.err;
        // Looked for as a full line end, since other lines such as warnings may stand before it.
        EXPECT_NE(r.err.find(c.err + "\n"), std::string::npos) << r.err;
        // A refused call must leave standard output empty, so that nothing half done is taken for
        // a circuit.
        EXPECT_EQ(r.out, "") << c.args[1];
    }
}

} // namespace
