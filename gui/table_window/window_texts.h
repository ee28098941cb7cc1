// The All Combinations window's words for what it counts: numbers grouped
// as the locale groups them, sizes in KB, MB and GB with the exact bytes,
// the verdict on the whole table, one row with its values, and a row number
// as the user types it.
#pragma once

#include "dialogs/grouped.h"
#include "solve/solve.h"
#include "table/table_engine.h"

#include <QString>

#include <cstdint>
#include <optional>

// "1.2 GB (1,234,567,890 bytes)", "3.4 KB (3,400 bytes)"; below a kilobyte
// "512 bytes". Units of 1,000.
QString SizeText(std::uint64_t bytes);
// "Tautology", "Contradiction", "True in K of N rows", or when the count is
// not known "True in an unknown number of the N rows".
QString VerdictText(const Solve::Verdict &verdict);
// Row ROW (0-based) by its number and its values: "16 (a=F b=F c=T)".
QString RowText(const TableEngine &engine, std::uint64_t row);
// The 0-based row of a row number typed by the user (1 to ROWS, with or
// without the locale's group separators), or nothing.
std::optional<std::uint64_t> RowOfNumber(const QString &typed, std::uint64_t rows);
