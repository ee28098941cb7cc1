// The truth table as the window writes it in any of the table formats: what
// goes into it (the engine, and the step columns when they are shown) and
// the writing of its rows, block by block, through a TableWriter; an
// argument's table in the several-formula form that zorvane-cli writes for
// "table F1 F2 ...". Shared by Copy, which writes a few rows into memory,
// and by Save and Export, which write the computed rows to a file.
#pragma once

#include "formula/reading.h"
#include "table/table_engine.h"
#include "writers/table_formats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TableContent {
    std::shared_ptr<const TableEngine> engine; // null: a table without columns
    std::vector<std::size_t> steps;           // program steps of the step columns
    TableColumns columns;
    // Several formulas side by side, a value column each (an argument's
    // premises and conclusion): their engines, over the variables of
    // `several`; none for one formula's table.
    std::vector<std::shared_ptr<const TableEngine>> formulas = {};
    SeveralFormulas several = {};
};

// The step columns of FORMULA as ENGINE compiled it (none for a formula
// that failed): one per distinct subformula that is an operation, titled
// with its bracketed text, innermost first.
std::vector<StepColumn> StepColumnsOf(const TableEngine &engine, const std::string &formula);
// The table's content, with the step columns given, after the variables as
// the list shows them.
TableContent ContentOf(std::shared_ptr<const TableEngine> engine, const std::vector<StepColumn> &stepColumns);
// Several formulas' table: ENGINES (at least one, over one variable list)
// titled by TITLES.
TableContent SeveralContentOf(std::vector<std::shared_ptr<const TableEngine>> engines,
                              std::vector<std::string> titles);

// Rows [first, first + count) through WRITER; FIRST may be any row. STOP,
// when given, is asked between blocks and ends the writing (false) when true.
bool WriteTableRows(TableWriter &writer, const TableContent &content, std::uint64_t first, std::uint64_t count,
                    const std::function<bool()> &stop = {});

// Rows [first, first + count) of several formulas' table through PUT, a
// block of rows a piece; STOP as for WriteTableRows.
bool WriteSeveralRows(TableFormat format, const TableContent &content, std::uint64_t first, std::uint64_t count,
                      const CsvSink &put, const std::function<bool()> &stop = {});

// The size of the text of rows [0, rows) in FORMAT at the most (every value false).
std::uint64_t MostTextSize(TableFormat format, const TableContent &content, std::uint64_t rows);

// How many step cells of rows [0, rows) are true.
std::uint64_t TrueStepCells(const TableContent &content, std::uint64_t rows);

// The whole text of rows [first, first + count) in FORMAT, header and footer
// included.
std::string TableText(TableFormat format, const TableContent &content, std::uint64_t first, std::uint64_t count);
