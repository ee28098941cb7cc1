/*
 * Runs a piece of work in place, or on one worker thread that the caller polls. A Shared record in
 * RunLong's frame links the two threads: the mutex guards done, failure and progress, while stop
 * is atomic and read without it. The worker refers to that record, so once it has started RunLong
 * joins it before leaving, on success and on failure alike.
 */
#include "long_call.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace py = pybind11;

namespace ZorvanePy {

namespace {

constexpr auto Tick = std::chrono::milliseconds(20);

// What the worker and the waiting thread share.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::string> progress; // the latest text not yet handed on
    std::atomic<bool> stop{false};
};

// Waits for the worker to be done or for the next tick, without the GIL.
bool WaitForWorker(Shared &shared)
{
    py::gil_scoped_release release;
    std::unique_lock lock(shared.mutex);
    return shared.changed.wait_for(lock, Tick, [&] { return shared.done; });
}

std::optional<std::string> TakeProgress(Shared &shared)
{
    std::lock_guard lock(shared.mutex);
    std::optional<std::string> text = std::move(shared.progress);
    // A moved-from optional still holds a value, so without the reset the next tick would hand on
    // a leftover text.
    shared.progress.reset();
    return text;
}

} // namespace

void RunLong(const std::function<void(const LongWork &)> &work, const py::object &progress, bool quick)
{
    if (quick) {
        const std::atomic<bool> never{false};
        work({&never, {}});
        return;
    }
    Shared shared;
    LongWork handed;
    handed.stop = &shared.stop;
    if (!progress.is_none()) {
        handed.progress = [&shared](const std::string &text) {
            std::lock_guard lock(shared.mutex);
            shared.progress = text;
        };
    }
    std::thread worker([&] {
        std::exception_ptr failure;
        try {
            work(handed);
        } catch (...) {
            failure = std::current_exception();
        }
        // failure and done are set under one lock, so a waiter that sees done also finds the
        // failure.
        std::lock_guard lock(shared.mutex);
        shared.failure = failure;
        shared.done = true;
        shared.changed.notify_all();
    });
    const auto stopAndJoin = [&] {
        shared.stop.store(true);
        py::gil_scoped_release release;
        worker.join();
    };
    try {
        for (bool done = false; !done;) {
            done = WaitForWorker(shared);
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            // This also runs in the pass that finds done true, so the last text is still
            // delivered.
            if (const std::optional<std::string> text = TakeProgress(shared); text && !progress.is_none())
                progress(*text);
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    {
        py::gil_scoped_release release;
        worker.join();
    }
    // Needs no lock, as the worker has been joined.
    if (shared.failure) std::rethrow_exception(shared.failure);
}

} // namespace ZorvanePy
