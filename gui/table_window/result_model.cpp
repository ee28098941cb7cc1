/*
 * Presents one page of a possibly huge table: model row r stands for table row first_ + r, and a
 * cell is worked out when the view asks for it. Both kinds of table are set up through
 * SetFormulas. A change of length or page size goes through Resize, which announces inserted or
 * removed rows, while scrolling only moves first_ and reports changed data. Value and StepValue
 * answer from bit caches that they refill through the engines, so these const reads write members
 * and must stay on one thread.
 */
#include "result_model.h"

#include <QFont>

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
    // A null engine leaves this list empty; the title is then never read, since ValueColumns()
    // counts formulas and not titles.
    std::vector<std::shared_ptr<const TableEngine>> formulas;
    if (engine) formulas.push_back(std::move(engine));
    SetFormulas(std::move(formulas), {"Value"}, false);
}

void ResultModel::ResetArgument(std::vector<std::shared_ptr<const TableEngine>> engines,
                                std::vector<std::string> titles)
{
    SetFormulas(std::move(engines), std::move(titles), true);
}

void ResultModel::SetFormulas(std::vector<std::shared_ptr<const TableEngine>> engines,
                              std::vector<std::string> titles, bool argument)
{
    beginResetModel();
    // Copied out before the next line moves the list away.
    engine_ = engines.empty() ? nullptr : engines.front();
    formulas_ = std::move(engines);
    titles_ = std::move(titles);
    argument_ = argument;
    cacheWords_.assign(std::max<std::size_t>(formulas_.size(), 1) * CacheRows / 64, 0);
    computed_ = reached_ = first_ = 0;
    // With zero rows both caches miss on the next read, whatever their first row, so no value of
    // the old table survives.
    cacheRows_ = stepCacheRows_ = 0;
    stepColumns_.clear();
    steps_.clear();
    endResetModel();
}

void ResultModel::SetStepColumns(std::vector<StepColumn> columns)
{
    if (!engine_ || (columns.empty() && stepColumns_.empty())) return;
    const int firstStep = ValueColumns() + engine_->VariableCount();
    // Taking out and putting in are two separate changes, each between its own begin and end call,
    // so that the view's column count is right in between.
    if (!stepColumns_.empty()) {
        beginRemoveColumns({}, firstStep, firstStep + static_cast<int>(stepColumns_.size()) - 1);
        stepColumns_.clear();
        steps_.clear();
        endRemoveColumns();
    }
    if (columns.empty()) return;
    beginInsertColumns({}, firstStep, firstStep + static_cast<int>(columns.size()) - 1);
    stepColumns_ = std::move(columns);
    for (const StepColumn &column : stepColumns_) steps_.push_back(column.step);
    // The cached words belong to the old steps, so the next read must refill them. The buffer gets
    // 256 / 64 = 4 words a step, the most that a block can need.
    stepCacheRows_ = 0;
    stepCacheWords_.assign(steps_.size() * StepCacheRows / 64, 0);
    endInsertColumns();
}

void ResultModel::SetComputedRows(std::uint64_t count)
{
    if (count > computed_) Resize(count, reached_, pageRows_);
}

void ResultModel::ShowRowsTo(std::uint64_t row)
{
    // reached_ is a count and not an index: to show row 9 it must be 10.
    if (engine_ && engine_->Ok() && row < engine_->RowCount() && row + 1 > ShownRows())
        Resize(computed_, row + 1, pageRows_);
}

void ResultModel::SetPageRows(int rows)
{
    Resize(computed_, reached_, std::max(rows, 1));
}

// The rows on show grow or shrink at the end of the page; a page that would
// run past the last row moves up instead.
void ResultModel::Resize(std::uint64_t computed, std::uint64_t reached, int pageRows)
{
    // Both counts are taken before a member changes, since rowCount() reads the members and Qt
    // wants the begin call while the old state holds. With 100 rows shown, first_ at 90 and the
    // page going from 10 to 20 rows, ten rows are inserted and first_ drops to 80.
    const int before = rowCount(), after = PresentedRows(std::max(computed, reached), pageRows);
    if (after > before) beginInsertRows({}, before, after - 1);
    if (after < before) beginRemoveRows({}, after, before - 1);
    computed_ = computed;
    reached_ = reached;
    pageRows_ = pageRows;
    // Must follow the assignments above, as LastFirstRow() works from the new members.
    const std::uint64_t first = std::min(first_, LastFirstRow());
    const bool moved = first != first_;
    first_ = first;
    if (after > before) endInsertRows();
    if (after < before) endRemoveRows();
    // Sent after the insertion or removal is closed; the rows that stayed now show other table
    // rows.
    if (moved) PageChanged();
}

void ResultModel::SetFirstRow(std::uint64_t row)
{
    // While first_ is within this limit, the row count is the smaller of page and shown rows
    // wherever the page stands, so a move needs no insert or remove calls.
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
    return ShownRows() > page ? ShownRows() - page : 0;
}

std::optional<int> ResultModel::PageRow(std::uint64_t tableRow) const
{
    // With first_ at 10, row 12 gives 2, and row 5 gives 2^64 - 5, which the next test turns away.
    const std::uint64_t offset = tableRow - first_; // above the page: unsigned wrap
    if (offset >= static_cast<std::uint64_t>(rowCount())) return std::nullopt;
    return static_cast<int>(offset);
}

int ResultModel::PresentedRows(std::uint64_t shown, int pageRows) const
{
    // The clamp keeps shown - first from wrapping below zero; the result is at most pageRows and
    // so fits an int.
    const std::uint64_t first = std::min(first_, shown > static_cast<std::uint64_t>(pageRows)
                                                     ? shown - static_cast<std::uint64_t>(pageRows) : 0);
    return static_cast<int>(std::min(static_cast<std::uint64_t>(pageRows), shown - first));
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PresentedRows(ShownRows(), pageRows_);
}

int ResultModel::StepIndex(int column) const
{
    // Value and variable columns come out negative here, not only as -1, so callers test for k >=
    // 0.
    const int k = column - ValueColumns() - engine_->VariableCount();
    return k < static_cast<int>(stepColumns_.size()) ? k : -1;
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !engine_ ? 0
                                        : ValueColumns() + engine_->VariableCount() + static_cast<int>(stepColumns_.size());
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::uint64_t row = TableRow(index.row());
    if (role != Qt::DisplayRole) return argument_ ? RowMark(row, role) : QVariant();
    if (index.column() < ValueColumns())
        return Value(row, static_cast<std::size_t>(index.column())) ? QStringLiteral("True") : QStringLiteral("False");
    if (const int k = StepIndex(index.column()); k >= 0)
        return StepValue(row, static_cast<std::size_t>(k)) ? QStringLiteral("T") : QStringLiteral("F");
    // Row k has variable i false exactly when bit n-1-i of k is set.
    const int n = engine_->VariableCount(), i = index.column() - ValueColumns();
    // With n = 3, row 5 is binary 101: variable 0 reads bit 2 and is F, variable 1 reads bit 1 and
    // is T, variable 2 reads bit 0 and is F. Row 0 has every variable true.
    return (row >> (n - 1 - i)) & 1 ? QStringLiteral("F") : QStringLiteral("T");
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without an engine columnCount() is 0, so every section ends here and engine_ is not used
    // below.
    if (orientation != Qt::Horizontal || section >= columnCount()) return {};
    if (argument_ && role == Qt::ToolTipRole && section < ValueColumns())
        return section + 1 < ValueColumns() ? QStringLiteral("Premise %1").arg(section + 1) : QStringLiteral("Conclusion");
    if (role != Qt::DisplayRole) return {};
    if (argument_ && section < ValueColumns()) return ArgumentTitle(section);
    if (section < ValueColumns()) return Latin1(titles_[static_cast<std::size_t>(section)]);
    if (const int k = StepIndex(section); k >= 0) return Latin1(stepColumns_[static_cast<std::size_t>(k)].title);
    return QString(QLatin1Char(engine_->VariableList()[static_cast<std::size_t>(section - ValueColumns())]));
}

// An argument's value columns read apart from its variables: "Premise 1: p>q",
// "Conclusion: p". The files keep the command line's titles, the formulas alone.
QString ResultModel::ArgumentTitle(int section) const
{
    const QString formula = Latin1(titles_[static_cast<std::size_t>(section)]);
    // The number goes in before the formula, so that a percent sign with a digit in the formula's
    // text is not taken for a placeholder.
    return section + 1 < ValueColumns() ? QStringLiteral("Premise %1: %2").arg(section + 1).arg(formula)
                                        : QStringLiteral("Conclusion: ") + formula;
}

Qt::ItemFlags ResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ResultModel::Value(std::uint64_t row, std::size_t formula) const
{
    if (row - cacheFirst_ >= cacheRows_) { // also below the cache: unsigned wrap
        // Blocks start at multiples of 4096, hence on a word boundary, and the last one is cut at
        // the table's end. ROW must be below RowCount(), or the subtraction could wrap.
        cacheFirst_ = row - row % CacheRows;
        cacheRows_ = std::min(CacheRows, engine_->RowCount() - cacheFirst_);
        for (std::size_t f = 0; f < formulas_.size(); ++f)
            formulas_[f]->Compute(cacheFirst_, cacheRows_, cacheWords_.data() + f * (CacheRows / 64));
    }
    const std::uint64_t j = row - cacheFirst_;
    // Row 5000 lies in the block from 4096: j is 904, which is word 14, bit 8; for formula 1 that
    // is word 64 + 14 = 78. The stride stays 64 words even for a short block.
    return (cacheWords_[formula * (CacheRows / 64) + j / 64] >> (j % 64)) & 1;
}

// Bold where every premise holds; a counterexample also in the mark colour,
// and named.
QVariant ResultModel::RowMark(std::uint64_t row, int role) const
{
    // The conclusion is the last formula, so there must be at least one. Without premises the loop
    // finds nothing false and every row is marked.
    const std::size_t conclusion = formulas_.size() - 1;
    for (std::size_t f = 0; f < conclusion; ++f)
        if (!Value(row, f)) return {};
    const bool counterexample = !Value(row, conclusion);
    switch (role) {
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::ForegroundRole: return counterexample ? QVariant(markColour_) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return counterexample ? QStringLiteral("Counterexample: every premise true, the conclusion false")
                              : QStringLiteral("Every premise true");
    default: return {};
    }
}

bool ResultModel::StepValue(std::uint64_t row, std::size_t column) const
{
    if (row - stepCacheFirst_ >= stepCacheRows_) { // also below the cache: unsigned wrap
        stepCacheFirst_ = row - row % StepCacheRows;
        stepCacheRows_ = std::min(StepCacheRows, engine_->RowCount() - stepCacheFirst_);
        engine_->ComputeSteps(stepCacheFirst_, stepCacheRows_, steps_, stepCacheWords_.data());
    }
    // Here the stride follows the rows computed, unlike in Value: a full block of 256 rows has 4
    // words a step, but a table of 8 rows has 1, so step 2 starts at word 2 and not at word 8.
    const std::uint64_t j = row - stepCacheFirst_, words = (stepCacheRows_ + 63) / 64;
    return (stepCacheWords_[column * words + j / 64] >> (j % 64)) & 1;
}
