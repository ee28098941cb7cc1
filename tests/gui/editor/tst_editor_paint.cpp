// The editor's layout, painting and click hit test, checked on the pixels
// of grabbed images and on where clicks put the caret.
#include "editor_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const QColor Background(40, 160, 200);
const QColor Caret(255, 0, 0);
constexpr int RowPitch = 17; // text height of ")" (15) plus 2
constexpr int CellHeight = 15;
constexpr int CaretLength = 15; // point size 10 plus 5, end point left out

QImage paint(TZorvaneText &editor)
{
    editor.BackgroundColor = Background;
    return editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A symbol drawn on its own, independently of the editor's layout: a text
// symbol with its cell's top at the top, a glyph 2 pixels lower.
QImage referenceCell(char c)
{
    const std::unique_ptr<QPixmap> glyph = TZorvaneText::LoadSymbolBitmap(
        c == '&' ? "AND" : c == '|' ? "OR" : c == '!' ? "NOT" : c == '+' ? "XOR"
        : c == '>' ? "IMPLICATION" : c == '=' ? "EQUIVALENCE" : "");
    const QFont font("Courier New", 10);
    QImage cell(glyph ? glyph->width() : QFontMetrics(font).horizontalAdvance(QChar(c)), CellHeight,
                QImage::Format_RGB32);
    cell.fill(Background);
    QPainter painter(&cell);
    if (glyph) {
        painter.drawPixmap(0, 2, *glyph);
    } else {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(cell.rect(), Qt::AlignLeft | Qt::AlignTop, QString(QChar(c)));
    }
    return cell;
}

int countPixels(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class EditorPaintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyEditorPaintsBackgroundAndCaret();
    void glyphShowsOnlyItsBlackPixels_data();
    void glyphShowsOnlyItsBlackPixels();
    void layout_data();
    void layout();
    void hitTest_data();
    void hitTest();
    void fontChangeRelayoutsAtNextPaint();
    void rowsPastTheBottomAreCut();
    void caretStaysInView_data();
    void caretStaysInView();
    void wheelScrollsRowsNotTheCaret();
    void clickInScrolledRows();
};

// The expected pixels below assume Liberation Mono for "Courier New".
void EditorPaintTest::initTestCase()
{
    const QFontMetrics metrics(QFont("Courier New", 10));
    QVERIFY2(metrics.height() == 15 && metrics.ascent() == 11 && metrics.horizontalAdvance("a") == 8,
             "\"Courier New\" must resolve to Liberation Mono (fonts-liberation)");
}

void EditorPaintTest::emptyEditorPaintsBackgroundAndCaret()
{
    TZorvaneText editor(nullptr);
    editor.resize(40, 30);
    editor.CaretColor = Caret;
    const QImage image = paint(editor);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool onCaret = x == 5 && y >= 5 && y < 5 + CaretLength;
            QCOMPARE(image.pixelColor(x, y), onCaret ? Caret : Background);
        }
}

void EditorPaintTest::glyphShowsOnlyItsBlackPixels_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<QStringList>("picture");
    QTest::newRow("AND") << '&'
                         << QStringList{".....", ".....", "..#..", "..#..", ".###.",
                                        ".###.", "##.##", "##.##", "#...#", "#...#"};
    QTest::newRow("OR") << '|'
                        << QStringList{".....", ".....", "#...#", "#...#", "##.##",
                                       "##.##", ".###.", ".###.", "..#..", "..#.."};
    QTest::newRow("NOT") << '!'
                         << QStringList{".....", ".....", ".....", ".....", ".....",
                                        "####.", "...#.", "...#.", "...#.", "...#."};
    QTest::newRow("XOR") << '+'
                         << QStringList{"......", "......", "..##..", "..##..", "######",
                                        "######", "..##..", "..##..", "......", "......"};
    QTest::newRow("IMPLICATION") << '>'
                                 << QStringList{"....................", "....................",
                                                "............#.......", ".............##.....",
                                                "..###############...", ".................#..",
                                                "..###############...", ".............##.....",
                                                "............#.......", "...................."};
    QTest::newRow("EQUIVALENCE") << '='
                                 << QStringList{"....................", "....................",
                                                "......#......#......", "....##........##....",
                                                "..################..", ".#................#.",
                                                "..################..", "....##........##....",
                                                "......#......#......", "...................."};
}

// "a" + operator + "b": the glyph's top is 2 pixels below the text top, its
// white is transparent, and "b" starts 2 pixels after the glyph's width.
void EditorPaintTest::glyphShowsOnlyItsBlackPixels()
{
    QFETCH(char, op);
    QFETCH(QStringList, picture);
    TZorvaneText editor(nullptr);
    editor.resize(100, 30);
    editor.SetFormula(std::string{'a', op, 'b'});
    editor.CaretColor = Background;
    const QImage image = paint(editor);

    const int left = 15;
    const int width = picture[0].size();
    for (int y = 5; y < 5 + CellHeight; ++y)
        for (int x = left; x < left + width + 2; ++x) {
            const int row = y - 7;
            const bool ink = row >= 0 && row < 10 && x - left < width && picture[row][x - left] == '#';
            QCOMPARE(image.pixelColor(x, y), ink ? QColor(Qt::black) : Background);
        }
    QCOMPARE(image.copy(left + width + 2, 5, 8, CellHeight), referenceCell('b'));
}

void EditorPaintTest::layout_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<QPoint>>("cells"); // top left of each symbol's cell
    QTest::addColumn<QPoint>("caretTop");

    const int row1 = 5 + RowPitch, row2 = 5 + 2 * RowPitch, row3 = 5 + 3 * RowPitch;
    // Width 50: a row ends once x reaches 40; the fourth "a" (35..42) stays.
    QTest::newRow("fourth symbol crosses the limit, caret on next row")
        << "aaaa" << 50 << 4 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}} << QPoint(5, row1);
    QTest::newRow("fifth symbol starts the next row")
        << "aaaaa" << 50 << 5 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}, {5, row1}}
        << QPoint(15, row1);
    QTest::newRow("caret before a symbol on the second row")
        << "aaaaa" << 50 << 4 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}, {5, row1}}
        << QPoint(5, row1);
    QTest::newRow("narrow: a row per symbol")
        << "a&b" << 13 << 3 << QList<QPoint>{{5, 5}, {5, row1}, {5, row2}} << QPoint(5, row3);
    QTest::newRow("b 7 after the and glyph")
        << "a&b" << 200 << 1 << QList<QPoint>{{5, 5}, {15, 5}, {22, 5}} << QPoint(15, 5);
    QTest::newRow("xor glyph is 6 wide") << "a+b" << 200 << 3 << QList<QPoint>{{5, 5}, {15, 5}, {23, 5}}
                                         << QPoint(33, 5);
    QTest::newRow("wide glyph crosses the limit")
        << "a=b" << 45 << 0 << QList<QPoint>{{5, 5}, {15, 5}, {5, row1}} << QPoint(5, 5);
    QTest::newRow("space, brackets and digits are text")
        << "( 9)" << 200 << 2 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}} << QPoint(25, 5);
}

// Every symbol is drawn where the layout puts it, exactly as it looks alone,
// and the one caret line is 15 pixels long at its place.
void EditorPaintTest::layout()
{
    QFETCH(QString, formula);
    QFETCH(int, width);
    QFETCH(int, caret);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QPoint, caretTop);
    RecordedEditor r(QSize(width, 100));
    r.load(formula.toStdString(), caret);
    r.editor->CaretColor = Caret;
    const QImage image = paint(*r.editor);

    for (int i = 0; i < formula.size(); ++i) {
        const char c = formula[i].toLatin1();
        const QImage reference = referenceCell(c);
        if (c != ' ')
            QVERIFY(countPixels(reference, Background) < reference.width() * reference.height());
        QImage drawn = image.copy(QRect(cells[i], reference.size()));
        if (i == caret) // the caret line covers the cell's first column
            for (int y = 0; y < CaretLength; ++y)
                drawn.setPixelColor(0, y, reference.pixelColor(0, y));
        QVERIFY2(drawn == reference, qPrintable(QStringLiteral("symbol %1").arg(i)));
    }
    QCOMPARE(countPixels(image, Caret), CaretLength);
    for (int y = 0; y < CaretLength; ++y)
        QCOMPARE(image.pixelColor(caretTop + QPoint(0, y)), Caret);
}

void EditorPaintTest::hitTest_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expectedCaret"); // 0: nothing was hit

    const int left = Qt::LeftButton;
    // "a+b": a at 5 (hit 7..23), + at 15, 6 wide (hit 17..29), b at 23 (hit 25..41);
    // one row, hit from y 5 to 26.
    QTest::newRow("empty editor") << "" << 200 << QPoint(5, 10) << left << 0;
    QTest::newRow("left of the first range") << "a+b" << 200 << QPoint(6, 10) << left << 0;
    QTest::newRow("first range starts 2 after a") << "a+b" << 200 << QPoint(7, 10) << left << 1;
    QTest::newRow("a wins over the xor glyph") << "a+b" << 200 << QPoint(23, 10) << left << 1;
    QTest::newRow("xor glyph after a's range") << "a+b" << 200 << QPoint(24, 10) << left << 2;
    QTest::newRow("xor range ends at 2w+2") << "a+b" << 200 << QPoint(29, 10) << left << 2;
    QTest::newRow("b just right of the xor glyph") << "a+b" << 200 << QPoint(30, 10) << left << 3;
    QTest::newRow("end of b's range") << "a+b" << 200 << QPoint(41, 10) << left << 3;
    QTest::newRow("right of the last range") << "a+b" << 200 << QPoint(42, 10) << left << 0;
    QTest::newRow("above the first row") << "a+b" << 200 << QPoint(10, 4) << left << 0;
    QTest::newRow("top of the first row") << "a+b" << 200 << QPoint(10, 5) << left << 1;
    QTest::newRow("bottom of the range") << "a+b" << 200 << QPoint(10, 26) << left << 1;
    QTest::newRow("below the only row") << "a+b" << 200 << QPoint(10, 27) << left << 0;
    QTest::newRow("any button") << "a+b" << 200 << QPoint(30, 10) << int(Qt::RightButton) << 3;
    // Width 10: a in row 0 (y 5..26), b in row 1 (y 22..43); the rows overlap.
    QTest::newRow("overlap goes to the earlier row") << "ab" << 10 << QPoint(10, 26) << left << 1;
    QTest::newRow("second row below the overlap") << "ab" << 10 << QPoint(10, 27) << left << 2;
    QTest::newRow("bottom of the second row") << "ab" << 10 << QPoint(10, 43) << left << 2;
    QTest::newRow("below the second row") << "ab" << 10 << QPoint(10, 44) << left << 0;
    // The equivalence glyph (hit 17..57) covers all of b's range (39..55).
    QTest::newRow("wide glyph wins over the next symbol") << "a=b" << 200 << QPoint(50, 10) << left << 2;
    QTest::newRow("right of the glyph's range") << "a=b" << 200 << QPoint(58, 10) << left << 0;
}

// A hit puts the caret after the symbol, fires OnCaretMove and repaints
// once; a miss changes nothing and fires nothing.
void EditorPaintTest::hitTest()
{
    QFETCH(QString, formula);
    QFETCH(int, width);
    QFETCH(QPoint, click);
    QFETCH(int, button);
    QFETCH(int, expectedCaret);
    RecordedEditor r(QSize(width, 100));
    r.load(formula.toStdString(), 0);

    QTest::mouseRelease(r.editor.get(), static_cast<Qt::MouseButton>(button), {}, click);

    QCOMPARE(r.editor->CaretPos(), expectedCaret);
    QCOMPARE(r.record(), expectedCaret ? QStringLiteral("M%1").arg(expectedCaret) : QString());
    QCOMPARE(r.counter.paints, expectedCaret ? 1 : 0);
}

// The row pitch, the widths and the caret length follow EditorFont.
void EditorPaintTest::fontChangeRelayoutsAtNextPaint()
{
    RecordedEditor r(QSize(300, 100));
    r.load("ab", 1);
    r.editor->CaretColor = Caret;
    paint(*r.editor);
    r.editor->EditorFont = QFont("Courier New", 20);
    const QFontMetrics metrics(r.editor->EditorFont);
    const int advance = metrics.horizontalAdvance("a");
    QVERIFY(advance > 8 && metrics.height() > 17);
    const QImage image = paint(*r.editor);

    QCOMPARE(countPixels(image, Caret), 25);
    for (int y = 5; y < 30; ++y)
        QCOMPARE(image.pixelColor(5 + advance + 2, y), Caret);

    // Inside b's range only with the new widths and row pitch.
    const QPoint click(5 + 2 * (advance + 2) + 10, metrics.height() + 10);
    QTest::mouseRelease(r.editor.get(), Qt::LeftButton, {}, click);
    QCOMPARE(r.record(), QString("M2"));
}

// A partly visible row is drawn as far as it shows; a caret below the
// bottom edge does not show while no key or Repaint has moved the view. The
// rows need a scroll bar and wrap beside it.
void EditorPaintTest::rowsPastTheBottomAreCut()
{
    TZorvaneText editor(nullptr);
    editor.resize(50 + editor.findChild<QScrollBar *>()->sizeHint().width(), 30);
    editor.SetFormula("aaaaaaaaaaaa"); // rows of four at y 5, 22, 39; caret at y 56
    editor.CaretColor = Caret;
    const QImage image = paint(editor);
    QCOMPARE(countPixels(image, Caret), 0);
    for (int x : {5, 15, 25, 35})
        QCOMPARE(image.copy(x, 22, 8, 8), referenceCell('a').copy(0, 0, 8, 8));
}

namespace {

// An editor 40 pixels wider than its scroll bar: three a's a row (a row
// ends once x reaches 30), three rows in view.
struct ScrolledRows {
    static constexpr int PerRow = 3;
    RecordedEditor r;
    QScrollBar *bar;

    explicit ScrolledRows(int rows) : r(QSize(40 + 16, 60)), bar(r.editor->findChild<QScrollBar *>())
    {
        r.editor->resize(40 + bar->sizeHint().width(), 60);
        r.editor->CaretColor = Caret;
        // Row k holds the letter 'a' + k, so that the drawn rows tell the scroll.
        std::string text;
        for (int k = 0; k < rows; ++k)
            text += std::string(PerRow, char('a' + k));
        r.load(text, 0);
        r.editor->Repaint();
    }

    // The letter drawn first in the top row of the view.
    char topLetter()
    {
        const QImage image = paint(*r.editor);
        for (char c = 'a'; c <= 'z'; ++c)
            if (image.copy(6, 5, 7, CellHeight) == referenceCell(c).copy(1, 0, 7, CellHeight)) // past a caret
                return c;
        return '?';
    }
    // Whether the whole caret line shows.
    bool caretShows() { return countPixels(paint(*r.editor), Caret) == CaretLength; }
};

} // namespace

void EditorPaintTest::caretStaysInView_data()
{
    QTest::addColumn<QString>("keys"); // E End, H Home, Control+E Ctrl+End, a letter typed, P a paste
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<char>("topLetter");
    // Ten rows of three and the caret row after them: rows 0 to 10.
    QTest::newRow("End") << "E" << 30 << 8 << 'i';
    QTest::newRow("Ctrl+End") << "C" << 30 << 8 << 'i';
    QTest::newRow("typing at the end") << "Ex" << 31 << 8 << 'i';
    QTest::newRow("Home after End") << "EH" << 0 << 0 << 'a';
    QTest::newRow("a paste of nine rows at the start") << "P" << 27 << 7 << 'k';
    QTest::newRow("Right into the fourth row") << "RRRRRRRRR" << 9 << 1 << 'b';
}

// After each key or paste the caret's row is in view and the caret drawn;
// the scroll bar shows while the rows exceed the height.
void EditorPaintTest::caretStaysInView()
{
    QFETCH(QString, keys);
    QFETCH(int, caret);
    QFETCH(int, topRow);
    QFETCH(char, topLetter);
    ScrolledRows rows(10);
    QVERIFY(rows.bar->isVisible());
    QCOMPARE(rows.topLetter(), 'a');
    for (QChar key : keys) {
        switch (key.toLatin1()) {
        case 'E': QTest::keyClick(rows.r.editor.get(), Qt::Key_End); break;
        case 'C': QTest::keyClick(rows.r.editor.get(), Qt::Key_End, Qt::ControlModifier); break;
        case 'H': QTest::keyClick(rows.r.editor.get(), Qt::Key_Home); break;
        case 'R': QTest::keyClick(rows.r.editor.get(), Qt::Key_Right); break;
        case 'P': // as the main window pastes: replace, then repaint
            rows.r.editor->ReplaceSelection(std::string(27, 'k'));
            rows.r.editor->Repaint();
            break;
        default: QTest::keyClicks(rows.r.editor.get(), QString(key));
        }
    }
    QCOMPARE(rows.r.editor->CaretPos(), caret);
    QCOMPARE(rows.r.editor->TopRow(), topRow);
    QCOMPARE(rows.topLetter(), topLetter);
    QVERIFY(rows.caretShows());
}

// The wheel moves the rows by three, no further than the last rows, and
// leaves the caret; no scroll bar, no scrolling.
void EditorPaintTest::wheelScrollsRowsNotTheCaret()
{
    const auto wheel = [](TZorvaneText *editor, int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(editor, &event);
        }
    };
    ScrolledRows rows(10);
    wheel(rows.r.editor.get(), 1);
    QCOMPARE(rows.r.editor->TopRow(), 3);
    QCOMPARE(rows.topLetter(), 'd');
    QCOMPARE(rows.r.editor->CaretPos(), 0);
    QVERIFY(!rows.caretShows());
    wheel(rows.r.editor.get(), 5);
    QCOMPARE(rows.r.editor->TopRow(), 8); // rows 8 to 10 fill the view
    wheel(rows.r.editor.get(), -1);
    QCOMPARE(rows.r.editor->TopRow(), 5);
    QCOMPARE(rows.r.record(), QString());

    ScrolledRows few(2);
    QVERIFY(!few.bar->isVisible());
    wheel(few.r.editor.get(), 1);
    QCOMPARE(few.r.editor->TopRow(), 0);
}

// A click and a drag hit the symbols where the scrolled rows draw them.
void EditorPaintTest::clickInScrolledRows()
{
    ScrolledRows rows(10);
    rows.bar->setValue(4);
    // The second symbol of the top row in view, row 4: symbols 12 to 14.
    QTest::mouseRelease(rows.r.editor.get(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(rows.r.editor->CaretPos(), 14);
    QCOMPARE(rows.r.editor->TopRow(), 4);
    // The upper edge of the top row does not reach the row above it.
    rows.r.reset();
    QTest::mouseRelease(rows.r.editor.get(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(rows.r.editor->CaretPos(), 13);
    // A drag into the row cut by the bottom edge selects into it and scrolls it
    // into view.
    QTest::mousePress(rows.r.editor.get(), Qt::LeftButton, {}, QPoint(6, 10));
    QTest::mouseMove(rows.r.editor.get(), QPoint(20, 58));
    QCOMPARE(rows.r.editor->SelectionStart(), 12);
    QCOMPARE(rows.r.editor->SelectionEnd(), 23);
    QCOMPARE(rows.r.editor->TopRow(), 5);
    QTest::mouseRelease(rows.r.editor.get(), Qt::LeftButton, {}, QPoint(20, 58));
}

QTEST_MAIN(EditorPaintTest)
#include "tst_editor_paint.moc"
