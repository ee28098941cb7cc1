#include "design_table.h"

#include "formula/alphabet.h"

#include <algorithm>
#include <utility>

namespace {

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
    return (minterm >> (VariableCount() - 1 - i)) & 1;
}

void DesignTable::SetVariables(std::string variables)
{
    if (variables == variables_)
        return;
    variables_ = std::move(variables);
    for (TableOutput &output : outputs)
        output.rows.assign(RowCount(), Cell::Zero);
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
    if (VariablesFault(design.variables))
        return std::nullopt;
    DesignTable table(design.variables);
    table.outputs.clear();
    const int n = table.VariableCount();
    for (const Minimise::OutputSpec &spec : design.outputs) {
        const Cell rest = spec.rest == Minimise::Rest::One ? Cell::One
                          : spec.rest == Minimise::Rest::DontCare ? Cell::DontCare : Cell::Zero;
        TableOutput output{spec.name, std::vector<Cell>(table.RowCount(), rest)};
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
        const std::optional<Cell> cell = CellOf(text.substr(i, end - i));
        if (!cell)
            return std::nullopt;
        cells.push_back(*cell);
        i = end;
    }
    if (cells.empty())
        return std::nullopt;
    return cells;
}
