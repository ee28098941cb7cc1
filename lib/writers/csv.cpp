/*
 * Formats truth table rows as CSV text in a buffer and passes it to a sink in large pieces. A row
 * is its value, a prefix for the slowly changing variables and a ready-made suffix for the last
 * few, so most rows take only three copies. Flush alone calls the sink, and once that fails, the
 * writer keeps reporting failure.
 */
#include "csv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = std::size_t{1} << 18;
// 8 variables make 256 suffixes of 18 bytes each.
constexpr int MaxLowVariables = 8;

void AppendCells(std::string &text, std::uint64_t bits, int count)
{
    // The highest bit belongs to the first column, and a set bit means false: bits 01 with count 2
    // give ",T,F".
    for (int p = count - 1; p >= 0; --p) {
        text += ',';
        text += ((bits >> p) & 1) ? 'F' : 'T';
    }
}

} // namespace

// "Value," and a caption and comma per variable; a row is "True" or "False"
// and ",T" or ",F" per variable; every line ends with CR LF.
std::uint64_t CsvTextSize(int variables, std::uint64_t rows, std::uint64_t trueRows)
{
    const auto n = static_cast<unsigned __int128>(variables);
    // Computed in 128 bits so that it cannot wrap before the cap below. "False" is one letter
    // longer than "True", hence the last term: 2 variables with 3 of 4 rows true take 12 + 40 + 1
    // = 53 bytes.
    const unsigned __int128 size = 6 + 2 * n + 2 + rows * (4 + 2 * n + 2) + (rows - trueRows);
    constexpr auto Largest = ~std::uint64_t{0};
    return size > Largest ? Largest : static_cast<std::uint64_t>(size);
}

CsvWriter::CsvWriter(std::string_view variableList, CsvSink sink)
    : variables_(variableList), sink_(std::move(sink)), buffer_(BufferSize, '\0')
{
    // The last variables change fastest: their cells and the line end come
    // from a table indexed by the low bits of the row number.
    const int n = static_cast<int>(variables_.size());
    lowCount_ = std::min(n, MaxLowVariables);
    suffixLength_ = 2 * static_cast<std::size_t>(lowCount_) + 2;
    for (std::uint64_t low = 0; low < (std::uint64_t{1} << lowCount_); ++low) {
        AppendCells(suffixes_, low, lowCount_);
        suffixes_ += "\r\n";
    }
}

// Does not flush: text still buffered is lost unless Flush ran after the last row.
CsvWriter::~CsvWriter() = default;

bool CsvWriter::WriteHeader()
{
    std::string header = "Value,";
    for (char c : variables_) {
        header += c;
        header += ',';
    }
    header += "\r\n";
    if (used_ + header.size() > buffer_.size() && !Flush()) return false;
    // A header this long has already forced the flush above, so used_ is 0 and the new size is
    // enough.
    if (header.size() > buffer_.size()) buffer_.resize(header.size());
    std::memcpy(buffer_.data() + used_, header.data(), header.size());
    used_ += header.size();
    return !failed_;
}

void CsvWriter::RebuildPrefix(std::uint64_t high)
{
    prefix_.clear();
    AppendCells(prefix_, high, static_cast<int>(variables_.size()) - lowCount_);
    prefixHigh_ = high;
}

bool CsvWriter::WriteRows(std::uint64_t first, std::uint64_t count, const std::uint64_t *bits)
{
    const std::uint64_t lowMask = (std::uint64_t{1} << lowCount_) - 1;
    const std::size_t longest = 6 + 2 * variables_.size() + 2;
    for (std::uint64_t j = 0; j < count && !failed_; ++j) {
        const std::uint64_t row = first + j;
        // Rows in sequence share a prefix for 2^lowCount_ rows, so it is seldom rebuilt.
        if ((row >> lowCount_) != prefixHigh_) RebuildPrefix(row >> lowCount_);
        if (used_ + longest > buffer_.size() && !Flush()) return false;
        char *out = buffer_.data() + used_;
        const bool value = (bits[j / 64] >> (j % 64)) & 1;
        if (value) {
            std::memcpy(out, "True", 4);
            out += 4;
        } else {
            std::memcpy(out, "False", 5);
            out += 5;
        }
        std::memcpy(out, prefix_.data(), prefix_.size());
        out += prefix_.size();
        std::memcpy(out, suffixes_.data() + (row & lowMask) * suffixLength_, suffixLength_);
        out += suffixLength_;
        used_ = static_cast<std::size_t>(out - buffer_.data());
    }
    return !failed_;
}

bool CsvWriter::Flush()
{
    // After a failure the buffered text is dropped and the sink is not called again.
    if (!failed_ && used_ > 0 && !sink_(buffer_.data(), used_)) failed_ = true;
    used_ = 0;
    return !failed_;
}
