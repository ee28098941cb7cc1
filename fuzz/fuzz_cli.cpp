// Fuzz target: zorvane-cli's argument handling. The input is split at NUL
// bytes into arguments; file names given to -f and -o are replaced by files
// in a private folder, and large tables are left out, so that a run stays
// quick and touches nothing else.
#include "formula/alphabet.h"
#include "cli.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-f" || args[i] == "-o") && i + 1 < args.size())
            args[i + 1] = (Folder() / (args[i] == "-f" ? "in.zvf" : "out.csv")).string();
        if (VariableList(args[i]).size() > 12) return 0;
    }
    static std::FILE *sink = std::fopen("/dev/null", "w");
    const int code = RunCli(args, sink, sink);
    if (code < 0 || code > 2) std::abort();
    return 0;
}
