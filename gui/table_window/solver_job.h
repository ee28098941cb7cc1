// A question for the solver layer answered on a worker thread, so that no
// window waits for it: the work gets limits with the job's stop flag, and the
// function it returns (which applies the answer) is run later on the
// receiver's thread. Destroying the job sets the flag, which the solver looks
// at between its steps, and joins the thread; an answer that arrives after
// that is dropped.
#pragma once

#include "solve/solve.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class SolverJob {
public:
    using Apply = std::function<void()>;
    using Work = std::function<Apply(const Solve::Limits &limits)>;

    SolverJob(QObject *receiver, Work work);
    ~SolverJob();
    SolverJob(const SolverJob &) = delete;
    SolverJob &operator=(const SolverJob &) = delete;

    // True until the work has ended (answered, failed or stopped).
    bool Running() const { return running_.load(std::memory_order_acquire); }

private:
    void Run(QObject *receiver, const Work &work);

    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{true};
    // Read and written on the receiver's thread only: false once the job is gone.
    std::shared_ptr<bool> wanted_ = std::make_shared<bool>(true);
    std::thread thread_; // last: starts once everything else exists
};
