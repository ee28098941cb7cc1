/*
 * Runs the commands of zorvane-cli and compares exit code, standard output and stderr, in many
 * places byte for byte. Ordinary calls go through Cli; signals, terminals, pipes and redirected
 * streams need a process of their own, started from the executable at ZORVANE_CLI or as a fork
 * that calls RunCli. Every test works in the fixture's folder, and several count its entries at
 * the end to find a temporary file left behind. Expected answers are written out, follow from how
 * a formula was built, or come from a slow second evaluation. Random tests print their seed so
 * that a failure can be repeated.
 */
#include "cli.h"
#include "cli_call.h"
#include "literal_evaluator.h"
#include "random_formula.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "formula/valuation.h"
#include "writers/csv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <gtest/gtest.h>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <chrono>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One folder for each process, named by its id, so that test processes side by side do not meet.
// Tests of one process use the same path in turn, which is why each must leave it removed.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("zorvane-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // The owner's rights come back first: a test takes the write permission from the folder, and
    // if it ended there, remove_all could not delete the files inside.
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Writes the bytes untranslated, replacing a file of that name, and returns its full path. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is handed out.
    std::string File(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    // A file that is missing or cannot be opened gives the empty string, so a comparison with ""
    // does not prove that the file exists.
    static std::string Slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

// The variables: digits and ASCII letters, in order of first occurrence.
std::string Variables(const std::string &formula)
{
    std::string list;
    // isalnum depends on the locale, so bytes from 128 up are shut out by hand. The cast is needed
    // because a negative char is not a valid argument for it.
    for (char c : formula)
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128
            && list.find(c) == std::string::npos)
            list += c;
    return list;
}

// The CSV the plain way: valuations walked depth-first, true before false.
std::string LiteralCsv(const std::string &formula, std::string &error)
{
    const std::string vars = Variables(formula);
    // The header has a comma after its last name, while the rows below end without one.
    std::string csv = "Value,";
    for (char c : vars) csv += std::string(1, c) + ",";
    csv += "\r\n";
    std::vector<TSymbolValue> valuation;
    for (char c : vars) valuation.push_back({c, true});
    // The 1 is made 64 bits wide before the shift. There are 62 letters and digits, so the shift
    // stays below the width.
    const std::uint64_t rows = std::uint64_t{1} << vars.size();
    try {
        for (std::uint64_t k = 0; k < rows; ++k) {
            // The first variable takes the highest bit of the row number and so changes slowest,
            // and a clear bit means true. With variables a and b, row 1 is binary 01: a is true, b
            // is false.
            for (std::size_t i = 0; i < vars.size(); ++i)
                valuation[i].Value = ((k >> (vars.size() - 1 - i)) & 1) == 0;
            std::string line = LiteralEvaluator::Evaluate(formula, valuation) ? "True" : "False";
            for (const TSymbolValue &v : valuation) line += v.Value ? ",T" : ",F";
            csv += line + "\r\n";
        }
    } catch (const Exception &e) {
        // The rows collected so far stay in the text that is returned, so the caller must look at
        // the error before it uses the CSV.
        error = e.Message();
    }
    return csv;
}

// The warnings that come before any answer about TEXT.
std::string WarningsAbout(const std::string &text)
{
    // The order is part of what is tested, as stderr is compared whole: first the syntax checker's
    // message, then the operands that are no variables, then the ignored rest.
    std::string warnings, message;
    if (!CheckSyntax(text, message)) warnings += "zorvane-cli: warning: " + message + "\n";
    for (const std::string &note : StrayOperandNotes(text)) warnings += "zorvane-cli: warning: " + note + "\n";
    const CompiledFormula compiled(text);
    // Positions count from 1 and 0 stands for nothing ignored, hence the subtraction for substr. A
    // formula that does not compile gets no such line, since its error takes that place.
    if (compiled.Ok() && compiled.IgnoredFrom() > 0)
        warnings += "zorvane-cli: warning: ignored from position " + std::to_string(compiled.IgnoredFrom()) + ": "
                    + Displayable(text.substr(compiled.IgnoredFrom() - 1)) + "\n";
    return warnings;
}

} // namespace

// One call a row with its exit code and both outputs in full, so a changed word, space or line end
// in any of them fails here.
TEST_F(CliTest, Commands)
{
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string out, err;
    };
    // Some rows settle a rule. a>b>c with a=0, b=1, c=0 is true, so > groups to the right. a|b>c
    // is false where a|b holds and c does not, 3 rows of 8, which leaves 5. In entails the last
    // formula is the conclusion: swapping p and q turns valid into invalid. For a&b|!c the CNF
    // takes 3 variables, one constant and 2 operations, 6 in all. A string is split after an
    // escape such as \xa7 when a letter like b follows, which would otherwise be read as one more
    // hex digit.
    const Row rows[] = {
        {{"check", "a&b=b&a"}, 0, "Syntax: ok\n", ""},
        {{"check", "(a&)"}, 1, "Invalid operator at 3\n", ""},
        {{"check", ""}, 1, "Empty formula\n", ""},
        {{"vars", "b&a|b"}, 0, "ba\n", ""},
        {{"vars", "&|"}, 0, "\n", ""},
        {{"explain", "a|b&c>d=e"}, 0, "(a|(b&c))>(d=e)\n", ""},
        {{"explain", "!(a)&b+c"}, 0, "(!a&b)+c\n", ""},
        {{"explain", "a b&c"}, 0, "a\nignored from position 3: b&c\n", ""},
        {{"explain", "a|b&"}, 0, "a|(b&?)\n", ""},
        {{"explain", "(a b)"}, 1, "", "zorvane-cli: error: ) expected but b found at position 4\n"},
        {{"eval", "a>b>c", "a=0", "b=1", "c=0"}, 0, "Result: true\n", ""},
        {{"eval", "a", "a=false", "b=true"}, 0, "Result: false\n", ""},
        {{"eval", "x"}, 0, "Result: true\n", ""},
        {{"eval", "(a b)"}, 1, "", "zorvane-cli: error: ) expected but b found at position 4\n"},
        {{"eval", "(a&"}, 1, "", "zorvane-cli: warning: Invalid operator at 3\nzorvane-cli: error: ) expected but end of formula found at position 5\n"s},
        {{"eval", "--", "-a"}, 0, "Result: true\n",
         "zorvane-cli: warning: position 1: '-' is not a variable; read as true\n"
         "zorvane-cli: warning: ignored from position 2: a\n"},
        // An operand that is no variable, a character of any kind or the end
        // of the formula, is warned of or (--strict) refused; a character
        // outside ASCII is shown whole, or escaped where its bytes are no UTF-8.
        {{"verdict", "--strict", "a&#"}, 1, "", "zorvane-cli: error: position 3: '#' is not a variable; read as true\n"},
        {{"verdict", "a&#"}, 0, "contingent: 1 of 2 rows true\na=0\n",
         "zorvane-cli: warning: position 3: '#' is not a variable; read as true\n"},
        {{"entails", "--strict", "a", "#"}, 1, "",
         "zorvane-cli: error: second formula: position 1: '#' is not a variable; read as true\n"},
        {{"compare", "--strict", " ", "a"}, 1, "",
         "zorvane-cli: error: first formula: position 2: no operand before the end of the formula; read as true\n"},
        {{"eval", "a& ", "a=0"}, 0, "Result: false\n",
         "zorvane-cli: warning: position 4: no operand before the end of the formula; read as true\n"},
        {{"eval", "a|\xc3\xa9&a", "a=0"}, 0, "Result: true\n",
         "zorvane-cli: warning: position 3: '\xc3\xa9' is not a variable; read as true\n"
         "zorvane-cli: warning: ignored from position 4: \\xA9&a\n"},
        {{"eval", "a|\xff\x1b", "a=0"}, 0, "Result: true\n",
         "zorvane-cli: warning: position 3: '\\xFF' is not a variable; read as true\n"
         "zorvane-cli: warning: ignored from position 4: \\x1B\n"},
        {{"explain", "\xc3\xa9&a"}, 0, "\\xC3\nignored from position 2: \\xA9&a\n", ""},
        {{"explain", "(a\xe2\x88\xa7" "b)"}, 1, "", "zorvane-cli: error: ) expected but \xe2\x88\xa7 found at position 3\n"},
        {{"verdict", "(a\xc3\xa9"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\n"
                                           "zorvane-cli: error: ) expected but \xc3\xa9 found at position 3\n"},
        {{"verdict", "(a\xc3\xa9\xa9"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\n"
                                               "zorvane-cli: error: ) expected but \xc3\xa9 found at position 3\n"},
        {{"verdict", "(a\xc3("}, 1, "", "zorvane-cli: warning: Invalid symbol at 4\n"
                                      "zorvane-cli: error: ) expected but \\xC3 found at position 3\n"},
        {{"verdict", "(a\xf0\x9f\x98"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\n"
                                              "zorvane-cli: error: ) expected but \\xF0 found at position 3\n"},
        {{"table", "a&b=b&a"}, 0, "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n", ""},
        {{"table", "1>0"}, 0, "Value,1,0,\r\nTrue,T,T\r\nFalse,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n", ""},
        {{"table", "(!)&a"}, 1, "", "zorvane-cli: error: ) expected but end of formula found at position 6\n"s},
        {{"table", "()"}, 1, "", "zorvane-cli: warning: Invalid bracket at 2\nzorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"table", "a|!b", "--steps"}, 0,
         "Value,!b,a|!b,a,b,\r\nTrue,F,T,T,T\r\nTrue,T,T,T,F\r\nFalse,F,F,F,T\r\nTrue,T,T,F,F\r\n", ""},
        {{"table", "--steps", "!(a&b)|a&b>!!a"}, 0,
         "Value,a&b,!(a&b),!(a&b)|(a&b),!a,!!a,(!(a&b)|(a&b))>!!a,a,b,\r\n"
         "True,T,F,T,F,T,T,T,T\r\nTrue,F,T,T,F,T,T,T,F\r\nFalse,F,T,T,T,F,F,F,T\r\nFalse,F,T,T,T,F,F,F,F\r\n", ""},
        {{"table", "a", "--steps"}, 0, "Value,a,\r\nTrue,T\r\nFalse,F\r\n", ""},
        {{"table", "(!)&a", "--steps", "--format", "json"}, 1, "",
         "zorvane-cli: error: ) expected but end of formula found at position 6\n"s},
        {{"table", "a", "--steps", "--format", "json"}, 0,
         "{\"variables\": [\"a\"], \"steps\": [], \"rows\": [\n[true, true],\n[false, false]\n]}\n", ""},
        {{"table", "a|!b", "--format", "csv"}, 0, "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nFalse,F,T\r\nTrue,F,F\r\n", ""},
        {{"table", "a|!b", "--format", "tsv"}, 0, "Value\ta\tb\nTrue\tT\tT\nTrue\tT\tF\nFalse\tF\tT\nTrue\tF\tF\n", ""},
        {{"table", "a|!b", "--format", "markdown", "--steps"}, 0,
         "| Value | !b | a\\|!b | a | b |\n|---|---|---|---|---|\n| T | F | T | T | T |\n| T | T | T | T | F |\n"
         "| F | F | F | F | T |\n| T | T | T | F | F |\n", ""},
        {{"table", "a>b", "--format", "latex", "--steps"}, 0,
         "\\begin{tabular}{cccc}\nValue & a\\textgreater{}b & a & b \\\\\n\\hline\nT & T & T & T \\\\\n"
         "F & F & T & F \\\\\nT & T & F & T \\\\\nT & T & F & F \\\\\n\\end{tabular}\n", ""},
        {{"table", "a&b", "--format", "html"}, 0,
         "<table>\n<thead>\n<tr><th>Value</th><th>a</th><th>b</th></tr>\n</thead>\n<tbody>\n"
         "<tr><td>True</td><td>T</td><td>T</td></tr>\n<tr><td>False</td><td>T</td><td>F</td></tr>\n"
         "<tr><td>False</td><td>F</td><td>T</td></tr>\n<tr><td>False</td><td>F</td><td>F</td></tr>\n</tbody>\n</table>\n", ""},
        {{"table", "a|!b", "--format", "json", "--steps"}, 0,
         "{\"variables\": [\"a\", \"b\"], \"steps\": [\"!b\", \"a|!b\"], \"rows\": [\n[true, false, true, true, true],\n"
         "[true, true, true, true, false],\n[false, false, false, false, true],\n[true, true, true, false, false]\n]}\n", ""},
        {{"table", "a", "--format", "json"}, 0, "{\"variables\": [\"a\"], \"rows\": [\n[true, true],\n[false, false]\n]}\n", ""},
        {{"verdict", "a&b=b&a"}, 0, "tautology\n", ""},
        {{"verdict", "a&!a"}, 0, "contradiction\n", ""},
        {{"verdict", "a|b>c"}, 0, "contingent: 5 of 8 rows true\na=1 b=1 c=0\n", ""},
        {{"verdict", "(a"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"verdict", "a b&!a"}, 0, "contingent: 2 of 4 rows true\na=0 b=1\n",
         "zorvane-cli: warning: ignored from position 3: b&!a\n"},
        {{"compare", "a>b", "!a|b"}, 0, "equivalent\n", ""},
        {{"compare", "a&b", "a"}, 0, "the first implies the second\na=1 b=0\nfirst: false, second: true\n", ""},
        {{"compare", "a", "a&b"}, 0, "the second implies the first\na=1 b=0\nfirst: true, second: false\n", ""},
        {{"compare", "a", "b"}, 0, "different\na=1 b=0\nfirst: true, second: false\n", ""},
        {{"compare", "a&&b", "a&b"}, 0, "the second implies the first\na=1 b=0\nfirst: true, second: false\n",
         "zorvane-cli: warning: first formula: Invalid operator at 2\n"
         "zorvane-cli: warning: first formula: position 3: '&' is not a variable; read as true\n"
         "zorvane-cli: warning: first formula: ignored from position 4: b\n"},
        {{"compare", "a", "(b"}, 1, "",
         "zorvane-cli: warning: second formula: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"compare", "()", "&"}, 1, "",
         "zorvane-cli: warning: first formula: Invalid bracket at 2\nzorvane-cli: warning: second formula: Invalid operator at 1\n"
         "zorvane-cli: warning: second formula: position 1: '&' is not a variable; read as true\n"
         "zorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"satisfy", "a&!b|c"}, 0, "a=1 b=1 c=1\n", ""},
        {{"satisfy", "a&!a"}, 0, "unsatisfiable\n", ""},
        {{"satisfy", "a+b", "--all"}, 0, "a=1 b=0\na=0 b=1\n", ""},
        {{"satisfy", "--all", "a|b", "--limit", "2"}, 0, "a=1 b=1\na=1 b=0\n", ""},
        {{"satisfy", "a|b", "--all", "--limit", "0"}, 0, "a=1 b=1\na=1 b=0\na=0 b=1\n", ""},
        {{"satisfy", "(a"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"minimise", "a&b|a&c|b&c"}, 0, "a&b|a&c|b&c\nminimal\n3 products, 6 literals\n", ""},
        {{"minimise", "--pos", "a&b|a&c|b&c"}, 0, "(a|b)&(a|c)&(b|c)\nminimal\n3 sums, 6 literals\n", ""},
        {{"minimise", "a|!a&b"}, 0, "a|b\nminimal\n2 products, 2 literals\n", ""},
        {{"minimise", "b&!b|a&!a"}, 0, "b&!b\nminimal\nconstant\n", ""},
        {{"minimise", "--pos", "a b&c"}, 0, "a\nminimal\n1 sum, 1 literal\n", "zorvane-cli: warning: ignored from position 3: b&c\n"},
        {{"minimise", "(a"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"minimise", "&|"}, 1, "",
         "zorvane-cli: warning: Invalid operator at 1\nzorvane-cli: warning: position 1: '&' is not a variable; read as true\n"
         "zorvane-cli: warning: position 3: no operand before the end of the formula; read as true\n"
         "zorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"minimise", "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z"}, 1, "",
         "zorvane-cli: error: Cannot simplify: the cover from the formula's structure outgrows 16384 products.\n"},
        {{"normal", "a>b", "--dnf"}, 0, "a&b|!a&b|!a&!b\n", ""},
        {{"normal", "--cnf", "a=b"}, 0, "(!a|b)&(a|!b)\n", ""},
        {{"normal", "--nnf", "!(a>b=c)"}, 0, "a&(b&!c|!b&c)\n", ""},
        {{"normal", "--nnf", "a|!a"}, 0, "a|!a\n", ""},
        {{"normal", "--dnf", "(a"}, 1, "", "zorvane-cli: warning: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"normal", "--dnf", "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u"}, 1, "",
         "zorvane-cli: error: Canonical forms are written for up to 20 variables; this formula has 21.\n"},
        {{"normal", "--nnf", "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z+A+B+C+D+E+F+G"}, 1, "",
         "zorvane-cli: error: The negation normal form would be 40802189302 characters long; it is written up to 16777216 characters.\n"},
        {{"dimacs", "a&b|!c"}, 0,
         "c variable 1 is a\nc variable 2 is b\nc variable 3 is c\nc variable 4 is constant true\n"
         "c variables 5 to 6 are the formula's operations\np cnf 6 8\n4 0\n-5 1 0\n-5 2 0\n5 -1 -2 0\n"
         "6 -5 0\n6 3 0\n-6 5 -3 0\n6 0\n", ""},
        {{"dimacs", "()"}, 1, "", "zorvane-cli: warning: Invalid bracket at 2\nzorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"entails", "p>q", "p", "q"}, 0, "valid\n", ""},
        {{"entails", "p>q", "q", "p"}, 0, "invalid\np=0 q=1\n", ""},
        {{"entails", "p", "!p", "q"}, 0, "valid: the premises are inconsistent\n", ""},
        {{"entails", "a|!a"}, 0, "valid\n", ""},
        {{"entails", "a|b"}, 0, "invalid\na=0 b=0\n", ""},
        {{"entails", "--all", "a|b|c", "a"}, 0, "invalid\na=0 b=1 c=1\na=0 b=1 c=0\na=0 b=0 c=1\n", ""},
        {{"entails", "--all", "--limit", "1", "a|b|c", "a"}, 0, "invalid\na=0 b=1 c=1\n", ""},
        {{"entails", "(a", "a"}, 1, "", "zorvane-cli: warning: first formula: 1 parenthesis aren't closed\n"
                                       "zorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"consistent", "a|b", "!a", "c"}, 0, "consistent\na=0 b=1 c=1\n", ""},
        {{"consistent", "a", "!a"}, 0, "inconsistent\n", ""},
        {{"consistent", "a", "b", "c d"}, 0, "consistent\na=1 b=1 c=1 d=1\n",
         "zorvane-cli: warning: formula 3: ignored from position 3: d\n"},
        {{"consistent", "()", "&"}, 1, "", "zorvane-cli: warning: first formula: Invalid bracket at 2\n"
                                           "zorvane-cli: warning: second formula: Invalid operator at 1\n"
                                           "zorvane-cli: warning: second formula: position 1: '&' is not a variable; read as true\n"
                                           "zorvane-cli: error: There are no symbols defined in your formula!\n"},
        {{"table", "a&b", "!c"}, 0,
         "a&b,!c,a,b,c,\r\nTrue,False,T,T,T\r\nTrue,True,T,T,F\r\nFalse,False,T,F,T\r\nFalse,True,T,F,F\r\n"
         "False,False,F,T,T\r\nFalse,True,F,T,F\r\nFalse,False,F,F,T\r\nFalse,True,F,F,F\r\n", ""},
        {{"table", "a", "(b"}, 1, "",
         "zorvane-cli: warning: second formula: 1 parenthesis aren't closed\nzorvane-cli: error: ) expected but end of formula found at position 3\n"s},
        {{"--version"}, 0, "zorvane-cli 1.0.0\n", ""},
    };
    // EXPECT and not ASSERT, so one run reports each row that differs; the command and its last
    // argument name the row.
    for (const Row &row : rows) {
        const Result r = Cli(row.args);
        EXPECT_EQ(r.code, row.code) << row.args[0] << " " << row.args.back();
        EXPECT_EQ(r.out, row.out) << row.args[0] << " " << row.args.back();
        EXPECT_EQ(r.err, row.err) << row.args[0] << " " << row.args.back();
    }
}

// A wrong call must leave standard output empty, put the usage on stderr and exit with 2, which
// keeps it apart from the 1 of a formula that fails.
TEST_F(CliTest, WrongCallsPrintUsageAndExitTwo)
{
    // Some are wrong for less plain reasons. -a is taken for an option, so such a formula needs --
    // before it. --limit without --all is refused. 18446744073709551616 is 2 to the power 64, one
    // more than a 64-bit number can hold. And standard input cannot serve as both formulas of
    // compare.
    const std::vector<std::vector<std::string>> calls = {
        {}, {"frobnicate", "a"}, {"check"}, {"check", "-x", "a"}, {"eval", "a", "a=2"},
        {"eval", "a", "ab=1"}, {"eval", "a&b", "a=1", "a=0"}, {"table", "a", "-o"}, {"check", "a", "b"},
        {"vars", "a", "-o", "f"},
        {"eval", "-a"}, {"compare", "a"}, {"compare", "a", "b", "c"}, {"satisfy", "a", "--limit", "x"},
        {"satisfy", "a", "--limit"}, {"verdict", "a", "--all"}, {"table", "a", "-g", "f"}, {"check", "a", "--limit", "3"},
        {"normal", "a"}, {"normal", "a", "--dnf", "--cnf"}, {"dimacs", "a", "--nnf"}, {"check", "a", "--pos"},
        {"table", "a", "--format", "nonsense"}, {"table", "a", "--format"}, {"table", "a", "--format", "csv", "--format", "tsv"},
        {"eval", "a", "--steps"}, {"explain", "a", "--steps"}, {"verdict", "a", "--format", "json"}, {"explain", "a", "b"},
        {"compare", "-f", "-", "-g", "-"}, {"satisfy", "a", "--limit", "3"}, {"minimise", "--pos", "a", "--pos"},
        {"satisfy", "a", "--all", "--limit", "18446744073709551616"}, {"table", "a", "--steps", "--steps"},
        {"verdict", "-f", "x", "-f", "y"}, {"--strict"}, {"entails"}, {"consistent", "a", "--pos"},
        {"entails", "a", "--limit", "2"},
    };
    for (const auto &args : calls) {
        const Result r = Cli(args);
        // The first call has no arguments at all, and back() on an empty vector is undefined.
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(r.err.find("Usage: zorvane-cli"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // Usage that was asked for is an answer: it goes to standard output with exit code 0.
    EXPECT_EQ(Cli({"--help"}).code, 0);
    EXPECT_NE(Cli({"--help"}).out.find("Usage: zorvane-cli"), std::string::npos);
}

// In a formula file CR LF ends a line and the lines are joined, the byte 1A ends the text whatever
// follows, and a byte order mark is passed over at the start.
TEST_F(CliTest, FormulaFiles)
{
    EXPECT_EQ(Cli({"check", "-f", File("two.zvf", "a&b\r\n|c\r\n")}).out, "Syntax: ok\n");
    EXPECT_EQ(Cli({"vars", "-f", File("eof.zvf", "a&b\x1azz")}).out, "ab\n");
    EXPECT_EQ(Cli({"vars", "-f", File("bom.zvf", "\xEF\xBB\xBF" "b&a\r\n")}).out, "ba\n"); // a byte order mark passed over
    const std::string illegal = "zorvane-cli: error: This file is not a valid zorvane formula file. It contains illegal symbols!\n";
    // A tab, a line feed without its CR, a character outside the notation, and the bytes of a byte
    // order mark anywhere but at the start. A lone line feed is refused here though standard input
    // accepts it.
    for (const std::string &bytes : {"a\t&b"s, "a&b\n|c\n"s, "#"s, "a\xEF\xBB\xBF"s}) {
        const Result r = Cli({"check", "-f", File("bad.zvf", bytes)});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, illegal);
    }
    const std::string missing = (dir_ / "missing.zvf").string();
    const Result r = Cli({"eval", "-f", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zorvane-cli: error: Cannot open file " + missing + ": No such file or directory\n");
    // A folder is refused with its own reason, not as a missing file.
    EXPECT_EQ(Cli({"eval", "-f", dir_.string()}).err, "zorvane-cli: error: Cannot open file " + dir_.string() + ": Is a directory\n");
}

TEST_F(CliTest, CompareReadsEitherFormulaFromAFile)
{
    const std::string first = File("first.zvf", "a&b\r\n"), second = File("second.zvf", "b|c\r\n");
    const std::string answer = "the first implies the second\na=1 b=0 c=1\nfirst: false, second: true\n";
    // -f stands for the first formula and -g for the second; a formula given as text fills the
    // place that is left. The first row where a&b and b|c differ is a=1 b=0 c=1, as with b true
    // and a true both hold.
    EXPECT_EQ(Cli({"compare", "-f", first, "-g", second}).out, answer);
    EXPECT_EQ(Cli({"compare", "-f", first, "b|c"}).out, answer);
    EXPECT_EQ(Cli({"compare", "a&b", "-g", second}).out, answer);
    EXPECT_EQ(Cli({"compare", "a", "-g", (dir_ / "none.zvf").string()}).err,
              "zorvane-cli: error: Cannot open file " + (dir_ / "none.zvf").string() + ": No such file or directory\n");
}

namespace {

// At most 62 names: substr stops at the end of the string, so a larger count gives no more. From
// 27 on the names are capitals, from 53 on digits.
std::string Names(int count)
{
    return std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").substr(0, count);
}

// The operator goes before each name but the first: abc with & gives a&b&c.
std::string JoinedBy(const std::string &names, char op)
{
    std::string text;
    for (char c : names) text += (text.empty() ? "" : std::string(1, op)) + c;
    return text;
}

// The way a row is printed in the answers, as in "a=1 b=0" for the names ab and the values 10.
// There must be at least as many values as names.
std::string RowOf(const std::string &names, const std::string &values)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) text += ' ';
        text += names[i];
        text += '=';
        text += values[i];
    }
    return text;
}

} // namespace

// Tables far beyond walking: the answers known by construction.
// Several formulas come as texts and -f files, in the order given.
TEST_F(CliTest, SeveralFormulasInTheirOrder)
{
    // Each -f takes the place where it stands among the texts. Were files put before texts, or
    // after them, the conclusion of entails would no longer be the last formula and the first call
    // would not be valid.
    const std::string premise = File("premise.zvf", "p>q\r\n"), conclusion = File("conclusion.zvf", "q\r\n");
    EXPECT_EQ(Cli({"entails", "-f", premise, "p", "-f", conclusion}).out, "valid\n");
    EXPECT_EQ(Cli({"entails", "q", "-f", premise, "p"}).out, "invalid\nq=1 p=0\n"); // over q, then p
    // The formulas' columns come in the order of the arguments, then the variables by first
    // occurrence, here q before p.
    EXPECT_EQ(Cli({"table", "-f", conclusion, "p", "--format", "tsv"}).out,
              "q\tp\tq\tp\nTrue\tTrue\tT\tT\nTrue\tFalse\tT\tF\nFalse\tTrue\tF\tT\nFalse\tFalse\tF\tF\n");
}

TEST_F(CliTest, AnswersAtAnySize)
{
    // 62 variables are all the names there are and give 2 to the power 62, 4611686018427387904
    // rows, too many to walk, so the answers must come from the formula's structure.
    const std::string all = Names(62);
    const std::string ones(62, '1'), zeros(62, '0');
    // Exclusive or is true in half the rows, 2 to the power 61. The row shown is the first false
    // one: 62 ones are an even number, so it is the very first row.
    EXPECT_EQ(Cli({"verdict", JoinedBy(all, '+')}).out,
              "contingent: 2305843009213693952 of 4611686018427387904 rows true\n" + RowOf(all, ones) + "\n");
    // An or of all variables is false in one row alone, the last, so the count is one short of all
    // rows.
    EXPECT_EQ(Cli({"verdict", JoinedBy(all, '|')}).out,
              "contingent: 4611686018427387903 of 4611686018427387904 rows true\n" + RowOf(all, zeros) + "\n");
    EXPECT_EQ(Cli({"satisfy", JoinedBy(all, '&')}).out, RowOf(all, ones) + "\n");
    // Rows come in table order with the last variable changing fastest, so the values end in 11,
    // then 10, then 01.
    EXPECT_EQ(Cli({"satisfy", "--all", "--limit", "3", JoinedBy(all, '|')}).out,
              RowOf(all, ones) + "\n" + RowOf(all, ones.substr(0, 61) + "0") + "\n"
                  + RowOf(all, ones.substr(0, 60) + "01") + "\n");
    // The second formula leaves out the last variable, so the two differ in one row alone: the
    // first 61 true and the last false.
    EXPECT_EQ(Cli({"compare", JoinedBy(all, '&'), JoinedBy(all.substr(0, 61), '&')}).out,
              "the first implies the second\n" + RowOf(all, ones.substr(0, 61) + "0")
                  + "\nfirst: false, second: true\n");
}

TEST_F(CliTest, TableToFileReplacesTheOldFileOnlyWhenComplete)
{
    const std::string target = File("table.csv", "old");
    EXPECT_EQ(Cli({"table", "a", "-o", target}).code, 0);
    EXPECT_EQ(Slurp(target), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");

    if (::geteuid() != 0) { // root writes into read-only folders regardless
        // The old file itself stays writable; what fails is making a new file beside it. The old
        // table must survive that.
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
        const Result r = Cli({"table", "a&b", "-o", target});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "zorvane-cli: error: Could not write to file " + target + "\n");
        EXPECT_EQ(Slurp(target), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    }
    // Missing folders on the way are not created; the call fails.
    const std::string nowhere = (dir_ / "no" / "such" / "dir.csv").string();
    EXPECT_EQ(Cli({"table", "a", "-o", nowhere}).err, "zorvane-cli: error: Could not write to file " + nowhere + "\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1); // no temporary left behind
}

TEST_F(CliTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary)
{
    // A file-size limit stands in for a full disk: writes past it fail, for
    // root too. It is set in a child, so the test process keeps its own.
    const std::string target = File("table.csv", "old table\r\n");
    // The child writes its messages to a file, since the parent sees nothing of its memory, and
    // leaves with the command's own exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going past the limit raises SIGXFSZ, which would end the process. With the signal
        // ignored the write fails with an error instead, as it would on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // The table has 4,096 rows and comes to 127,007 bytes, far past the 4,096 that may be
        // written, so the failure comes in the middle of the file.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::FILE *err = std::fopen((dir_ / "err.txt").c_str(), "w");
        const int code = RunCli({"table", "a&b&c&d&e&f&g&h&i&j&k&l", "-o", target}, stdout, err);
        // Closed by hand because _exit does not flush stdio buffers, and the message would be
        // lost.
        std::fclose(err);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have ended by itself; a signal would mean that the failed write was not
    // handled.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // There is no second line about the bytes needed: the file system does have room, so the check
    // beforehand passes and the write itself is what fails.
    EXPECT_EQ(Slurp((dir_ / "err.txt").string()), "zorvane-cli: error: Could not write to file " + target + "\n");
    EXPECT_EQ(Slurp(target), "old table\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2); // the table and err.txt
}

TEST_F(CliTest, ATableFileGetsTheUmasksModeOrKeepsTheOldFilesMode)
{
    // A new file gets 0666 less the umask, so 022 gives 0644 and 077 gives 0600. A file that
    // exists keeps its own mode, even where the umask would take rights away: 0644 stays under
    // 077.
    struct Case {
        const char *name;
        mode_t umask;
        std::optional<mode_t> oldMode; // none: a new file
        mode_t mode;
    };
    const Case cases[] = {
        {"new.csv", 022, {}, 0644},
        {"private.csv", 077, {}, 0600},
        {"shared.csv", 077, 0644, 0644},
        {"group.csv", 022, 0640, 0640},
    };
    for (const Case &c : cases) {
        const std::string target = (dir_ / c.name).string();
        if (c.oldMode) fs::permissions(File(c.name, "old"), static_cast<fs::perms>(*c.oldMode));
        // umask can be read only by setting it. This call saves the test's own, and the one after
        // the run puts it back and at the same time tells which was in force when the command
        // ended.
        const mode_t saved = ::umask(c.umask);
        const Result r = Cli({"table", "a", "-o", target});
        const mode_t after = ::umask(saved);
        EXPECT_EQ(after, c.umask) << c.name << ": the umask was changed";
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_EQ(Slurp(target), "Value,a,\r\nTrue,T\r\nFalse,F\r\n") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask cuts off the file type and keeps the permission bits with the set-id and sticky
        // bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.name << " is " << (st.st_mode & 07777);
    }
}

// A file that replaces another would belong to the user running the command. Owner and group must
// be carried over from the old file, and the mode with them.
TEST_F(CliTest, ATableFileKeepsTheOldFilesOwnerWhenRootReplacesIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const std::string target = File("theirs.csv", "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(Cli({"table", "a", "-o", target}).code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A free-space figure put in place of the file system's, and the folders it
// was asked about.
struct FakeFreeSpace {
    // Without a value it plays a file system that cannot tell.
    std::optional<std::uint64_t> bytes;
    std::vector<std::string> asked;
    // The function holds a pointer to this object and reads bytes when it is called, so the object
    // must outlive the run and must not be moved meanwhile.
    FreeSpaceQuery Query()
    {
        return [this](const std::string &folder) {
            asked.push_back(folder);
            return bytes;
        };
    }
};

// Passes the query to RunCli as a parameter, so that a full disk can be played without filling
// one. space is taken by reference because the caller looks at the folders asked about.
Result CliWithFreeSpace(const std::vector<std::string> &args, FakeFreeSpace &space)
{
    std::FILE *out = std::tmpfile(), *err = std::tmpfile();
    const int code = RunCli(args, out, err, space.Query());
    std::string o = ReadBack(out);
    return {code, o, ReadBack(err)};
}

TEST_F(CliTest, ATableThatDoesNotFitIsNotWrittenAndTheMessageSaysHowMuchIsNeeded)
{
    // a|b>c is true in 5 of 8 rows; "False" is a byte longer than "True".
    const std::uint64_t exact = CsvTextSize(3, 8, 5);
    const std::string table = "Value,a,b,c,\r\nTrue,T,T,T\r\nFalse,T,T,F\r\nTrue,T,F,T\r\nFalse,T,F,F\r\n"
                              "True,F,T,T\r\nFalse,F,T,F\r\nTrue,F,F,T\r\nTrue,F,F,F\r\n";
    // By hand: 14 bytes of header, 5 rows of 12 with True and 3 rows of 13 with False make 14 + 60
    // + 39 = 113.
    ASSERT_EQ(exact, table.size());
    const std::string target = File("table.csv", "old table\r\n");
    struct Case {
        std::optional<std::uint64_t> free;
        bool fits;
    };
    // The limit is inclusive: 112 free bytes are refused and 113 are enough. The size for no true
    // row is 14 + 8 * 13 = 118, a little more than needed.
    const Case cases[] = {
        {exact - 1, false},
        {0, false},
        {exact, true},
        {CsvTextSize(3, 8, 0), true},
        {std::nullopt, true}, // the file system could not tell: the write goes ahead
    };
    for (const Case &c : cases) {
        // Written anew each round, since a round that fits has replaced it with the table.
        File("table.csv", "old table\r\n");
        FakeFreeSpace space{c.free, {}};
        const Result r = CliWithFreeSpace({"table", "a|b>c", "-o", target}, space);
        const std::string free = c.free ? std::to_string(*c.free) : "none";
        // Asked once, and about the folder that will hold the file, not the file itself.
        EXPECT_EQ(space.asked, std::vector<std::string>{dir_.string()}) << free;
        EXPECT_EQ(r.code, c.fits ? 0 : 1) << free;
        EXPECT_EQ(r.err, c.fits ? "" : "zorvane-cli: error: Could not write to file " + target + "\nThe file needs "
                                            + std::to_string(exact) + " bytes, but only " + free
                                            + " bytes are free.\n") << free;
        EXPECT_EQ(Slurp(target), c.fits ? table : "old table\r\n") << free;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1) << free; // no temporary
    }

    // A formula that fails is refused before the free space is asked, and no file is written.
    FakeFreeSpace tight{0, {}};
    EXPECT_EQ(CliWithFreeSpace({"table", "(!)&a", "-o", target}, tight).code, 1);
    EXPECT_TRUE(tight.asked.empty());

    // A name without a folder is in the current one; standard output needs no room.
    const fs::path cwd = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the test goes on.
    // The checks between are EXPECTs, which do not leave the test early.
    fs::current_path(dir_);
    FakeFreeSpace none{0, {}};
    EXPECT_EQ(CliWithFreeSpace({"table", "a", "-o", "here.csv"}, none).code, 1);
    EXPECT_EQ(none.asked, std::vector<std::string>{"."});
    EXPECT_FALSE(fs::exists("here.csv"));
    fs::current_path(cwd);
    // The same query still says 0 bytes, yet the table is written, and the count of questions
    // stays at the one from before.
    const Result out = CliWithFreeSpace({"table", "a"}, none);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.out, "Value,a,\r\nTrue,T\r\nFalse,F\r\n");
    EXPECT_EQ(none.asked.size(), 1u);
}

// In every format the check knows the exact size, also where true and false
// cells differ in length (JSON's step cells).
TEST_F(CliTest, TheFreeSpaceCheckKnowsEachFormatsExactSize)
{
    // The true size is measured, not computed: a first run with no figure writes the file, and its
    // length then has to be the exact border between refused and written.
    const std::string target = (dir_ / "table.out").string();
    for (const char *format : {"tsv", "markdown", "latex", "html", "json"}) {
        const std::vector<std::string> args = {"table", "a|b>c", "--steps", "--format", format, "-o", target};
        FakeFreeSpace unknown{std::nullopt, {}};
        ASSERT_EQ(CliWithFreeSpace(args, unknown).code, 0) << format;
        const std::uint64_t size = fs::file_size(target);
        // Removed so that the refused run starts without a file and must not make one.
        fs::remove(target);
        FakeFreeSpace tight{size - 1, {}};
        EXPECT_EQ(CliWithFreeSpace(args, tight).err, "zorvane-cli: error: Could not write to file " + target + "\nThe file needs "
                                                         + std::to_string(size) + " bytes, but only "
                                                         + std::to_string(size - 1) + " bytes are free.\n") << format;
        EXPECT_FALSE(fs::exists(target)) << format;
        FakeFreeSpace exact{size, {}};
        EXPECT_EQ(CliWithFreeSpace(args, exact).code, 0) << format;
        EXPECT_EQ(fs::file_size(target), size) << format;
    }
}

TEST_F(CliTest, ASmallFileSystemRefusesALargeTableBeforeWriting)
{
    // A 64 KiB tmpfs in a mount namespace of a child; skipped where the
    // system allows neither a mount namespace nor a user namespace.
    const fs::path small = dir_ / "small";
    fs::create_directories(small);
    const std::string target = (small / "table.csv").string();
    const std::string report = (dir_ / "report.txt").string();
    // A child, because leaving the mount namespace changes the process for good; the small file
    // system goes when the child ends.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace alone takes privileges. Without them a user namespace is made along
        // with it, where the system allows that. 77 is the code by which the parent knows to skip.
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
        // The mounts are made private first, so that the tmpfs does not spread back to the
        // namespace the child came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        // Written after the mount: a file put there earlier would be hidden under the tmpfs.
        std::ofstream(target, std::ios::binary) << "old table\r\n";
        std::FILE *err = std::fopen(report.c_str(), "w");
        const int code = RunCli({"table", "a&b&c&d&e&f&g&h&i&j&k&l", "-o", target}, stdout, err);
        // The tmpfs goes with this child: tell the parent what is left in it.
        std::fprintf(err, "left: %s, %d files\n", Slurp(target).substr(0, 9).c_str(),
                     static_cast<int>(std::distance(fs::directory_iterator(small), {})));
        // Closed before _exit, which would drop what stdio still holds, and with it the report the
        // parent reads.
        std::fclose(err);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The and of 12 variables is true in 1 of 4,096 rows. 32 bytes of header, 4,095 rows of 31 and
    // one of 30 make 127,007 bytes, almost twice the 64 KiB.
    const std::string needed = std::to_string(CsvTextSize(12, 4096, 1));
    const std::string head = "zorvane-cli: error: Could not write to file " + target + "\nThe file needs " + needed
                             + " bytes, but only ";
    const std::string text = Slurp(report);
    ASSERT_EQ(text.substr(0, head.size()), head) << text;
    // stoull stops at the first character that is no digit. How much of the 64 KiB is free depends
    // on the system, so the number is held only to its upper limit.
    const std::uint64_t free = std::stoull(text.substr(head.size()));
    EXPECT_LE(free, 64u * 1024);
    EXPECT_NE(text.find(" bytes are free.\nleft: old table, 1 files\n"), std::string::npos) << text;
}

// Compares table with a second evaluation over random texts, faulty ones included: output,
// warnings, error and exit code must agree. ASSERT stops at the first difference, so the seed and
// text reported belong to it.
TEST_F(CliTest, AgreesWithTheLiteralEvaluatorOnRandomFormulas)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = random.Any(1 + static_cast<int>(random.Pick(8)));
        // A text that begins with a minus sign would be taken for an option.
        if (!text.empty() && text[0] == '-') continue;
        const Result table = Cli({"table", text});
        const std::string warnings = WarningsAbout(text);
        // Without a variable there is no table to compare; the warnings still come before the
        // error.
        if (Variables(text).empty()) {
            ASSERT_EQ(table.err, warnings + "zorvane-cli: error: There are no symbols defined in your formula!\n");
            continue;
        }
        std::string error;
        const std::string csv = LiteralCsv(text, error);
        // On an error nothing at all may be written, though LiteralCsv returns the header and any
        // rows it had before the failure.
        ASSERT_EQ(table.out, error.empty() ? csv : "")
            << "seed " << seed << " " << text;
        ASSERT_EQ(table.err, warnings + (error.empty() ? "" : "zorvane-cli: error: " + ShownMessage(error) + "\n")) << "seed " << seed << " " << text;
        ASSERT_EQ(table.code, error.empty() ? 0 : 1);
    }
}

// A parser or evaluator that called itself once for each level would run out of stack here. The
// formulas go through files, as Linux limits the length of a single argument.
TEST_F(CliTest, MillionLevelsDeepFromFiles)
{
    constexpr int Depth = 1'000'000;
    std::string chain;
    for (int i = 0; i < Depth; ++i) chain += "a>";
    // With a=0 an even number of negations leaves false and one more makes it true. The chain
    // a>a>...>a groups to the right and begins with a false premise, so it is true. The last
    // formula never closes its brackets and must fail with an ordinary error.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(Depth, '(') + "a" + std::string(Depth, ')'), "Result: false\n"},
        {std::string(Depth, '!') + "a", "Result: false\n"},
        {std::string(Depth + 1, '!') + "a", "Result: true\n"},
        {chain + "a", "Result: true\n"},
        {std::string(Depth, '(') + "a", ""},
    };
    for (const auto &[formula, out] : cases) {
        const Result r = Cli({"eval", "-f", File("deep.zvf", formula + "\r\n"), "a=0"});
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.code, out.empty() ? 1 : 0);
    }
    std::string big;
    while (big.size() < 10'000'000) big += "(a&!b)|";
    // Each repeated piece ends in an operator, so the last one still needs an operand.
    big += "c";
    EXPECT_EQ(Cli({"check", "-f", File("big.zvf", big)}).out, "Syntax: ok\n");
}

// Goes through the shell to the built program, so that what main does is covered as well: the exit
// code it returns and the CR LF line ends as they arrive in a redirected file.
TEST_F(CliTest, TheExecutableWritesBinaryCsvAndExitCodes)
{
    const std::string out = (dir_ / "stdout").string();
    const std::string cmd = std::string(ZORVANE_CLI) + " table 'a&b=b&a' > " + out;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Slurp(out), "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n");
    const int wrong = std::system((std::string(ZORVANE_CLI) + " nonsense 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(wrong), 2);
}

// "-f -" and "-g -" read standard input by the rules of a .zvf file, in
// every command, except that a line feed ends a line as CR LF does.
TEST_F(CliTest, StandardInputIsReadAsAFormula)
{
    // args is a piece of a shell command, so it must hold nothing that the shell would read as its
    // own; this is why formulas with | stand in input.
    struct Case {
        std::string input, args;
        int code;
        std::string out, err;
    };
    // The byte 1A ends the text, so a|b is evaluated and &c is never seen. In the case compare b
    // -g - the text comes first, so b leads the variables in the answer.
    const Case cases[] = {
        {"a&b\r\n|c\r\n", "explain -f -", 0, "(a&b)|c\n", ""},
        {"a>b", "table -f - --format tsv", 0, "Value\ta\tb\nTrue\tT\tT\nFalse\tT\tF\nTrue\tF\tT\nTrue\tF\tF\n", ""},
        {"a|b\x1a&c", "eval -f - a=0 b=0", 0, "Result: false\n", ""},
        {"a&b\r\n", "compare -f - b", 0, "the first implies the second\na=0 b=1\nfirst: false, second: true\n", ""},
        {"a&b\r\n", "compare b -g -", 0, "the second implies the first\nb=1 a=0\nfirst: true, second: false\n", ""},
        {"a&b", "verdict -f -", 0, "contingent: 1 of 4 rows true\na=1 b=0\n", ""},
        {"a\tb", "check -f -", 1, "",
         "zorvane-cli: error: This file is not a valid zorvane formula file. It contains illegal symbols!\n"},
        {"", "vars -f -", 0, "\n", ""},
        {"a\n&b", "check -f -", 0, "Syntax: ok\n", ""},
        {"a|b\n", "verdict -f -", 0, "contingent: 3 of 4 rows true\na=0 b=0\n", ""},
        {"a|b\r\n", "verdict -f -", 0, "contingent: 3 of 4 rows true\na=0 b=0\n", ""},
        {"\xEF\xBB\xBF" "a|b\r\n", "verdict -f -", 0, "contingent: 3 of 4 rows true\na=0 b=0\n", ""}, // a byte order mark
        {"a|b", "verdict -f -", 0, "contingent: 3 of 4 rows true\na=0 b=0\n", ""},
        {"a\r\n|b\n", "explain -f -", 0, "a|b\n", ""},
    };
    const std::string in = (dir_ / "in").string(), out = (dir_ / "out").string(), err = (dir_ / "err").string();
    for (const Case &c : cases) {
        File("in", c.input);
        // Three redirections, so the program reads a file as its standard input and each output
        // can be compared alone.
        const int status = std::system((std::string(ZORVANE_CLI) + " " + c.args + " < " + in + " > " + out + " 2> " + err).c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
        EXPECT_EQ(Slurp(out), c.out) << c.args;
        EXPECT_EQ(Slurp(err), c.err) << c.args;
    }
}

namespace {

// Starts zorvane-cli with stdout to OUT and stderr to ERR (paths).
pid_t Start(const std::vector<std::string> &args, const std::string &out, const std::string &err)
{
    // Returns at once with the child's id; the caller must collect it with WaitFor, or it stays
    // behind as a zombie.
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1), ::dup2(e, 2);
        // execv wants an array of char pointers that ends in a null pointer; the casts only fit
        // its signature. It returns just on failure, and the child then leaves with 127, as a
        // shell does for a command not found.
        std::vector<char *> argv{const_cast<char *>(ZORVANE_CLI)};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZORVANE_CLI, argv.data());
        ::_exit(127);
    }
    return child;
}

// The exit code, -100 less the signal that ended the child, or -1 when it
// did not end within TENTHS tenths of a second (5 s unless told).
int WaitFor(pid_t child, int tenths = 50)
{
    // Ten looks of 10 ms each make a tenth of a second, so the usual 50 tenths are 500 looks.
    for (int i = 0; i < tenths * 10; ++i) {
        int status = 0;
        // With WNOHANG waitpid gives 0 while the child runs. Exit codes are 0 to 255, so the
        // negative values cannot be mistaken for one: an end by SIGPIPE, signal 13, gives -113.
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // By now the child has been killed and collected, so a command that hangs fails its test and
    // does not outlive it.
    return -1;
}

// 20 pairs joined like F1, in an order whose BDD is too large: long enough to
// watch, in the variable order a..t, u..N given by the first clause.
std::string SlowFormula()
{
    const std::string names = Names(40);
    // This clause adds nothing to the truth of the formula, as a&u follows from it. It is there to
    // make all 40 variables occur in their order before the pairs do.
    std::string text = "(";
    text += JoinedBy(names, '&');
    text += ")&a";
    for (int i = 0; i < 20; ++i) {
        // One term such as |(a&u), with a closing zero so that it can be appended as a C string.
        // Partners stand 20 places apart, so a diagram in this order must remember 20 values
        // before the first partner comes.
        const char pair[] = {'|', '(', names[i], '&', names[i + 20], ')', '\0'};
        text += pair;
    }
    return text;
}

} // namespace

// Ctrl+C ends a long command at once with "Interrupted" and exit code 130; a
// table being written to a file leaves the old file and no temporary.
TEST_F(CliTest, CtrlCStopsLongCommandsCleanly)
{
    const std::string target = File("table.csv", "old"), out = (dir_ / "out").string(), err = (dir_ / "err").string();
    // Writing has begun when the output or the temporary file holds bytes.
    const auto writing = [&] {
        // Leaves out the old table and the file for stderr, so that only the command's output or a
        // temporary file with bytes in it counts. A signal sent before that could arrive before
        // there is anything to clean up.
        for (const auto &entry : fs::directory_iterator(dir_)) {
            std::error_code gone; // the temporary may go meanwhile
            const auto size = fs::file_size(entry.path(), gone);
            if (!gone && entry.path() != target && entry.path() != err && size > 0) return true;
        }
        return false;
    };
    struct Case {
        std::vector<std::string> args;
    };
    // Each is far too long to end by itself: 26 variables give 67,108,864 rows of about 59 bytes,
    // some 4 GB, 40 variables give more than 10 to the power 12 rows, and limit 0 means no limit.
    const Case cases[] = {
        {{"table", JoinedBy(Names(26), '&'), "-o", target}},
        {{"table", JoinedBy(Names(40), '|')}},
        {{"satisfy", "--all", "--limit", "0", JoinedBy(Names(40), '+')}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        // The output of the round before would at once count as writing.
        fs::remove(out);
        const pid_t child = Start(c.args, out, err);
        // Waits up to 5 seconds for the first bytes and then sends the signal in any case.
        for (int i = 0; i < 500 && !writing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(child, SIGINT);
        const int code = WaitFor(child);
        // The check for free space may refuse the table before anything is written; that says
        // nothing about Ctrl+C.
        if (code == 1 && Slurp(err).find("bytes are free") != std::string::npos)
            GTEST_SKIP() << "too little free space for a 4 GB table";
        EXPECT_EQ(code, 130);
        EXPECT_EQ(Slurp(err), "zorvane-cli: error: Interrupted\n");
    }
    // Checked after all the rounds: the interrupted table never took the place of the old file.
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 3); // table.csv, out, err
}

namespace {

// The exclusive or of two random sums of 150 products over 20 variables: a
// function that takes the minimiser long.
std::string RandomTwentyVariableFunction(std::uint64_t seed)
{
    // The sequence of mt19937_64 is fixed by the C++ standard, so a seed printed by one run gives
    // the same numbers in another.
    std::mt19937_64 rng(seed);
    const std::string names = Names(20);
    const auto sum = [&] {
        std::string text;
        for (int p = 0; p < 150; ++p) {
            text += p ? "|" : "";
            std::string product;
            // Each variable is in a product with a chance of one in three, negated half the time,
            // so a product has between six and seven literals on average.
            for (char v : names)
                if (rng() % 3 == 0) product += std::string(product.empty() ? "" : "&") + (rng() % 2 ? "!" : "") + v;
            // A product that got no variable is replaced by a single one, since an empty place
            // between two | would be a fault in the formula.
            text += product.empty() ? std::string(1, names[rng() % 20]) : product;
        }
        return "(" + text + ")";
    };
    return sum() + "+" + sum();
}

// A PLA of 400 random cubes of ones and don't cares over 16 inputs: about a
// second's work for minimise --pla.
std::string RandomSixteenInputPla(std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::string pla = ".i 16\n.o 1\n";
    for (int k = 0; k < 400; ++k) {
        // The pattern string holds the dash twice, so an input is left open half the time and is 0
        // or 1 a quarter of the time each.
        for (int v = 0; v < 16; ++v) pla += "01--"[rng() % 4];
        pla += rng() % 2 ? " 1\n" : " -\n";
    }
    return pla;
}

} // namespace

// Ctrl+C ends minimise in any phase, from a formula or from rows: sent once
// the progress line shows, it ends the command with "Interrupted" and exit
// code 130 (how fast, the benchmark tells).
TEST_F(CliTest, CtrlCStopsMinimise)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    const std::string pla = File("slow.pla", RandomSixteenInputPla(seed));
    // The three calls keep the minimiser busy in different ways: an exclusive or of 20 variables,
    // where no two products can be joined, a random function, and rows from a PLA.
    const std::vector<std::string> calls[] = {{"minimise", JoinedBy(Names(20), '+')},
                                              {"minimise", RandomTwentyVariableFunction(seed)},
                                              {"minimise", "--pla", pla}};
    for (const std::vector<std::string> &args : calls) {
        SCOPED_TRACE(args.back().substr(0, 40));
        int terminal = -1;
        // forkpty gives the child a terminal as its standard streams. On an ordinary pipe no
        // progress line would be shown, and there would be nothing to wait for.
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        // Standard output is turned away, so the terminal carries stderr alone.
        if (child == 0) {
            const int out = ::open("/dev/null", O_WRONLY);
            ::dup2(out, 1);
            std::vector<char *> argv{const_cast<char *>(ZORVANE_CLI)};
            for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ZORVANE_CLI, argv.data());
            ::_exit(127);
        }
        std::string shown;
        char buffer[4096];
        ssize_t n = 0;
        // Reads until the sequence that returns to the start of the line and clears it, the first
        // sign of the progress line. The text is collected because one read may end in the middle
        // of it.
        while (shown.find("\r\033[K") == std::string::npos && (n = ::read(terminal, buffer, sizeof buffer)) > 0)
            shown.append(buffer, static_cast<std::size_t>(n));
        // n is still the size of the last read, so it is positive unless the child's side ended
        // before any progress was shown. After the signal the terminal is read to its end, for the
        // message and so that the child cannot block on a full buffer.
        ASSERT_GT(n, 0) << "no progress line: " << shown;
        ::kill(child, SIGINT);
        while ((n = ::read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<std::size_t>(n));
        ::close(terminal);
        // 600 tenths of a second: a minute, so that a slow machine does not fail the test.
        EXPECT_EQ(WaitFor(child, 600), 130);
        EXPECT_NE(shown.find("Interrupted"), std::string::npos) << shown;
    }
}

// On a terminal a long command shows what it does on one line of stderr,
// cleared at the end; into a pipe or file it writes nothing there.
TEST_F(CliTest, ProgressShowsOnATerminalOnly)
{
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    int terminal = -1;
    // The first run has its stderr on a terminal and its standard output in a file, so whatever is
    // read from the terminal is the progress line.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        const std::string formula = SlowFormula();
        ::execl(ZORVANE_CLI, ZORVANE_CLI, "verdict", formula.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    // Ends when the child has closed its side; on Linux the read then fails and does not return 0.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    EXPECT_EQ(WaitFor(child), 0);
    EXPECT_NE(shown.find("\r\033[KBDD: "), std::string::npos) << shown;
    // The last thing written clears the line, so nothing of the progress stays in front of the
    // shell's prompt. The sequence is four characters long.
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << shown;
    // 40 variables have 1099511627776 rows, of which the first digits are compared. The question
    // mark stands where the count of true rows would be, so the command still gives a verdict
    // without it.
    EXPECT_EQ(Slurp(out).substr(0, 26), "contingent: ? of 109951162");

    // The same command with stderr in a file must leave that file empty.
    EXPECT_EQ(WaitFor(Start({"verdict", SlowFormula()}, out, err)), 0);
    EXPECT_EQ(Slurp(err), "");
}

// Every command that answers about a formula says on stderr what the answer
// does not show: the checker's message and the rest that the evaluator
// ignores; its answer is the answer about what it reads (the reading), and
// --strict refuses the formula instead.
TEST_F(CliTest, FaultsOfTheFormulaAreWarnedOfOrRefused)
{
    struct Formula {
        std::string text;
        std::vector<std::string> faults;
    };
    // In a&&b the second & is read as the operand of the first and counts as true, which ends the
    // formula there: one slip gives the checker's message, the note on the operand and the ignored
    // b.
    const Formula formulas[] = {
        {"a&b|!c", {}},                                                            // neither
        {"a|b&", {"Invalid operator at 4", "position 5: no operand before the end of the formula; read as true"}},
        {"a&#", {"position 3: '#' is not a variable; read as true"}},            // an operand that is no variable alone
        {"a& ", {"position 4: no operand before the end of the formula; read as true"}},
        {"!(a)&b", {}},
        {"(a)(b)", {"ignored from position 4: (b)"}},                              // an ignored rest alone
        {"a b|c", {"ignored from position 3: b|c"}},
        {"a&&b", {"Invalid operator at 2", "position 3: '&' is not a variable; read as true",
                  "ignored from position 4: b"}},                                 // all three
    };
    // F marks the place of the formula and is replaced in each round.
    const std::vector<std::vector<std::string>> commands = {
        {"eval", "F", "a=0"}, {"table", "F"}, {"verdict", "F"}, {"satisfy", "F", "--all"}, {"minimise", "F"},
        {"minimise", "--pos", "F"}, {"normal", "--cnf", "F"}, {"dimacs", "F"},
    };
    for (const Formula &formula : formulas) {
        const std::string reading = Cli({"explain", formula.text}).out;
        // Taken by value, since the placeholder is replaced and --strict put in.
        for (std::vector<std::string> args : commands) {
            SCOPED_TRACE(args[0] + " " + formula.text);
            std::replace(args.begin(), args.end(), std::string("F"), formula.text);
            std::string warnings, errors;
            // Both texts are built from the same faults: --strict tells exactly what the warnings
            // tell, as errors.
            for (const std::string &fault : formula.faults) {
                warnings += "zorvane-cli: warning: " + fault + "\n";
                errors += "zorvane-cli: error: " + fault + "\n";
            }
            const Result answer = Cli(args);
            EXPECT_EQ(answer.err, warnings);
            EXPECT_EQ(answer.code, 0);
            // The same answer as for the reading (whose "?" counts as true, as
            // the end of the text does).
            std::vector<std::string> read = args;
            // The first line alone; explain tells of an ignored rest on a second one.
            const std::string readText = reading.substr(0, reading.find('\n'));
            std::replace(read.begin(), read.end(), formula.text, readText);
            // Variables that occur only in the ignored rest still count for the formula but are
            // gone from its reading. For (a)(b) a table has a column for b and that of the reading
            // has none, so the answers are compared only where the variables agree. eval prints
            // just a result and can always be compared.
            if (args[0] == "eval" || VariableList(readText) == VariableList(formula.text)) {
                EXPECT_EQ(answer.out, Cli(read).out);
            }

            args.insert(args.begin() + 1, "--strict");
            const Result strict = Cli(args);
            EXPECT_EQ(strict.err, errors);
            // A formula without faults must answer under --strict as it does without it.
            EXPECT_EQ(strict.out, formula.faults.empty() ? answer.out : "");
            EXPECT_EQ(strict.code, formula.faults.empty() ? 0 : 1);
        }
    }
    // With two formulas each line names its formula.
    struct Pair {
        std::string first, second, err;
    };
    const Pair pairs[] = {
        {"a", "a", ""},
        {"a&&b", "a", "zorvane-cli: warning: first formula: Invalid operator at 2\n"
                      "zorvane-cli: warning: first formula: position 3: '&' is not a variable; read as true\n"
                      "zorvane-cli: warning: first formula: ignored from position 4: b\n"},
        {"a", "a b", "zorvane-cli: warning: second formula: ignored from position 3: b\n"},
        {"a|", "(a)(b)", "zorvane-cli: warning: first formula: Invalid operator at 2\n"
                         "zorvane-cli: warning: first formula: position 3: no operand before the end of the formula; "
                         "read as true\n"
                         "zorvane-cli: warning: second formula: ignored from position 4: (b)\n"},
    };
    for (const Pair &pair : pairs) {
        SCOPED_TRACE(pair.first + " " + pair.second);
        const Result r = Cli({"compare", pair.first, pair.second});
        EXPECT_EQ(r.err, pair.err);
        EXPECT_EQ(r.code, 0);
        // Here --strict stands before the command, above it stood after; both places are accepted.
        const Result strict = Cli({"--strict", "compare", pair.first, pair.second});
        EXPECT_EQ(strict.out, pair.err.empty() ? r.out : "");
        EXPECT_EQ(strict.code, pair.err.empty() ? 0 : 1);
    }
    // The diagnostic commands stay as they are.
    EXPECT_EQ(Cli({"check", "--strict", "a&&b"}).err, "");
    // explain tells of the ignored rest in its answer and check gives its message there, so
    // neither repeats it on stderr.
    EXPECT_EQ(Cli({"explain", "a b"}).err, "");
}

namespace {

// Runs a shell command and returns its exit code, or -1 when it did not end
// within a minute.
int Shell(const std::string &command)
{
    // Lets a test use redirections, pipes and traps as a user would write them. In a pipeline the
    // code returned is that of the last command.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return WaitFor(child, 600);
}

} // namespace

// Every command checks that its answer was written: into a full disk it ends
// with exit 1 and says what could not be written, a long listing at its first
// failed write; into a closed pipe, with SIGPIPE ignored, it ends at once.
TEST_F(CliTest, AnAnswerThatCannotBeWrittenEndsTheCommand)
{
    // Quoted for the shell, which would read each | as a pipe.
    const std::string many = std::string("'").append(JoinedBy(Names(40), '|')).append("'");
    // The second text is what the message calls the answer. Among the calls is a listing of 2 to
    // the power 40 less one rows: it must stop at its first failed write, or the minute that Shell
    // allows would run out.
    const std::pair<std::string, std::string> calls[] = {
        {"check a", "the syntax check"},       {"vars a", "the variables"},
        {"explain a", "the reading"},          {"eval a", "the result"},
        {"table a", "the table"},              {"verdict 'a|b'", "the verdict"},
        {"compare a b", "the comparison"},     {"satisfy a", "the rows"},
        {"minimise 'a|b'", "the simplified formula"}, {"normal --dnf a", "the normal form"},
        {"dimacs a", "the CNF"},               {"satisfy --all --limit 0 " + many, "the rows"},
        {"minimise --vars ab --ones 1,3", "the simplified formula"},
        {"minimise 'a|b' --format pla", "the simplified formula"},
    };
    const std::string err = (dir_ / "err").string();
    for (const auto &[args, what] : calls) {
        SCOPED_TRACE(args);
        // /dev/full can be opened, and each write to it fails for want of space. Output that is
        // buffered may not fail before it is flushed, so a short answer must be checked there too.
        EXPECT_EQ(Shell(std::string(ZORVANE_CLI) + " " + args + " > /dev/full 2> " + err), 1);
        EXPECT_EQ(Slurp(err), "zorvane-cli: error: Could not write " + what + "\n");
    }
    for (const std::string &args : {"satisfy --all --limit 0 " + many, "table " + many}) {
        SCOPED_TRACE(args);
        // A signal ignored in the shell stays ignored in the program it starts, so writing to the
        // closed pipe fails with an error and does not end the process. head leaves after two
        // lines, and the 0 is its exit code.
        EXPECT_EQ(Shell("trap '' PIPE; " + std::string(ZORVANE_CLI) + " " + args + " 2> " + err + " | head -2 > /dev/null"), 0);
        EXPECT_NE(Slurp(err).find("Could not write "), std::string::npos);
    }
}

// The header of a table with step columns grows linearly with the formula:
// a step's title is cut with its length stated.
TEST_F(CliTest, StepTitlesOfALongFormulaAreCut)
{
    // Each negation is a step with a column of its own, so uncut titles would add up to about
    // 5,000,000,000 characters.
    const std::string formula = std::string(100'001, '!') + "a";
    const Result r = Cli({"table", "--steps", formula});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string header = r.out.substr(0, r.out.find("\r\n"));
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 100'001 + 2); // Value, the steps, a
    // A limit for each step, so the header may grow with the number of steps but not with its
    // square.
    EXPECT_LT(header.size(), 100'001u * 220);
    // 100,001 negations and the a make the 100,002 characters stated in the last title.
    EXPECT_EQ(header.substr(header.size() - 31), "!!!!!... (100002 characters),a,");
    // The end of the last row, where a is false: the last step but one is false, the whole
    // formula, with its odd number of negations, is true, and a itself follows.
    EXPECT_EQ(r.out.substr(r.out.size() - 8), ",F,T,F\r\n");
}

namespace {

// Whether TEXT holds PART; a message is checked for its words, whatever
// stands before them on its line.
bool Holds(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// A file that cannot be read is a message naming it and why, exit 1, for
// every option that reads one; any other file is read to its end as cat
// reads it: a device, a FIFO, /proc.
TEST_F(CliTest, EveryFileThatCannotBeReadIsNamedWithItsReason)
{
    const std::string dir = dir_.string(), missing = (dir_ / "missing").string();
    // /proc/self/mem differs from the others: it opens, and the first read fails. The message is
    // the same with the reason of the read, so a failed read is not taken for an empty file.
    const std::pair<std::vector<std::string>, std::string> unread[] = {
        {{"minimise", "--table", dir}, dir + ": Is a directory"},
        {{"minimise", "--pla", dir}, dir + ": Is a directory"},
        {{"convert", "-f", dir, "--from", "c"}, dir + ": Is a directory"},
        {{"verdict", "-f", dir}, dir + ": Is a directory"},
        {{"compare", "a", "-g", dir}, dir + ": Is a directory"},
        {{"table", "a", "-f", dir}, dir + ": Is a directory"},
        {{"minimise", "--table", "/proc/self/mem"}, "/proc/self/mem: Input/output error"},
        {{"convert", "-f", missing, "--from", "c"}, missing + ": No such file or directory"},
    };
    for (const auto &[args, why] : unread) {
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 1) << why;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(Holds(r.err, "zorvane-cli: error: Cannot open file " + why + "\n")) << r.err;
    }
    const Result empty = Cli({"verdict", "-f", "/dev/null"}); // opens, and holds nothing
    EXPECT_EQ(empty.code, 1);
    // An empty file is no reading error; the complaint is about the formula.
    EXPECT_FALSE(Holds(empty.err, "Cannot open file")) << empty.err;
    EXPECT_TRUE(Holds(empty.err, "zorvane-cli: error: There are no symbols defined in your formula!")) << empty.err;

    const std::string fifo = (dir_ / "formula").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO to write waits until someone opens it to read, so the writer needs a thread
    // of its own while the command reads here.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "a|!a\r\n"; });
    const Result piped = Cli({"verdict", "-f", fifo});
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // a writer that no one read ends too
    writer.join();
    ::close(release);
    EXPECT_EQ(piped.out, "tautology\n") << piped.err;
}

// -o writes through what the target is: a link to its file, a device, a FIFO
// or a file of several names in place (every write checked); only a plain
// file of one name is replaced, by a rename.
TEST_F(CliTest, AnOutputFileThatIsNoPlainFileIsWrittenThrough)
{
    const std::string table = "Value,a,\r\nTrue,T\r\nFalse,F\r\n";
    // Three targets that a rename would spoil: a link to a file, a link whose file does not exist
    // yet, and a second name of a file.
    const fs::path real = File("real.csv", "old"), link = dir_ / "link.csv", dangling = dir_ / "dangling.csv";
    fs::permissions(real, static_cast<fs::perms>(0640));
    // The link's text is relative, which counts from the folder of the link and not from the
    // current one.
    fs::create_symlink("real.csv", link);
    fs::create_symlink("made.csv", dangling);
    const fs::path second = dir_ / "second.csv";
    fs::create_hard_link(File("first.csv", "old"), second);
    for (const fs::path &target : {link, dangling, second}) {
        const Result r = Cli({"table", "a", "-o", target.string()});
        EXPECT_EQ(r.code, 0) << target << r.err;
    }
    // A rename would have put a plain file in the place of the link and left real.csv with its old
    // bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real.string()), table);
    EXPECT_EQ(fs::status(real).permissions(), static_cast<fs::perms>(0640));
    // Writing through a link whose file is missing creates that file, and the link stays.
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(Slurp((dir_ / "made.csv").string()), table);
    // Still two names for one file, and the table can be read under the other one. A replaced file
    // would have a single name.
    EXPECT_EQ(fs::hard_link_count(second), 2u);
    EXPECT_EQ(Slurp((dir_ / "first.csv").string()), table);

    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the command runs, because opening a FIFO to write waits for a reader. With
    // O_NONBLOCK this open does not wait for a writer in turn.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // the table fits in the pipe's buffer
    EXPECT_EQ(Cli({"table", "a", "-o", fifo}).code, 0);
    std::string got(4096, '\0');
    // A failed read gives -1, which is raised to 0 so that got becomes empty and the comparison
    // fails plainly.
    got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
    ::close(reader);
    EXPECT_EQ(got, table);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A full device fails, and stays the device; a link to one is followed.
    std::vector<std::string> full = {(dir_ / "full-link").string()};
    fs::create_symlink("/dev/full", full.front());
    // Making a device takes privileges, so it joins the targets only where that worked; the link
    // is tested in any case.
    if (::mknod((dir_ / "myfull").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) full.push_back((dir_ / "myfull").string());
    for (const std::string &target : full) {
        const Result r = Cli({"table", "a|b", "-o", target});
        EXPECT_EQ(r.code, 1) << target;
        EXPECT_TRUE(Holds(r.err, "zorvane-cli: error: Could not write to file " + target + "\n")) << r.err;
    }
    EXPECT_TRUE(fs::is_symlink(full.front()));
    if (full.size() > 1) EXPECT_TRUE(fs::is_character_file(full.back()));
    fs::create_symlink("/dev/null", dir_ / "null-link");
    EXPECT_EQ(Cli({"table", JoinedBy(Names(16), '|'), "-o", (dir_ / "null-link").string()}).code, 0); // no free-space check
    EXPECT_TRUE(fs::is_symlink(dir_ / "null-link"));
}

// A command that fails before its answer writes nothing: no header alone on
// stdout, no file.
TEST_F(CliTest, ATableThatFailsWritesNothing)
{
    const std::string target = (dir_ / "t.csv").string();
    // The fault is in the only formula or in the second of two, with and without -o. Two formats
    // that begin with text before the first row are among them, as that text must not come out
    // either.
    const std::vector<std::vector<std::string>> calls = {
        {"table", "(a"}, {"table", "(a", "--format", "json"}, {"table", "a", "(b"}, {"table", "(a", "-o", target},
        {"table", "a", "(b", "-o", target, "--format", "html"},
    };
    for (const auto &args : calls) {
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 1) << args[1];
        EXPECT_EQ(r.out, "") << args[1];
        EXPECT_TRUE(Holds(r.err, ") expected but")) << r.err;
    }
    // Neither the target nor a temporary file was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 0);
}

// --help and --version are checked as every answer is; a closed pipe ends
// the program by SIGPIPE, silently, as it ends cat or grep.
TEST_F(CliTest, HelpAndVersionAreCheckedAndAClosedPipeEndsByItsSignal)
{
    const std::string err = (dir_ / "err").string();
    // Both answers are short enough to stay in a buffer, so the failure shows when the output is
    // flushed; without a check there the exit code would be 0.
    for (const std::string &option : {"--help", "--version"}) {
        EXPECT_EQ(Shell(std::string(ZORVANE_CLI) + " " + option + " > /dev/full 2> " + err), 1) << option;
        EXPECT_TRUE(Holds(Slurp(err), "Could not write the " + std::string(option == "--help" ? "help" : "version")));
    }
    // The reading end is closed before the child starts, so its first write already meets a pipe
    // without readers.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ::close(pipe[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        // An ignored signal is handed on through exec, so the default is set here whatever the
        // test was started with.
        std::signal(SIGPIPE, SIG_DFL); // as a shell starts a program
        ::dup2(pipe[1], 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::execl(ZORVANE_CLI, ZORVANE_CLI, "table", "a", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    // Ended by the signal itself and not by an exit code, -113 as WaitFor counts it, and with no
    // message left on stderr.
    EXPECT_EQ(WaitFor(child), -100 - SIGPIPE);
    EXPECT_EQ(Slurp(err), "");
}
