// The Design from Table command and its window: the rows in minterm order
// as variables are typed, the output cells set by click, Space and keys, a
// pasted column, the minimal forms following the table (checked row by row
// against it), Put into the editor as one undo step, the outputs added,
// renamed and removed, the Karnaugh map's cells, the files imported and
// exported through the dialogs' seam, and the window's keys and names.
// The window keeps the user's work: values follow their rows as the
// variables change, every change is a step of the window's undo, every
// click counts, the window is modeless and kept for the program's life,
// and leaving the program asks about a design changed since its export.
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
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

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
    void shortestFormulaOfTheChosenOutput_data();
    void shortestFormulaOfTheChosenOutput();
    void putIntoTheEditorIsOneUndoStep();
    void outputs();
    void mapEditsTheChosenOutput();
    void mapTooltipsNameMinterms();
    void importAndExport_data();
    void importAndExport();
    void importOfManyVariablesListsItsRows();
    void importFaultIsNamed();
    void keysNamesAndScreen();
    void variablesKeepValues_data();
    void variablesKeepValues();
    void noteGoesWithTheNextChange();
    void everyChangeIsOneUndoStep_data();
    void everyChangeIsOneUndoStep();
    void everyClickCounts_data();
    void everyClickCounts();
    void modelessAndKept();
    void leavingAsksAboutAChangedDesign_data();
    void leavingAsksAboutAChangedDesign();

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
    for (const FormRow *row : {&box->Sum, &box->Product, &box->ShortestForm.form})
        QVERIFY(Meets(row->Formula->PlainText(), *box));
}

void TestDesignWindow::shortestFormulaOfTheChosenOutput_data()
{
    QTest::addColumn<QString>("values"); // minterms 0..7 over abc
    QTest::addColumn<int>("operators");  // "All operators", then "And, or, not"
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("andOr");
    QTest::newRow("parity") << "01101001" << 0 << "2 operators" << "9 operators";
    QTest::newRow("don't cares used") << "0000XX11" << 0 << "0 operators" << "0 operators";
    QTest::newRow("a multiplexer") << "01010011" << 0 << "3 operators" << "3 operators";
    QTest::newRow("and-or chosen first") << "01101001" << 1 << "2 operators" << "9 operators";
}

// Proven shortest and counted, 1 where the table says 1 and 0 where it
// says 0, Copy gives what is shown; choosing the other operators looks
// again for it alone; the note says what is counted.
void TestDesignWindow::shortestFormulaOfTheChosenOutput()
{
    QFETCH(QString, values);
    QFETCH(int, operators);
    QFETCH(QString, all);
    QFETCH(QString, andOr);
    const auto box = Shown();
    box->ShortestForm.Operators->setCurrentIndex(operators);
    SetColumn(*box, values);
    for (const int chosen : {operators, 1 - operators}) {
        box->ShortestForm.Operators->setCurrentIndex(chosen);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(*box) && box->ShortestForm.form.copyBtn->isEnabled(), 20000);
        QCOMPARE(box->ShortestForm.form.Verdict->text(), QStringLiteral("shortest"));
        QVERIFY2(box->ShortestForm.form.Count->text().startsWith(chosen == 0 ? all : andOr),
                 qPrintable(box->ShortestForm.form.Count->text()));
        box->ShortestForm.form.copyBtn->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(box->ShortestForm.form.Formula->PlainText(), copied);
        QVERIFY2(Meets(copied, *box), qPrintable(copied));
        QCOMPARE(box->ProgressLabel->text(), QString());
    }
    QCOMPARE(box->ShortestForm.Note->text(), QStringLiteral("Shortest: fewest operators; ! is free."));
}

// Ctrl+D opens the window from the Calculate menu, after Check an
// Argument, beside the editor (no modal window); the sum put into the
// editor replaces its formula, the window staying open, and one Undo
// brings the old formula back.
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
    design->trigger();
    TDesignBox *box = window->findChild<TDesignBox *>();
    QVERIFY(box && box->isVisible() && !box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    SetColumn(*box, QStringLiteral("01010111"));
    QTRY_VERIFY_WITH_TIMEOUT(Finished(*box), 20000);
    box->Sum.putBtn->click();
    QVERIFY(box->isVisible());
    QCOMPARE(Formula(*window), std::string("a&b|c"));
    Command(*window, "Undo1")->trigger();
    QCOMPARE(Formula(*window), std::string("x|y"));
    box->ShortestForm.form.putBtn->click();
    QCOMPARE(QString::fromStdString(Formula(*window)), box->ShortestForm.form.Formula->PlainText());
    QVERIFY(Meets(QString::fromStdString(Formula(*window)), *box));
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
    // A refused name keeps the dialog open, saying why; it opens with the
    // present name.
    box->renameBtn->click();
    QCOMPARE(dialogs->textInitials, (QStringList{QStringLiteral("F2"), QStringLiteral("Carry")}));
    QCOMPARE(dialogs->textRefusals,
             (QStringList{QStringLiteral("no spaces|An output's name is 2 to 32 letters, digits or underscores."),
                          QStringLiteral("F1|An output named F1 exists already.")}));
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(box->Model->OutputNames(), (std::vector<std::string>{"F1", "Carry"}));
    box->Grid->setCurrentIndex(box->Model->index(0, 4));
    QCOMPARE(box->ChosenOutput(), std::size_t(0));
    box->Grid->setCurrentIndex(box->Model->index(0, 5));
    QCOMPARE(box->ChosenOutput(), std::size_t(1));
    box->removeBtn->click();
    QCOMPARE(box->Model->OutputNames(), std::vector<std::string>{"F1"});
    QVERIFY(!box->removeBtn->isEnabled());
    QCOMPARE(box->NoteLabel->text(), QStringLiteral("Removed Carry; Undo (Ctrl+Z) brings it back."));
    // Enter in the variables field presses no button.
    box->VariablesEdit->setFocus();
    QTest::keyClick(box->VariablesEdit, Qt::Key_D);
    QTest::keyClick(box->VariablesEdit, Qt::Key_Return);
    QCOMPARE(box->Model->OutputNames(), std::vector<std::string>{"F1"});
    QCOMPARE(box->Model->Variables(), std::string("abcd"));
    QVERIFY(box->isVisible());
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

void TestDesignWindow::variablesKeepValues_data()
{
    QTest::addColumn<QString>("values"); // over abc
    QTest::addColumn<int>("from");       // the selection before typing: its start, or -1 for none
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("typed");  // typed ('\b' Backspace), or pasted when it starts with "paste "
    QTest::addColumn<bool>("agree");     // the answer to the question
    QTest::addColumn<QString>("variables");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("questions");
    QTest::newRow("added at the end: each old row's value in both its rows")
        << "01X10000" << -1 << 0 << "d" << true << "abcd" << "0011XX1100000000" << 0;
    QTest::newRow("added and taken out again: the values come back") << "01X10000" << -1 << 0 << "d\b" << true << "abc"
                                                                      << "01X10000" << 0;
    QTest::newRow("removed where the merged rows agree") << "00XX1100" << -1 << 0 << "\b" << true << "ab" << "0X10" << 0;
    QTest::newRow("removed where they differ: asked, kept") << "01X10000" << -1 << 0 << "\b" << false << "abc" << "01X10000" << 1;
    QTest::newRow("removed where they differ: asked, cleared") << "01X10000" << -1 << 0 << "\b" << true << "ab" << "0000" << 1;
    QTest::newRow("renamed in place: the values stay") << "01X10000" << 2 << 1 << "d" << true << "abd" << "01X10000" << 0;
    // c is the most significant bit now: minterm 1 (c) is 4, 2 (b) is 1, 3 (b c) is 5.
    QTest::newRow("reordered: the values follow their rows") << "01X10000" << 0 << 3 << "paste cab" << true << "cab"
                                                             << "0X001100" << 0;
}

// The values follow their rows wherever that is well defined; otherwise
// the window asks before it clears them.
void TestDesignWindow::variablesKeepValues()
{
    QFETCH(QString, values);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, typed);
    QFETCH(bool, agree);
    QFETCH(QString, variables);
    QFETCH(QString, column);
    QFETCH(int, questions);
    const auto box = Shown();
    SetColumn(*box, values);
    dialogs->answerYes = agree;
    QLineEdit *field = box->VariablesEdit;
    field->setFocus();
    field->end(false);
    if (from >= 0)
        field->setSelection(from, length);
    if (typed.startsWith(QLatin1String("paste "))) {
        QGuiApplication::clipboard()->setText(typed.mid(6));
        QTest::keySequence(field, QKeySequence::Paste);
    } else {
        for (QChar c : typed)
            c == QLatin1Char('\b') ? QTest::keyClick(field, Qt::Key_Backspace) : QTest::keyClicks(field, QString(c));
    }
    QCOMPARE(dialogs->messages.size(), questions);
    QCOMPARE(field->text(), variables);
    QCOMPARE(QString::fromStdString(box->Model->Variables()), variables);
    QCOMPARE(Column(*box), column);
}

// A status message goes with the next change, whatever makes it.
void TestDesignWindow::noteGoesWithTheNextChange()
{
    const auto box = Shown();
    for (const auto &change : std::vector<std::function<void()>>{
             [&] { QTest::keyClicks(box->VariablesEdit, QStringLiteral("d")); },
             [&] { ClickCell(*box->Grid, 1, box->Model->OutputColumn(0)); },
             [&] { box->addBtn->click(); },
             [&] { box->Undo->undo(); }}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n1\n1\n1\n1\n1\n1\n1"));
        box->Grid->setCurrentIndex(box->Model->index(0, box->Model->OutputColumn(0)));
        box->Grid->PasteText(QGuiApplication::clipboard()->text());
        QCOMPARE(box->NoteLabel->text(), QStringLiteral("Pasted 8 values."));
        box->VariablesEdit->setFocus();
        box->VariablesEdit->end(false);
        change();
        QCOMPARE(box->NoteLabel->text(), QString());
    }
}

void TestDesignWindow::everyChangeIsOneUndoStep_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"cell", "paste", "map", "variable added", "variable removed, values cleared", "output added",
                               "output renamed", "output removed", "import"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// Each change is one step: Ctrl+Z brings the design before it back (the
// variables field too), Ctrl+Shift+Z and Ctrl+Y the design after it, and
// so do the Undo and Redo buttons.
void TestDesignWindow::everyChangeIsOneUndoStep()
{
    QFETCH(QString, change);
    const auto box = Shown();
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    SetColumn(*box, QStringLiteral("01X00001"));
    box->addBtn->click();
    box->Model->SetCell(1, 3, Cell::One);
    box->Undo->clear();
    const DesignTable before = box->Model->Table();
    if (change == QLatin1String("cell")) {
        ClickCell(*box->Grid, 2, 4);
    } else if (change == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("1\nX\n1"));
        box->Grid->setFocus();
        box->Grid->setCurrentIndex(box->Model->index(0, 4));
        QTest::keySequence(box->Grid, QKeySequence::Paste);
    } else if (change == QLatin1String("map")) {
        QTest::mouseClick(box->Map, Qt::LeftButton, {}, box->Map->CellRect(KarnaughMinterm(6, 3)).center().toPoint());
    } else if (change.startsWith(QLatin1String("variable"))) {
        box->VariablesEdit->setFocus();
        box->VariablesEdit->end(false);
        QTest::keyClick(box->VariablesEdit, change.endsWith(QLatin1String("added")) ? Qt::Key_D : Qt::Key_Backspace);
    } else if (change == QLatin1String("output added")) {
        box->addBtn->click();
    } else if (change == QLatin1String("output renamed")) {
        dialogs->textAnswers << QStringLiteral("Carry");
        box->renameBtn->click();
    } else if (change == QLatin1String("output removed")) {
        box->removeBtn->click();
    } else if (change == QLatin1String("import")) {
        dialogs->fileAnswers << Write(folder, QStringLiteral("t.csv"), "x,y,Out\n1,1,1\n");
        box->importBtn->click();
    }
    const DesignTable after = box->Model->Table();
    QVERIFY(!(after == before));
    QCOMPARE(box->Undo->count(), 1);
    QVERIFY(box->undoBtn->isEnabled() && !box->redoBtn->isEnabled());
    const auto key = [&box](QKeySequence keys) { QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : box.get(), keys); };
    const auto shows = [&box](const DesignTable &table) {
        return box->Model->Table() == table && box->VariablesEdit->text().toStdString() == table.Variables();
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(shows(before));
    QCOMPARE(box->Undo->index(), 0); // the window's undo, not the variables field's
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QVERIFY(shows(after));
    key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    key(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(shows(after));
    box->undoBtn->click();
    QVERIFY(shows(before));
    box->redoBtn->click();
    QVERIFY(shows(after));
}

void TestDesignWindow::everyClickCounts_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QString>("events"); // P press, R release, D double-click event, as they come
    QTest::addColumn<QString>("value");
    for (bool map : {false, true}) {
        const char *where = map ? "map: " : "grid: ";
        QTest::addRow("%sdouble click as the platform sends it", where) << map << "PRPDR" << "X";
        QTest::addRow("%sdouble click, the event alone", where) << map << "PRDR" << "X";
        QTest::addRow("%sthree quick clicks", where) << map << "PRPDRPR" << "0";
    }
}

// However fast the clicks, each turns the cell once more: 0 -> 1 -> X -> 0.
void TestDesignWindow::everyClickCounts()
{
    QFETCH(bool, map);
    QFETCH(QString, events);
    QFETCH(QString, value);
    const auto box = Shown();
    const QModelIndex index = box->Model->index(5, 4);
    box->Grid->scrollTo(index);
    QWidget *target = map ? static_cast<QWidget *>(box->Map) : box->Grid->viewport();
    const QPoint at = map ? box->Map->CellRect(KarnaughMinterm(5, 3)).center().toPoint() : box->Grid->visualRect(index).center();
    for (QChar event : events) {
        if (event == QLatin1Char('P'))
            QTest::mousePress(target, Qt::LeftButton, {}, at, 150);
        else if (event == QLatin1Char('R'))
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        else
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    }
    QCOMPARE(Column(*box), QStringLiteral("00000") + value + QStringLiteral("00"));
}

// Closing the window (Close, Escape) hides it; Ctrl+D shows the same design
// again; one window for the program's life.
void TestDesignWindow::modelessAndKept()
{
    const auto window = ShownWindow();
    QAction *design = Command(*window, "DesignFromTable1");
    design->trigger();
    TDesignBox *box = window->findChild<TDesignBox *>();
    QVERIFY(box);
    SetColumn(*box, QStringLiteral("01100000"));
    box->addBtn->click();
    box->closeBtn->click();
    QVERIFY(!box->isVisible());
    design->trigger();
    QVERIFY(box->isVisible());
    QCOMPARE(Column(*box), QStringLiteral("01100000"));
    QCOMPARE(box->Model->OutputCount(), std::size_t(2));
    QTest::keyClick(box->Grid, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    design->trigger();
    QCOMPARE(window->findChildren<TDesignBox *>().size(), 1);
    QCOMPARE(Column(*box), QStringLiteral("01100000"));
    QVERIFY(box->Undo->canUndo());
}

void TestDesignWindow::leavingAsksAboutAChangedDesign_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<int>("answer"); // Dialogs::SaveAnswer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    const int save = int(Dialogs::SaveAnswer::Save), discard = int(Dialogs::SaveAnswer::Discard),
              cancel = int(Dialogs::SaveAnswer::Cancel);
    QTest::newRow("unchanged: not asked") << false << false << cancel << false << true;
    QTest::newRow("changed, Cancel: stays") << true << false << cancel << true << false;
    QTest::newRow("changed, Discard: leaves") << true << false << discard << true << true;
    QTest::newRow("changed, Save: exported, leaves") << true << false << save << true << true;
    QTest::newRow("changed and exported: not asked") << true << true << cancel << false << true;
}

// As the main window asks about its formula: Save exports the table.
void TestDesignWindow::leavingAsksAboutAChangedDesign()
{
    QFETCH(bool, changed);
    QFETCH(bool, exported);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    const auto window = ShownWindow();
    Command(*window, "DesignFromTable1")->trigger();
    TDesignBox *box = window->findChild<TDesignBox *>();
    if (changed)
        SetColumn(*box, QStringLiteral("1"));
    const QString path = folder.filePath(QStringLiteral("leave.csv"));
    QFile::remove(path);
    if (exported) {
        dialogs->fileAnswers << path;
        box->exportTableBtn->click();
        QFile::remove(path);
    }
    box->close();
    dialogs->saveAnswer = Dialogs::SaveAnswer(answer);
    dialogs->fileAnswers << path;
    QCOMPARE(window->close(), closed);
    QCOMPARE(dialogs->saveQuestions, asked ? QStringList{QStringLiteral("Save changes to the design?")} : QStringList());
    QCOMPARE(QFile::exists(path), answer == int(Dialogs::SaveAnswer::Save) && asked);
}

QTEST_MAIN(TestDesignWindow)
#include "tst_design_window.moc"
