// Fuzz target: every method of the solver layer agrees with walking the
// table: verdict, count, first false and true rows, the comparison with a
// second formula and the first true rows in order. The first byte picks the
// BDD's node cap, from tiny (a cap hit nearly always) to the default; the
// text up to a "\n" is the first formula, the rest the second.
#include "formula/alphabet.h"
#include "solve/solve.h"
#include "table_walk.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Splits the input into two formulas, builds both tables over one shared variable list, then
// forces each solving method in turn and compares its answers with those read off the walked
// tables. A mismatch aborts the process, which the fuzzer records as a crash. The bound keeps each
// walk to at most 2^12 = 4096 rows.
constexpr std::size_t MaxVariables = 12;

// Empty when no row has the wanted value, as for the first false row of a tautology.
std::optional<std::uint64_t> First(const std::vector<bool> &values, bool wanted)
{
    for (std::uint64_t row = 0; row < values.size(); ++row)
        if (values[row] == wanted) return row;
    return std::nullopt;
}

void Require(bool holds)
{
    if (!holds) std::abort();
}

void CheckVerdict(const TableEngine &table, const std::vector<bool> &values, const Solve::Limits &limits)
{
    const Solve::Verdict verdict = Solve::Judge(table, limits);
    const auto trueRows = static_cast<std::uint64_t>(std::count(values.begin(), values.end(), true));
    Require(!verdict.trueRows || *verdict.trueRows == trueRows);
    // Only the Sat method may leave the count out.
    Require(verdict.trueRows || verdict.method == Solve::Method::Sat);
    Require(verdict.firstFalse == First(values, false) && verdict.firstTrue == First(values, true));
    std::vector<std::uint64_t> rows;
    Solve::TrueRows(table, [&](std::uint64_t row) {
        rows.push_back(row);
        // Returning false at the sixteenth row ends the enumeration.
        return rows.size() < 16;
    }, limits);
    std::size_t k = 0;
    for (std::uint64_t row = 0; row < values.size() && k < rows.size(); ++row)
        if (values[row]) Require(rows[k++] == row);
    // Every reported row must have been matched, and stopping short of 16 is allowed only when the
    // true rows ran out: 5 true rows give 5, 20 give 16.
    Require(k == rows.size() && (rows.size() == 16 || rows.size() == trueRows));
}

void CheckComparison(const TableEngine &a, const TableEngine &b, const Solve::Limits &limits)
{
    // Both tables must cover the same variables, since one row number indexes both.
    const std::vector<bool> x = Walk(a), y = Walk(b);
    std::optional<std::uint64_t> difference;
    bool firstOnly = false, secondOnly = false;
    for (std::uint64_t row = 0; row < x.size(); ++row) {
        firstOnly = firstOnly || (x[row] && !y[row]);
        secondOnly = secondOnly || (y[row] && !x[row]);
        if (!difference && x[row] != y[row]) difference = row;
    }
    const Solve::Comparison comparison = Solve::Compare(a, b, limits);
    using Solve::Relation;
    // A row true only in the first formula rules out first implies second. With a|b against a&b
    // only firstOnly is set, so the second implies the first.
    const Relation expected = firstOnly && secondOnly ? Relation::Different
                              : firstOnly             ? Relation::SecondImpliesFirst
                              : secondOnly            ? Relation::FirstImpliesSecond
                                                      : Relation::Equivalent;
    Require(comparison.relation == expected && comparison.firstDifference == difference);
    Require(!difference || comparison.firstValue == x[*difference]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size < 1) return 0;
    Solve::Limits limits;
    // Bytes 0 to 127 give caps from 8 to 516.
    limits.bddNodes = data[0] < 128 ? 8 + data[0] * 4 : Solve::DefaultBddNodes;
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t split = input.find('\n');
    const std::string first = input.substr(0, split);
    // Without a newline the whole input is the first formula and the second is empty.
    const std::string second = split == std::string::npos ? "" : input.substr(split + 1);
    const std::string variables = Solve::UnionOfVariables(VariableList(first), VariableList(second));
    if (variables.size() > MaxVariables) return 0;
    const TableEngine a(first, variables), b(second, variables);
    if (!a.Ok()) return 0;
    for (Solve::Method method : {Solve::Method::Table, Solve::Method::Bdd, Solve::Method::Sat}) {
        limits.only = method;
        CheckVerdict(a, Walk(a), limits);
        // A second formula that fails to compile skips just the comparison.
        if (b.Ok()) CheckComparison(a, b, limits);
    }
    return 0;
}
