/*
 * Swaps the SIGINT handler for one that sets a process-wide flag, and puts the old one back at the
 * end. The work polls that flag through the pointer from Stop.
 */
#include "long_work.h"

#include <unistd.h>

namespace {

// One flag for the process: a signal handler can reach nothing else.
std::atomic<bool> StopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void RequestStop(int)
{
    StopRequested.store(true, std::memory_order_relaxed);
}

constexpr auto ProgressInterval = std::chrono::milliseconds(100);

} // namespace

LongWork::LongWork(std::FILE *err) : err_(err), terminal_(::isatty(::fileno(err)) == 1)
{
    // Cleared before the handler is installed: an earlier Ctrl+C cannot stop this work, and one
    // arriving after the installation is kept.
    StopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
}

LongWork::~LongWork()
{
    ::sigaction(SIGINT, &previous_, nullptr);
    if (shown_) {
        std::fputs("\r\033[K", err_);
        std::fflush(err_);
    }
}

const std::atomic<bool> *LongWork::Stop() const
{
    return &StopRequested;
}

bool LongWork::Interrupted() const
{
    return StopRequested.load(std::memory_order_relaxed);
}

void LongWork::Progress(const std::string &text)
{
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // Texts that come too soon are dropped, not queued: of texts at 0, 40 and 120 ms, the first
    // and third are shown.
    if (shown_ && now - last_ < ProgressInterval) return;
    last_ = now;
    shown_ = true;
    std::fprintf(err_, "\r\033[K%s", text.c_str());
    std::fflush(err_);
}

Solve::Limits LongWork::Limits()
{
    Solve::Limits limits;
    limits.stop = Stop();
    // Holds this, so the limits must not be used after the LongWork is gone.
    limits.progress = [this](const std::string &text) { Progress(text); };
    return limits;
}
