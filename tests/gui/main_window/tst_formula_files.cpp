// Formula files through the main window: New, Open, Save, the command-line
// file, the messages, and what the editor and the panels show afterwards.
#include "folder_fixture.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Loads and saves formulas through a shown main window, with fake dialogs that take their answers
// from a list and record what they are asked. Tests put paths into dialogs->fileAnswers, trigger a
// command, then compare the messages, the formula, the caret, the status panels and the bytes on
// disk. The files live in the fixture's folder, and init and cleanup run around every test row.
// Two helper classes change process-wide state for the length of a scope: PlacementProbe swaps the
// Dialogs in use, and FileSizeLimit caps the size of written files.
const QString IllegalFile =
    QStringLiteral("This file is not a valid zorvane formula file. It contains illegal symbols!");

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file
// never compares equal to an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// By default a failed check in here returns from this helper only: the failure is recorded, but
// the calling test runs on. QFile flushes and closes when it goes out of scope, so the window can
// read the file right after the call.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// QObject has to be the first base for moc. The fixture is a private base, which puts its folder
// and dialogs within reach of the test slots.
class TestFormulaFiles : public QObject, private FolderFixture {
    Q_OBJECT

private slots:
    // A failed check here makes QtTest skip the test body, so no test runs on a half-built
    // fixture.
    void init() { QVERIFY(StartFixture()); }
    void cleanup() { StopFixture(); }

    void dialogsAsSetUp();
    void saveWritesTheFormulaAndCrLf_data();
    void saveWritesTheFormulaAndCrLf();
    void open_data();
    void open();
    void refusedFileKeepsTheValidBeginning_data();
    void refusedFileKeepsTheValidBeginning();
    void missingFileChangesNothing();
    void cancelledDialogsChangeNothing();
    void newEmptiesTheEditor();
    void startFileReplacesTheSample();
    void missingStartFileKeepsTheSample();
    void failingSaveKeepsTheOldFile();
    void saveIntoReadOnlyFolderKeepsTheOldFile();

private:
    // Only joins the name to the folder and creates nothing, so it also serves for files that have
    // to be missing.
    QString path(const QString &name) const { return folder->filePath(name); }
};

// No answers are queued, so both dialogs end as cancelled and only their titles, filters and
// suffixes matter.
void TestFormulaFiles::dialogsAsSetUp()
{
    auto window = ShownWindow();
    const QString filter = QStringLiteral("Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*");
    Command(*window, "Open1")->trigger();
    QCOMPARE(dialogs->openDialogs, QStringList{"Load zorvane formula from"});
    QCOMPARE(dialogs->lastDialog.filter, filter);
    QCOMPARE(dialogs->lastDialog.defaultSuffix, QStringLiteral("zvf"));
    Command(*window, "Save1")->trigger();
    QCOMPARE(dialogs->saveDialogs, QStringList{"Save zorvane formula to..."});
    QCOMPARE(dialogs->lastDialog.filter, filter);
    QCOMPARE(dialogs->lastDialog.defaultSuffix, QStringLiteral("zvf"));
}

// Saving asks nothing of the syntax: the empty formula still gives the two bytes CR LF, and the
// broken one is written as it stands.
void TestFormulaFiles::saveWritesTheFormulaAndCrLf_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sample") << "a&b=b&a" << QByteArray("a&b=b&a\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("bad syntax") << "(&" << QByteArray("(&\r\n");
}

void TestFormulaFiles::saveWritesTheFormulaAndCrLf()
{
    QFETCH(QString, formula);
    QFETCH(QByteArray, bytes);

    auto window = ShownWindow();
    window->EditorControl()->SetFormula(formula.toStdString());
    // Taken after SetFormula, so that the counts belong to this row's formula and not to the
    // sample.
    const QStringList before = Panels(*window);
    // The path has to be queued before the key press, since the dialog opens and is answered while
    // the key is being handled.
    dialogs->fileAnswers << path("saved.zvf");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(ReadAll(path("saved.zvf")), bytes);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: saved.zvf"));
    // Saving may change the file panel only, so the first four are compared with their earlier
    // texts.
    QCOMPARE(Panels(*window).mid(0, 4), before.mid(0, 4));

    // And back: the file loads as the formula it was saved from.
    window->EditorControl()->SetFormula("x");
    // The x set just before differs from all rows; without it a load that did nothing would pass
    // the comparison below.
    dialogs->fileAnswers << path("saved.zvf");
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(Formula(*window)), formula);
    QCOMPARE(window->EditorControl()->CaretPos(), formula.size());
    // Pos is among the four compared panels, so loading must leave the caret where SetFormula left
    // it: after the last symbol.
    QCOMPARE(Panels(*window), before.mid(0, 4) << "File: saved.zvf");
}

// Line breaks vanish and the lines are joined to one formula, whether a break is CR LF or CR
// alone, and whether or not the last line has one.
void TestFormulaFiles::open_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("syntax");

    QTest::newRow("two CR LF lines") << QByteArray("a&b\r\n|c\r\n") << "a&b|c" << "Syntax: ok";
    QTest::newRow("no final break") << QByteArray("a&b\r\n|c") << "a&b|c" << "Syntax: ok";
    // The lines here are a, &, an empty one and b. Joined they give a&b.
    QTest::newRow("CR alone ends a line") << QByteArray("a\r&\r\r\nb") << "a&b" << "Syntax: ok";
    // Whatever follows byte 0x1a is ignored, even the tab, which would get the file refused if it
    // came earlier. The escape stops before zz because z is no hex digit.
    QTest::newRow("character 26 ends the text") << QByteArray("a&b\x1azz\t") << "a&b" << "Syntax: ok";
    QTest::newRow("just a break") << QByteArray("\r\n") << "" << "Syntax: Empty formula";
    QTest::newRow("zero bytes") << QByteArray() << "" << "Syntax: Empty formula";
    // A syntax error does not stop a load; it only shows in the panel. The 3 is the length of a&&,
    // so it points just past the last symbol.
    QTest::newRow("bad syntax loads") << QByteArray("a&&\r\n") << "a&&" << "Syntax: Invalid operator at 3";
}

void TestFormulaFiles::open()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, formula);
    QFETCH(QString, syntax);

    WriteAll(path("in.zvf"), bytes);
    auto window = ShownWindow();
    dialogs->fileAnswers << path("in.zvf");
    Command(*window, "Open1")->trigger();

    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(QString::fromStdString(Formula(*window)), formula);
    QCOMPARE(window->EditorControl()->CaretPos(), formula.size());
    QCOMPARE(Panel(*window, 2), syntax);
    // The caret ends after the loaded text: Pos: 5 for a&b|c, Pos: 0 for the two empty rows.
    QCOMPARE(Panel(*window, 3), QStringLiteral("Pos: %1").arg(formula.size()));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: in.zvf"));
}

// Loading stops at the first illegal character and keeps what came before it, so the panels
// describe that beginning and not the whole file.
void TestFormulaFiles::refusedFileKeepsTheValidBeginning_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("panels");

    // LF without a CR is no line break but an illegal character, so a&b is kept and the second
    // line is lost.
    QTest::newRow("LF-only lines") << QByteArray("a&b\n|c\n") << "a&b"
                                   << QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 0"};
    QTest::newRow("tab") << QByteArray("a|b\tc\r\n") << "a|b"
                         << QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 0"};
    QTest::newRow("first character") << QByteArray("#a&b\r\n") << ""
                                     << QStringList{"Symbols: 0", "Operators: 0", "Syntax: Empty formula", "Pos: 0"};
    // The kept ab has a syntax error of its own, two variables side by side, which the panel
    // reports apart from the message box.
    QTest::newRow("8-bit character") << QByteArray("ab\xe4") << "ab"
                                     << QStringList{"Symbols: 2", "Operators: 0", "Syntax: Invalid symbol at 1", "Pos: 0"};
}

void TestFormulaFiles::refusedFileKeepsTheValidBeginning()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kept);
    QFETCH(QStringList, panels);

    WriteAll(path("bad.zvf"), bytes);
    auto window = ShownWindow();
    Command(*window, "New1")->trigger();
    WriteAll(path("good.zvf"), "x>y\r\n");
    // Answers are used up in order: the first Open gets good.zvf, the second bad.zvf.
    dialogs->fileAnswers << path("good.zvf") << path("bad.zvf");
    Command(*window, "Open1")->trigger();
    Command(*window, "Open1")->trigger();

    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, IllegalFile);
    QCOMPARE(QString::fromStdString(Formula(*window)), kept);
    // After a refused load the caret goes to the start, while a successful one puts it at the end.
    QCOMPARE(window->EditorControl()->CaretPos(), 0);
    // The file panel still names the last file that loaded fully, although the editor already
    // holds text from bad.zvf.
    QCOMPARE(Panels(*window), panels << "File: good.zvf");
}

void TestFormulaFiles::missingFileChangesNothing()
{
    auto window = ShownWindow();
    const QStringList before = Panels(*window);
    const QString missing = path("no such.zvf");
    dialogs->fileAnswers << missing;
    Command(*window, "Open1")->trigger();

    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Cannot open file ") + missing);
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    // Still at the end of the sample, which is 7 characters long.
    QCOMPARE(window->EditorControl()->CaretPos(), 7);
    QCOMPARE(Panels(*window), before);
}

void TestFormulaFiles::cancelledDialogsChangeNothing()
{
    auto window = ShownWindow();
    const QStringList before = Panels(*window);
    Command(*window, "Open1")->trigger();
    Command(*window, "Save1")->trigger();
    // Proves that both dialogs really opened; otherwise a command that did nothing would pass the
    // checks below.
    QCOMPARE(dialogs->openDialogs.size(), 1);
    QCOMPARE(dialogs->saveDialogs.size(), 1);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(Formula(*window), std::string("a&b=b&a"));
    QCOMPARE(Panels(*window), before);
    QVERIFY(QDir(folder->path()).isEmpty());
}

void TestFormulaFiles::newEmptiesTheEditor()
{
    WriteAll(path("in.zvf"), "p|q\r\n");
    auto window = ShownWindow(path("in.zvf"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: in.zvf"));
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Formula(*window), std::string());
    QCOMPARE(window->EditorControl()->CaretPos(), 0);
    // The outer parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(Panels(*window), (QStringList{"Symbols: 0", "Operators: 0", "Syntax: Empty formula",
                                           "Pos: 0", "File: Untitled.zvf"}));
}

void TestFormulaFiles::startFileReplacesTheSample()
{
    WriteAll(path("start.zvf"), "(p>q)\r\n");
    auto window = ShownWindow(path("start.zvf"));
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(Formula(*window), std::string("(p>q)"));
    // Brackets count neither as symbols nor as operators, but they do take up positions: (p>q) has
    // 2, 1 and 5.
    QCOMPARE(Panels(*window), (QStringList{"Symbols: 2", "Operators: 1", "Syntax: ok", "Pos: 5",
                                           "File: start.zvf"}));
}

namespace {

// A Dialogs that notes, when a box opens, where its parent window stands;
// installed in place of the fixture's fakes while it lives.
class PlacementProbe final : public Dialogs {
public:
    // The initialiser runs before the body, so previous_ holds the Dialogs in use before this one
    // is installed.
    PlacementProbe() : previous_(&Dialogs::Current()) { Dialogs::Install(this); }
    ~PlacementProbe() override { Dialogs::Install(previous_); }

    // Parent state is copied at the moment of the call, because a look at the window afterwards
    // could not tell whether it was already visible then.
    void Message(QWidget *parent, Icon, const QString &, const QString &text) override
    {
        texts << text;
        parentShown = parent && parent->isVisible();
        parentGeometry = parent ? parent->geometry() : QRect();
    }
    bool AskYesNo(QWidget *, const QString &, const QString &) override { return false; }
    SaveAnswer AskSave(QWidget *, const QString &, const QString &) override { return SaveAnswer::Cancel; }
    QString OpenFileName(QWidget *, const FileDialog &) override { return {}; }
    QString SaveFileName(QWidget *, const FileDialog &) override { return {}; }
    void Beep() override {}

    QStringList texts;
    bool parentShown = false;
    QRect parentGeometry;

private:
    // Not owned, only put back, so it has to outlive the probe.
    Dialogs *previous_;
};

} // namespace

void TestFormulaFiles::missingStartFileKeepsTheSample()
{
    const QString missing = path("missing.zvf");
    // Declared before the window and so destroyed after it: the window never outlives the Dialogs
    // it reports to.
    PlacementProbe probe;
    TZorvaneBox window(missing);
    QVERIFY2(probe.texts.isEmpty(), "no box while the window is being built");
    // Shown as the program shows it: the box comes once the window stands
    // in its place, so that it is centred over the window.
    window.show();
    // The test runs no event loop after show(), so the load and its message have to happen within
    // that call.
    QCOMPARE(probe.texts, QStringList{QStringLiteral("Cannot open file ") + missing});
    QVERIFY(probe.parentShown);
    QCOMPARE(probe.parentGeometry, window.geometry());
    QCOMPARE(probe.parentGeometry.size(), QSize(533, 360));
    QCOMPARE(Formula(window), std::string("a&b=b&a"));
    QCOMPARE(Panels(window), (QStringList{"Symbols: 2", "Operators: 3", "Syntax: ok", "Pos: 7",
                                          "File: Untitled.zvf"}));
    // Shown again, the window does not load the file a second time.
    window.hide();
    window.show();
    QCOMPARE(probe.texts.size(), 1);
}

namespace {

// Limits the size of files this process may write (root included) and
// ignores the signal that going past the limit raises.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error
        // that the save can handle. This has to come before the limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit changes. The hard one stays, since a process without privileges
        // could not raise it again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, then the handler, so no write can pass the limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

void TestFormulaFiles::failingSaveKeepsTheOldFile()
{
    WriteAll(path("old.zvf"), "a|b\r\n");
    auto window = ShownWindow(path("old.zvf"));
    // With CR LF this makes 10002 bytes, well over the limit of 1024 set below.
    window->EditorControl()->SetFormula(std::string(10000, 'x'));
    dialogs->fileAnswers << path("old.zvf");
    {
        FileSizeLimit limit(1024); // the write fails part-way
        Command(*window, "Save1")->trigger();
    }
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file ") + path("old.zvf"));
    // The old bytes survive only if the save does not empty the target before the new text is
    // completely written.
    QCOMPARE(ReadAll(path("old.zvf")), QByteArray("a|b\r\n"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"old.zvf"});
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: old.zvf"));
}

void TestFormulaFiles::saveIntoReadOnlyFolderKeepsTheOldFile()
{
    if (geteuid() == 0)
        QSKIP("permissions do not bind root; failingSaveKeepsTheOldFile covers the failure");
    WriteAll(path("old.zvf"), "a|b\r\n");
    auto window = ShownWindow();
    QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
    dialogs->fileAnswers << path("old.zvf") << path("new.zvf");
    Command(*window, "Save1")->trigger();
    Command(*window, "Save1")->trigger();
    // Write permission returns before the checks, because a failed check leaves the test at once
    // and a read-only folder cannot be emptied.
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(dialogs->messages.size(), 2);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file ") + path("old.zvf"));
    QCOMPARE(dialogs->messages[1].text, QStringLiteral("Could not write to file ") + path("new.zvf"));
    QCOMPARE(ReadAll(path("old.zvf")), QByteArray("a|b\r\n"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"old.zvf"});
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: Untitled.zvf"));
}

QTEST_MAIN(TestFormulaFiles)
#include "tst_formula_files.moc"
