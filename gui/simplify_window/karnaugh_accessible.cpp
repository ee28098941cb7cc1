/*
 * Presents the Karnaugh map to screen readers as a table, though it is a single painted widget.
 * Once InstallKarnaughAccessibility has run, Qt asks KarnaughFactory for the map's interface and
 * gets a KarnaughTable, which makes a KarnaughCell when a cell is asked for. Values, variable
 * names and positions are not stored in these objects: they are read from the map's Content() and
 * a geometry built anew at each question, so answers follow the map as it changes.
 */
#include "karnaugh_accessible.h"

#include "karnaugh_map.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace {

// "a=1 b=0": COUNT variables from FIRST at Gray position INDEX.
QString AxisValues(const std::string &variables, int first, int count, int index)
{
    QStringList parts;
    // The first variable of the axis is the highest bit of the code. With variables "ab" and a
    // code of 2 (binary 10), j = 0 shifts by 1 and gives a=1, j = 1 shifts by 0 and gives b=0. A
    // COUNT of 0 gives an empty text, which the cell's name allows for.
    const int code = KarnaughGeometry::GrayCode(index);
    for (int j = 0; j < count; ++j)
        parts << QStringLiteral("%1=%2").arg(QLatin1Char(variables[std::size_t(first + j)])).arg((code >> (count - 1 - j)) & 1);
    return parts.join(QLatin1Char(' '));
}

KarnaughGeometry GeometryOf(const TKarnaughMap &map)
{
    // Built from the current number of variables and the widget's current size, so it must not be
    // kept across a change of either.
    return KarnaughGeometry(int(map.Content().variables.size()), QSizeF(map.size()));
}

// One square of the map. It is no QObject and has no children; its parent is the table that Qt
// returns for the map.
class KarnaughCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    KarnaughCell(TKarnaughMap *map, int row, int column) : map_(map), row_(row), column_(column) {}

    bool isValid() const override
    {
        // A cell can outlast what it describes: the map may be destroyed, or may now have fewer
        // variables and so fewer rows or columns. text() and rect() ask this before they touch the
        // map.
        return map_ && row_ < GeometryOf(*map_).Rows() && column_ < GeometryOf(*map_).Columns();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return map_ ? map_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(map_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return QString();
        const KarnaughGeometry geometry = GeometryOf(*map_);
        const std::uint64_t tableRow = geometry.RowOf(0, row_, column_);
        const KarnaughContent &content = map_->Content();
        // Bit r of each mask belongs to row r of the truth table. The don't-care mask is looked at
        // first, so a bit set in both reads "X": for table row 5, bit 5 of dontCares decides
        // before bit 5 of values.
        const char digit = (content.dontCares >> tableRow) & 1 ? 'X' : (content.values >> tableRow) & 1 ? '1' : '0';
        const QString value = QString(QLatin1Char(digit));
        if (t == QAccessible::Value)
            return value;
        const std::string &variables = map_->Content().variables;
        const QString row = AxisValues(variables, 0, geometry.RowVariables(), row_);
        const QString column = AxisValues(variables, geometry.RowVariables(), geometry.ColumnVariables(), column_);
        // The value comes first, then the row's variables and the column's: "1, a=0 b=1, c=1 d=0".
        // Where no variable runs along the rows, that part and its comma are left out.
        return row.isEmpty() ? value + QStringLiteral(", ") + column : value + QStringLiteral(", ") + row + QStringLiteral(", ") + column;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = GeometryOf(*map_).Cell(0, row_, column_).toAlignedRect();
        // Screen readers expect screen coordinates, while the geometry works in the widget's own.
        // toAlignedRect rounds outwards, so the whole cell is covered.
        return QRect(map_->mapToGlobal(local.topLeft()), local.size());
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the table cell part lies at another address than
        // the object, and a void pointer cannot correct that later.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<TKarnaughMap> map_;
    int row_, column_;
};

class KarnaughTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit KarnaughTable(TKarnaughMap *map) : QAccessibleWidget(map, QAccessible::Table, QStringLiteral("Karnaugh map")) {}

    ~KarnaughTable() override
    {
        // The cells were registered with Qt, so they are deleted through it, by id.
        for (const auto &[index, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        // Cells are numbered row by row: with 4 columns, index 6 is row 1, column 2. An empty
        // table has a childCount of 0, so the range test also keeps the division from a column
        // count of zero.
        return index >= 0 && index < childCount() ? cellAt(index / columnCount(), index % columnCount()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // tableCellInterface() is not a const method, hence the cast. The sum undoes child(): row
        // 1, column 2 of 4 columns is 6 again.
        const auto *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        // Other interfaces come from the widget's base class, unlike in a cell, which has just the
        // one.
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        const int index = row * columnCount() + column;
        auto found = cells_.find(index);
        if (found == cells_.end())
            found = cells_.emplace(index, QAccessible::registerAccessibleInterface(new KarnaughCell(map(), row, column))).first;
        return QAccessible::accessibleInterface(found->second);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        const KarnaughGeometry geometry = GeometryOf(*map());
        // The row takes the first variables of the list, and the column's begin right after them.
        return AxisValues(map()->Content().variables, geometry.RowVariables(), geometry.ColumnVariables(), column);
    }
    QString rowDescription(int row) const override
    {
        return AxisValues(map()->Content().variables, 0, GeometryOf(*map()).RowVariables(), row);
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Drawn() ? GeometryOf(*map()).Columns() : 0; }
    int rowCount() const override { return Drawn() ? GeometryOf(*map()).Rows() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // The map has no selection: requests to select are refused, and the questions about it answer
    // with none.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Holds because the factory checks the class name before it makes a table.
    TKarnaughMap *map() const { return static_cast<TKarnaughMap *>(widget()); }
    // A map with no variables, or more than KarnaughMaxVariables, counts as a table of 0 x 0:
    // rowCount and columnCount then build no geometry, and cellAt refuses every position.
    bool Drawn() const
    {
        const std::size_t n = map()->Content().variables.size();
        return n > 0 && n <= std::size_t(KarnaughMaxVariables);
    }

    // Mutable because cells are made inside cellAt, which Qt declares const.
    mutable std::map<int, QAccessible::Id> cells_;
};

QAccessibleInterface *KarnaughFactory(const QString &className, QObject *object)
{
    // The class is matched by its name as text, so renaming TKarnaughMap means changing it here
    // too; the compiler would not notice. Null for other classes lets Qt go on to its other
    // factories.
    if (className == QLatin1String("TKarnaughMap") && object && object->isWidgetType())
        return new KarnaughTable(static_cast<TKarnaughMap *>(object));
    return nullptr;
}

} // namespace

void InstallKarnaughAccessibility()
{
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(KarnaughFactory);
        return true;
    }();
    (void)installed;
}
