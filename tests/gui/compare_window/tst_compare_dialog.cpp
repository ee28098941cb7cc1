// The Compare With command and its dialog: the second formula typed (with
// its syntax verdict) or loaded from a file, the answer with the first
// differing row, the refusals, a large pair answered on the worker thread,
// and the differing row handed to the Specific Set dialog.
#include "fake_dialogs.h"
#include "files/formula_file.h"
#include "compare_window/compare_dialog.h"
#include "main_window/value_dialog.h"
#include "when_visible.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Comparing = QStringLiteral("Comparing...");
const QString FormulaFilter = QStringLiteral("Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*");

// The first N variables in alphabet order, joined by "&".
QString AndOf(int n)
{
    const QString variables = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QStringList terms;
    for (int i = 0; i < n; ++i) terms << variables.mid(i, 1);
    return terms.join(QLatin1Char('&'));
}

// The differing row as "a=T b=F", from the table's headers and cells.
QString RowShown(const QTableWidget &table)
{
    QStringList cells;
    for (int i = 0; i < table.columnCount(); ++i)
        cells << table.horizontalHeaderItem(i)->text() + QLatin1Char('=') + table.item(0, i)->text();
    return cells.join(QLatin1Char(' '));
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCompareDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandOpensTheDialog();
    void syntaxLabelFollowsTheSecondFormula_data();
    void syntaxLabelFollowsTheSecondFormula();
    void compare_data();
    void compare();
    void refusals_data();
    void refusals();
    void commandRefusesAFaultyFirstFormula();
    void ignoredRestBesideTheAnswer_data();
    void ignoredRestBesideTheAnswer();
    void keysNamesAndFocus();
    void editingClearsTheAnswer();
    void loadFailures_data();
    void loadFailures();
    void largePairAnswersWhileTheDialogRuns();
    void closingDropsARunningComparison();
    void putIntoSpecificSet_data();
    void putIntoSpecificSet();

private:
    // A dialog of its own (no modal loop), shown, comparing FIRST with SECOND
    // through Enter.
    std::unique_ptr<TCompareBox> Compared(const QString &first, const QString &second);
    TCompareBox *OpenBox() const { return window->findChild<TCompareBox *>(); }

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
    std::unique_ptr<TSpecificBox> specificBox;
    QTemporaryDir folder;
};

void TestCompareDialog::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
    specificBox = std::make_unique<TSpecificBox>();
    SpecificBox = specificBox.get();
}

void TestCompareDialog::cleanup()
{
    SpecificBox = nullptr;
    specificBox.reset();
    window.reset();
    dialogs.reset();
}

std::unique_ptr<TCompareBox> TestCompareDialog::Compared(const QString &first, const QString &second)
{
    auto box = std::make_unique<TCompareBox>(first.toStdString(),
                                             Dialogs::FileDialog{QStringLiteral("Load"), FormulaFilter, QStringLiteral("zvf")});
    box->show();
    box->SecondEdit->setText(second);
    QTest::keyClick(box->SecondEdit, Qt::Key_Return); // Compare is the default button
    return box;
}

// Ctrl+M in the Calculate menu after Specific Set; the dialog shows the
// editor's formula, loads through the main window's open dialog, and
// Escape closes it without a word.
void TestCompareDialog::commandOpensTheDialog()
{
    QAction *compareWith = Command(*window, "CompareWith1");
    QVERIFY(compareWith);
    QCOMPARE(compareWith->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    const QList<QAction *> calculate = window->findChild<QMenu *>(QStringLiteral("Calculate1"))->actions();
    QCOMPARE(calculate.indexOf(compareWith), calculate.indexOf(Command(*window, "SpecificSet1")) + 1);

    const QString path = folder.filePath(QStringLiteral("second.zvf"));
    QVERIFY(WriteFile(path, "a&b\r\n|c\r\n"));
    dialogs->fileAnswers << path;
    QString first, loaded;
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] {
        first = OpenBox()->FirstEdit->text();
        OpenBox()->loadBtn->click();
        loaded = OpenBox()->SecondEdit->text();
        QTest::keyClick(OpenBox()->SecondEdit, Qt::Key_Escape);
    });
    window->EditorControl()->SetFormula("x>y");
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(first, QStringLiteral("x>y"));
    QCOMPARE(loaded, QStringLiteral("a&b|c"));
    QCOMPARE(dialogs->lastDialog.title, QStringLiteral("Load zorvane formula from"));
    QCOMPARE(dialogs->lastDialog.filter, FormulaFilter);
    QVERIFY(dialogs->messages.isEmpty());
    QVERIFY(!specificBox->isVisible());
}

void TestCompareDialog::syntaxLabelFollowsTheSecondFormula_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing typed") << "" << "" << "Syntax: Empty formula";
    QTest::newRow("correct") << "b&a" << "b&a" << "Syntax: ok";
    QTest::newRow("faulty") << "a&&b" << "a&&b" << "Syntax: Invalid operator at 2";
    QTest::newRow("outside the alphabet is refused") << "a;\t~b" << "ab" << "Syntax: Invalid symbol at 1";
}

void TestCompareDialog::syntaxLabelFollowsTheSecondFormula()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, label);
    TCompareBox box("a", {});
    box.show();
    QTest::keyClicks(box.SecondEdit, keys);
    QCOMPARE(box.SecondEdit->text(), text);
    QCOMPARE(box.SyntaxLabel->text(), label);
}

void TestCompareDialog::compare_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("values");
    QTest::newRow("first implies") << "a&b" << "a" << "The first implies the second" << "a=T b=F"
                                   << "First: false, second: true";
    QTest::newRow("second implies") << "a" << "a&b" << "The second implies the first" << "a=T b=F"
                                    << "First: true, second: false";
    QTest::newRow("different") << "a|b" << "c" << "Different" << "a=T b=T c=F" << "First: true, second: false";
    QTest::newRow("first's variables, then the second's new ones")
        << "b&a" << "c|a" << "The first implies the second" << "b=T a=F c=T" << "First: false, second: true";
    QTest::newRow("equivalent") << "a&b" << "b&a" << "Equivalent" << "" << "";
    QTest::newRow("equivalent, a variable only in one") << "a" << "a&(b|!b)" << "Equivalent" << "" << "";
}

void TestCompareDialog::compare()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, answer);
    QFETCH(QString, row);
    QFETCH(QString, values);
    const auto box = Compared(first, second);
    QCOMPARE(box->AnswerLabel->text(), Comparing); // the answer comes later, from the worker
    QTRY_COMPARE(box->AnswerLabel->text(), answer);
    QCOMPARE(RowShown(*box->RowList), row);
    QCOMPARE(box->RowList->rowCount(), row.isEmpty() ? 0 : 1);
    QCOMPARE(box->ValuesLabel->text(), values);
    QCOMPARE(box->specificBtn->isEnabled(), !row.isEmpty());
}

// A formula that the syntax checker rejects: the error box of Specific Set
// and Simplify, naming the formula, and no answer. One that the checker
// passes but the evaluator cannot read: its message as the answer.
void TestCompareDialog::refusals_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("refusal"); // the error box's text, or none
    const QString correct = QStringLiteral("\rPlease correct the errors first!");
    QTest::newRow("first rejected") << "a&&b" << "a" << "" << "The first formula: Invalid operator at 2" + correct;
    QTest::newRow("second rejected") << "a" << "a&&b" << "" << "The second formula: Invalid operator at 2" + correct;
    QTest::newRow("both rejected, the first named") << "a&&b" << "b||c" << ""
                                                    << "The first formula: Invalid operator at 2" + correct;
    QTest::newRow("first empty") << "" << "a" << "" << "The first formula: Empty formula" + correct;
    QTest::newRow("second empty") << "a" << "" << "" << "The second formula: Empty formula" + correct;
    QTest::newRow("first unreadable") << "(a b)" << "a" << "First formula: ) expected but b found at position 4" << "";
    QTest::newRow("second unreadable") << "a" << "(x y)" << "Second formula: ) expected but y found at position 4" << "";
}

void TestCompareDialog::refusals()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, answer);
    QFETCH(QString, refusal);
    const auto box = Compared(first, second);
    QCOMPARE(box->AnswerLabel->text(), answer);
    QTest::qWait(50); // no comparison may follow
    QCOMPARE(box->AnswerLabel->text(), answer);
    QCOMPARE(box->RowList->rowCount(), 0);
    QVERIFY(!box->specificBtn->isEnabled());
    QCOMPARE(dialogs->messages.size(), refusal.isEmpty() ? 0 : 1);
    if (refusal.isEmpty()) return;
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, refusal);
}

// The command refuses a faulty editor formula before the dialog opens.
void TestCompareDialog::commandRefusesAFaultyFirstFormula()
{
    window->EditorControl()->SetFormula("a&&b");
    bool opened = false;
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] { opened = true; OpenBox()->reject(); });
    Command(*window, "CompareWith1")->trigger();
    QVERIFY(!opened);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("The first formula: Invalid operator at 2\rPlease correct the errors first!"));
}

// A rest that the evaluator leaves unread is told under the answer, in the
// reading line's words, for each formula; none, no line.
void TestCompareDialog::ignoredRestBesideTheAnswer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("ignored");
    QTest::newRow("first") << "(a)(b)" << "a" << "Equivalent" << "First formula: Only `a` is read: ignored from position 4: (b)";
    QTest::newRow("second") << "a|b" << "a b" << "The second implies the first"
                            << "Second formula: Only `a` is read: ignored from position 3: b";
    QTest::newRow("both") << "(a)(b)" << "a b" << "Equivalent"
                          << "First formula: Only `a` is read: ignored from position 4: (b)\n"
                             "Second formula: Only `a` is read: ignored from position 3: b";
    QTest::newRow("neither") << "a" << "a&b" << "The second implies the first" << "";
}

void TestCompareDialog::ignoredRestBesideTheAnswer()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, answer);
    QFETCH(QString, ignored);
    const auto box = Compared(first, second);
    QTRY_COMPARE(box->AnswerLabel->text(), answer);
    QCOMPARE(box->IgnoredLabel->text(), ignored);
    QCOMPARE(box->IgnoredLabel->isVisible(), !ignored.isEmpty());
    QVERIFY(dialogs->messages.isEmpty());
    QTest::keyClick(box->SecondEdit, Qt::Key_X); // another formula: no longer told
    QVERIFY(!box->IgnoredLabel->isVisible());
}

// Every button and the second formula have an access key of their own;
// the formula fields are named; the empty row table is no tab stop, the
// shown row is; after Load... Enter is one key away on Compare.
void TestCompareDialog::keysNamesAndFocus()
{
    TCompareBox box("a&b", {});
    box.show();
    QStringList keys;
    for (const QPushButton *button : box.findChildren<QPushButton *>())
        keys << QKeySequence::mnemonic(button->text()).toString();
    for (const QLabel *label : box.findChildren<QLabel *>())
        if (label->buddy()) keys << QKeySequence::mnemonic(label->text()).toString();
    QCOMPARE(keys.size(), 5);
    QVERIFY(!keys.contains(QString()));
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(box.FirstEdit->accessibleName(), QStringLiteral("First formula"));
    QCOMPARE(box.SecondEdit->accessibleName(), QStringLiteral("Second formula"));

    QCOMPARE(box.RowList->focusPolicy(), Qt::NoFocus);
    box.SecondEdit->setText(QStringLiteral("a"));
    box.compareBtn->click();
    QTRY_VERIFY(box.specificBtn->isEnabled());
    QVERIFY(box.RowList->focusPolicy() & Qt::TabFocus);

    const QString path = folder.filePath(QStringLiteral("loaded.zvf"));
    QVERIFY(WriteFile(path, "b\r\n"));
    dialogs->fileAnswers << path;
    box.loadBtn->click();
    QCOMPARE(box.RowList->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::focusWidget(), box.compareBtn);
}

// An answer is about the formula it was given: a change takes it away.
void TestCompareDialog::editingClearsTheAnswer()
{
    const auto box = Compared(QStringLiteral("a&b"), QStringLiteral("a"));
    QTRY_VERIFY(box->specificBtn->isEnabled());
    QTest::keyClick(box->SecondEdit, Qt::Key_B);
    QCOMPARE(box->AnswerLabel->text(), QString());
    QCOMPARE(box->RowList->columnCount(), 0);
    QCOMPARE(box->ValuesLabel->text(), QString());
    QVERIFY(!box->specificBtn->isEnabled());
}

void TestCompareDialog::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // none: no file
    QTest::addColumn<QString>("message");  // "<path>" stands for the path
    QTest::newRow("missing") << "missing.zvf" << QByteArray() << QString::fromLatin1(CannotOpenMessage) + "<path>";
    QTest::newRow("illegal symbols") << "tab.zvf" << QByteArray("a&\tb\r\n") << QString::fromLatin1(IllegalFileMessage);
    QTest::newRow("cancelled") << "" << QByteArray() << "";
}

// The second formula stays as it was, and the error box says why.
void TestCompareDialog::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = name.isEmpty() ? QString() : folder.filePath(name);
    if (!bytes.isEmpty()) QVERIFY(WriteFile(path, bytes));
    dialogs->fileAnswers << path;
    TCompareBox box("a", {});
    box.SecondEdit->setText(QStringLiteral("c|d"));
    box.loadBtn->click();
    QCOMPARE(box.SecondEdit->text(), QStringLiteral("c|d"));
    QCOMPARE(dialogs->messages.size(), message.isEmpty() ? 0 : 1);
    if (message.isEmpty()) return;
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, QString(message).replace(QStringLiteral("<path>"), path));
}

// 2^62 rows: answered without walking them, while the dialog takes events.
void TestCompareDialog::largePairAnswersWhileTheDialogRuns()
{
    const auto box = Compared(AndOf(62), AndOf(61));
    QCOMPARE(box->AnswerLabel->text(), Comparing);
    QTRY_COMPARE_WITH_TIMEOUT(box->AnswerLabel->text(), QStringLiteral("The first implies the second"), 20000);
    QCOMPARE(box->RowList->columnCount(), 62);
    QCOMPARE(box->RowList->item(0, 60)->text(), QStringLiteral("T"));
    QCOMPARE(box->RowList->item(0, 61)->text(), QStringLiteral("F"));
    QCOMPARE(box->ValuesLabel->text(), QStringLiteral("First: false, second: true"));
}

void TestCompareDialog::closingDropsARunningComparison()
{
    const auto box = Compared(AndOf(62), AndOf(61));
    box->closeBtn->click();
    QVERIFY(!box->isVisible());
    QTest::qWait(200);
    QCOMPARE(box->AnswerLabel->text(), Comparing);
    QCOMPARE(box->RowList->rowCount(), 0);
}

void TestCompareDialog::putIntoSpecificSet_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("items"); // "a:1" for a ticked a
    QTest::addColumn<QString>("result");
    QTest::newRow("first false there") << "a&b" << "a" << QStringList{"a:1", "b:0"} << "Result: false";
    QTest::newRow("only the first's variables, in its order")
        << "b&a" << "b&a&c" << QStringList{"b:1", "a:1"} << "Result: true";
    QTest::newRow("a false variable")
        << "b|!a" << "b" << QStringList{"b:0", "a:0"} << "Result: true";
}

// The differing row, limited to the first formula's variables, is ticked in
// the Specific Set dialog; OK shows the first formula's value there, and the
// next Specific Set starts clear again.
void TestCompareDialog::putIntoSpecificSet()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, items);
    QFETCH(QString, result);
    QStringList ticked;
    const auto readTicks = [this, &ticked] {
        for (int i = 0; i < specificBox->ValueList->count(); ++i) {
            const QListWidgetItem *item = specificBox->ValueList->item(i);
            ticked << item->text() + (item->checkState() == Qt::Checked ? ":1" : ":0");
        }
    };
    WhenVisible(window.get(), [this] { return OpenBox(); }, [&] {
        OpenBox()->SecondEdit->setText(second);
        OpenBox()->compareBtn->click();
        if (QTest::qWaitFor([&] { return OpenBox()->specificBtn->isEnabled(); }))
            OpenBox()->specificBtn->click();
        else
            OpenBox()->reject();
    });
    WhenVisible(window.get(), [this] { return specificBox.get(); }, [&] {
        readTicks();
        specificBox->okBtn->click();
    });
    window->EditorControl()->SetFormula(first.toStdString());
    Command(*window, "CompareWith1")->trigger();
    QCOMPARE(ticked, items);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, result);

    ticked.clear();
    WhenVisible(window.get(), [this] { return specificBox.get(); }, [&] {
        readTicks();
        specificBox->cancelBtn->click();
    });
    Command(*window, "SpecificSet1")->trigger();
    QCOMPARE(ticked, QString(items.join(',')).replace(QStringLiteral(":1"), QStringLiteral(":0")).split(','));
}

QTEST_MAIN(TestCompareDialog)
#include "tst_compare_dialog.moc"
