// What a screen reader learns of the editor: the formula spoken with its
// operators named, the caret as an offset into that text, the symbols'
// places, and an event for every change of content, caret or selection.
#include "accessibility_on.h"
#include "editor_fixture.h"

#include "editor/zorvanetext_accessible.h"

#include <QAccessible>
#include <QScrollBar>

namespace {

// The text events sent for editors, written down as they arrive.
QStringList heard;

// Qt takes the update handler as a plain function pointer with no user data, so the events go to
// the file-wide list heard. Each one becomes a short string with its offsets and text, which lets
// a test compare a whole run of events, order included, as one QStringList.
void recordEvent(QAccessibleEvent *event)
{
    // The handler hears the whole application, scroll bars included; events about anything but a
    // TZorvaneText are dropped here.
    if (!qobject_cast<TZorvaneText *>(event->object()))
        return;
    // The type decides the cast: the text event classes share a base that has the cursor position,
    // but the changed text and the selection's ends exist only in the matching class.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        heard << QStringLiteral("insert %1 '%2' at %3").arg(e->changePosition()).arg(e->textInserted()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        heard << QStringLiteral("remove %1 '%2' at %3").arg(e->changePosition()).arg(e->textRemoved()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextUpdated: {
        auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        // The two-string arg() fills %2 and %3 in one pass, so the removed text is not searched
        // for place markers when the inserted text goes in.
        heard << QStringLiteral("update %1 '%2' to '%3' at %4")
                     .arg(e->changePosition()).arg(e->textRemoved(), e->textInserted()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto *e = static_cast<QAccessibleTextSelectionEvent *>(event);
        heard << QStringLiteral("selection %1 %2").arg(e->selectionStart()).arg(e->selectionEnd());
        break;
    }
    case QAccessible::TextCaretMoved:
        heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    default:
        break;
    }
}

// Qt creates the interface on the first query and keeps it in its own cache, so callers must not
// delete it or use it after the editor is gone.
QAccessibleInterface *accessibleOf(TZorvaneText &editor)
{
    return QAccessible::queryAccessibleInterface(&editor);
}

} // namespace

// A slot with a _data partner runs once per row, each time with a new editor. The handler and the
// active state are set once for the whole run; the list heard is shared by all tests.
class EditorAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before every row, so no events carry over from the previous one. Tests
    // that load a formula clear the list again, because loading is heard too.
    void init() { heard.clear(); }
    void editorIsAnEditableText();
    void operatorsAreNamed_data();
    void operatorsAreNamed();
    void caretIsAnOffsetIntoTheSpokenText_data();
    void caretIsAnOffsetIntoTheSpokenText();
    void screenReaderMovesTheCaret_data();
    void screenReaderMovesTheCaret();
    void everyChangeIsHeard_data();
    void everyChangeIsHeard();
    void wordsMapToTheirSymbolsOnScreen();
};

// The handler goes in before accessibility is switched on. Both settings hold for the whole
// process, so once is enough, and a failure here keeps Qt Test from running the other tests.
void EditorAccessibleTest::initTestCase()
{
    QAccessible::installUpdateHandler(recordEvent);
    TurnAccessibilityOn();
    QVERIFY(QAccessible::isActive());
}

// The interface is fetched once, before the name is set, so the second name check also shows that
// the name is looked up at each query and not kept from the first one.
void EditorAccessibleTest::editorIsAnEditableText()
{
    TZorvaneText editor(nullptr);
    QAccessibleInterface *face = accessibleOf(editor);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::EditableText);
    QVERIFY(face->textInterface());
    QVERIFY(face->state().editable && face->state().focusable);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Formula"));
    editor.setAccessibleName(QStringLiteral("Proposition"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Proposition"));
}

// Each symbol other than a space gives one word, and single separators join the words. A space
// adds neither a word nor a second separator, so "  a  &b " still gives "a and b".
void EditorAccessibleTest::operatorsAreNamed_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("and, equivalent") << "a&b=b&a" << "a and b equivalent b and a";
    QTest::newRow("not, brackets, implies") << "!(p>q)" << "not open bracket p implies q close bracket";
    QTest::newRow("or, exclusive or") << "a|b+c" << "a or b exclusive or c";
    QTest::newRow("each variable is a word") << "xY7" << "x Y 7";
    QTest::newRow("spaces say nothing") << "  a  &b " << "a and b";
    QTest::newRow("only spaces") << "   " << "";
}

// The editor's value and its text interface both give the spoken formula.
void EditorAccessibleTest::operatorsAreNamed()
{
    QFETCH(QString, formula);
    QFETCH(QString, spoken);
    TZorvaneText editor(nullptr);
    editor.SetFormula(formula.toStdString());
    QAccessibleInterface *face = accessibleOf(editor);
    QCOMPARE(face->text(QAccessible::Value), spoken);
    QCOMPARE(face->textInterface()->characterCount(), spoken.size());
    QCOMPARE(face->textInterface()->text(0, spoken.size()), spoken);
}

// The caret counts symbols, the offset counts spoken characters. The offset is where the next
// spoken word starts, or the text's length if none follows: in "a&b" caret 2 gives 6, past "a "
// and "and ", while in "a " caret 2 gives 1.
void EditorAccessibleTest::caretIsAnOffsetIntoTheSpokenText_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("offset");
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("before the first word") << "a&b" << 0 << 0;
    QTest::newRow("before an operator's name") << "a&b" << 1 << 2;       // a |and b
    QTest::newRow("after an operator's name") << "a&b" << 2 << 6;        // a and |b
    QTest::newRow("at the end") << "a&b" << 3 << 7;
    QTest::newRow("before a leading space") << " a" << 0 << 0;
    QTest::newRow("after a leading space") << " a" << 1 << 0;
    QTest::newRow("after a trailing space") << "a " << 2 << 1;
    QTest::newRow("before a bracket") << "!(a" << 1 << 4;                // not |open bracket a
}

void EditorAccessibleTest::caretIsAnOffsetIntoTheSpokenText()
{
    QFETCH(QString, formula);
    QFETCH(int, caret);
    QFETCH(int, offset);
    RecordedEditor r;
    r.load(formula.toStdString(), caret);
    QCOMPARE(accessibleOf(*r.editor)->textInterface()->cursorPosition(), offset);
}

// An offset goes to the first word that starts at or after it, so 4, inside "and", gives the caret
// before b. Offsets outside the text are clamped to its ends.
void EditorAccessibleTest::screenReaderMovesTheCaret_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("caret");
    // "a and b": words start at 0, 2 and 6; the end is 7.
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("on the separator before and") << 1 << 1;
    QTest::newRow("start of and") << 2 << 1;
    QTest::newRow("inside and goes past it") << 4 << 2;
    QTest::newRow("start of b") << 6 << 2;
    QTest::newRow("end") << 7 << 3;
    QTest::newRow("past the end") << 99 << 3;
    QTest::newRow("before the start") << -3 << 0;
}

// As with the keys: OnCaretMove, one repaint, and the new caret heard.
void EditorAccessibleTest::screenReaderMovesTheCaret()
{
    QFETCH(int, offset);
    QFETCH(int, caret);
    RecordedEditor r;
    r.load("a&b", 3);
    // load() empties the editor's record and paint count but not this list, which still holds the
    // events of the loading.
    heard.clear();
    accessibleOf(*r.editor)->textInterface()->setCursorPosition(offset);
    QCOMPARE(r.editor->CaretPos(), caret);
    // The notification comes even when the caret stays put: the rows for offsets 7 and 99 start at
    // caret 3 and still expect M3.
    QCOMPARE(r.record(), QStringLiteral("M%1").arg(caret));
    QCOMPARE(r.counter.paints, 1);
    // The offset heard is that of the caret's new place, not the one asked for: a request for 4
    // puts the caret at 2 and is heard as 6.
    const int spokenCaret = caret == 0 ? 0 : caret == 1 ? 2 : caret == 2 ? 6 : 7;
    QCOMPARE(heard, QStringList{QStringLiteral("caret %1").arg(spokenCaret)});
}

// A change is reported as what is left after the common start and end of the old and new spoken
// text are set aside. The offset after "at" belongs to the moment of the change; a caret event,
// where there is one, follows it.
void EditorAccessibleTest::everyChangeIsHeard_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");

    // "a b" becomes "a and b". The caret is still before the new symbol when the insertion is
    // heard, at offset 2, and then steps over it to 6.
    QTest::newRow("typing an operator") << "ab" << 1 << "type &"
                                        << QStringList{"insert 2 'and ' at 2", "caret 6"};
    QTest::newRow("typing at the start") << "b" << 0 << "type !" << QStringList{"insert 0 'not ' at 0", "caret 4"};
    // The spoken text stays "a b", so there is no insertion to hear, but the caret did move by one
    // symbol.
    QTest::newRow("typing a space") << "ab" << 1 << "type  " << QStringList{"caret 2"};
    QTest::newRow("backspace") << "a&b" << 2 << "backspace" << QStringList{"remove 2 'and ' at 2", "caret 2"};
    QTest::newRow("delete") << "a&b" << 1 << "delete" << QStringList{"remove 2 'and ' at 2", "caret 2"};
    // With no word after it, the last word takes the separator before it along: "a implies b"
    // loses " b" at 9, and 9 is then the end of the text.
    QTest::newRow("delete the last symbol") << "a>b" << 2 << "delete"
                                            << QStringList{"remove 9 ' b' at 9", "caret 9"};
    QTest::newRow("left") << "a&b" << 3 << "left" << QStringList{"caret 6"};
    QTest::newRow("home at the start") << "a&b" << 0 << "home" << QStringList{"caret 0"};
    QTest::newRow("left at the start") << "a&b" << 0 << "left" << QStringList{};
    QTest::newRow("click") << "a&b" << 0 << "click" << QStringList{"caret 2"};
    QTest::newRow("clear") << "a&b" << 3 << "clear" << QStringList{"remove 0 'a and b' at 0", "caret 0"};
    // The caret is already at the end of the new formula when the update is heard, hence 6, the
    // length of "a or b".
    QTest::newRow("set formula") << "a&b" << 1 << "set a|b"
                                 << QStringList{"update 2 'and' to 'or' at 6", "caret 6"};
    QTest::newRow("set the same formula") << "a&b" << 1 << "set a&b" << QStringList{"caret 7"};
    QTest::newRow("set the empty formula") << "a" << 1 << "set " << QStringList{"remove 0 'a' at 0", "caret 0"};
    // The symbols before the refused one stay, so "a and b" turns into "a b", and the caret is
    // left at 0.
    QTest::newRow("set a refused formula") << "a&b" << 3 << "set ab#c"
                                           << QStringList{"remove 2 'and ' at 0", "caret 0"};
    // The caret keeps its index 2, yet its offset grows from 3 to 5 because "or " now comes before
    // it. InsertSymbol is no caret operation, so no caret event follows.
    QTest::newRow("insert by the owner") << "ac" << 2 << "insert |" << QStringList{"insert 2 'or ' at 5"};
    QTest::newRow("shift+left selects a word") << "a&b" << 3 << "shift+left" << QStringList{"caret 6", "selection 6 7"};
    QTest::newRow("shift+home selects all") << "a&b" << 3 << "shift+home" << QStringList{"caret 0", "selection 0 7"};
}

// Each content change is heard as the part of the spoken text that changed,
// with the caret offset of that moment; each caret operation as the caret's
// new offset. A key that does nothing is not heard. A new formula is heard
// as one change, however many symbols it has, also when it was refused
// part way.
void EditorAccessibleTest::everyChangeIsHeard()
{
    QFETCH(QString, formula);
    QFETCH(int, caret);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    RecordedEditor r;
    r.load(formula.toStdString(), caret);
    heard.clear();
    TZorvaneText &editor = *r.editor;
    // For "type", "set" and "insert" the argument is the rest of the action string; "type  " ends
    // in the space to be typed.
    if (action.startsWith("type "))
        QTest::keyClick(&editor, action.back().toLatin1());
    else if (action == "backspace")
        QTest::keyClick(&editor, Qt::Key_Backspace);
    else if (action == "delete")
        QTest::keyClick(&editor, Qt::Key_Delete);
    else if (action == "left")
        QTest::keyClick(&editor, Qt::Key_Left);
    else if (action == "shift+left")
        QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
    else if (action == "shift+home")
        QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
    else if (action == "home")
        QTest::keyClick(&editor, Qt::Key_Home);
    else if (action == "click")
        QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(10, 10));
    else if (action == "clear")
        editor.ClearFormula();
    else if (action.startsWith("set "))
        try {
            // The refused row throws here. The exception is swallowed so that the events sent by
            // then can still be compared.
            editor.SetFormula(action.mid(4).toStdString());
        } catch (const EIllegalSymbolException &) {
        }
    else if (action.startsWith("insert "))
        editor.InsertSymbol(RecordedEditor::symbol(action.back().toLatin1()), 1);
    QCOMPARE(heard, expected);
}

// A word's rectangle is its symbol's cell on the screen, and a point in a
// cell gives the start of that symbol's word.
void EditorAccessibleTest::wordsMapToTheirSymbolsOnScreen()
{
    RecordedEditor r(QSize(50, 100)); // "a&b" + "=c": "=" crosses the limit, "c" starts row 1
    r.load("a&b=c", 0);
    QAccessibleTextInterface *text = accessibleOf(*r.editor)->textInterface();
    // The interface speaks in screen coordinates, while the cells below are given relative to the
    // editor.
    const auto onScreen = [&](QRect cell) { return QRect(r.editor->mapToGlobal(cell.topLeft()), cell.size()); };
    // "a and b equivalent c": a 0, and 2..4, b 6, equivalent 8..17, c 19.
    QCOMPARE(text->characterRect(0), onScreen(QRect(5, 5, 8, 15)));
    // Offset 4 is the last letter of "and"; each character of a word gives the whole cell of its
    // symbol.
    QCOMPARE(text->characterRect(4), onScreen(QRect(15, 5, 5, 15)));
    QCOMPARE(text->characterRect(10), onScreen(QRect(32, 5, 20, 15)));
    QCOMPARE(text->characterRect(19), onScreen(QRect(5, 22, 8, 15)));
    QCOMPARE(text->characterRect(5), QRect()); // the separator after "and"
    // The text is 20 characters long, so 20 is just past the last one and has no rectangle.
    QCOMPARE(text->characterRect(20), QRect());
    QCOMPARE(text->offsetAtPoint(r.editor->mapToGlobal(QPoint(17, 12))), 2);
    QCOMPARE(text->offsetAtPoint(r.editor->mapToGlobal(QPoint(9, 30))), 19);
    // Row 1 ends at y 36, so this point is below the last row and hits no symbol.
    QCOMPARE(text->offsetAtPoint(r.editor->mapToGlobal(QPoint(9, 60))), -1);

    // One row in view beside the scroll bar; End scrolls row 1 to the top.
    r.editor->resize(50 + r.editor->findChild<QScrollBar *>()->sizeHint().width(), 30);
    QTest::keyClick(r.editor.get(), Qt::Key_End);
    QCOMPARE(r.editor->TopRow(), 1);
    QCOMPARE(text->characterRect(19), onScreen(QRect(5, 5, 8, 15)));
    // Rows are 17 pixels apart, so row 0 now lies at 5 - 17 = -12. A symbol scrolled out of view
    // keeps its rectangle and is not reported as empty.
    QCOMPARE(text->characterRect(0), onScreen(QRect(5, -12, 8, 15)));
    QCOMPARE(text->offsetAtPoint(r.editor->mapToGlobal(QPoint(9, 12))), 19);
}

// The macro creates the QApplication before any slot runs, which TurnAccessibilityOn() in
// initTestCase() depends on.
QTEST_MAIN(EditorAccessibleTest)
#include "tst_editor_accessible.moc"
