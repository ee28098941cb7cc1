// The operator buttons' faces: the glyph bitmaps as they were at ratio 1 on
// the default palette, the button text colour on a dark palette, and the
// vector outlines at a device pixel ratio of 2 (this program runs a second
// time with QT_SCALE_FACTOR=2).
#include "editor/zorvanetext.h"
#include "fake_dialogs.h"
#include "window_fixture.h"

#include <QtTest>

namespace {

const char *const Buttons[][2] = {{"AndBtn", "AND"}, {"OrBtn", "OR"}, {"NotBtn", "NOT"},
                                  {"ImplyBtn", "IMPLICATION"}, {"EqualBtn", "EQUIVALENCE"}, {"XorBtn", "XOR"}};

QImage Face(const TZorvaneBox &window, const char *name)
{
    const auto *button = window.findChild<QToolButton *>(QLatin1String(name));
    const QIcon icon = button->icon();
    return icon.pixmap(button->iconSize(), window.devicePixelRatioF()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colours of the opaque pixels.
QSet<QRgb> InkColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

bool HasPartlyCoveredPixels(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255) return true;
    return false;
}

} // namespace

class TestOperatorFaces : public QObject {
    Q_OBJECT

private slots:
    void init() { dialogs = std::make_unique<FakeDialogs>(); }
    void cleanup() { dialogs.reset(); }
    void facesAtThisRatio();
    void darkPaletteColoursTheFaces();

private:
    std::unique_ptr<FakeDialogs> dialogs;
};

// Ratio 1: each face is its bitmap, pixel for pixel, at its left. Ratio 2:
// twice the device pixels, drawn smooth from the outline.
void TestOperatorFaces::facesAtThisRatio()
{
    auto window = ShownWindow();
    const qreal ratio = window->devicePixelRatioF();
    for (const auto &button : Buttons) {
        const QImage face = Face(*window, button[0]);
        const std::unique_ptr<QPixmap> glyph = TZorvaneText::LoadSymbolBitmap(QLatin1String(button[1]));
        QVERIFY(glyph);
        QCOMPARE(face.height(), qRound(glyph->height() * ratio));
        if (ratio == 1) {
            const QImage bitmap = glyph->toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x)
                    QCOMPARE(face.pixel(x, y), bitmap.pixel(x, y));
            QCOMPARE(InkColours(face), QSet<QRgb>{0});
        } else {
            QCOMPARE(ratio, 2.0);
            const bool slanted = qstrcmp(button[0], "NotBtn") != 0 && qstrcmp(button[0], "XorBtn") != 0;
            if (slanted) // their slanted strokes are smoothed
                QVERIFY2(HasPartlyCoveredPixels(face), button[0]);
            QVERIFY(!InkColours(face).isEmpty());
        }
    }
}

// On a dark palette the faces are drawn in its light button text colour.
void TestOperatorFaces::darkPaletteColoursTheFaces()
{
    auto window = ShownWindow();
    QPalette dark = window->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    window->setPalette(dark);
    for (const auto &button : Buttons) {
        const QSet<QRgb> ink = InkColours(Face(*window, button[0]));
        QVERIFY2(!ink.isEmpty(), button[0]);
        QVERIFY2(!ink.contains(0), button[0]); // no black left to vanish
        if (window->devicePixelRatioF() == 1) QCOMPARE(ink, QSet<QRgb>{0xE0E0E0});
    }
}

QTEST_MAIN(TestOperatorFaces)
#include "tst_operator_faces.moc"
