// The reading line under the editor: the bracketed reading of what the
// editor holds, the ignored rest and the evaluator's message as its red
// warning (in a red that stands out from any background), following typing,
// and a reading far wider than the window cut to the line with the whole of
// it as the tooltip.
#include "fake_dialogs.h"
#include "main_window/reading_line.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Drives a real window's editor by SetFormula, key presses or a paste, then compares what the
// reading line widget reports with what its two labels show. The window and the fake dialogs are
// made anew for each test and data row, so no formula or palette carries over. The line may catch
// up with the editor only once events run, so tests wait with the QTRY macros before comparing the
// rest directly. The palette test instead hands the formula to the line itself and measures the
// colours the label ends up with.
class TestReadingLine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readingOfTheFormula_data();
    void readingOfTheFormula();
    void followsTyping();
    void sitsBetweenTheEditorAndTheStatusBar();
    void longReadingIsCutToTheLine();
    void warningStandsOutUnderAnyPalette_data();
    void warningStandsOutUnderAnyPalette();

private:
    // Both lookups go by object name, which has to match the widget's own; findChild returns null
    // otherwise.
    TReadingLine *Line() const { return window->findChild<TReadingLine *>(QStringLiteral("ReadingLine")); }
    QLabel *Label(const char *name) const { return Line()->findChild<QLabel *>(QLatin1String(name)); }

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
};

void TestReadingLine::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
}

void TestReadingLine::cleanup()
{
    // Reverse of the order in init, so the fakes outlive the window.
    window.reset();
    dialogs.reset();
}

void TestReadingLine::readingOfTheFormula_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("warning");
    QTest::newRow("sample") << "a&b=b&a" << "Reading: (a&b)=(b&a)" << "";
    // & binds tighter than |, and | tighter than >; the outermost operator gets no brackets.
    QTest::newRow("binding") << "a|b&c>d" << "Reading: (a|(b&c))>d" << "";
    QTest::newRow("not binds its operand") << "!(a+b)&!c" << "Reading: !(a+b)&!c" << "";
    QTest::newRow("rest after a closing bracket") << "a&b)c" << "Reading: a&b" << "Ignored from position 4";
    // Positions count from 1 and skip the space: the ignored rest starts at b, the third
    // character.
    QTest::newRow("rest after a space") << "a b" << "Reading: a" << "Ignored from position 3";
    // The end of the formula counts as a position too, one past the last character: 3 for two
    // characters.
    QTest::newRow("operand missing at the end") << "a&" << "Reading: a&?"
                                                << "Position 3: no operand before the end of the formula; read as true";
    // The second & is taken as the operand, which completes a&&; b at position 4 then has no
    // operator before it, so the rest is dropped.
    QTest::newRow("operator as an operand") << "a&&b|c" << "Reading: a&&"
                                            << "Position 3: '&' is not a variable; read as true. Ignored from position 4";
    // Both ) at 3 and & at 6 stand in for operands; the warning spells out the first and only
    // counts the other.
    QTest::newRow("several operands that are no variable") << "a&)|!&" << "Reading: (a&))|!&"
                                                           << "Position 3: ')' is not a variable; read as true (and 1 more)";
    // A formula that fails to parse has no reading at all, only the message.
    QTest::newRow("unclosed bracket") << "((a&b" << "" << QStringLiteral(") expected but end of formula found at position 6");
    QTest::newRow("empty") << "" << "" << "";
}

void TestReadingLine::readingOfTheFormula()
{
    QFETCH(QString, formula);
    QFETCH(QString, reading);
    QFETCH(QString, warning);
    window->EditorControl()->SetFormula(formula.toStdString());
    QTRY_COMPARE(Line()->ReadingText(), reading);
    QCOMPARE(Label("Reading")->text(), reading);
    QCOMPARE(Label("Reading")->toolTip(), reading);
    QCOMPARE(Line()->WarningText(), warning);
    QCOMPARE(Label("ReadingWarning")->isVisible(), !warning.isEmpty());
    // Holds on rows without a warning too. A grey or black would give hue -1.
    QCOMPARE(Label("ReadingWarning")->palette().color(QPalette::WindowText).hue(), 0); // red, its contrast below
}

void TestReadingLine::followsTyping()
{
    TZorvaneText *editor = window->EditorControl();
    editor->SetFormula("a");
    editor->setFocus();
    QTest::keyClicks(editor, "&b");
    QTRY_COMPARE(Line()->ReadingText(), QStringLiteral("Reading: a&b"));
    QTest::keyClicks(editor, "+c");
    QTRY_COMPARE(Line()->ReadingText(), QStringLiteral("Reading: (a&b)+c"));
    QTest::keyClicks(editor, ")d");
    // Waits on the warning because the reading stays the same here and would match before the
    // update. In a&b+c)d the bracket is the sixth character.
    QTRY_COMPARE(Line()->WarningText(), QStringLiteral("Ignored from position 6"));
    QCOMPARE(Line()->ReadingText(), QStringLiteral("Reading: (a&b)+c"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, "(");
    // The new bracket pairs with the one typed before, so only d, now at position 8, is left over.
    QTRY_COMPARE(Line()->WarningText(), QStringLiteral("Ignored from position 8"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, "(");
    QTRY_COMPARE(Line()->WarningText(), QStringLiteral(") expected but d found at position 9"));
    QCOMPARE(Line()->ReadingText(), QString());
}

// The window keeps its size; the editor gives up the line's height.
void TestReadingLine::sitsBetweenTheEditorAndTheStatusBar()
{
    QCOMPARE(window->size(), QSize(533, 360));
    const QRect editor = window->EditorControl()->geometry();
    const QRect line = Line()->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the row just below.
    QCOMPARE(line.top(), editor.bottom() + 1);
    QCOMPARE(line.width(), editor.width());
    QCOMPARE(line.height(), 19);
    // The line's geometry is relative to its parent, so its lower edge is mapped to the window
    // before it is compared with the status bar.
    const QPoint lineBottom = Line()->mapTo(window.get(), QPoint(0, line.height()));
    QVERIFY(lineBottom.y() <= window->statusBar()->geometry().top());
    QVERIFY(editor.height() > 200);
}

void TestReadingLine::longReadingIsCutToTheLine()
{
    // Grows by 4 from 1, so it stops at 100001 characters after 25000 rounds.
    std::string formula = "a";
    while (formula.size() < 100000) formula += "&b|c";
    window->EditorControl()->ClearFormula();
    QGuiApplication::clipboard()->setText(QString::fromStdString(formula));
    window->Paste1Click(); // one change for the whole text, as a load
    QTRY_VERIFY(Line()->ReadingText().size() > 100000);
    const QString whole = Line()->ReadingText();
    // Each round adds one opening bracket at the front: two rounds, a&b|c&b|c, read
    // ((a&b)|(c&b))|c. 25000 rounds give 100000 / 4 of them.
    QVERIFY(whole.startsWith(QStringLiteral("Reading: ") + QString(100000 / 4, QLatin1Char('('))));
    const QLabel *reading = Label("Reading");
    QCOMPARE(reading->toolTip(), whole);
    QVERIFY(reading->text().endsWith(QChar(0x2026)));
    // Without its ellipsis the shown text must be an unaltered beginning of the whole.
    QVERIFY(whole.startsWith(reading->text().chopped(1)));
    QVERIFY(reading->fontMetrics().horizontalAdvance(reading->text()) <= reading->contentsRect().width());
    QVERIFY(reading->text().size() > 20); // the line is used, not left empty
}

namespace {

// WCAG's contrast ratio, worked out here on its own.
double Contrast(const QColor &a, const QColor &b)
{
    // Undoes the gamma curve of each channel, then weighs them; the weights add up to 1, so white
    // gives 1 and black 0.
    const auto luminance = [](const QColor &c) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        const double channels[] = {c.redF(), c.greenF(), c.blueF()};
        for (int i = 0; i < 3; ++i) {
            const double v = channels[i];
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    // Larger over smaller, so the order of the arguments does not matter: 1 for equal colours,
    // 1.05 / 0.05 = 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestReadingLine::warningStandsOutUnderAnyPalette_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("light grey") << QColor(239, 239, 239);
    QTest::newRow("white") << QColor(Qt::white);
    // The tightest row: even white reaches only about 3.9:1 here, so the red has to be darker than
    // the ground, with a red channel of at most about 58.
    QTest::newRow("mid grey") << QColor(128, 128, 128);
    QTest::newRow("dark grey") << QColor(45, 45, 48);
    QTest::newRow("dark blue") << QColor(20, 30, 70);
    QTest::newRow("black") << QColor(Qt::black);
}

// A contrast of 4.5:1 at least, in a colour that is still red, also after
// the palette changes under a window already shown.
void TestReadingLine::warningStandsOutUnderAnyPalette()
{
    QFETCH(QColor, background);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background);
    window->setPalette(palette);
    // The unmatched bracket leaves an ignored rest, which gives the label a warning to colour.
    QTest::keyClicks(window->EditorControl(), ")x");
    // Called directly, so the checks below need no wait.
    Line()->ShowReading(window->EditorControl()->GetFormula());
    QLabel *warning = Label("ReadingWarning");
    QVERIFY(!warning->text().isEmpty());

    const QColor ink = warning->palette().color(QPalette::WindowText);
    const QColor ground = warning->palette().color(QPalette::Window);
    // Makes sure the new background reached the label; otherwise the contrast would be measured
    // against the old one.
    QCOMPARE(ground, background);
    QVERIFY2(Contrast(ink, ground) >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                         .arg(ink.name(), ground.name())
                                                         .arg(Contrast(ink, ground))));
    // Contrast alone would also accept black on white, so red must lead both other channels by
    // more than 50 of 255.
    QVERIFY2(ink.red() > ink.green() + 50 && ink.red() > ink.blue() + 50, qPrintable(ink.name()));
}

// The class is declared in a .cpp, so its moc output has to be included after it for the Q_OBJECT
// members to be defined.
QTEST_MAIN(TestReadingLine)
#include "tst_reading_line.moc"
