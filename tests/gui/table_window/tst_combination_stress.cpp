// The All Combinations window shown and closed a thousand times while a
// 2^40-row table streams in, at random moments and by every way of showing
// and closing it: no row arrives once a close has begun, the thread is gone
// when the close returns, and every showing starts from an empty table.
// The seed is printed; ZORVANE_SEED=<seed> repeats a run.
#include "random_formula.h"
#include "table_fixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdint>
#include <random>

namespace {

constexpr int Rounds = 1000;
constexpr int RowsDeadlineMs = 10000; // a round that awaits rows closes anyway after this

enum class Showing { Modeless, Modal };          // show(), or ShowModal() as All Values does
enum class Closing { Command, CloseBox, Reject }; // Close1, the title-bar box, done()

struct Round {
    Showing showing;
    Closing closing;
    int delayMs;        // how long the table streams before the close
    bool awaitRows;     // close only once the first rows are in the view
    int settleMs;       // events processed after the close before looking again
};

Round RandomRound(std::mt19937_64 &rng)
{
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Round round;
    round.showing = pick(2) ? Showing::Modal : Showing::Modeless;
    round.closing = static_cast<Closing>(pick(3));
    round.delayMs = pick(3);
    round.awaitRows = pick(16) == 0;
    round.settleMs = pick(40) == 0 ? 20 : 0; // past the next poll of a timer left running
    return round;
}

// Each showing on the offscreen platform warns that it cannot pass size
// hints on; a thousand such lines would bury the test's own output.
QtMessageHandler previousHandler = nullptr;

void DropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, text);
}

void CloseBy(TCombinationBox &box, Closing closing)
{
    switch (closing) {
    case Closing::Command: box.Close1()->trigger(); break;
    case Closing::CloseBox: box.windowHandle()->close(); break; // what the window system asks
    case Closing::Reject: box.reject(); break;
    }
}

} // namespace

class TestCombinationStress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(DropSizeHintWarnings); }
    void showAndCloseWhileRowsStream();

private:
    void RunRound(const Round &round);

    TCombinationBox *box = nullptr;
    int streamedCloses = 0; // closes that came while rows were arriving
};

void TestCombinationStress::showAndCloseWhileRowsStream()
{
    const std::uint64_t seed = TestSeed();
    qInfo("seed %llu (ZORVANE_SEED=%llu repeats this run)", static_cast<unsigned long long>(seed),
          static_cast<unsigned long long>(seed));
    std::mt19937_64 rng(seed);
    TCombinationBox window;
    box = &window;
    const std::string formula = ManyVariables(40);
    box->Formula = formula;
    box->VariableList = VariableList(formula);

    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < Rounds; ++round) {
        RunRound(RandomRound(rng));
        if (QTest::currentTestFailed()) {
            qWarning("failed in round %d of seed %llu", round, static_cast<unsigned long long>(seed));
            return;
        }
    }
    qInfo("%d rounds in %lld ms, %d of them closed while rows arrived", Rounds,
          static_cast<long long>(clock.elapsed()), streamedCloses);
    QVERIFY2(streamedCloses >= Rounds / 40, "too few closes came while rows were arriving");
}

void TestCombinationStress::RunRound(const Round &round)
{
    bool startedEmpty = false;
    bool closed = false;
    std::uint64_t rowsBeforeClose = 0;
    int viewRowsBeforeClose = 0;

    QElapsedTimer streaming;
    QTimer closer; // ticks while the window is up, and closes it when the round says
    closer.setTimerType(Qt::PreciseTimer);
    closer.setInterval(1);
    connect(&closer, &QTimer::timeout, &closer, [&] {
        if (!box->isVisible() || closed) return;
        const bool waitLonger = round.awaitRows ? Model(*box).rowCount() == 0 && streaming.elapsed() < RowsDeadlineMs
                                                : streaming.elapsed() < round.delayMs;
        if (waitLonger) return;
        rowsBeforeClose = Model(*box).ComputedRows();
        viewRowsBeforeClose = Model(*box).rowCount();
        closed = true;
        CloseBy(*box, round.closing);
    });

    auto checkEmpty = [&] {
        startedEmpty = Model(*box).ComputedRows() == 0 && Model(*box).rowCount() == 0 && box->Thread();
        streaming.start();
        closer.start();
    };
    if (round.showing == Showing::Modal) {
        QTimer::singleShot(0, &closer, checkEmpty); // the first thing the modal loop runs
        box->ShowModal();
    } else {
        box->show();
        checkEmpty();
        while (!closed) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QVERIFY2(startedEmpty, "the showing did not start from an empty table with a running thread");
    QVERIFY(closed);
    QVERIFY2(!round.awaitRows || viewRowsBeforeClose > 0, "no rows arrived");
    QVERIFY(!box->isVisible());
    QVERIFY(!box->Thread());
    QCOMPARE(Model(*box).ComputedRows(), rowsBeforeClose);
    QTest::qWait(round.settleMs);
    QCoreApplication::processEvents();
    QCOMPARE(Model(*box).ComputedRows(), rowsBeforeClose);
    QCOMPARE(Model(*box).rowCount(), viewRowsBeforeClose);
    if (rowsBeforeClose == 0) return;
    ++streamedCloses;
    QVERIFY(rowsBeforeClose < Model(*box).Engine()->RowCount());
    const int last = Model(*box).rowCount() - 1;
    QCOMPARE(RowLine(Model(*box), last), ExpectedLine(*Model(*box).Engine(), Model(*box).TableRow(last)));
}

QTEST_MAIN(TestCombinationStress)
#include "tst_combination_stress.moc"
