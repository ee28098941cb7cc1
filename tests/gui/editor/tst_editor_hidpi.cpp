// The editor where a logical pixel is two device pixels (QT_SCALE_FACTOR=2):
// layout, caret and hit test are those of ratio 1 in logical pixels, and the
// operators are drawn from their outlines, smooth yet in their bitmaps'
// shapes, in the palette's text colour.
#include "editor_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>

namespace {

const QColor Background(40, 160, 200);
const QColor Caret(255, 0, 0);
constexpr int Scale = 2;
constexpr int CellHeight = 15;
constexpr int CaretLength = 15;

QImage paint(TZorvaneText &editor)
{
    return editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect device(QRect logical)
{
    return QRect(logical.topLeft() * Scale, logical.size() * Scale);
}

int widthOf(char c)
{
    switch (c) {
    case '&': case '|': case '!': return 5;
    case '+': return 6;
    case '>': case '=': return 20;
    default: return 8; // every text symbol of Liberation Mono 10 pt
    }
}

QImage glyphBitmap(char op)
{
    const char *name = op == '&' ? "AND" : op == '|' ? "OR" : op == '!' ? "NOT" : op == '+' ? "XOR"
                     : op == '>' ? "IMPLICATION" : "EQUIVALENCE";
    return QImage(TZorvaneText::GlyphDirectory() + "/" + name + ".bmp").convertToFormat(QImage::Format_RGB32);
}

// How much of the logical pixel at P is inked, 0 to 1, on a white
// background with black ink: the mean darkness of its device pixels.
double coverage(const QImage &image, QPoint p)
{
    double dark = 0;
    for (int dy = 0; dy < Scale; ++dy)
        for (int dx = 0; dx < Scale; ++dx)
            dark += 1.0 - qGray(image.pixel(p.x() * Scale + dx, p.y() * Scale + dy)) / 255.0;
    return dark / (Scale * Scale);
}

bool blackNear(const QImage &bitmap, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (bitmap.rect().contains(x + dx, y + dy) && bitmap.pixelColor(x + dx, y + dy) == QColor(Qt::black))
                return true;
    return false;
}

} // namespace

class EditorHiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutAndCaretInLogicalPixels_data();
    void layoutAndCaretInLogicalPixels();
    void hitTestInLogicalPixels_data();
    void hitTestInLogicalPixels();
    void glyphIsDrawnFromItsOutline_data();
    void glyphIsDrawnFromItsOutline();
    void outlinesTakeThePaletteTextColour();
};

void EditorHiDpiTest::initTestCase()
{
    TZorvaneText editor(nullptr);
    QCOMPARE(editor.devicePixelRatioF(), qreal(Scale));
    const QFontMetrics metrics(editor.EditorFont);
    QVERIFY2(metrics.height() == 15 && metrics.ascent() == 11 && metrics.horizontalAdvance("a") == 8,
             "\"Courier New\" must resolve to Liberation Mono (fonts-liberation)");
}

void EditorHiDpiTest::layoutAndCaretInLogicalPixels_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<QPoint>>("cells"); // top left of each symbol's cell
    QTest::addColumn<QPoint>("caretTop");
    const int row1 = 22, row2 = 39, row3 = 56;
    QTest::newRow("fifth symbol starts the next row")
        << "aaaaa" << 50 << 5 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}, {5, row1}} << QPoint(15, row1);
    QTest::newRow("caret on the next row after a full row")
        << "aaaa" << 50 << 4 << QList<QPoint>{{5, 5}, {15, 5}, {25, 5}, {35, 5}} << QPoint(5, row1);
    QTest::newRow("narrow: a row per symbol")
        << "a&b" << 13 << 3 << QList<QPoint>{{5, 5}, {5, row1}, {5, row2}} << QPoint(5, row3);
    QTest::newRow("glyph widths") << "a+b>c" << 200 << 2
                                  << QList<QPoint>{{5, 5}, {15, 5}, {23, 5}, {33, 5}, {55, 5}} << QPoint(23, 5);
    QTest::newRow("wide glyph crosses the limit")
        << "a=b" << 45 << 0 << QList<QPoint>{{5, 5}, {15, 5}, {5, row1}} << QPoint(5, 5);
}

// Every symbol inks its own cell and nothing outside the cells is inked but
// the caret, a line one logical pixel wide and 15 long.
void EditorHiDpiTest::layoutAndCaretInLogicalPixels()
{
    QFETCH(QString, formula);
    QFETCH(int, width);
    QFETCH(int, caret);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QPoint, caretTop);
    RecordedEditor r(QSize(width, 80));
    r.load(formula.toStdString(), caret);
    r.editor->BackgroundColor = Background;
    r.editor->CaretColor = Caret;
    const QImage image = paint(*r.editor);
    QCOMPARE(image.size(), QSize(width, 80) * Scale);

    const QRect caretLine = device(QRect(caretTop, QSize(1, CaretLength)));
    QImage outside = image;
    for (int y = caretLine.top(); y <= caretLine.bottom(); ++y)
        for (int x = caretLine.left(); x <= caretLine.right(); ++x) {
            QCOMPARE(image.pixelColor(x, y), Caret);
            outside.setPixelColor(x, y, Background);
        }
    for (int i = 0; i < formula.size(); ++i) {
        const QRect cell = device(QRect(cells[i], QSize(widthOf(formula[i].toLatin1()), CellHeight)));
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                ink += outside.pixelColor(x, y) != Background;
                outside.setPixelColor(x, y, Background);
            }
        QVERIFY2(ink > 0, qPrintable(QStringLiteral("symbol %1").arg(i)));
    }
    for (int y = 0; y < outside.height(); ++y)
        for (int x = 0; x < outside.width(); ++x)
            QVERIFY2(outside.pixelColor(x, y) == Background, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
}

void EditorHiDpiTest::hitTestInLogicalPixels_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("expectedCaret"); // 0: nothing was hit
    // "a+b": a hit 7..23, + (6 wide) 24..29 after a, b 30..41; rows y 5..26.
    QTest::newRow("left of the first range") << "a+b" << 200 << QPoint(6, 10) << 0;
    QTest::newRow("first range") << "a+b" << 200 << QPoint(7, 10) << 1;
    QTest::newRow("xor glyph") << "a+b" << 200 << QPoint(24, 10) << 2;
    QTest::newRow("just right of the xor glyph") << "a+b" << 200 << QPoint(30, 10) << 3;
    QTest::newRow("right of the last range") << "a+b" << 200 << QPoint(42, 10) << 0;
    QTest::newRow("bottom of the row") << "a+b" << 200 << QPoint(10, 26) << 1;
    QTest::newRow("below the row") << "a+b" << 200 << QPoint(10, 27) << 0;
    QTest::newRow("second row") << "ab" << 10 << QPoint(10, 27) << 2;
    QTest::newRow("below the second row") << "ab" << 10 << QPoint(10, 44) << 0;
}

void EditorHiDpiTest::hitTestInLogicalPixels()
{
    QFETCH(QString, formula);
    QFETCH(int, width);
    QFETCH(QPoint, click);
    QFETCH(int, expectedCaret);
    RecordedEditor r(QSize(width, 100));
    r.load(formula.toStdString(), 0);
    QTest::mouseRelease(r.editor.get(), Qt::LeftButton, {}, click);
    QCOMPARE(r.editor->CaretPos(), expectedCaret);
    QCOMPARE(r.record(), expectedCaret ? QStringLiteral("M%1").arg(expectedCaret) : QString());
}

void EditorHiDpiTest::glyphIsDrawnFromItsOutline_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<bool>("slanted"); // has strokes off the pixel grid
    QTest::newRow("AND") << '&' << true;
    QTest::newRow("OR") << '|' << true;
    QTest::newRow("NOT") << '!' << false;
    QTest::newRow("XOR") << '+' << false;
    QTest::newRow("IMPLICATION") << '>' << true;
    QTest::newRow("EQUIVALENCE") << '=' << true;
}

// In the glyph's box (logical 15,7 after "a"), each black bitmap pixel is
// well inked and each white one away from all black stays clear; slanted
// strokes have antialiased edges, so the glyph is not the bitmap blown up.
void EditorHiDpiTest::glyphIsDrawnFromItsOutline()
{
    QFETCH(char, op);
    QFETCH(bool, slanted);
    TZorvaneText editor(nullptr);
    editor.resize(100, 30);
    editor.SetFormula(std::string{'a', op});
    editor.CaretColor = Qt::white;
    const QImage image = paint(editor);
    const QImage bitmap = glyphBitmap(op);
    const QPoint box(15, 7);

    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const double inked = coverage(image, box + QPoint(x, y));
            const QString at = QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(inked);
            if (bitmap.pixelColor(x, y) == QColor(Qt::black))
                QVERIFY2(inked >= 0.35, qPrintable(at));
            else if (!blackNear(bitmap, x, y))
                QVERIFY2(inked < 0.05, qPrintable(at));
        }

    const QImage drawn = image.copy(device(QRect(box, bitmap.size())));
    int edges = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            edges += qGray(drawn.pixel(x, y)) > 40 && qGray(drawn.pixel(x, y)) < 215;
    QCOMPARE(edges > 0, slanted);
    if (slanted)
        QVERIFY(drawn != bitmap.scaled(bitmap.size() * Scale));
}

// On a dark palette the outlines are drawn in its text colour: the solid
// parts exactly, the edges as blends of text colour and background.
void EditorHiDpiTest::outlinesTakeThePaletteTextColour()
{
    const QColor base(30, 32, 40), text(235, 230, 190);
    QPalette dark;
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::Text, text);
    TZorvaneText editor(nullptr);
    editor.resize(100, 30);
    editor.setPalette(dark);
    editor.SetFormula("+&");
    editor.CaretColor = base;
    const QImage image = paint(editor);

    const QRect xorCentre = device(QRect(5 + 2, 7 + 4, 2, 2));
    for (int y = xorCentre.top(); y <= xorCentre.bottom(); ++y)
        for (int x = xorCentre.left(); x <= xorCentre.right(); ++x)
            QCOMPARE(image.pixelColor(x, y), text);
    const QRect andBox = device(QRect(13, 7, 5, 10));
    int blends = 0;
    for (int y = andBox.top(); y <= andBox.bottom(); ++y)
        for (int x = andBox.left(); x <= andBox.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            QVERIFY(pixel.red() >= base.red() && pixel.red() <= text.red());
            QVERIFY(pixel.blue() >= base.blue() && pixel.blue() <= text.blue());
            blends += pixel != base && pixel != text;
        }
    QVERIFY(blends > 0);
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));
    QApplication app(argc, argv);
    EditorHiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editor_hidpi.moc"
