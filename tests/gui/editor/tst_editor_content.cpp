// The editor's content and caret operations, keys and focus: what it holds
// afterwards, which notifications fired in which order with which CaretPos,
// and whether it repainted.
#include "editor_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

using Operation = std::function<void(TZorvaneText &)>;
// Lets a std::function travel through a test data column. It has to stand outside any namespace
// and before the first use of Operation as a column type.
Q_DECLARE_METATYPE(Operation)

namespace {

// Gives a new symbol at each call, since the editor takes over the ones it accepts.
std::unique_ptr<TZorvaneSymbol> sym(char c)
{
    return RecordedEditor::symbol(c);
}

// A parent that writes down the keys which its children leave to it.
class KeyWindow : public QWidget {
public:
    // Keys in order of arrival. A key the editor handles itself must not show up here.
    QList<int> keys;

protected:
    // Qt offers a key event that the focus widget ignores to its parent, which is how it gets
    // here. The base class is not called, so the key goes no further.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

// Rows share no editor. The glyph directory is static, so the test that changes it has to put it
// back for the others.
class EditorContentTest : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void setFormulaRefusesCharacterOutsideAlphabet();
    void indexOutOfRangeChangesNothing_data();
    void indexOutOfRangeChangesNothing();
    void formulaRoundTrip();
    void keys_data();
    void keys();
    void arrowsStayTabAndEnterLeave();
    void focusChangeRepaints();
    void missingGlyphFailsConstruction_data();
    void missingGlyphFailsConstruction();
};

// The caret is a plain index that inserting and deleting by index leave alone; clearing resets it
// to 0, and InsertAtCaret and SetFormula move it. The records fix the order of the notifications
// as well as their number.
void EditorContentTest::operations_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("expectedFormula");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("expectedRecord");

    // The values must be streamed in the order of the columns above. Taking op as an Operation
    // turns each lambda into the column's exact type, which Qt Test insists on.
    auto row = [](const char *name, const char *formula, int caret, Operation op,
                  const char *expected, int expectedCaret, const char *record) {
        QTest::newRow(name) << QString(formula) << caret << op << QString(expected) << expectedCaret
                            << QString(record);
    };
    row("append keeps caret", "ab", 1, [](TZorvaneText &e) { e.AppendSymbol(sym('c')); }, "abc", 1, "C1");
    // The index stays 2 while the text shifts under it: the caret was after b and is now between a
    // and b.
    row("insert before caret keeps caret", "ab", 2,
        [](TZorvaneText &e) { e.InsertSymbol(sym('x'), 0); }, "xab", 2, "C2");
    row("insert at end", "ab", 0, [](TZorvaneText &e) { e.InsertSymbol(sym('x'), 2); }, "abx", 0, "C0");
    // The symbol goes in at 1 and OnChange fires while the caret is still 1; only then does the
    // caret step to 2 and OnCaretMove fire.
    row("insert at caret: change sees old caret", "bc", 1,
        [](TZorvaneText &e) { e.InsertAtCaret(sym('a')); }, "bac", 2, "C1 M2");
    // The index is not adjusted to the shorter text: it stays 3 with two symbols left.
    row("delete keeps caret", "abc", 3, [](TZorvaneText &e) { e.DeleteSymbol(0); }, "bc", 3, "C3");
    row("clear resets caret", "a&b=b&a", 7, [](TZorvaneText &e) { e.ClearFormula(); }, "", 0, "C0");
    row("clear then insert goes to 0", "abc", 2,
        [](TZorvaneText &e) { e.ClearFormula(); e.InsertAtCaret(sym('z')); }, "z", 1, "C0 C0 M1");
    row("set empty", "abc", 1, [](TZorvaneText &e) { e.SetFormula(""); }, "", 0, "C0");
    // Seven characters give seven C0, as the caret waits at 0 while they are added. The closing C7
    // comes once it has gone to the end, and OnCaretMove does not fire at all.
    row("set fires per character and once more", "x", 0,
        [](TZorvaneText &e) { e.SetFormula("a&b=b&a"); }, "a&b=b&a", 7, "C0 C0 C0 C0 C0 C0 C0 C7");
    row("home at 0 still fires", "ab", 0, [](TZorvaneText &e) { e.CaretHome(); }, "ab", 0, "M0");
    row("home", "ab", 2, [](TZorvaneText &e) { e.CaretHome(); }, "ab", 0, "M0");
    row("end at end still fires", "ab", 2, [](TZorvaneText &e) { e.CaretEnd(); }, "ab", 2, "M2");
    row("end", "ab", 0, [](TZorvaneText &e) { e.CaretEnd(); }, "ab", 2, "M2");
}

// No content operation repaints; the owner does that.
void EditorContentTest::operations()
{
    QFETCH(QString, formula);
    QFETCH(int, caret);
    QFETCH(Operation, operation);
    RecordedEditor r;
    // Loading fires notifications of its own; load() ends by clearing them, so the record below
    // holds those of the operation alone.
    r.load(formula.toStdString(), caret);

    operation(*r.editor);

    QTEST(QString::fromStdString(r.editor->GetFormula()), "expectedFormula");
    QTEST(r.editor->CaretPos(), "expectedCaret");
    QTEST(r.record(), "expectedRecord");
    QCOMPARE(r.counter.paints, 0);
}

// The old formula is gone before the first character is checked, and nothing brings it back: a and
// b are added with one C0 each, "#" throws, and c is never reached. The caret stays at 0 and the
// closing notification is missing.
void EditorContentTest::setFormulaRefusesCharacterOutsideAlphabet()
{
    RecordedEditor r;
    r.load("xyz", 3);
    try {
        r.editor->SetFormula("ab#c");
        QFAIL("no exception");
    } catch (const EIllegalSymbolException &e) {
        QCOMPARE(QString::fromStdString(e.Message()), QString("Illegal symbol: #"));
    }
    QCOMPARE(QString::fromStdString(r.editor->GetFormula()), QString("ab"));
    QCOMPARE(r.editor->CaretPos(), 0);
    QCOMPARE(r.record(), QString("C0 C0"));
    QCOMPARE(r.counter.paints, 0);
}

// Inserting accepts 0 to Count, deleting 0 to Count - 1. With "abc" an insert at 3 would be a
// legal append, so the first refused index is 4, while for deleting it is already 3.
void EditorContentTest::indexOutOfRangeChangesNothing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("insert below 0") << true << -1 << "List index out of bounds (-1)";
    QTest::newRow("insert past end") << true << 4 << "List index out of bounds (4)";
    QTest::newRow("delete below 0") << false << -1 << "List index out of bounds (-1)";
    QTest::newRow("delete at count") << false << 3 << "List index out of bounds (3)";
}

void EditorContentTest::indexOutOfRangeChangesNothing()
{
    QFETCH(bool, insert);
    QFETCH(int, index);
    RecordedEditor r;
    r.load("abc", 1);
    // std::move alone takes nothing away. The symbol survives the exception as long as
    // InsertSymbol takes its argument by reference and checks the index before moving from it; a
    // by-value parameter would leave kept empty.
    auto kept = sym('q');
    try {
        if (insert)
            r.editor->InsertSymbol(std::move(kept), index);
        else
            r.editor->DeleteSymbol(index);
        QFAIL("no exception");
    } catch (const EListError &e) {
        QTEST(QString::fromStdString(e.Message()), "message");
    }
    QVERIFY(kept); // a refused symbol stays the caller's
    QCOMPARE(kept->Character(), 'q');
    QCOMPARE(QString::fromStdString(r.editor->GetFormula()), QString("abc"));
    QCOMPARE(r.editor->CaretPos(), 1);
    // An empty record shows that the index is refused before any handler is told of a change.
    QCOMPARE(r.record(), QString());
}

// The edits run "(a|B)>!c", then " (a|B)>!c", then " (aB)>!c" once index 3, the bar, is gone, then
// " (aB)>!c9". That is no well-formed expression, yet SetFormula takes it back, because it checks
// characters and not syntax, and leading spaces are kept.
void EditorContentTest::formulaRoundTrip()
{
    RecordedEditor r;
    r.editor->SetFormula("(a|B)>!c");
    r.editor->CaretHome();
    r.editor->InsertAtCaret(sym(' '));
    r.editor->DeleteSymbol(3);
    r.editor->AppendSymbol(sym('9'));
    const std::string text = r.editor->GetFormula();
    QCOMPARE(QString::fromStdString(text), QString(" (aB)>!c9"));

    r.editor->SetFormula(text);
    QCOMPARE(r.editor->GetFormula(), text);
    QCOMPARE(r.editor->Count(), static_cast<int>(text.size()));
    for (int i = 0; i < r.editor->Count(); ++i)
        QCOMPARE(r.editor->SymbolAt(i), text[i]);
}

void EditorContentTest::keys_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedFormula");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("expectedRecord");

    // The column is a plain int, so the flags are stored as numbers and turned back into
    // Qt::KeyboardModifiers in keys().
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // The key's text is a QString, unlike the other strings, so that rows can pass characters
    // outside ASCII.
    auto row = [](const char *name, const char *formula, int caret, int key, const QString &text,
                  int mods, const char *expected, int expectedCaret, const char *record) {
        QTest::newRow(name) << QString(formula) << caret << key << text << mods << QString(expected)
                            << expectedCaret << QString(record);
    };
    // Key-down table; an empty record means nothing happened and nothing was painted.
    row("left", "ab", 2, Qt::Key_Left, "", none, "ab", 1, "M1");
    // An arrow that cannot move is silent, whereas Home and End notify even when the caret is
    // already there.
    row("left at 0", "ab", 0, Qt::Key_Left, "", none, "ab", 0, "");
    row("shift+left acts as left", "ab", 1, Qt::Key_Left, "", shift, "ab", 0, "M0");
    row("right", "ab", 0, Qt::Key_Right, "", none, "ab", 1, "M1");
    row("right at count", "ab", 2, Qt::Key_Right, "", none, "ab", 2, "");
    row("shift+right acts as right", "ab", 1, Qt::Key_Right, "", shift, "ab", 2, "M2");
    // Backspace moves the caret before OnChange, so both notifications see 1. Typing is the other
    // way round: its OnChange sees the old caret.
    row("backspace: change sees new caret", "bac", 2, Qt::Key_Backspace, "\b", none, "bc", 1, "C1 M1");
    row("backspace at 0", "bac", 0, Qt::Key_Backspace, "\b", none, "bac", 0, "");
    // The caret does not move, but OnCaretMove still follows the change.
    row("delete fires caret move", "bac", 1, Qt::Key_Delete, "\x7f", none, "bc", 1, "C1 M1");
    row("delete at count", "bac", 3, Qt::Key_Delete, "\x7f", none, "bac", 3, "");
    row("home at 0", "ab", 0, Qt::Key_Home, "", none, "ab", 0, "M0");
    row("home", "ab", 2, Qt::Key_Home, "", none, "ab", 0, "M0");
    row("end at count", "ab", 2, Qt::Key_End, "", none, "ab", 2, "M2");
    row("end", "ab", 0, Qt::Key_End, "", none, "ab", 2, "M2");
    row("up is taken but does nothing", "ab", 1, Qt::Key_Up, "", none, "ab", 1, "");
    // Key-press: alphabet characters insert at the caret.
    row("type a into bc", "bc", 1, Qt::Key_A, "a", none, "bac", 2, "C1 M2");
    row("type space", "ab", 2, Qt::Key_Space, " ", none, "ab ", 3, "C2 M3");
    row("type bar", "", 0, Qt::Key_Bar, "|", shift, "|", 1, "C0 M1");
    row("type capital", "a", 0, Qt::Key_Z, "Z", shift, "Za", 1, "C0 M1");
    row("type hash", "ab", 1, Qt::Key_NumberSign, "#", shift, "ab", 1, "");
    row("type tilde", "ab", 1, Qt::Key_AsciiTilde, "~", shift, "ab", 1, "");
    row("type underscore", "ab", 1, Qt::Key_Underscore, "_", shift, "ab", 1, "");
    // This letter fits in one Latin-1 byte and the euro sign below does not; neither may end up as
    // a symbol of the alphabet.
    row("type accented letter", "ab", 1, Qt::Key_Eacute, QString(QChar(0xE9)), none, "ab", 1, "");
    row("type euro sign", "ab", 1, Qt::Key_unknown, QString(QChar(0x20AC)), none, "ab", 1, "");
    row("escape", "ab", 1, Qt::Key_Escape, "\x1b", none, "ab", 1, "");
    row("ctrl+a", "ab", 1, Qt::Key_A, "\x01", Qt::ControlModifier, "ab", 1, "");
    // The text alone would pass as a variable, so Ctrl itself has to stop the key from being
    // typed.
    row("ctrl with letter text", "ab", 1, Qt::Key_A, "a", Qt::ControlModifier, "ab", 1, "");
    row("function key", "ab", 1, Qt::Key_F5, "", none, "ab", 1, "");
}

// A key that acts ends with exactly one repaint; one that does not, with none.
void EditorContentTest::keys()
{
    QFETCH(QString, formula);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedRecord);
    RecordedEditor r;
    r.load(formula.toStdString(), caret);

    // Key, text and modifiers are set separately here, which allows pairs such as Ctrl with the
    // text "a". Only the press is sent.
    QTest::sendKeyEvent(QTest::Press, r.editor.get(), static_cast<Qt::Key>(key), text,
                        Qt::KeyboardModifiers(modifiers));

    QTEST(QString::fromStdString(r.editor->GetFormula()), "expectedFormula");
    QTEST(r.editor->CaretPos(), "expectedCaret");
    QCOMPARE(r.record(), expectedRecord);
    // No event loop runs between the key and this check, so the one paint has to happen while the
    // key is being handled.
    QCOMPARE(r.counter.paints, expectedRecord.isEmpty() ? 0 : 1);
}

// Arrows move the caret and keep the focus; Tab moves the focus on; Enter
// is left to the window.
void EditorContentTest::arrowsStayTabAndEnterLeave()
{
    KeyWindow window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new TZorvaneText(&window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(editor);
    layout->addWidget(next);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    // Without an active window no widget has the keyboard focus, and the hasFocus() checks below
    // would fail.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    editor->SetFormula("ab");
    editor->setFocus();
    QVERIFY(editor->hasFocus());

    // Sent to the window and not to the editor, the keys take Qt's usual route through the focus
    // widget. From caret 2 they lead to 1, 1, 1, 2 and 1.
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(window.windowHandle(), arrow);
    QCOMPARE(editor->CaretPos(), 1);
    QVERIFY(editor->hasFocus());

    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    // Return being the only entry also shows that none of the arrows was passed on to the parent.
    QCOMPARE(window.keys, QList<int>{Qt::Key_Return});
    QVERIFY(editor->hasFocus());

    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QCOMPARE(QString::fromStdString(editor->GetFormula()), QString("ab"));
}

void EditorContentTest::focusChangeRepaints()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new TZorvaneText(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(editor);
    layout->addWidget(other);
    // The other field gets the focus first, so that giving it to the editor later is a real
    // change.
    other->setFocus();
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Counting starts after the window is active, which leaves out the paints of showing it.
    // Gaining the focus then adds one and losing it another.
    PaintCounter counter;
    editor->installEventFilter(&counter);

    editor->setFocus();
    QCOMPARE(counter.paints, 1);
    other->setFocus();
    QCOMPARE(counter.paints, 2);
}

void EditorContentTest::missingGlyphFailsConstruction_data()
{
    QTest::addColumn<QString>("missing");
    for (const char *name : {"AND", "OR", "IMPLICATION", "EQUIVALENCE", "NOT", "XOR"})
        QTest::newRow(name) << QString(name);
}

// The editor is not created and leaves nothing behind on its owner.
void EditorContentTest::missingGlyphFailsConstruction()
{
    QFETCH(QString, missing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Read before the directory is changed, as both the copying and the restoring need it.
    const QString compiledIn = TZorvaneText::GlyphDirectory();
    for (const char *name : {"AND", "OR", "IMPLICATION", "EQUIVALENCE", "NOT", "XOR"}) {
        if (missing != name)
            QVERIFY(QFile::copy(compiledIn + "/" + name + ".bmp", dir.filePath(QString(name) + ".bmp")));
    }
    QWidget owner;
    TZorvaneText::SetGlyphDirectory(dir.path());
    QString message;
    try {
        // If the constructor throws, the base class part is still destroyed, and QObject's
        // destructor takes it off the owner's list of children. If nothing throws, message stays
        // empty and the comparison below fails.
        TZorvaneText editor(&owner);
    } catch (const Exception &e) {
        message = QString::fromStdString(e.Message());
    }
    // This comes before the checks because a failed QCOMPARE returns at once, and later rows would
    // then look for glyphs in a temporary directory that no longer exists.
    TZorvaneText::SetGlyphDirectory(compiledIn);

    QCOMPARE(message, QString("Could not load symbol bitmaps from a resource file!"));
    QVERIFY(owner.children().isEmpty());
    // Declared after owner, so it is destroyed first and removes itself from the children;
    // otherwise owner would try to delete an object on the stack.
    TZorvaneText works(&owner); // the compiled-in glyphs load again
    QCOMPARE(owner.children().size(), 1);
}

QTEST_MAIN(EditorContentTest)
#include "tst_editor_content.moc"
