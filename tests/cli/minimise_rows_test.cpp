// zorvane-cli minimise from rows: --vars with row lists, --table and --pla
// files, several outputs, --format pla, and the errors of each.
#include "cli_call.h"
#include "random_formula.h"
#include "table/table_engine.h"
#include "formula/alphabet.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Designs = ZORVANE_DESIGNS;
// The blank line and first words that follow the message of a wrong call; WrongCalls cuts the
// error text here to get the message alone.
const std::string Usage = "\n\nUsage: zorvane-cli";

// Gives each test an empty directory for its files. Tests of one process use the same path one
// after the other, which works because TearDown removes the directory with all it holds.
class MinimiseRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("zorvane-rows-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes BYTES unchanged, line ends and byte order marks included, and returns the path to
    // pass to the command. The stream is closed before the return, so a call can read the file at
    // once; a name used again replaces the earlier file.
    std::string File(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

// The formula's value on each row over VARIABLES, row 0 (every variable
// false) first.
std::string Values(const std::string &formula, const std::string &variables)
{
    const TableEngine engine(formula, variables);
    // EXPECT, since gtest's ASSERT macros can only be used in functions that return void.
    EXPECT_TRUE(engine.Ok()) << formula;
    // One bit a row, rounded up to whole words: 4 rows take 1 word, 128 rows take 2.
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    std::string values(engine.RowCount(), '0');
    // The order is turned round to match the row numbers of --ones and --zeros. Over ab, the
    // engine's row 0 (both true) lands at index 3 and its row 3 at index 0, so a&b gives "0001".
    for (std::uint64_t r = 0; r < engine.RowCount(); ++r) // the engine's row 0 has every variable true
        if ((bits[r / 64] >> (r % 64)) & 1) values[engine.RowCount() - 1 - r] = '1';
    return values;
}

// A final newline adds no empty line: "a\nb\n" gives two lines. The tests rely on this when they
// count lines.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // Without a further newline, end is npos; the length is then far too large and substr cuts
        // it to what is left.
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// "NAME = FORMULA" lines as a map, in order of the names.
std::vector<std::pair<std::string, std::string>> Outputs(const std::vector<std::string> &lines)
{
    // The pairs keep the order of the lines, so a test can check the order of the outputs by
    // index. Lines without " = ", such as the label and the counts, are left out.
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const std::string &line : lines)
        if (const std::size_t eq = line.find(" = "); eq != std::string::npos)
            outputs.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    return outputs;
}

// Segments a to g of the digits 0 to 9, as the fixture has them.
const char *const Segments[] = {"1111110", "0110000", "1101101", "1111001", "0110011",
                                "1011011", "1011111", "1110000", "1111111", "1111011"};

// Output O's values on the ten digits.
std::string OnDigits(const std::string &formula)
{
    // With A as the highest bit, digit d is row d of the 16, so the first ten values are the
    // digits. Rows 10 to 15 are no digits and are not compared.
    return Values(formula, "ABCD").substr(0, 10);
}

// Reads column o of the table of segments downwards, in the form that OnDigits returns. For o = 0,
// segment a, that is "1011011111": dark for 1 and 4 only.
std::string SegmentOnDigits(std::size_t o)
{
    std::string values;
    for (const char *digit : Segments) values += digit[o];
    return values;
}

// The products of a sum of products, each once, and their literals.
std::pair<std::size_t, std::size_t> DistinctProducts(const std::vector<std::pair<std::string, std::string>> &outputs)
{
    // The set spans the outputs, so a product that two of them share counts once, and its literals
    // too. Products are compared as text and must therefore be spelt alike. For example, a&!b|!a&b
    // gives 2 products and 4 literals.
    std::set<std::string> products;
    // The bound is <= because find gives npos after the last bar, which min turns into the
    // formula's size: the last product is taken, and at then becomes size + 1, which ends the
    // loop.
    for (const auto &[name, formula] : outputs)
        for (std::size_t at = 0; at <= formula.size();) {
            const std::size_t bar = std::min(formula.find('|', at), formula.size());
            products.insert(formula.substr(at, bar - at));
            at = bar + 1;
        }
    std::size_t literals = 0;
    for (const std::string &product : products)
        for (char c : product) literals += VariableChars.contains(c);
    // A variable is one character, so each such character is one literal; the signs ! and & add
    // nothing.
    return {products.size(), literals};
}

} // namespace

TEST_F(MinimiseRows, Answers)
{
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string out;
    };
    // The first variable is the highest bit of a row number: over ab, rows 1 and 3 are 01 and 11,
    // hence b. Don't cares are used only where they help: over abc with ones 3 and 7 and don't
    // care 1, c alone would also cover row 5, a zero, so b&c stays. Constants are written with the
    // first variable. In a PLA, a dash is a variable that the product lacks, so constant true is
    // one row of dashes and constant false has no row.
    const Row rows[] = {
        {{"minimise", "--vars", "ab", "--ones", "1,3"}, 0, "b\nminimal\n1 product, 1 literal\n"},
        {{"minimise", "--vars", "ab", "--zeros", "0"}, 0, "a|b\nminimal\n2 products, 2 literals\n"},
        {{"minimise", "--vars", "ab", "--zeros", "0", "--pos"}, 0, "a|b\nminimal\n1 sum, 2 literals\n"},
        {{"minimise", "--vars", "abc", "--ones", "5, 7", "--dont-care", "4,6"}, 0, "a\nminimal\n1 product, 1 literal\n"},
        {{"minimise", "--vars", "abcd", "--ones", "8-15"}, 0, "a\nminimal\n1 product, 1 literal\n"},
        {{"minimise", "--vars", "abc", "--ones", "3,7", "--dont-care", "1"}, 0, "b&c\nminimal\n1 product, 2 literals\n"},
        {{"minimise", "--vars", "ab", "--ones", ""}, 0, "a&!a\nminimal\nconstant\n"},
        {{"minimise", "--vars", "ab", "--zeros", ""}, 0, "a|!a\nminimal\nconstant\n"},
        {{"minimise", "--vars", "ab", "--ones", "0-1", "--dont-care", "2-3"}, 0, "a|!a\nminimal\nconstant\n"},
        {{"minimise", "--table", Designs + "/dont_care.csv"}, 0, "a\nminimal\n1 product, 1 literal\n"},
        {{"minimise", "--table", Designs + "/half_adder.tsv", "--output", "carry"}, 0, "a&b\nminimal\n1 product, 2 literals\n"},
        {{"minimise", "--pla", Designs + "/bcd_to_7_segment.pla", "--output", "c", "--pos"}, 0,
         "B|!C|D\nminimal\n1 sum, 3 literals\n"},
        {{"minimise", "a&b|c", "--format", "pla"}, 0, "# minimal\n.i 3\n.o 1\n.ilb a b c\n.ob Value\n.p 2\n11- 1\n--1 1\n.e\n"},
        {{"minimise", "a&!a", "--format", "pla"}, 0, "# minimal\n.i 1\n.o 1\n.ilb a\n.ob Value\n.p 0\n.e\n"},
        {{"minimise", "--vars", "ab", "--zeros", "", "--format", "pla"}, 0,
         "# minimal\n.i 2\n.o 1\n.ilb a b\n.ob Value\n.p 1\n-- 1\n.e\n"},
    };
    // args[2] labels a failure, so each case needs at least three arguments. The error stream must
    // stay empty for all of them.
    for (const Row &row : rows) {
        const Result r = Cli(row.args);
        EXPECT_EQ(r.code, row.code) << row.args[2] << " " << r.err;
        EXPECT_EQ(r.out, row.out) << row.args[2];
        EXPECT_EQ(r.err, "") << row.args[2];
    }
}

// Ranges of many rows over 40 variables: the upper half of the rows as ones,
// a block of a million rows as zeros. Past the table's size the minimiser
// does not prove its result, but it is the minimum.
TEST_F(MinimiseRows, SparseRowsOfManyVariables)
{
    // 26 small letters and A to N make 40 variables, so the rows run to 2^40 - 1 = 1099511627775.
    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    // 549755813888 is 2^39, the first row where a is true, so the ones are the function a. Rows 0
    // to 1048575 are the 2^20 rows where the first twenty variables, a to t, are all false; one
    // sum of those twenty is false on exactly these.
    const std::pair<std::vector<std::string>, std::pair<std::string, std::string>> rows[] = {
        {{"minimise", "--vars", forty, "--ones", "549755813888-1099511627775"}, {"a", "1 product, 1 literal"}},
        {{"minimise", "--vars", forty, "--zeros", "0-1048575", "--pos"},
         {"a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t", "1 sum, 20 literals"}},
    };
    for (const auto &[args, answer] : rows) {
        const Result r = Cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        // ASSERT, because the lines are read by index below.
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[0], answer.first);
        // Either label is accepted, since the answer and not its proof is checked here.
        EXPECT_TRUE(lines[1] == "minimal" || lines[1] == "small, not proven minimal") << lines[1];
        EXPECT_EQ(lines[2], answer.second);
    }
    // Every row of the last four variables but 1111, listed as four ranges:
    // the rows 0111, 1011, 1101 and 1110 (each its range's last) share no
    // implicant, so the four products are proven the fewest, and each needs
    // the 19 literals of the other variables and one of its own.
    const Result r = Cli({"minimise", "--vars", forty.substr(0, 23), "--ones", "0-14"});
    // 4 products of 19 + 1 literals make 80. If the output has other than three lines, the whole
    // of it is compared instead, so no missing line is read and the failure shows what was
    // written.
    EXPECT_EQ(Lines(r.out).size() == 3 ? Lines(r.out)[1] + ", " + Lines(r.out)[2] : r.out, "minimal, 4 products, 80 literals") << r.err;
}

TEST_F(MinimiseRows, WrongCalls)
{
    const std::string pla = Designs + "/bcd_to_7_segment.pla";
    // A wrong call ends with code 2, where a fault in a file gives 1. Over two variables the rows
    // are 0 to 3, so 4 is the first number out of range. The file t.csv is not written by this
    // test: the clash of --table with --pla is what must be reported.
    const std::pair<std::vector<std::string>, std::string> rows[] = {
        {{"minimise", "--vars", "ab", "--ones", "4"}, "minterm 4 is out of range for 2 variables"},
        {{"minimise", "--vars", "ab", "--ones", "x"}, "not a row number: x"},
        {{"minimise", "--vars", "ab", "--ones", "3-1"}, "range 3-1 is backwards"},
        {{"minimise", "--vars", "aba", "--ones", "1"}, "variable a given twice"},
        {{"minimise", "--vars", "a_", "--ones", "1"}, "not a variable: _ (variables are letters and digits)"},
        {{"minimise", "--vars", "ab", "--ones", "1", "--zeros", "2"}, "--ones and --zeros cannot go together"},
        {{"minimise", "--vars", "ab"}, "--vars needs --ones or --zeros"},
        {{"minimise", "--dont-care", "1"}, "--ones, --zeros and --dont-care need --vars"},
        {{"minimise", "--ones", "1", "a"}, "--ones, --zeros and --dont-care need --vars"},
        {{"minimise", "--vars", "ab", "--ones", "1", "a&b"}, "a formula cannot go with --vars, --table or --pla: a&b"},
        {{"minimise", "--table", "t.csv", "--pla", pla}, "one of --vars, --table and --pla"},
        {{"minimise", "--output", "y", "a"}, "--output goes with --table or --pla"},
        {{"minimise", "--vars"}, "--vars needs a value"},
        {{"minimise", "--pla", pla, "--pla", pla}, "--pla given twice"},
        {{"table", "--vars", "ab", "--ones", "1"}, "--vars, --ones, --zeros, --dont-care, --table, --pla and --output go with minimise, shortest or circuit"},
        {{"table", "a", "--format", "pla"}, "--format pla goes with minimise"},
        {{"minimise", "a", "--format", "csv"}, "minimise writes --format pla only"},
        {{"minimise", "--pla", pla, "--pos", "--format", "pla"}, "--format pla writes a sum of products: not with --pos"},
        {{"verdict", "a", "--format", "pla"}, "--format goes with table or minimise"},
        {{"minimise", "a", "--format", "xml"}, "unknown format: xml (csv, tsv, markdown, latex, html or json; pla for minimise)"},
    };
    for (const auto &[args, message] : rows) {
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 2) << message;
        EXPECT_EQ(r.out, "");
        // The text before the usage must be the message exactly, with nothing added. Were the
        // usage missing, find would give npos and the whole text would be compared; the next check
        // then fails as well.
        EXPECT_EQ(r.err.substr(0, r.err.find(Usage)), "zorvane-cli: " + message);
        EXPECT_NE(r.err.find(Usage), std::string::npos) << message;
    }
}

TEST_F(MinimiseRows, FileFaults)
{
    const std::string missing = (dir_ / "missing.csv").string();
    const std::string badValue = File("bad.csv", "Value,a,\r\nQ,T\r\n");
    const std::string badPla = File("bad.pla", ".i 2\n.o 1\n1 1\n");
    const std::string noOutputNames = File("no_ob.pla", ".i 1\n.o 1\n.ob\n1 1\n");
    // The comment after .ilb is taken off before the names are counted, so none are left.
    const std::string noInputNames = File("no_ilb.pla", ".i 1\n.o 1\n.ilb   # none\n1 1\n");
    const std::string clash = File("clash.csv", "Value,a\n1,1\nX,1\n0,1\n");
    const std::pair<std::vector<std::string>, std::string> rows[] = {
        {{"minimise", "--table", missing}, "zorvane-cli: error: Cannot open file " + missing + ": No such file or directory\n"},
        {{"minimise", "--pla", missing}, "zorvane-cli: error: Cannot open file " + missing + ": No such file or directory\n"},
        {{"minimise", "--table", badValue},
         "zorvane-cli: error: " + badValue + ": line 2, column 1 (Value): not a value: Q (1, 0, T, F, True, False, or -, X for don't care)\n"},
        {{"minimise", "--pla", badPla}, "zorvane-cli: error: " + badPla + ": line 3: 2 characters, but .i and .o make 3\n"},
        {{"minimise", "--pla", noOutputNames}, "zorvane-cli: error: " + noOutputNames + ": line 3: .ob names no outputs\n"},
        {{"minimise", "--pla", noInputNames}, "zorvane-cli: error: " + noInputNames + ": line 3: .ilb names no inputs\n"},
        {{"minimise", "--table", clash}, "zorvane-cli: error: " + clash + ": line 4: the row of line 2 again, with other values\n"},
        {{"minimise", "--table", Designs + "/half_adder.tsv", "--output", "Sum"},
         "zorvane-cli: error: " + Designs + "/half_adder.tsv: no output named Sum\n"},
    };
    // A fault in a file gives code 1, no output and this one message, compared whole and without
    // the usage text that a wrong call gets.
    for (const auto &[args, err] : rows) {
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 1) << err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, err);
    }
}

// One rule for a row listed both as one (or zero) and as don't care, from
// every source: it is a don't care, and the output is warned of.
TEST_F(MinimiseRows, ADontCareWinsOverAOneOrAZeroWithAWarning)
{
    // The ones are rows 11 and 01, and -1 makes both of them don't cares. No one is left, so the
    // answer is the constant false.
    const std::string onAndDontCare = File("on_dc.pla", ".i 2\n.o 1\n.ob f\n11 1\n01 1\n-1 -\n.e\n");
    // Row 00 is a zero through 0- and a don't care through its own line, so it becomes a don't
    // care. Row 01 stays zero and rows 10 and 11 stay one, which leaves a.
    const std::string offAndDontCare = File("off_dc.pla", ".i 2\n.o 1\n.type fdr\n.ob f\n1- 1\n0- 0\n00 -\n.e\n");
    const std::string givenTwice = File("twice.csv", "Value,a,b\n1,1,1\n0,0,0\nX,1,1\n1,1,0\n");
    const std::string one = "zorvane-cli: warning: output Value: rows both one and don't care are don't cares\n";
    // In the first case rows 5 and 7 remain as ones, which alone would be a&c; the don't cares 4
    // and 6 let it shrink to a. In the second the only zero is lost, so the answer is constant
    // true.
    const struct {
        std::vector<std::string> args;
        std::string out, err;
    } rows[] = {
        {{"--vars", "abc", "--ones", "4-7", "--dont-care", "4,6"}, "a\nminimal\n1 product, 1 literal\n", one},
        {{"--vars", "ab", "--zeros", "0", "--dont-care", "0"}, "a|!a\nminimal\nconstant\n",
         "zorvane-cli: warning: output Value: rows both zero and don't care are don't cares\n"},
        {{"--pla", onAndDontCare}, "a&!a\nminimal\nconstant\n",
         "zorvane-cli: warning: output f: rows both one and don't care are don't cares\n"},
        {{"--pla", offAndDontCare}, "a\nminimal\n1 product, 1 literal\n",
         "zorvane-cli: warning: output f: rows both zero and don't care are don't cares\n"},
        {{"--table", givenTwice}, "a\nminimal\n1 product, 1 literal\n", one},
    };
    for (const auto &row : rows) {
        // The cases leave out the command, which is the same for all, so it is put in front of a
        // copy. The failure label args[1] is thus the value of the first option.
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "minimise");
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 0) << row.args[1] << " " << r.err;
        EXPECT_EQ(r.out, row.out) << row.args[1];
        EXPECT_EQ(r.err, row.err) << row.args[1];
    }
}

// A UTF-8 byte order mark before a table or a PLA is passed over; an output
// name that a PLA cannot hold ("#" starts a comment) is written changed, with
// a note, and reads back as that name.
TEST_F(MinimiseRows, AByteOrderMarkIsPassedOverAndNamesRoundTrip)
{
    const std::string bom = "\xEF\xBB\xBF";
    // The mark stands right before the name of the output. Were it kept as part of that name, the
    // note below would not read exactly #x.
    const std::string csv = File("bom.csv", bom + "#x,a,\r\nTrue,T\r\nFalse,F\r\n");
    const std::string pla = File("bom.pla", bom + ".i 1\n.o 1\n1 1\n.e\n");
    EXPECT_EQ(Cli({"minimise", "--pla", pla}).out, "a\nminimal\n1 product, 1 literal\n");
    const Result written = Cli({"minimise", "--table", csv, "--format", "pla"});
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.err, "zorvane-cli: note: the output #x is written as _x (a PLA name holds no space or #)\n");
    EXPECT_NE(written.out.find(".ob _x\n"), std::string::npos) << written.out;
    // The changed name must be one that --output finds again, so the written PLA goes through a
    // file and back into the command.
    const Result back = Cli({"minimise", "--pla", File("back.pla", written.out), "--output", "_x"});
    EXPECT_EQ(back.out, "a\nminimal\n1 product, 1 literal\n") << back.err;
}

// Several outputs: a line each in file order, one label, the distinct
// products counted once; every segment right on every digit.
TEST_F(MinimiseRows, SevenSegmentDecoder)
{
    const Result r = Cli({"minimise", "--pla", Designs + "/bcd_to_7_segment.pla"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // Seven outputs, the label and the counts make nine lines.
    ASSERT_EQ(lines.size(), 9u) << r.out;
    const auto outputs = Outputs(lines);
    ASSERT_EQ(outputs.size(), 7u);
    for (std::size_t o = 0; o < 7; ++o) {
        // Output o must be named by the letter o places after a, which checks the names and the
        // file order together.
        EXPECT_EQ(outputs[o].first, std::string(1, static_cast<char>('a' + o)));
        EXPECT_EQ(OnDigits(outputs[o].second), SegmentOnDigits(o)) << outputs[o].first << " = " << outputs[o].second;
    }
    EXPECT_TRUE(lines[7] == "minimal" || lines[7] == "small, not proven minimal") << lines[7];
    // The expected counts are worked out from the formulas just printed, so the test holds for any
    // correct cover and does not fix one number of products.
    const auto [products, literals] = DistinctProducts(outputs);
    EXPECT_EQ(lines[8], std::to_string(products) + " distinct products, " + std::to_string(literals) + " literals");

    // Written as a PLA, the cover reads back as the same functions.
    const Result pla = Cli({"minimise", "--pla", Designs + "/bcd_to_7_segment.pla", "--format", "pla"});
    ASSERT_EQ(pla.code, 0) << pla.err;
    // The PLA starts with the label as a comment, "# " and then the same words as in the run
    // above; the 2 is the length of "# ".
    EXPECT_EQ(pla.out.substr(0, 2 + lines[7].size()), "# " + lines[7]);
    // A product shared by several outputs is one row of the PLA, so .p must be the number of
    // distinct products and not the sum over the outputs.
    EXPECT_NE(pla.out.find(".p " + std::to_string(products) + "\n"), std::string::npos) << pla.out;
    const Result again = Cli({"minimise", "--pla", File("cover.pla", pla.out)});
    ASSERT_EQ(again.code, 0) << again.err;
    const auto reread = Outputs(Lines(again.out));
    ASSERT_EQ(reread.size(), 7u) << again.out;
    // All 16 rows are compared here, not only the ten digits: the first cover has settled a value
    // for rows 10 to 15 too, and the written PLA must keep it.
    for (std::size_t o = 0; o < 7; ++o)
        EXPECT_EQ(Values(reread[o].second, "ABCD"), Values(outputs[o].second, "ABCD")) << outputs[o].first;
}

TEST_F(MinimiseRows, SeveralOutputsOfATable)
{
    const Result r = Cli({"minimise", "--table", Designs + "/half_adder.tsv"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const auto outputs = Outputs(lines);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].first, "sum");
    // The two products of sum may be written in either order, so its values are compared. The
    // single product of carry is compared as text below.
    EXPECT_EQ(Values(outputs[0].second, "ab"), "0110");
    EXPECT_EQ(outputs[1], std::make_pair(std::string("carry"), std::string("a&b")));
    EXPECT_EQ(lines[2], "minimal");
    // a&!b and !a&b for sum and a&b for carry: 3 products of 2 literals each.
    EXPECT_EQ(lines[3], "3 distinct products, 6 literals");

    const Result pos = Cli({"minimise", "--table", Designs + "/half_adder.tsv", "--pos"});
    ASSERT_EQ(pos.code, 0) << pos.err;
    // As sums, sum is (a|b)&(!a|!b) and carry is the two single literals a and b, so there are 4
    // sums with 2 + 2 + 1 + 1 = 6 literals.
    EXPECT_EQ(Lines(pos.out).back(), "4 distinct sums, 6 literals");
    EXPECT_EQ(Values(Outputs(Lines(pos.out))[0].second, "ab"), "0110");

    // A constant output is written as a constant.
    const std::string constant = File("constant.csv", "one,two,a\n1,0,0\n1,1,1\n");
    // Output one is 1 on both rows. It adds nothing to the counts, so the single product and
    // literal are those of output two.
    const Result c = Cli({"minimise", "--table", constant});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(c.out, "one = a|!a\ntwo = a\nminimal\n1 distinct product, 1 literal\n");
}

// Zorvane's own table, written by table, reads back as its formula's function.
TEST_F(MinimiseRows, TableCommandRoundTrip)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 20; ++i) {
        // The first argument runs through 1 to 5, four times each in the 20 rounds.
        const std::string formula = random.WellFormed(1 + i % 5, 4);
        const std::string csv = (dir_ / "table.csv").string();
        // A formula for which table does not succeed has no rows to read back, so its round is
        // skipped. The file is the same in each round and is written anew.
        if (Cli({"table", formula, "-o", csv}).code != 0) continue;
        const Result r = Cli({"minimise", "--table", csv});
        ASSERT_EQ(r.code, 0) << "seed " << seed << ": " << formula << "\n" << r.err;
        // With a single output the first line is the bare formula, with no name before it, so it
        // can go straight to compare.
        const std::string minimal = Lines(r.out)[0];
        // 11 is the length of "equivalent" with its newline, so the first line must be that word
        // and nothing more. The -- ends the options, so what follows is taken as a formula.
        EXPECT_EQ(Cli({"compare", "--", formula, minimal}).out.substr(0, 11), "equivalent\n")
            << "seed " << seed << ": " << formula << " became " << minimal;
        // The rows and the formula itself must lead to the same text, label and counts included,
        // not just to equivalent answers.
        EXPECT_EQ(Cli({"minimise", "--", formula}).out, r.out) << "seed " << seed << ": " << formula;
    }
}

TEST_F(MinimiseRows, PlaInputNamesReplacedWithANote)
{
    // A variable is one character, so in0 and in1 cannot be used as they stand. The inputs take a
    // and b by position, and the call still succeeds with a note.
    const std::string pla = File("names.pla", ".i 2\n.o 1\n.ilb in0 in1\n.ob y\n11 1\n");
    const Result r = Cli({"minimise", "--pla", pla});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "a&b\nminimal\n1 product, 2 literals\n");
    EXPECT_EQ(r.err, "zorvane-cli: note: the input names are not distinct letters or digits: the inputs are named in0 as a, "
                     "in1 as b\n");
}

TEST_F(MinimiseRows, FromStandardInput)
{
    const std::string out = (dir_ / "out").string();
    // The dash makes standard input the table. The command goes through the shell, which ties the
    // fixture to that input and sends the answer to a file.
    const std::string command = std::string(ZORVANE_CLI) + " minimise --table - < " + Designs + "/dont_care.csv > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\nminimal\n1 product, 1 literal\n");
}

// A table is read in one pass: 2^19 rows of the function a, which took two
// minutes of processor time when each of its rows was checked against every
// other, are read and minimised within 30 seconds of processor time (about a
// second here; RLIMIT_CPU counts the work of this process alone, not what
// else runs).
TEST_F(MinimiseRows, ALargeTableIsReadInOnePass)
{
    const int n = 19;
    // Needs exactly n letters, one for each input column; a to s are 19.
    const std::string names = "abcdefghijklmnopqrs";
    std::string csv = "Value";
    for (char c : names) csv += std::string(",") + c;
    csv += "\n";
    for (std::uint32_t row = 0; row < (1u << n); ++row) {
        // The value is the highest bit of the row number, which is the column a: the first 2^18
        // rows are 0 and the other 2^18 are 1.
        csv += (row >> (n - 1)) & 1 ? '1' : '0';
        // Counts down from the highest bit so that the columns stand in the order of the names.
        for (int i = n - 1; i >= 0; --i) csv += (row >> i) & 1 ? ",1" : ",0";
        csv += '\n';
    }
    const std::string table = File("large.csv", csv), out = (dir_ / "out").string();
    // The limit is set in a child, so the test process itself runs without it. It stays in force
    // through execl, and the child's processor time starts at zero.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test. If execl fails, _exit ends it with 127, which the
    // check below reports, without running the exit handlers or flushing the buffers copied from
    // the parent.
    if (child == 0) {
        const rlimit budget{30, 30};
        ::setrlimit(RLIMIT_CPU, &budget);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::execl(ZORVANE_CLI, ZORVANE_CLI, "minimise", "--table", table.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status; // SIGXCPU past the budget
    // Opened only after waitpid, when the child has ended and its output is complete.
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\nminimal\n1 product, 1 literal\n");
}
