// Tests of what file permissions refuse, also when the suite runs as root,
// who passes every permission check: as root the test forks, the child drops
// to the user "nobody" and runs this same test program for that one test
// function (and data row), whose verdict becomes the parent's.
#pragma once

#include <climits>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// Runs "this-program Function[:Tag]" as nobody. The child's exit status
// (0: passed), or -1 when it could not be started.
inline int RunAsNobody(const char *function, const char *tag = nullptr)
{
    constexpr uid_t Nobody = 65534;
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return -1;
    self[length] = '\0';
    std::string selection = function;
    if (tag && *tag) selection += std::string(":") + tag;
    char *const argv[] = {self, selection.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) { // only async-signal-safe calls until exec
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(126);
        ::execv(self, argv);
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
