// The Draw Circuit window: opened by Calculate > Draw Circuit on the
// editor's formula, by Simplify's and Design from Table's Draw buttons on
// theirs; each choice reaching the circuit drawn; the summary of the circuit
// shown; export by type through the dialog seam; the refusal past the size
// drawn; Escape; whole on a 1,600 x 1,000 screen at scale 2.
#include "circuit_window/circuit_window.h"
#include "design_window/design_model.h"
#include "design_window/design_window.h"
#include "fake_dialogs.h"
#include "formula/alphabet.h"
#include "picture_view/picture_view.h"
#include "simplify_window/simplify_window.h"
#include "when_visible.h"
#include "whole_on_screen.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Circuit::GateType;

// Waits for the window's answer to the latest change.
bool Drawn(TCircuitBox &box)
{
    return QTest::qWaitFor([&] { return !box.Working(); }, 60000);
}

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// 2,100 distinct products of three variables out of 30, or'ed.
std::string ManyProducts()
{
    const std::string names = "abcdefghijklmnopqrstuvwxyzABCD";
    std::string formula;
    int made = 0;
    for (std::size_t i = 0; i < names.size() && made < 2100; ++i)
        for (std::size_t j = i + 1; j < names.size() && made < 2100; ++j)
            for (std::size_t k = j + 1; k < names.size() && made < 2100; ++k, ++made)
                formula += std::string(formula.empty() ? 0 : 1, '|') + names[i] + '&' + names[j] + '&' + names[k];
    return formula;
}

} // namespace

class TestCircuitWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calculateMenuOpensIt();
    void simplifysDrawButton();
    void designsDrawButton();
    void choicesReachTheCircuit_data();
    void choicesReachTheCircuit();
    void exportByType_data();
    void exportByType();
    void refusedPastTheSizeDrawn();
    void closingStopsTheWork();
    void escapeCloses();
    void fitsTheScreen();

private:
    TCircuitBox *Box() const { return window->findChild<TCircuitBox *>(); }

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
};

void TestCircuitWindow::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
}

void TestCircuitWindow::cleanup()
{
    window.reset();
    dialogs.reset();
}

// The editor's formula in its sum of products, beside the editor; the same
// window again for the next formula. A formula without variables is refused
// as Specific Set refuses it.
void TestCircuitWindow::calculateMenuOpensIt()
{
    QAction *draw = Command(*window, "DrawCircuit1");
    QVERIFY(draw);
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(draw), calculate.indexOf(Command(*window, "DesignFromTable1")) + 1);
    window->EditorControl()->SetFormula("");
    draw->trigger();
    QCOMPARE(Box(), nullptr);
    QCOMPARE(dialogs->messages.size(), 1); // an empty formula

    for (const char *formula : {"a&b|c", "x+y"}) {
        window->EditorControl()->SetFormula(formula);
        draw->trigger();
        TCircuitBox *box = Box();
        QVERIFY(box && box->isVisible() && !box->isModal());
        QCOMPARE(window->findChildren<TCircuitBox *>().size(), 1);
        QCOMPARE(box->SourceLabel->text(), QStringLiteral("Formula: ") + QLatin1String(formula));
        QCOMPARE(box->FormChoice->currentText(), QStringLiteral("Sum of products"));
        QVERIFY(Drawn(*box));
        QVERIFY(box->Netlist() && box->View->HasPicture());
        QCOMPARE(box->Netlist()->variables, VariableList(formula));
        QCOMPARE(box->SummaryLabel->text(), Utf8(Circuit::SummaryText(Circuit::Summarise(*box->Netlist()))));
    }
}

// Draw Circuit ends Simplify and draws the formula it simplified.
void TestCircuitWindow::simplifysDrawButton()
{
    window->EditorControl()->SetFormula("a&!b|c&a");
    WhenVisible(this, [] { return QApplication::activeModalWidget(); }, [] {
        auto *simplify = qobject_cast<TSimplifyBox *>(QApplication::activeModalWidget());
        QVERIFY(simplify);
        simplify->drawBtn->click();
    });
    Command(*window, "Simplify1")->trigger();
    TCircuitBox *box = Box();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->SourceLabel->text(), QStringLiteral("Formula: a&!b|c&a"));
    QVERIFY(Drawn(*box));
    QCOMPARE(box->Netlist()->variables, std::string("abc"));
    QCOMPARE(Formula(*window), std::string("a&!b|c&a")); // the editor as it was
}

// Every output of the design, from its rows; the written form is not
// offered for a design, and comes back for a formula.
void TestCircuitWindow::designsDrawButton()
{
    Command(*window, "DesignFromTable1")->trigger();
    auto *design = window->findChild<TDesignBox *>();
    QVERIFY(design);
    design->Model->AddOutput();
    const QString values = QStringLiteral("01X10110");
    for (int m = 0; m < values.size(); ++m) {
        design->Model->SetCell(0, std::uint64_t(m), static_cast<Cell>(values[m].toLatin1()));
        design->Model->SetCell(1, std::uint64_t(m), m % 3 ? Cell::Zero : Cell::One);
    }
    design->drawBtn->click();
    TCircuitBox *box = Box();
    QVERIFY(box && box->isVisible());
    QVERIFY(box->SourceLabel->text().startsWith(QStringLiteral("Design: ")));
    QVERIFY(!box->FormChoice->model()->index(0, 0).flags().testFlag(Qt::ItemIsEnabled));
    QVERIFY(Drawn(*box));
    QVERIFY(box->Netlist());
    QCOMPARE(box->Netlist()->outputs.size(), std::size_t(2));
    QCOMPARE(box->Netlist()->variables, std::string("abc"));

    window->EditorControl()->SetFormula("p>q");
    Command(*window, "DrawCircuit1")->trigger();
    QVERIFY(box->FormChoice->model()->index(0, 0).flags().testFlag(Qt::ItemIsEnabled));
}

void TestCircuitWindow::choicesReachTheCircuit_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("gates");
    QTest::addColumn<int>("fanIn"); // 0: no limit
    QTest::addColumn<QString>("types"); // every gate's type is one of these
    QTest::newRow("written: exclusive or") << "a+b" << 0 << 0 << 0 << "XOR";
    QTest::newRow("sum of products") << "a&b&c&d|!a&!c" << 1 << 0 << 0 << "AND OR NOT";
    QTest::newRow("nand") << "a&b&c&d|!a&!c" << 1 << 1 << 0 << "NAND";
    QTest::newRow("nor, product of sums") << "a&b&c&d|!a&!c" << 2 << 2 << 0 << "NOR";
    QTest::newRow("fan-in 2") << "a&b&c&d|!a&!c" << 1 << 0 << 2 << "AND OR NOT";
    QTest::newRow("fan-in 3, nand") << "a&b&c&d&e|!a&!c" << 1 << 1 << 3 << "NAND";
}

// The form, the gate set and the fan-in chosen are the circuit's; the
// symbols are the picture's.
void TestCircuitWindow::choicesReachTheCircuit()
{
    QFETCH(QString, formula);
    QFETCH(int, form);
    QFETCH(int, gates);
    QFETCH(int, fanIn);
    QFETCH(QString, types);
    TCircuitBox box;
    box.OpenFormula(formula.toStdString());
    box.FormChoice->setCurrentIndex(form);
    box.GatesChoice->setCurrentIndex(gates);
    box.FanInChoice->setCurrentIndex(fanIn ? fanIn - 1 : 0);
    QVERIFY(Drawn(box));
    QVERIFY2(box.Netlist(), qPrintable(box.View->Message()));
    std::size_t widest = 0;
    for (const Circuit::Gate &gate : box.Netlist()->gates) {
        QVERIFY2(types.split(QLatin1Char(' ')).contains(QLatin1String(Circuit::GateName(gate.type))), Circuit::GateName(gate.type));
        widest = std::max(widest, gate.inputs.size());
    }
    QVERIFY(fanIn ? widest <= std::size_t(fanIn) : widest >= 2);
    QCOMPARE(box.SummaryLabel->text(), Utf8(Circuit::SummaryText(Circuit::Summarise(*box.Netlist()))));
    const QByteArray ansi = box.View->Svg();
    box.SymbolsChoice->setCurrentIndex(1);
    QVERIFY(Drawn(box));
    QCOMPARE(box.View->Svg(), QByteArray::fromStdString(Circuit::Svg(*box.Netlist(), Circuit::Symbols::Iec)));
    QVERIFY(box.View->Svg() != ansi);
}

void TestCircuitWindow::exportByType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("SVG") << "c.svg" << "svg";
    QTest::newRow("TikZ") << "c.tex" << "tikz";
    QTest::newRow("Verilog") << "c.v" << "verilog";
    QTest::newRow("PNG") << "c.png" << "png";
}

void TestCircuitWindow::exportByType()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    TCircuitBox box;
    box.OpenFormula("a&b|!c");
    box.SymbolsChoice->setCurrentIndex(1);
    QVERIFY(Drawn(box));
    QTemporaryDir folder;
    dialogs->fileAnswers << folder.filePath(name);
    box.exportBtn->click();
    QCOMPARE(dialogs->lastDialog.filter, QStringLiteral("SVG Drawings (*.svg)|*.svg|PNG Images (*.png)|*.png|TikZ Pictures "
                                                        "(*.tex)|*.tex|Verilog Netlists (*.v)|*.v|All Files (*.*)|*.*"));
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const Circuit::Netlist &netlist = *box.Netlist();
    if (kind == QLatin1String("svg"))
        QCOMPARE(bytes, QByteArray::fromStdString(Circuit::Svg(netlist, Circuit::Symbols::Iec)));
    else if (kind == QLatin1String("tikz"))
        QCOMPARE(bytes, QByteArray::fromStdString(Circuit::Tikz(netlist, Circuit::Symbols::Iec)));
    else if (kind == QLatin1String("verilog"))
        QCOMPARE(bytes, QByteArray::fromStdString(Circuit::Verilog(netlist)));
    else
        QCOMPARE(QImage::fromData(bytes, "PNG").size(), box.View->Image().size());
    QVERIFY(dialogs->messages.isEmpty());
}

// Past the gates drawn: the limit and the size in place of the picture, the
// summary still told, the netlist still exported as Verilog.
void TestCircuitWindow::refusedPastTheSizeDrawn()
{
    TCircuitBox box;
    box.OpenFormula(ManyProducts(), Circuit::Form::Written);
    QVERIFY(Drawn(box));
    QVERIFY(!box.View->HasPicture());
    QVERIFY2(box.View->Message().startsWith(QStringLiteral("Not drawn: ")), qPrintable(box.View->Message()));
    const QString limit = QLocale(QLocale::English).toString(qulonglong(Circuit::MaxDrawnGates));
    QVERIFY2(box.View->Message().contains(QStringLiteral("at most %1 are drawn").arg(limit)), qPrintable(box.View->Message()));
    QVERIFY(box.Netlist());
    QVERIFY(box.Netlist()->gates.size() > Circuit::MaxDrawnGates);
    QVERIFY(box.View->Message().contains(QLocale(QLocale::English).toString(qulonglong(box.Netlist()->gates.size()))));
    QVERIFY(!box.SummaryLabel->text().isEmpty());
    QVERIFY(!box.copyBtn->isEnabled());
    QTemporaryDir folder;
    dialogs->fileAnswers << folder.filePath(QStringLiteral("big"));
    box.exportBtn->click();
    QCOMPARE(dialogs->lastDialog.filter, QStringLiteral("Verilog Netlists (*.v)|*.v|All Files (*.*)|*.*"));
    QVERIFY(QFile(folder.filePath(QStringLiteral("big"))).size() > 0);
}

// Closed while it builds: the work is stopped and joined, and its answer
// never shown.
void TestCircuitWindow::closingStopsTheWork()
{
    TCircuitBox box;
    QSignalSpy drawn(&box, &TPictureWindow::Drawn);
    box.OpenFormula(ManyProducts(), Circuit::Form::Written);
    QVERIFY(box.Working());
    box.closeBtn->click();
    QVERIFY(!box.isVisible());
    QVERIFY(!box.Working());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(drawn.count(), 0);
    QVERIFY(!box.Netlist());
}

// Escape closes (hides) the window; Close is its default button.
void TestCircuitWindow::escapeCloses()
{
    window->EditorControl()->SetFormula("a|b");
    Command(*window, "DrawCircuit1")->trigger();
    TCircuitBox *box = Box();
    QVERIFY(box->closeBtn->isDefault());
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QTest::keyClick(box->FormChoice, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
}

// Inside the screen's available area with its frame, every button whole.
void TestCircuitWindow::fitsTheScreen()
{
    window->EditorControl()->SetFormula("a&b&c|!a&d|b+e");
    Command(*window, "DrawCircuit1")->trigger();
    TCircuitBox *box = Box();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(Drawn(*box));
    QCoreApplication::processEvents();
    const QString faults = FaultsOnScreen(*box);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_MAIN(TestCircuitWindow)
#include "tst_circuit_window.moc"
