/*
 * Counts the true rows of one or more tables on a thread of its own. The constructor starts
 * Execute, which runs Enumerate and then sets finished_; Enumerate publishes its counts after each
 * block, and other threads read them through Progress and RowsDone.
 */
#include "calculator_thread.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <exception>
#include <vector>

namespace {

// Block sizes in rows: always whole words, large enough to keep the engine
// busy, small enough that a stop request is seen within a few milliseconds.
constexpr std::uint64_t MinBlock = 64;
constexpr std::uint64_t MaxBlock = std::uint64_t{1} << 20;
constexpr auto FastBlock = std::chrono::milliseconds(1);
constexpr auto SlowBlock = std::chrono::milliseconds(4);

// Doubles a block that took under 1 ms and halves one over 4 ms. Starting from 1024, the size
// stays a power of two from 64 to 2^20, so each block begins on a word boundary.
std::uint64_t NextBlockSize(std::uint64_t block, std::chrono::steady_clock::duration took)
{
    if (took < FastBlock) return std::min(block * 2, MaxBlock);
    if (took > SlowBlock) return std::max(block / 2, MinBlock);
    return block;
}

} // namespace

TCalculatorThread::TCalculatorThread(std::shared_ptr<const TableEngine> engine)
    : TCalculatorThread(std::vector<std::shared_ptr<const TableEngine>>{std::move(engine)})
{
}

TCalculatorThread::TCalculatorThread(std::vector<std::shared_ptr<const TableEngine>> engines)
    : engines_(std::move(engines)), thread_(&TCalculatorThread::Execute, this)
{
}

TCalculatorThread::~TCalculatorThread()
{
    // The stop request must precede the join, or the wait would last for the whole table; the join
    // must finish before the members the thread uses are destroyed.
    Terminate();
    thread_.join();
}

CalculatorProgress TCalculatorThread::Progress() const
{
    const std::lock_guard lock(progressLock_);
    return progress_;
}

void TCalculatorThread::Execute()
{
    try {
        Enumerate();
    } catch (const std::exception &e) {
        failure_ = e.what();
    }
    // Set last, after any message is stored, so that a reader who sees finished_ true can read
    // failure_ without a lock.
    finished_.store(true, std::memory_order_release);
}

void TCalculatorThread::Enumerate()
{
    const std::uint64_t total = engines_.front()->RowCount();
    std::vector<std::uint64_t> words(MaxBlock / 64);
    std::vector<std::uint64_t> trueRows(engines_.size(), 0);
    std::uint64_t block = 16 * MinBlock, done = 0;
    while (done < total && !stop_.load(std::memory_order_relaxed)) {
        const std::uint64_t count = std::min(block, total - done);
        const auto started = std::chrono::steady_clock::now();
        for (std::size_t e = 0; e < engines_.size(); ++e) {
            engines_[e]->Compute(done, count, words.data());
            // A last block of 100 rows takes two words; the bits past its last row must be zero,
            // or they would be counted.
            for (std::uint64_t w = 0; w < (count + 63) / 64; ++w)
                trueRows[e] += static_cast<std::uint64_t>(std::popcount(words[w]));
        }
        done += count;
        {
            const std::lock_guard lock(progressLock_);
            progress_ = {done, trueRows.front(), trueRows};
        }
        // Stored after progress_, so a reader who sees this count gets at least as many rows from
        // Progress.
        rowsDone_.store(done, std::memory_order_release);
        block = NextBlockSize(block, std::chrono::steady_clock::now() - started);
    }
}
