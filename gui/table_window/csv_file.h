// Writing a truth table's first rows to a CSV file, all or nothing: the file
// is written beside its target and takes the target's place only when every
// byte is out, so a failed save leaves an earlier file as it was.
#pragma once

#include "table/table_engine.h"

#include <QString>

#include <cstdint>

// Rows [0, rows) of the engine's table, recomputed block by block. Without an
// engine the table has no columns and the file holds an empty header line.
bool SaveTableAsCsv(const QString &path, const TableEngine *engine, std::uint64_t rows);
