// The table view: the Qt view only ever holds the page on screen, and the
// view's own scroller, the wheel and the keys move a 64-bit first row, so the
// first and the last computed row can both be reached, also beyond what a Qt
// view could hold; a row far ahead of the computed ones is shown at once;
// the selection is a run of rows made with clicks, Shift and Ctrl+A.
#include "table_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

class TestResultList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { view.reset(); }

    void pageFillsAsRowsArrive();
    void scrollerReachesTheFirstAndLastRows();
    void scrollerStepsByWholeRowsIn64Bits();
    void keysWalkTheWholeTable_data();
    void keysWalkTheWholeTable();
    void wheelScrollsByRows();
    void currentRowStaysWithItsTableRow();
    void resizeChangesThePage();
    void selectionStaysWithItsTableRow_data();
    void selectionStaysWithItsTableRow();
    void assistiveTechnologyReadsTheCells();
    void rowFarAheadIsShownAtOnce();
    void selectionRuns_data();
    void selectionRuns();

private:
    // What a case does to the list between selecting a row and pressing keys.
    enum Move { Taller, Shorter, ScrollerAway, ScrollerBack, WheelAway, WheelBack, Refocus };

    // The view over Rows computed rows of a table of Variables variables.
    void Show(int variables, std::uint64_t rows);
    ResultModel &model() { return *view->Model(); }
    QString LastLine() { return RowLine(model(), model().rowCount() - 1); }
    bool OnPage(std::uint64_t row) { return row - model().FirstRow() < std::uint64_t(model().rowCount()); }
    void Click(std::uint64_t row);
    void Apply(Move move, std::uint64_t row);
    void ResizeTo(int height);
    void ScrollBack();
    void Wheel(int delta);
    QString Marks();
    QString MarksOf(std::uint64_t row);

    std::unique_ptr<ResultListView> view;
    std::shared_ptr<const TableEngine> engine;
    QList<std::uint64_t> awayFrom; // the first rows that Away moves left
    int wheelDelta = 0;
};

void TestResultList::init()
{
    view = std::make_unique<ResultListView>();
    view->resize(300, 200);
    view->show();
    view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    awayFrom.clear();
}

void TestResultList::Show(int variables, std::uint64_t rows)
{
    const std::string formula = ManyVariables(variables);
    engine = std::make_shared<const TableEngine>(formula, VariableList(formula));
    view->Reset(engine);
    view->SetComputedRows(rows);
}

void TestResultList::pageFillsAsRowsArrive()
{
    Show(10, 3);
    QCOMPARE(RowLines(model()), (QStringList{ExpectedLine(*engine, 0), ExpectedLine(*engine, 1),
                                             ExpectedLine(*engine, 2)}));
    QVERIFY(view->Scroller()->isHidden());
    view->SetComputedRows(1000);
    QTableView *table = view->Table();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    QCOMPARE(model().rowCount(), table->viewport()->height() / rowHeight);
    QCOMPARE(table->verticalHeader()->count(), model().rowCount()); // the view holds one page
    QVERIFY(!view->Scroller()->isHidden());
    QCOMPARE(model().FirstRow(), std::uint64_t{0});
    QCOMPARE(LastLine(), ExpectedLine(*engine, static_cast<std::uint64_t>(model().rowCount() - 1)));
}

void TestResultList::scrollerReachesTheFirstAndLastRows()
{
    Show(10, 1000);
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(model().TableRow(model().rowCount() - 1), std::uint64_t{999});
    QCOMPARE(LastLine(), ExpectedLine(*engine, 999));
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(model().FirstRow(), std::uint64_t{0});
    QCOMPARE(RowLine(model(), 0), ExpectedLine(*engine, 0));
    view->SetComputedRows(1024); // more rows arrive: the end moves on
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(LastLine(), ExpectedLine(*engine, 1023));
}

// 2^62 rows are far more than the slider's int: steps still move one row or
// one page, and dragging reaches the middle of the table.
void TestResultList::scrollerStepsByWholeRowsIn64Bits()
{
    const std::uint64_t rows = std::uint64_t{1} << 62;
    Show(62, rows);
    QScrollBar *scroller = view->Scroller();
    scroller->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(model().TableRow(model().rowCount() - 1), rows - 1);
    QCOMPARE(LastLine(), ExpectedLine(*engine, rows - 1));
    const std::uint64_t end = model().FirstRow();
    scroller->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(model().FirstRow(), end - 1);
    scroller->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(model().FirstRow(), end - 1 - static_cast<std::uint64_t>(model().PageRows()));
    scroller->setSliderPosition(scroller->maximum() / 2);
    const std::uint64_t middle = model().FirstRow();
    QVERIFY(middle > rows / 2 - rows / 1000 && middle < rows / 2 + rows / 1000);
    QCOMPARE(RowLine(model(), 0), ExpectedLine(*engine, middle));
}

void TestResultList::keysWalkTheWholeTable_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<qulonglong>("row");
    QTest::newRow("end") << QList<int>{Qt::Key_End} << qulonglong(999);
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << qulonglong(0);
    QTest::newRow("down past the page") << QList<int>{Qt::Key_PageDown, Qt::Key_Down} << qulonglong(0);
    QTest::newRow("up at the start") << QList<int>{Qt::Key_Up} << qulonglong(0);
    QTest::newRow("down at the end") << QList<int>{Qt::Key_End, Qt::Key_Down} << qulonglong(999);
}

void TestResultList::keysWalkTheWholeTable()
{
    QFETCH(QList<int>, keys);
    QFETCH(qulonglong, row);
    Show(10, 1000);
    if (QTest::currentDataTag() == QByteArray("down past the page"))
        row = static_cast<qulonglong>(model().PageRows()) + 1;
    view->Table()->setFocus();
    for (int key : keys) QTest::keyClick(view->Table(), static_cast<Qt::Key>(key));
    const QModelIndex current = view->Table()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(model().TableRow(current.row()), std::uint64_t{row});
    QVERIFY(view->Table()->selectionModel()->isRowSelected(current.row(), {}));
}

void TestResultList::wheelScrollsByRows()
{
    Show(10, 1000);
    QWidget *viewport = view->Table()->viewport();
    const QPointF at(10, 10);
    QWheelEvent down(at, viewport->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    QCOMPARE(model().FirstRow(), static_cast<std::uint64_t>(QApplication::wheelScrollLines()));
    QWheelEvent up(at, viewport->mapToGlobal(at), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QCOMPARE(model().FirstRow(), std::uint64_t{0});
}

void TestResultList::currentRowStaysWithItsTableRow()
{
    Show(10, 1000);
    QTableView *table = view->Table();
    table->setCurrentIndex(model().index(2, 0));
    view->Scroller()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(table->currentIndex().row(), 1);
    QVERIFY(table->selectionModel()->isRowSelected(1, {}));
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMaximum);
    QVERIFY(!table->selectionModel()->hasSelection());
}

void TestResultList::resizeChangesThePage()
{
    Show(10, 1000);
    const int before = model().PageRows();
    view->resize(300, 400);
    QTRY_VERIFY(model().PageRows() > before);
    QCOMPARE(model().rowCount(), model().PageRows());
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(LastLine(), ExpectedLine(*engine, 999));
}

// The rows the view shows selected and current, as table rows.
QString TestResultList::Marks()
{
    QStringList selected;
    for (const QModelIndex &index : view->Table()->selectionModel()->selectedRows())
        selected << QString::number(model().TableRow(index.row()));
    const QModelIndex current = view->Table()->currentIndex();
    return QStringLiteral("selected {%1}, current %2")
        .arg(selected.join(QLatin1Char(',')),
             current.isValid() ? QString::number(model().TableRow(current.row())) : QStringLiteral("none"));
}

// Row selected and current where the page holds it, nothing marked elsewhere.
QString TestResultList::MarksOf(std::uint64_t row)
{
    return OnPage(row) ? QStringLiteral("selected {%1}, current %1").arg(row)
                       : QStringLiteral("selected {}, current none");
}

// Clicks Row, after making its neighbour below the current row.
void TestResultList::Click(std::uint64_t row)
{
    view->GoToRow(row + 1);
    QVERIFY(OnPage(row));
    QTableView *table = view->Table();
    const QRect cell = table->visualRect(model().index(static_cast<int>(row - model().FirstRow()), 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestResultList::ResizeTo(int height)
{
    const int before = model().PageRows();
    view->resize(300, height);
    QTRY_VERIFY(model().PageRows() != before);
}

// Back to the first row that the last Away move left, however the page has
// changed since.
void TestResultList::ScrollBack()
{
    const std::uint64_t first = std::min(awayFrom.takeLast(), model().LastFirstRow());
    for (int i = 0; i < 100 && model().FirstRow() != first; ++i) {
        const std::uint64_t now = model().FirstRow(), gap = now < first ? first - now : now - first;
        const bool page = gap >= std::uint64_t(model().PageRows());
        view->Scroller()->triggerAction(now < first ? (page ? QAbstractSlider::SliderPageStepAdd
                                                            : QAbstractSlider::SliderSingleStepAdd)
                                                    : (page ? QAbstractSlider::SliderPageStepSub
                                                            : QAbstractSlider::SliderSingleStepSub));
    }
    QCOMPARE(model().FirstRow(), first);
}

void TestResultList::Wheel(int delta)
{
    QWidget *viewport = view->Table()->viewport();
    const QPointF at(10, 10);
    QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// Away moves go three pages towards the end that has room, and leave Row off
// the page; Back moves return to where the page was.
void TestResultList::Apply(Move move, std::uint64_t row)
{
    const auto page = std::uint64_t(model().PageRows());
    const bool down = model().FirstRow() + 3 * page <= model().LastFirstRow();
    switch (move) {
    case Taller: ResizeTo(400); break;
    case Shorter: ResizeTo(80); break;
    case ScrollerAway:
        awayFrom << model().FirstRow();
        for (int i = 0; i < 3; ++i)
            view->Scroller()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                 : QAbstractSlider::SliderPageStepSub);
        QVERIFY(!OnPage(row));
        break;
    case ScrollerBack: ScrollBack(); break;
    case WheelAway:
        awayFrom << model().FirstRow();
        wheelDelta = (down ? -120 : 120) * int(3 * page / std::uint64_t(QApplication::wheelScrollLines()) + 1);
        Wheel(wheelDelta);
        QVERIFY(!OnPage(row));
        break;
    case WheelBack:
        Wheel(-wheelDelta);
        QCOMPARE(model().FirstRow(), awayFrom.takeLast());
        break;
    case Refocus:
        view->Table()->clearFocus();
        view->Table()->setFocus(Qt::TabFocusReason);
        QVERIFY(view->Table()->hasFocus());
        break;
    }
}

void TestResultList::selectionStaysWithItsTableRow_data()
{
    QTest::addColumn<int>("variables");
    QTest::addColumn<qulonglong>("row");
    QTest::addColumn<QList<int>>("moves");
    const qulonglong far = (qulonglong(1) << 39) + 5;
    QTest::newRow("taller, shorter, taller") << 10 << qulonglong(5) << QList<int>{Taller, Shorter, Taller};
    QTest::newRow("taller at the end") << 10 << qulonglong(1021) << QList<int>{Taller};
    QTest::newRow("shorter at the end") << 10 << qulonglong(1021) << QList<int>{Shorter, Taller};
    QTest::newRow("scroller away and back") << 10 << qulonglong(5) << QList<int>{ScrollerAway, ScrollerBack};
    QTest::newRow("wheel away and back") << 10 << qulonglong(500) << QList<int>{WheelAway, WheelBack};
    QTest::newRow("resize while away") << 10 << qulonglong(500) << QList<int>{ScrollerAway, Taller, ScrollerBack};
    QTest::newRow("focus while away") << 10 << qulonglong(500) << QList<int>{ScrollerAway, Refocus, ScrollerBack};
    QTest::newRow("keys while away") << 10 << qulonglong(500) << QList<int>{ScrollerAway};
    QTest::newRow("2^40 rows: resize, scroller, wheel")
        << 40 << far << QList<int>{Shorter, Taller, ScrollerAway, WheelAway, WheelBack, ScrollerBack};
    QTest::newRow("2^40 rows: keys while away") << 40 << far << QList<int>{WheelAway, Refocus};
}

// A clicked row stays selected and current as its table row through page
// moves and resizes, is unmarked while off the page, and Up and Down move
// from it.
void TestResultList::selectionStaysWithItsTableRow()
{
    QFETCH(int, variables);
    QFETCH(qulonglong, row);
    QFETCH(QList<int>, moves);
    Show(variables, std::uint64_t{1} << variables);
    Click(row);
    QCOMPARE(Marks(), MarksOf(row));
    for (int move : moves) {
        Apply(static_cast<Move>(move), row);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Marks(), MarksOf(row));
        QVERIFY((view->Selection() == RowSpan{row, 1}) && view->CurrentRow() == row);
    }
    QTest::keyClick(view->Table(), Qt::Key_Down);
    QVERIFY(OnPage(row + 1));
    QCOMPARE(Marks(), MarksOf(row + 1));
    QTest::keyClick(view->Table(), Qt::Key_Up);
    QTest::keyClick(view->Table(), Qt::Key_Up);
    QCOMPARE(Marks(), MarksOf(row - 1));
    QVERIFY(OnPage(row - 1));
}

// A screen reader walks the page through the view's table interface: the
// column captions, then each row's "True"/"False" and "T"/"F" cells, also
// after the page has moved on.
void TestResultList::assistiveTechnologyReadsTheCells()
{
    Show(10, 8);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view->Table());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QCOMPARE(cells->columnCount(), 11);
    QCOMPARE(cells->columnDescription(0), QStringLiteral("Value"));
    const auto readRow = [&](int row) {
        QStringList line;
        for (int c = 0; c < cells->columnCount(); ++c) line << cells->cellAt(row, c)->text(QAccessible::Name);
        return line.join(QLatin1Char(','));
    };
    QCOMPARE(readRow(0), ExpectedLine(*engine, 0));
    QCOMPARE(readRow(5), ExpectedLine(*engine, 5));
    view->SetComputedRows(1000);
    view->GoToRow(900);
    const std::uint64_t first = model().FirstRow();
    QVERIFY(first > 0);
    QCOMPARE(readRow(0), ExpectedLine(*engine, first));
}

// Going to a row that the computing has not reached shows it with its
// values; the table then holds every row up to it, and more computed rows
// take nothing away.
void TestResultList::rowFarAheadIsShownAtOnce()
{
    Show(40, 1000);
    const std::uint64_t last = (std::uint64_t{1} << 40) - 1;
    QSignalSpy selections(view.get(), &ResultListView::selectionChanged);
    view->GoToRow(last);
    QCOMPARE(selections.count(), 1);
    QCOMPARE(model().ComputedRows(), std::uint64_t{1000});
    QCOMPARE(model().ShownRows(), last + 1);
    QCOMPARE(view->CurrentRow(), std::optional(last));
    QCOMPARE(Marks(), MarksOf(last));
    QCOMPARE(LastLine(), ExpectedLine(*engine, last));
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMinimum); // the scroller spans the rows shown
    QCOMPARE(RowLine(model(), 0), ExpectedLine(*engine, 0));
    view->Scroller()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(LastLine(), ExpectedLine(*engine, last));
    view->SetComputedRows(5000);
    QCOMPARE(model().ShownRows(), last + 1);
    view->GoToRow(1000000); // between the computed rows and the far one
    QCOMPARE(model().ShownRows(), last + 1);
    QCOMPARE(Marks(), MarksOf(1000000));
    QCOMPARE(RowLine(model(), int(1000000 - model().FirstRow())), ExpectedLine(*engine, 1000000));
    view->Table()->setFocus();
    QTest::keyClick(view->Table(), Qt::Key_End);
    QCOMPARE(view->CurrentRow(), std::optional(last));
}

// Clicks, Shift with clicks and keys, and Ctrl+A make one run of rows; the
// page marks the part of the run it holds. Steps: "c N" clicks row N, "s N"
// clicks it with Shift, a key name presses that key (with "+" Shift).
void TestResultList::selectionRuns_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qulonglong>("first");
    QTest::addColumn<qulonglong>("count");
    QTest::newRow("a click") << QStringList{"c 3"} << qulonglong(3) << qulonglong(1);
    QTest::newRow("shift and a click below") << QStringList{"c 2", "s 6"} << qulonglong(2) << qulonglong(5);
    QTest::newRow("shift and a click above") << QStringList{"c 6", "s 2"} << qulonglong(2) << qulonglong(5);
    QTest::newRow("shift down twice") << QStringList{"c 3", "+down", "+down"} << qulonglong(3) << qulonglong(3);
    QTest::newRow("shift up, over the anchor") << QStringList{"c 5", "+down", "+up", "+up"} << qulonglong(4)
                                               << qulonglong(2);
    QTest::newRow("shift end, off the page") << QStringList{"c 3", "+end"} << qulonglong(3) << qulonglong(997);
    QTest::newRow("a plain key ends the run") << QStringList{"c 3", "+down", "down"} << qulonglong(5)
                                              << qulonglong(1);
    QTest::newRow("ctrl+a") << QStringList{"c 3", "ctrl+a"} << qulonglong(0) << qulonglong(1000);
    QTest::newRow("ctrl+a, then a click") << QStringList{"ctrl+a", "c 7"} << qulonglong(7) << qulonglong(1);
}

void TestResultList::selectionRuns()
{
    QFETCH(QStringList, steps);
    QFETCH(qulonglong, first);
    QFETCH(qulonglong, count);
    Show(10, 1000);
    QTableView *table = view->Table();
    table->setFocus();
    const QMap<QString, Qt::Key> keys{{"down", Qt::Key_Down}, {"up", Qt::Key_Up}, {"end", Qt::Key_End}};
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("c ")) || step.startsWith(QLatin1String("s "))) {
            const int row = step.mid(2).toInt() - int(model().FirstRow());
            const QRect cell = table->visualRect(model().index(row, 1));
            QTest::mouseClick(table->viewport(), Qt::LeftButton,
                              step[0] == QLatin1Char('s') ? Qt::ShiftModifier : Qt::NoModifier, cell.center());
        } else if (step == QLatin1String("ctrl+a")) {
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        } else {
            const bool shift = step.startsWith(QLatin1Char('+'));
            QTest::keyClick(table, keys.value(shift ? step.mid(1) : step),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    QCOMPARE(view->Selection(), std::optional(RowSpan{first, count}));
    QStringList marked, expected;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        marked << QString::number(model().TableRow(index.row()));
    for (int row = 0; row < model().rowCount(); ++row)
        if (model().TableRow(row) - first < count) expected << QString::number(model().TableRow(row));
    marked.sort();
    expected.sort();
    QCOMPARE(marked, expected);
    QVERIFY(!marked.isEmpty());
}

QTEST_MAIN(TestResultList)
#include "tst_result_list.moc"
