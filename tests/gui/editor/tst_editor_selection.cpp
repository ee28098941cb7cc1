// The editor's selection: the keys that make, change and end it, typing and
// deleting over it (one change each), a mouse drag, and its colours.
#include "editor_fixture.h"

#include <QImage>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Sends the keys of Script, separated by spaces: "S-" before a key name
// holds Shift; Left, Right, Up, Home, End, BS and Del are those keys; any
// other word is typed as text.
void Press(QWidget *editor, const QString &script)
{
    static const QHash<QString, Qt::Key> keys{{"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
                                              {"Up", Qt::Key_Up},     {"Home", Qt::Key_Home},
                                              {"End", Qt::Key_End},   {"BS", Qt::Key_Backspace},
                                              {"Del", Qt::Key_Delete}};
    for (QString word : script.split(' ', Qt::SkipEmptyParts)) {
        const bool shift = word.startsWith("S-");
        if (shift)
            word = word.mid(2);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        if (keys.contains(word))
            QTest::sendKeyEvent(QTest::Press, editor, keys[word], QString(), modifiers);
        else
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, word, modifiers);
    }
}

void Mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class EditorSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void replaceSelectionRefusesAnIllegalCharacter();
    void selectAll();
    void drag_data();
    void drag();
    void clickAfterADragEndsTheSelection();
    void selectionInTheHighlightColours();
};

void EditorSelectionTest::keys_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expectedFormula");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedEnd");
    QTest::addColumn<QString>("expectedRecord");

    auto row = [](const char *name, const char *formula, int caret, const char *script, const char *expected,
                  int expectedCaret, int start, int end, const char *record) {
        QTest::newRow(name) << QString(formula) << caret << QString(script) << QString(expected) << expectedCaret
                            << start << end << QString(record);
    };
    // Making and changing a selection: the caret moves, the anchor stays.
    row("shift+left twice", "abcd", 4, "S-Left S-Left", "abcd", 2, 2, 4, "M3 M2");
    row("shift+right and back", "abcd", 1, "S-Right S-Left", "abcd", 1, 1, 1, "M2 M1");
    row("shift+home", "abcd", 3, "S-Home", "abcd", 0, 0, 3, "M0");
    row("shift+end", "abcd", 1, "S-End", "abcd", 4, 1, 4, "M4");
    row("shift+end then shift+home crosses the anchor", "abcd", 2, "S-End S-Home", "abcd", 0, 0, 2, "M4 M0");
    row("shift+left at 0 does nothing", "abcd", 0, "S-Left", "abcd", 0, 0, 0, "");
    row("shift+up does nothing", "abcd", 2, "S-Left S-Up", "abcd", 1, 1, 2, "M1");
    // Ending it.
    row("left ends it at its start", "abcd", 4, "S-Left S-Left Left", "abcd", 2, 2, 2, "M3 M2 M2");
    row("right ends it at its end", "abcd", 4, "S-Left S-Left Right", "abcd", 4, 4, 4, "M3 M2 M4");
    row("home ends it", "abcd", 4, "S-Left Home", "abcd", 0, 0, 0, "M3 M0");
    row("end ends it", "abcd", 0, "S-Right End", "abcd", 4, 4, 4, "M1 M4");
    // Changing the formula: one OnChange for the whole selection.
    row("typing replaces it", "abcd", 4, "S-Left S-Left x", "abx", 3, 3, 3, "M3 M2 C3 M3");
    row("backspace removes it", "abcd", 1, "S-End BS", "a", 1, 1, 1, "M4 C1 M1");
    row("delete removes it", "abcd", 3, "S-Home Del", "d", 0, 0, 0, "M0 C0 M0");
    row("a character outside the alphabet keeps it", "abcd", 4, "S-Left #", "abcd", 3, 3, 4, "M3");
    row("typing after the replacement inserts", "abcd", 0, "S-Right S-Right x y", "xycd", 2, 2, 2,
        "M1 M2 C1 M1 C1 M2");
}

void EditorSelectionTest::keys()
{
    QFETCH(QString, formula);
    QFETCH(int, caret);
    QFETCH(QString, script);
    QFETCH(QString, expectedRecord);
    RecordedEditor r;
    r.load(formula.toStdString(), caret);

    Press(r.editor.get(), script);

    QTEST(QString::fromStdString(r.editor->GetFormula()), "expectedFormula");
    QTEST(r.editor->CaretPos(), "expectedCaret");
    QTEST(r.editor->SelectionStart(), "expectedStart");
    QTEST(r.editor->SelectionEnd(), "expectedEnd");
    QCOMPARE(r.record(), expectedRecord);
}

void EditorSelectionTest::replaceSelectionRefusesAnIllegalCharacter()
{
    RecordedEditor r;
    r.load("abcd", 1);
    Press(r.editor.get(), "S-Right S-Right");
    r.reset();

    QVERIFY_THROWS_EXCEPTION(EIllegalSymbolException, r.editor->ReplaceSelection("x#"));

    QCOMPARE(r.editor->GetFormula(), std::string("abcd"));
    QCOMPARE(r.editor->SelectedText(), std::string("bc"));
    QCOMPARE(r.record(), QString());
}

void EditorSelectionTest::selectAll()
{
    RecordedEditor r;
    r.load("a&b", 1);

    r.editor->SelectAll();

    QCOMPARE(r.editor->SelectedText(), std::string("a&b"));
    QCOMPARE(r.editor->CaretPos(), 3);
    QCOMPARE(r.record(), QString("M3"));
    // A content change from outside ends the selection.
    r.editor->AppendSymbol(RecordedEditor::symbol('c'));
    QVERIFY(!r.editor->HasSelection());
}

void EditorSelectionTest::drag_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("expectedCaret");
    // "a+b": a at 5 (middle 9), + at 15 (middle 18), b at 23 (middle 27); one row.
    QTest::newRow("left to right over all") << QPoint(4, 10) << QPoint(40, 10) << "a+b" << 3;
    QTest::newRow("right to left over the glyph") << QPoint(20, 10) << QPoint(10, 10) << "+" << 1;
    QTest::newRow("below the row counts as the row") << QPoint(28, 10) << QPoint(2, 90) << "a+b" << 0;
    QTest::newRow("back to where it began") << QPoint(10, 10) << QPoint(12, 12) << "" << 1;
}

// The release of a drag keeps the selection and does not apply the click's hit test.
void EditorSelectionTest::drag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    RecordedEditor r;
    r.load("a+b", 0);

    Mouse(r.editor.get(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(r.editor.get(), QEvent::MouseMove, QPoint(30, 10), Qt::LeftButton); // somewhere else first
    Mouse(r.editor.get(), QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(r.editor.get(), QEvent::MouseButtonRelease, to, Qt::NoButton);

    QTEST(QString::fromStdString(r.editor->SelectedText()), "selected");
    QTEST(r.editor->CaretPos(), "expectedCaret");
}

void EditorSelectionTest::clickAfterADragEndsTheSelection()
{
    RecordedEditor r;
    r.load("a+b", 0);
    Mouse(r.editor.get(), QEvent::MouseButtonPress, QPoint(4, 10), Qt::LeftButton);
    Mouse(r.editor.get(), QEvent::MouseMove, QPoint(40, 10), Qt::LeftButton);
    Mouse(r.editor.get(), QEvent::MouseButtonRelease, QPoint(40, 10), Qt::NoButton);
    QVERIFY(r.editor->HasSelection());
    r.reset();

    // A click that misses every symbol keeps the caret and ends the selection.
    Mouse(r.editor.get(), QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton);
    Mouse(r.editor.get(), QEvent::MouseButtonRelease, QPoint(90, 10), Qt::NoButton);

    QVERIFY(!r.editor->HasSelection());
    QCOMPARE(r.editor->CaretPos(), 3);
    QCOMPARE(r.record(), QString("M3"));
    QCOMPARE(r.counter.paints, 1);
}

// The selected cells are filled with Highlight and their symbols drawn in
// HighlightedText; the rest stays on the background in Text.
void EditorSelectionTest::selectionInTheHighlightColours()
{
    const QColor highlight(0, 0, 200), highlighted(255, 255, 0), background(40, 160, 200);
    RecordedEditor r;
    QPalette palette = r.editor->palette();
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlighted);
    r.editor->setPalette(palette);
    r.editor->BackgroundColor = background;
    r.load("a+b", 1);
    Press(r.editor.get(), "S-Right"); // "+": at x 15, 6 wide, a gap of 2

    const QImage image = r.editor->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QCOMPARE(image.pixelColor(15, 5), highlight);  // the cell's top left
    QCOMPARE(image.pixelColor(22, 21), highlight); // its gap and last row
    QCOMPARE(image.pixelColor(15, 4), background); // above it
    QCOMPARE(image.pixelColor(23, 21), background); // b's cell
    QCOMPARE(image.pixelColor(14, 21), background); // a's gap
    int glyphPixels = 0;
    for (int y = 5; y < 22; ++y)
        for (int x = 15; x < 23; ++x)
            glyphPixels += image.pixelColor(x, y) == highlighted;
    QVERIFY(glyphPixels > 0);
}

QTEST_MAIN(EditorSelectionTest)
#include "tst_editor_selection.moc"
