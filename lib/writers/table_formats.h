// The truth table in the formats that zorvane-cli writes: CSV (the default,
// as the window saves it), TSV, a Markdown pipe table, a LaTeX tabular, an
// HTML table and JSON. Each row is the value, then the step columns (the
// values of the formula's subformulas, when asked for), then the variables;
// or the step columns last, as the window shows them. Like the CSV writer,
// rows are put together from prepared pieces into a large buffer that is
// handed to a sink in big pieces.
//
//   csv       "Value,s,a,b," then "True,T,T,F", CR LF; titles quoted as in
//             RFC 4180 when they hold a comma, a quote, CR or LF
//   tsv       the same header and rows, tab-separated, no trailing tab, LF;
//             quoted alike when a title holds a tab, a quote, CR or LF
//   markdown  "| Value | a |", "|---|---|", then "| T | F |": T and F in every
//             column, the value's too; "\" and "|" in titles as "\\" and "\|"
//   latex     a tabular, one centred column per title, \hline under the
//             header, T and F; title characters that TeX treats specially
//             are escaped (\&, \textbar{}, \textgreater{}, ...), characters
//             outside printable ASCII written as \symbol{N}
//   html      a <table> with a <thead> and a <tbody>, "True"/"False" for the
//             value and T/F as in the CSV; "&", "<", ">" and '"' escaped
//   json      {"variables": ["a", "b"], "steps": [...], "rows": [[true, ...]]}
//             each row the value, the steps, then the variables, as
//             true/false; "steps" only with step columns; titles' bytes are
//             read as Latin-1, so every byte is a valid JSON character
#pragma once

#include "csv.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TableFormat { Csv, Tsv, Markdown, Latex, Html, Json };

// The format of a name as zorvane-cli takes it ("csv", "tsv", "markdown",
// "latex", "html", "json"), or nothing.
std::optional<TableFormat> TableFormatNamed(std::string_view name);

struct TableColumns {
    std::string variables;          // the variable list
    std::vector<std::string> steps; // titles of the step columns, may be none
    bool stepsAsked = false;        // JSON lists "steps" even when there are none
    // The step columns after the variables (as the window shows them) rather
    // than after the value; in JSON the rows' order follows.
    bool stepsLast = false;
};

// The exact size in bytes of the text of the first ROWS rows of a table in
// FORMAT, TRUEROWS of them true and TRUESTEPCELLS of their step cells true,
// header and footer included; the largest 64-bit value when it would not
// fit in 64 bits.
std::uint64_t TableTextSize(TableFormat format, const TableColumns &columns, std::uint64_t rows,
                            std::uint64_t trueRows, std::uint64_t trueStepCells);

class TableWriter {
public:
    TableWriter(TableFormat format, TableColumns columns, CsvSink sink);
    ~TableWriter();

    bool WriteHeader();
    // Rows [first, first + count) whose values are bit j % 64 of values[j / 64]
    // for row first + j (the layout of TableEngine::Compute), and whose k-th
    // step column is steps[k * W + j / 64], W = (count + 63) / 64 (the layout
    // of TableEngine::ComputeSteps); steps may be null without step columns.
    bool WriteRows(std::uint64_t first, std::uint64_t count, const std::uint64_t *values,
                   const std::uint64_t *steps);
    // What closes the table (nothing for CSV and TSV), then Flush.
    bool Finish();
    // Hands what is buffered to the sink; false if the sink failed now or before.
    bool Flush();

private:
    bool Put(std::string_view text);
    void RebuildPrefix(std::uint64_t high);

    TableFormat format_;
    TableColumns columns_;
    CsvSink sink_;
    std::string buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
    // The pieces of a row: the start and the value, one piece per step cell,
    // the cells of the slow variables (for the current block of rows) and a
    // table of the fast variables' cells with the row's end.
    std::string headTrue_, headFalse_, stepTrue_, stepFalse_; // heads padded for a copy of fixed size
    std::string rowEnd_; // after the step cells when they stand last, else in the suffixes
    std::size_t headTrueSize_ = 0, headFalseSize_ = 0;
    std::size_t skipFirst_ = 0;       // bytes of the head that the first row leaves out
    int lowCount_ = 0;
    std::string suffixes_;
    std::vector<std::size_t> suffixAt_; // 2^lowCount_ + 1 offsets into suffixes_
    std::string prefix_;
    std::uint64_t prefixHigh_ = ~std::uint64_t{0};
    std::size_t longest_ = 0;           // bytes of the longest row
};

// A table of several formulas side by side: a value column per formula,
// titled by the formula's text, then the variables; every value and cell
// spelt as the one-formula table spells it. JSON: {"formulas": [...],
// "variables": [...], "rows": [[each formula's value..., each variable...]]}.
struct SeveralFormulas {
    std::vector<std::string> titles; // the formulas' texts
    std::string variables;
};
// The header; a row (bit i of VALUES the value of formula i, in row ROW of
// the table over the variables); what closes the table.
std::string SeveralHeader(TableFormat format, const SeveralFormulas &columns);
std::string SeveralRow(TableFormat format, const SeveralFormulas &columns, std::uint64_t row,
                       const std::vector<bool> &values);
std::string_view SeveralFooter(TableFormat format);
// The exact size of the whole table, given each formula's count of true rows
// (the largest 64-bit value when it would not fit in 64 bits).
std::uint64_t SeveralTextSize(TableFormat format, const SeveralFormulas &columns, const std::vector<std::uint64_t> &trueRows);
// The same for a table cut after its first ROWS rows, TRUEROWS counting the
// true rows among them.
std::uint64_t SeveralTextSize(TableFormat format, const SeveralFormulas &columns,
                              const std::vector<std::uint64_t> &trueRows, std::uint64_t rows);
