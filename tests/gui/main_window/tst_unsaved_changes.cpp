// Nothing lost: the question "Save changes to NAME?" before New, Open, a
// recent file, Exit and closing the window, asked only for a formula changed
// since it was last loaded or saved; the title with the file's name and the
// change mark; the save dialog opened on the formula's file; undo and redo
// of Open and New taking the file panel and the title with them.
#include "file_bytes.h"
#include "folder_fixture.h"
#include "main_window/recent_files.h"
#include "window_fixture.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

using Answer = Dialogs::SaveAnswer;

QString Title(const QString &name)
{
    return name + QStringLiteral(" \u2014 Zorvane Formula");
}

} // namespace

class TestUnsavedChanges : public QObject, private FolderFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveQuestion_data();
    void saveQuestion();
    void titleFollowsTheFileAndItsChanges();
    void saveDialogOpensOnTheFormulasFile();
    void undoAndRedoOfOpenAndNewTakeTheFile();
    void failedOpenKeepsNamingTheFileInTheEditor();

private:
    QString path(const QString &name) const { return folder->filePath(name); }
    // The window with f1.zvf ("a&b") loaded at start; f2.zvf ("c|d") is
    // second in Recent Files.
    void StartWithF1();
    void Trigger(const char *command) { Command(*window, command)->trigger(); }

    QTemporaryDir settings;
    std::unique_ptr<TZorvaneBox> window;
};

void TestUnsavedChanges::initTestCase()
{
    QVERIFY(settings.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ZorvaneTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

void TestUnsavedChanges::init()
{
    QVERIFY(StartFixture());
    QSettings().clear();
}

void TestUnsavedChanges::cleanup()
{
    window.reset();
    StopFixture();
}

void TestUnsavedChanges::StartWithF1()
{
    QVERIFY(WriteAll(path("f1.zvf"), "a&b\r\n"));
    QVERIFY(WriteAll(path("f2.zvf"), "c|d\r\n"));
    RecentFiles::Add(path("f2.zvf"));
    window = ShownWindow(path("f1.zvf"));
    QCOMPARE(Formula(*window), std::string("a&b"));
}

void TestUnsavedChanges::saveQuestion_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo"); // the save dialog's answer; empty: cancelled
    QTest::addColumn<bool>("goesOn");

    for (const char *action : {"new", "open", "recent", "exit", "close"}) {
        auto row = [action](const char *name, bool changed, Answer answer, const char *saveTo, bool goesOn) {
            QTest::addRow("%s, %s", action, name) << QString(action) << changed << int(answer)
                                                  << QString(saveTo) << goesOn;
        };
        row("unchanged", false, Answer::Cancel, "", true);
        row("changed, save", true, Answer::Save, "saved.zvf", true);
        row("changed, save, dialog cancelled", true, Answer::Save, "", false);
        row("changed, save, not written", true, Answer::Save, "no folder/saved.zvf", false);
        row("changed, discard", true, Answer::Discard, "", true);
        row("changed, cancel", true, Answer::Cancel, "", false);
    }
}

void TestUnsavedChanges::saveQuestion()
{
    QFETCH(QString, action);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    StartWithF1();
    if (changed)
        QTest::keyClicks(window->EditorControl(), "|x");
    const std::string before = Formula(*window);
    dialogs->saveAnswer = Answer(answer);
    if (!saveTo.isEmpty())
        dialogs->fileAnswers << path(saveTo);
    else if (answer == int(Answer::Save))
        dialogs->fileAnswers << QString(); // the save dialog cancelled
    dialogs->fileAnswers << path("f2.zvf"); // for Open

    if (action == "new")
        Trigger("New1");
    else if (action == "open")
        Trigger("Open1");
    else if (action == "recent")
        Trigger("RecentFile2");
    else if (action == "exit")
        Trigger("Exit1");
    else
        window->close();

    QCOMPARE(dialogs->saveQuestions, changed ? QStringList{"Save changes to f1.zvf?"} : QStringList());
    const bool saved = answer == int(Answer::Save) && goesOn;
    QCOMPARE(QFile::exists(path("saved.zvf")), saved);
    if (saved)
        QCOMPARE(ReadAll(path("saved.zvf")), QByteArray("a&b|x\r\n"));
    const std::string after = action == "new" ? "" : action == "exit" || action == "close" ? before : "c|d";
    QCOMPARE(Formula(*window), goesOn ? after : before);
    QCOMPARE(window->isVisible(), !(goesOn && (action == "exit" || action == "close")));
}

void TestUnsavedChanges::titleFollowsTheFileAndItsChanges()
{
    StartWithF1();
    QCOMPARE(window->windowTitle(), Title("f1.zvf"));
    QTest::keyClicks(window->EditorControl(), "|x");
    QCOMPARE(window->windowTitle(), Title("f1.zvf*"));
    Trigger("Undo1");
    QCOMPARE(window->windowTitle(), Title("f1.zvf"));
    Trigger("Redo1");
    QCOMPARE(window->windowTitle(), Title("f1.zvf*"));

    dialogs->fileAnswers << path("f3.zvf");
    Trigger("Save1");
    QCOMPARE(window->windowTitle(), Title("f3.zvf"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f3.zvf"));
    Trigger("Exit1"); // nothing to ask about after the save
    QVERIFY(dialogs->saveQuestions.isEmpty());

    window = ShownWindow();
    QCOMPARE(window->windowTitle(), Title("Untitled.zvf"));
    QTest::keyClicks(window->EditorControl(), "x");
    QCOMPARE(window->windowTitle(), Title("Untitled.zvf*"));
    Trigger("New1");
    QCOMPARE(dialogs->saveQuestions, QStringList{"Save changes to Untitled.zvf?"});
    QCOMPARE(window->windowTitle(), Title("Untitled.zvf"));
}

// Save asks for a name every time, starting from the formula's own file.
void TestUnsavedChanges::saveDialogOpensOnTheFormulasFile()
{
    window = ShownWindow();
    Trigger("Save1");
    QCOMPARE(dialogs->lastDialog.selection, QString());
    window.reset();

    StartWithF1();
    Trigger("Save1");
    QCOMPARE(dialogs->saveDialogs.size(), 2);
    QCOMPARE(dialogs->lastDialog.selection, QFileInfo(path("f1.zvf")).absoluteFilePath());
    QCOMPARE(dialogs->lastDialog.title, QStringLiteral("Save zorvane formula to..."));
}

void TestUnsavedChanges::undoAndRedoOfOpenAndNewTakeTheFile()
{
    StartWithF1();
    dialogs->fileAnswers << path("f2.zvf");
    Trigger("Open1");
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f2.zvf"));
    Trigger("New1");
    QCOMPARE(window->windowTitle(), Title("Untitled.zvf"));

    Trigger("Undo1");
    QCOMPARE(Formula(*window), std::string("c|d"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f2.zvf"));
    QCOMPARE(window->windowTitle(), Title("f2.zvf*")); // not the formula last loaded or saved
    Trigger("Undo1");
    QCOMPARE(Formula(*window), std::string("a&b"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f1.zvf"));
    QCOMPARE(window->windowTitle(), Title("f1.zvf*"));

    Trigger("Redo1");
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f2.zvf"));
    Trigger("Redo1");
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: Untitled.zvf"));
    QCOMPARE(window->windowTitle(), Title("Untitled.zvf"));
    QCOMPARE(dialogs->saveQuestions, QStringList()); // each step was taken from a clean formula
}

// A file that cannot be opened changes nothing; one with an illegal symbol
// leaves its valid beginning in the editor, a change of the formula that
// was there, whose file the panel and title go on naming.
void TestUnsavedChanges::failedOpenKeepsNamingTheFileInTheEditor()
{
    StartWithF1();
    QVERIFY(WriteAll(path("bad.zvf"), "c#d\r\n"));
    dialogs->fileAnswers << path("missing.zvf") << path("bad.zvf");

    Trigger("Open1");
    QCOMPARE(Formula(*window), std::string("a&b"));
    QCOMPARE(window->windowTitle(), Title("f1.zvf"));

    Trigger("Open1");
    QCOMPARE(Formula(*window), std::string("c"));
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: f1.zvf"));
    QCOMPARE(window->windowTitle(), Title("f1.zvf*"));
    QCOMPARE(dialogs->messages.size(), 2);

    Trigger("Undo1");
    QCOMPARE(Formula(*window), std::string("a&b"));
    QCOMPARE(window->windowTitle(), Title("f1.zvf"));
}

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsaved_changes.moc"
