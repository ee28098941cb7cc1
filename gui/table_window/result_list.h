// The table part of the All Combinations window: a read-only table view over
// a page of a ResultModel, rows selected whole, and a scroller of its own that
// moves the page's 64-bit first row over the whole table. The wheel and the
// navigation keys walk the whole table too. The list keeps the selected and
// the current row as table rows, and marks them on whatever page holds them.
#pragma once

#include "result_model.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QKeyEvent;
class QScrollBar;
class QTableView;
class QWheelEvent;

class ResultListView : public QWidget {
    Q_OBJECT

public:
    explicit ResultListView(QWidget *parent = nullptr);

    ResultModel *Model() const { return model_; }
    QTableView *Table() const { return table_; }
    // Shown while the table has more rows than the page.
    QScrollBar *Scroller() const { return scroller_; }

    // A new table without rows: "Value" 70 pixels, each variable 40 pixels.
    void Reset(std::shared_ptr<const TableEngine> engine);
    void SetComputedRows(std::uint64_t count);
    // Shows the step columns after "Value", each as wide as its title (up
    // to a limit), or none.
    void SetStepColumns(std::vector<StepColumn> columns);
    // Brings a computed row into view and makes it the current and selected row.
    void GoToRow(std::uint64_t row);
    // The current and the selected table row, also while off the page.
    std::optional<std::uint64_t> CurrentRow() const { return currentRow_; }
    std::optional<std::uint64_t> SelectedRow() const { return selectedRow_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTable();
    void createScroller();
    void ScrollerAction(int action);
    void ScrollTo(std::uint64_t first);
    void UpdateScroller();
    void UpdatePageRows();
    void ShowMarks();
    void CurrentChanged(const QModelIndex &current);
    void SelectionChanged();
    void KeepCurrentOnFocus();
    bool NavigationKey(const QKeyEvent &event);
    void Wheel(const QWheelEvent &event);
    int SliderValue(std::uint64_t first) const;
    std::uint64_t FirstFromSlider(int value) const;

    ResultModel *model_ = nullptr;
    QTableView *table_ = nullptr;
    QScrollBar *scroller_ = nullptr;
    int wheelRemainder_ = 0;
    std::optional<std::uint64_t> currentRow_;
    std::optional<std::uint64_t> selectedRow_;
    int currentColumn_ = 0;
    bool showingMarks_ = false; // the view's marks change for the page, not the user
};
