// The choice of method: walk the table while that is quick, else a BDD under
// its node cap, else SAT. Each question gets the first that answers exactly.
#include "solve.h"

#include "methods.h"

namespace Solve {

namespace {

// Walking costs about one word operation per program step for 64 rows; a
// BDD of an ordinary formula costs some 0.12-0.22 ms at any size, its
// manager's start included. Measured with bench/lib/solve (compare_solve.sh),
// walking stops being the quicker near 20 variables, some 4e7 to 1.5e8
// step-rows; beyond, it doubles with every variable, while the BDD's node
// cap bounds the cost of one that grows too large.
constexpr double TableBudget = 0x1p26;

bool TableFits(const TableEngine &table)
{
    const double steps = static_cast<double>(table.Formula().Program().size()) + 1;
    return static_cast<double>(table.RowCount()) * steps <= TableBudget;
}

bool Use(Method method, const Limits &limits, bool fits)
{
    if (limits.only) return *limits.only == method;
    return method != Method::Table || fits;
}

} // namespace

void CheckStop(const Limits &limits)
{
    if (limits.stop && limits.stop->load(std::memory_order_relaxed)) throw Cancelled();
}

void Report(const Limits &limits, const std::string &text)
{
    if (limits.progress) limits.progress(text);
}

std::uint64_t RowOf(const std::vector<bool> &values)
{
    std::uint64_t row = 0;
    for (bool value : values) row = (row << 1) | (value ? 0 : 1);
    return row;
}

std::vector<bool> ValuesOf(std::uint64_t row, int variables)
{
    std::vector<bool> values;
    for (int i = 0; i < variables; ++i) values.push_back(((row >> (variables - 1 - i)) & 1) == 0);
    return values;
}

Relation RelationOf(bool firstOnly, bool secondOnly)
{
    return firstOnly && secondOnly ? Relation::Different
           : firstOnly             ? Relation::SecondImpliesFirst
           : secondOnly            ? Relation::FirstImpliesSecond
                                   : Relation::Equivalent;
}

const char *MethodName(Method method)
{
    switch (method) {
    case Method::Table: return "table";
    case Method::Bdd: return "BDD";
    default: return "SAT";
    }
}

Verdict Judge(const TableEngine &table, const Limits &limits)
{
    const bool fits = TableFits(table);
    if (Use(Method::Table, limits, fits)) return TableMethod::Judge(table, limits);
    if (Use(Method::Bdd, limits, fits))
        if (std::optional<Verdict> verdict = BddMethod::Judge(table, limits)) return *verdict;
    return SatMethod::Judge(table, limits);
}

Comparison Compare(const TableEngine &first, const TableEngine &second, const Limits &limits)
{
    const bool fits = TableFits(first) && TableFits(second);
    if (Use(Method::Table, limits, fits)) return TableMethod::Compare(first, second, limits);
    if (Use(Method::Bdd, limits, fits))
        if (std::optional<Comparison> comparison = BddMethod::Compare(first, second, limits)) return *comparison;
    return SatMethod::Compare(first, second, limits);
}

void TrueRows(const TableEngine &table, const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    const bool fits = TableFits(table);
    if (Use(Method::Table, limits, fits)) return TableMethod::TrueRows(table, visit, limits);
    if (Use(Method::Bdd, limits, fits) && BddMethod::TrueRows(table, visit, limits)) return;
    SatMethod::TrueRows(table, visit, limits);
}

std::string UnionOfVariables(std::string_view first, std::string_view second)
{
    std::string variables(first);
    for (char c : second)
        if (variables.find(c) == std::string::npos) variables += c;
    return variables;
}

std::string RowText(const TableEngine &table, std::uint64_t row)
{
    std::string text;
    for (const TSymbolValue &entry : table.RowValuation(row)) {
        if (!text.empty()) text += ' ';
        text += entry.Symbol;
        text += entry.Value ? "=1" : "=0";
    }
    return text;
}

} // namespace Solve
