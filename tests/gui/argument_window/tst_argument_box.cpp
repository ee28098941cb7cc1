// The Check an Argument command and its window: the classic argument forms
// answered with their counterexample rows, the count of many rows, the
// refusals naming the formula, premise lines added, removed and loaded, the
// editor's formula offered, a check cancelled or the window closed while the
// worker runs, and Show the Table opening the argument's table.
#include "argument_window/argument_answer.h"
#include "argument_window/argument_box.h"
#include "argument_window/formula_line.h"
#include "argument_window/premise_list.h"
#include "fake_dialogs.h"
#include "file_bytes.h"
#include "files/formula_file.h"
#include "table_window/combination_box.h"
#include "table_window/result_list.h"
#include "when_visible.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Compared right after a check starts, before events are processed; once they run, the worker's
// answer may replace it.
const QString Checking = QStringLiteral("Checking...");
// Serves twice: handed to the boxes that Checked builds, and expected from the dialog that the
// main window's own box opens.
const QString FormulaFilter = QStringLiteral("Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*");

// The rows shown, each as "p=F q=T", from the table's headers and cells.
QStringList RowsShown(const QTableWidget &table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        // A cell without an item would be a null pointer here, so the window has to fill each cell
        // of each row it shows.
        for (int i = 0; i < table.columnCount(); ++i)
            cells << table.horizontalHeaderItem(i)->text() + QLatin1Char('=') + table.item(r, i)->text();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Blank lines are kept as they stand, so an expected list has one entry for each line of the
// window, not for each premise that counts.
QStringList PremiseTexts(const PremiseList &premises)
{
    QStringList texts;
    for (int i = 0; i < premises.Count(); ++i) texts << premises.Line(i)->Edit->text();
    return texts;
}

// The controls that Tab reaches from FROM on, in order, by accessible
// name or else by object name.
QStringList TabStops(QWidget *from)
{
    // The focus chain is a ring that also holds hidden and disabled widgets and those Tab skips.
    // The walk therefore filters, and ends when it is back at its start, which is itself listed
    // first if it qualifies.
    QStringList stops;
    QWidget *widget = from;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled())
            stops << (widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName());
        widget = widget->nextInFocusChain();
    } while (widget != from);
    return stops;
}

// Chain and RowOf both rely on this order: a has index 0, z 25, A 26 and 9 the last, 61.
const QString Variables = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// A chain a>b, b>c, ... over all 62 variables, without the link at SKIP.
QStringList Chain(int skip = -1)
{
    // 62 variables give 61 links, link i joining variable i to i + 1. The default of -1 matches no
    // index, so nothing is left out; Chain(30) leaves out E>F.
    QStringList links;
    for (int i = 0; i < 61; ++i)
        if (i != skip) links << Variables.mid(i, 1) + QLatin1Char('>') + Variables.mid(i + 1, 1);
    return links;
}

QString AndOfAll()
{
    // Splitting at an empty separator also yields an empty string at each end; kept, they would
    // put a stray & before a and after 9.
    return QStringList(Variables.split(QString(), Qt::SkipEmptyParts)).join(QLatin1Char('&'));
}

// A row over all 62 variables: the first TRUECOUNT true, the rest false.
QString RowOf(int trueCount)
{
    QStringList cells;
    for (int i = 0; i < 62; ++i) cells << Variables.mid(i, 1) + (i < trueCount ? "=T" : "=F");
    return cells.join(QLatin1Char(' '));
}

} // namespace

class TestArgumentBox : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and, for those with a _data
    // function, around each row, so no window or recorded message passes from one row to the next.
    void init();
    void cleanup();

    void commandOpensTheWindow();
    void check_data();
    void check();
    void manyCounterexamplesShowTheFirstHundred();
    void countText_data();
    void countText();
    void refusals_data();
    void refusals();
    void syntaxLabelsFollowTheLines();
    void addAndRemovePremiseLines();
    void loadPutsAFormulaIntoAPremiseLine_data();
    void loadPutsAFormulaIntoAPremiseLine();
    void editorFormulaAsPremiseOrConclusion();
    void editingClearsTheAnswer();
    void cancelStopsTheCheck();
    void closingDropsARunningCheck();
    void accessKeysAreDistinct();
    void showTheTable_data();
    void showTheTable();

private:
    // A window of its own (no modal loop), shown, checking PREMISES (one a
    // line) against CONCLUSION through Enter.
    std::unique_ptr<TArgumentBox> Checked(const QStringList &premises, const QString &conclusion,
                                          const std::string &editorFormula = {});
    // Looks the window up afresh at each call and gives null while none is open, which lets it
    // serve as the condition WhenVisible waits on.
    TArgumentBox *OpenBox() const { return window->findChild<TArgumentBox *>(); }

    // Declared before the window so that it is destroyed after it; cleanup keeps the same order.
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
    // Lives as long as the test object, not one row: a file written by one row is still there for
    // the next, so a row that needs a file to be missing must use a name no other row writes.
    QTemporaryDir folder;
};

void TestArgumentBox::init()
{
    // Without this the expected count texts would depend on the regional settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // counts grouped by commas
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
}

void TestArgumentBox::cleanup()
{
    // The window goes first, so that nothing it does on its way out can find the fake dialogs
    // gone.
    window.reset();
    dialogs.reset();
}

std::unique_ptr<TArgumentBox> TestArgumentBox::Checked(const QStringList &premises, const QString &conclusion,
                                                       const std::string &editorFormula)
{
    auto box = std::make_unique<TArgumentBox>(
        editorFormula, Dialogs::FileDialog{QStringLiteral("Load"), FormulaFilter, QStringLiteral("zvf")});
    box->show();
    while (box->Premises->Count() < premises.size()) box->Premises->Add();
    // Lines are only added, never taken away. A new window has two, so a shorter list leaves blank
    // lines behind, which the check leaves out; that is how the rows without a premise work.
    for (int i = 0; i < premises.size(); ++i) box->Premises->Line(i)->Edit->setText(premises[i]);
    box->Conclusion->Edit->setText(conclusion);
    QTest::keyClick(box->Conclusion->Edit, Qt::Key_Return); // Check is the default button
    return box;
}

// Ctrl+R in the Calculate menu after Simplify; the window offers the
// editor's formula, loads through the main window's open dialog, and
// Escape closes it without a word.
void TestArgumentBox::commandOpensTheWindow()
{
    QAction *command = Command(*window, "CheckArgument1");
    QVERIFY(command);
    QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(command->text(), QStringLiteral("Check an A&rgument..."));
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(command), calculate.indexOf(Command(*window, "Simplify1")) + 1);

    const QString path = folder.filePath(QStringLiteral("premise.zvf"));
    QVERIFY(WriteAll(path, "a&b\r\n|c\r\n"));
    // Queued before the window opens, as the Load button asks for its answer while the callback
    // below is running.
    dialogs->fileAnswers << path;
    QStringList premises;
    QString conclusion;
    bool closed = false;
    // Has to be set up before Ctrl+R is sent, because that keystroke returns only when the window
    // has closed again. The callback stores what it sees and the comparisons come afterwards: a
    // failed QVERIFY inside it would leave only the callback, not the test.
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] {
        OpenBox()->asConclusionBtn->click();
        OpenBox()->loadBtn->click();
        premises = PremiseTexts(*OpenBox()->Premises);
        conclusion = OpenBox()->Conclusion->Edit->text();
        QTest::keyClick(OpenBox()->Conclusion->Edit, Qt::Key_Escape);
        closed = !OpenBox()->isVisible();
    });
    window->EditorControl()->SetFormula("x>y");
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    // Still false if the callback never ran, so this also catches a command that opens nothing.
    QVERIFY(closed);
    QCOMPARE(conclusion, QStringLiteral("x>y"));
    // The two lines of the file are joined into one formula, which goes into the first of the two
    // blank lines.
    QCOMPARE(premises, (QStringList{"a&b|c", ""}));
    QCOMPARE(dialogs->lastDialog.title, QStringLiteral("Load zorvane formula from"));
    QCOMPARE(dialogs->lastDialog.filter, FormulaFilter);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestArgumentBox::check_data()
{
    QTest::addColumn<QStringList>("premises");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("count");
    const QStringList none;
    QTest::newRow("modus ponens") << QStringList{"p>q", "p"} << "q" << "valid" << none << "";
    QTest::newRow("modus tollens") << QStringList{"p>q", "!q"} << "!p" << "valid" << none << "";
    QTest::newRow("disjunctive syllogism") << QStringList{"p|q", "!p"} << "q" << "valid" << none << "";
    // With q true, p>q holds for either p, so only the row where p is false makes both premises
    // true and the conclusion false.
    QTest::newRow("affirming the consequent")
        << QStringList{"p>q", "q"} << "p" << "invalid" << QStringList{"p=F q=T"} << "1 counterexample";
    QTest::newRow("denying the antecedent")
        << QStringList{"p>q", "!p"} << "!q" << "invalid" << QStringList{"p=F q=T"} << "1 counterexample";
    // a&b and !a are never true together, so no row can be a counterexample, whatever c is.
    QTest::newRow("inconsistent premises")
        << QStringList{"a&b", "!a"} << "c" << "valid: the premises are inconsistent" << none << "";
    QTest::newRow("no premise: a tautology") << none << "a|!a" << "valid" << none << "";
    // The table starts at the all-true row and the last variable changes fastest. a&b holds in
    // that first row, which leaves the other three.
    QTest::newRow("no premise: every false row, in table order")
        << none << "a&b" << "invalid" << QStringList{"a=T b=F", "a=F b=T", "a=F b=F"} << "3 counterexamples";
    // Columns follow the first appearance of a variable through the premises and then the
    // conclusion, not the alphabet: b and c come from the premise, so a stands last.
    QTest::newRow("blank lines left out, the union in order")
        << QStringList{"", "b|c", "  "} << "a" << "invalid" << QStringList{"b=T c=T a=F", "b=T c=F a=F", "b=F c=T a=F"}
        << "3 counterexamples";
    QTest::newRow("62 variables: a chain of implications") << Chain() << "a>9" << "valid" << none << "";
    // Without E>F, a true still forces the 31 variables a to E true, and 9 false forces F to 9
    // false. That leaves one row, with the first 31 true.
    QTest::newRow("62 variables: a link dropped")
        << Chain(30) << "a>9" << "invalid" << QStringList{RowOf(31)} << "1 counterexample";
}

void TestArgumentBox::check()
{
    QFETCH(QStringList, premises);
    QFETCH(QString, conclusion);
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, count);
    const auto box = Checked(premises, conclusion);
    // These three checks must come before anything that processes events, or the answer could
    // already be there.
    QCOMPARE(box->AnswerLabel->text(), Checking); // the answer comes later, from the worker
    QVERIFY(box->cancelBtn->isEnabled());
    QVERIFY(!box->checkBtn->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(box->AnswerLabel->text(), answer, 20000);
    // Compared without a further wait, so the rows, the count and the buttons must be in place by
    // the time the answer text is.
    QCOMPARE(RowsShown(*box->RowList), rows);
    QCOMPARE(box->CountLabel->text(), count);
    QVERIFY(!box->cancelBtn->isEnabled());
    QVERIFY(box->checkBtn->isEnabled());
}

// 2^61 - 1 counterexamples among 2^62 rows, far too many to walk: the
// first hundred in table order, with their exact count.
void TestArgumentBox::manyCounterexamplesShowTheFirstHundred()
{
    // With a true there are 2^61 rows, and the conclusion holds only in the all-true one, hence
    // 2^61 - 1 counterexamples.
    const auto box = Checked({QStringLiteral("a")}, AndOfAll());
    QTRY_COMPARE_WITH_TIMEOUT(box->AnswerLabel->text(), QStringLiteral("invalid"), 20000);
    QCOMPARE(box->RowList->rowCount(), 100);
    QCOMPARE(box->RowList->columnCount(), 62);
    const QStringList shown = RowsShown(*box->RowList);
    QCOMPARE(shown.front(), RowOf(61)); // the row after the all-true one
    // Numbering the all-true row 0 and reading F as 1, the hundredth counterexample is row 100, in
    // binary 1100100. Those seven digits fall on the variables 3 to 9: F F T T F T T.
    QVERIFY2(shown.back().endsWith(QStringLiteral("3=F 4=F 5=T 6=T 7=F 8=T 9=T")), qPrintable(shown.back()));
    QCOMPARE(box->CountLabel->text(), QStringLiteral("The first 100 of 2,305,843,009,213,693,951 counterexamples"));
}

void TestArgumentBox::countText_data()
{
    QTest::addColumn<int>("shown");
    // Signed, unlike the count in the answer itself, so that a negative number can stand for one
    // that is missing.
    QTest::addColumn<qint64>("count"); // -1: not known
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << qint64(0) << "";
    QTest::newRow("one") << 1 << qint64(1) << "1 counterexample";
    QTest::newRow("all shown") << 100 << qint64(100) << "100 counterexamples";
    QTest::newRow("more than shown") << 100 << qint64(101) << "The first 100 of 101 counterexamples";
    QTest::newRow("grouped") << 100 << qint64(137438953472) << "The first 100 of 137,438,953,472 counterexamples";
    QTest::newRow("not counted") << 100 << qint64(-1) << "The first 100 counterexamples; how many there are is not known";
}

void TestArgumentBox::countText()
{
    QFETCH(int, shown);
    QFETCH(qint64, count);
    QFETCH(QString, text);
    ArgumentAnswer answer;
    // Only the number of rows matters to the text, so they are left empty. A count below zero
    // leaves answer.count unset, which is the case of the last data row.
    answer.rows.resize(std::size_t(shown));
    if (count >= 0) answer.count = std::uint64_t(count);
    QCOMPARE(CountText(answer), text);
}

void TestArgumentBox::refusals_data()
{
    QTest::addColumn<QStringList>("premises");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<QString>("answer");
    // Positions count from 1, and of two operators in a row the first is named: in a&&b that is
    // the & at 2.
    QTest::newRow("premise refused by the syntax checker")
        << QStringList{"p", "a&&b"} << "q" << "Premise 2: Invalid operator at 2";
    // The number is that of the line in the window, so the user can find it. The table window
    // numbers differently: there the blank lines are dropped first.
    QTest::newRow("numbered by its line, blank ones counted")
        << QStringList{"", "p", "(a"} << "q" << "Premise 3: 1 parenthesis aren't closed";
    QTest::newRow("conclusion refused") << QStringList{"p"} << "q|" << "Conclusion: Invalid operator at 2";
    QTest::newRow("empty conclusion") << QStringList{"p"} << "" << "Conclusion: Empty formula";
    QTest::newRow("the first one named") << QStringList{"a&&b"} << "q|" << "Premise 1: Invalid operator at 2";
    // The syntax checker lets this one through, and the evaluator stops at b. The space counts as
    // a position: ( is 1, a is 2, the space 3 and b 4.
    QTest::newRow("refused by the evaluator")
        << QStringList{"(a b)"} << "a" << "Premise 1: ) expected but b found at position 4";
    // Nothing but spaces in either field, so no line is to blame and the text names none.
    QTest::newRow("no variables") << QStringList{"  "} << "  " << "There are no symbols defined in your formula!";
}

void TestArgumentBox::refusals()
{
    QFETCH(QStringList, premises);
    QFETCH(QString, conclusion);
    QFETCH(QString, answer);
    const auto box = Checked(premises, conclusion);
    // No waiting here: a refusal is given within the key press itself, before a worker is started,
    // and in the label instead of a message box.
    QCOMPARE(box->AnswerLabel->text(), answer);
    QVERIFY(!box->cancelBtn->isEnabled()); // no check started
    QVERIFY(box->checkBtn->isEnabled());
    QCOMPARE(box->RowList->rowCount(), 0);
    QVERIFY(dialogs->messages.isEmpty());
}

// Each line's verdict as it is typed, and what the evaluator reads when it
// ignores a rest.
void TestArgumentBox::syntaxLabelsFollowTheLines()
{
    TArgumentBox box("", {});
    box.show();
    // The semicolon, the tab and the ~ are dropped as they are typed, so just a&b arrives in the
    // line and is judged.
    QTest::keyClicks(box.Premises->Line(1)->Edit, QStringLiteral("a;\t~&b"));
    QCOMPARE(box.Premises->Line(1)->Edit->text(), QStringLiteral("a&b"));
    QCOMPARE(box.Premises->Line(1)->SyntaxLabel->text(), QStringLiteral("Syntax: ok"));
    QCOMPARE(box.Premises->Line(0)->SyntaxLabel->text(), QStringLiteral("Blank: left out"));
    QTest::keyClicks(box.Premises->Line(0)->Edit, QStringLiteral("  "));
    QCOMPARE(box.Premises->Line(0)->SyntaxLabel->text(), QStringLiteral("Blank: left out"));
    // The two spaces typed before are part of the line, which puts the operator at 3.
    QTest::keyClicks(box.Premises->Line(0)->Edit, QStringLiteral("&"));
    QCOMPARE(box.Premises->Line(0)->SyntaxLabel->text(), QStringLiteral("Syntax: Invalid operator at 3"));
    QCOMPARE(box.Conclusion->SyntaxLabel->text(), QStringLiteral("Syntax: Empty formula"));
    // In "a (b)" the evaluator stops after a, and the rest starts at the parenthesis, position 3.
    // The label then carries a second line, as the formula is accepted but not read in full.
    QTest::keyClicks(box.Conclusion->Edit, QStringLiteral("a (b)"));
    QCOMPARE(box.Conclusion->SyntaxLabel->text(),
             QStringLiteral("Syntax: ok\nOnly `a` is read: ignored from position 3: (b)"));
    QTest::keyClick(box.Conclusion->Edit, Qt::Key_Backspace);
    QCOMPARE(box.Conclusion->SyntaxLabel->text(), QStringLiteral("Syntax: 1 parenthesis aren't closed")); // refused, no note
}

// Lines keep their texts as others come and go, and are numbered afresh.
void TestArgumentBox::addAndRemovePremiseLines()
{
    TArgumentBox box("", {});
    box.show();
    QCOMPARE(box.Premises->Count(), 2);
    box.addBtn->click();
    QCOMPARE(box.Premises->Count(), 3);
    // focusWidget() gives the child that last took the focus within the window even if the window
    // is not the active one, so the test does not depend on the desktop activating it.
    QCOMPARE(box.focusWidget(), box.Premises->Line(2)->Edit);
    for (int i = 0; i < 3; ++i) box.Premises->Line(i)->Edit->setText(QStringLiteral("abc").mid(i, 1));
    // Removing the middle one of a, b and c shows that the texts move with their lines: c must now
    // be premise 2, in its names as well.
    box.Premises->RemoveButton(1)->click();
    QCOMPARE(PremiseTexts(*box.Premises), (QStringList{"a", "c"}));
    QCOMPARE(box.Premises->Line(1)->Edit->accessibleName(), QStringLiteral("Premise 2"));
    QCOMPARE(box.Premises->RemoveButton(1)->accessibleName(), QStringLiteral("Remove premise 2"));
    QCOMPARE(box.focusWidget(), box.Premises->Line(1)->Edit); // the line that took its place
    box.addBtn->click(); // a line added after the window was built
    QCoreApplication::processEvents(); // a line added to a shown window shows a moment later
    // Qt puts a new widget at the end of the focus chain, so the window has to move an added line
    // ahead of the Add button. Cancel, Show the Table and the two buttons for the editor's formula
    // are missing because they are disabled: no check runs, no answer is shown and the editor's
    // formula is empty.
    QCOMPARE(TabStops(box.Premises->Line(0)->Edit),
             (QStringList{"Premise 1", "Remove premise 1", "Premise 2", "Remove premise 2", "Premise 3",
                          "Remove premise 3", "addBtn", "Load a premise", "Conclusion", "Counterexample rows",
                          "checkBtn", "closeBtn"}));
    // Removing renumbers the lines, so the first is removed three times; counting up would run
    // past the end.
    for (int i = 0; i < 3; ++i) box.Premises->RemoveButton(0)->click();
    QCOMPARE(box.Premises->Count(), 0);
    // Even with no premise line left at all a check must run, here on a tautology.
    box.Conclusion->Edit->setText(QStringLiteral("a>a"));
    box.checkBtn->click();
    QTRY_COMPARE(box.AnswerLabel->text(), QStringLiteral("valid"));
}

void TestArgumentBox::loadPutsAFormulaIntoAPremiseLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // none: no file
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message"); // "<path>" stands for the path
    // A line holding only a space counts as blank and is overwritten; the empty one after it
    // stays.
    QTest::newRow("into the first blank line")
        << "p.zvf" << QByteArray("a>\r\nb\r\n") << QStringList{"x", " ", ""} << QStringList{"x", "a>b", ""} << "";
    QTest::newRow("into a new line") << "p.zvf" << QByteArray("c") << QStringList{"x", "y"} << QStringList{"x", "y", "c"}
                                     << "";
    QTest::newRow("missing") << "missing.zvf" << QByteArray() << QStringList{"x", ""} << QStringList{"x", ""}
                             << QString::fromLatin1(CannotOpenMessage) + "<path>";
    // The tab that typing would drop makes a file be refused as a whole, and the lines keep what
    // they had.
    QTest::newRow("illegal symbols") << "tab.zvf" << QByteArray("a&\tb\r\n") << QStringList{"x", ""}
                                     << QStringList{"x", ""} << QString::fromLatin1(IllegalFileMessage);
    // An empty path is how the fake dialog reports that nothing was chosen; neither a line nor a
    // message may come of it.
    QTest::newRow("cancelled") << "" << QByteArray() << QStringList{"x", ""} << QStringList{"x", ""} << "";
}

void TestArgumentBox::loadPutsAFormulaIntoAPremiseLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    const QString path = name.isEmpty() ? QString() : folder.filePath(name);
    if (!bytes.isEmpty()) QVERIFY(WriteAll(path, bytes));
    dialogs->fileAnswers << path;
    TArgumentBox box("", {});
    while (box.Premises->Count() < before.size()) box.Premises->Add();
    for (int i = 0; i < before.size(); ++i) box.Premises->Line(i)->Edit->setText(before[i]);
    box.loadBtn->click();
    QCOMPARE(PremiseTexts(*box.Premises), after);
    QCOMPARE(dialogs->messages.size(), message.isEmpty() ? 0 : 1);
    // Must stay ahead of the checks below, which read messages[0]: with no message expected the
    // list is empty.
    if (message.isEmpty()) return;
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    // The temporary folder is known only at run time, so the data rows hold a placeholder that is
    // filled in here.
    QCOMPARE(dialogs->messages[0].text, QString(message).replace(QStringLiteral("<path>"), path));
}

// Offered only when the editor holds a formula.
void TestArgumentBox::editorFormulaAsPremiseOrConclusion()
{
    TArgumentBox box("p>q", {});
    box.Premises->Line(0)->Edit->setText(QStringLiteral("p"));
    // The first click fills the blank second line; the second finds none blank and adds a third.
    box.asPremiseBtn->click();
    box.asPremiseBtn->click();
    box.asConclusionBtn->click();
    QCOMPARE(PremiseTexts(*box.Premises), (QStringList{"p", "p>q", "p>q"}));
    QCOMPARE(box.Conclusion->Edit->text(), QStringLiteral("p>q"));
    // Spaces alone count as no formula, just like an empty editor.
    for (const char *blank : {"", "   "}) {
        const TArgumentBox empty(blank, {});
        QVERIFY(!empty.asPremiseBtn->isEnabled());
        QVERIFY(!empty.asConclusionBtn->isEnabled());
    }
}

// An answer is about the formulas it was given: a change to a line, or a
// line added or removed, takes it away.
void TestArgumentBox::editingClearsTheAnswer()
{
    const auto box = Checked({QStringLiteral("p>q"), QStringLiteral("q")}, QStringLiteral("p"));
    QTRY_COMPARE(box->AnswerLabel->text(), QStringLiteral("invalid"));
    // The edits build on each other in the same window. The first empties the premise q and the
    // second the conclusion p, so the last two rounds start from the refusal of an empty
    // conclusion: that answer has to go as well.
    const std::vector<std::function<void()>> edits{
        [&] { QTest::keyClick(box->Premises->Line(1)->Edit, Qt::Key_Backspace); },
        [&] { QTest::keyClick(box->Conclusion->Edit, Qt::Key_Backspace); },
        [&] { box->addBtn->click(); },
        [&] { box->Premises->RemoveButton(0)->click(); },
    };
    for (const auto &edit : edits) {
        box->checkBtn->click();
        // Waits for the button and not for a certain text, since the answer differs between rounds
        // and a refusal comes without a worker.
        QTRY_VERIFY(box->checkBtn->isEnabled());
        QVERIFY(!box->AnswerLabel->text().isEmpty());
        edit();
        QCOMPARE(box->AnswerLabel->text(), QString());
        QCOMPARE(box->CountLabel->text(), QString());
        // The columns go too, so no variable names of the old formulas stay behind.
        QCOMPARE(box->RowList->columnCount(), 0);
        QVERIFY(box->checkBtn->isEnabled());
    }
}

// Cancel stops the worker at once: whenever it would have answered, no
// answer arrives after it.
void TestArgumentBox::cancelStopsTheCheck()
{
    // No events may be processed between starting the check and the click on Cancel, or the answer
    // could arrive first.
    const auto box = Checked({QStringLiteral("a")}, AndOfAll());
    QCOMPARE(box->AnswerLabel->text(), Checking);
    box->cancelBtn->click();
    QCOMPARE(box->AnswerLabel->text(), QStringLiteral("Cancelled"));
    QVERIFY(!box->cancelBtn->isEnabled());
    QVERIFY(box->checkBtn->isEnabled());
    QCoreApplication::processEvents(); // an answer posted before the cancel is dropped
    QCoreApplication::sendPostedEvents();
    QCOMPARE(box->AnswerLabel->text(), QStringLiteral("Cancelled"));
    QCOMPARE(box->RowList->rowCount(), 0);
    // Shows that a cancelled check leaves nothing behind that would block or spoil the next one.
    box->checkBtn->click(); // and the same check runs again to its end
    QTRY_COMPARE_WITH_TIMEOUT(box->AnswerLabel->text(), QStringLiteral("invalid"), 20000);
    QCOMPARE(box->RowList->rowCount(), 100);
}

// Closing stops the worker and joins it; the window may then go at once.
void TestArgumentBox::closingDropsARunningCheck()
{
    // The Close button and the Escape key are separate ways out, and each has to stop the worker.
    for (const char *how : {"close", "escape"}) {
        auto box = Checked(Chain(), QStringLiteral("a>9"));
        QCOMPARE(box->AnswerLabel->text(), Checking);
        if (QByteArray(how) == "close") box->closeBtn->click();
        else QTest::keyClick(box->Conclusion->Edit, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        // The hidden window still exists here, held by the pointer, so its label can be read: an
        // answer that slipped through would have replaced the text.
        QCOMPARE(box->AnswerLabel->text(), Checking);
        QCOMPARE(box->RowList->rowCount(), 0);
        box.reset();
    }
}

// Every caption's access key names one control only.
void TestArgumentBox::accessKeysAreDistinct()
{
    TArgumentBox box("a", {});
    QStringList keys;
    for (const QAbstractButton *button : box.findChildren<QAbstractButton *>())
        keys << button->text();
    // In a QLabel an & marks an access key only when the label has a buddy to pass the focus to;
    // other labels show it as plain text.
    for (const QLabel *label : box.findChildren<QLabel *>())
        if (label->buddy()) keys << label->text();
    QSet<QChar> seen;
    int marked = 0;
    for (const QString &caption : keys) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        if (at < 0) continue;
        ++marked;
        // Access keys ignore case, so &A and &a would collide.
        const QChar key = caption.at(at + 1).toLower();
        QVERIFY2(!seen.contains(key), qPrintable(caption));
        seen.insert(key);
    }
    // Captions without a mark are skipped above, so without this count the test would also pass if
    // they lost their keys. The ten are two labels and eight buttons.
    QCOMPARE(marked, 10); // the labels of the premises and the conclusion, and every button but Remove
}

void TestArgumentBox::showTheTable_data()
{
    QTest::addColumn<QStringList>("premises");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("line");
    // Blank lines are dropped before numbering, so the p in the third line is titled Premise 2.
    // The columns of the variables follow those of the formulas.
    QTest::newRow("valid") << QStringList{"p>q", "", "p"} << "q" << QStringList{"Premise 1: p>q", "Premise 2: p", "Conclusion: q", "p", "q"}
                           << "All 4 (2^2) rows. The argument is valid";
    // Rows count from 1 at the all-true one: p=T q=T is 1, p=T q=F is 2 and p=F q=T is 3.
    QTest::newRow("invalid") << QStringList{"p>q", "q"} << "p" << QStringList{"Premise 1: p>q", "Premise 2: q", "Conclusion: p", "p", "q"}
                             << "All 4 (2^2) rows. The argument is invalid. First counterexample: 3 (p=F q=T)";
    QTest::newRow("inconsistent") << QStringList{"a&b", "!a"} << "c" << QStringList{"Premise 1: a&b", "Premise 2: !a", "Conclusion: c", "a", "b", "c"}
                                  << "All 8 (2^3) rows. The argument is valid: the premises are inconsistent";
}

// Offered once an answer is shown, and no longer once an edit takes it away:
// the All Combinations window over the premises (blank lines left out) and
// the conclusion, with the verdict as this window gives it.
void TestArgumentBox::showTheTable()
{
    QFETCH(QStringList, premises);
    QFETCH(QString, conclusion);
    QFETCH(QStringList, titles);
    QFETCH(QString, line);
    const auto box = Checked(premises, conclusion);
    // While the check is running there is no verdict for the table to show, so the button must
    // still be off.
    QVERIFY(!box->showTableBtn->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(box->showTableBtn->isEnabled(), 20000);
    QStringList shown;
    QString progress;
    // Searches anew at each call, as the table window does not exist before the click and is
    // deleted after it; a stored pointer would dangle.
    const auto table = [&box] { return box->findChild<TCombinationBox *>(QStringLiteral("ArgumentTable")); };
    // Set up before the click, which returns only once the table is closed. Escape at the end of
    // the callback is what lets the test go on.
    WhenVisible(box.get(), table, [&] {
        const ResultModel &model = *table()->ResultList()->Model();
        for (int c = 0; c < model.columnCount(); ++c) shown << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const auto *label = table()->findChild<QLabel *>(QStringLiteral("Progress"));
        // A line that never comes fails the comparison below.
        static_cast<void>(QTest::qWaitFor([&] { return label->text() == line; }, 10000));
        progress = label->text();
        QTest::keyClick(table(), Qt::Key_Escape);
    });
    box->showTableBtn->click();
    QCOMPARE(shown, titles);
    QCOMPARE(progress, line);
    QVERIFY(!table()); // gone with its modal loop
    QTest::keyClick(box->Conclusion->Edit, Qt::Key_Backspace);
    QVERIFY(!box->showTableBtn->isEnabled());
}

QTEST_MAIN(TestArgumentBox)
#include "tst_argument_box.moc"
