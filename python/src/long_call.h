// Long work called from Python: it runs on a worker thread while the calling
// thread, with the GIL released, waits for it. Every few milliseconds the
// calling thread takes the GIL back to look for a signal (Ctrl+C raises
// KeyboardInterrupt there) and to hand the latest progress text to the
// caller's callback; on an exception it sets the work's stop flag and joins
// the worker before it lets the exception go, so nothing is left running.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace ZorvanePy {

// What the work gets: a stop flag to poll and a progress sink (any thread).
struct LongWork {
    const std::atomic<bool> *stop = nullptr;
    std::function<void(const std::string &)> progress;
};

// Runs WORK to its end (or until stopped), with PROGRESS (None or a callable
// taking a str) called on the calling thread. An exception that WORK raises
// is raised here; a stop that Python asked for raises its exception instead.
// QUICK work (a small table) runs on the calling thread, where starting a
// worker would cost more than the work itself.
void RunLong(const std::function<void(const LongWork &)> &work, const pybind11::object &progress, bool quick = false);

// Whether a table of ROWS rows and a program of STEPS steps is quick work.
inline bool QuickWork(std::uint64_t rows, std::size_t steps)
{
    return rows <= (std::uint64_t{1} << 16) && rows * steps <= (std::uint64_t{1} << 20);
}

} // namespace ZorvanePy
