// The All Combinations window: its layout, the table's columns and row order,
// formulas that fail in the evaluator, closing while rows still arrive, a
// fresh table on every showing, and Save, at once for a small file and on
// a worker behind a progress window for a large one; the step columns,
// Copy to the clipboard and Export in every table format.
#include "cli.h"
#include "fake_dialogs.h"
#include "table_fixture.h"
#include "table_window/save_progress.h"

#include "table_window/csv_file.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

class TestCombinationBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowLayout();
    void sampleTable();
    void rowOrder_data();
    void rowOrder();
    void verdictWhenComplete_data();
    void verdictWhenComplete();
    void verdictLongBeforeTheTable_data();
    void verdictLongBeforeTheTable();
    void firstFalseRowButton_data();
    void firstFalseRowButton();
    void closingStopsTheSolver();
    void evaluatorFailureGivesColumnsAndNoRows_data();
    void evaluatorFailureGivesColumnsAndNoRows();
    void emptyFormulaStartsNoThread();
    void reshowStartsFromAnEmptyTable();
    void closingWhileRowsArriveStopsAtOnce();
    void escapeDoesNotClose();
    void saveWritesTheWholeTable_data();
    void saveWritesTheWholeTable();
    void saveEqualsTheCommandLineTable_data();
    void saveEqualsTheCommandLineTable();
    void saveAfterAStopWritesTheRowsShown();
    void saveOfAFailedTableWritesTheHeaderOnly();
    void cancelledSaveWritesNothing();
    void failingSaveBeepsAndNamesThePath();
    void stepColumnsFollowTheToggle();
    void saveWithStepsEqualsTheCommandLineTable();
    void copyPutsRowsOnTheClipboard_data();
    void copyPutsRowsOnTheClipboard();
    void copyOfManyRowsAsksFirst_data();
    void copyOfManyRowsAsksFirst();
    void exportEqualsTheCommandLineTable_data();
    void exportEqualsTheCommandLineTable();
    void exportTooLargeForTheDiskIsRefused();

private:
    QByteArray SaveTo(const QString &name);
    QByteArray ExportTo(const QString &name);
    QByteArray CliTable(const std::string &formula, const std::vector<std::string> &options);

    bool progressShown = false; // by the last SaveTo, when its command returned

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TCombinationBox> box;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestCombinationBox::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    box = std::make_unique<TCombinationBox>();
    dir = std::make_unique<QTemporaryDir>();
}

void TestCombinationBox::cleanup()
{
    box.reset();
    dialogs.reset();
    dir.reset();
}

// Saves through the Save command into the temporary folder and waits until a
// save on the worker, if any, is over; the file's bytes. Notes whether a
// progress window showed.
QByteArray TestCombinationBox::SaveTo(const QString &name)
{
    const QString path = dir->filePath(name);
    dialogs->fileAnswers << path;
    box->Save1()->trigger();
    progressShown = box->SaveProgress() && box->SaveProgress()->isVisible();
    if (!QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000)) return "<still saving>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void TestCombinationBox::windowLayout()
{
    QCOMPARE(box->windowTitle(), QStringLiteral("All Combinations"));
    QCOMPARE(box->size(), QSize(696, 480));
    QVERIFY(!(box->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    const auto *bar = box->findChild<QMenuBar *>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    QStringList captions;
    for (const QAction *action : bar->actions()) {
        QVERIFY(!action->menu());
        QVERIFY(action == box->Copy1() || action->shortcut().isEmpty());
        captions << action->text();
    }
    QCOMPARE(captions, (QStringList{"&Save", "&Export", "C&opy", "S&teps", "&Close"}));
    QCOMPARE(box->Copy1()->shortcut(), QKeySequence(QKeySequence::Copy));
    QVERIFY(box->Steps1()->isCheckable());
    QVERIFY(!box->Steps1()->isChecked());
    const QTableView *table = box->ResultList()->Table();
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestCombinationBox::sampleTable()
{
    ShowFor(*box, "a&b=b&a");
    QVERIFY(WaitForWholeTable(*box));
    const ResultModel &model = Model(*box);
    const QTableView *table = box->ResultList()->Table();
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Value"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("a"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("b"));
    QCOMPARE(table->columnWidth(0), 70);
    QCOMPARE(table->columnWidth(1), 40);
    QCOMPARE(table->columnWidth(2), 40);
    QCOMPARE(RowLines(model), (QStringList{"True,T,T", "True,T,F", "True,F,T", "True,F,F"}));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestCombinationBox::rowOrder_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one variable") << "a" << QStringList{"True,T", "False,F"};
    QTest::newRow("first variable changes slowest")
        << "b&a" << QStringList{"True,T,T", "False,T,F", "False,F,T", "False,F,F"};
    QTest::newRow("upper and lower case differ")
        << "A|a" << QStringList{"True,T,T", "True,T,F", "True,F,T", "False,F,F"};
    QTest::newRow("digits are variables")
        << "1>0" << QStringList{"True,T,T", "False,T,F", "True,F,T", "True,F,F"};
    QTest::newRow("variables in order of first occurrence")
        << "a&!c|b+a"
        << QStringList{"False,T,T,T", "True,T,T,F", "False,T,F,T", "False,T,F,F",
                       "True,F,T,T", "False,F,T,F", "True,F,F,T", "False,F,F,F"};
}

void TestCombinationBox::rowOrder()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, rows);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(RowLines(Model(*box)), rows);
}

void TestCombinationBox::verdictWhenComplete_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("progress");
    QTest::newRow("tautology") << "a|!a" << "Tautology: true in all 2 (2^1) rows";
    QTest::newRow("contradiction") << "a&!a&b" << "Contradiction: false in all 4 (2^2) rows";
    QTest::newRow("some rows") << "a&b|c" << "True in 5 of 8 (2^3) rows";
    QTest::newRow("a larger table") << "a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&r&s&t"
                                    << "True in 1 of 1048576 (2^20) rows";
}

void TestCombinationBox::verdictWhenComplete()
{
    QFETCH(QString, formula);
    QFETCH(QString, progress);
    ShowFor(*box, formula.toStdString());
    const auto *label = box->findChild<QLabel *>(QStringLiteral("Progress"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), progress, 10000);
}

namespace {

std::string Joined(int count, char op)
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(1, names[0]);
    for (int i = 1; i < count; ++i) {
        text += op;
        text += names[static_cast<std::size_t>(i)];
    }
    return text;
}

// 20 pairs joined like F1 in the variable order a..t, u..N, where its BDD
// outgrows the node cap: the count stays unknown.
std::string UncountableFormula()
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    std::string text = "(";
    text += Joined(40, '&');
    text += ")&a";
    for (int i = 0; i < 20; ++i) {
        const char pair[] = {'|', '(', names[i], '&', names[i + 20], ')', '\0'};
        text += pair;
    }
    return text;
}

} // namespace

// Tables of 2^40 and 2^62 rows: the verdict shows while the rows still stream.
void TestCombinationBox::verdictLongBeforeTheTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("verdict");
    // (a>b)&(b>c)&...&(8>9) implies a>9.
    const std::string arrows = Joined(62, '>');
    QString chain;
    for (int i = 0; i + 1 < 62; ++i)
        chain += (i ? QStringLiteral("&(") : QStringLiteral("(")) + QString::fromStdString(arrows.substr(2 * i, 3)) + ")";
    QTest::newRow("tautology") << "(" + chain + ")>a>9" << ". Tautology";
    QTest::newRow("contradiction") << QString::fromStdString("a&!a&(" + Joined(40, '|') + ")") << ". Contradiction";
    QTest::newRow("exclusive or") << QString::fromStdString(Joined(40, '+'))
                                  << ". True in 549755813888 of 1099511627776 rows";
    QTest::newRow("uncountable") << QString::fromStdString(UncountableFormula())
                                 << ". True in unknown of 1099511627776 rows";
}

void TestCombinationBox::verdictLongBeforeTheTable()
{
    QFETCH(QString, formula);
    QFETCH(QString, verdict);
    ShowFor(*box, formula.toStdString());
    const auto *label = box->findChild<QLabel *>(QStringLiteral("Progress"));
    QTRY_VERIFY_WITH_TIMEOUT(label->text().endsWith(verdict), 10000);
    QVERIFY(label->text().startsWith(QStringLiteral("Rows done: ")));
    QVERIFY(Model(*box).ComputedRows() < Model(*box).Engine()->RowCount());
}

void TestCombinationBox::firstFalseRowButton_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<qint64>("firstFalse"); // -1: none
    QTest::newRow("last row") << "a|b|c|d" << qint64(15);
    QTest::newRow("a middle row") << "a>(b&c)" << qint64(1);
    QTest::newRow("tautology") << "a|!a" << qint64(-1);
    QTest::newRow("far in a huge table") << QString::fromStdString(Joined(40, '|')) << (qint64(1) << 40) - 1;
}

// Enabled once the first false row is in the list; it makes that row the
// current one and brings it into view.
void TestCombinationBox::firstFalseRowButton()
{
    QFETCH(QString, formula);
    QFETCH(qint64, firstFalse);
    ShowFor(*box, formula.toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(box->Verdict().has_value(), 10000);
    const qint64 total = static_cast<qint64>(Model(*box).Engine()->RowCount());
    if (firstFalse < 0 || total > (qint64(1) << 32)) { // none, or not reached for a long while
        QTest::qWait(50);
        QVERIFY(!box->FirstFalseBtn()->isEnabled());
        return;
    }
    QVERIFY(WaitForWholeTable(*box));
    QTRY_VERIFY(box->FirstFalseBtn()->isEnabled());
    QTest::mouseClick(box->FirstFalseBtn(), Qt::LeftButton);
    QCOMPARE(box->ResultList()->CurrentRow(), std::optional<std::uint64_t>(firstFalse));
    QVERIFY(Model(*box).PageRow(static_cast<std::uint64_t>(firstFalse)).has_value());
}

// Closing the window ends a solver that is still at work.
void TestCombinationBox::closingStopsTheSolver()
{
    ShowFor(*box, UncountableFormula());
    QVERIFY(box->Judging());
    box->Close1()->trigger();
    QVERIFY(!box->Judging());
    QVERIFY(!box->Verdict());
    QTest::qWait(20); // an answer posted before the close is dropped
    QVERIFY(!box->Verdict());
}

void TestCombinationBox::evaluatorFailureGivesColumnsAndNoRows_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("progress");
    const QString end = QStringLiteral("Evaluation failed: ) expected but ") + QChar(0); // end of text
    QTest::newRow("unclosed bracket") << "(a&b" << end + " found at position 5";
    QTest::newRow("passes the checker") << "(!)&a" << end + " found at position 6";
}

void TestCombinationBox::evaluatorFailureGivesColumnsAndNoRows()
{
    QFETCH(QString, formula);
    QFETCH(QString, progress);
    ShowFor(*box, formula.toStdString());
    QTest::qWait(50);
    QCOMPARE(Model(*box).columnCount(), static_cast<int>(VariableList(formula.toStdString()).size()) + 1);
    QCOMPARE(Model(*box).rowCount(), 0);
    QVERIFY(!box->Thread());
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("Progress"))->text(), progress);
    box->Close1()->trigger();
    QVERIFY(!box->isVisible());
}

void TestCombinationBox::emptyFormulaStartsNoThread()
{
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    box->close();
    ShowFor(*box, "");
    QCOMPARE(Model(*box).columnCount(), 0);
    QCOMPARE(Model(*box).rowCount(), 0);
    QVERIFY(!box->Thread());
    box->close();
    QVERIFY(!box->isVisible());
}

void TestCombinationBox::reshowStartsFromAnEmptyTable()
{
    ShowFor(*box, "a&b|c");
    QVERIFY(WaitForWholeTable(*box));
    box->Close1()->trigger();
    QCOMPARE(Model(*box).rowCount(), 8); // the closed window keeps its table
    ShowFor(*box, "x>y");
    QCOMPARE(Model(*box).rowCount(), 0); // before any row of the new run
    QCOMPARE(Model(*box).headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("x"));
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(RowLines(Model(*box)), (QStringList{"True,T,T", "False,T,F", "True,F,T", "True,F,F"}));
}

// A table of 2^40 rows never completes: each close must stop the thread
// before it returns, and the table must not grow afterwards.
void TestCombinationBox::closingWhileRowsArriveStopsAtOnce()
{
    const std::string formula = ManyVariables(40);
    for (int run = 0; run < 30; ++run) {
        ShowFor(*box, formula);
        QVERIFY(QTest::qWaitFor([&] { return Model(*box).rowCount() > 0; }, 5000));
        QTest::qWait(run % 3); // close at varying moments
        box->Close1()->trigger();
        QVERIFY(!box->isVisible());
        QVERIFY(!box->Thread());
        const std::uint64_t rows = Model(*box).ComputedRows();
        QVERIFY(rows < Model(*box).Engine()->RowCount());
        QTest::qWait(20);
        QCOMPARE(Model(*box).ComputedRows(), rows);
        const int last = Model(*box).rowCount() - 1;
        QCOMPARE(RowLine(Model(*box), last), ExpectedLine(*Model(*box).Engine(), Model(*box).TableRow(last)));
    }
}

void TestCombinationBox::escapeDoesNotClose()
{
    ShowFor(*box, "a");
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QVERIFY(box->isVisible());
}

void TestCombinationBox::saveWritesTheWholeTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sample") << "a&b=b&a"
                            << QByteArray("Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n");
    QTest::newRow("one variable") << "a" << QByteArray("Value,a,\r\nTrue,T\r\nFalse,F\r\n");
}

void TestCombinationBox::saveWritesTheWholeTable()
{
    QFETCH(QString, formula);
    QFETCH(QByteArray, bytes);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(SaveTo(QStringLiteral("first.csv")), bytes);
    QCOMPARE(SaveTo(QStringLiteral("second.csv")), bytes); // again, with the dialog set up afresh
    QCOMPARE(dialogs->saveDialogs, (QStringList{"Save Result As...", "Save Result As..."}));
    QCOMPARE(dialogs->lastDialog.filter, QStringLiteral("Comma-Separated Files|*.csv|All Files|*.*"));
    QCOMPARE(dialogs->lastDialog.defaultSuffix, QStringLiteral("csv"));
    QVERIFY(dialogs->messages.isEmpty());
}

// A table of some 100 MB goes to the worker, which hands it to the disk in
// windows of 32 MB as it goes: the window stays responsive behind a modal
// progress window, which closes when the file is complete.
void TestCombinationBox::saveEqualsTheCommandLineTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("onTheWorker");
    QTest::newRow("small, at once") << "(a>b)=!(c+d)|e&f" << false;
    QTest::newRow("large, on the worker") << QString::fromStdString(ManyVariables(21)) << true;
}

void TestCombinationBox::saveEqualsTheCommandLineTable()
{
    QFETCH(QString, formula);
    QFETCH(bool, onTheWorker);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    const QString cliPath = dir->filePath(QStringLiteral("cli.csv"));
    QCOMPARE(RunCli({"table", formula.toStdString(), "-o", cliPath.toStdString()}, stdout, stderr), 0);
    QFile cli(cliPath);
    QVERIFY(cli.open(QIODevice::ReadOnly));
    QCOMPARE(SaveTo(QStringLiteral("window.csv")), cli.readAll());
    QCOMPARE(progressShown, onTheWorker);
    QVERIFY(!box->findChild<TSaveProgress *>());
    QVERIFY(dialogs->messages.isEmpty());
}

void TestCombinationBox::saveAfterAStopWritesTheRowsShown()
{
    ShowFor(*box, HeavyFormula(40, 1000)); // some ten thousand rows by the first poll
    QVERIFY(QTest::qWaitFor([&] { return Model(*box).rowCount() > 0; }, 5000));
    box->close();
    const QList<QByteArray> lines = SaveTo(QStringLiteral("partial.csv")).split('\n');
    const std::uint64_t rows = Model(*box).ComputedRows();
    QCOMPARE(static_cast<std::uint64_t>(lines.size()), rows + 2); // the last line end leaves an empty piece
    QCOMPARE(lines.front(), QByteArray("Value,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,"
                                       "A,B,C,D,E,F,G,H,I,J,K,L,M,N,\r"));
    const TableEngine &engine = *Model(*box).Engine();
    QCOMPARE(lines[1], ExpectedLine(engine, 0).toLatin1() + '\r');
    QCOMPARE(lines[lines.size() - 2], ExpectedLine(engine, rows - 1).toLatin1() + '\r');
    QVERIFY(lines.back().isEmpty());
}

void TestCombinationBox::saveOfAFailedTableWritesTheHeaderOnly()
{
    ShowFor(*box, "(!)&a");
    QCOMPARE(SaveTo(QStringLiteral("failed.csv")), QByteArray("Value,a,\r\n"));
}

void TestCombinationBox::cancelledSaveWritesNothing()
{
    ShowFor(*box, "a");
    box->Save1()->trigger(); // no answer queued: the dialog is cancelled
    QCOMPARE(dialogs->saveDialogs.size(), 1);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(dialogs->beeps, 0);
    QVERIFY(QDir(dir->path()).isEmpty());
}

void TestCombinationBox::failingSaveBeepsAndNamesThePath()
{
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    const QString path = dir->filePath(QStringLiteral("missing/folder/table.csv"));
    dialogs->fileAnswers << path;
    box->Save1()->trigger();
    QCOMPARE(dialogs->beeps, 1);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file ") + path);
    QVERIFY(box->isVisible());
}

QByteArray TestCombinationBox::ExportTo(const QString &name)
{
    const QString path = dir->filePath(name);
    dialogs->fileAnswers << path;
    box->Export1()->trigger();
    progressShown = box->SaveProgress() && box->SaveProgress()->isVisible();
    if (!QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000)) return "<still saving>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// What zorvane-cli writes for "table FORMULA OPTIONS" (for a formula that
// fails in the evaluator, the header and its message).
QByteArray TestCombinationBox::CliTable(const std::string &formula, const std::vector<std::string> &options)
{
    const QString path = dir->filePath(QStringLiteral("cli.out"));
    std::vector<std::string> args{"table", formula, "-o", path.toStdString()};
    args.insert(args.end(), options.begin(), options.end());
    if (RunCli(args, stdout, stderr) > 1) return "<cli failed>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The step columns come in after "Value", titled with the reading's
// subformulas, innermost first, and go again; the variables keep their
// cells either way, and a new showing keeps the check.
void TestCombinationBox::stepColumnsFollowTheToggle()
{
    ShowFor(*box, "a&b|!c");
    QVERIFY(WaitForWholeTable(*box));
    const ResultModel &model = Model(*box);
    const QStringList plain = RowLines(model);
    box->Steps1()->setChecked(true);
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c) titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titles, (QStringList{"Value", "a&b", "!c", "(a&b)|!c", "a", "b", "c"}));
    const QStringList lines = RowLines(model);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("True,T,F,T,T,T,T"));  // a, b and c true
    QCOMPARE(lines[1], QStringLiteral("True,T,T,T,T,T,F"));  // c false
    QCOMPARE(lines[2], QStringLiteral("False,F,F,F,T,F,T")); // b false
    QCOMPARE(lines[7], QStringLiteral("True,F,T,T,F,F,F"));
    // The engine's own step values, row by row.
    const TableEngine &engine = *model.Engine();
    const std::vector<StepColumn> columns = StepColumnsOf(engine, "a&b|!c");
    std::vector<std::size_t> steps;
    for (const StepColumn &column : columns) steps.push_back(column.step);
    std::vector<std::uint64_t> bits(steps.size());
    engine.ComputeSteps(0, 8, steps, bits.data());
    for (int row = 0; row < 8; ++row)
        for (int k = 0; k < int(steps.size()); ++k)
            QCOMPARE(model.data(model.index(row, 1 + k), Qt::DisplayRole).toString(),
                     (bits[std::size_t(k)] >> row) & 1 ? QStringLiteral("T") : QStringLiteral("F"));
    box->Steps1()->setChecked(false);
    QCOMPARE(RowLines(model), plain);
    box->Steps1()->setChecked(true);
    box->close();
    ShowFor(*box, "a&b|!c");
    QCOMPARE(model.columnCount(), 7);
}

void TestCombinationBox::saveWithStepsEqualsTheCommandLineTable()
{
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(true);
    QCOMPARE(SaveTo(QStringLiteral("steps.csv")), CliTable(formula, {"--steps"}));
    box->Steps1()->setChecked(false);
    QCOMPARE(SaveTo(QStringLiteral("plain.csv")), CliTable(formula, {}));
}

// The selected row, or every row when none is selected, as the command
// line writes the table in TSV and in HTML; with the step columns while
// they are shown. Ctrl+C in the list copies as the command does.
void TestCombinationBox::copyPutsRowsOnTheClipboard_data()
{
    QTest::addColumn<bool>("steps");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::newRow("all rows") << false << -1;
    QTest::newRow("all rows, with steps") << true << -1;
    QTest::newRow("the first row") << false << 0;
    QTest::newRow("a row in the middle, with steps") << true << 37;
    QTest::newRow("the last row") << false << 63;
}

void TestCombinationBox::copyPutsRowsOnTheClipboard()
{
    QFETCH(bool, steps);
    QFETCH(int, selected);
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(steps);
    if (selected >= 0) box->ResultList()->GoToRow(std::uint64_t(selected));
    box->ResultList()->Table()->setFocus();
    QTest::keyClick(box->ResultList()->Table(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    std::vector<std::string> options = steps ? std::vector<std::string>{"--steps"} : std::vector<std::string>{};
    options.insert(options.end(), {"--format", "tsv"});
    QList<QByteArray> tsv = CliTable(formula, options).split('\n');
    if (selected >= 0) tsv = {tsv[0], tsv[1 + selected], ""};
    QCOMPARE(data->text().toLatin1(), tsv.join('\n'));
    options.back() = "html";
    const QByteArray html = CliTable(formula, options);
    if (selected < 0) {
        QCOMPARE(data->html().toLatin1(), html);
    } else { // the header and the one row
        const QList<QByteArray> rows = html.split('\n');
        const QByteArray row = rows[rows.indexOf("<tbody>") + 1 + selected];
        QCOMPARE(data->html().count(QStringLiteral("<tr>")), 2);
        QVERIFY(data->html().toLatin1().contains(row));
        QVERIFY(data->html().toLatin1().startsWith(html.left(html.indexOf("<tbody>"))));
    }
    QVERIFY(dialogs->messages.isEmpty());
}

// Above a hundred thousand rows Copy asks; No leaves the clipboard alone.
void TestCombinationBox::copyOfManyRowsAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestCombinationBox::copyOfManyRowsAsksFirst()
{
    QFETCH(bool, answer);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ShowFor(*box, ManyVariables(17));
    QVERIFY(WaitForWholeTable(*box));
    dialogs->answerYes = answer;
    box->Copy1()->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Copy all 131072 rows to the clipboard?"));
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text == QStringLiteral("before"), !answer);
    if (answer) QCOMPARE(text.count(QLatin1Char('\n')), 131073);
    box->ResultList()->GoToRow(5); // one row: no question
    box->Copy1()->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 2);
}

// The suffix picks the format (".csv" for any other); a large export runs
// on the worker like a large save.
void TestCombinationBox::exportEqualsTheCommandLineTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("steps");
    QTest::addColumn<bool>("onTheWorker");
    const QString formula = QStringLiteral("(a>b)=!(c+d)|e&f");
    for (const char *format : {"csv", "tsv", "markdown", "latex", "html", "json"}) {
        static const QMap<QString, QString> suffixes{{"markdown", "md"}, {"latex", "tex"}};
        const QString suffix = suffixes.value(QLatin1String(format), QLatin1String(format));
        QTest::addRow("%s", format) << formula << "table." + suffix << format << false << false;
        QTest::addRow("%s with steps", format) << formula << "steps." + suffix << format << true << false;
    }
    QTest::newRow("unknown suffix: csv") << formula << "table.txt" << "csv" << false << false;
    QTest::newRow("failed formula: the header") << "(!)&a" << "failed.json" << "json" << false << false;
    QTest::newRow("large json with steps, on the worker")
        << QString::fromStdString(ManyVariables(17)) << "large.json" << "json" << true << true;
}

void TestCombinationBox::exportEqualsTheCommandLineTable()
{
    QFETCH(QString, formula);
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(bool, steps);
    QFETCH(bool, onTheWorker);
    ShowFor(*box, formula.toStdString());
    if (Model(*box).Engine()->Ok()) QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(steps);
    std::vector<std::string> options{"--format", format.toStdString()};
    if (steps) options.push_back("--steps");
    const QByteArray cli = CliTable(formula.toStdString(), options);
    QCOMPARE(ExportTo(file), cli);
    QCOMPARE(progressShown, onTheWorker);
    QVERIFY(dialogs->messages.isEmpty());
}

// Refused before anything is written, with the exact size of the file.
void TestCombinationBox::exportTooLargeForTheDiskIsRefused()
{
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(true);
    const qsizetype size = CliTable(formula, {"--format", "json", "--steps"}).size();
    const DiskSpaceQuery before = SetDiskSpaceQuery([size](const QString &) { return std::uint64_t(size - 1); });
    const QString path = dir->filePath(QStringLiteral("full.json"));
    dialogs->fileAnswers << path;
    box->Export1()->trigger();
    SetDiskSpaceQuery(before);
    QCOMPARE(dialogs->beeps, 1);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file %1\rThe file needs %2 bytes, but only %3 bytes are free.")
                                            .arg(path).arg(size).arg(size - 1));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestCombinationBox)
#include "tst_combination_box.moc"
