/*
 * Holds a small truth table and converts it to and from designs made of cubes. Each output keeps
 * one Cell per row number, so whatever changes the variables must also remake the rows:
 * SetVariables() sets them to 0, while WithVariables() builds a second table, following the match
 * that sources() makes between old and new variables. SpecOf() and FromDesign() go between rows
 * and cubes, and ReadColumn() turns text into cells through CellOf().
 */
#include "design_table.h"

#include "formula/alphabet.h"

#include <algorithm>
#include <utility>

namespace {

// Compares only the variables the cube fixes: mask 011 with positive 001 (binary) takes in 101 but
// not 010, and a cube with an empty mask takes in every minterm.
bool Inside(const Minimise::Term &cube, const Minimise::Term &full)
{
    return (full.positive & cube.mask) == (cube.positive & cube.mask);
}

bool Separator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

} // namespace

Cell NextCell(Cell cell)
{
    switch (cell) {
    case Cell::Zero: return Cell::One;
    case Cell::One: return Cell::DontCare;
    case Cell::DontCare: break;
    }
    return Cell::Zero;
}

std::optional<Cell> CellOf(std::string_view text)
{
    // Values need separators between them: "10" is refused, not read as two.
    if (text.size() != 1)
        return std::nullopt;
    switch (text[0]) {
    case '0': case 'F': case 'f': return Cell::Zero;
    case '1': case 'T': case 't': return Cell::One;
    case 'X': case 'x': case '-': return Cell::DontCare;
    default: return std::nullopt;
    }
}

std::optional<std::string> VariablesFault(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!VariableChars.contains(text[i]))
            return std::string("A variable is a letter or a digit: not \"") + text[i] + "\".";
        if (text.find(text[i]) < i)
            return std::string("The variable ") + text[i] + " is listed twice.";
    }
    if (text.size() > std::size_t(TypedVariables))
        return "Up to 10 variables are typed; import a file for more.";
    return std::nullopt;
}

DesignTable::DesignTable(std::string variables) : variables_(std::move(variables))
{
    AddOutput("F1");
}

bool DesignTable::Bit(std::uint64_t minterm, int i) const
{
    // The first variable is the highest bit: with three variables, minterm 6 (110) has variables 0
    // and 1 set and variable 2 clear.
    return (minterm >> (VariableCount() - 1 - i)) & 1;
}

void DesignTable::SetVariables(std::string variables)
{
    if (variables == variables_)
        return;
    // RowCount() follows variables_, so the new ones go in before the rows are sized.
    variables_ = std::move(variables);
    for (TableOutput &output : outputs)
        output.rows.assign(RowCount(), Cell::Zero);
}

// For each new variable, the old one whose bit it takes, or -1 for one
// added: the same character, else the next old variable no longer listed.
std::vector<int> DesignTable::sources(const std::string &variables) const
{
    // From ABC to ADC this gives 0, 1, 2, since D takes the place of the dropped B; from AB to ABC
    // it gives 0, 1, -1.
    std::vector<int> source(variables.size(), -1);
    std::vector<bool> used(variables_.size(), false);
    for (std::size_t j = 0; j < variables.size(); ++j)
        if (const std::size_t i = variables_.find(variables[j]); i != std::string::npos)
            source[j] = int(i), used[i] = true;
    std::size_t next = 0;
    for (std::size_t j = 0; j < variables.size(); ++j) {
        if (source[j] >= 0 || variables_.find(variables[j]) != std::string::npos)
            continue;
        while (next < used.size() && (used[next] || variables.find(variables_[next]) != std::string::npos))
            ++next;
        if (next == used.size())
            break;
        source[j] = int(next);
        used[next] = true;
    }
    return source;
}

std::optional<DesignTable> DesignTable::WithVariables(std::string variables) const
{
    const std::vector<int> source = sources(variables);
    const int n = VariableCount(), m = int(variables.size());
    std::vector<int> removed; // old variables that no new one takes
    for (int i = 0; i < n; ++i)
        if (std::find(source.begin(), source.end(), i) == source.end())
            removed.push_back(i);
    DesignTable table(std::move(variables));
    // The constructor adds an output of its own, which must not join the copied ones.
    table.outputs.clear();
    for (const TableOutput &old : outputs) {
        TableOutput output{old.name, std::vector<Cell>(table.RowCount(), Cell::Zero)};
        for (std::uint64_t row = 0; row < table.RowCount(); ++row) {
            // base is the old row that agrees with this one, with removed variables at 0; added
            // variables leave no mark, so rows that differ only in those get the same value. From
            // AB to BA, row 1 (B=0, A=1) reads old row 2.
            std::uint64_t base = 0;
            for (int j = 0; j < m; ++j)
                if (source[std::size_t(j)] >= 0 && table.Bit(row, j))
                    base |= std::uint64_t{1} << (n - 1 - source[std::size_t(j)]);
            // Every old row that merges into this one: the removed
            // variables' bits taken through all their values.
            for (std::uint64_t k = 0; k < std::uint64_t{1} << removed.size(); ++k) {
                std::uint64_t from = base;
                for (std::size_t r = 0; r < removed.size(); ++r)
                    if ((k >> r) & 1)
                        from |= std::uint64_t{1} << (n - 1 - removed[r]);
                // The first old row gives the value and the others must match it. Dropping B from
                // AB, row 1 merges old rows 2 and 3; if one holds 1 and the other X, the whole
                // change is refused.
                if (k > 0 && old.rows[from] != output.rows[row])
                    return std::nullopt;
                output.rows[row] = old.rows[from];
            }
        }
        table.outputs.push_back(std::move(output));
    }
    return table;
}

void DesignTable::AddOutput(std::string name)
{
    outputs.push_back({std::move(name), std::vector<Cell>(RowCount(), Cell::Zero)});
}

std::string DesignTable::FreshName() const
{
    const auto taken = [this](const std::string &name) {
        return std::any_of(outputs.begin(), outputs.end(), [&](const TableOutput &o) { return o.name == name; });
    };
    for (int i = 1;; ++i)
        if (!taken("F" + std::to_string(i)))
            return "F" + std::to_string(i);
}

Minimise::OutputSpec DesignTable::SpecOf(const TableOutput &output) const
{
    Minimise::OutputSpec spec;
    spec.name = output.name;
    // Rows at 0 are not listed; they are left to the spec's default rest.
    for (std::uint64_t m = 0; m < RowCount(); ++m) {
        if (output.rows[m] == Cell::One)
            spec.ones.push_back(Minimise::MintermTerm(m, VariableCount()));
        else if (output.rows[m] == Cell::DontCare)
            spec.dontCares.push_back(Minimise::MintermTerm(m, VariableCount()));
    }
    return spec;
}

Minimise::Design DesignTable::ToDesign() const
{
    Minimise::Design design{variables_, {}};
    for (const TableOutput &output : outputs)
        design.outputs.push_back(SpecOf(output));
    return design;
}

Minimise::Design DesignTable::ToDesign(std::size_t output) const
{
    return {variables_, {SpecOf(outputs.at(output))}};
}

std::optional<DesignTable> DesignTable::FromDesign(const Minimise::Design &design)
{
    // A row is made for each minterm, 2^n in all, so designs with more variables than can be typed
    // are turned away first.
    if (VariablesFault(design.variables))
        return std::nullopt;
    DesignTable table(design.variables);
    table.outputs.clear();
    const int n = table.VariableCount();
    for (const Minimise::OutputSpec &spec : design.outputs) {
        const Cell rest = spec.rest == Minimise::Rest::One ? Cell::One
                          : spec.rest == Minimise::Rest::DontCare ? Cell::DontCare : Cell::Zero;
        TableOutput output{spec.name, std::vector<Cell>(table.RowCount(), rest)};
        // Later lists overwrite earlier ones, so where cubes overlap a 1 wins over a 0 and a 0
        // over an X.
        for (const auto &[cubes, value] : {std::pair{&spec.dontCares, Cell::DontCare}, std::pair{&spec.zeros, Cell::Zero},
                                           std::pair{&spec.ones, Cell::One}})
            for (std::uint64_t m = 0; m < table.RowCount(); ++m)
                if (std::any_of(cubes->begin(), cubes->end(),
                                [&](const Minimise::Term &cube) { return Inside(cube, Minimise::MintermTerm(m, n)); }))
                    output.rows[m] = value;
        table.outputs.push_back(std::move(output));
    }
    return table;
}

std::optional<std::vector<Cell>> ReadColumn(std::string_view text)
{
    std::vector<Cell> cells;
    std::size_t i = 0;
    while (i < text.size()) {
        if (Separator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !Separator(text[end]))
            ++end;
        // One value that cannot be read rejects the whole text, so a column is not returned in
        // part.
        const std::optional<Cell> cell = CellOf(text.substr(i, end - i));
        if (!cell)
            return std::nullopt;
        cells.push_back(*cell);
        i = end;
    }
    // Text of separators alone counts as unreadable, so a column returned has at least one cell.
    if (cells.empty())
        return std::nullopt;
    return cells;
}
