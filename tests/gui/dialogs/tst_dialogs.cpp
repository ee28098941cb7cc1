// Qt's side of the dialog seam: the boxes show the program's CR-separated
// lines as lines, Yes is the default answer and Escape answers No.
#include "dialogs/dialogs.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs Act on the modal box as soon as it is open.
void WhenBoxOpens(std::function<void(QMessageBox *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            qWarning("no message box open");
            return;
        }
        act(box);
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageShowsLines_data();
    void messageShowsLines();
    void askYesNo_data();
    void askYesNo();
};

void TestDialogs::messageShowsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR") << "Empty formula\rPlease correct the errors first!"
                        << "Empty formula\nPlease correct the errors first!";
    QTest::newRow("empty line") << "Zorvane Formula Evaluator\r\rAuthor" << "Zorvane Formula Evaluator\n\nAuthor";
    QTest::newRow("CR LF") << "Not\r\nShortcut: !" << "Not\nShortcut: !";
    QTest::newRow("markup stays text") << "<b>a</b>" << "<b>a</b>";
}

void TestDialogs::messageShowsLines()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString seen, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenBoxOpens([&](QMessageBox *box) {
        seen = box->text();
        title = box->windowTitle();
        icon = box->icon();
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->accept();
    });
    Dialogs::Current().Message(nullptr, Dialogs::Icon::Error, QStringLiteral("Error"), text);
    QCOMPARE(seen, shown);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(icon, QMessageBox::Critical);
}

void TestDialogs::askYesNo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Return takes the default, Yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << false;
}

void TestDialogs::askYesNo()
{
    QFETCH(int, key);
    QFETCH(bool, answer);
    WhenBoxOpens([key](QMessageBox *box) { QTest::keyClick(box, Qt::Key(key)); });
    QCOMPARE(Dialogs::Current().AskYesNo(nullptr, QStringLiteral("Warning"), QStringLiteral("Go on?")),
             answer);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
