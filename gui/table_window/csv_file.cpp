#include "csv_file.h"

#include "writers/csv.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <vector>

#include <fcntl.h>

namespace {

constexpr std::uint64_t BlockRows = std::uint64_t{1} << 16;
constexpr std::uint64_t WriteBehindBytes = std::uint64_t{1} << 25; // 32 MB

std::optional<std::uint64_t> FileSystemFreeSpace(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(storage.bytesAvailable());
}

DiskSpaceQuery &CurrentDiskSpaceQuery()
{
    static DiskSpaceQuery query = FileSystemFreeSpace;
    return query;
}

bool Stopped(const CsvSaveControl *control)
{
    return control && control->stop.load(std::memory_order_relaxed);
}

bool WriteRows(CsvWriter &writer, const TableEngine &engine, std::uint64_t rows)
{
    std::vector<std::uint64_t> words(BlockRows / 64);
    for (std::uint64_t first = 0; first < rows; first += BlockRows) {
        const std::uint64_t count = std::min(BlockRows, rows - first);
        engine.Compute(first, count, words.data());
        if (!writer.WriteRows(first, count, words.data())) return false;
    }
    return true;
}

// A save on the worker hands its bytes to the disk as it goes, a window or
// two behind the writing, and drops them from the page cache, instead of
// leaving gigabytes of dirty pages for the close: the memory they hold stays
// small, the progress shown is the real one, and the rest of the system is
// not stalled by the writeback of them all at once. Only hints: their
// failures change nothing; a failed flush fails the save.
bool WriteBehind(QSaveFile &file, std::uint64_t before, std::uint64_t after)
{
    if (before / WriteBehindBytes == after / WriteBehindBytes) return true;
    if (!file.flush()) return false;
    const auto start = static_cast<off_t>((after / WriteBehindBytes) * WriteBehindBytes);
    const int fd = file.handle();
    ::sync_file_range(fd, start - static_cast<off_t>(WriteBehindBytes), static_cast<off_t>(WriteBehindBytes),
                      SYNC_FILE_RANGE_WRITE);
    if (start >= 2 * static_cast<off_t>(WriteBehindBytes)) {
        const off_t done = start - 2 * static_cast<off_t>(WriteBehindBytes);
        ::sync_file_range(fd, done, static_cast<off_t>(WriteBehindBytes),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        ::posix_fadvise(fd, done, static_cast<off_t>(WriteBehindBytes), POSIX_FADV_DONTNEED);
    }
    return true;
}

// Every piece goes through here: a stop request fails the next one, and the
// count of written bytes grows with each.
bool WritePiece(QSaveFile &file, const char *data, std::size_t size, CsvSaveControl *control)
{
    if (Stopped(control)) return false;
    if (file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) return false;
    if (!control) return true;
    const std::uint64_t before = control->written.fetch_add(size, std::memory_order_relaxed);
    return WriteBehind(file, before, before + size);
}

bool WriteTable(QSaveFile &file, const TableEngine *engine, std::uint64_t rows, CsvSaveControl *control)
{
    if (!engine) return WritePiece(file, "\r\n", 2, control);
    CsvWriter writer(engine->VariableList(), [&file, control](const char *data, std::size_t size) {
        return WritePiece(file, data, size, control);
    });
    return writer.WriteHeader() && WriteRows(writer, *engine, rows) && writer.Flush();
}

bool WriteFormatted(QSaveFile &file, TableFormat format, const TableContent &content, std::uint64_t rows,
                    CsvSaveControl *control)
{
    const CsvSink put = [&file, control](const char *data, std::size_t size) {
        return WritePiece(file, data, size, control);
    };
    if (!content.formulas.empty()) {
        const std::string header = SeveralHeader(format, content.several);
        const std::string_view footer = SeveralFooter(format);
        return put(header.data(), header.size())
               && WriteSeveralRows(format, content, 0, rows, put, [control] { return Stopped(control); })
               && put(footer.data(), footer.size());
    }
    TableWriter writer(format, content.columns, put);
    return writer.WriteHeader() && WriteTableRows(writer, content, 0, rows, [control] { return Stopped(control); })
           && writer.Finish();
}

// Writes through WRITE beside the target and puts the file in its place when
// every byte is out.
template <typename Write>
bool SaveThrough(const QString &path, CsvSaveControl *control, const Write &write)
{
    QSaveFile file(path);
    // A folder that takes no temporary file: the old file is overwritten in
    // place, as the only way to save there at all.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Without a commit a new file is discarded and an old one stays. The
    // last bytes are flushed explicitly: commit() flushes too, but does not
    // notice a flush that fails there (a full disk, say) and would put the
    // cut-off file in the old one's place.
    if (write(file) && file.flush() && !Stopped(control)) return file.commit();
    file.cancelWriting();
    return false;
}

} // namespace

DiskSpaceQuery SetDiskSpaceQuery(DiskSpaceQuery query)
{
    DiskSpaceQuery previous = std::move(CurrentDiskSpaceQuery());
    CurrentDiskSpaceQuery() = query ? std::move(query) : DiskSpaceQuery(FileSystemFreeSpace);
    return previous;
}

bool WritesInPlace(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && file.isWritable() && !QFileInfo(file.absolutePath()).isWritable();
}

std::optional<std::uint64_t> RoomForFile(const QString &path)
{
    const QFileInfo file(path);
    std::optional<std::uint64_t> room = CurrentDiskSpaceQuery()(file.absolutePath());
    if (room && WritesInPlace(path)) *room += static_cast<std::uint64_t>(file.size());
    return room;
}

std::uint64_t TableCsvSize(const TableEngine *engine, std::uint64_t rows, std::uint64_t trueRows)
{
    return engine ? CsvTextSize(engine->VariableCount(), rows, trueRows) : 2;
}

bool SaveTableAsCsv(const QString &path, const TableEngine *engine, std::uint64_t rows, CsvSaveControl *control)
{
    return SaveThrough(path, control,
                       [&](QSaveFile &file) { return WriteTable(file, engine, rows, control); });
}

std::uint64_t TableFileSize(TableFormat format, const TableContent &content, std::uint64_t rows,
                            std::uint64_t trueRows, std::uint64_t trueStepCells)
{
    if (!content.engine || !content.engine->Ok()) rows = trueRows = 0;
    return TableTextSize(format, content.columns, rows, trueRows, trueStepCells);
}

std::uint64_t SeveralFileSize(TableFormat format, const TableContent &content, std::uint64_t rows,
                              const std::vector<std::uint64_t> &trueRows)
{
    return SeveralTextSize(format, content.several, trueRows, rows);
}

bool StepCellsMatter(TableFormat format, const TableContent &content, std::uint64_t rows)
{
    const std::uint64_t cells = rows * content.steps.size();
    return TableFileSize(format, content, rows, 0, 0) != TableFileSize(format, content, rows, 0, cells);
}

bool SaveTableAs(const QString &path, TableFormat format, const TableContent &content, std::uint64_t rows,
                 CsvSaveControl *control)
{
    return SaveThrough(path, control,
                       [&](QSaveFile &file) { return WriteFormatted(file, format, content, rows, control); });
}
