// Writing a truth table's first rows to a CSV file, or to a file in any of
// the table formats, and what decides whether a save may start: the file's exact size against the room on its disk.
// A save writes beside its target and puts the new file in the target's
// place only when every byte is out, so a failed or cancelled save leaves an
// earlier file as it was. Only where the folder takes no new files is an
// existing, writable file overwritten in place instead; a failure there
// leaves the file cut short.
#pragma once

#include "table/table_engine.h"
#include "table_text.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The bytes free for new files in a folder, or nothing when unknown.
using DiskSpaceQuery = std::function<std::optional<std::uint64_t>(const QString &folder)>;
// Replaces the free-space query (tests do, to make a disk look full); an
// empty one restores the file system's own answer. Returns the previous one.
DiskSpaceQuery SetDiskSpaceQuery(DiskSpaceQuery query);

// Whether a save to PATH can only overwrite an existing file in place: the
// folder takes no new file (nor the temporary one) and the file is writable.
bool WritesInPlace(const QString &path);
// The bytes a save to PATH may fill: the folder's free space, plus the old
// file's size when it is overwritten in place. Nothing when unknown.
std::optional<std::uint64_t> RoomForFile(const QString &path);

// The exact size of the file for rows [0, rows), TRUEROWS of them true.
std::uint64_t TableCsvSize(const TableEngine *engine, std::uint64_t rows, std::uint64_t trueRows);

// The size of the file of rows [0, rows) in FORMAT, TRUEROWS of them true
// and TRUESTEPCELLS of their step cells: exact when the true step cells are
// counted; with none counted, the most it can be (a false cell is never
// shorter than a true one).
std::uint64_t TableFileSize(TableFormat format, const TableContent &content, std::uint64_t rows,
                            std::uint64_t trueRows, std::uint64_t trueStepCells = 0);
// The exact size of several formulas' file of rows [0, rows), TRUEROWS
// counting each formula's true rows among them.
std::uint64_t SeveralFileSize(TableFormat format, const TableContent &content, std::uint64_t rows,
                              const std::vector<std::uint64_t> &trueRows);
// Whether the size of a file in FORMAT depends on how many step cells are true.
bool StepCellsMatter(TableFormat format, const TableContent &content, std::uint64_t rows);

// Shared with a save running on another thread: the bytes handed to the
// file so far, and a request to stop, after which the save fails.
struct CsvSaveControl {
    std::atomic<std::uint64_t> written{0};
    std::atomic<bool> stop{false};
};

// Rows [0, rows) of the engine's table, recomputed block by block. Without an
// engine the table has no columns and the file holds an empty header line.
bool SaveTableAsCsv(const QString &path, const TableEngine *engine, std::uint64_t rows,
                    CsvSaveControl *control = nullptr);

// Rows [0, rows) of the content's table in FORMAT, recomputed block by block.
bool SaveTableAs(const QString &path, TableFormat format, const TableContent &content, std::uint64_t rows,
                 CsvSaveControl *control = nullptr);
