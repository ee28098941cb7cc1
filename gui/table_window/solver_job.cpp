#include "solver_job.h"

#include <QMetaObject>
#include <QPointer>

SolverJob::SolverJob(QObject *receiver, Work work)
    : thread_(&SolverJob::Run, this, receiver, std::move(work))
{
}

SolverJob::~SolverJob()
{
    *wanted_ = false;
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
}

void SolverJob::Run(QObject *receiver, const Work &work)
{
    Solve::Limits limits;
    limits.stop = &stop_;
    Apply apply;
    try {
        apply = work(limits);
    } catch (...) { // cancelled, or out of memory: no answer
    }
    running_.store(false, std::memory_order_release);
    if (!apply) return;
    // The receiver may go before the call is delivered (Qt then drops it),
    // and the job too (then the answer is no longer wanted).
    QMetaObject::invokeMethod(receiver, [apply = std::move(apply), wanted = wanted_] {
        if (*wanted) apply();
    }, Qt::QueuedConnection);
}
