// What a long command of zorvane-cli owes its user: while a LongWork lives,
// Ctrl+C (SIGINT) sets its stop flag instead of ending the process, so the
// command can stop cleanly; and when stderr is a terminal, progress is shown
// there on one line, at most ten times a second, cleared when the work ends.
#pragma once

#include "solve/solve.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

class LongWork {
public:
    explicit LongWork(std::FILE *err);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    const std::atomic<bool> *Stop() const;
    bool Interrupted() const;
    void Progress(const std::string &text);
    // Limits for the solver layer with this stop flag and progress line.
    Solve::Limits Limits();

private:
    std::FILE *err_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
    struct sigaction previous_ {};
};

// The message and the exit code of a command that Ctrl+C stopped.
inline constexpr const char *InterruptedMessage = "Interrupted";
inline constexpr int InterruptedExitCode = 130;
