// Makes the README's pictures of the Simplify and Compare With windows under
// a dark palette, as a 1,600 x 1,000 screen at scale 2 shows them. Run on
// Qt's offscreen platform with that screen:
//   QT_QPA_PLATFORM=offscreen:configfile=SCREEN.json QT_SCALE_FACTOR=2
//   make_window_screenshots DOCS_FOLDER
// It writes simplify_window_dark.png and compare_window_dark.png there.
#include "compare_window/compare_dialog.h"
#include "formula/alphabet.h"
#include "formula/reading.h"
#include "simplify_window/simplify_window.h"
#include "table/table_engine.h"

#include "pictures.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>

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
    return ok ? 0 : 1;
}
