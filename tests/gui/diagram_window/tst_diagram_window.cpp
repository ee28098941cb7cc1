// The Decision Diagram window: opened by Calculate > Decision Diagram on the
// editor's formula; the counts of every order side by side, each against
// the library's own count; the order dragged or moved by the user drawn
// and counted; a hover over each node naming it, a click giving a path
// whose values make the formula true (checked by the evaluator); the
// refusal past the size drawn; export by type; whole on a 1,600 x 1,000
// screen at scale 2.
#include "diagram_window/diagram_window.h"
#include "fake_dialogs.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"
#include "picture_view/picture_view.h"
#include "whole_on_screen.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

namespace {

bool Drawn(TDiagramBox &box)
{
    return QTest::qWaitFor([&] { return !box.Working(); }, 60000);
}

// The middle of the node's box, as a fraction of the picture.
QPointF Middle(const Diagram::Layout &layout, int id)
{
    for (const Diagram::Placed &placed : layout.nodes)
        if (placed.id == id)
            return {(placed.x + placed.width / 2) / layout.width, (placed.y + placed.height / 2) / layout.height};
    return {-1, -1};
}

// The pointer moved over the canvas to AT.
void MoveTo(QWidget *canvas, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

// Whether FORMULA is true under every valuation that agrees with the
// path's text ("a=1, b=0; c either"), its free variables taking every value.
bool PathMakesTrue(const std::string &formula, const QString &text)
{
    std::map<char, bool> set;
    static const QRegularExpression value(QStringLiteral("([A-Za-z0-9])=([01])"));
    for (auto match = value.globalMatch(text.section(QLatin1Char(':'), 1)); match.hasNext();) {
        const auto found = match.next();
        set[found.captured(1).at(0).toLatin1()] = found.captured(2) == QLatin1String("1");
    }
    const std::string variables = VariableList(formula);
    std::string free;
    for (char variable : variables)
        if (!set.count(variable))
            free += variable;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << free.size()); ++row) {
        std::vector<TSymbolValue> valuation;
        for (const auto &[variable, truth] : set)
            valuation.push_back({variable, truth});
        for (std::size_t i = 0; i < free.size(); ++i)
            valuation.push_back({free[i], bool(row >> i & 1)});
        if (!Evaluate(formula, valuation))
            return false;
    }
    return true;
}

// a..k mentioned first, so that the pairs a&l, b&m, ... are far apart in
// the order typed: 4,096 nodes, past those drawn.
std::string FarPairs()
{
    std::string formula = "(";
    for (char c = 'a'; c <= 'k'; ++c)
        formula += std::string(c == 'a' ? "" : "&") + c + "&!" + c;
    formula += ")";
    for (char c = 'a'; c <= 'k'; ++c)
        formula += std::string("|") + c + "&" + char(c + 11);
    return formula;
}

} // namespace

class TestDiagramWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calculateMenuOpensIt();
    void countsOfEveryOrder();
    void ownOrderMovedOrDragged();
    void hoverAndClickEveryNode_data();
    void hoverAndClickEveryNode();
    void refusedPastTheSizeDrawn();
    void exportByType();
    void fitsTheScreen();

private:
    TDiagramBox *Open(const char *formula);

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
};

void TestDiagramWindow::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
}

void TestDiagramWindow::cleanup()
{
    window.reset();
    dialogs.reset();
}

TDiagramBox *TestDiagramWindow::Open(const char *formula)
{
    window->EditorControl()->SetFormula(formula);
    Command(*window, "DecisionDiagram1")->trigger();
    auto *box = window->findChild<TDiagramBox *>();
    if (box && !Drawn(*box))
        return nullptr;
    return box;
}

// The editor's formula in the order typed, beside the editor, the same
// window for the next formula; a formula without variables refused.
void TestDiagramWindow::calculateMenuOpensIt()
{
    QAction *diagram = Command(*window, "DecisionDiagram1");
    QVERIFY(diagram);
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(diagram), calculate.indexOf(Command(*window, "DrawCircuit1")) + 1);
    window->EditorControl()->SetFormula("");
    diagram->trigger();
    QCOMPARE(window->findChild<TDiagramBox *>(), nullptr);
    QCOMPARE(dialogs->messages.size(), 1);

    for (const char *formula : {"c&a|b", "x>y"}) {
        TDiagramBox *box = Open(formula);
        QVERIFY(box && box->isVisible() && !box->isModal());
        QCOMPARE(window->findChildren<TDiagramBox *>().size(), 1);
        QCOMPARE(box->SourceLabel->text(), QStringLiteral("Formula: ") + QLatin1String(formula));
        QCOMPARE(box->OrderChoice->currentIndex(), int(TDiagramBox::Typed));
        QVERIFY(box->Shown() && box->View->HasPicture());
        QCOMPARE(box->Shown()->order, VariableList(formula));
        QCOMPARE(box->ListedOrder(), VariableList(formula));
        QVERIFY(box->closeBtn->isDefault());
    }
    QTest::keyClick(window->findChild<TDiagramBox *>()->OrderList, Qt::Key_Escape);
    QVERIFY(!window->findChild<TDiagramBox *>()->isVisible());
}

// Side by side: as typed, best, sifted and the user's, each the library's
// count; choosing the best draws it in the best order.
void TestDiagramWindow::countsOfEveryOrder()
{
    const std::string formula = "a&d|b&e|c&f";
    TDiagramBox *box = Open(formula.c_str());
    QVERIFY(box);
    QTRY_VERIFY_WITH_TIMEOUT(!box->Working(), 60000);
    Diagram::Options best;
    best.order = Diagram::OrderKind::Best;
    const Diagram::Diagram fewest = Diagram::Build(formula, best);
    Diagram::Options sift;
    sift.order = Diagram::OrderKind::Sift;
    const std::size_t typed = Diagram::CountNodes(formula, "adbecf");
    const QStringList expected{QStringLiteral("As typed: %1 nodes").arg(typed),
                               QStringLiteral("Best: %1 nodes (fewest)").arg(fewest.NodeCount()),
                               QStringLiteral("Sifted: %1 nodes").arg(Diagram::Build(formula, sift).NodeCount()),
                               QStringLiteral("Your order: %1 nodes").arg(typed)};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(box->CountLabels[std::size_t(i)]->text(), expected[i]);
    QVERIFY(box->CountLabels[0]->font().bold() && !box->CountLabels[1]->font().bold());
    QVERIFY(fewest.NodeCount() < Diagram::CountNodes(formula, "abcdef"));

    box->OrderChoice->setCurrentIndex(TDiagramBox::Best);
    QVERIFY(Drawn(*box));
    QCOMPARE(box->Shown()->order, fewest.order);
    QCOMPARE(box->ListedOrder(), fewest.order);
    QCOMPARE(box->Shown()->NodeCount(), fewest.NodeCount());
}

// Moving a variable, by the buttons or by dragging (the list's model
// moving a row), draws and counts the user's order.
void TestDiagramWindow::ownOrderMovedOrDragged()
{
    const std::string formula = "a&d|b&e|c&f";
    TDiagramBox *box = Open(formula.c_str());
    QVERIFY(box);
    box->OrderList->setCurrentRow(1); // d
    box->laterBtn->click();
    QCOMPARE(box->OrderChoice->currentIndex(), int(TDiagramBox::Own));
    QCOMPARE(box->ListedOrder(), std::string("abdecf"));
    QVERIFY(Drawn(*box));
    QCOMPARE(box->Shown()->order, std::string("abdecf"));
    QCOMPARE(box->CountLabels[TDiagramBox::Own]->text(),
             QStringLiteral("Your order: %1 nodes").arg(Diagram::CountNodes(formula, "abdecf")));
    QCOMPARE(box->Shown()->NodeCount(), Diagram::CountNodes(formula, "abdecf"));

    box->OrderList->setCurrentRow(0);
    box->earlierBtn->click(); // the first stays first
    QCOMPARE(box->ListedOrder(), std::string("abdecf"));
    // A drop moves the row in the list's model, as dragging does.
    QVERIFY(box->OrderList->model()->moveRow(QModelIndex(), 5, QModelIndex(), 0));
    QCOMPARE(box->ListedOrder(), std::string("fabdec"));
    QVERIFY(Drawn(*box));
    QCOMPARE(box->Shown()->order, std::string("fabdec"));
}

void TestDiagramWindow::hoverAndClickEveryNode_data()
{
    QTest::addColumn<QString>("formula");
    QTest::newRow("shared nodes") << "a&d|b&e|c&f";
    QTest::newRow("exclusive or") << "a+b+c";
    QTest::newRow("contradiction") << "a&!a";
}

// Over each node: its variable and the size of its subfunction (or which
// terminal); a click: values along a path through it that make the formula
// true, or that there is none.
void TestDiagramWindow::hoverAndClickEveryNode()
{
    QFETCH(QString, formula);
    const std::string text = formula.toStdString();
    TDiagramBox *box = Open(text.c_str());
    QVERIFY(box && box->ShownLayout());
    QVERIFY(QTest::qWaitForWindowExposed(box));
    box->View->SetZoom(1.5);
    QWidget *canvas = box->View->Canvas();
    for (const Diagram::Node &node : box->Shown()->nodes) {
        const QPoint at = box->View->CanvasPoint(Middle(*box->ShownLayout(), node.id));
        box->View->ensureVisible(at.x(), at.y()); // the pointer reaches what the view shows
        MoveTo(canvas, at);
        const QString hovered = box->NodeLabel->text();
        if (node.variable)
            QCOMPARE(hovered, QStringLiteral("%1: its subfunction has %2 nodes").arg(QLatin1Char(node.variable)).arg(node.size));
        else
            QCOMPARE(hovered, QStringLiteral("The terminal %1").arg(node.id));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        const QString path = box->PathLabel->text();
        // The 0 terminal, and every node of a contradiction, lead to no 1.
        if (node.id == 0 || formula == QLatin1String("a&!a")) {
            QVERIFY2(path.startsWith(QStringLiteral("No path through")), qPrintable(path));
            continue;
        }
        QVERIFY2(path.startsWith(QStringLiteral("A path through")), qPrintable(path));
        QVERIFY2(PathMakesTrue(text, path), qPrintable(path));
        if (node.variable)
            QVERIFY2(path.contains(QStringLiteral("%1=").arg(QLatin1Char(node.variable))), qPrintable(path));
    }
    box->View->ensureVisible(0, 0);
    MoveTo(canvas, QPoint(1, 1)); // a corner: no node
    QCOMPARE(box->NodeLabel->text(), QString());
}

// Past the nodes drawn: the limit and the count in place of the picture;
// the best order draws it small.
void TestDiagramWindow::refusedPastTheSizeDrawn()
{
    const std::string formula = FarPairs();
    TDiagramBox *box = Open(formula.c_str());
    QVERIFY(box);
    QVERIFY(!box->View->HasPicture());
    const QString limit = QLocale(QLocale::English).toString(qulonglong(Diagram::MaxDrawnNodes));
    const QRegularExpression refusal(QStringLiteral("^The diagram has (\\d+),(\\d{3}) nodes; at most %1 are drawn\\.$").arg(limit));
    const QRegularExpressionMatch told = refusal.match(box->View->Message());
    QVERIFY2(told.hasMatch(), qPrintable(box->View->Message()));
    QCOMPARE(std::size_t((told.captured(1) + told.captured(2)).toULongLong()), Diagram::CountNodes(formula, VariableList(formula)));
    QVERIFY(!box->exportBtn->isEnabled());
    box->OrderChoice->setCurrentIndex(TDiagramBox::Sifted);
    QVERIFY(Drawn(*box));
    QVERIFY2(box->View->HasPicture(), qPrintable(box->View->Message()));
}

void TestDiagramWindow::exportByType()
{
    TDiagramBox *box = Open("a&b|c");
    QVERIFY(box);
    QTemporaryDir folder;
    for (const char *name : {"d.svg", "d.dot", "d.png"})
        dialogs->fileAnswers << folder.filePath(QLatin1String(name));
    for (int i = 0; i < 3; ++i)
        box->exportBtn->click();
    QCOMPARE(dialogs->lastDialog.filter, QStringLiteral("SVG Drawings (*.svg)|*.svg|PNG Images (*.png)|*.png|Graphviz DOT "
                                                        "Files (*.dot)|*.dot|All Files (*.*)|*.*"));
    const auto bytes = [&](const char *name) {
        QFile file(folder.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(bytes("d.svg"), QByteArray::fromStdString(box->ShownLayout()->svg));
    QCOMPARE(bytes("d.dot"), QByteArray::fromStdString(Diagram::Dot(*box->Shown())));
    QCOMPARE(QImage::fromData(bytes("d.png"), "PNG").size(), box->View->Image().size());
    QVERIFY(dialogs->messages.isEmpty());
}

void TestDiagramWindow::fitsTheScreen()
{
    TDiagramBox *box = Open("a&b&c|!a&d|b+e&f");
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCoreApplication::processEvents();
    const QString faults = FaultsOnScreen(*box);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_MAIN(TestDiagramWindow)
#include "tst_diagram_window.moc"
