/*
 * Turns command-line text into a variable list and a list of cubes, raising DesignError at the
 * first fault. ParseRows cuts the list at commas, reads each number through RowNumber, and hands
 * single rows to BlockCube and ranges to RangeCubes. The cubes come out in the order of the text,
 * with repeated or overlapping rows kept.
 */
#include "minterm_list.h"

#include "formula/alphabet.h"

namespace DesignIo {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A row number below 2^N.
std::uint64_t RowNumber(std::string_view text, int n)
{
    if (text.empty()) throw DesignError("a row number is missing in the list");
    if (text.find_first_not_of("0123456789") != std::string_view::npos)
        throw DesignError("not a row number: " + std::string(text));
    // N must be below 64 for this shift to be defined.
    const std::uint64_t rows = std::uint64_t{1} << n;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The first test keeps the multiplication from overflowing on long input. Over 4
        // variables, "16" passes the digit 1 and then fails, as 1 * 10 + 6 >= 16. Leading zeros do
        // no harm.
        tooLarge = value > (rows - 1) / 10 || value * 10 + digit >= rows;
        if (tooLarge) break;
        value = value * 10 + digit;
    }
    if (tooLarge)
        throw DesignError("minterm " + std::string(text) + " is out of range for " + std::to_string(n)
                          + (n == 1 ? " variable" : " variables"));
    return value;
}

} // namespace

std::string ParseVariables(std::string_view text)
{
    if (text.empty()) throw DesignError("no variables given");
    std::string variables;
    for (char c : text) {
        if (!VariableChars.contains(c))
            throw DesignError("not a variable: " + std::string(1, c) + " (variables are letters and digits)");
        if (variables.find(c) != std::string::npos) throw DesignError("variable " + std::string(1, c) + " given twice");
        variables += c;
    }
    return variables;
}

std::vector<Minimise::Term> ParseRows(std::string_view list, int n)
{
    std::vector<Minimise::Term> cubes;
    // A blank list means no rows, but a blank item between commas or after the last one is an
    // error, raised by RowNumber.
    if (Trimmed(list).empty()) return cubes;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item = Trimmed(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // The search starts at the second character, so "-5" is not taken for a range and is
        // reported whole as no row number.
        const std::size_t dash = item.find('-', 1);
        if (dash == std::string_view::npos) {
            cubes.push_back(BlockCube(RowNumber(item, n), 0, n));
        } else {
            const std::string_view from = Trimmed(item.substr(0, dash)), to = Trimmed(item.substr(dash + 1));
            if (to.empty()) throw DesignError("not a row number: " + std::string(item));
            const std::uint64_t first = RowNumber(from, n), last = RowNumber(to, n);
            if (last < first) throw DesignError("range " + std::string(item) + " is backwards");
            // RangeCubes needs its bounds in order, which the check above ensures. Over 4
            // variables 5-7 adds two cubes, for 5 and for 6-7.
            for (const Minimise::Term &cube : RangeCubes(first, last, n)) cubes.push_back(cube);
        }
        if (comma == std::string_view::npos) return cubes;
        start = comma + 1;
    }
}

} // namespace DesignIo
