// The main window: start-up state, insertion buttons, palette scroller,
// status bar counts and the room its panels give their texts, menus, About, Exit and the handling of exceptions that
// escape a command.
#include "formula/valuation.h"
#include "main_window/application.h"
#include "fake_dialogs.h"
#include "window_fixture.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

// Checks the main window's layout and its reactions to clicks, shortcuts and menu commands, and
// also TUpDown alone, without a window. Most of the state is read back through the window_fixture
// helpers: the formula, the caret and the five status panels in the order symbols, operators,
// syntax, position, file. A FakeDialogs that lives for one test row records the message boxes.
// Expected places and sizes are exact pixels, so a change of layout has to be matched in the
// numbers here. The last test needs the TZorvaneApplication that main creates.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { dialogs = std::make_unique<FakeDialogs>(); }
    // Without this, init would build the next FakeDialogs while the old one still lived, since an
    // assignment destroys the old object last.
    void cleanup() { dialogs.reset(); }

    void startsWithTheSampleFormula();
    void operatorButtons_data();
    void operatorButtons();
    void paletteButtonsInsertAtTheCaret();
    void paletteLayout();
    void scrollerMovesThePaletteWhileItsEndIsBeyondTheWindow();
    void scrollerStopsEarlierInAWiderWindow();
    void scrollerLeftArrowAtTheStartMovesNothing();
    void scrollerReportsEachPressBeforeMovingAndDoesNotWrap();
    void statusCounts_data();
    void statusCounts();
    void caretPanelFollowsAnInsertion();
    void longestTextsFitTheirPanels_data();
    void longestTextsFitTheirPanels();
    void panelsStartAtTheirOwnWidths();
    void panelsHoldTheirTextAsTooltip();
    void menuCommands_data();
    void menuCommands();
    void aboutBox();
    void exitClosesTheWindow();
    void escapedExceptionIsShownAndTheProgramGoesOn();

private:
    std::unique_ptr<FakeDialogs> dialogs;
};

void TestMainWindow::startsWithTheSampleFormula()
{
    auto window = ShownWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled.zvf \u2014 Zorvane Formula"));
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QCOMPARE(window->EditorControl()->CaretPos(), 7);
    // Symbols counts distinct variables: a and b each occur twice in the sample, yet the panel
    // says 2. Operators counts every occurrence, here &, = and &.
    QCOMPARE(Panels(*window), (QStringList{"Symbols: 2", "Operators: 3", "Syntax: ok", "Pos: 7",
                                           "File: Untitled.zvf"}));
    QCOMPARE(window->width(), 533);
    QVERIFY(dialogs->messages.isEmpty());
}

// Left and width are pixels on the button bar. The narrow buttons are followed by a gap of one
// pixel (0 + 23, next at 24), while the wide ones touch their neighbour (72 + 40 = 112, 112 + 41 =
// 153).
void TestMainWindow::operatorButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("glyphWidth");

    QTest::newRow("not") << "NotBtn" << 0 << 23 << "Not\r\nShortcut: !" << "!" << 5;
    QTest::newRow("and") << "AndBtn" << 24 << 23 << "And\r\nShortcut: &" << "&" << 5;
    QTest::newRow("or") << "OrBtn" << 48 << 23 << "Or\r\nShortcut: l" << "|" << 5;
    QTest::newRow("implication") << "ImplyBtn" << 72 << 40 << "Implication\r\nShortcut: >" << ">" << 36;
    QTest::newRow("equivalence") << "EqualBtn" << 112 << 41 << "Equivalence\r\nShortcut: =" << "=" << 36;
    QTest::newRow("xor") << "XorBtn" << 153 << 23 << "Xor\r\nShortcut: +" << "+" << 6;
}

void TestMainWindow::operatorButtons()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(QString, hint);
    QFETCH(QString, inserted);
    QFETCH(int, glyphWidth);

    auto window = ShownWindow();
    // The temporary byte array lives until the end of this statement, long enough for the lookup
    // by name.
    QToolButton *button = Button(*window, name.toLatin1().constData());
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(left, 0, width, 22));
    QCOMPARE(button->toolTip(), hint);
    // A button that took the focus on a click would take it from the editor, and typing could not
    // go on after an insertion; the last check of this test depends on it.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->iconSize(), QSize(glyphWidth, 10));

    // Inserted at the caret, which ends just after it; the focus stays put.
    window->EditorControl()->setFocus();
    // At the start of the text the insertion point is plain to see: the new symbol has to come
    // first and the caret has to move from 0 to 1.
    window->EditorControl()->CaretHome();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(Formula(*window)), inserted + "a&b=b&a");
    QCOMPARE(window->EditorControl()->CaretPos(), 1);
    QCOMPARE(Panel(*window, 3), QStringLiteral("Pos: 1"));
    QCOMPARE(QApplication::focusWidget(), window->EditorControl());
}

void TestMainWindow::paletteButtonsInsertAtTheCaret()
{
    auto window = ShownWindow();
    window->EditorControl()->CaretHome();
    QTest::mouseClick(PaletteButton(*window, 'Z'), Qt::LeftButton);
    QCOMPARE(Formula(*window), std::string("Za&b=b&a"));
    QCOMPARE(window->EditorControl()->CaretPos(), 1);

    window->EditorControl()->CaretEnd();
    QTest::mouseClick(PaletteButton(*window, '7'), Qt::LeftButton);
    QCOMPARE(Formula(*window), std::string("Za&b=b&a7"));
    // Za&b=b&a7 has the distinct symbols Z, a, b and 7. The syntax check stops at index 1, where a
    // follows Z with no operator between them, so the 7 at the end is not what it reports.
    QCOMPARE(Panels(*window).mid(0, 4),
             (QStringList{"Symbols: 4", "Operators: 3", "Syntax: Invalid symbol at 1", "Pos: 9"}));
}

void TestMainWindow::paletteLayout()
{
    auto window = ShownWindow();
    // These 62 characters are in palette order: the index of a character gives the place of its
    // button.
    const QString order = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (int i = 0; i < order.size(); ++i) {
        QToolButton *button = PaletteButton(*window, order[i]);
        QVERIFY2(button, qPrintable(order[i]));
        QCOMPARE(button->text(), QString(order[i]));
        // Buttons are 23 pixels wide and 24 apart, so the last one, 9 at index 61, starts at 1464,
        // far outside the window until the palette is scrolled.
        QCOMPARE(button->geometry(), QRect(24 * i, 0, 23, 22));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
}

namespace {

// The arrows are looked up among the children of the scroller and not of the whole window, so the
// scroller has to exist.
QToolButton *Arrow(const TZorvaneBox &window, const char *name)
{
    return window.findChild<TUpDown *>(QStringLiteral("Scroller"))
        ->findChild<QToolButton *>(QLatin1String(name));
}

// Presses an arrow Count times; returns how many presses moved the palette.
int Press(const TZorvaneBox &window, const char *arrow, int count)
{
    // One button stands for the whole palette: a press counts as a move when this button's x
    // changes.
    QToolButton *first = PaletteButton(window, 'a');
    int moves = 0;
    for (int i = 0; i < count; ++i) {
        const int before = first->x();
        QTest::mouseClick(Arrow(window, arrow), Qt::LeftButton);
        moves += first->x() != before;
    }
    return moves;
}

} // namespace

void TestMainWindow::scrollerMovesThePaletteWhileItsEndIsBeyondTheWindow()
{
    auto window = ShownWindow();
    auto *scroller = window->findChild<TUpDown *>(QStringLiteral("Scroller"));
    // Each press shifts the palette by 24 pixels, so 41 presses move it by 984: a goes from 0 to
    // -984 and 9 from 1464 to 480.
    QCOMPARE(Press(*window, "RightArrow", 41), 41);
    QCOMPARE(PaletteButton(*window, '9')->x(), 480);
    QCOMPARE(PaletteButton(*window, 'a')->x(), -984);
    QCOMPARE(Press(*window, "RightArrow", 9), 0);
    QCOMPARE(scroller->Position(), 50); // the scroller counts on regardless

    // Back until the first button stands at 0 again, and no further.
    QCOMPARE(Press(*window, "LeftArrow", 50), 41);
    QCOMPARE(PaletteButton(*window, 'a')->x(), 0);
    // The 50 presses back undo all 50 counted steps, though only 41 of them shift the palette, so
    // counter and palette meet again at 0.
    QCOMPARE(scroller->Position(), 0);
}

void TestMainWindow::scrollerStopsEarlierInAWiderWindow()
{
    auto window = ShownWindow();
    // The window is 167 pixels wider than at the start, which saves 7 steps of 24: 34 moves
    // instead of 41. The button 9 then stands at 1464 - 816 = 648.
    window->resize(700, 360);
    QCOMPARE(Press(*window, "RightArrow", 60), 34);
    QCOMPARE(PaletteButton(*window, '9')->x(), 648);
}

void TestMainWindow::scrollerLeftArrowAtTheStartMovesNothing()
{
    auto window = ShownWindow();
    QCOMPARE(Press(*window, "LeftArrow", 3), 0);
    // The counter stops at 0 as well. If it went negative, later presses to the right would first
    // have to make up for it.
    QCOMPARE(window->findChild<TUpDown *>(QStringLiteral("Scroller"))->Position(), 0);
    QCOMPARE(PaletteButton(*window, 'a')->x(), 0);
}

void TestMainWindow::scrollerReportsEachPressBeforeMovingAndDoesNotWrap()
{
    // Used without a window, so the range of 0 to 100 and the signal are tested apart from the
    // palette.
    TUpDown scroller;
    struct Report {
        int positionThen;
        short newValue;
        TUpDown::Direction direction;
    };
    QVector<Report> reports;
    // Reading Position() inside the handler shows that the signal comes before the move: on the
    // first press it is still 0 while the new value is already 1.
    connect(&scroller, &TUpDown::changingEx, this,
            [&](bool &, short newValue, TUpDown::Direction direction) {
                reports.append({scroller.Position(), newValue, direction});
            });
    // One press more than the range holds: 100 presses reach the top, and the last is still
    // reported but changes nothing.
    for (int i = 0; i < 101; ++i)
        scroller.Press(TUpDown::Direction::Up);
    QCOMPARE(scroller.Position(), 100);
    QCOMPARE(reports.size(), 101);
    QCOMPARE(reports[0].positionThen, 0);
    QCOMPARE(reports[0].newValue, short(1));
    QCOMPARE(reports[0].direction, TUpDown::Direction::Up);
    QCOMPARE(reports[100].direction, TUpDown::Direction::None); // no wrap to 0

    // A handler that refuses keeps the position.
    connect(&scroller, &TUpDown::changingEx, this,
            [](bool &allowChange, short, TUpDown::Direction) { allowChange = false; });
    // Both handlers are connected now and run in the order of connection, so the press is recorded
    // first and then refused.
    scroller.Press(TUpDown::Direction::Down);
    QCOMPARE(reports.last().direction, TUpDown::Direction::Down);
    QCOMPARE(scroller.Position(), 100);
}

void TestMainWindow::statusCounts_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("panels");

    QTest::newRow("sample") << "a&b=b&a"
                            << QStringList{"Symbols: 2", "Operators: 3", "Syntax: ok", "Pos: 7"};
    QTest::newRow("brackets") << "(a+b)"
                              << QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 5"};
    // Upper and lower case are different variables, so aA counts as 2.
    QTest::newRow("case") << "aA"
                          << QStringList{"Symbols: 2", "Operators: 0", "Syntax: Invalid symbol at 1", "Pos: 2"};
    QTest::newRow("digits") << "1&0"
                            << QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 3"};
    // Each ! is an operator of its own, even directly after another one.
    QTest::newRow("double not") << "!!a"
                                << QStringList{"Symbols: 1", "Operators: 2", "Syntax: ok", "Pos: 3"};
    // The space takes up a position but counts neither as symbol nor as operator; the two a are
    // one variable.
    QTest::newRow("space") << "a a"
                           << QStringList{"Symbols: 1", "Operators: 0", "Syntax: ok", "Pos: 3"};
    QTest::newRow("empty") << ""
                           << QStringList{"Symbols: 0", "Operators: 0", "Syntax: Empty formula", "Pos: 0"};
    // Positions in syntax messages count from 0: index 2 is the second &.
    QTest::newRow("bad operator") << "a&&b"
                                  << QStringList{"Symbols: 2", "Operators: 2", "Syntax: Invalid operator at 2", "Pos: 4"};
    // Here the number is not a position but how many brackets are still open: two opened, one
    // closed.
    QTest::newRow("open bracket") << "((a)"
                                  << QStringList{"Symbols: 1", "Operators: 0", "Syntax: 1 parenthesis aren't closed", "Pos: 4"};
}

void TestMainWindow::statusCounts()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, panels);

    auto window = ShownWindow();
    window->EditorControl()->SetFormula(formula.toStdString());
    // The file panel is left out, since SetFormula involves no file.
    QCOMPARE(Panels(*window).mid(0, 4), panels);
}

void TestMainWindow::caretPanelFollowsAnInsertion()
{
    auto window = ShownWindow();
    TZorvaneText *editor = window->EditorControl();
    editor->SetFormula("abc");
    // The change is reported while the caret still has its old index.
    QString atChange;
    // OnChange holds a single handler, so the window's own one is kept and called from the new
    // one. Without that the panels would stop following the editor.
    const auto windowHandler = editor->OnChange;
    editor->OnChange = [&](TZorvaneText *sender) {
        // The window's handler runs first, so that the text read next is the one it has just set.
        windowHandler(sender);
        atChange = Panel(*window, 3);
    };
    QTest::mouseClick(Button(*window, "AndBtn"), Qt::LeftButton);
    QCOMPARE(atChange, QStringLiteral("Pos: 3"));
    // The panel is set again once the caret has moved past the inserted &, from 3 to 4.
    QCOMPARE(Panel(*window, 3), QStringLiteral("Pos: 4"));
}

void TestMainWindow::longestTextsFitTheirPanels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    // At most 62 distinct variables; the other counts and positions are
    // taken at 7 digits.
    QTest::newRow("symbols") << 0 << "Symbols: 62";
    QTest::newRow("operators") << 1 << "Operators: 9999999";
    QTest::newRow("position") << 3 << "Pos: 9999999";
    QTest::newRow("file") << 4 << "File: Untitled.zvf";
    // Every kind of checker message, its number taken at 7 digits.
    const char *const failing[] = {"", "&a", "a)", "ab", "a!", "(a"};
    for (const char *formula : failing) {
        std::string message;
        // CheckSyntax has to fail for each of these formulas, because its message is what becomes
        // the test text.
        QVERIFY(!CheckSyntax(formula, message));
        // Every run of digits becomes seven nines: "1 parenthesis aren't closed" turns into
        // "9999999 parenthesis aren't closed". Messages without a number stay as they are.
        const QString text = QStringLiteral("Syntax: ") +
                             QString::fromStdString(message).replace(QRegularExpression("[0-9]+"),
                                                                     QStringLiteral("9999999"));
        QTest::addRow("syntax of \"%s\"", formula) << 2 << text;
    }
}

void TestMainWindow::longestTextsFitTheirPanels()
{
    QFETCH(int, index);
    QFETCH(QString, text);

    auto window = ShownWindow();
    const auto *panel = window->findChild<QLabel *>(QStringLiteral("Panel%1").arg(index));
    QVERIFY(panel);
    // QFontInfo describes the font really in use, not the one asked for. A fixed-pitch substitute
    // would make the measured widths meaningless.
    QVERIFY(!QFontInfo(panel->font()).fixedPitch());
    window->setPanelText(index, text);
    QCOMPARE(panel->text(), text);
    const int needed = panel->fontMetrics().horizontalAdvance(text);
    // What the label leaves for its text: the contents width less the indent and the margin on
    // both sides.
    const int room = panel->contentsRect().width() - panel->indent() - 2 * panel->margin();
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 px in %2 px").arg(needed).arg(room)));
    // The panels never overlap: a wider one moves the others over.
    const auto panels = window->statusBar()->findChildren<QLabel *>();
    // Neighbours are compared in the order findChildren returns them, so the panels have to be
    // created from left to right.
    for (qsizetype i = 1; i < panels.size(); ++i)
        QVERIFY(panels[i]->geometry().left() > panels[i - 1]->geometry().right());
}

// At the starting size the panels have their own widths and the file name
// is whole inside the window.
void TestMainWindow::panelsStartAtTheirOwnWidths()
{
    auto window = ShownWindow();
    QList<int> widths;
    for (int i = 0; i < 5; ++i)
        widths << window->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i))->width();
    // Together these are 604 pixels, more than the window's starting width of 533. The last panel
    // therefore runs past the edge, and the check below measures its text instead of the panel.
    QCOMPARE(widths, (QList<int>{80, 81, 175, 68, 200}));
    const auto *file = window->findChild<QLabel *>(QStringLiteral("Panel4"));
    // The label's own coordinates are mapped to the window first, since the right edge is compared
    // with the window's width.
    const int textRight = file->mapTo(window.get(), file->contentsRect().topLeft()).x()
                          + file->fontMetrics().horizontalAdvance(file->text());
    QVERIFY2(textRight <= window->width(), qPrintable(QString::number(textRight)));
}

void TestMainWindow::panelsHoldTheirTextAsTooltip()
{
    auto window = ShownWindow();
    // Collects the tooltips afresh on each call, so the same lambda serves before and after the
    // formula changes.
    const auto tooltips = [&window] {
        QStringList texts;
        for (const QLabel *panel : window->statusBar()->findChildren<QLabel *>())
            texts << panel->toolTip();
        return texts;
    };
    QCOMPARE(tooltips(), Panels(*window));
    window->EditorControl()->SetFormula("((a&b");
    QCOMPARE(tooltips(), (QStringList{"Symbols: 2", "Operators: 1", "Syntax: 2 parenthesis aren't closed",
                                      "Pos: 5", "File: Untitled.zvf"}));
}

// An empty menu name means that the command sits directly on the menu bar, and an empty key
// sequence that it has no shortcut.
void TestMainWindow::menuCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("new") << "New1" << "&File" << "&New" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("open") << "Open1" << "&File" << "&Open" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "Save1" << "&File" << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("all values") << "AllValues1" << "C&alculate" << "&All Values" << QKeySequence(Qt::Key_F5);
    QTest::newRow("specific set") << "SpecificSet1" << "C&alculate" << "&Specific Set" << QKeySequence(Qt::Key_F6);
    QTest::newRow("syntax check") << "SyntaxCheck1" << "C&alculate" << "Syntax &Check" << QKeySequence(Qt::Key_F9);
    QTest::newRow("about") << "About1" << "" << "&About" << QKeySequence(Qt::Key_F1);
    QTest::newRow("exit") << "Exit1" << "" << "E&xit" << QKeySequence();
}

void TestMainWindow::menuCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);

    auto window = ShownWindow();
    QAction *action = Command(*window, name.toLatin1().constData());
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // Submenu commands sit in their menu; About and Exit on the bar itself.
    QMenuBar *bar = window->menuBar();
    // Finds the entry of the bar that leads to the command: either the command itself or the menu
    // that contains it. It stays null if the command is nowhere on the bar.
    QAction *onBar = nullptr;
    for (QAction *top : bar->actions()) {
        if (top == action || (top->menu() && top->menu()->actions().contains(action)))
            onBar = top;
    }
    QVERIFY(onBar);
    // For a command on the bar itself this compares a null QString with the empty text from the
    // table; Qt treats the two as equal.
    QCOMPARE(onBar == action ? QString() : onBar->text(), menu);
}

void TestMainWindow::aboutBox()
{
    auto window = ShownWindow();
    QTest::keyClick(window.get(), Qt::Key_F1);
    QCOMPARE(dialogs->messages.size(), 1);
    const RecordedMessage &box = dialogs->messages.front();
    QCOMPARE(box.icon, Dialogs::Icon::Information);
    // Lines are separated by CR alone. With CR LF the second part would be a line feed and not
    // empty, and the check of lines[1] would fail.
    const QStringList lines = box.text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Zorvane Formula Evaluator"));
    QCOMPARE(lines[1], QString());
    QVERIFY(lines[2].startsWith(QStringLiteral("Author: ")));
    QVERIFY(lines[3].startsWith(QStringLiteral("Date: ")));
    QVERIFY(lines[4].startsWith(QStringLiteral("Contact: ")));
}

void TestMainWindow::exitClosesTheWindow()
{
    auto window = ShownWindow();
    Command(*window, "Exit1")->trigger();
    // Closing only hides the window here; the object still belongs to the unique_ptr, so it can be
    // asked.
    QVERIFY(!window->isVisible());
    QVERIFY(dialogs->messages.isEmpty()); // nothing asks, whatever was typed
}

namespace {

// Throws out of an event handler, where no command wrapper stands between the exception and the
// event delivery.
class Throwing : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Exception("Illegal symbol: #");
        return QObject::event(event);
    }
};

} // namespace

void TestMainWindow::escapedExceptionIsShownAndTheProgramGoesOn()
{
    // First way out: the exception leaves a command, and RunCommand has to turn it into a box,
    // here without a parent window.
    RunCommand(nullptr, [] { throw Exception(") expected but > found at position 3"); });
    Throwing receiver;
    QEvent event(QEvent::User);
    // Second way out: the exception leaves an event handler. A plain QApplication would let it
    // pass through sendEvent into this test, so TZorvaneApplication has to catch it.
    QCoreApplication::sendEvent(&receiver, &event);

    QCOMPARE(dialogs->messages.size(), 2);
    for (const RecordedMessage &box : dialogs->messages) {
        QCOMPARE(box.icon, Dialogs::Icon::Error);
        // Escaped exceptions carry the program's name as title, unlike the file errors, whose
        // boxes are titled Error.
        QCOMPARE(box.title, QStringLiteral("Zorvane Formula"));
    }
    QCOMPARE(dialogs->messages[0].text, QStringLiteral(") expected but > found at position 3"));
    QCOMPARE(dialogs->messages[1].text, QStringLiteral("Illegal symbol: #"));
}

// QTEST_MAIN would create a plain QApplication, so main is written out to use TZorvaneApplication.
// The result of qExec becomes the exit code, which is 0 only if no test failed.
int main(int argc, char *argv[])
{
    TZorvaneApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
