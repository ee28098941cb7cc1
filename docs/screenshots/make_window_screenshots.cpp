// Makes the README's pictures of the Simplify, Compare With, Design from
// Table, Draw Circuit and Decision Diagram windows under
// a dark palette, as a 1,600 x 1,000 screen at scale 2 shows them. Run on
// Qt's offscreen platform with that screen:
//   QT_QPA_PLATFORM=offscreen:configfile=SCREEN.json QT_SCALE_FACTOR=2
//   make_window_screenshots DOCS_FOLDER
// It writes simplify_window_dark.png, compare_window_dark.png,
// design_window_dark.png, circuit_window_dark.png and
// diagram_window_dark.png there.
#include "circuit_window/circuit_window.h"
#include "compare_window/compare_dialog.h"
#include "design_window/design_model.h"
#include "design_window/design_window.h"
#include "diagram_window/diagram_window.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "picture_view/picture_view.h"
#include "simplify_window/simplify_window.h"
#include "table/table_engine.h"

#include "pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleFactory>

#include <bit>
#include <functional>
#include <memory>

namespace {

// Events until DONE, which a worker's answer makes true.
void WaitFor(const std::function<bool()> &done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QDir docs(application.arguments().value(1, QStringLiteral(".")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());

    // Five variables, the last in a rest that is not read.
    const std::string formula = "a&b&!c|!a&c&d|b&d (e)";
    TSimplifyBox simplify(std::make_shared<const TableEngine>(formula, VariableList(formula)),
                          OnlyReadNote(ReadingOf(formula)));
    simplify.show();
    WaitFor([&] { return !simplify.cancelBtn->isEnabled(); });
    bool ok = Save(&simplify, docs.filePath(QStringLiteral("simplify_window_dark.png")));

    TCompareBox compare("a&b|c", {});
    compare.show();
    compare.SecondEdit->setText(QStringLiteral("(a|c)&b"));
    compare.compareBtn->click();
    WaitFor([&] { return compare.specificBtn->isEnabled(); });
    ok = Save(&compare, docs.filePath(QStringLiteral("compare_window_dark.png"))) && ok;

    // Four variables: a sum with a don't care, and a second output.
    TDesignBox design;
    design.show();
    design.VariablesEdit->setText(QStringLiteral("abcd"));
    design.Model->SetVariables("abcd");
    design.Model->AddOutput();
    const QString values = QStringLiteral("1X0110011100X011");
    for (int m = 0; m < values.size(); ++m) {
        design.Model->SetCell(0, std::uint64_t(m), static_cast<Cell>(values[m].toLatin1()));
        design.Model->SetCell(1, std::uint64_t(m), m % 3 == 0 ? Cell::One : Cell::Zero);
    }
    design.OutputChoice->setCurrentIndex(0);
    WaitFor([&] { return design.exportResultBtn->isEnabled(); });
    ok = Save(&design, docs.filePath(QStringLiteral("design_window_dark.png"))) && ok;

    // A full adder's two outputs sharing their gates, in IEC symbols.
    TCircuitBox circuit;
    Minimise::Design adder{"abc", {{"S", {}, {}, {}, Minimise::Rest::Zero}, {"C", {}, {}, {}, Minimise::Rest::Zero}}};
    for (std::uint64_t m = 0; m < 8; ++m) {
        const int ones = std::popcount(m);
        (ones % 2 ? adder.outputs[0].ones : adder.outputs[0].zeros).push_back(Minimise::MintermTerm(m, 3));
        (ones >= 2 ? adder.outputs[1].ones : adder.outputs[1].zeros).push_back(Minimise::MintermTerm(m, 3));
    }
    circuit.OpenDesign(adder);
    circuit.SymbolsChoice->setCurrentIndex(1);
    WaitFor([&] { return !circuit.Working(); });
    ok = Save(&circuit, docs.filePath(QStringLiteral("circuit_window_dark.png"))) && ok;

    // A comparison of two two-bit numbers, in the best order, a node hovered.
    TDiagramBox diagram;
    diagram.OpenFormula("(a=c)&(b=d)|e");
    diagram.OrderChoice->setCurrentIndex(TDiagramBox::Best);
    WaitFor([&] { return !diagram.Working() && diagram.Shown(); });
    const Diagram::Layout &laid = *diagram.ShownLayout();
    const Diagram::Placed &root = laid.nodes.back();
    const QPoint at = diagram.View->CanvasPoint({(root.x + root.width / 2) / laid.width, (root.y + root.height / 2) / laid.height});
    QMouseEvent move(QEvent::MouseMove, at, diagram.View->Canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(diagram.View->Canvas(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at, diagram.View->Canvas()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(diagram.View->Canvas(), &release);
    ok = Save(&diagram, docs.filePath(QStringLiteral("diagram_window_dark.png"))) && ok;
    return ok ? 0 : 1;
}
