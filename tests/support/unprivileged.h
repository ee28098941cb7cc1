// Tests of what file permissions refuse, also when the suite runs as root,
// who passes every permission check: as root the test forks, the child drops
// to the user "nobody" and runs this same test program for that one test
// function (and data row), whose verdict becomes the parent's.
//
// The build may sit where nobody cannot go (a clone in root's home, or in a
// folder from mktemp -d, is private), so the child runs a copy of the program
// from a fresh world-readable folder in /tmp, with copies of the sanitizers'
// suppression files, and works in /tmp.
#pragma once

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

namespace unprivileged {

namespace fs = std::filesystem;

// A world-readable folder in /tmp with a copy of the running program; gone
// with the object.
class ProgramCopy {
public:
    ProgramCopy()
    {
        char pattern[] = "/tmp/zorvane-nobody-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        folder_ = pattern;
        std::error_code error;
        fs::permissions(folder_, fs::perms(0755), error);
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (error) return;
        program_ = CopyReadable(self, fs::perms(0755));
    }
    ~ProgramCopy()
    {
        std::error_code error;
        if (!folder_.empty()) fs::remove_all(folder_, error);
    }
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;

    const std::string &Program() const { return program_; }

    // A copy of FILE in the folder, readable by all; empty when it failed.
    std::string CopyReadable(const fs::path &file, fs::perms mode = fs::perms(0644))
    {
        const fs::path copy = fs::path(folder_) / (std::to_string(copies_++) + "-" + file.filename().string());
        std::error_code error;
        if (!fs::copy_file(file, copy, error)) return {};
        fs::permissions(copy, mode, error);
        return error ? std::string() : copy.string();
    }

    // The environment with TMPDIR=/tmp and every "suppressions=PATH" of the
    // sanitizers' options pointing to a readable copy of PATH.
    std::vector<std::string> Environment()
    {
        std::vector<std::string> variables;
        for (char **entry = environ; *entry; ++entry) {
            std::string variable = *entry;
            if (variable.rfind("TMPDIR=", 0) == 0) continue;
            if (variable.find("_OPTIONS=") != std::string::npos) variable = WithReadableSuppressions(variable);
            variables.push_back(variable);
        }
        variables.push_back("TMPDIR=/tmp");
        return variables;
    }

private:
    std::string WithReadableSuppressions(std::string variable)
    {
        const std::string key = "suppressions=";
        const std::size_t at = variable.find(key);
        if (at == std::string::npos) return variable;
        const std::size_t start = at + key.size();
        const std::size_t end = variable.find(':', start);
        const std::string path = variable.substr(start, end == std::string::npos ? end : end - start);
        const std::string copy = CopyReadable(path);
        if (!copy.empty()) variable.replace(start, path.size(), copy);
        return variable;
    }

    std::string folder_;
    std::string program_;
    int copies_ = 0;
};

} // namespace unprivileged

// Runs "this-program Function[:Tag]" as nobody. The child's exit status
// (0: passed), or -1 when it could not be started.
inline int RunAsNobody(const char *function, const char *tag = nullptr)
{
    constexpr uid_t Nobody = 65534;
    unprivileged::ProgramCopy copy;
    if (copy.Program().empty()) return -1;
    std::string program = copy.Program();
    std::string selection = function;
    if (tag && *tag) selection += std::string(":") + tag;
    char *const argv[] = {program.data(), selection.data(), nullptr};
    std::vector<std::string> environment = copy.Environment();
    std::vector<char *> envp;
    for (std::string &variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) { // only async-signal-safe calls until exec
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(126);
        if (::chdir("/tmp") != 0) ::_exit(126);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
