#include "csv_file.h"

#include "writers/csv.h"

#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint64_t BlockRows = std::uint64_t{1} << 16;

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

bool WriteTable(QSaveFile &file, const TableEngine *engine, std::uint64_t rows)
{
    if (!engine) return file.write("\r\n", 2) == 2;
    CsvWriter writer(engine->VariableList(), [&file](const char *data, std::size_t size) {
        return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    });
    return writer.WriteHeader() && WriteRows(writer, *engine, rows) && writer.Flush();
}

} // namespace

bool SaveTableAsCsv(const QString &path, const TableEngine *engine, std::uint64_t rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Without a commit the new file is discarded and an old one stays. The
    // last bytes are flushed explicitly: commit() flushes too, but does not
    // notice a flush that fails there (a full disk, say) and would put the
    // cut-off file in the old one's place.
    return WriteTable(file, engine, rows) && file.flush() && file.commit();
}
