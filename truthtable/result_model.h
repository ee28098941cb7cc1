// The truth table as a Qt model: a "Value" column and one column per
// variable, one row per computed valuation. The model keeps no row data; each
// row is recomputed from its index through the engine (a small cache serves
// the rows on screen).
//
// Qt's views hold at most an int of rows, and their header length in pixels
// is an int too. Up to the direct limit every computed row is a model row.
// Beyond it the model is paged: it presents a page of rows starting at a
// 64-bit first row that the view moves.
#pragma once

#include "table_engine.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <vector>

class ResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultModel(QObject *parent = nullptr);

    // A new table without rows; a null engine gives no columns either.
    void Reset(std::shared_ptr<const TableEngine> engine);
    // Rows [0, count) are computed; count only grows.
    void SetComputedRows(std::uint64_t count);
    std::uint64_t ComputedRows() const { return computed_; }
    const std::shared_ptr<const TableEngine> &Engine() const { return engine_; }

    // How many rows may be model rows before the model pages.
    void SetDirectLimit(std::uint64_t rows);
    bool Paged() const { return computed_ > directLimit_; }
    // Paged: the page's length and its first row (clamped to a full page).
    void SetPageRows(int rows);
    void SetFirstRow(std::uint64_t row);
    std::uint64_t FirstRow() const { return first_; }
    std::uint64_t LastFirstRow() const;
    int PageRows() const { return pageRows_; }
    // The table row that a model row shows.
    std::uint64_t TableRow(int modelRow) const { return first_ + static_cast<std::uint64_t>(modelRow); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool Value(std::uint64_t row) const;
    int PresentedRows() const;

    std::shared_ptr<const TableEngine> engine_;
    std::uint64_t computed_ = 0;
    std::uint64_t directLimit_ = std::uint64_t{1} << 24;
    std::uint64_t first_ = 0;
    int pageRows_ = 64;
    mutable std::uint64_t cacheFirst_ = 0;
    mutable std::uint64_t cacheRows_ = 0;
    mutable std::vector<std::uint64_t> cacheWords_;
};
