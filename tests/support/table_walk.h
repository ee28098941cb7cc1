// The whole truth table of an engine, one value per row in table order: the
// oracle that the solver layer, the minimiser and the writers are checked
// against, in the tests and the fuzz targets.
#pragma once

#include "table/table_engine.h"

#include <cstdint>
#include <vector>

inline std::vector<bool> Walk(const TableEngine &table)
{
    std::vector<std::uint64_t> bits((table.RowCount() + 63) / 64);
    table.Compute(0, table.RowCount(), bits.data());
    std::vector<bool> values;
    for (std::uint64_t row = 0; row < table.RowCount(); ++row) values.push_back((bits[row / 64] >> (row % 64)) & 1);
    return values;
}
