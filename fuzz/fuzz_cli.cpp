// Fuzz target: zorvane-cli's argument handling. The input is split at NUL
// bytes into arguments; file names given to -f, -g, -o, --table and --pla
// are replaced by files in a private folder, of a kind that the name's first
// byte picks: a plain file, the folder itself, a FIFO (a thread at its other
// end, so that nothing waits), a symbolic link to a file, a dangling one, or
// a link to /dev/null or /dev/full. Large tables are left out
// (the variables of every argument but the command and the options together
// at most 12: several formulas make one table over their union), so that a
// run stays quick and touches nothing else.
#include "formula/alphabet.h"
#include "cli.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> Inputs = {
    {"in.zvf", "a&b\r\n|c\r\n"},
    {"in.csv", "a,b,Out,Two\n0,0,1,X\n0,1,-,0\n1,1,0,1\n"},
    {"in.pla", ".i 3\n.o 2\n.ilb a b c\n.ob p q\n1-1 10\n01- 1-\n000 01\n.e\n"},
};

// A FIFO that gives BYTES to each reader: a thread opens it for writing
// (which waits for a reader), writes them and closes it, then waits until
// that reader has gone (opening without waiting fails once no reader is
// left), so that each reader gets one copy and then its end.
void Feed(const fs::path &fifo, const std::string &bytes)
{
    ::mkfifo(fifo.c_str(), 0600);
    std::thread([fifo, bytes] {
        for (;;) {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            ::close(fd);
            for (int probe; (probe = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; ::close(probe))
                std::this_thread::yield();
        }
    }).detach();
}

// A FIFO whose every byte is read and dropped: the thread holds it open for
// reading and writing, so a writer never waits to open it and never sees it
// closed.
void Drain(const fs::path &fifo)
{
    ::mkfifo(fifo.c_str(), 0600);
    const int fd = ::open(fifo.c_str(), O_RDWR);
    std::thread([fd] {
        char buffer[65536];
        while (::read(fd, buffer, sizeof buffer) >= 0) {
        }
    }).detach();
}

const fs::path &Folder()
{
    static const fs::path folder = [] {
        auto f = fs::temp_directory_path() / ("zorvane-fuzz-cli-" + std::to_string(::getpid()));
        fs::create_directories(f);
        for (const auto &[name, bytes] : Inputs) {
            std::ofstream(f / name, std::ios::binary) << bytes;
            fs::create_symlink(name, f / ("link-" + name));
            Feed(f / ("fifo-" + name), bytes);
        }
        fs::create_symlink("out.csv", f / "link-out.csv");
        fs::create_symlink("made.csv", f / "dangling.csv");
        fs::create_symlink("/dev/null", f / "null");
        fs::create_symlink("/dev/full", f / "full");
        Drain(f / "fifo-out.csv");
        static const fs::path *const scratch = new fs::path(f); // still there when the exit handler runs
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*scratch, ignored);
        });
        return f;
    }();
    return folder;
}

// The private file that stands for NAME, the file named after OPTION, if it
// takes one: NAME's first byte picks its kind.
std::optional<fs::path> FileFor(const std::string &option, const std::string &name)
{
    static const std::map<std::string, std::string> files = {
        {"-f", "in.zvf"}, {"-g", "in.zvf"}, {"-o", "out.csv"}, {"--table", "in.csv"}, {"--pla", "in.pla"}};
    const auto found = files.find(option);
    if (found == files.end()) return std::nullopt;
    const std::string &file = found->second;
    std::vector<std::string> kinds = {file, file, ".", "fifo-" + file, "link-" + file, "dangling.csv", "null"};
    if (option == "-o") kinds.push_back("full"); // read, it would never end
    return Folder() / kinds[(name.empty() ? 0 : static_cast<unsigned char>(name[0])) % kinds.size()];
}

bool IsCommand(const std::string &arg)
{
    static const std::set<std::string> commands = {"check", "vars", "explain", "eval", "table", "verdict", "compare",
                                                   "satisfy", "minimise", "normal", "dimacs", "convert", "entails",
                                                   "consistent", "shortest", "circuit", "bdd"};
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
        if (i + 1 < args.size())
            if (const auto file = FileFor(args[i], args[i + 1])) args[i + 1] = file->string();
        if (!IsCommand(args[i]) && args[i].rfind("--", 0) != 0) variables = VariableList(variables + args[i]);
        if (variables.size() > 12) return 0;
    }
    static std::FILE *sink = std::fopen("/dev/null", "w");
    const int code = RunCli(args, sink, sink);
    if (code < 0 || code > 2) std::abort();
    return 0;
}
