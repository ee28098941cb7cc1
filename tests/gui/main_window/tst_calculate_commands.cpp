// The Calculate commands of the main window: Syntax Check, Specific Set with
// the specific-values dialog, and All Values with the All Combinations window;
// their messages, icons and the order of their tests.
#include "table_window/combination_box.h"
#include "fake_dialogs.h"
#include "main_window/value_dialog.h"
#include "table_fixture.h"
#include "window_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Each case puts a formula into the window's editor, triggers a menu command by name and compares
// the messages that the fake dialogs recorded. Commands that open a modal window do not return
// until it closes, so a case first queues an answer on a zero timer; that fires inside the
// window's own event loop, notes in the shared record what is visible, and then closes the window.
// Queue first, then run: the other way round the command would wait for a user.
const QString NoSymbols = QStringLiteral("There are no symbols defined in your formula!");
// Appended to the checker's own message, carriage return included, when Specific Set refuses a
// formula. All Values appends the question below instead and lets the user go on.
const QString CorrectFirst = QStringLiteral("\rPlease correct the errors first!");
const QString GoOn = QStringLiteral("\rLooks like the formula contains errors. Do you want to continue?!");

// What a modal window saw while it was open.
struct Seen {
    // Stays false if the timer never ran, and becomes false if it ran while the window was hidden.
    bool shown = false;
    QStringList items; // "a:0" for an unticked a
    // Copied from the All Combinations window while it is open; the specific-values dialog leaves
    // both empty.
    std::string formula, variables;
};

} // namespace

class TestCalculateCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, so no message, tick or formula carries
    // over from one row to the next.
    void init();
    void cleanup();

    void syntaxCheck_data();
    void syntaxCheck();
    void specificSetRefuses_data();
    void specificSetRefuses();
    void specificSetEvaluatesTheTicks_data();
    void specificSetEvaluatesTheTicks();
    void specificSetStartsClearEachTime();
    void specificSetCancelShowsNothing_data();
    void specificSetCancelShowsNothing();
    void specificSetEvaluatorFailure();
    void allValues_data();
    void allValues();
    void specificBoxLayout();

private:
    // Returns only when the command has finished, including any modal window it opened.
    void Run(const char *command, const std::string &formula);
    // Answers the specific-values dialog once it is open.
    void AnswerSpecificBox(const std::function<void()> &answer);
    void CloseCombinationBox();

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
    std::unique_ptr<TSpecificBox> specificBox;
    std::unique_ptr<TCombinationBox> combinationBox;
    Seen seen;
};

void TestCalculateCommands::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    window = ShownWindow();
    specificBox = std::make_unique<TSpecificBox>();
    combinationBox = std::make_unique<TCombinationBox>();
    // The commands reach the two windows through these global pointers, which do not own them; the
    // unique_ptr members do.
    SpecificBox = specificBox.get();
    CombinationBox = combinationBox.get();
    seen = {};
}

void TestCalculateCommands::cleanup()
{
    // The globals are cleared before their objects go, so they never dangle. The fake dialogs go
    // last, having been made first, and so outlive the window that reports through them.
    SpecificBox = nullptr;
    CombinationBox = nullptr;
    combinationBox.reset();
    specificBox.reset();
    window.reset();
    dialogs.reset();
}

void TestCalculateCommands::Run(const char *command, const std::string &formula)
{
    window->EditorControl()->SetFormula(formula);
    Command(*window, command)->trigger();
}

void TestCalculateCommands::AnswerSpecificBox(const std::function<void()> &answer)
{
    // The lambda takes its own copy of the answer, because the caller's std::function is usually a
    // temporary that is gone by the time the timer fires. With the dialog as context object, a
    // timer still pending when the dialog is destroyed is dropped.
    QTimer::singleShot(0, specificBox.get(), [this, answer] {
        seen.shown = specificBox->isVisible();
        for (int i = 0; i < specificBox->ValueList->count(); ++i) {
            const QListWidgetItem *item = specificBox->ValueList->item(i);
            // Read before the answer runs, so the list shows the ticks the dialog opened with.
            // Entries are appended, so two runs in one case give two sets in a row.
            seen.items << item->text() + (item->checkState() == Qt::Checked ? ":1" : ":0");
        }
        answer();
    });
}

void TestCalculateCommands::CloseCombinationBox()
{
    QTimer::singleShot(0, combinationBox.get(), [this] {
        seen.shown = combinationBox->isVisible();
        // Formula and variables are taken before Close1 is triggered, while the window still shows
        // this run.
        seen.formula = combinationBox->Formula;
        seen.variables = combinationBox->VariableList;
        combinationBox->Close1()->trigger();
    });
}

void TestCalculateCommands::syntaxCheck_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("text");
    QTest::newRow("correct") << "a&b=b&a" << "Syntax: ok";
    QTest::newRow("empty") << "" << "Empty formula";
    // Checker positions count from zero: in "a&&b" the second & has index 2. Faults are reported
    // with the Information icon and title too, as the common checks in the test require.
    QTest::newRow("faulty") << "a&&b" << "Invalid operator at 2";
    QTest::newRow("unclosed") << "((a" << "2 parenthesis aren't closed";
}

void TestCalculateCommands::syntaxCheck()
{
    QFETCH(QString, formula);
    QFETCH(QString, text);
    Run("SyntaxCheck1", formula.toStdString());
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Information"));
    QCOMPARE(dialogs->messages[0].text, text);
}

void TestCalculateCommands::specificSetRefuses_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "" << "Empty formula" + CorrectFirst;
    QTest::newRow("faulty") << "ab" << "Invalid symbol at 1" + CorrectFirst;
    // Blanks alone are no syntax error, so this row expects the missing-symbols message without
    // the suffix about correcting errors.
    QTest::newRow("only spaces") << "   " << NoSymbols;
}

void TestCalculateCommands::specificSetRefuses()
{
    QFETCH(QString, formula);
    QFETCH(QString, text);
    // If the dialog opened by mistake, this closes it, so the case fails instead of hanging.
    AnswerSpecificBox([this] { specificBox->reject(); }); // must not be needed
    Run("SpecificSet1", formula.toStdString());
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, text);
    // With no dialog loop to run it, the queued timer is still pending; it fires here and records
    // that the dialog is hidden.
    QCoreApplication::processEvents();
    QVERIFY(!seen.shown);
}

void TestCalculateCommands::specificSetEvaluatesTheTicks_data()
{
    QTest::addColumn<QString>("formula");
    // One character per list item, in list order, which is the order in which the variables first
    // occur in the formula: for "b&!a" the ticks "10" mean b = 1 and a = 0, giving 1 & !0 = true.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("result");
    const QStringList ba{"b:0", "a:0"};
    QTest::newRow("none ticked") << "b&a" << "00" << ba << "Result: false";
    QTest::newRow("both ticked") << "b&a" << "11" << ba << "Result: true";
    QTest::newRow("first item is b") << "b&!a" << "10" << ba << "Result: true";
    // With a = 0 and b = 1 both sides are 0, and 0 = 0 is true.
    QTest::newRow("sample, any ticks") << "a&b=b&a" << "01" << QStringList{"a:0", "b:0"} << "Result: true";
    // a occurs twice but is listed once. With both clear, 0 | (1 & 0) is false.
    QTest::newRow("one item per variable") << "a|!a&b" << "00" << QStringList{"a:0", "b:0"} << "Result: false";
}

void TestCalculateCommands::specificSetEvaluatesTheTicks()
{
    QFETCH(QString, formula);
    QFETCH(QString, ticks);
    QFETCH(QStringList, items);
    QFETCH(QString, result);
    AnswerSpecificBox([this, ticks] {
        // There must be no more ticks than items, since item() returns null past the end of the
        // list.
        for (int i = 0; i < ticks.size(); ++i)
            specificBox->ValueList->item(i)->setCheckState(ticks[i] == '1' ? Qt::Checked : Qt::Unchecked);
        specificBox->okBtn->click();
    });
    Run("SpecificSet1", formula.toStdString());
    // Checked first, as a dialog that never opened would leave the item list empty and make the
    // next comparison hard to read.
    QVERIFY(seen.shown);
    QCOMPARE(seen.items, items);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Information"));
    QCOMPARE(dialogs->messages[0].text, result);
}

void TestCalculateCommands::specificSetStartsClearEachTime()
{
    AnswerSpecificBox([this] {
        specificBox->ValueList->item(0)->setCheckState(Qt::Checked);
        specificBox->okBtn->click();
    });
    Run("SpecificSet1", "a&b");
    AnswerSpecificBox([this] { specificBox->okBtn->click(); });
    Run("SpecificSet1", "a&b");
    // The first pair comes from the run that ticked a, the second from the run after it. A tick
    // kept between runs would show up as "a:1" in third place.
    QCOMPARE(seen.items, (QStringList{"a:0", "b:0", "a:0", "b:0"}));
}

void TestCalculateCommands::specificSetCancelShowsNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("escape, then cancel") << 2;
}

void TestCalculateCommands::specificSetCancelShowsNothing()
{
    QFETCH(int, way);
    AnswerSpecificBox([this, way] {
        if (way == 1) {
            specificBox->close();
            // The dialog is already closed, so the Cancel button must not be clicked as well.
            return;
        }
        if (way == 2) {
            QTest::keyClick(specificBox->ValueList, Qt::Key_Escape);
            if (!specificBox->isVisible()) return; // Escape closed it: the check below fails
        }
        specificBox->cancelBtn->click();
    });
    Run("SpecificSet1", "a&b");
    QVERIFY(seen.shown);
    QVERIFY(!specificBox->isVisible());
    QCOMPARE(specificBox->result(), int(QDialog::Rejected));
    // After a cancel there must be neither a result nor an error message.
    QVERIFY(dialogs->messages.isEmpty());
}

// The checker accepts the formula, the evaluator does not: the command
// ends in the application's error box.
void TestCalculateCommands::specificSetEvaluatorFailure()
{
    AnswerSpecificBox([this] { specificBox->okBtn->click(); });
    Run("SpecificSet1", "(!)&a");
    // Shows that the dialog was opened and filled before evaluation failed.
    QCOMPARE(seen.items, QStringList{"a:0"});
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Zorvane Formula"));
    // The evaluator counts from one: the formula has five characters, so position 6 is just past
    // its end. What it found there is reported as a NUL character, which is why QChar(0) is part
    // of the expected text.
    QCOMPARE(dialogs->messages[0].text, QStringLiteral(") expected but ") + QChar(0) + QStringLiteral(" found at position 6"));
}

void TestCalculateCommands::allValues_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QStringList>("messages"); // "W:text" warning, "E:text" error
    QTest::addColumn<QString>("tabulated");    // the variable list the window got, or "-"
    QTest::newRow("correct: no question") << "b&a" << true << QStringList{} << "ba";
    QTest::newRow("empty, no") << "" << false << QStringList{"W:Empty formula" + GoOn} << "-";
    // Going on after the question is not enough: with no variables to tabulate, an error follows
    // and no window opens.
    QTest::newRow("empty, yes") << "" << true << QStringList{"W:Empty formula" + GoOn, "E:" + NoSymbols} << "-";
    QTest::newRow("only spaces") << "  " << true << QStringList{"E:" + NoSymbols} << "-";
    // A faulty formula is still handed to the window once the user agrees, with the variables
    // found in it.
    QTest::newRow("faulty, yes") << "a&&b" << true << QStringList{"W:Invalid operator at 2" + GoOn} << "ab";
    QTest::newRow("faulty, no") << "a&&b" << false << QStringList{"W:Invalid operator at 2" + GoOn} << "-";
}

void TestCalculateCommands::allValues()
{
    QFETCH(QString, formula);
    QFETCH(bool, answerYes);
    QFETCH(QStringList, messages);
    QFETCH(QString, tabulated);
    // The canned reply to the question must be in place before the command runs.
    dialogs->answerYes = answerYes;
    CloseCombinationBox();
    Run("AllValues1", formula.toStdString());
    // In rows where no window opens, the timer is still queued after the command and fires here,
    // finding the window hidden.
    QCoreApplication::processEvents();
    QStringList got;
    for (const RecordedMessage &m : dialogs->messages) {
        const bool warning = m.icon == Dialogs::Icon::Warning;
        // Anything that is not a warning must carry the title "Error", so an Information message
        // fails here even though it would be tagged "E:" below.
        QCOMPARE(m.title, warning ? QStringLiteral("Warning") : QStringLiteral("Error"));
        got << (warning ? "W:" : "E:") + m.text;
    }
    // Compares the order as well: the question has to come before the missing-symbols error.
    QCOMPARE(got, messages);
    QCOMPARE(seen.shown, tabulated != "-");
    // The rest describes a window that was open, so rows with "-" end here.
    if (!seen.shown) return;
    QCOMPARE(seen.formula, formula.toStdString());
    QCOMPARE(QString::fromStdString(seen.variables), tabulated);
    QVERIFY(!combinationBox->isVisible());
    // Closing the window must also leave no thread behind once the command has returned.
    QVERIFY(!combinationBox->Thread());
}

void TestCalculateCommands::specificBoxLayout()
{
    QCOMPARE(specificBox->windowTitle(), QStringLiteral("Evaluate With Specific Values"));
    // The sizes fit together: the list takes 212 of the 247 pixels in height, leaving 35 for a
    // button of 25 with 5 above and below. Across, 26 + 75 + 5 + 75 + 26 = 207, so the pair of
    // buttons is centred.
    QCOMPARE(specificBox->size(), QSize(207, 247));
    QCOMPARE(specificBox->ValueList->geometry(), QRect(0, 0, 207, 212));
    QCOMPARE(specificBox->okBtn->text(), QStringLiteral("OK"));
    QCOMPARE(specificBox->okBtn->geometry(), QRect(26, 5, 75, 25));
    // Only one of the two may be the default button, the one that Enter presses in a dialog.
    QVERIFY(specificBox->okBtn->isDefault());
    QCOMPARE(specificBox->cancelBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(specificBox->cancelBtn->geometry(), QRect(106, 5, 75, 25));
    QVERIFY(!specificBox->cancelBtn->isDefault());
}

QTEST_MAIN(TestCalculateCommands)
#include "tst_calculate_commands.moc"
