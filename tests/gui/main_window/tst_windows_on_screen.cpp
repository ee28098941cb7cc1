// Every window of the program whole on a real screen with a window manager:
// the main window, and each window or box opened by its command, framed
// inside the screen's available area with every button outside a scroll
// area inside it too. Run by tests/e2e/windows_on_screen.sh on Xvfb with
// openbox, on each screen size and scale; not on the offscreen platform,
// which draws no frames.
#include "dialogs/screen_fit.h"
#include "main_window/value_dialog.h"
#include "table_window/combination_box.h"
#include "window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The frame drawn round WINDOW by the window manager: its title bar at least.
bool Framed(const QWidget &window)
{
    return window.frameGeometry().top() < window.geometry().top();
}

QString Rect(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// What is wrong with WINDOW on its screen, or nothing: its frame not inside
// the available area, a button outside a scroll area not inside it either,
// or no button at all where BUTTONS is set.
QString Faults(const QWidget &window, bool buttons)
{
    const QRect available = window.screen()->availableGeometry();
    QStringList faults;
    // Qt learns the frame from the window manager a moment after mapping,
    // and on a busy machine now and then not at all: then the frame that the
    // program assumes for openbox stands in for it.
    const QRect frame = Framed(window) ? window.frameGeometry() : window.geometry().marginsAdded(WindowFrame(window));
    if (!available.contains(frame))
        faults << QStringLiteral("frame %1 outside %2").arg(Rect(frame), Rect(available));
    int seen = 0;
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(&window)) continue;
        bool scrolled = false;
        for (const QScrollArea *scroll : window.findChildren<QScrollArea *>())
            scrolled = scrolled || (scroll->widget() && scroll->widget()->isAncestorOf(button));
        if (scrolled) continue;
        ++seen;
        const QRect placed(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (!available.contains(placed) || !window.geometry().contains(placed))
            faults << QStringLiteral("%1 at %2").arg(button->text(), Rect(placed));
    }
    if (buttons && seen == 0) faults << QStringLiteral("no button");
    return faults.join(QStringLiteral("; "));
}

// WINDOW's faults once it is framed, has finished its work (its button
// named BUSY, if any, disabled) and stands where it is going to stay:
// nothing as soon as it fits.
QString FaultsOnceSettled(const QWidget &window, bool buttons, const QString &busy = QString())
{
    const auto working = [&window, &busy] {
        const auto *cancel = busy.isEmpty() ? nullptr : window.findChild<QPushButton *>(busy);
        return cancel && cancel->isEnabled();
    };
    if (!QTest::qWaitFor([&] { return !working(); }, 60000)) return QStringLiteral("still working");
    QTest::qWaitFor([&] { return Framed(window); }, 5000);
    QTest::qWaitFor([&] { return Faults(window, buttons).isEmpty(); }, 20000);
    return Faults(window, buttons);
}

// The window a command opened: modal, or else shown beside the main window.
QWidget *Opened(const QWidget &main)
{
    if (QWidget *modal = QApplication::activeModalWidget()) return modal;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &main && window->isVisible() && qobject_cast<QDialog *>(window)) return window;
    return nullptr;
}

} // namespace

class TestWindowsOnScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow();
    void openedWindows_data();
    void openedWindows();

private:
    std::unique_ptr<TZorvaneBox> window_;
};

void TestWindowsOnScreen::initTestCase()
{
    window_ = std::make_unique<TZorvaneBox>(QString());
    ZorvaneBox = window_.get();
    SpecificBox = new TSpecificBox(ZorvaneBox);
    CombinationBox = new TCombinationBox(ZorvaneBox);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestWindowsOnScreen::cleanupTestCase()
{
    window_.reset();
}

void TestWindowsOnScreen::mainWindow()
{
    const QString faults = FaultsOnceSettled(*window_, false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void TestWindowsOnScreen::openedWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("busy"); // a button enabled while the window works
    QTest::newRow("All Combinations") << "AllValues1" << "a&b=b&a" << "";
    QTest::newRow("Specific Set") << "SpecificSet1" << "a&b=b&a" << "";
    QTest::newRow("Compare With") << "CompareWith1" << "a&b=b&a" << "";
    QTest::newRow("Simplify, 10 variables") << "Simplify1" << "(a|b)&(c|d)&(e|f)&(g|h)&(i|j)" << "cancelBtn";
    QTest::newRow("Check an Argument") << "CheckArgument1" << "a&b=b&a" << "";
    QTest::newRow("Design from Table") << "DesignFromTable1" << "a&b=b&a" << "";
    QTest::newRow("Draw Circuit") << "DrawCircuit1" << "a&b&c|!a&d|b+e" << "";
    QTest::newRow("Decision Diagram") << "DecisionDiagram1" << "a&b&c|!a&d|b+e" << "";
    QTest::newRow("About") << "About1" << "a&b=b&a" << "";
    QTest::newRow("Syntax Check's box") << "SyntaxCheck1" << "a&(b|" << "";
    QTest::newRow("All Values' warning box") << "AllValues1" << "a&(b|" << "";
}

void TestWindowsOnScreen::openedWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, formula);
    QFETCH(QString, busy);
    window_->EditorControl()->SetFormula(formula.toStdString());
    QAction *action = Command(*window_, command.toLatin1().constData());
    QVERIFY(action);
    struct Check {
        bool done = false;
        QString faults = QStringLiteral("no window opened");
    };
    auto check = std::make_shared<Check>();
    // Checked and closed from within the window's own loop.
    QTimer::singleShot(0, window_.get(), [this, check, busy] {
        QWidget *opened = nullptr;
        QTest::qWaitFor([&] { return (opened = Opened(*window_)) != nullptr; }, 20000);
        if (opened) {
            check->faults = FaultsOnceSettled(*opened, true, busy);
            opened->close();
        }
        check->done = true;
    });
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(check->done, 30000);
    QVERIFY2(check->faults.isEmpty(), qPrintable(check->faults));
}

QTEST_MAIN(TestWindowsOnScreen)
#include "tst_windows_on_screen.moc"
