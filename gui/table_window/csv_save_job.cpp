/*
 * Ties one save to the object's lifetime: either constructor starts the thread on Run, which
 * leaves its result in outcome_, and the destructor asks for a stop and joins.
 */
#include "csv_save_job.h"

#include <exception>

CsvSaveJob::CsvSaveJob(const QString &path, std::shared_ptr<const TableEngine> engine, std::uint64_t rows)
    : path_(path), engine_(std::move(engine)), rows_(rows), thread_(&CsvSaveJob::Run, this)
{
}

CsvSaveJob::CsvSaveJob(const QString &path, TableFormat format, TableContent content, std::uint64_t rows)
    : path_(path), format_(format), content_(std::move(content)), rows_(rows), thread_(&CsvSaveJob::Run, this)
{
}

CsvSaveJob::~CsvSaveJob()
{
    Cancel();
    thread_.join();
}

void CsvSaveJob::Run()
{
    Outcome outcome = Outcome::Failed;
    bool saved = false;
    try {
        saved = format_ ? SaveTableAs(path_, *format_, content_, rows_, &control_)
                        : SaveTableAsCsv(path_, engine_.get(), rows_, &control_);
    } catch (const std::exception &) { // out of memory for the buffers: a failed save
    }
    // The stop flag counts only when the save did not succeed, so a Cancel that comes after the
    // commit still ends as Saved.
    if (saved)
        outcome = Outcome::Saved;
    else if (control_.stop.load(std::memory_order_relaxed))
        outcome = Outcome::Cancelled;
    outcome_.store(outcome, std::memory_order_release);
}
