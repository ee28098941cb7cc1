// The calculator thread: walks a truth table in the table's order, block by
// block, and publishes how many rows are done and how many of them are true;
// for several formulas over the same variables (an argument's table), how
// many are true of each. The rows themselves are not kept: any row can be
// recomputed from its index.
#pragma once

#include "table/table_engine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Rows done and the true rows among them, taken at the same moment: the
// first formula's, and each formula's.
struct CalculatorProgress {
    std::uint64_t rowsDone = 0;
    std::uint64_t trueRows = 0;
    std::vector<std::uint64_t> trueRowsEach;
};

class TCalculatorThread {
public:
    // Starts computing at once; the engine must be Ok().
    explicit TCalculatorThread(std::shared_ptr<const TableEngine> engine);
    // The same for several engines over one variable list, at least one.
    explicit TCalculatorThread(std::vector<std::shared_ptr<const TableEngine>> engines);
    // Stops the work and waits for the block in hand (a few milliseconds).
    ~TCalculatorThread();

    TCalculatorThread(const TCalculatorThread &) = delete;
    TCalculatorThread &operator=(const TCalculatorThread &) = delete;

    // Asks the thread to stop after the block in hand; does not wait.
    void Terminate() { stop_.store(true, std::memory_order_relaxed); }

    // Rows done so far, always whole blocks from row 0 on.
    std::uint64_t RowsDone() const { return rowsDone_.load(std::memory_order_acquire); }
    // True once the thread has stopped for good: complete, terminated or failed.
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Rows done and their true rows as one consistent pair, at any time.
    CalculatorProgress Progress() const;
    // After Finished(): true rows among RowsDone(), and a failure's message.
    std::uint64_t TrueRows() const { return Progress().trueRows; }
    const std::string &Failure() const { return failure_; }

private:
    void Execute();
    void Enumerate();

    std::vector<std::shared_ptr<const TableEngine>> engines_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> rowsDone_{0};
    std::atomic<bool> finished_{false};
    mutable std::mutex progressLock_; // taken once per block
    CalculatorProgress progress_;      // guarded by progressLock_
    std::string failure_;        // published by finished_
    std::thread thread_;         // last: starts once everything else exists
};
