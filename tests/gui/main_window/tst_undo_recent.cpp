// The Edit menu and File > Recent Files: undo and redo of every kind of
// change with the caret put back, how keyboard edits merge into steps, the
// shortcuts, Copy and Paste with refused characters, the recent files (order,
// limit, Ctrl+1, a vanished file), the buttons' accessible names and the
// window's keyboard stops.
#include "folder_fixture.h"
#include "simplify_window/simplify_window.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <set>

namespace {

// Opening with WriteOnly truncates, so a file name can be used again with new bytes. The file
// closes when the function returns, and what it wrote is then there for the window to load. A
// failed check leaves this helper but not its caller.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each entry is compared as a whole: a name in angle brackets becomes one key press, and anything
// else is typed character by character. "<Undo>" goes in as Ctrl+Z through the editor, so an undo
// can stand in the middle of a run of keys.
void Type(TZorvaneText *editor, const QStringList &keys)
{
    for (const QString &key : keys) {
        if (key == QLatin1String("<Left>"))
            QTest::keyClick(editor, Qt::Key_Left);
        else if (key == QLatin1String("<Right>"))
            QTest::keyClick(editor, Qt::Key_Right);
        else if (key == QLatin1String("<BS>"))
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (key == QLatin1String("<Del>"))
            QTest::keyClick(editor, Qt::Key_Delete);
        else if (key == QLatin1String("<Undo>"))
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClicks(editor, key);
    }
}

// The formulas seen on the way back, one per Undo, until Undo is disabled.
QStringList UndoAll(const TZorvaneBox &window)
{
    // The window is const here, yet triggering Undo changes it: afterwards it shows the oldest
    // formula the loop reached. Callers therefore check the current formula first and what Undo
    // restores afterwards.
    QStringList seen;
    QAction *undo = Command(window, "Undo1");
    // The limit of 50 ends the loop even if Undo never becomes disabled; the list would then be
    // far longer than the expected ones and the comparison would fail.
    for (int i = 0; i < 50 && undo->isEnabled(); ++i) {
        undo->trigger();
        seen << QString::fromStdString(Formula(window));
    }
    return seen;
}

// Runs ACT once the Simplify window is up and its search has finished; it
// opens inside the command's modal loop.
void WhenSimplified(TZorvaneBox *window, const std::function<void(TSimplifyBox *)> &act)
{
    // Call this before triggering the command, because the trigger does not return until the
    // dialog closes. The timer belongs to the window and keeps firing inside the modal loop; the
    // callback holds its own copy of ACT, since this function has returned long before it runs.
    auto *timer = new QTimer(window);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, act] {
        auto *box = window->findChild<TSimplifyBox *>();
        // On each tick the box may not exist yet, may not be shown, or may still be searching. The
        // enabled Put button is taken as the sign of a finished search; until then the next tick
        // tries again.
        if (!box || !box->isVisible() || !box->Sum.putBtn->isEnabled())
            return;
        // Stopped before ACT runs, so that no further tick can call ACT a second time if it enters
        // an event loop. deleteLater is used because the timer is still delivering its own signal
        // here.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start();
}

// Entries without a file stay in the menu as hidden actions, so the list is filtered by
// visibility. The texts keep their access key marks, as in "&1 " before the path.
QStringList VisibleEntries(const TZorvaneBox &window)
{
    QStringList texts;
    for (QAction *entry : window.findChild<QMenu *>(QStringLiteral("RecentFiles1"))->actions())
        if (entry->isVisible())
            texts << entry->text();
    return texts;
}

} // namespace

// Most tests follow one path: StartWith loads a formula with an empty history, Act or Type changes
// it, and the checks then step back and forth with Undo and Redo. The window belongs to the test
// object and is made anew in each test.
class TestUndoRecent : public QObject, private FolderFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, with init and cleanup around every row. No row sees the window or settings of the one
    // before.
    void everyChangeIsOneStep_data();
    void everyChangeIsOneStep();
    void keyboardEditsMerge_data();
    void keyboardEditsMerge();
    void undoAndRedoShortcuts();
    void newThenUndoAfterManyEdits();
    void menusAndShortcuts();
    void copyPutsTheFormulaOnTheClipboard();
    void paste_data();
    void paste();
    void recentFilesNewestFirstAtMostEight();
    void recentFileByShortcut();
    void vanishedRecentFileIsRemoved();
    void accessibleNamesAndKeyboardStops();

private:
    // The same string serves as a file dialog answer and as the expected menu text or message, so
    // the two sides cannot differ in how the path is spelled.
    QString path(const QString &name) const { return folder->filePath(name); }
    // A window whose history begins with Formula, the caret at Caret.
    void StartWith(const QString &formula, int caret);
    void Act(const QString &action);

    // Lives as long as the test object, because the settings path set in initTestCase has to stay
    // valid through all the tests.
    QTemporaryDir settings;
    std::unique_ptr<TZorvaneBox> window;
};

// Runs once before the tests; if the check fails, QtTest runs none of them.
void TestUndoRecent::initTestCase()
{
    QVERIFY(settings.isValid());
    // A QSettings made without arguments finds its place from the organization name, and setPath
    // affects only objects created later. Both calls therefore come before the first window and
    // the first clear().
    QCoreApplication::setOrganizationName(QStringLiteral("ZorvaneTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

void TestUndoRecent::init()
{
    QVERIFY(StartFixture());
    // The recent files outlive a window, so entries left by one test would show up in the menu of
    // the next.
    QSettings().clear();
}

void TestUndoRecent::cleanup()
{
    // The window goes first, while the fixture it was created under is still up. If a test ended
    // before making a window, the pointer is null and reset() does nothing.
    window.reset();
    StopFixture();
}

// The formula comes from a file opened with the window, not from typing, which would itself fill
// the history. Home and then CARET presses of Right place the caret, so CARET must lie between 0
// and the formula's length.
void TestUndoRecent::StartWith(const QString &formula, int caret)
{
    WriteAll(path(QStringLiteral("start.zvf")), formula.toLatin1());
    window = ShownWindow(path(QStringLiteral("start.zvf")));
    TZorvaneText *editor = window->EditorControl();
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < caret; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    // The tests count steps from here: neither loading the file nor moving the caret may have left
    // anything to undo.
    QVERIFY(!Command(*window, "Undo1")->isEnabled());
}

// Performs the change named in the action column, through the same keys, clicks or commands a user
// has. An unknown name fails the test, so a misspelt row cannot pass as a change that did nothing.
void TestUndoRecent::Act(const QString &action)
{
    TZorvaneText *editor = window->EditorControl();
    if (action == QLatin1String("type")) {
        // Three key presses that must merge into a single step.
        QTest::keyClicks(editor, QStringLiteral("xy|"));
    } else if (action == QLatin1String("backspace")) {
        Type(editor, {"<BS>", "<BS>"});
    } else if (action == QLatin1String("delete")) {
        Type(editor, {"<Del>", "<Del>"});
    } else if (action == QLatin1String("operator")) {
        QTest::mouseClick(Button(*window, "AndBtn"), Qt::LeftButton);
    } else if (action == QLatin1String("palette")) {
        QTest::mouseClick(PaletteButton(*window, 'Z'), Qt::LeftButton);
    } else if (action == QLatin1String("new")) {
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    } else if (action == QLatin1String("open") || action == QLatin1String("open refused")) {
        // The two variants differ only in the file's content, where "#" is the illegal symbol. The
        // answer is queued before the trigger because the command asks for the file name while it
        // runs.
        const QString file = path(QStringLiteral("other.zvf"));
        WriteAll(file, action == QLatin1String("open") ? "c|d\r\n" : "c|#d\r\n");
        dialogs->fileAnswers << file;
        Command(*window, "Open1")->trigger();
    } else if (action == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("x>y"));
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    } else if (action == QLatin1String("simplify")) {
        // The click is arranged first; the trigger on the next line then blocks until that click
        // has ended the dialog.
        WhenSimplified(window.get(), [](TSimplifyBox *box) { box->Sum.putBtn->click(); });
        Command(*window, "Simplify1")->trigger();
    } else {
        QFAIL(qPrintable(QStringLiteral("no action ") + action));
    }
}

void TestUndoRecent::everyChangeIsOneStep_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    // The caret moves by what was inserted: from 2, the three characters "xy|" take it to 5.
    QTest::newRow("typing") << "a&b" << 2 << "type" << "a&xy|b" << 5;
    // From caret 3, Backspace removes "b" and then "&", and the caret goes back to 1. The next row
    // reaches the same text from caret 1 with Delete, where the caret stays put.
    QTest::newRow("Backspace twice") << "a&b=c" << 3 << "backspace" << "a=c" << 1;
    QTest::newRow("Delete twice") << "a&b=c" << 1 << "delete" << "a=c" << 1;
    QTest::newRow("operator button") << "ab" << 1 << "operator" << "a&b" << 2;
    QTest::newRow("palette button") << "ab" << 0 << "palette" << "Zab" << 1;
    QTest::newRow("New") << "a&b" << 1 << "new" << "" << 0;
    QTest::newRow("Open") << "a&b" << 1 << "open" << "c|d" << 3;
    // The part before the illegal symbol is kept: "c|#d" leaves "c|". The caret is then at 0,
    // whereas a file read in full leaves it at the end.
    QTest::newRow("Open, illegal symbol") << "a&b" << 1 << "open refused" << "c|" << 0;
    QTest::newRow("paste") << "a&b" << 1 << "paste" << "ax>y&b" << 4;
    // a&b|a&!b is true exactly when a is, so the simplified formula is "a", with the caret after
    // it.
    QTest::newRow("Put into the editor") << "a&b|a&!b" << 2 << "simplify" << "a" << 1;
}

// One Undo brings back the formula and the caret as they were, the panels
// following; Redo brings back the change.
void TestUndoRecent::everyChangeIsOneStep()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, action);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    StartWith(start, caret);
    TZorvaneText *editor = window->EditorControl();
    QAction *undo = Command(*window, "Undo1");
    QAction *redo = Command(*window, "Redo1");

    Act(action);
    QCOMPARE(QString::fromStdString(editor->GetFormula()), after);
    QCOMPARE(editor->CaretPos(), caretAfter);
    QVERIFY(undo->isEnabled());
    // A fresh change leaves nothing to redo.
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    QCOMPARE(QString::fromStdString(editor->GetFormula()), start);
    QCOMPARE(editor->CaretPos(), caret);
    // The panel shows the same number as CaretPos, counted from 0 before the first symbol.
    QCOMPARE(Panel(*window, 3), QStringLiteral("Pos: %1").arg(caret));
    QVERIFY(!undo->isEnabled()); // it was a single step
    QVERIFY(redo->isEnabled());

    // Redo must bring back the caret as it was after the change, not the position it had before.
    redo->trigger();
    QCOMPARE(QString::fromStdString(editor->GetFormula()), after);
    QCOMPARE(editor->CaretPos(), caretAfter);
    QVERIFY(!redo->isEnabled());
}

void TestUndoRecent::keyboardEditsMerge_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("undone"); // the formula after each Undo
    // Start: "ab" with the caret at the end.
    QTest::newRow("typing is one step") << QStringList{"x", "y", "z"} << "abxyz" << QStringList{"ab"};
    // "x" gives "abx" with the caret at 3; Left moves it to 2, and "y" lands before the "x". The
    // jump splits the typing, so the first Undo removes only "y".
    QTest::newRow("a caret jump starts a step")
        << QStringList{"x", "<Left>", "y"} << "abyx" << QStringList{"abx", "ab"};
    // The caret is back where the typing stopped, so its position alone cannot show the break; the
    // movement itself has to end the run.
    QTest::newRow("moving away and back starts a step")
        << QStringList{"x", "<Left>", "<Right>", "y"} << "abxy" << QStringList{"abx", "ab"};
    // Three runs: "xy" typed, "y" deleted, "z" typed. Undo passes through "abx" and "abxy" before
    // it reaches "ab".
    QTest::newRow("a deletion after typing starts a step")
        << QStringList{"x", "y", "<BS>", "z"} << "abxz" << QStringList{"abx", "abxy", "ab"};
    QTest::newRow("Backspaces are one step") << QStringList{"<BS>", "<BS>"} << "" << QStringList{"ab"};
    QTest::newRow("Backspace, then Delete after a jump")
        << QStringList{"<BS>", "<Left>", "<Del>"} << "" << QStringList{"a", "ab"};
    // Undoing the Backspace brings back "abx" with the caret after "x". The "y" typed there must
    // not join the earlier "x", although it follows directly on it, so two steps remain.
    QTest::newRow("an undo ends the run")
        << QStringList{"x", "<BS>", "<Undo>", "y"} << "abxy" << QStringList{"abx", "ab"};
    // With the caret between "a" and "b", typing "b" gives "abb" wherever in the run it went. The
    // text alone does not tell the place of the insertion, and the two key presses must still
    // merge.
    QTest::newRow("typing into a run of equal symbols")
        << QStringList{"<Left>", "b", "b"} << "abbb" << QStringList{"ab"};
}

void TestUndoRecent::keyboardEditsMerge()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(QStringList, undone);
    StartWith(QStringLiteral("ab"), 2);
    Type(window->EditorControl(), keys);
    // Compared before UndoAll, which takes the window back to "ab".
    QCOMPARE(QString::fromStdString(Formula(*window)), after);
    QCOMPARE(UndoAll(*window), undone);
}

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y typed in the editor, the caret following.
void TestUndoRecent::undoAndRedoShortcuts()
{
    StartWith(QStringLiteral("a&b"), 3);
    TZorvaneText *editor = window->EditorControl();
    QTest::keyClicks(editor, QStringLiteral("|c"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Formula(*window), std::string("a&b"));
    QCOMPARE(editor->CaretPos(), 3);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Formula(*window), std::string("a&b|c"));
    QCOMPARE(editor->CaretPos(), 5);
    // Undone once more so that Ctrl+Y, the second shortcut of Redo, has something to bring back.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Formula(*window), std::string("a&b|c"));
    // Typing goes on at the restored caret.
    QTest::keyClicks(editor, QStringLiteral("&d"));
    // The text proves the caret: had it stayed at 3 after the redo, "&d" would have landed before
    // "|c".
    QCOMPARE(Formula(*window), std::string("a&b|c&d"));
}

// Nothing typed is lost to New: the edits before it are all still there.
void TestUndoRecent::newThenUndoAfterManyEdits()
{
    // Without a file the window starts with "a&b=b&a" and the caret at its end, so the keys below
    // append to it.
    window = ShownWindow();
    TZorvaneText *editor = window->EditorControl();
    QTest::keyClicks(editor, QStringLiteral("|c"));
    QTest::mouseClick(Button(*window, "NotBtn"), Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("d"));
    Command(*window, "New1")->trigger();
    QCOMPARE(Formula(*window), std::string());
    // The button click separates the two runs of typing, which makes four steps: "|c", "!", "d"
    // and New. The first Undo brings back the whole formula that New cleared.
    QCOMPARE(UndoAll(*window), (QStringList{"a&b=b&a|c!d", "a&b=b&a|c!", "a&b=b&a|c", "a&b=b&a"}));
    // UndoAll has left the first formula in place: two different symbols, three operators (&, =,
    // &) and the caret at 7, its length.
    QCOMPARE(Panels(*window).mid(0, 4), (QStringList{"Symbols: 2", "Operators: 3", "Syntax: ok", "Pos: 7"}));
}

// Edit stands between File and Calculate; Recent Files follows Save; no two
// commands share a shortcut, and every menu command has its own access key.
void TestUndoRecent::menusAndShortcuts()
{
    window = ShownWindow();
    QStringList bar;
    // An entry of the bar is either a menu or a plain action; for a menu the name is on the QMenu,
    // not on the action that opens it.
    for (QAction *action : window->menuBar()->actions())
        bar << (action->menu() ? action->menu()->objectName() : action->objectName());
    QCOMPARE(bar, (QStringList{"File1", "Edit1", "Calculate1", "About1", "Exit1"}));

    QStringList edit;
    for (QAction *action : window->findChild<QMenu *>(QStringLiteral("Edit1"))->actions())
        edit << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(edit, (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "Copy A&s", "&Paste", "Paste &From", "-",
                                "Select &All"}));
    QCOMPARE(Command(*window, "Redo1")->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    const QList<QAction *> file = window->findChild<QMenu *>(QStringLiteral("File1"))->actions();
    QCOMPARE(file.indexOf(window->findChild<QMenu *>(QStringLiteral("RecentFiles1"))->menuAction()),
             file.indexOf(Command(*window, "Save1")) + 2); // after a separator

    // insert() reports false in its second member when the key is already there, so the first
    // duplicate fails and is printed. The set also serves the check below that the listed
    // shortcuts exist.
    std::set<QString> shortcuts;
    for (QAction *action : window->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            QVERIFY2(shortcuts.insert(key.toString()).second, qPrintable(key.toString()));
    for (const char *key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "F5", "F6", "Ctrl+M", "Ctrl+I", "F9", "F1", "Ctrl+Z",
                            "Ctrl+C", "Ctrl+V", "Ctrl+1", "Ctrl+8"})
        QVERIFY2(shortcuts.count(QLatin1String(key)), key);

    for (const char *name : {"File1", "Edit1", "Calculate1"}) {
        std::set<QChar> keys;
        for (QAction *action : window->findChild<QMenu *>(QLatin1String(name))->actions()) {
            if (action->isSeparator() || action->objectName().startsWith(QLatin1String("RecentFile")))
                continue;
            // The access key is the character after the ampersand: "Cu&t" gives "t". It is
            // compared in lower case, so "&Copy" and another entry marked "&c" would clash. Each
            // menu has its own set, since keys need to differ only within one menu.
            const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            QVERIFY2(keys.insert(action->text().at(amp + 1).toLower()).second, qPrintable(action->text()));
        }
    }
}

void TestUndoRecent::copyPutsTheFormulaOnTheClipboard()
{
    window = ShownWindow();
    // Emptied first, so that text left by an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window->EditorControl(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a&b=b&a"));
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QVERIFY(!Command(*window, "Undo1")->isEnabled()); // a copy is no change
}

void TestUndoRecent::paste_data()
{
    // The expected caret is 1 plus the number of characters kept: "(x|y)" has five, so it ends at
    // 6.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("The pasted text is not a valid zorvane formula. It contains illegal symbols!\r");
    // Into "a&b" with the caret at 1.
    QTest::newRow("alphabet") << "(x|y)" << "a(x|y)&b" << 6 << "";
    QTest::newRow("line breaks dropped") << "x\r\n|y\n" << "ax|y&b" << 4 << "";
    // Positions count from 1 in the pasted text, not in the formula: "#" is the second character
    // of "x#y~z". "~" is dropped as well but not named, and "xyz" goes in.
    QTest::newRow("first refused named") << "x#y~z" << "axyz&b" << 4
                                         << refused + "Illegal symbol: # at position 2";
    // A tab has nothing visible to show in the message, so its code, 9, stands in its place.
    QTest::newRow("control character by code") << "x\ty" << "axy&b" << 3
                                                << refused + "Illegal symbol: character 9 at position 2";
    // (A text that reads as Unicode, "x\u2227y", is converted instead.)
    QTest::newRow("beyond Latin-1") << QStringLiteral("x\u2603y") << "axy&b" << 3
                                    << refused + QStringLiteral("Illegal symbol: \u2603 at position 2");
    // The message appears although the formula does not change, and no step may be added to the
    // history.
    QTest::newRow("nothing kept") << "##" << "a&b" << 1 << refused + "Illegal symbol: # at position 1";
    QTest::newRow("empty clipboard") << "" << "a&b" << 1 << "";
}

// What is kept goes in as one step; the first refused character is named in
// an error box.
void TestUndoRecent::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    QFETCH(QString, message);
    StartWith(QStringLiteral("a&b"), 1);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(window->EditorControl(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(Formula(*window)), after);
    QCOMPARE(window->EditorControl()->CaretPos(), caretAfter);
    if (message.isEmpty()) {
        QVERIFY(dialogs->messages.isEmpty());
    } else {
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
        QCOMPARE(dialogs->messages[0].text, message);
    }
    // A paste that kept something is undone in one step; one that kept nothing must leave Undo
    // with nothing to do.
    QCOMPARE(UndoAll(*window), after == QLatin1String("a&b") ? QStringList() : QStringList{"a&b"});
}

// Opened and saved files alike; a file opened again moves to the front; the
// list outlives the window; a refused or missing file is not listed.
void TestUndoRecent::recentFilesNewestFirstAtMostEight()
{
    window = ShownWindow();
    QVERIFY(!window->findChild<QMenu *>(QStringLiteral("RecentFiles1"))->isEnabled());
    // One file more than the list holds, so f1 is pushed out by f9.
    for (int i = 1; i <= 9; ++i) {
        WriteAll(path(QStringLiteral("f%1.zvf").arg(i)), "a\r\n");
        dialogs->fileAnswers << path(QStringLiteral("f%1.zvf").arg(i));
        Command(*window, "Open1")->trigger();
    }
    // Answers are used in order: Save takes the first, the next Open the second. Saving pushes out
    // f2; opening f5 again only moves it, so f3 stays as the last of the eight.
    dialogs->fileAnswers << path(QStringLiteral("saved.zvf")) << path(QStringLiteral("f5.zvf"));
    Command(*window, "Save1")->trigger();
    Command(*window, "Open1")->trigger();
    WriteAll(path(QStringLiteral("bad.zvf")), "a#\r\n");
    dialogs->fileAnswers << path(QStringLiteral("bad.zvf")) << path(QStringLiteral("none.zvf"));
    Command(*window, "Open1")->trigger();
    Command(*window, "Open1")->trigger();
    QCOMPARE(dialogs->messages.size(), 2); // the refused file and the missing one

    QStringList expected;
    // The number is the list's size before the entry is added, plus one, so the texts run from "&1
    // " to "&8 ".
    for (const char *name : {"f5", "saved", "f9", "f8", "f7", "f6", "f4", "f3"})
        expected << QStringLiteral("&%1 ").arg(expected.size() + 1) + path(QLatin1String(name) + ".zvf");
    QCOMPARE(VisibleEntries(*window), expected);
    QVERIFY(window->findChild<QMenu *>(QStringLiteral("RecentFiles1"))->isEnabled());

    // A second window has opened none of these files itself; it can know the list only from what
    // the first one stored.
    window = ShownWindow();
    QCOMPARE(VisibleEntries(*window), expected);
}

// Ctrl+2 loads the second newest file; a name with an ampersand shows it.
void TestUndoRecent::recentFileByShortcut()
{
    const QString older = path(QStringLiteral("a&b.zvf"));
    WriteAll(older, "a&b\r\n");
    WriteAll(path(QStringLiteral("c.zvf")), "c\r\n");
    window = ShownWindow();
    dialogs->fileAnswers << older << path(QStringLiteral("c.zvf"));
    Command(*window, "Open1")->trigger();
    Command(*window, "Open1")->trigger();
    // In a menu text a single ampersand marks the access key, so one in a file name has to be
    // doubled to be seen. value() gives an empty string for a missing entry, which fails the
    // comparison instead of reading past the end.
    QCOMPARE(VisibleEntries(*window).value(1), QStringLiteral("&2 ") + path(QStringLiteral("a&&b.zvf")));

    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(Formula(*window), std::string("a&b"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: a&b.zvf"));
    // Loading through the shortcut counts as opening: the file moves from second place to first.
    QCOMPARE(VisibleEntries(*window).value(0), QStringLiteral("&1 ") + path(QStringLiteral("a&&b.zvf")));
    QTest::keyClick(window.get(), Qt::Key_5, Qt::ControlModifier); // no fifth entry
    QCOMPARE(Formula(*window), std::string("a&b"));
    QVERIFY(dialogs->messages.isEmpty());
}

// Chosen after its file was deleted: the loader's message, the entry gone,
// the editor unchanged.
void TestUndoRecent::vanishedRecentFileIsRemoved()
{
    const QString gone = path(QStringLiteral("gone.zvf"));
    WriteAll(gone, "x\r\n");
    WriteAll(path(QStringLiteral("kept.zvf")), "y\r\n");
    window = ShownWindow();
    dialogs->fileAnswers << gone << path(QStringLiteral("kept.zvf"));
    Command(*window, "Open1")->trigger();
    Command(*window, "Open1")->trigger();
    // Removed only after both files were opened, so its entry is still in the menu. It was opened
    // first and therefore stands second, as RecentFile2.
    QVERIFY(QFile::remove(gone));

    Command(*window, "RecentFile2")->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Cannot open file ") + gone);
    // "y" is the content of kept.zvf, the last file opened; the failed load must not clear or
    // replace it.
    QCOMPARE(Formula(*window), std::string("y"));
    QCOMPARE(VisibleEntries(*window), QStringList{QStringLiteral("&1 ") + path(QStringLiteral("kept.zvf"))});
}

// The buttons take no focus (a click leaves it in the editor); every symbol
// they insert is typed in the editor, which is the window's one Tab stop.
void TestUndoRecent::accessibleNamesAndKeyboardStops()
{
    window = ShownWindow();
    const std::pair<const char *, const char *> operators[] = {
        {"NotBtn", "Not"}, {"AndBtn", "And"}, {"OrBtn", "Or"}, {"ImplyBtn", "Implication"},
        {"EqualBtn", "Equivalence"}, {"XorBtn", "Exclusive or"}};
    for (const auto &[name, spoken] : operators)
        QCOMPARE(Button(*window, name)->accessibleName(), QLatin1String(spoken));
    // One palette button for each of the 62 letters and digits; upper and lower case have separate
    // buttons.
    for (QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        QCOMPARE(PaletteButton(*window, c)->accessibleName(), QStringLiteral("Insert symbol ") + c);

    QList<QWidget *> stops;
    // isVisibleTo leaves out widgets hidden inside the window. The test of the TabFocus bit also
    // catches StrongFocus and WheelFocus, which include it.
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->isVisibleTo(window.get()) && (widget->focusPolicy() & Qt::TabFocus))
            stops << widget;
    QCOMPARE(stops, QList<QWidget *>{window->EditorControl()});
    QCOMPARE(QApplication::focusWidget(), window->EditorControl());
}

// Defines main(), which creates the application and runs the slots. The include after it brings in
// the moc output, needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestUndoRecent)
#include "tst_undo_recent.moc"
