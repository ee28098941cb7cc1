// The Simplify command and its window: the refusals, the two minimal forms
// with their verdicts, Copy and Put into the editor; the Karnaugh map read
// back from its pixels (the digit in each cell against the table, the Gray
// order, the group fills, groups that cross an edge), hovering a group or a
// product, the PNG and SVG export, the note past six variables, and Cancel
// or closing during a long search.
#include "fake_dialogs.h"
#include "simplify_window/form_label.h"
#include "simplify_window/karnaugh_map.h"
#include "simplify_window/simplify_window.h"
#include "formula/valuation.h"
#include "table/table_engine.h"
#include "when_visible.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QClipboard>
#include <QSet>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

const QString NoSymbols = QStringLiteral("There are no symbols defined in your formula!");

std::shared_ptr<const TableEngine> Table(const QString &formula)
{
    const std::string text = formula.toStdString();
    return std::make_shared<const TableEngine>(text, VariableList(text));
}

bool Finished(const TSimplifyBox &box)
{
    return !box.cancelBtn->isEnabled();
}

// Inside a cell beside its digit, clear of every group's outline.
QPoint FillPoint(const QRectF &cell)
{
    return QPointF(cell.left() + 0.3 * cell.width(), cell.center().y()).toPoint();
}

// How far the inside of CELL is from DIGIT drawn alone in the map's font on
// the cell's own colour: the sum of the channels' differences.
int DistanceFrom(QChar digit, const QImage &image, const QRectF &cell)
{
    const QRect whole = cell.toRect();
    QImage alone(whole.size(), QImage::Format_RGB32);
    alone.fill(image.pixelColor(FillPoint(cell)));
    QPainter painter(&alone);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(KarnaughFont());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(QPointF(0, 0), cell.size()), Qt::AlignCenter, QString(digit));
    painter.end();
    int distance = 0;
    for (int y = 3; y < whole.height() - 3; ++y)
        for (int x = 3; x < whole.width() - 3; ++x) {
            const QColor a = image.pixelColor(whole.topLeft() + QPoint(x, y)), b = alone.pixelColor(x, y);
            distance += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    return distance;
}

// The digit shown in CELL: whichever of "1" and "0" it looks more like.
bool ShowsOne(const QImage &image, const QRectF &cell)
{
    return DistanceFrom(QLatin1Char('1'), image, cell) < DistanceFrom(QLatin1Char('0'), image, cell);
}

// Colour at ALPHA over white, as the map fills a group.
QColor Over(const QColor &colour, int alpha)
{
    const auto mix = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

bool Near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

// The second pixel inside the middle of one side of a cell (the first may
// hold the grid line).
QPoint NearSide(const QRectF &cell, QChar side)
{
    const QRect r = cell.toRect(); // whole pixels: r.right() is the last column
    switch (side.unicode()) {
    case 'L': return QPoint(r.left() + 2, r.center().y());
    case 'R': return QPoint(r.right() - 2, r.center().y());
    case 'T': return QPoint(r.center().x(), r.top() + 2);
    default: return QPoint(r.center().x(), r.bottom() - 2);
    }
}

// The products of a rich-text formula label by their links, and which of
// them are bold.
struct Products {
    std::map<QString, QString> text; // link -> product
    QStringList bold;
};

Products ReadProducts(const QLabel &label)
{
    QTextDocument document;
    document.setHtml(label.text());
    Products products;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString link = fragment.charFormat().anchorHref();
            if (link.isEmpty()) continue;
            products.text[link] += fragment.text();
            if (fragment.charFormat().fontWeight() >= QFont::Bold) products.bold << fragment.text();
        }
    return products;
}

QString LinkOf(const Products &products, const QString &product)
{
    for (const auto &[link, text] : products.text)
        if (text == product) return link;
    return QString();
}

// The first N variables of the alphabet joined by OP.
QString Joined(int n, const char *op)
{
    QStringList names;
    for (int i = 0; i < n; ++i) names << QString(QLatin1Char(char('a' + i)));
    return names.join(QLatin1String(op));
}

} // namespace

class TestSimplifyWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandRefuses_data();
    void commandRefuses();
    void putIntoTheEditor();
    void forms_data();
    void forms();
    void mapCells_data();
    void mapCells();
    void groupsCrossingEdges_data();
    void groupsCrossingEdges();
    void hoverLinksGroupAndProduct();
    void exportMap_data();
    void exportMap();
    void exportFailureIsNamed();
    void noMapPastSixVariables();
    void cancelAndCloseStopALongSearch();
    void ignoredRestAtTheTop();
    void keysAndNames();
    void enterClosesWithoutADialog();
    void progressSaysWhatTheUserGets_data();
    void progressSaysWhatTheUserGets();
    void productsReadOnADarkPalette();
    void mapIsATableForScreenReaders_data();
    void mapIsATableForScreenReaders();

private:
    // A window of its own (no modal loop), shown, its search finished.
    std::unique_ptr<TSimplifyBox> Simplified(const QString &formula);
    TSimplifyBox *OpenBox() const { return window->findChild<TSimplifyBox *>(); }

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
    QTemporaryDir folder;
};

void TestSimplifyWindow::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
}

void TestSimplifyWindow::cleanup()
{
    window.reset();
    dialogs.reset();
}

std::unique_ptr<TSimplifyBox> TestSimplifyWindow::Simplified(const QString &formula)
{
    auto box = std::make_unique<TSimplifyBox>(Table(formula));
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get())) qWarning("the Simplify window was not exposed");
    if (!QTest::qWaitFor([&] { return Finished(*box); }, 20000)) qWarning("the search did not finish");
    return box;
}

void TestSimplifyWindow::commandRefuses_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    QTest::newRow("syntax error") << "a&" << "Invalid operator at 2\rPlease correct the errors first!";
    QTest::newRow("no variables") << "   " << NoSymbols;
    QTest::newRow("evaluator failure") << "(!)&a" << "";
}

// An error box, and no window.
void TestSimplifyWindow::commandRefuses()
{
    QFETCH(QString, formula);
    QFETCH(QString, message);
    window->EditorControl()->SetFormula(formula.toStdString());
    bool opened = false;
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] { opened = true; OpenBox()->close(); });
    Command(*window, "Simplify1")->trigger();
    QVERIFY(!opened);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    if (message.isEmpty()) // the evaluator's own message
        QVERIFY(dialogs->messages[0].text.contains(QLatin1String("found at position")));
    else
        QCOMPARE(dialogs->messages[0].text, message);
}

// Ctrl+I after Compare With; the chosen form replaces the editor's formula
// and the status bar follows, the file name staying.
void TestSimplifyWindow::putIntoTheEditor()
{
    QAction *simplify = Command(*window, "Simplify1");
    QVERIFY(simplify);
    QCOMPARE(simplify->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(simplify), calculate.indexOf(Command(*window, "CompareWith1")) + 1);

    window->EditorControl()->SetFormula("a&b|a&!b|c&c");
    const QString fileName = Panel(*window, 4);
    WhenVisible(window.get(), [this] { return OpenBox(); }, [this] {
        TSimplifyBox *box = OpenBox();
        if (QTest::qWaitFor([box] { return Finished(*box); }, 20000))
            box->Sum.putBtn->click();
        else
            box->close();
    });
    simplify->trigger();
    QVERIFY(!OpenBox());
    QCOMPARE(Formula(*window), std::string("a|c"));
    QCOMPARE(Panels(*window), (QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 3", fileName}));
}

void TestSimplifyWindow::forms_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("sumCount");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("productCount");
    QTest::newRow("one literal") << "a&b|a&!b" << "a" << "1 product, 1 literal" << "a" << "1 sum, 1 literal";
    QTest::newRow("consensus dropped") << "a&b|!a&c|b&c" << "a&b|!a&c" << "2 products, 4 literals"
                                       << "(a|c)&(!a|b)" << "2 sums, 4 literals";
    QTest::newRow("parity") << "a+b+c" << "a&b&c|a&!b&!c|!a&b&!c|!a&!b&c" << "4 products, 12 literals"
                            << "(a|b|c)&(a|!b|!c)&(!a|b|!c)&(!a|!b|c)" << "4 sums, 12 literals";
    QTest::newRow("tautology") << "a|!a&b|!b" << "" << "constant" << "" << "constant";
}

// Each form as text, proven minimal with its size; Copy gives what is shown.
void TestSimplifyWindow::forms()
{
    QFETCH(QString, formula);
    QFETCH(QString, sum);
    QFETCH(QString, sumCount);
    QFETCH(QString, product);
    QFETCH(QString, productCount);
    const auto box = Simplified(formula);
    const auto table = Table(formula);
    for (const auto &[row, text, count] : {std::tuple{&box->Sum, sum, sumCount}, std::tuple{&box->Product, product, productCount}}) {
        QCOMPARE(row->Verdict->text(), QStringLiteral("minimal"));
        QCOMPARE(row->Count->text(), count);
        row->copyBtn->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(row->Formula->PlainText(), copied);
        if (!text.isEmpty()) QCOMPARE(copied, text);
        // What is copied has the formula's table.
        const TableEngine simple(copied.toStdString(), table->VariableList());
        QVERIFY(simple.Ok());
        for (std::uint64_t r = 0; r < table->RowCount(); ++r)
            QCOMPARE(simple.RowValue(r), table->RowValue(r));
    }
    QCOMPARE(box->ProgressLabel->text(), QString());
}

void TestSimplifyWindow::mapCells_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("1 variable") << "!a";
    QTest::newRow("2 variables, 2 x 2") << "a>b";
    QTest::newRow("3 variables, 2 x 4") << "a+b|!c&a";
    QTest::newRow("4 variables, 4 x 4") << "(a=b)|c&!d";
    QTest::newRow("5 variables, 4 x 8") << "a&b|c+d&e|!a&!e";
    QTest::newRow("6 variables, 8 x 8") << "a+b&c|d=e&!f|a&f";
}

// Read back from the pixels: each cell shows the value of the row it stands
// for and is tinted exactly where the formula is true (the groups cover the
// true rows); cells next to each other, also across an edge, differ in one
// variable; the rows take the first half of the variables, the columns the
// rest.
void TestSimplifyWindow::mapCells()
{
    QFETCH(QString, formula);
    const auto box = Simplified(formula);
    const auto table = Table(formula);
    const int n = table->VariableCount();
    const QImage image = box->Map->grab().toImage();
    std::map<std::pair<int, int>, std::uint64_t> rowAt; // cell's top left -> row
    for (std::uint64_t row = 0; row < table->RowCount(); ++row) {
        const QRectF cell = box->Map->CellRect(row);
        QVERIFY(image.rect().contains(cell.toRect()));
        QCOMPARE(ShowsOne(image, cell), table->RowValue(row));
        const QColor fill = image.pixelColor(FillPoint(cell));
        QVERIFY2((fill != QColor(Qt::white)) == table->RowValue(row), qPrintable(QStringLiteral("row %1").arg(row)));
        rowAt[{int(cell.left()), int(cell.top())}] = row;
    }
    QCOMPARE(rowAt.size(), std::size_t(table->RowCount()));

    const KarnaughGeometry geometry(n, QSizeF(box->Map->size()));
    const int size = int(geometry.CellSize());
    const auto oneVariable = [](std::uint64_t x, std::uint64_t y) { return std::popcount(x ^ y) == 1; };
    for (int map = 0; map < geometry.Maps(); ++map) {
        const QRect grid = geometry.Grid(map).toRect();
        for (int y = grid.top(); y < grid.bottom(); y += size)
            for (int x = grid.left(); x < grid.right(); x += size) {
                const std::uint64_t row = rowAt.at({x, y});
                const int right = x + size < grid.right() ? x + size : grid.left();
                const int down = y + size < grid.bottom() ? y + size : grid.top();
                if (right != x) QVERIFY(oneVariable(row, rowAt.at({right, y})));
                if (down != y) QVERIFY(oneVariable(row, rowAt.at({x, down})));
            }
    }
    // One map, the first half of the variables on the rows.
    QCOMPARE(geometry.Maps(), 1);
    QCOMPARE(geometry.Rows(), 1 << (n / 2));
    QCOMPARE(geometry.Columns(), 1 << (n - n / 2));
}

void TestSimplifyWindow::groupsCrossingEdges_data()
{
    QTest::addColumn<QString>("formula");
    // Per cell (by table row): its sides on which the fill reaches the
    // cell's edge (open), and those where it stops short (closed).
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("closed");
    // a, b, c, d: b and d false are the four corners.
    QTest::newRow("four corners") << "(a|!a)&!b&(c|!c)&!d" << QList<int>{15, 13, 7, 5}
                                  << QStringList{"LT", "RT", "LB", "RB"} << QStringList{"RB", "LB", "RT", "LT"};
    // a, b, c on 2 x 4: c false is the first and the last column.
    QTest::newRow("left and right") << "(a|!a)&(b|!b)&!c" << QList<int>{7, 3, 5, 1}
                                    << QStringList{"L", "L", "R", "R"} << QStringList{"RT", "RB", "LT", "LB"};
}

// One group in the first colour, cut open where it crosses the map's edge.
void TestSimplifyWindow::groupsCrossingEdges()
{
    QFETCH(QString, formula);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, open);
    QFETCH(QStringList, closed);
    const auto box = Simplified(formula);
    QCOMPARE(box->Sum.Count->text().left(9), QStringLiteral("1 product"));
    const QImage image = box->Map->grab().toImage();
    const QColor fill = Over(KarnaughGroupColour(0), KarnaughFillAlpha);
    const auto table = Table(formula);
    for (std::uint64_t row = 0; row < table->RowCount(); ++row) {
        const bool corner = rows.contains(int(row));
        QCOMPARE(Near(image.pixelColor(FillPoint(box->Map->CellRect(row))), corner ? fill : QColor(Qt::white)), true);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF cell = box->Map->CellRect(std::uint64_t(rows[i]));
        for (QChar side : open[i])
            QVERIFY2(Near(image.pixelColor(NearSide(cell, side)), fill), qPrintable(QStringLiteral("row %1 %2").arg(rows[i]).arg(side)));
        for (QChar side : closed[i])
            QVERIFY2(image.pixelColor(NearSide(cell, side)) == QColor(Qt::white), qPrintable(QStringLiteral("row %1 %2").arg(rows[i]).arg(side)));
    }
}

// The mouse over a group makes its product bold; over a product, its group
// is filled stronger; leaving undoes both.
void TestSimplifyWindow::hoverLinksGroupAndProduct()
{
    const auto box = Simplified(QStringLiteral("a&b|c&d"));
    const Products before = ReadProducts(*box->Sum.Formula);
    QCOMPARE(before.text.size(), std::size_t(2));
    QVERIFY(before.bold.isEmpty());
    const int cd = LinkOf(before, QStringLiteral("c&d")).toInt();
    const int ab = LinkOf(before, QStringLiteral("a&b")).toInt();
    QCOMPARE(cd + ab, 1);

    // a, b false and c, d true: row 12 lies in c&d alone.
    const QRectF cell = box->Map->CellRect(12);
    QMouseEvent move(QEvent::MouseMove, QPointF(FillPoint(cell)), box->Map->mapToGlobal(QPointF(FillPoint(cell))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box->Map, &move);
    QCOMPARE(box->Map->Highlighted(), cd);
    QCOMPARE(ReadProducts(*box->Sum.Formula).bold, QStringList{"c&d"});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box->Map, &leave);
    QCOMPARE(box->Map->Highlighted(), -1);
    QVERIFY(ReadProducts(*box->Sum.Formula).bold.isEmpty());

    emit box->Sum.Formula->linkHovered(QString::number(ab));
    QCOMPARE(box->Map->Highlighted(), ab);
    QCOMPARE(ReadProducts(*box->Sum.Formula).bold, QStringList{"a&b"});
    // All true (row 0) lies in both; all but a and b false (row 3) in a&b alone.
    const QImage image = box->Map->grab().toImage();
    QVERIFY(Near(image.pixelColor(FillPoint(box->Map->CellRect(3))), Over(KarnaughGroupColour(ab), KarnaughHighlightAlpha)));
    QVERIFY(Near(image.pixelColor(FillPoint(cell)), Over(KarnaughGroupColour(cd), KarnaughFillAlpha)));
    emit box->Sum.Formula->linkHovered(QString());
    QCOMPARE(box->Map->Highlighted(), -1);
}

void TestSimplifyWindow::exportMap_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG") << "pngBtn" << "map.png";
    QTest::newRow("SVG") << "svgBtn" << "map.svg";
}

// A PNG with the map's pixels, or an SVG that renders with the map's
// headings in it, through the save dialog.
void TestSimplifyWindow::exportMap()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    const auto box = Simplified(QStringLiteral("a&!b|c&d"));
    const QString path = folder.filePath(file);
    dialogs->fileAnswers << path;
    box->findChild<QPushButton *>(button)->click();
    QCOMPARE(dialogs->saveDialogs, QStringList{"Save Karnaugh map to..."});
    QVERIFY(dialogs->messages.isEmpty());
    if (file.endsWith(QLatin1String(".png"))) {
        const QImage saved(path);
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), box->Map->grab().toImage().convertToFormat(QImage::Format_RGB32));
        return;
    }
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), box->Map->size()));
    QImage rendered(box->Map->size(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    renderer.render(&painter);
    painter.end();
    // The groups and digits show where the screen shows them.
    const QImage screen = box->Map->grab().toImage();
    for (std::uint64_t row = 0; row < 16; ++row) {
        const QRectF cell = box->Map->CellRect(row);
        QVERIFY(Near(rendered.pixelColor(FillPoint(cell)), screen.pixelColor(FillPoint(cell))));
        QCOMPARE(ShowsOne(rendered, cell), ShowsOne(screen, cell));
    }
    QFile svg(path);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains(">ab<") && text.contains(">cd<"));
}

void TestSimplifyWindow::exportFailureIsNamed()
{
    const auto box = Simplified(QStringLiteral("a&b"));
    const QString path = folder.filePath(QStringLiteral("missing/map.png"));
    dialogs->fileAnswers << path;
    box->pngBtn->click();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file ") + path);
    QVERIFY(!QFile::exists(path));
}

// Seven variables: both forms, a note in place of the map, nothing to save.
void TestSimplifyWindow::noMapPastSixVariables()
{
    const auto box = Simplified(Joined(7, "&"));
    QCOMPARE(box->Sum.Formula->PlainText(), Joined(7, "&"));
    QCOMPARE(box->Product.Count->text(), QStringLiteral("7 sums, 7 literals"));
    QVERIFY(!box->Map->isVisible());
    QVERIFY(box->MapNote->isVisible());
    QCOMPARE(box->MapNote->text(), QStringLiteral("A Karnaugh map is drawn for up to 6 variables."));
    QVERIFY(!box->pngBtn->isEnabled() && !box->svgBtn->isEnabled());
}

// Cancel ends a search and says so, leaving nothing to copy; closing the
// window ends it too. Both come before the window has taken any event, so
// no answer can have reached it, however fast the machine. (How quickly is
// measured, not asserted.)
void TestSimplifyWindow::cancelAndCloseStopALongSearch()
{
    const QString formula = QStringLiteral("a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r");
    {
        TSimplifyBox box(Table(formula));
        box.show();
        QVERIFY(!Finished(box));
        box.cancelBtn->click(); // stops and joins the worker before it returns
        QCOMPARE(box.ProgressLabel->text(), QStringLiteral("Cancelled."));
        QTest::qWait(50); // a progress report already on its way changes nothing
        QCOMPARE(box.ProgressLabel->text(), QStringLiteral("Cancelled."));
        QVERIFY(!box.Sum.copyBtn->isEnabled() && !box.Product.copyBtn->isEnabled());
    }
    TSimplifyBox box(Table(formula));
    box.show();
    QVERIFY(!Finished(box));
    box.close();
    QVERIFY(!box.isVisible());
    QTest::qWait(50); // an answer already on its way is dropped
    QVERIFY(!box.Sum.copyBtn->isEnabled()); // the search ended unanswered
}

// Through the command: the window opens, without a box, and says what the
// evaluator leaves unread in the reading line's words.
void TestSimplifyWindow::ignoredRestAtTheTop()
{
    window->EditorControl()->SetFormula("(a)(b)");
    QString note, sum;
    bool shown = false;
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] {
        TSimplifyBox *box = OpenBox();
        if (QTest::qWaitFor([box] { return Finished(*box); }, 20000)) sum = box->Sum.Formula->PlainText();
        note = box->IgnoredLabel->text();
        shown = box->IgnoredLabel->isVisible();
        box->close();
    });
    Command(*window, "Simplify1")->trigger();
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(note, QStringLiteral("Only `a` is read: ignored from position 4: (b)"));
    QVERIFY(shown);
    QCOMPARE(sum, QStringLiteral("a"));
    const auto whole = Simplified(QStringLiteral("a&b"));
    QVERIFY(!whole->IgnoredLabel->isVisible());
}

// Every button has an access key of its own and a name that tells it from
// the others; the forms are named.
void TestSimplifyWindow::keysAndNames()
{
    const auto box = Simplified(QStringLiteral("a&b|c"));
    QStringList keys, names;
    for (const QPushButton *button : box->findChildren<QPushButton *>()) {
        keys << QKeySequence::mnemonic(button->text()).toString();
        names << (button->accessibleName().isEmpty() ? QString(button->text()).remove(QLatin1Char('&')) : button->accessibleName());
    }
    QCOMPARE(keys.size(), 11); // Cancel, Save as PNG and SVG, Draw Circuit, Close, and Copy and Put for each of three forms
    QVERIFY(!keys.contains(QString()));
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCOMPARE(box->Sum.copyBtn->accessibleName(), QStringLiteral("Copy the sum of products"));
    QCOMPARE(box->Product.putBtn->accessibleName(), QStringLiteral("Put the product of sums into the editor"));
    QCOMPARE(box->Sum.Formula->accessibleName(), QStringLiteral("Sum of products"));
}

// Enter on the window as it opens closes it (Close is the default button
// and has the focus); no save dialog opens.
void TestSimplifyWindow::enterClosesWithoutADialog()
{
    const auto box = Simplified(QStringLiteral("a&b|c"));
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QCOMPARE(QApplication::focusWidget(), box->closeBtn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialogs->saveDialogs.isEmpty());
    QVERIFY(!box->isVisible());
    QCOMPARE(box->result(), int(QDialog::Rejected));
}

void TestSimplifyWindow::progressSaysWhatTheUserGets_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("shown");
    const QString smaller = QStringLiteral("Sum of products: looking for a smaller cover (not proven minimal)...");
    const QString minimum = QStringLiteral("Sum of products: looking for the minimum...");
    QTest::newRow("last gasp") << "heuristic: last gasp: 100% of the work budget" << smaller + " 100% done";
    QTest::newRow("heuristic round") << "heuristic: 12 products after round 3" << smaller;
    QTest::newRow("past the exact budget") << "the exact method is past its budget: heuristic" << smaller;
    QTest::newRow("primes with a share") << "primes: 7% of the work budget" << minimum + " 7% done";
    QTest::newRow("cover") << "cover: 12 rows and 30 columns left" << minimum;
    QTest::newRow("table") << "table: 1024 rows" << "Sum of products: reading the table...";
}

// The minimiser's reports in the user's words, with the share done.
void TestSimplifyWindow::progressSaysWhatTheUserGets()
{
    QFETCH(QString, report);
    QFETCH(QString, shown);
    QCOMPARE(SearchProgressText(QStringLiteral("Sum of products"), report.toStdString()), shown);
}

namespace {

double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// Under a dark palette each product's colour, plain and marked on its fill,
// reads against what is behind it at 4.5:1 at least, as do the map's digits
// on every group's fill, marked or not.
void TestSimplifyWindow::productsReadOnADarkPalette()
{
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    // Eight products in the sum, one in each group colour, and a map.
    const auto box = Simplified(QStringLiteral("a+b+c+d"));
    QApplication::setPalette(before);
    const QColor window = box->Sum.Formula->palette().color(box->Sum.Formula->backgroundRole());
    QCOMPARE(window, QColor(32, 32, 32));
    for (int marked = -1; marked < 8; ++marked) {
        box->Map->SetHighlighted(marked);
        emit box->Sum.Formula->linkHovered(marked < 0 ? QString() : QString::number(marked));
        QTextDocument document;
        document.setHtml(box->Sum.Formula->text());
        int products = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.anchorHref().isEmpty()) continue;
                ++products;
                const QColor ground = format.background().style() == Qt::NoBrush ? window : format.background().color();
                const double ratio = Contrast(format.foreground().color(), ground);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("product %1: %2").arg(format.anchorHref()).arg(ratio)));
            }
        QCOMPARE(products, 8);
    }
    for (int group = 0; group < 8; ++group)
        for (int alpha : {KarnaughFillAlpha, KarnaughHighlightAlpha})
            QVERIFY(Contrast(Qt::black, Over(KarnaughGroupColour(group), alpha)) >= 4.5);
}

void TestSimplifyWindow::mapIsATableForScreenReaders_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("1 variable") << "!a" << 1 << 2;
    QTest::newRow("4 variables") << "a&!b|c&d" << 4 << 4;
    QTest::newRow("5 variables") << "a&b|c+d&e|!a&!e" << 4 << 8;
    QTest::newRow("6 variables") << "a+b&c|d=e&!f|a&f" << 8 << 8;
}

// Through QAccessible: a table of the map's rows and columns, each cell
// read as "1, a=0 b=1, c=1 d=1" (its value, then its row's and its
// column's variables, in variable-list order), the value that of the
// formula there; rows and columns described by their variables.
void TestSimplifyWindow::mapIsATableForScreenReaders()
{
    QFETCH(QString, formula);
    QFETCH(int, rows);
    QFETCH(int, columns);
    const auto box = Simplified(formula);
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(box->Map);
    QVERIFY(map);
    QCOMPARE(map->role(), QAccessible::Table);
    QCOMPARE(map->text(QAccessible::Name), QStringLiteral("Karnaugh map"));
    QAccessibleTableInterface *table = map->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->columnCount(), columns);
    QCOMPARE(map->childCount(), rows * columns);
    const std::string variables = VariableList(formula.toStdString());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            QAccessibleInterface *cell = table->cellAt(r, c);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(map->indexOfChild(cell), r * columns + c);
            const QStringList parts = cell->text(QAccessible::Name).split(QStringLiteral(", "));
            const QString assignments = parts.mid(1).join(QLatin1Char(' '));
            QCOMPARE(parts.mid(1).join(QStringLiteral(", ")),
                     QStringList({table->rowDescription(r), table->columnDescription(c)}).filter(QRegularExpression(".")).join(QStringLiteral(", ")));
            std::vector<TSymbolValue> valuation;
            std::string order;
            for (const QString &assignment : assignments.split(QLatin1Char(' '))) {
                order += assignment.at(0).toLatin1();
                valuation.push_back({assignment.at(0).toLatin1(), assignment.endsWith(QLatin1Char('1'))});
            }
            QCOMPARE(order, variables);
            QCOMPARE(parts[0], Evaluate(formula.toStdString(), valuation) ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(cell->text(QAccessible::Value), parts[0]);
            QVERIFY(box->Map->rect().contains(QRect(box->Map->mapFromGlobal(cell->rect().topLeft()), cell->rect().size())));
        }
}

QTEST_MAIN(TestSimplifyWindow)
#include "tst_simplify_window.moc"
