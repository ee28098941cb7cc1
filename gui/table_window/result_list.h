// The table part of the All Combinations window: a read-only table view over
// a page of a ResultModel, rows selected whole, and a scroller of its own that
// moves the page's 64-bit first row over the whole table. The wheel and the
// navigation keys walk the whole table too. The list keeps the current row
// and the selection (one run of rows: a click, Shift with a click or a
// navigation key, Ctrl+A) as table rows, and marks them on whatever page
// holds them. Tab leaves the list.
#pragma once

#include "result_model.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QTableView;
class QWheelEvent;

// A run of table rows.
struct RowSpan {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
    bool operator==(const RowSpan &) const = default;
};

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
    // A new argument's table without rows (see ResultModel): each value
    // column as wide as its title, from 70 up to a limit.
    void ResetArgument(std::vector<std::shared_ptr<const TableEngine>> engines, std::vector<std::string> titles);
    void SetComputedRows(std::uint64_t count);
    // Shows the step columns after the variables, each as wide as its title
    // (up to a limit), or none.
    void SetStepColumns(std::vector<StepColumn> columns);
    // Brings any row of the table into view, computed yet or not, and makes
    // it the current and the only selected row.
    void GoToRow(std::uint64_t row);
    // Makes ROW current and selects the rows from the selection's anchor to it.
    void ExtendTo(std::uint64_t row);
    // Selects every row the table holds.
    void SelectAll();
    // The current table row and the selected rows, also while off the page.
    std::optional<std::uint64_t> CurrentRow() const { return currentRow_; }
    std::optional<RowSpan> Selection() const;

signals:
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTable();
    void createScroller();
    void Restart();
    int TitleWidth(int column, int least) const;
    void ScrollerAction(int action);
    void ScrollTo(std::uint64_t first);
    void UpdateScroller();
    void UpdatePageRows();
    void ShowMarks();
    void CurrentChanged(const QModelIndex &current);
    void SelectionChanged();
    void Select(std::uint64_t anchor, std::uint64_t row);
    void ShowRow(std::uint64_t row);
    bool ShiftClick(const QMouseEvent &event);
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
    std::optional<std::uint64_t> anchor_;  // the selection runs from here
    std::optional<std::uint64_t> selectEnd_; // to here (either side)
    int currentColumn_ = 0;
    bool showingMarks_ = false; // the view's marks change for the page, not the user
};
