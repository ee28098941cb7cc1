// The picture view: zoom by keys and Ctrl+wheel, fit, the plain wheel
// scrolling; positions told as fractions that match what is painted there;
// export by the name's suffix or the type chosen, its failure named; Copy
// as an image; a message in place of a picture that cannot be read.
#include "fake_dialogs.h"
#include "picture_view/picture_export.h"
#include "picture_view/picture_view.h"

#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// 400 x 200: its left half black, its right half white.
const QByteArray HalfBlack = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\" viewBox=\"0 0 400 200\">"
                             "<rect x=\"0\" y=\"0\" width=\"400\" height=\"200\" fill=\"white\"/>"
                             "<rect x=\"0\" y=\"0\" width=\"200\" height=\"200\" fill=\"black\"/></svg>";

// The view is constructed with the address of window as its parent, so window must stay declared
// before it. The parent also deletes the view, which is why the plain pointer is never freed here.
struct Window {
    QWidget window;
    TPictureView *view = new TPictureView(&window);

    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        // Without margins the view gets the whole 300 x 300, too narrow for the 400 wide picture,
        // so a fitted picture has to be shrunk.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(300, 300);
        window.show();
    }
};

// Lightness runs from 0 for black to 255 for white; the limit of 60 also accepts pixels that are
// not quite black.
bool Dark(const QColor &colour)
{
    return colour.lightness() < 60;
}

} // namespace

// Each test builds its own window, so no zoom, picture or scroll position passes from one to the
// next.
class TestPictureView : public QObject {
    Q_OBJECT

private slots:
    void opensFittedNeverEnlarged();
    // Qt Test finds the rows of a test by the suffix _data on its name, so the two must be renamed
    // together.
    void zoomKeys_data();
    void zoomKeys();
    void wheel();
    void fractionsMatchThePainting();
    void exportByNameOrType_data();
    void exportByNameOrType();
    void exportFailureIsNamed();
    void copyAsImage();
    void messageInPlaceOfAPicture();
};

// Larger than the view: as large as fits, and so while the window is
// resized (never past 100 %) until the user zooms; smaller: at 100 %.
void TestPictureView::opensFittedNeverEnlarged()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.view->SetSvg(HalfBlack));
    // Worked out anew at each call, as the room changes with every resize. The smaller ratio wins:
    // a room of 300 x 300 gives 0.75 by width and 1.5 by height, so 0.75.
    const auto fit = [&w] {
        const QSize room = w.view->maximumViewportSize();
        return std::min(room.width() / 400.0, room.height() / 200.0);
    };
    QCOMPARE(w.view->Zoom(), fit());
    w.window.resize(250, 300);
    QCOMPARE(w.view->Zoom(), fit());
    // Fitting alone would give more than 2 here, 900 / 400 by width and 500 / 200 by height; the
    // zoom must stop at 1.
    w.window.resize(900, 500);
    QCOMPARE(w.view->Zoom(), 1.0);
    QCOMPARE(w.view->horizontalScrollBar()->maximum(), 0);
    w.window.resize(300, 300);
    // A zoom step ends the fitting, so the next resize has to leave the zoom as it is.
    w.view->ZoomIn();
    const double zoomed = w.view->Zoom();
    w.window.resize(250, 300);
    QCOMPARE(w.view->Zoom(), zoomed);
    // Setting a picture starts the fitting again, even after the user has zoomed.
    w.window.resize(900, 500);
    QVERIFY(w.view->SetSvg(HalfBlack));
    QCOMPARE(w.view->Zoom(), 1.0);
}

void TestPictureView::zoomKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("factor"); // 0: fit
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << 1.25;
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << 1.25;
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << 0.8;
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << 0.0;
}

// The keys work wherever the focus is in the window.
void TestPictureView::zoomKeys()
{
    QFETCH(int, key);
    QFETCH(double, factor);
    Window w;
    // The key is sent to this sibling of the view and not to the view itself, which must zoom
    // nevertheless.
    auto *other = new QWidget(&w.window);
    other->setFocusPolicy(Qt::StrongFocus);
    w.window.layout()->addWidget(other);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.view->SetSvg(HalfBlack));
    // Set before the spy is made, so that only the change by the key is counted. The rows then
    // expect 2 * 1.25 = 2.5, 2 * 0.8 = 1.6, or the fit.
    w.view->SetZoom(2);
    other->setFocus();
    QApplication::setActiveWindow(&w.window);
    QSignalSpy told(w.view, &TPictureView::ZoomChanged);
    QTest::keyClick(other, Qt::Key(key), Qt::ControlModifier);
    const QSize room = w.view->maximumViewportSize();
    const double expected = factor ? 2 * factor : std::min(room.width() / 400.0, room.height() / 200.0);
    QVERIFY(qFuzzyCompare(w.view->Zoom(), expected));
    QCOMPARE(told.count(), 1);
    // The canvas follows the zoom, rounded up to whole pixels: 1000 wide at 2.5, 640 at 1.6.
    QCOMPARE(w.view->Canvas()->width(), int(std::ceil(400 * expected)));
}

// Ctrl+wheel zooms in and out; the wheel alone scrolls.
void TestPictureView::wheel()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.view->SetSvg(HalfBlack));
    w.view->SetZoom(2);
    // A delta of 120 is one notch of a usual wheel; positive turns away from the user. The event
    // goes to the viewport, as a real one over the picture would.
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(at, w.view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view->viewport(), &event);
    };
    turn(120, Qt::ControlModifier);
    QCOMPARE(w.view->Zoom(), 2.5);
    turn(-120, Qt::ControlModifier);
    turn(-120, Qt::ControlModifier);
    // One notch in and two out: 2 * 1.25 = 2.5, then 2, then 1.6.
    QCOMPARE(w.view->Zoom(), 1.6);
    const int before = w.view->verticalScrollBar()->value();
    // At 1.6 the picture is 320 high in a window of 300, so there is something left to scroll.
    QVERIFY(w.view->verticalScrollBar()->maximum() > 0);
    turn(-120, Qt::NoModifier);
    QCOMPARE(w.view->Zoom(), 1.6);
    QVERIFY(w.view->verticalScrollBar()->value() > before);
}

// What the view tells of a point is where the picture is painted: black
// left of the middle, white right of it, at every zoom.
void TestPictureView::fractionsMatchThePainting()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.view->SetSvg(HalfBlack));
    QSignalSpy hovered(w.view, &TPictureView::Hovered);
    QSignalSpy clicked(w.view, &TPictureView::Clicked);
    for (double zoom : {0.5, 1.0, 1.7}) {
        w.view->SetZoom(zoom);
        // The canvas itself is grabbed, not the viewport, so the pixels share the coordinates of
        // CanvasPoint and include what is scrolled out of sight.
        const QImage painted = w.view->Canvas()->grab().toImage();
        // Two points on each side of the middle. The close ones, 0.45 and 0.55, lie only 10 pixels
        // from the edge between black and white at zoom 0.5, where the picture is 200 wide.
        for (const QPointF fraction : {QPointF(0.2, 0.5), QPointF(0.45, 0.9), QPointF(0.55, 0.1), QPointF(0.9, 0.5)}) {
            const QPoint at = w.view->CanvasPoint(fraction);
            QCOMPARE(Dark(painted.pixelColor(at)), fraction.x() < 0.5);
            const QPointF back = w.view->FractionAt(at);
            // A point is a whole pixel, so the fraction comes back slightly off: at zoom 0.5 one
            // pixel is 0.005 of the width and 0.01 of the height.
            QVERIFY(std::abs(back.x() - fraction.x()) < 0.01 && std::abs(back.y() - fraction.y()) < 0.01);
            QMouseEvent move(QEvent::MouseMove, at, w.view->Canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(w.view->Canvas(), &move);
            QTest::mouseClick(w.view->Canvas(), Qt::LeftButton, {}, at);
        }
    }
    // Three zooms by four points; the clicks must add no hovering of their own.
    QCOMPARE(hovered.count(), 12);
    // The signal carries an optional point, dereferenced here because the last move was over the
    // picture, at the fraction (0.9, 0.5).
    QVERIFY(std::abs(hovered.last().at(0).value<std::optional<QPointF>>()->y() - 0.5) < 0.01);
    QCOMPARE(clicked.count(), 12);
    const QPointF last = clicked.last().at(0).toPointF();
    QVERIFY(std::abs(last.x() - 0.9) < 0.01);
}

// A known suffix wins over the chosen type and its case does not matter. An unknown suffix, as in
// a.dat, or none leaves the choice to the type, and "All Files" falls back to the first type in
// the list.
void TestPictureView::exportByNameOrType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written"); // svg, png or text
    QTest::newRow("svg by suffix") << "a.svg" << "PNG Images (*.png)" << "svg";
    QTest::newRow("png by suffix") << "a.PNG" << "" << "png";
    QTest::newRow("text by suffix") << "a.txt" << "" << "text";
    QTest::newRow("png by type") << "a" << "PNG Images (*.png)" << "png";
    QTest::newRow("text by type") << "a.dat" << "Texts (*.txt)" << "text";
    QTest::newRow("the first otherwise") << "a" << "All Files (*.*)" << "svg";
}

void TestPictureView::exportByNameOrType()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, written);
    FakeDialogs dialogs;
    QTemporaryDir folder;
    Window w;
    QVERIFY(w.view->SetSvg(HalfBlack));
    const QString path = folder.filePath(name);
    // Both answers must be queued before the export, which asks for them while it runs.
    dialogs.fileAnswers << path;
    dialogs.typeAnswers << type;
    // The order matters: it is the order of the filter, and the first entry is the fallback. The
    // third type shows that a name, a suffix and a function returning the bytes are enough.
    const std::vector<PictureType> types{SvgType(*w.view), PngType(*w.view),
                                         {QStringLiteral("Texts"), QStringLiteral("txt"), [] { return QByteArray("text"); }}};
    QVERIFY(ExportPicture(&w.window, QStringLiteral("Export to..."), QStringLiteral("picture.svg"), types));
    QCOMPARE(dialogs.lastDialog.filter,
             QStringLiteral("SVG Drawings (*.svg)|*.svg|PNG Images (*.png)|*.png|Texts (*.txt)|*.txt|All Files (*.*)|*.*"));
    QCOMPARE(dialogs.lastDialog.selection, QStringLiteral("picture.svg"));
    // Read back under the very name answered: no suffix is added, even where the type decided the
    // format.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (written == QLatin1String("svg")) {
        QCOMPARE(bytes, HalfBlack);
    } else if (written == QLatin1String("text")) {
        QCOMPARE(bytes, QByteArray("text"));
    } else {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(800, 400)); // twice the picture's size
        // In the doubled image the colours meet at x = 400, so 100 lies in the black half and 700
        // in the white one.
        QVERIFY(Dark(image.pixelColor(100, 200)));
        QCOMPARE(image.pixelColor(700, 200), QColor(Qt::white));
    }
    QVERIFY(dialogs.messages.isEmpty());
}

// A failed write and a cancelled dialog both return false, but only the failure gives a message.
// The second call finds no answer queued, which counts as cancelled, and the number of messages
// stays at 1.
void TestPictureView::exportFailureIsNamed()
{
    FakeDialogs dialogs;
    Window w;
    QVERIFY(w.view->SetSvg(HalfBlack));
    dialogs.fileAnswers << QStringLiteral("/nonexistent/folder/a.svg");
    QVERIFY(!ExportPicture(&w.window, QStringLiteral("Export to..."), QString(), {SvgType(*w.view)}));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Could not write to file /nonexistent/folder/a.svg"));
    QVERIFY(!ExportPicture(&w.window, QStringLiteral("Export to..."), QString(), {SvgType(*w.view)})); // cancelled
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestPictureView::copyAsImage()
{
    Window w;
    // Nothing to copy before a picture is set, which the result has to tell.
    QVERIFY(!CopyPicture(*w.view));
    QVERIFY(w.view->SetSvg(HalfBlack));
    QVERIFY(CopyPicture(*w.view));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(800, 400));
    QVERIFY(Dark(copied.pixelColor(10, 10)));
}

// Picture and message exclude each other: a message removes the picture, a picture that cannot be
// read puts its own message in place of the earlier one, and a readable picture clears it.
void TestPictureView::messageInPlaceOfAPicture()
{
    Window w;
    QVERIFY(w.view->SetSvg(HalfBlack));
    w.view->ShowMessage(QStringLiteral("Not drawn: too large."));
    QVERIFY(!w.view->HasPicture());
    QCOMPARE(w.view->Message(), QStringLiteral("Not drawn: too large."));
    QVERIFY(w.view->Image().isNull());
    // An unclosed tag, so not well-formed XML.
    QVERIFY(!w.view->SetSvg("<svg"));
    QCOMPARE(w.view->Message(), QStringLiteral("The picture cannot be shown."));
    QVERIFY(w.view->SetSvg(HalfBlack));
    QVERIFY(w.view->Message().isEmpty());
}

QTEST_MAIN(TestPictureView)
#include "tst_picture_view.moc"
