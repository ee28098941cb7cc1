// The Design from Table command and its window: the rows in minterm order
// as variables are typed, the output cells set by click, Space and keys, a
// pasted column, the minimal forms following the table (checked row by row
// against it), Put into the editor as one undo step, the outputs added,
// renamed and removed, the Karnaugh map's cells, the files imported and
// exported through the dialogs' seam, and the window's keys and names.
#include "design/pla.h"
#include "design/table_file.h"
#include "design_window/design_grid.h"
#include "design_window/design_map.h"
#include "design_window/design_model.h"
#include "design_window/design_window.h"
#include "fake_dialogs.h"
#include "simplify_window/form_label.h"
#include "table/table_engine.h"
#include "when_visible.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// Output I's values, minterm by minterm: "01X1...".
QString Column(const TDesignBox &box, std::size_t output = 0)
{
    QString text;
    for (Cell cell : box.Model->Table().outputs.at(output).rows)
        text += QLatin1Char(char(cell));
    return text;
}

// Sets output 0 from VALUES, one character per minterm.
void SetColumn(TDesignBox &box, const QString &values)
{
    for (int m = 0; m < values.size(); ++m)
        box.Model->SetCell(0, std::uint64_t(m), static_cast<Cell>(values[m].toLatin1()));
}

bool Finished(const TDesignBox &box)
{
    return box.exportResultBtn->isEnabled();
}

// Whether FORMULA over the table's variables is 1 where the output is 1
// and 0 where it is 0 (anything where it is X).
bool Meets(const QString &formula, const TDesignBox &box, std::size_t output = 0)
{
    const DesignTable &table = box.Model->Table();
    const TableEngine engine(formula.toStdString(), table.Variables());
    if (!engine.Ok()) return false;
    for (std::uint64_t row = 0; row < engine.RowCount(); ++row) {
        const Cell cell = table.outputs[output].rows[KarnaughMinterm(row, table.VariableCount())];
        if (cell != Cell::DontCare && engine.RowValue(row) != (cell == Cell::One)) return false;
    }
    return true;
}

void ClickCell(TDesignGrid &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

QString Write(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qWarning("cannot write %s", qPrintable(path));
    return path;
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDesignWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsInMintermOrder_data();
    void rowsInMintermOrder();
    void variablesRefused_data();
    void variablesRefused();
    void cellsCycleAndTakeKeys();
    void pasteAColumn_data();
    void pasteAColumn();
    void formsFollowTheTable_data();
    void formsFollowTheTable();
    void latestChangeWins();
    void putIntoTheEditorIsOneUndoStep();
    void outputs();
    void mapEditsTheChosenOutput();
    void mapTooltipsNameMinterms();
    void importAndExport_data();
    void importAndExport();
    void importOfManyVariablesListsItsRows();
    void importFaultIsNamed();
    void keysNamesAndScreen();

private:
    std::unique_ptr<TDesignBox> Shown();

    std::unique_ptr<FakeDialogs> dialogs;
    QTemporaryDir folder;
};

void TestDesignWindow::init()
{
    dialogs = std::make_unique<FakeDialogs>();
}

void TestDesignWindow::cleanup()
{
    dialogs.reset();
}

std::unique_ptr<TDesignBox> TestDesignWindow::Shown()
{
    auto box = std::make_unique<TDesignBox>();
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get())) qWarning("the window was not exposed");
    return box;
}

void TestDesignWindow::rowsInMintermOrder_data()
{
    QTest::addColumn<QString>("variables");
    QTest::newRow("1 variable") << "a";
    QTest::newRow("3 variables") << "xyz";
    QTest::newRow("10 variables, the most typed") << "abcdefghij";
}

// 2^n rows; row k is minterm k, its variables k's bits with the first
// variable the most significant; the header says so.
void TestDesignWindow::rowsInMintermOrder()
{
    QFETCH(QString, variables);
    const auto box = Shown();
    box->VariablesEdit->clear();
    QTest::keyClicks(box->VariablesEdit, variables);
    const int n = int(variables.size());
    const DesignModel &model = *box->Model;
    QCOMPARE(model.rowCount(), 1 << n);
    QCOMPARE(model.columnCount(), 1 + n + 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Minterm"));
    QVERIFY(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().contains(
        variables.left(1) + QStringLiteral(" is the most significant bit, minterm 0 has every variable false")));
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row, 0).data().toString(), QLocale().toString(row));
        for (int i = 0; i < n; ++i)
            QCOMPARE(model.index(row, 1 + i).data().toString(), QString::number((row >> (n - 1 - i)) & 1));
        QCOMPARE(model.index(row, 1 + n).data().toString(), QStringLiteral("0"));
    }
    const int last = model.rowCount() - 1;
    QCOMPARE(model.index(last, 0).data(Qt::ToolTipRole).toString(), MintermText(variables.toStdString(), std::uint64_t(last)));
}

void TestDesignWindow::variablesRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    QTest::newRow("a repeat is not taken") << "abca" << "abc" << "";
    QTest::newRow("no variable character") << "a-b" << "ab" << "";
    QTest::newRow("eleven are typed, not used") << "abcdefghijk" << "abcdefghijk"
                                                << "Up to 10 variables are typed; import a file for more.";
}

// What the field shows and says; the table keeps the last good list.
void TestDesignWindow::variablesRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    const auto box = Shown();
    box->VariablesEdit->clear();
    QTest::keyClicks(box->VariablesEdit, typed);
    QCOMPARE(box->VariablesEdit->text(), shown);
    QCOMPARE(box->VariablesNote->text(), note);
    QCOMPARE(QString::fromStdString(box->Model->Variables()), shown.left(10));
}

// A click and Space turn 0 -> 1 -> X -> 0; the keys 0, 1 and X set a cell
// and move down; a variable's cell does not change.
void TestDesignWindow::cellsCycleAndTakeKeys()
{
    const auto box = Shown();
    QCOMPARE(box->VariablesEdit->text(), QStringLiteral("abc"));
    TDesignGrid &grid = *box->Grid;
    ClickCell(grid, 2, 4);
    QCOMPARE(Column(*box), QStringLiteral("00100000"));
    ClickCell(grid, 2, 4);
    QCOMPARE(Column(*box), QStringLiteral("00X00000"));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(Column(*box), QStringLiteral("00000000"));
    grid.setCurrentIndex(box->Model->index(4, 4));
    QTest::keyClicks(&grid, QStringLiteral("1x1"));
    QCOMPARE(Column(*box), QStringLiteral("00001X10"));
    QCOMPARE(grid.currentIndex().row(), 7);
    ClickCell(grid, 1, 2);
    QTest::keyClick(&grid, Qt::Key_1);
    QCOMPARE(Column(*box), QStringLiteral("00001X10"));
    QCOMPARE(box->Model->index(1, 2).data().toString(), QStringLiteral("0"));
}

void TestDesignWindow::pasteAColumn_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("note");
    QTest::newRow("lines of every kind") << "1\n0\nX\n-\nT\nf\r\n" << 1 << "010XX100" << "Pasted 6 values.";
    QTest::newRow("separated on a line") << "1, 1;x\t0" << 0 << "11X00000" << "Pasted 4 values.";
    QTest::newRow("past the last row") << "1\n1\n1\n1" << 6 << "00000011" << "Pasted 2 values. 2 past the last row left out.";
    QTest::newRow("not a value") << "1\n2\n" << 0 << "00000000"
                                 << "The clipboard holds no column of values (0, 1, X or -, T or F).";
    QTest::newRow("nothing") << "  \n" << 0 << "00000000" << "The clipboard holds no column of values (0, 1, X or -, T or F).";
}

// Ctrl+V from the current row down; a refused paste changes nothing and beeps.
void TestDesignWindow::pasteAColumn()
{
    QFETCH(QString, clipboard);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, note);
    const auto box = Shown();
    QGuiApplication::clipboard()->setText(clipboard);
    box->Grid->setFocus();
    box->Grid->setCurrentIndex(box->Model->index(row, 4));
    QTest::keySequence(box->Grid, QKeySequence::Paste);
    QCOMPARE(Column(*box), column);
    QCOMPARE(box->NoteLabel->text(), note);
    QCOMPARE(dialogs->beeps, note.startsWith(QLatin1String("Pasted")) ? 0 : 1);
}

void TestDesignWindow::formsFollowTheTable_data()
{
    QTest::addColumn<QString>("values"); // minterms 0..7 over abc
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("sumCount");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("productCount");
    QTest::newRow("a, don't cares used") << "0000XX11" << "a" << "1 product, 1 literal" << "a" << "1 sum, 1 literal";
    QTest::newRow("a&b|c") << "01010111" << "a&b|c" << "2 products, 3 literals" << "(a|c)&(b|c)" << "2 sums, 4 literals";
    QTest::newRow("every row 0") << "00000000" << "" << "constant" << "" << "constant";
    QTest::newRow("ones and don't cares only") << "1X1X1X11" << "" << "constant" << "" << "constant";
}

// Proven minimal, counted as Simplify counts, and 1 where the table says 1
// and 0 where it says 0; Copy gives what is shown; the map shows the
// table's values and the sum's products as its groups.
void TestDesignWindow::formsFollowTheTable()
{
    QFETCH(QString, values);
    QFETCH(QString, sum);
    QFETCH(QString, sumCount);
    QFETCH(QString, product);
    QFETCH(QString, productCount);
    const auto box = Shown();
    SetColumn(*box, values);
    QTRY_VERIFY_WITH_TIMEOUT(Finished(*box), 20000);
    for (const auto &[row, text, count] : {std::tuple{&box->Sum, sum, sumCount}, std::tuple{&box->Product, product, productCount}}) {
        QCOMPARE(row->Verdict->text(), QStringLiteral("minimal"));
        QCOMPARE(row->Count->text(), count);
        row->copyBtn->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(row->Formula->PlainText(), copied);
        if (!text.isEmpty()) QCOMPARE(copied, text);
        QVERIFY2(Meets(copied, *box), qPrintable(copied));
    }
    const KarnaughContent &map = box->Map->Content();
    for (int m = 0; m < 8; ++m) {
        const std::uint64_t bit = std::uint64_t{1} << KarnaughMinterm(std::uint64_t(m), 3);
        QCOMPARE(bool(map.dontCares & bit), values[m] == QLatin1Char('X'));
        QCOMPARE(bool(map.values & bit), values[m] == QLatin1Char('1'));
    }
    QCOMPARE(map.groups.size(), sum.isEmpty() ? std::size_t(0) : std::size_t(sum.count(QLatin1Char('|')) + 1));
    QCOMPARE(box->ProgressLabel->text(), QString());
}

// Changes made one after the other, each stopping the search of the one
// before: what is shown at the end is the last table's minimum.
void TestDesignWindow::latestChangeWins()
{
    const auto box = Shown();
    box->VariablesEdit->clear();
    QTest::keyClicks(box->VariablesEdit, QStringLiteral("abcdefgh"));
    for (std::uint64_t m = 0; m < 256; m += 3)
        box->Model->SetCell(0, m, (m / 3) % 2 ? Cell::One : Cell::DontCare);
    box->Model->SetCell(0, 255, Cell::Zero);
    QTRY_VERIFY_WITH_TIMEOUT(Finished(*box), 60000);
    for (const FormRow *row : {&box->Sum, &box->Product})
        QVERIFY(Meets(row->Formula->PlainText(), *box));
}

// Ctrl+D opens the window from the Calculate menu, after Check an
// Argument; the sum put into the editor replaces its formula, and one Undo
// brings the old one back.
void TestDesignWindow::putIntoTheEditorIsOneUndoStep()
{
    const auto window = ShownWindow();
    QAction *design = Command(*window, "DesignFromTable1");
    QVERIFY(design);
    QCOMPARE(design->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    for (const QAction *action : window->findChildren<QAction *>())
        QVERIFY(action == design || !action->shortcuts().contains(design->shortcut()));
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(design), calculate.indexOf(Command(*window, "CheckArgument1")) + 1);

    window->EditorControl()->SetFormula("x|y");
    const auto open = [&window] { return window->findChild<TDesignBox *>(); };
    WhenVisible(window.get(), open, [&open] {
        TDesignBox *box = open();
        SetColumn(*box, QStringLiteral("01010111"));
        if (QTest::qWaitFor([box] { return Finished(*box); }, 20000))
            box->Sum.putBtn->click();
        else
            box->close();
    });
    design->trigger();
    QVERIFY(!open());
    QCOMPARE(Formula(*window), std::string("a&b|c"));
    Command(*window, "Undo1")->trigger();
    QCOMPARE(Formula(*window), std::string("x|y"));
}

// Added outputs are columns of their own, named afresh; a name a file
// would not keep is refused; moving into a column chooses its output;
// the last output stays.
void TestDesignWindow::outputs()
{
    const auto box = Shown();
    box->addBtn->click();
    QCOMPARE(box->Model->columnCount(), 6);
    QCOMPARE(box->Model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("F2"));
    QCOMPARE(box->OutputChoice->currentText(), QStringLiteral("F2"));
    dialogs->textAnswers << QStringLiteral("Carry") << QStringLiteral("no spaces") << QStringLiteral("F1");
    box->renameBtn->click();
    QCOMPARE(box->Model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Carry"));
    QCOMPARE(box->OutputChoice->currentText(), QStringLiteral("Carry"));
    box->renameBtn->click();
    box->renameBtn->click();
    QCOMPARE(dialogs->messages.size(), 2);
    QCOMPARE(box->Model->OutputNames(), (std::vector<std::string>{"F1", "Carry"}));
    box->Grid->setCurrentIndex(box->Model->index(0, 4));
    QCOMPARE(box->ChosenOutput(), std::size_t(0));
    box->Grid->setCurrentIndex(box->Model->index(0, 5));
    QCOMPARE(box->ChosenOutput(), std::size_t(1));
    box->removeBtn->click();
    QCOMPARE(box->Model->OutputNames(), std::vector<std::string>{"F1"});
    QVERIFY(!box->removeBtn->isEnabled());
}

// A click on a map cell, and Space or a key on the current cell, change
// the chosen output at that minterm, as the grid shows; a screen reader
// reads a row that does not matter as X.
void TestDesignWindow::mapEditsTheChosenOutput()
{
    const auto box = Shown();
    box->addBtn->click(); // F2 chosen
    TDesignMap &map = *box->Map;
    QVERIFY(map.isVisible());
    const QRectF cell = map.CellRect(KarnaughMinterm(5, 3));
    QTest::mouseClick(&map, Qt::LeftButton, {}, cell.center().toPoint());
    QCOMPARE(Column(*box, 1), QStringLiteral("00000100"));
    QCOMPARE(Column(*box, 0), QStringLiteral("00000000"));
    QCOMPARE(map.Current(), std::uint64_t(5));
    map.setFocus();
    QTest::keyClick(&map, Qt::Key_X);
    QCOMPARE(Column(*box, 1), QStringLiteral("00000X00"));
    // a=1 on the second row, b=0 c=1 in the second column.
    QAccessibleInterface *x = QAccessible::queryAccessibleInterface(&map)->tableInterface()->cellAt(1, 1);
    QCOMPARE(x->text(QAccessible::Name), QStringLiteral("X, a=1, b=0 c=1"));
    QTest::keyClick(&map, Qt::Key_Space);
    QCOMPARE(Column(*box, 1), QStringLiteral("00000000"));
    QCOMPARE(box->Model->index(5, 5).data().toString(), QStringLiteral("0"));
    QTest::keyClick(&map, Qt::Key_Right); // the next column in Gray order
    QCOMPARE(std::popcount(map.Current() ^ 5), 1);
    QCOMPARE(QAccessible::queryAccessibleInterface(&map)->tableInterface()->rowCount(), 2);
}

// Simplify's map and this one name the cell under the mouse by its minterm.
void TestDesignWindow::mapTooltipsNameMinterms()
{
    QCOMPARE(MintermText("abc", 5), QStringLiteral("minterm 5 (a=1 b=0 c=1)"));
    QCOMPARE(MintermText("pq", 0), QStringLiteral("minterm 0 (p=0 q=0)"));
    TKarnaughMap map;
    map.SetContent("abc", 0);
    map.resize(map.sizeHint());
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    for (std::uint64_t m : {0, 5, 6}) {
        const QPoint at = map.CellRect(KarnaughMinterm(m, 3)).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QApplication::sendEvent(&map, &help);
        QCOMPARE(QToolTip::text(), MintermText("abc", m));
    }
}

void TestDesignWindow::importAndExport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("variables");
    QTest::addColumn<QString>("column"); // output 0, minterm by minterm
    QTest::newRow("CSV, rows in any order, one missing") << "t.csv" << QByteArray("a,b,Out\n1,1,1\n0,0,0\n0,1,X\n")
                                                         << "ab" << "0XX1";
    QTest::newRow("TSV") << "t.tsv" << QByteArray("x\ty\tSum\n0\t0\t0\n0\t1\t1\n1\t0\t1\n1\t1\t0\n") << "xy" << "0110";
    QTest::newRow("PLA of two outputs") << "t.pla" << QByteArray(".i 2\n.o 2\n.ilb a b\n.ob Sum Carry\n01 10\n10 10\n11 01\n.e\n")
                                        << "ab" << "0110";
}

// Imported into the grid; the table exported as CSV and as PLA reads back
// as the same rows; the minimum of every output exported as PLA reads back
// as a design that meets each output.
void TestDesignWindow::importAndExport()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, variables);
    QFETCH(QString, column);
    const auto box = Shown();
    dialogs->fileAnswers << Write(folder, file, bytes);
    box->importBtn->click();
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(box->VariablesEdit->text(), variables);
    QCOMPARE(Column(*box), column);
    QTRY_VERIFY_WITH_TIMEOUT(Finished(*box), 20000);
    QVERIFY(Meets(box->Sum.Formula->PlainText(), *box));

    const std::vector<TableOutput> before = box->Model->Table().outputs;
    for (const QString &name : {QStringLiteral("out.csv"), QStringLiteral("out.pla")}) {
        dialogs->fileAnswers << folder.filePath(name);
        box->exportTableBtn->click();
        QVERIFY(dialogs->messages.isEmpty());
        const std::string text = Read(folder.filePath(name)).toStdString();
        const Minimise::Design read = name.endsWith(QLatin1String(".pla")) ? DesignIo::ReadPla(text).design : DesignIo::ReadTable(text);
        const std::optional<DesignTable> table = DesignTable::FromDesign(read);
        QVERIFY(table);
        QCOMPARE(table->Variables(), variables.toStdString());
        QCOMPARE(table->outputs.size(), before.size());
        for (std::size_t o = 0; o < before.size(); ++o) QVERIFY(table->outputs[o].rows == before[o].rows);
    }
    dialogs->fileAnswers << folder.filePath(QStringLiteral("min.pla"));
    box->exportResultBtn->click();
    QVERIFY(dialogs->messages.isEmpty());
    const Minimise::Design minimum = DesignIo::ReadPla(Read(folder.filePath(QStringLiteral("min.pla"))).toStdString()).design;
    const std::optional<DesignTable> cover = DesignTable::FromDesign(minimum);
    QVERIFY(cover);
    for (std::size_t o = 0; o < before.size(); ++o)
        for (std::size_t m = 0; m < before[o].rows.size(); ++m)
            if (before[o].rows[m] != Cell::DontCare) QCOMPARE(cover->outputs[o].rows[m] == Cell::One, before[o].rows[m] == Cell::One);
}

// Twelve inputs: the grid lists the file's rows to be read, the map gives
// way to a note, and the output is minimised as it stands.
void TestDesignWindow::importOfManyVariablesListsItsRows()
{
    const auto box = Shown();
    dialogs->fileAnswers << Write(folder, QStringLiteral("wide.pla"),
                                  ".i 12\n.o 1\n.type f\n1----------1 1\n-1---------1 1\n11---------- 1\n.e\n");
    box->importBtn->click();
    QVERIFY(dialogs->messages.isEmpty());
    QVERIFY(box->Model->Imported());
    QCOMPARE(box->Model->rowCount(), 3);
    QCOMPARE(box->Model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Row"));
    QCOMPARE(box->Model->index(0, 1).data().toString(), QStringLiteral("1"));
    QCOMPARE(box->Model->index(0, 2).data().toString(), QStringLiteral("-"));
    QCOMPARE(box->Model->index(2, 13).data().toString(), QStringLiteral("1"));
    QVERIFY(!box->Map->isVisible() && box->MapNote->isVisible());
    QVERIFY(!box->addBtn->isEnabled());
    box->Grid->setCurrentIndex(box->Model->index(0, 13));
    QTest::keyClick(box->Grid, Qt::Key_Space); // not edited
    QCOMPARE(box->Model->index(0, 13).data().toString(), QStringLiteral("1"));
    QTRY_VERIFY_WITH_TIMEOUT(Finished(*box), 20000);
    QCOMPARE(box->Sum.Formula->PlainText(), QStringLiteral("a&b|a&l|b&l"));
    QCOMPARE(box->Sum.Verdict->text(), QStringLiteral("minimal"));
    // Typing a short list again makes a typed table of the same outputs.
    box->VariablesEdit->setFocus();
    box->VariablesEdit->selectAll();
    QTest::keyClicks(box->VariablesEdit, QStringLiteral("ab"));
    QVERIFY(!box->Model->Imported());
    QCOMPARE(box->Model->rowCount(), 4);
}

// A file that cannot be read, or is no table, is named with the fault, and
// the table stays.
void TestDesignWindow::importFaultIsNamed()
{
    const auto box = Shown();
    SetColumn(*box, QStringLiteral("01000000"));
    const QString missing = folder.filePath(QStringLiteral("none.csv"));
    const QString bad = Write(folder, QStringLiteral("bad.csv"), "a,b,Out\n1,1,Q\n");
    dialogs->fileAnswers << missing << bad;
    box->importBtn->click();
    box->importBtn->click();
    QCOMPARE(dialogs->messages.size(), 2);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Cannot open file ") + missing);
    QVERIFY(dialogs->messages[1].text.startsWith(QStringLiteral("Cannot import ") + bad + QStringLiteral(": line 2")));
    QCOMPARE(Column(*box), QStringLiteral("01000000"));
}

// Every control is reached by Tab; the grid and the map are named; Escape
// closes; the window lies inside the screen's available area.
void TestDesignWindow::keysNamesAndScreen()
{
    const auto box = Shown();
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    box->VariablesEdit->setFocus();
    QSet<QWidget *> reached;
    for (int i = 0; i < 40; ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QList<QWidget *> wanted{box->VariablesEdit, box->OutputChoice, box->addBtn, box->renameBtn, box->Grid, box->Map,
                            box->importBtn, box->exportTableBtn, box->closeBtn};
    for (QWidget *widget : wanted)
        QVERIFY2(reached.contains(widget), qPrintable(widget->objectName()));
    QStringList keys;
    for (const QPushButton *button : box->findChildren<QPushButton *>())
        keys << QKeySequence::mnemonic(button->text()).toString();
    QVERIFY(!keys.contains(QString()));
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(QAccessible::queryAccessibleInterface(box->Grid)->text(QAccessible::Name), QStringLiteral("Truth table"));
    QCOMPARE(QAccessible::queryAccessibleInterface(box->Map)->text(QAccessible::Name), QStringLiteral("Karnaugh map"));
    QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
    box->Grid->setFocus();
    QTest::keyClick(box->Grid, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
}

QTEST_MAIN(TestDesignWindow)
#include "tst_design_window.moc"
