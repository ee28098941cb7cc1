// The six glyph BMPs decoded byte by byte (headers, palette, sizes, every
// pixel and the row padding), the compiled-in copies, and LoadSymbolBitmap.
#include "editor/zorvanetext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

// The pictures below are the expected result for the rest of the code: one test derives the byte
// layout of each BMP from its picture and compares headers, palette and pixels, and another
// compares the loaded pixmap with the same picture. The data functions pass only an index into the
// list, which the tests turn back into a picture. The last test needs no picture: it feeds
// LoadSymbolBitmap bad names and bad files, and for the files it redirects the glyph directory,
// which is shared state and must be put back afterwards.
struct Glyph {
    const char *name;
    QStringList picture; // top row first; "#" black, "." white
};

const QList<Glyph> &glyphs()
{
    // Built once on first use and kept until the program ends, so the references that tests take
    // into it stay valid. The rows of a picture must be equally long, since the width is read from
    // the first row alone.
    static const QList<Glyph> list{
        {"AND", {".....", ".....", "..#..", "..#..", ".###.", ".###.", "##.##", "##.##", "#...#", "#...#"}},
        {"OR", {".....", ".....", "#...#", "#...#", "##.##", "##.##", ".###.", ".###.", "..#..", "..#.."}},
        {"NOT", {".....", ".....", ".....", ".....", ".....", "####.", "...#.", "...#.", "...#.", "...#."}},
        {"XOR",
         {"......", "......", "..##..", "..##..", "######", "######", "..##..", "..##..", "......", "......"}},
        {"IMPLICATION",
         {"....................", "....................", "............#.......", ".............##.....",
          "..###############...", ".................#..", "..###############...", ".............##.....",
          "............#.......", "...................."}},
        {"EQUIVALENCE",
         {"....................", "....................", "......#......#......", "....##........##....",
          "..################..", ".#................#.", "..################..", "....##........##....",
          "......#......#......", "...................."}},
    };
    return list;
}

// The standard 16-colour palette as 0xRRGGBB.
constexpr std::uint32_t Palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::uint32_t u32(const QByteArray &b, int at)
{
    // Little-endian: the bytes 9E 00 00 00 give 158. Each byte passes through uint8_t first,
    // because a signed char such as 0x9E would otherwise be sign-extended and set the upper bits.
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8
           | std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t u16(const QByteArray &b, int at)
{
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then fails the caller's comparison
    // rather than needing a check of its own.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class GlyphFilesTest : public QObject {
    Q_OBJECT

private slots:
    void bmpFiles_data();
    void bmpFiles();
    void loadSymbolBitmap_data();
    void loadSymbolBitmap();
    void loadSymbolBitmapGivesNullForUnusableNames_data();
    void loadSymbolBitmapGivesNullForUnusableNames();
};

void GlyphFilesTest::bmpFiles_data()
{
    QTest::addColumn<int>("glyph");
    for (int i = 0; i < glyphs().size(); ++i)
        QTest::newRow(glyphs()[i].name) << i;
}

void GlyphFilesTest::bmpFiles()
{
    QFETCH(int, glyph);
    const Glyph &g = glyphs()[glyph];
    const QByteArray bmp = readAll(QStringLiteral(GLYPH_SOURCE_DIR "/%1.bmp").arg(g.name));
    const int width = g.picture[0].size();
    const int height = g.picture.size();
    // Rows are padded to whole 32-bit words at 4 bits per pixel: width 5 gives (20 + 31) / 32 * 4
    // = 4 bytes, width 20 gives (80 + 31) / 32 * 4 = 12.
    const int stride = (width * 4 + 31) / 32 * 4;
    const int dibSize = 40 + 16 * 4 + stride * height;
    // Literal sizes check the formula itself: 40 + 64 + 4 * 10 = 144 for the narrow glyphs and 40
    // + 64 + 12 * 10 = 224 for the wide ones.
    QCOMPARE(dibSize, width > 6 ? 224 : 144);
    // Must come before the header checks: a failed QCOMPARE leaves the function, so a missing or
    // short file never reaches the indexed reads below.
    QCOMPARE(bmp.size(), 14 + dibSize);

    // File header.
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(u32(bmp, 2), std::uint32_t(bmp.size()));
    QCOMPARE(u32(bmp, 6), 0u);
    // Offset of the pixel data, 118, the same number from which the pixel loop starts.
    QCOMPARE(u32(bmp, 10), std::uint32_t(14 + 40 + 64));
    // BITMAPINFOHEADER: positive height means bottom-up rows.
    QCOMPARE(u32(bmp, 14), 40u);
    QCOMPARE(u32(bmp, 18), std::uint32_t(width));
    QCOMPARE(u32(bmp, 22), std::uint32_t(height));
    QCOMPARE(u16(bmp, 26), std::uint16_t(1)); // planes
    QCOMPARE(u16(bmp, 28), std::uint16_t(4)); // bits per pixel
    QCOMPARE(u32(bmp, 30), 0u);               // BI_RGB
    QCOMPARE(u32(bmp, 34), std::uint32_t(stride * height));
    QCOMPARE(u32(bmp, 46), 0u); // colours used: all 16
    QCOMPARE(u32(bmp, 50), 0u);
    // Palette: blue, green, red, 0.
    for (int i = 0; i < 16; ++i) {
        // The palette follows the two headers, 14 + 40 = 54. Entry 1 is at 58 and holds 00 00 80
        // 00, which becomes 0x800000.
        const int at = 54 + 4 * i;
        const std::uint32_t rgb = std::uint32_t(std::uint8_t(bmp[at + 2])) << 16
                                  | std::uint32_t(std::uint8_t(bmp[at + 1])) << 8 | std::uint8_t(bmp[at]);
        QCOMPARE(rgb, Palette[i]);
        QCOMPARE(int(bmp[at + 3]), 0);
    }
    // Pixels, bottom row first, left pixel in the high nibble; padding is zero.
    for (int row = 0; row < height; ++row) {
        // Row 0 of the file is the last line of the picture, so the picture is walked backwards.
        const QString &line = g.picture[height - 1 - row];
        const int start = 118 + row * stride;
        // Two pixels per byte, so this runs past the width into the padding: 8 nibbles for a glyph
        // 5 wide, the last 3 being padding. The line "..#.." is stored as FF 0F F0 00.
        for (int x = 0; x < stride * 2; ++x) {
            const std::uint8_t byte = std::uint8_t(bmp[start + x / 2]);
            const int index = x % 2 ? byte & 0x0F : byte >> 4;
            // The width test has to come first, as line[x] does not exist in the padding. Index 0
            // is black and 15 white in the palette, so padding has the same value as a black
            // pixel.
            const int expected = x >= width ? 0 : line[x] == '#' ? 0 : 15;
            QVERIFY2(index == expected, qPrintable(QStringLiteral("row %1 pixel %2").arg(row).arg(x)));
        }
    }
    // The copy compiled into the program is the same file.
    QCOMPARE(readAll(TZorvaneText::GlyphDirectory() + "/" + g.name + ".bmp"), bmp);
}

void GlyphFilesTest::loadSymbolBitmap_data()
{
    // Same rows and same "glyph" column, so both tests cover every picture in the list.
    bmpFiles_data();
}

// A loaded glyph has the picture's size; its black pixels are opaque black,
// its white ones fully transparent.
void GlyphFilesTest::loadSymbolBitmap()
{
    QFETCH(int, glyph);
    const Glyph &g = glyphs()[glyph];
    const std::unique_ptr<QPixmap> pixmap = TZorvaneText::LoadSymbolBitmap(g.name);
    QVERIFY(pixmap);
    const QImage image = pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(g.picture[0].size(), g.picture.size()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (g.picture[y][x] == '#')
                QCOMPARE(pixel, qRgba(0, 0, 0, 255));
            else
                QCOMPARE(qAlpha(pixel), 0);
        }
}

void GlyphFilesTest::loadSymbolBitmapGivesNullForUnusableNames_data()
{
    QTest::addColumn<QString>("name");
    // A null array means that no file is written and the current glyph directory is used;
    // QByteArray("") is empty but not null, so that row does write a file, of zero bytes.
    QTest::addColumn<QByteArray>("content"); // written as <name>.bmp in a directory of its own
    QTest::newRow("not a glyph name") << "BUTTON" << QByteArray();
    QTest::newRow("lower case") << "and" << QByteArray();
    QTest::newRow("empty name") << "" << QByteArray();
    QTest::newRow("empty file") << "AND" << QByteArray("");
    QTest::newRow("not an image") << "AND" << QByteArray("BM this is no bitmap");
}

void GlyphFilesTest::loadSymbolBitmapGivesNullForUnusableNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString compiledIn = TZorvaneText::GlyphDirectory();
    if (!content.isNull()) {
        QFile file(dir.filePath(name + ".bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk before the loader opens the file.
        file.close();
        TZorvaneText::SetGlyphDirectory(dir.path());
    }
    // Only the outcome is kept, so that the directory can be restored before QVERIFY, which
    // returns at once on failure and would leave later tests reading from a deleted temporary
    // directory.
    const bool loaded = TZorvaneText::LoadSymbolBitmap(name) != nullptr;
    TZorvaneText::SetGlyphDirectory(compiledIn);
    QVERIFY(!loaded);
}

QTEST_MAIN(GlyphFilesTest)
#include "tst_glyph_files.moc"
