// The Simplify window on a 1,600 x 1,000 screen (the offscreen platform's
// screen set by its configuration file), also at scale 1.5 and 2: with 18 and 26
// variables and long forms it stays inside the screen's available area,
// the forms scroll inside it, and no button is cut. And the shortest
// formula's row above the forms, found after them, again on a new choice of
// operators, put into the editor.
#include "simplify_window/form_label.h"
#include "simplify_window/simplify_window.h"
#include "table/table_engine.h"
#include "formula/alphabet.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// (a|b)&(c|d)&...: its sum of products has 2^(N/2) products.
QString PairsOf(int n)
{
    QStringList sums;
    for (int i = 0; i + 1 < n; i += 2)
        sums << QStringLiteral("(%1|%2)").arg(QLatin1Char(char('a' + i))).arg(QLatin1Char(char('a' + i + 1)));
    return sums.join(QLatin1Char('&'));
}

} // namespace

class TestSimplifyFit : public QObject {
    Q_OBJECT

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
    void shortestFormulaRow();
};

void TestSimplifyFit::fitsTheScreen_data()
{
    QTest::addColumn<int>("variables");
    QTest::newRow("18 variables") << 18;
    QTest::newRow("26 variables") << 26;
}

void TestSimplifyFit::fitsTheScreen()
{
    QFETCH(int, variables);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1;
    QVERIFY(std::abs(available.height() * scale - 1000) < scale); // the configured screen, in logical pixels
    const std::string formula = PairsOf(variables).toStdString();
    auto table = std::make_shared<const TableEngine>(formula, VariableList(formula));
    QCOMPARE(table->VariableCount(), variables);
    TSimplifyBox box(table);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(QTest::qWaitFor([&] { return !box.cancelBtn->isEnabled(); }, 120000));
    QVERIFY(box.Product.Count->text().startsWith(QStringLiteral("%1 sums").arg(variables / 2)));
    QCoreApplication::sendPostedEvents(); // the layout after the last form
    QCoreApplication::processEvents();

    QVERIFY2(available.contains(box.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(box.Scroll->verticalScrollBar()->maximum() > 0); // the forms scroll
    QCOMPARE(box.Scroll->horizontalScrollBar()->maximum(), 0);
    const QRect viewport(box.Scroll->viewport()->mapTo(&box, QPoint(0, 0)), box.Scroll->viewport()->size());
    for (QPushButton *button : box.findChildren<QPushButton *>()) {
        const QRect placed(button->mapTo(&box, QPoint(0, 0)), button->size());
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        if (!box.Scroll->widget()->isAncestorOf(button)) {
            QVERIFY2(box.rect().contains(placed), qPrintable(button->text()));
            continue;
        }
        // Beside its form: whole across the view, reached by scrolling down.
        QVERIFY2(placed.left() >= viewport.left() && placed.right() <= viewport.right(), qPrintable(button->text()));
        box.Scroll->ensureWidgetVisible(button);
        QVERIFY2(viewport.contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size())), qPrintable(button->text()));
    }
}

void TestSimplifyFit::shortestFormulaRow()
{
    TSimplifyBox box(std::make_shared<const TableEngine>("(a>b)&(b>a)", "ab"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const FormRow &row = box.ShortestForm.form;
    QVERIFY(QTest::qWaitFor([&] { return !box.cancelBtn->isEnabled(); }, 120000));
    QCOMPARE(row.Verdict->text(), QStringLiteral("shortest"));
    QCOMPARE(row.Count->text(), QStringLiteral("1 operator"));
    QVERIFY(row.Formula->mapTo(&box, QPoint()).y() < box.Sum.Formula->mapTo(&box, QPoint()).y());
    QVERIFY(box.ShortestForm.Note->text().contains(QStringLiteral("! is free")));
    row.copyBtn->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a=b"));

    box.ShortestForm.Operators->setCurrentIndex(1); // and, or, not
    QVERIFY(!row.putBtn->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !box.cancelBtn->isEnabled(); }, 120000));
    QCOMPARE(row.Count->text(), QStringLiteral("3 operators, 1 negation"));
    row.putBtn->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.ChosenFormula(), std::string("!(a|b)|a&b"));
}

QTEST_MAIN(TestSimplifyFit)
#include "tst_simplify_fit.moc"
