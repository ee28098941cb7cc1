// The truth table as a Qt model: a "Value" column, one column per variable,
// and the step columns when they are shown (one per subformula, titled with
// its bracketed text), last so that the variables stay in view. The model
// keeps no row data; each row is recomputed from its index through the
// engine (a small cache serves the rows on screen), so it can show rows that
// the calculator thread has not reached yet.
//
// A Qt view keeps per-row state in its header (bytes per row, an int of rows
// and an int of pixels), so the model never shows it the whole table: it
// presents one page of rows starting at a 64-bit first row that the view
// moves. The view's rows are always the rows on screen.
//
// An argument's table has a value column per premise and one for the
// conclusion in place of "Value", each titled by its formula's text; the
// rows where every premise holds are bold, and of those the counterexamples
// (the conclusion false) are in the mark colour and named so in their tool
// tip and accessible description, not by the colour alone.
#pragma once

#include "formula/reading.h"
#include "table/table_engine.h"

#include <QAbstractTableModel>
#include <QColor>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultModel(QObject *parent = nullptr);

    // A new table without rows; a null engine gives no columns either.
    void Reset(std::shared_ptr<const TableEngine> engine);
    // A new argument's table without rows: ENGINES are the premises' and
    // then the conclusion's (at least one, over one variable list), TITLES
    // their texts.
    void ResetArgument(std::vector<std::shared_ptr<const TableEngine>> engines, std::vector<std::string> titles);
    bool Argument() const { return argument_; }
    // The value columns' engines and titles: the formula's alone and
    // "Value", or an argument's.
    const std::vector<std::shared_ptr<const TableEngine>> &Formulas() const { return formulas_; }
    const std::vector<std::string> &Titles() const { return titles_; }
    int ValueColumns() const { return static_cast<int>(formulas_.size()); }
    // The colour of the counterexample rows.
    void SetMarkColour(const QColor &colour) { markColour_ = colour; }
    // Rows [0, count) are computed; count only grows.
    void SetComputedRows(std::uint64_t count);
    std::uint64_t ComputedRows() const { return computed_; }
    // Shows the rows up to ROW too, before the computing reaches them.
    void ShowRowsTo(std::uint64_t row);
    // The rows the table holds: the computed ones and those shown ahead.
    std::uint64_t ShownRows() const { return std::max(computed_, reached_); }
    // The table's engine: the formula's, or the first of an argument's.
    const std::shared_ptr<const TableEngine> &Engine() const { return engine_; }
    // The step columns, put in after the variables (none to take them
    // out); the rows keep their places.
    void SetStepColumns(std::vector<StepColumn> columns);
    const std::vector<StepColumn> &StepColumns() const { return stepColumns_; }

    // The page: how many rows it holds at most, and its first table row,
    // kept between 0 and LastFirstRow() so that the page stays full.
    void SetPageRows(int rows);
    int PageRows() const { return pageRows_; }
    void SetFirstRow(std::uint64_t row);
    std::uint64_t FirstRow() const { return first_; }
    std::uint64_t LastFirstRow() const;
    // The table row that a model row shows.
    std::uint64_t TableRow(int modelRow) const { return first_ + static_cast<std::uint64_t>(modelRow); }
    // The model row that shows a table row, if the page holds it.
    std::optional<int> PageRow(std::uint64_t tableRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int PresentedRows(std::uint64_t shown, int pageRows) const;
    void Resize(std::uint64_t computed, std::uint64_t reached, int pageRows);
    int StepIndex(int column) const; // index among the step columns, or -1
    void PageChanged();
    void SetFormulas(std::vector<std::shared_ptr<const TableEngine>> engines, std::vector<std::string> titles,
                     bool argument);
    bool Value(std::uint64_t row, std::size_t formula) const;
    QVariant RowMark(std::uint64_t row, int role) const;
    QString ArgumentTitle(int section) const;
    bool StepValue(std::uint64_t row, std::size_t column) const;

    std::shared_ptr<const TableEngine> engine_;
    std::vector<std::shared_ptr<const TableEngine>> formulas_; // of the value columns
    std::vector<std::string> titles_;
    bool argument_ = false;
    QColor markColour_{176, 0, 0};
    std::uint64_t computed_ = 0;
    std::uint64_t reached_ = 0; // rows up to here shown ahead of the computing
    std::uint64_t first_ = 0;
    int pageRows_ = 1;
    mutable std::uint64_t cacheFirst_ = 0;
    mutable std::uint64_t cacheRows_ = 0;
    mutable std::vector<std::uint64_t> cacheWords_; // CacheRows / 64 words a value column
    std::vector<StepColumn> stepColumns_;
    std::vector<std::size_t> steps_; // their program steps
    mutable std::uint64_t stepCacheFirst_ = 0;
    mutable std::uint64_t stepCacheRows_ = 0;
    mutable std::vector<std::uint64_t> stepCacheWords_;
};
