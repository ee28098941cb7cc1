/*
 * Serves the grid from one of two sources: the editable table_, or imported_, whose cubes are
 * shown as rows to read. Whether imported_ is set picks the branch throughout. A change writes the
 * source, emits the matching Qt model signals and then calls changed(), so listeners of Changed
 * find the data and the views already up to date. listed_ is worked out from imported_ and has to
 * be rebuilt or cleared when that is replaced. Columns run row number, variables, outputs.
 */
#include "design_model.h"

#include "simplify_window/karnaugh_map.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Variable I of a cube over N variables: 0, 1, or - where it is left out.
QChar CubeChar(const Minimise::Term &cube, int i)
{
    // Variable i is bit i here, counted from the lowest, and a clear mask bit wins over positive:
    // mask 101 and positive 001 (binary) read 1, -, 0 for variables 0, 1 and 2.
    const std::uint64_t bit = std::uint64_t{1} << i;
    return QLatin1Char(!(cube.mask & bit) ? '-' : cube.positive & bit ? '1' : '0');
}

} // namespace

DesignModel::DesignModel(QObject *parent) : QAbstractTableModel(parent) {}

std::string DesignModel::Variables() const
{
    return imported_ ? imported_->variables : table_.Variables();
}

std::vector<std::string> DesignModel::OutputNames() const
{
    std::vector<std::string> names;
    if (imported_)
        for (const Minimise::OutputSpec &output : imported_->outputs)
            names.push_back(output.name);
    else
        for (const TableOutput &output : table_.outputs)
            names.push_back(output.name);
    return names;
}

std::optional<std::size_t> DesignModel::OutputAt(int column) const
{
    // With three variables columns 0 to 3 come out negative and column 4 is output 0. The sign has
    // to be tested before the cast, which would make a negative number huge.
    const int output = column - 1 - VariableCount();
    if (output < 0 || std::size_t(output) >= OutputCount())
        return std::nullopt;
    return std::size_t(output);
}

bool DesignModel::Editable(const QModelIndex &index) const
{
    return !imported_ && index.isValid() && OutputAt(index.column()).has_value();
}

void DesignModel::changed(const QString &name)
{
    // Stored before the signal, so that a slot can read ChangeName() for the change it is told of.
    change_ = name;
    emit Changed();
}

void DesignModel::reset(const std::function<void()> &change)
{
    // The change may alter the number of rows and columns, so it runs inside the reset, where
    // views drop the indexes they hold.
    beginResetModel();
    change();
    endResetModel();
}

// Values changed in place keep the grid's current cell and scroll; any
// other change builds the grid afresh.
void DesignModel::Restore(const State &state)
{
    const bool inPlace = !imported_ && !state.imported && state.table.Variables() == table_.Variables()
                         && state.table.outputs.size() == table_.outputs.size();
    if (inPlace) {
        table_ = state.table;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        // The outputs may differ in name even where their number is the same.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    } else {
        reset([&] {
            table_ = state.table;
            imported_ = state.imported;
            if (imported_)
                listRows();
            else
                listed_.clear();
        });
    }
    changed(QStringLiteral("Undo"));
}

bool DesignModel::KeepsValues(const std::string &variables) const
{
    return !imported_ && table_.WithVariables(variables).has_value();
}

void DesignModel::SetVariables(std::string variables)
{
    // An imported design goes on even with the same variables, since this call turns it into a
    // typed table.
    if (!imported_ && variables == table_.Variables())
        return;
    reset([&] {
        if (imported_) { // the outputs' names stay
            table_ = DesignTable();
            table_.outputs.clear();
            for (const Minimise::OutputSpec &output : imported_->outputs)
                table_.AddOutput(output.name);
        }
        // Dropped only now, as the names above are read from it.
        imported_.reset();
        listed_.clear();
        // WithVariables() gets a copy, so variables is still whole for the fallback, which sets
        // each row to 0 where merging rows disagree.
        if (std::optional<DesignTable> kept = table_.WithVariables(variables))
            table_ = std::move(*kept);
        else
            table_.SetVariables(std::move(variables));
    });
    changed(QStringLiteral("Variables"));
}

void DesignModel::SetTable(DesignTable table)
{
    reset([&] {
        table_ = std::move(table);
        imported_.reset();
        listed_.clear();
    });
    changed(QStringLiteral("Import"));
}

void DesignModel::SetDesign(const Minimise::Design &design)
{
    // A design whose variables could be typed becomes an editable table; SetTable() then reports
    // the change itself.
    if (std::optional<DesignTable> table = DesignTable::FromDesign(design))
        return SetTable(std::move(*table));
    reset([&] {
        imported_ = design;
        listRows();
    });
    changed(QStringLiteral("Import"));
}

// Each distinct cube once, in the order the outputs list them.
void DesignModel::listRows()
{
    listed_.clear();
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> seen;
    const std::size_t outputs = imported_->outputs.size();
    for (std::size_t o = 0; o < outputs; ++o) {
        const Minimise::OutputSpec &spec = imported_->outputs[o];
        for (const auto &[cubes, value] : {std::pair{&spec.ones, '1'}, std::pair{&spec.zeros, '0'}, std::pair{&spec.dontCares, 'X'}})
            for (const Minimise::Term &cube : *cubes) {
                // positive is masked, so cubes that differ only in bits they leave out share a
                // row. emplace keeps an entry already there; a new one gets the index its row is
                // about to take.
                const auto [place, added] = seen.emplace(std::pair{cube.mask, cube.positive & cube.mask}, listed_.size());
                if (added)
                    listed_.push_back({cube, std::string(outputs, ' ')});
                // A cube among the ones of output 0 and the zeros of output 1 gives the single row
                // "10". Listed twice within one output, the later list wins, X last.
                listed_[place->second].outputs[o] = value;
            }
    }
}

void DesignModel::AddOutput()
{
    if (imported_)
        return;
    const int column = columnCount();
    beginInsertColumns({}, column, column);
    table_.AddOutput(table_.FreshName());
    endInsertColumns();
    changed(QStringLiteral("Add Output"));
}

void DesignModel::RemoveOutput(std::size_t output)
{
    if (imported_ || output >= table_.outputs.size() || table_.outputs.size() == 1)
        return;
    const int column = OutputColumn(output);
    beginRemoveColumns({}, column, column);
    table_.outputs.erase(table_.outputs.begin() + std::ptrdiff_t(output));
    endRemoveColumns();
    changed(QStringLiteral("Remove Output"));
}

void DesignModel::RenameOutput(std::size_t output, const std::string &name)
{
    // Unlike the other edits of outputs and cells, renaming also works on an imported design;
    // listed_ holds no names and stays valid.
    if (output >= OutputCount())
        return;
    (imported_ ? imported_->outputs[output].name : table_.outputs[output].name) = name;
    emit headerDataChanged(Qt::Horizontal, OutputColumn(output), OutputColumn(output));
    changed(QStringLiteral("Rename Output"));
}

void DesignModel::SetCell(std::size_t output, std::uint64_t minterm, Cell cell)
{
    if (imported_ || output >= table_.outputs.size() || minterm >= table_.RowCount())
        return;
    Cell &place = table_.outputs[output].rows[minterm];
    // Setting the value already there emits nothing, so it does not count as a change.
    if (place == cell)
        return;
    place = cell;
    const QModelIndex at = index(int(minterm), OutputColumn(output));
    emit dataChanged(at, at);
    changed(QStringLiteral("Change a Cell"));
}

void DesignModel::CycleCell(std::size_t output, std::uint64_t minterm)
{
    // SetCell() checks the same bounds, but the cell is read here before it gets that far.
    if (!imported_ && output < table_.outputs.size() && minterm < table_.RowCount())
        SetCell(output, minterm, NextCell(table_.outputs[output].rows[minterm]));
}

std::size_t DesignModel::Paste(std::size_t output, std::uint64_t from, const std::vector<Cell> &cells)
{
    if (imported_ || output >= table_.outputs.size() || from >= table_.RowCount())
        return 0;
    // Cells past the last row are dropped: six cells from row 5 of 8 place three.
    const std::size_t placed = std::min<std::uint64_t>(cells.size(), table_.RowCount() - from);
    // Pasting the values already there still returns the count but reports no change. Past this
    // point placed is at least 1, so the last row below, from + placed - 1, cannot fall short of
    // from.
    if (placed == 0 || std::equal(cells.begin(), cells.begin() + std::ptrdiff_t(placed),
                                  table_.outputs[output].rows.begin() + std::ptrdiff_t(from)))
        return placed;
    std::copy_n(cells.begin(), placed, table_.outputs[output].rows.begin() + std::ptrdiff_t(from));
    const int column = OutputColumn(output);
    emit dataChanged(index(int(from), column), index(int(from + placed - 1), column));
    changed(QStringLiteral("Paste"));
    return placed;
}

Minimise::Design DesignModel::Design() const
{
    return imported_ ? *imported_ : table_.ToDesign();
}

Minimise::Design DesignModel::DesignOf(std::size_t output) const
{
    if (!imported_)
        return table_.ToDesign(output);
    return {imported_->variables, {imported_->outputs.at(output)}};
}

int DesignModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: Qt asks with a valid parent for the children of a cell, and there are
    // none.
    if (parent.isValid())
        return 0;
    return imported_ ? int(listed_.size()) : VariableCount() == 0 ? 0 : int(table_.RowCount());
}

int DesignModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + VariableCount() + int(OutputCount());
}

QString DesignModel::Text(int row, int column) const
{
    const int n = VariableCount();
    if (imported_) {
        const ListedRow &listed = listed_[std::size_t(row)];
        // Listed rows count from 1, minterms below from 0.
        if (column == 0)
            return QLocale().toString(row + 1);
        if (column <= n)
            return CubeChar(listed.cube, column - 1);
        return QString(QLatin1Char(listed.outputs[std::size_t(column - 1 - n)]));
    }
    if (column == 0)
        return QLocale().toString(row);
    if (column <= n)
        return table_.Bit(std::uint64_t(row), column - 1) ? QStringLiteral("1") : QStringLiteral("0");
    // A Cell's underlying value is the character to show.
    return QString(QLatin1Char(char(table_.outputs[std::size_t(column - 1 - n)].rows[std::size_t(row)])));
}

QString DesignModel::ToolTip(int row, int column) const
{
    if (imported_)
        return QStringLiteral("Row %1 of the file").arg(QLocale().toString(row + 1));
    const QString minterm = MintermText(table_.Variables(), std::uint64_t(row));
    const std::optional<std::size_t> output = OutputAt(column);
    if (!output)
        return minterm;
    // Both texts go in through one arg() call, so a %2 inside an output's name is not taken for a
    // place to fill.
    return QStringLiteral("%1 at %2: click or press Space to change, or type 0, 1 or X")
        .arg(Latin1(table_.outputs[*output].name), minterm);
}

QVariant DesignModel::data(const QModelIndex &index, int role) const
{
    // Text() and ToolTip() index without checks, so out of range cells are stopped here.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::ToolTipRole:
        return ToolTip(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::AccessibleDescriptionRole:
        return Text(index.row(), index.column()) == QStringLiteral("X") ? QStringLiteral("does not matter") : QVariant();
    default:
        return {};
    }
}

QVariant DesignModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int n = VariableCount();
    const std::string variables = Variables();
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return imported_ ? QStringLiteral("Row") : QStringLiteral("Minterm");
        if (section <= n)
            return QString(QLatin1Char(variables[std::size_t(section - 1)]));
        return Latin1(OutputNames()[std::size_t(section - 1 - n)]);
    }
    if (role == Qt::ToolTipRole && section == 0 && !imported_ && n > 0)
        return QStringLiteral("The minterm number: %1 is the most significant bit, minterm 0 has every variable false")
            .arg(QLatin1Char(variables[0]));
    if (role == Qt::ToolTipRole && section == 0 && imported_)
        return QStringLiteral("The rows as the file lists them; - is a variable left out");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DesignModel::flags(const QModelIndex &index) const
{
    // Without ItemIsEditable views open no editor; values change through SetCell(), CycleCell()
    // and Paste().
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
