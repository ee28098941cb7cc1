#include "result_model.h"

#include <algorithm>

namespace {

constexpr std::uint64_t CacheRows = 4096; // a whole number of words
constexpr std::uint64_t StepCacheRows = 256; // a few pages' worth, however many steps

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent), cacheWords_(CacheRows / 64) {}

void ResultModel::Reset(std::shared_ptr<const TableEngine> engine)
{
    beginResetModel();
    engine_ = std::move(engine);
    computed_ = first_ = 0;
    cacheRows_ = stepCacheRows_ = 0;
    stepColumns_.clear();
    steps_.clear();
    endResetModel();
}

void ResultModel::SetStepColumns(std::vector<StepColumn> columns)
{
    if (!engine_ || (columns.empty() && stepColumns_.empty())) return;
    if (!stepColumns_.empty()) {
        beginRemoveColumns({}, 1, static_cast<int>(stepColumns_.size()));
        stepColumns_.clear();
        steps_.clear();
        endRemoveColumns();
    }
    if (columns.empty()) return;
    beginInsertColumns({}, 1, static_cast<int>(columns.size()));
    stepColumns_ = std::move(columns);
    for (const StepColumn &column : stepColumns_) steps_.push_back(column.step);
    stepCacheRows_ = 0;
    stepCacheWords_.assign(steps_.size() * StepCacheRows / 64, 0);
    endInsertColumns();
}

void ResultModel::SetComputedRows(std::uint64_t count)
{
    if (count > computed_) ResizePage(count, pageRows_);
}

void ResultModel::SetPageRows(int rows)
{
    ResizePage(computed_, std::max(rows, 1));
}

// The rows on show grow or shrink at the end of the page; a page that would
// run past the last row moves up instead.
void ResultModel::ResizePage(std::uint64_t computed, int pageRows)
{
    const int before = rowCount(), after = PresentedRows(computed, pageRows);
    if (after > before) beginInsertRows({}, before, after - 1);
    if (after < before) beginRemoveRows({}, after, before - 1);
    computed_ = computed;
    pageRows_ = pageRows;
    const std::uint64_t first = std::min(first_, LastFirstRow());
    const bool moved = first != first_;
    first_ = first;
    if (after > before) endInsertRows();
    if (after < before) endRemoveRows();
    if (moved) PageChanged();
}

void ResultModel::SetFirstRow(std::uint64_t row)
{
    row = std::min(row, LastFirstRow());
    if (row == first_) return;
    first_ = row;
    PageChanged();
}

void ResultModel::PageChanged()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

std::uint64_t ResultModel::LastFirstRow() const
{
    const auto page = static_cast<std::uint64_t>(pageRows_);
    return computed_ > page ? computed_ - page : 0;
}

std::optional<int> ResultModel::PageRow(std::uint64_t tableRow) const
{
    const std::uint64_t offset = tableRow - first_; // above the page: unsigned wrap
    if (offset >= static_cast<std::uint64_t>(rowCount())) return std::nullopt;
    return static_cast<int>(offset);
}

int ResultModel::PresentedRows(std::uint64_t computed, int pageRows) const
{
    const std::uint64_t first = std::min(first_, computed > static_cast<std::uint64_t>(pageRows)
                                                     ? computed - static_cast<std::uint64_t>(pageRows) : 0);
    return static_cast<int>(std::min(static_cast<std::uint64_t>(pageRows), computed - first));
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PresentedRows(computed_, pageRows_);
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !engine_ ? 0 : engine_->VariableCount() + 1 + static_cast<int>(stepColumns_.size());
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const std::uint64_t row = TableRow(index.row());
    if (index.column() == 0) return Value(row) ? QStringLiteral("True") : QStringLiteral("False");
    const int steps = static_cast<int>(stepColumns_.size());
    if (index.column() <= steps)
        return StepValue(row, static_cast<std::size_t>(index.column() - 1)) ? QStringLiteral("T") : QStringLiteral("F");
    // Row k has variable i false exactly when bit n-1-i of k is set.
    const int n = engine_->VariableCount(), i = index.column() - 1 - steps;
    return (row >> (n - 1 - i)) & 1 ? QStringLiteral("F") : QStringLiteral("T");
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount()) return {};
    if (section == 0) return QStringLiteral("Value");
    const auto steps = static_cast<int>(stepColumns_.size());
    if (section <= steps) return Latin1(stepColumns_[static_cast<std::size_t>(section - 1)].title);
    return QString(QLatin1Char(engine_->VariableList()[static_cast<std::size_t>(section - 1 - steps)]));
}

Qt::ItemFlags ResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ResultModel::Value(std::uint64_t row) const
{
    if (row - cacheFirst_ >= cacheRows_) { // also below the cache: unsigned wrap
        cacheFirst_ = row - row % CacheRows;
        cacheRows_ = std::min(CacheRows, engine_->RowCount() - cacheFirst_);
        engine_->Compute(cacheFirst_, cacheRows_, cacheWords_.data());
    }
    const std::uint64_t j = row - cacheFirst_;
    return (cacheWords_[j / 64] >> (j % 64)) & 1;
}

bool ResultModel::StepValue(std::uint64_t row, std::size_t column) const
{
    if (row - stepCacheFirst_ >= stepCacheRows_) { // also below the cache: unsigned wrap
        stepCacheFirst_ = row - row % StepCacheRows;
        stepCacheRows_ = std::min(StepCacheRows, engine_->RowCount() - stepCacheFirst_);
        engine_->ComputeSteps(stepCacheFirst_, stepCacheRows_, steps_, stepCacheWords_.data());
    }
    const std::uint64_t j = row - stepCacheFirst_, words = (stepCacheRows_ + 63) / 64;
    return (stepCacheWords_[column * words + j / 64] >> (j % 64)) & 1;
}
