/*
 * Presents an engine's truth table to Qt views, working out each cell from its row number. Reset
 * installs an engine with no rows, and SetComputedRows then announces rows as they become
 * available. Up to the direct limit model rows and table rows are counted alike; past it only a
 * page starting at first_ is presented. The Value column is read through a cache of one block of
 * rows.
 */
#include "result_model.h"

#include <algorithm>

namespace {

constexpr std::uint64_t CacheRows = 4096; // a whole number of words

} // namespace

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent), cacheWords_(CacheRows / 64) {}

void ResultModel::Reset(std::shared_ptr<const TableEngine> engine)
{
    beginResetModel();
    engine_ = std::move(engine);
    computed_ = first_ = 0;
    // An empty cache forces the next Value call to compute, so no bits of the previous engine
    // survive.
    cacheRows_ = 0;
    endResetModel();
}

void ResultModel::SetComputedRows(std::uint64_t count)
{
    if (count <= computed_) return;
    if (count <= directLimit_) {
        beginInsertRows({}, static_cast<int>(computed_), static_cast<int>(count - 1));
        computed_ = count;
        endInsertRows();
    } else if (!Paged()) {
        // The row count can shrink here, from 90 rows to a page of 64 for instance, which an
        // insertion cannot express.
        beginResetModel(); // from every row to a page of them
        computed_ = count;
        first_ = 0;
        endResetModel();
    } else {
        computed_ = count; // the page on show does not change
    }
}

void ResultModel::SetDirectLimit(std::uint64_t rows)
{
    beginResetModel();
    directLimit_ = std::max<std::uint64_t>(rows, 1);
    first_ = std::min(first_, LastFirstRow());
    endResetModel();
}

void ResultModel::SetPageRows(int rows)
{
    rows = std::max(rows, 1);
    if (rows == pageRows_) return;
    if (!Paged()) {
        pageRows_ = rows;
        return;
    }
    beginResetModel();
    pageRows_ = rows;
    // A longer page lowers the last first row: with 1000 rows computed, going from 64 to 100 moves
    // it from 936 to 900.
    first_ = std::min(first_, LastFirstRow());
    endResetModel();
}

void ResultModel::SetFirstRow(std::uint64_t row)
{
    row = std::min(row, LastFirstRow());
    if (!Paged() || row == first_) return;
    first_ = row;
    // The clamp keeps the page full, so only cell contents change and no reset is needed.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::uint64_t ResultModel::LastFirstRow() const
{
    const auto page = static_cast<std::uint64_t>(pageRows_);
    // The test keeps the unsigned subtraction from wrapping when fewer rows than a page exist.
    return computed_ > page ? computed_ - page : 0;
}

int ResultModel::PresentedRows() const
{
    if (!Paged()) return static_cast<int>(computed_);
    return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(pageRows_), computed_ - first_));
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PresentedRows();
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !engine_ ? 0 : engine_->VariableCount() + 1;
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const std::uint64_t row = TableRow(index.row());
    if (index.column() == 0) return Value(row) ? QStringLiteral("True") : QStringLiteral("False");
    // Row k has variable i false exactly when bit n-1-i of k is set.
    const int n = engine_->VariableCount(), i = index.column() - 1;
    // With three variables row 5 is binary 101, so the cells read F, T, F.
    return (row >> (n - 1 - i)) & 1 ? QStringLiteral("F") : QStringLiteral("T");
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount()) return {};
    if (section == 0) return QStringLiteral("Value");
    return QString(QLatin1Char(engine_->VariableList()[static_cast<std::size_t>(section - 1)]));
}

Qt::ItemFlags ResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ResultModel::Value(std::uint64_t row) const
{
    if (row - cacheFirst_ >= cacheRows_) { // also below the cache: unsigned wrap
        // Blocks start at multiples of CacheRows: row 5000 loads the block from 4096 and is then
        // bit 8 of word 14.
        cacheFirst_ = row - row % CacheRows;
        // The last block is cut at the table's end, so a table of 256 rows caches just 256.
        cacheRows_ = std::min(CacheRows, engine_->RowCount() - cacheFirst_);
        engine_->Compute(cacheFirst_, cacheRows_, cacheWords_.data());
    }
    const std::uint64_t j = row - cacheFirst_;
    return (cacheWords_[j / 64] >> (j % 64)) & 1;
}
