// Fuzz target: zorvane-cli's argument handling. The input is split at NUL
// bytes into arguments; file names given to -f, -g, -o, --table and --pla
// are replaced by files in a private folder, and large tables are left out
// (the variables of every argument but the command and the options together
// at most 12: several formulas make one table over their union), so that a
// run stays quick and touches nothing else.
#include "formula/alphabet.h"
#include "cli.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::filesystem::path &Folder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("zorvane-fuzz-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        std::ofstream(f / "in.zvf", std::ios::binary) << "a&b\r\n|c\r\n";
        std::ofstream(f / "in.csv", std::ios::binary) << "a,b,Out,Two\n0,0,1,X\n0,1,-,0\n1,1,0,1\n";
        std::ofstream(f / "in.pla", std::ios::binary) << ".i 3\n.o 2\n.ilb a b c\n.ob p q\n1-1 10\n01- 1-\n000 01\n.e\n";
        return f;
    }();
    return folder;
}

// The private file that stands for the file named after OPTION, if it takes one.
std::optional<std::filesystem::path> FileFor(const std::string &option)
{
    static const std::map<std::string, std::string> files = {
        {"-f", "in.zvf"}, {"-g", "in.zvf"}, {"-o", "out.csv"}, {"--table", "in.csv"}, {"--pla", "in.pla"}};
    const auto found = files.find(option);
    if (found == files.end()) return std::nullopt;
    return Folder() / found->second;
}

bool IsCommand(const std::string &arg)
{
    static const std::set<std::string> commands = {"check", "vars", "explain", "eval", "table", "verdict", "compare",
                                                   "satisfy", "minimise", "normal", "dimacs", "convert", "entails",
                                                   "consistent"};
    return commands.count(arg) > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    std::string variables;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto file = FileFor(args[i]); file && i + 1 < args.size()) args[i + 1] = file->string();
        if (!IsCommand(args[i]) && args[i].rfind("--", 0) != 0) variables = VariableList(variables + args[i]);
        if (variables.size() > 12) return 0;
    }
    static std::FILE *sink = std::fopen("/dev/null", "w");
    const int code = RunCli(args, sink, sink);
    if (code < 0 || code > 2) std::abort();
    return 0;
}
