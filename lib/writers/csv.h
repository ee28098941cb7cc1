// The truth table as comma-separated text: a header of column captions each
// followed by a comma ("Value,a,b,"), then one line per row ("True,T,F"),
// every line ended by CR LF. Rows are produced from templates into a large
// buffer that is handed to a sink in big pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The exact size in bytes of the text of the first ROWS rows of a table over
// VARIABLES variables, TRUEROWS of them true; the largest 64-bit value when
// it would not fit in 64 bits.
std::uint64_t CsvTextSize(int variables, std::uint64_t rows, std::uint64_t trueRows);

// Receives the text in pieces; returns false when it could not take them.
using CsvSink = std::function<bool(const char *data, std::size_t size)>;

class CsvWriter {
public:
    CsvWriter(std::string_view variableList, CsvSink sink);
    ~CsvWriter();

    bool WriteHeader();
    // Rows [first, first + count) whose values are bit j % 64 of bits[j / 64]
    // for row first + j (the layout of TableEngine::Compute).
    bool WriteRows(std::uint64_t first, std::uint64_t count, const std::uint64_t *bits);
    // Hands what is buffered to the sink; false if the sink failed now or before.
    bool Flush();

private:
    void RebuildPrefix(std::uint64_t high);

    std::string variables_;
    CsvSink sink_;
    std::string buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int lowCount_ = 0;            // variables served by the suffix table
    std::string suffixes_;        // 2^lowCount_ suffixes of suffixLength_ bytes
    std::size_t suffixLength_ = 0;
    std::string prefix_;          // cells of the other variables, current block
    std::uint64_t prefixHigh_ = ~std::uint64_t{0};
};
