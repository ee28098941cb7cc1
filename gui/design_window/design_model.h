// The Design window's grid as a Qt table model. A typed table shows one row
// per minterm: its number (column "Minterm"), the variables' 0 and 1, and a
// cell per output holding 0, 1 or X, which the user sets. A design imported
// with more variables than are typed shows the rows its file lists (one per
// distinct cube: 0, 1 or - per variable, and per output 0, 1, X, or blank
// where the row says nothing of that output), to be read, not edited.
#pragma once

#include "design_table.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesignModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DesignModel(QObject *parent = nullptr);

    bool Imported() const { return imported_.has_value(); }
    const DesignTable &Table() const { return table_; }
    std::string Variables() const;
    int VariableCount() const { return int(Variables().size()); }
    std::vector<std::string> OutputNames() const;
    std::size_t OutputCount() const { return OutputNames().size(); }

    // The column of output I, and the output of a column (or nothing).
    int OutputColumn(std::size_t output) const { return 1 + VariableCount() + int(output); }
    std::optional<std::size_t> OutputAt(int column) const;
    // Whether INDEX is an output cell of a typed table.
    bool Editable(const QModelIndex &index) const;

    // What the window's undo brings back: the typed table, or the design
    // imported with more variables than are typed.
    struct State {
        DesignTable table;
        std::optional<Minimise::Design> imported;
    };
    State Snapshot() const { return {table_, imported_}; }
    void Restore(const State &state);
    // What the latest change was, in a few words: "Paste", "Variables", ...
    const QString &ChangeName() const { return change_; }

    // A typed table over VARIABLES (which must have no fault), the values
    // following their rows (DesignTable::WithVariables), or every row 0
    // where that is not defined, as KeepsValues tells beforehand.
    void SetVariables(std::string variables);
    bool KeepsValues(const std::string &variables) const;
    void SetTable(DesignTable table);
    // A design of any size; one of at most TypedVariables becomes a typed table.
    void SetDesign(const Minimise::Design &design);

    void AddOutput();
    void RemoveOutput(std::size_t output);
    void RenameOutput(std::size_t output, const std::string &name);

    void SetCell(std::size_t output, std::uint64_t minterm, Cell cell);
    void CycleCell(std::size_t output, std::uint64_t minterm);
    // Values from minterm FROM down, as far as the table goes: how many
    // were placed.
    std::size_t Paste(std::size_t output, std::uint64_t from, const std::vector<Cell> &cells);

    // Every output, or output I alone.
    Minimise::Design Design() const;
    Minimise::Design DesignOf(std::size_t output) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A value, a variable or an output changed.
    void Changed();

private:
    // A listed row of an imported design: its cube and, per output, '0',
    // '1', 'X' or ' '.
    struct ListedRow {
        Minimise::Term cube;
        std::string outputs;
    };
    void listRows();
    QString Text(int row, int column) const;
    QString ToolTip(int row, int column) const;
    void reset(const std::function<void()> &change);
    void changed(const QString &name);

    DesignTable table_;
    std::optional<Minimise::Design> imported_;
    std::vector<ListedRow> listed_;
    QString change_;
};
