// The editor on a dark palette: background, text, glyphs and caret take the
// palette's colours, so nothing is drawn black on dark; colours that the
// owner chose itself stay.
#include "editor_fixture.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

namespace {

const QColor DarkBase(30, 32, 40);
const QColor LightText(235, 230, 190);

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 50));
    dark.setColor(QPalette::Base, DarkBase);
    dark.setColor(QPalette::Text, LightText);
    dark.setColor(QPalette::WindowText, LightText);
    return dark;
}

// True when every channel of Colour lies between those of A and B: a blend
// of the two, as antialiased text on its background is.
bool between(QColor colour, QColor a, QColor b)
{
    const auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return in(colour.red(), a.red(), b.red()) && in(colour.green(), a.green(), b.green())
           && in(colour.blue(), a.blue(), b.blue());
}

QImage glyphBitmap(char op)
{
    const char *name = op == '&' ? "AND" : op == '|' ? "OR" : op == '!' ? "NOT" : op == '+' ? "XOR"
                     : op == '>' ? "IMPLICATION" : "EQUIVALENCE";
    return QImage(TZorvaneText::GlyphDirectory() + "/" + name + ".bmp").convertToFormat(QImage::Format_RGB32);
}

// Puts the application's palette back when a case ends, also a failed one.
class ApplicationPaletteGuard {
public:
    ~ApplicationPaletteGuard() { QApplication::setPalette(saved_); }

private:
    QPalette saved_ = QApplication::palette();
};

} // namespace

class EditorThemeTest : public QObject {
    Q_OBJECT

private slots:
    void darkPaletteDrawsInItsTextColour_data();
    void darkPaletteDrawsInItsTextColour();
    void coloursFollowThePaletteUnlessChosen_data();
    void coloursFollowThePaletteUnlessChosen();
};

void EditorThemeTest::darkPaletteDrawsInItsTextColour_data()
{
    QTest::addColumn<char>("op");
    for (char op : {'&', '|', '!', '+', '>', '='})
        QTest::newRow(std::string(1, op).c_str()) << op;
}

// "a", operator, "b" and the caret after them: the glyph's black pixels are
// the text colour, its white the dark background; the letters are blends
// of text colour and background reaching the text colour; the caret line
// is the text colour.
void EditorThemeTest::darkPaletteDrawsInItsTextColour()
{
    QFETCH(char, op);
    TZorvaneText editor(nullptr);
    editor.resize(100, 30);
    editor.setPalette(darkPalette());
    editor.SetFormula(std::string{'a', op, 'b'});
    const QImage image = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QImage bitmap = glyphBitmap(op);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            QCOMPARE(image.pixelColor(15 + x, 7 + y),
                     bitmap.pixelColor(x, y) == QColor(Qt::black) ? LightText : DarkBase);

    // The letters' thin stems cover most of a pixel, not all of it.
    const auto full = [](QColor c) { return c.red() - DarkBase.red() >= (LightText.red() - DarkBase.red()) * 3 / 4; };
    const int b = 15 + bitmap.width() + 2;
    for (const QRect cell : {QRect(5, 5, 8, 15), QRect(b, 5, 8, 15)}) {
        QColor brightest = DarkBase;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                QVERIFY2(between(pixel, DarkBase, LightText), qPrintable(pixel.name()));
                if (pixel.red() > brightest.red())
                    brightest = pixel;
            }
        QVERIFY2(full(brightest), qPrintable(QStringLiteral("brightest %1").arg(brightest.name())));
    }
    for (int y = 5; y < 20; ++y)
        QCOMPARE(image.pixelColor(b + 10, y), LightText);
    QCOMPARE(image.pixelColor(b + 10, 20), DarkBase);
}

void EditorThemeTest::coloursFollowThePaletteUnlessChosen_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("applicationWide");
    QTest::addColumn<bool>("follows");
    QTest::newRow("defaults") << "defaults" << false << true;
    QTest::newRow("defaults, application palette") << "defaults" << true << true;
    QTest::newRow("set from the palette, as the main window does") << "palette" << false << true;
    QTest::newRow("chosen colours") << "chosen" << false << false;
    QTest::newRow("chosen colours, application palette") << "chosen" << true << false;
}

// To the dark palette and back: BackgroundColor and CaretColor that show
// the palette's Base and Text follow it both ways.
void EditorThemeTest::coloursFollowThePaletteUnlessChosen()
{
    QFETCH(QString, start);
    QFETCH(bool, applicationWide);
    QFETCH(bool, follows);
    const ApplicationPaletteGuard guard;
    const QPalette light = QApplication::palette();
    QCOMPARE(light.color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(light.color(QPalette::Text), QColor(Qt::black));
    TZorvaneText editor(nullptr);
    editor.show(); // the application's palette reaches widgets once they are shown
    if (start == "palette") {
        editor.BackgroundColor = editor.palette().color(QPalette::Base);
        editor.CaretColor = editor.palette().color(QPalette::Text);
    } else if (start == "chosen") {
        editor.BackgroundColor = QColor(40, 160, 200);
        editor.CaretColor = QColor(255, 0, 0);
    }
    const QColor background = editor.BackgroundColor, caret = editor.CaretColor;
    const auto setPalette = [&](const QPalette &palette) {
        if (applicationWide) {
            QApplication::setPalette(palette);
            QCoreApplication::processEvents(); // widgets hear of it through posted events
        } else
            editor.setPalette(palette);
    };

    setPalette(darkPalette());
    QCOMPARE(editor.BackgroundColor, follows ? DarkBase : background);
    QCOMPARE(editor.CaretColor, follows ? LightText : caret);
    setPalette(light);
    QCOMPARE(editor.BackgroundColor, background);
    QCOMPARE(editor.CaretColor, caret);
}

QTEST_MAIN(EditorThemeTest)
#include "tst_editor_theme.moc"
