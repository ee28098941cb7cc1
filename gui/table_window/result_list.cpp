#include "result_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int ValueColumnWidth = 70;
constexpr int VariableColumnWidth = 40;
constexpr int WidestStepColumn = 240;
constexpr int SliderSteps = 1 << 30; // the scroller's int range; rows map onto it

std::uint64_t Scale(std::uint64_t value, std::uint64_t to, std::uint64_t from)
{
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(value) * to / from);
}

} // namespace

ResultListView::ResultListView(QWidget *parent) : QWidget(parent)
{
    model_ = new ResultModel(this);
    createTable();
    createScroller();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(scroller_);
}

void ResultListView::createTable()
{
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("ResultTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the page always fits
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false); // Tab goes on to the window's buttons
    table_->setAccessibleName(QStringLiteral("Truth table"));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &ResultListView::CurrentChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultListView::SelectionChanged);
}

void ResultListView::createScroller()
{
    scroller_ = new QScrollBar(Qt::Vertical, this);
    scroller_->setObjectName(QStringLiteral("RowScroller"));
    scroller_->setSingleStep(1);
    scroller_->setAccessibleName(QStringLiteral("Rows of the table"));
    scroller_->hide();
    connect(scroller_, &QAbstractSlider::actionTriggered, this, &ResultListView::ScrollerAction);
}

void ResultListView::Reset(std::shared_ptr<const TableEngine> engine)
{
    model_->Reset(std::move(engine));
    Restart();
}

void ResultListView::ResetArgument(std::vector<std::shared_ptr<const TableEngine>> engines,
                                   std::vector<std::string> titles)
{
    model_->ResetArgument(std::move(engines), std::move(titles));
    Restart();
}

// A column as wide as its title, from LEAST up to a limit.
int ResultListView::TitleWidth(int column, int least) const
{
    const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return std::clamp(table_->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 12, least,
                      WidestStepColumn);
}

// No row current or selected, the columns at their first widths.
void ResultListView::Restart()
{
    currentRow_ = anchor_ = selectEnd_ = std::nullopt;
    currentColumn_ = 0;
    const int values = model_->ValueColumns();
    for (int c = 0; c < values; ++c)
        table_->setColumnWidth(c, model_->Argument() ? TitleWidth(c, ValueColumnWidth) : ValueColumnWidth);
    for (int c = values; c < model_->columnCount(); ++c) table_->setColumnWidth(c, VariableColumnWidth);
    UpdatePageRows();
    UpdateScroller();
    emit selectionChanged();
}

void ResultListView::SetStepColumns(std::vector<StepColumn> columns)
{
    model_->SetStepColumns(std::move(columns));
    const int firstStep = model_->ValueColumns() + (model_->Engine() ? model_->Engine()->VariableCount() : 0);
    for (int c = model_->ValueColumns(); c < model_->columnCount(); ++c)
        table_->setColumnWidth(c, c < firstStep ? VariableColumnWidth : TitleWidth(c, VariableColumnWidth));
    ShowMarks();
}

void ResultListView::SetComputedRows(std::uint64_t count)
{
    model_->SetComputedRows(count);
    UpdateScroller();
}

void ResultListView::GoToRow(std::uint64_t row)
{
    model_->ShowRowsTo(row);
    if (row >= model_->ShownRows()) return;
    UpdateScroller(); // the table may have grown
    Select(row, row);
}

void ResultListView::ExtendTo(std::uint64_t row)
{
    if (row >= model_->ShownRows()) return;
    Select(anchor_.value_or(currentRow_.value_or(row)), row);
}

void ResultListView::SelectAll()
{
    if (model_->ShownRows() == 0) return;
    anchor_ = 0;
    selectEnd_ = model_->ShownRows() - 1;
    ShowMarks();
    emit selectionChanged();
}

std::optional<RowSpan> ResultListView::Selection() const
{
    if (!anchor_ || !selectEnd_) return std::nullopt;
    const auto [low, high] = std::minmax(*anchor_, *selectEnd_);
    return RowSpan{low, high - low + 1};
}

// ROW becomes current and the rows from ANCHOR to it the selection.
void ResultListView::Select(std::uint64_t anchor, std::uint64_t row)
{
    currentRow_ = selectEnd_ = row;
    anchor_ = anchor;
    ShowRow(row);
    emit selectionChanged();
}

// Scrolls as little as brings ROW onto the page, and marks the page.
void ResultListView::ShowRow(std::uint64_t row)
{
    const std::uint64_t first = model_->FirstRow();
    const auto page = static_cast<std::uint64_t>(model_->PageRows());
    if (row < first) ScrollTo(row);
    else if (row >= first + page) ScrollTo(row - page + 1);
    else ShowMarks();
}

// Puts the view's current index and selection on the model rows that now show
// the current table row and the selected ones, or clears them where the page
// holds none. One range at most: the cost does not grow with the selection.
void ResultListView::ShowMarks()
{
    const QScopedValueRollback guard(showingMarks_, true);
    QItemSelectionModel *marks = table_->selectionModel();
    const std::optional<int> current = currentRow_ ? model_->PageRow(*currentRow_) : std::nullopt;
    marks->setCurrentIndex(current ? model_->index(*current, currentColumn_) : QModelIndex(),
                           QItemSelectionModel::NoUpdate);
    const std::optional<RowSpan> selection = Selection();
    const std::uint64_t first = model_->FirstRow(), pageEnd = first + static_cast<std::uint64_t>(model_->rowCount());
    const std::uint64_t from = selection ? std::max(selection->first, first) : 0;
    const std::uint64_t to = selection ? std::min(selection->first + selection->count, pageEnd) : 0;
    if (from < to && model_->columnCount() > 0)
        marks->select(QItemSelection(model_->index(static_cast<int>(from - first), 0),
                                     model_->index(static_cast<int>(to - 1 - first), model_->columnCount() - 1)),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        marks->clearSelection();
}

// The user moved the current index (a click, a key the view handles itself).
void ResultListView::CurrentChanged(const QModelIndex &current)
{
    if (showingMarks_) return;
    currentRow_ = current.isValid() ? std::optional(model_->TableRow(current.row())) : std::nullopt;
    if (current.isValid()) currentColumn_ = current.column();
}

// The user changed the selection in the view: one whole row at most.
void ResultListView::SelectionChanged()
{
    if (showingMarks_) return;
    const QItemSelection selection = table_->selectionModel()->selection();
    anchor_ = selectEnd_ =
        selection.isEmpty() ? std::nullopt : std::optional(model_->TableRow(selection.first().top()));
    emit selectionChanged();
}

// A view that gains focus without a current index makes the first row on
// screen current; a current row off the page is not to be replaced so.
void ResultListView::KeepCurrentOnFocus()
{
    if (!currentRow_ || table_->currentIndex().isValid()) return;
    {
        const QScopedValueRollback guard(showingMarks_, true);
        table_->setCurrentIndex({}); // the view then counts its current index as set
    }
    ShowMarks();
}

void ResultListView::UpdateScroller()
{
    const std::uint64_t span = model_->LastFirstRow();
    scroller_->setVisible(span > 0);
    const QSignalBlocker blocker(scroller_);
    const int range = static_cast<int>(std::min<std::uint64_t>(span, SliderSteps));
    scroller_->setRange(0, range);
    const auto page = static_cast<std::uint64_t>(model_->PageRows());
    scroller_->setPageStep(static_cast<int>(std::max<std::uint64_t>(1, span > 0 ? Scale(page, range, span) : page)));
    scroller_->setValue(SliderValue(model_->FirstRow()));
}

// Rows leaving the page take the view's marks along; the marks go back on
// their table rows after.
void ResultListView::UpdatePageRows()
{
    const int rowHeight = table_->verticalHeader()->defaultSectionSize();
    {
        const QScopedValueRollback guard(showingMarks_, true);
        model_->SetPageRows(table_->viewport()->height() / rowHeight);
    }
    ShowMarks();
}

int ResultListView::SliderValue(std::uint64_t first) const
{
    const std::uint64_t span = model_->LastFirstRow();
    if (span <= SliderSteps) return static_cast<int>(first);
    return static_cast<int>(Scale(first, SliderSteps, span));
}

std::uint64_t ResultListView::FirstFromSlider(int value) const
{
    const std::uint64_t span = model_->LastFirstRow();
    if (span <= SliderSteps) return static_cast<std::uint64_t>(value);
    return Scale(static_cast<std::uint64_t>(value), span, SliderSteps);
}

// Steps move the page by whole rows, however coarse the slider's mapping.
void ResultListView::ScrollerAction(int action)
{
    const std::uint64_t first = model_->FirstRow();
    const auto page = static_cast<std::uint64_t>(model_->PageRows());
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollTo(first + 1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollTo(first - std::min<std::uint64_t>(first, 1)); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollTo(first + page); break;
    case QAbstractSlider::SliderPageStepSub: ScrollTo(first - std::min(first, page)); break;
    case QAbstractSlider::SliderToMinimum: ScrollTo(0); break;
    case QAbstractSlider::SliderToMaximum: ScrollTo(model_->LastFirstRow()); break;
    case QAbstractSlider::SliderMove: ScrollTo(FirstFromSlider(scroller_->sliderPosition())); break;
    default: break;
    }
}

// The marks stay with their table rows, not with their places on screen.
void ResultListView::ScrollTo(std::uint64_t first)
{
    model_->SetFirstRow(first);
    UpdateScroller();
    ShowMarks();
}

bool ResultListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        UpdatePageRows();
        UpdateScroller();
    } else if (watched == table_->viewport() && event->type() == QEvent::Wheel) {
        Wheel(static_cast<const QWheelEvent &>(*event));
        return true;
    } else if (watched == table_->viewport() && event->type() == QEvent::MouseButtonPress) {
        return ShiftClick(static_cast<const QMouseEvent &>(*event));
    } else if (watched == table_ && event->type() == QEvent::KeyPress) {
        return NavigationKey(static_cast<const QKeyEvent &>(*event));
    } else if (watched == table_ && event->type() == QEvent::FocusIn) {
        KeepCurrentOnFocus();
    }
    return false;
}

void ResultListView::Wheel(const QWheelEvent &event)
{
    wheelRemainder_ += event.angleDelta().y() * QApplication::wheelScrollLines();
    const int rows = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    const std::uint64_t first = model_->FirstRow();
    if (rows > 0) ScrollTo(first - std::min(first, static_cast<std::uint64_t>(rows)));
    else if (rows < 0) ScrollTo(first + static_cast<std::uint64_t>(-rows));
}

// A click with Shift selects from the anchor to the row clicked.
bool ResultListView::ShiftClick(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || !(event.modifiers() & Qt::ShiftModifier)) return false;
    const int row = table_->rowAt(event.position().toPoint().y());
    if (row < 0) return false;
    table_->setFocus(Qt::MouseFocusReason);
    ExtendTo(model_->TableRow(row));
    return true;
}

// Up, Down, Page Up, Page Down, Home and End move the current row over the
// whole table, with Shift extending the selection; Ctrl+A selects every row;
// other keys are the view's.
bool ResultListView::NavigationKey(const QKeyEvent &event)
{
    if (model_->ShownRows() == 0) return false;
    if (event.matches(QKeySequence::SelectAll)) {
        SelectAll();
        return true;
    }
    const std::uint64_t last = model_->ShownRows() - 1;
    const auto page = static_cast<std::uint64_t>(model_->PageRows());
    const std::uint64_t row = currentRow_.value_or(model_->FirstRow());
    std::uint64_t to = 0;
    switch (event.key()) {
    case Qt::Key_Up: to = row - std::min<std::uint64_t>(row, 1); break;
    case Qt::Key_Down: to = std::min(row + 1, last); break;
    case Qt::Key_PageUp: to = row - std::min(row, page); break;
    case Qt::Key_PageDown: to = std::min(row + page, last); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    default: return false;
    }
    if (event.modifiers() & Qt::ShiftModifier) ExtendTo(to);
    else GoToRow(to);
    return true;
}
