// The table view: the Qt view only ever holds the page on screen, and the
// view's own scroller, the wheel and the keys move a 64-bit first row, so the
// first and the last computed row can both be reached, also beyond what a Qt
// view could hold.
#include "table_fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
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

private:
    // The view over Rows computed rows of a table of Variables variables.
    void Show(int variables, std::uint64_t rows);
    ResultModel &model() { return *view->Model(); }
    QString LastLine() { return RowLine(model(), model().rowCount() - 1); }

    std::unique_ptr<ResultListView> view;
    std::shared_ptr<const TableEngine> engine;
};

void TestResultList::init()
{
    view = std::make_unique<ResultListView>();
    view->resize(300, 200);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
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

QTEST_MAIN(TestResultList)
#include "tst_result_list.moc"
