#include "cli.h"
#include "literal_evaluator.h"
#include "random_formula.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct Result {
    int code;
    std::string out, err;
};

std::string ReadBack(std::FILE *f)
{
    std::string s;
    std::rewind(f);
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Runs one call in this process, capturing both streams.
Result Cli(const std::vector<std::string> &args)
{
    std::FILE *out = std::tmpfile(), *err = std::tmpfile();
    const int code = RunCli(args, out, err);
    std::string o = ReadBack(out);
    return {code, o, ReadBack(err)};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("zorvane-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string File(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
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
    std::string csv = "Value,";
    for (char c : vars) csv += std::string(1, c) + ",";
    csv += "\r\n";
    std::vector<TSymbolValue> valuation;
    for (char c : vars) valuation.push_back({c, true});
    const std::uint64_t rows = std::uint64_t{1} << vars.size();
    try {
        for (std::uint64_t k = 0; k < rows; ++k) {
            for (std::size_t i = 0; i < vars.size(); ++i)
                valuation[i].Value = ((k >> (vars.size() - 1 - i)) & 1) == 0;
            std::string line = LiteralEvaluator::Evaluate(formula, valuation) ? "True" : "False";
            for (const TSymbolValue &v : valuation) line += v.Value ? ",T" : ",F";
            csv += line + "\r\n";
        }
    } catch (const Exception &e) {
        error = e.Message();
    }
    return csv;
}

} // namespace

TEST_F(CliTest, Commands)
{
    struct Row {
        std::vector<std::string> args;
        int code;
        std::string out, err;
    };
    const Row rows[] = {
        {{"check", "a&b=b&a"}, 0, "Syntax: ok\n", ""},
        {{"check", "(a&)"}, 1, "Invalid operator at 3\n", ""},
        {{"check", ""}, 1, "Empty formula\n", ""},
        {{"vars", "b&a|b"}, 0, "ba\n", ""},
        {{"vars", "&|"}, 0, "\n", ""},
        {{"eval", "a>b>c", "a=0", "b=1", "c=0"}, 0, "Result: true\n", ""},
        {{"eval", "a", "a=false", "a=true"}, 0, "Result: false\n", ""},
        {{"eval", "x"}, 0, "Result: true\n", ""},
        {{"eval", "(a b)"}, 1, "", ") expected but b found at position 4\n"},
        {{"eval", "(a&"}, 1, "", ") expected but \0 found at position 5\n"s},
        {{"eval", "--", "-a"}, 0, "Result: true\n", ""},
        {{"table", "a&b=b&a"}, 0, "Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n", ""},
        {{"table", "1>0"}, 0, "Value,1,0,\r\nTrue,T,T\r\nFalse,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n", ""},
        {{"table", "(!)&a"}, 1, "Value,a,\r\n", ") expected but \0 found at position 6\n"s},
        {{"table", "()"}, 1, "", "There are no symbols defined in your formula!\n"},
        {{"verdict", "a&b=b&a"}, 0, "tautology\n", ""},
        {{"verdict", "a&!a"}, 0, "contradiction\n", ""},
        {{"verdict", "a|b>c"}, 0, "contingent: 5 of 8 rows true\na=1 b=1 c=0\n", ""},
        {{"verdict", "(a"}, 1, "", ") expected but \0 found at position 3\n"s},
        {{"--version"}, 0, "zorvane-cli 1.0.0\n", ""},
    };
    for (const Row &row : rows) {
        const Result r = Cli(row.args);
        EXPECT_EQ(r.code, row.code) << row.args[0] << " " << row.args.back();
        EXPECT_EQ(r.out, row.out) << row.args[0] << " " << row.args.back();
        EXPECT_EQ(r.err, row.err) << row.args[0] << " " << row.args.back();
    }
}

TEST_F(CliTest, WrongCallsPrintUsageAndExitTwo)
{
    const std::vector<std::vector<std::string>> calls = {
        {}, {"frobnicate", "a"}, {"check"}, {"check", "-x", "a"}, {"eval", "a", "a=2"},
        {"eval", "a", "ab=1"}, {"table", "a", "-o"}, {"check", "a", "b"}, {"vars", "a", "-o", "f"},
        {"eval", "-a"},
    };
    for (const auto &args : calls) {
        const Result r = Cli(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(r.err.find("Usage: zorvane-cli"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Cli({"--help"}).code, 0);
    EXPECT_NE(Cli({"--help"}).out.find("Usage: zorvane-cli"), std::string::npos);
}

TEST_F(CliTest, FormulaFiles)
{
    EXPECT_EQ(Cli({"check", "-f", File("two.zvf", "a&b\r\n|c\r\n")}).out, "Syntax: ok\n");
    EXPECT_EQ(Cli({"vars", "-f", File("eof.zvf", "a&b\x1azz")}).out, "ab\n");
    const std::string illegal = "This file is not a valid zorvane formula file. It contains illegal symbols!\n";
    for (const std::string &bytes : {"a\t&b"s, "a&b\n|c\n"s, "#"s}) {
        const Result r = Cli({"check", "-f", File("bad.zvf", bytes)});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, illegal);
    }
    const std::string missing = (dir_ / "missing.zvf").string();
    const Result r = Cli({"eval", "-f", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    EXPECT_EQ(Cli({"eval", "-f", dir_.string()}).err, "Cannot open file " + dir_.string() + "\n");
}

TEST_F(CliTest, TableToFileReplacesTheOldFileOnlyWhenComplete)
{
    const std::string target = File("table.csv", "old");
    EXPECT_EQ(Cli({"table", "a", "-o", target}).code, 0);
    EXPECT_EQ(Slurp(target), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");

    if (::geteuid() != 0) { // root writes into read-only folders regardless
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
        const Result r = Cli({"table", "a&b", "-o", target});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Could not write to file " + target + "\n");
        EXPECT_EQ(Slurp(target), "Value,a,\r\nTrue,T\r\nFalse,F\r\n");
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    }
    const std::string nowhere = (dir_ / "no" / "such" / "dir.csv").string();
    EXPECT_EQ(Cli({"table", "a", "-o", nowhere}).err, "Could not write to file " + nowhere + "\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1); // no temporary left behind
}

TEST_F(CliTest, AFullDiskKeepsTheOldFileAndLeavesNoTemporary)
{
    // A file-size limit stands in for a full disk: writes past it fail, for
    // root too. It is set in a child, so the test process keeps its own.
    const std::string target = File("table.csv", "old table\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::FILE *err = std::fopen((dir_ / "err.txt").c_str(), "w");
        const int code = RunCli({"table", "a&b&c&d&e&f&g&h&i&j&k&l", "-o", target}, stdout, err);
        std::fclose(err);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Slurp((dir_ / "err.txt").string()), "Could not write to file " + target + "\n");
    EXPECT_EQ(Slurp(target), "old table\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2); // the table and err.txt
}

TEST_F(CliTest, AgreesWithTheLiteralEvaluatorOnRandomFormulas)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (set ZORVANE_SEED to repeat)\n";
    RandomFormula random(seed);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = random.Any(1 + static_cast<int>(random.Pick(8)));
        if (!text.empty() && text[0] == '-') continue;
        const Result table = Cli({"table", text});
        if (Variables(text).empty()) {
            ASSERT_EQ(table.err, "There are no symbols defined in your formula!\n");
            continue;
        }
        std::string error;
        const std::string csv = LiteralCsv(text, error);
        ASSERT_EQ(table.out, error.empty() ? csv : csv.substr(0, csv.find("\r\n") + 2))
            << "seed " << seed << " " << text;
        ASSERT_EQ(table.err, error.empty() ? "" : error + "\n") << "seed " << seed << " " << text;
        ASSERT_EQ(table.code, error.empty() ? 0 : 1);
    }
}

TEST_F(CliTest, MillionLevelsDeepFromFiles)
{
    constexpr int Depth = 1'000'000;
    std::string chain;
    for (int i = 0; i < Depth; ++i) chain += "a>";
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
    big += "c";
    EXPECT_EQ(Cli({"check", "-f", File("big.zvf", big)}).out, "Syntax: ok\n");
}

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
