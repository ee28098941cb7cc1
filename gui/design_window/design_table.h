// The table that the Design window edits: its variables (up to ten, typed),
// its named outputs and, per output, the value of every row in minterm
// order: 0, 1 or X for a row that does not matter. Minterm k has variable i
// (list order, from 0) true exactly when bit n-1-i of k is set: the first
// variable is the most significant bit, minterm 0 has every variable false.
// The table is made into a Minimise::Design and read back from one; a
// column of values pasted as text is read here too.
#pragma once

#include "minimise/design.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Cell : char { Zero = '0', One = '1', DontCare = 'X' };

// 0 -> 1 -> X -> 0.
Cell NextCell(Cell cell);
// The cell a key or a pasted value stands for: 0 or F, 1 or T, X or -
// (either case); nothing for any other.
std::optional<Cell> CellOf(std::string_view text);

// The most variables a table is typed with; more are imported.
inline constexpr int TypedVariables = 10;

// Why TEXT cannot be the variables of a typed table, or nothing: each a
// variable character, no repeats, at most TypedVariables.
std::optional<std::string> VariablesFault(std::string_view text);

struct TableOutput {
    std::string name;
    std::vector<Cell> rows; // one per minterm
    bool operator==(const TableOutput &) const = default;
};

class DesignTable {
public:
    // VARIABLES must have no fault; one output, F1, every row 0.
    explicit DesignTable(std::string variables = {});

    const std::string &Variables() const { return variables_; }
    int VariableCount() const { return int(variables_.size()); }
    std::uint64_t RowCount() const { return std::uint64_t{1} << variables_.size(); }
    // Whether variable I is true in MINTERM.
    bool Bit(std::uint64_t minterm, int i) const;

    // Other variables make every row 0 again; the outputs stay.
    void SetVariables(std::string variables);
    // The table over VARIABLES (which must have no fault) with the values
    // following their rows: a variable kept (by its character) or renamed
    // in place (an old one no longer listed paired in order with a new one
    // not listed before) keeps its bit; a variable added does not matter
    // to the value, so each old row's value goes to every new row it
    // became; a variable removed merges rows, which must agree. Nothing
    // when rows that merge differ.
    std::optional<DesignTable> WithVariables(std::string variables) const;

    std::vector<TableOutput> outputs;
    // An output of every row 0 named NAME, at the end.
    void AddOutput(std::string name);
    // A name that no output has yet: F1, F2, ...
    std::string FreshName() const;

    // The design of every output, or of output I alone: its ones and
    // don't-cares as minterm cubes, the rest zero.
    Minimise::Design ToDesign() const;
    Minimise::Design ToDesign(std::size_t output) const;
    // The table of a design of at most TypedVariables variables: every row
    // the design's rest, then its zeros, don't-cares and ones in turn.
    static std::optional<DesignTable> FromDesign(const Minimise::Design &design);

    bool operator==(const DesignTable &) const = default;

private:
    Minimise::OutputSpec SpecOf(const TableOutput &output) const;
    std::vector<int> sources(const std::string &variables) const;

    std::string variables_;
};

// A column of values as copied from a spreadsheet or typed: one per line, or
// separated by spaces, tabs, commas or semicolons; nothing when one of them
// is no value (CellOf) or there are none.
std::optional<std::vector<Cell>> ReadColumn(std::string_view text);
