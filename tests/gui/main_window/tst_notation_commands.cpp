// Edit > Copy As and Paste From, and plain Paste of a textbook notation: what
// reaches the clipboard in each notation (read back and compared on every
// row), what a paste inserts, what the status bar says, refusals that change
// nothing, and each conversion as one undo step.
#include "fake_dialogs.h"
#include "notation/convert.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QMenu>
#include <QtTest>

namespace {

// Every operator, and an operand of each case.
const char *const AllOperators = "a&!B|c+d>B=a";

void Trigger(const TZorvaneBox &window, const QString &name)
{
    auto *action = window.findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Note(const TZorvaneBox &window)
{
    return window.statusBar()->currentMessage();
}

void Paste(const TZorvaneBox &window)
{
    QTest::keyClick(window.EditorControl(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestNotationCommands : public QObject {
    Q_OBJECT

private slots:
    void init() { dialogs = std::make_unique<FakeDialogs>(); }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
    }

    void menusListTheNotations();
    void copyAs_data();
    void copyAs();
    void copyAsLeavesTheIgnoredRestOutAndSaysSo();
    void copyAsRefusedKeepsTheClipboard();
    void paste_data();
    void paste();
    void refusedPasteChangesNothing_data();
    void refusedPasteChangesNothing();
    void eachConversionIsOneUndoStep();
    void longNamesAreRenamedOnlyWhenTheUserAgrees();

private:
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TZorvaneBox> window;
};

// Copy As has every notation written, Paste From every one read but
// Zorvane's own (that is Paste), each with its access key.
void TestNotationCommands::menusListTheNotations()
{
    window = ShownWindow();
    const auto captions = [this](const char *menu) {
        QStringList texts;
        for (QAction *action : window->findChild<QMenu *>(QLatin1String(menu))->actions())
            texts << action->text();
        return texts;
    };
    QCOMPARE(captions("CopyAs1"), (QStringList{"&Unicode", "&LaTeX", "&Words", "&C", "&Python", "&Verilog",
                                               "V&HDL", "&SMT-LIB", "&Zorvane"}));
    QCOMPARE(captions("PasteFrom1"), (QStringList{"&Unicode", "&LaTeX", "&Words", "&C", "&Python", "&Digital"}));
}

void TestNotationCommands::copyAs_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QString>("exact"); // empty: checked only by reading back

    QTest::newRow("unicode") << "unicode" << QStringLiteral("(a ∧ ¬B ∨ c) ⊕ d → (B ↔ a)");
    QTest::newRow("latex") << "latex"
                           << "(a \\land \\neg B \\lor c) \\oplus d \\rightarrow (B \\leftrightarrow a)";
    QTest::newRow("words") << "words" << "(a and not B or c) xor d implies (B iff a)";
    QTest::newRow("c") << "c" << "(!(((a && !B) || c) != d) || (B == a))";
    QTest::newRow("python") << "python" << QString();
    QTest::newRow("zorvane") << "zorvane" << QString::fromLatin1(AllOperators);
    QTest::newRow("verilog") << "verilog"
                             << "module f(input a, input B, input c, input d, output y);\n"
                                "  assign y = (~((a & ~B | c) ^ d) | ~(B ^ a));\n"
                                "endmodule";
    QTest::newRow("vhdl") << "vhdl" << QString();
    QTest::newRow("smtlib") << "smtlib"
                            << "(declare-const a Bool)\n(declare-const B Bool)\n(declare-const c Bool)\n"
                               "(declare-const d Bool)\n"
                               "(define-fun f () Bool (=> (xor (or (and a (not B)) c) d) (= B a)))";
}

// The text on the clipboard reads back as the formula, on every row; the
// formula itself stays as it was and nothing is recorded.
void TestNotationCommands::copyAs()
{
    QFETCH(QString, notation);
    QFETCH(QString, exact);

    window = ShownWindow();
    window->EditorControl()->SetFormula(AllOperators);
    SetClipboard(QStringLiteral("before"));
    Trigger(*window, QStringLiteral("CopyAs_") + notation);

    const QString copied = Clipboard();
    if (!exact.isEmpty())
        QCOMPARE(copied, exact);
    else
        QVERIFY(copied != QLatin1String("before") && !copied.isEmpty());
    const Notation written = *NotationNamed(notation.toStdString());
    if (CanRead(written)) {
        const Conversion back = ReadAsZorvane(copied.toStdString(), written);
        QVERIFY2(back.Ok(), back.error.c_str());
        QCOMPARE(FirstDifference(AllOperators, back.formula), std::string());
    }
    QCOMPARE(Formula(*window), std::string(AllOperators));
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(Note(*window), QStringLiteral("Copied as ") + window->findChild<QAction *>(QStringLiteral("CopyAs_") +
                                                               notation)->text().remove(QLatin1Char('&')));
}

// The selection, when there is one, as Copy takes it; a rest the evaluator
// ignores stays out, and the note says what was read.
void TestNotationCommands::copyAsLeavesTheIgnoredRestOutAndSaysSo()
{
    window = ShownWindow();
    window->EditorControl()->SetFormula("a|!b c");
    Trigger(*window, QStringLiteral("CopyAs_latex"));
    QCOMPARE(Clipboard(), QStringLiteral("a \\lor \\neg b"));
    QCOMPARE(Note(*window), QStringLiteral("Copied as LaTeX. Only `a|!b` is read: ignored from position 6: c"));

    QTest::keyClick(window->EditorControl(), Qt::Key_Left);
    QTest::keyClick(window->EditorControl(), Qt::Key_Left);
    QTest::keyClick(window->EditorControl(), Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(window->EditorControl()->HasSelection());
    Trigger(*window, QStringLiteral("CopyAs_unicode"));
    QCOMPARE(Clipboard(), QStringLiteral("a ∨ ¬b"));
}

void TestNotationCommands::copyAsRefusedKeepsTheClipboard()
{
    window = ShownWindow();
    window->EditorControl()->SetFormula("");
    SetClipboard(QStringLiteral("before"));
    Trigger(*window, QStringLiteral("CopyAs_c"));
    QCOMPARE(Clipboard(), QStringLiteral("before"));
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QVERIFY2(dialogs->messages[0].text.startsWith(QStringLiteral("The formula cannot be copied as C.\r")),
             qPrintable(dialogs->messages[0].text));
    QVERIFY(Note(*window).isEmpty());
}

void TestNotationCommands::paste_data()
{
    QTest::addColumn<QString>("command"); // empty for plain Paste (Ctrl+V)
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("equalTo"); // empty: pasted exactly as it stands
    QTest::addColumn<QString>("note");

    // "+" is or only when digital notation is asked for by name.
    QTest::newRow("digital") << "PasteFrom_digital" << "AB' + C" << "A&!B|C" << "Pasted from Digital: AB' + C";
    QTest::newRow("digital or") << "PasteFrom_digital" << "a+b" << "a|b" << "Pasted from Digital: a+b";
    QTest::newRow("c") << "PasteFrom_c" << "!a && b || c" << "!a&b|c" << "Pasted from C: !a && b || c";
    QTest::newRow("python over lines") << "PasteFrom_python" << "not a and\r\n(b or c)" << "!a&(b|c)"
                                       << "Pasted from Python: not a and (b or c)";
    QTest::newRow("words") << "PasteFrom_words" << "a implies b implies c" << "a>(b>c)"
                           << "Pasted from Words: a implies b implies c";

    QTest::newRow("plain unicode") << "" << QStringLiteral("¬a ∧ b") << "!a&b"
                                   << QStringLiteral("Pasted from Unicode: ¬a ∧ b");
    QTest::newRow("plain unicode precedence") << "" << QStringLiteral("a ∨ b ∧ c") << "a|(b&c)"
                                              << QStringLiteral("Pasted from Unicode: a ∨ b ∧ c");
    QTest::newRow("plain latex") << "" << "\\neg a \\rightarrow b \\oplus c" << "!a>(b+c)"
                                 << "Pasted from LaTeX: \\neg a \\rightarrow b \\oplus c";
    QTest::newRow("plain words") << "" << "not a or b" << "!a|b" << "Pasted from Words: not a or b";
    // Zorvane's syntax as it stands: "+" is exclusive or.
    QTest::newRow("plain zorvane xor") << "" << "a+b" << QString() << QString();
    QTest::newRow("plain zorvane over lines") << "" << "a&\r\nb" << QString() << QString();
    QTest::newRow("plain zorvane spaced") << "" << "a & !b" << QString() << QString();
}

// Into the empty formula: what is inserted reads as the text did, over the
// same variables.
void TestNotationCommands::paste()
{
    QFETCH(QString, command);
    QFETCH(QString, clipboard);
    QFETCH(QString, equalTo);
    QFETCH(QString, note);

    window = ShownWindow();
    window->EditorControl()->SetFormula("");
    SetClipboard(clipboard);
    if (command.isEmpty())
        Paste(*window);
    else
        Trigger(*window, command);
    const std::string pasted = Formula(*window);
    if (equalTo.isEmpty()) {
        QString kept = clipboard;
        kept.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QCOMPARE(pasted, kept.toStdString());
    } else {
        QCOMPARE(FirstDifference(pasted, equalTo.toStdString()), std::string());
        QCOMPARE(VariableList(pasted), VariableList(equalTo.toStdString()));
    }
    QCOMPARE(Note(*window), note);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestNotationCommands::refusedPasteChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message"); // the start of the error box's text

    QTest::newRow("c unfinished") << "PasteFrom_c" << "!a && "
                                  << "The pasted text cannot be read as C.\rExpected an operand at position 7";
    QTest::newRow("constants alone") << "PasteFrom_digital" << "1+0"
                                     << "The pasted text cannot be read as Digital.\r";
    QTest::newRow("empty") << "PasteFrom_unicode" << "" << "The pasted text cannot be read as Unicode.\r";
}

// Over a selection: the selection stays, the formula and the history too.
void TestNotationCommands::refusedPasteChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, clipboard);
    QFETCH(QString, message);

    window = ShownWindow();
    QTest::keyClick(window->EditorControl(), Qt::Key_Home, Qt::ShiftModifier);
    SetClipboard(clipboard);
    Trigger(*window, command);
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QVERIFY(window->EditorControl()->HasSelection());
    QVERIFY(!Command(*window, "Undo1")->isEnabled());
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QVERIFY2(dialogs->messages[0].text.startsWith(message), qPrintable(dialogs->messages[0].text));
    QVERIFY(Note(*window).isEmpty());
}

// A plain paste, a Paste From over a selection, each taken back by one Undo
// and brought again by one Redo; the note goes with the next change.
void TestNotationCommands::eachConversionIsOneUndoStep()
{
    window = ShownWindow();
    TZorvaneText *editor = window->EditorControl();
    QTest::keyClicks(editor, QStringLiteral("|"));
    SetClipboard(QStringLiteral("¬c ∨ d"));
    Paste(*window);
    const std::string afterUnicode = Formula(*window);
    QVERIFY(afterUnicode.size() > 8);
    QCOMPARE(afterUnicode.substr(0, 8), std::string("a&b=b&a|"));
    QCOMPARE(FirstDifference(afterUnicode, "a&b=b&a|(!c|d)"), std::string());

    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    SetClipboard(QStringLiteral("x ^ y"));
    Trigger(*window, QStringLiteral("PasteFrom_c"));
    QCOMPARE(FirstDifference(Formula(*window), "x+y"), std::string());
    QVERIFY(!Note(*window).isEmpty());

    Command(*window, "Undo1")->trigger();
    QVERIFY(Note(*window).isEmpty());
    QCOMPARE(Formula(*window), afterUnicode);
    Command(*window, "Undo1")->trigger();
    QCOMPARE(Formula(*window), std::string("a&b=b&a|"));
    Command(*window, "Redo1")->trigger();
    QCOMPARE(Formula(*window), afterUnicode);
    Command(*window, "Undo1")->trigger();
    Command(*window, "Undo1")->trigger();
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QVERIFY(!Command(*window, "Undo1")->isEnabled());
}

// Names longer than one character: the window shows the mapping and asks;
// No changes nothing, Yes pastes the renamed formula as one step and the note
// repeats the mapping. Nothing points at the command line's --rename.
void TestNotationCommands::longNamesAreRenamedOnlyWhenTheUserAgrees()
{
    window = ShownWindow();
    QTest::keyClick(window->EditorControl(), Qt::Key_Home, Qt::ShiftModifier);
    SetClipboard(QStringLiteral("Cin && b || !Cout"));
    dialogs->answerYes = false;
    Trigger(*window, QStringLiteral("PasteFrom_c"));
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QVERIFY(!Command(*window, "Undo1")->isEnabled());
    QCOMPARE(dialogs->messages.size(), 1);
    const QString question = dialogs->messages[0].text;
    QVERIFY2(question.contains(QStringLiteral("Cin \u2192 a\rCout \u2192 c")), qPrintable(question));
    QVERIFY2(!question.contains(QStringLiteral("--rename")), qPrintable(question));

    dialogs->answerYes = true;
    Trigger(*window, QStringLiteral("PasteFrom_c"));
    QCOMPARE(Formula(*window), std::string("a&b|!c"));
    QCOMPARE(dialogs->messages.size(), 2);
    QVERIFY2(Note(*window).endsWith(QStringLiteral("(Cin \u2192 a, Cout \u2192 c)")), qPrintable(Note(*window)));
    Command(*window, "Undo1")->trigger();
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
}

QTEST_MAIN(TestNotationCommands)
#include "tst_notation_commands.moc"
