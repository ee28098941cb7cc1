// A save on a worker thread, so that a table of gigabytes never holds up
// the window: the worker writes rows [0, rows) through SaveTableAsCsv (or,
// given a format, through SaveTableAs) and
// touches no widget; the window reads its progress and outcome and may ask
// it to stop. A cancelled save is discarded like a failed one and leaves an
// old file as it was, except where the file is overwritten in place (see
// csv_file.h): there the old bytes are gone once writing starts, and a
// cancelled save leaves the file cut short.
#pragma once

#include "csv_file.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

class CsvSaveJob {
public:
    enum class Outcome { Running, Saved, Failed, Cancelled };

    // Starts writing at once.
    CsvSaveJob(const QString &path, std::shared_ptr<const TableEngine> engine, std::uint64_t rows);
    CsvSaveJob(const QString &path, TableFormat format, TableContent content, std::uint64_t rows);
    // Cancels the save if it still runs, and waits for the worker.
    ~CsvSaveJob();

    CsvSaveJob(const CsvSaveJob &) = delete;
    CsvSaveJob &operator=(const CsvSaveJob &) = delete;

    // Asks the worker to stop after the piece in hand; does not wait.
    void Cancel() { control_.stop.store(true, std::memory_order_relaxed); }

    std::uint64_t BytesWritten() const { return control_.written.load(std::memory_order_relaxed); }
    // Running until the worker is done with the file; then final.
    Outcome Result() const { return outcome_.load(std::memory_order_acquire); }

private:
    void Run();

    const QString path_;
    const std::shared_ptr<const TableEngine> engine_;
    const std::optional<TableFormat> format_; // none: the plain CSV
    const TableContent content_;
    const std::uint64_t rows_;
    CsvSaveControl control_;
    std::atomic<Outcome> outcome_{Outcome::Running};
    std::thread thread_; // last: starts once everything else exists
};
