// The main window's Save when the file cannot be written: a new file in a
// read-only folder, a read-only file, a folder that vanishes while the save
// dialog is open. Each shows "Could not write to file " and the path with the
// error icon, keeps an earlier file byte for byte, leaves no temporary file
// behind and leaves the file panel as it was. A writable file in a read-only
// folder is overwritten in place. (A full disk: tst_formula_files.)
#include "file_bytes.h"
#include "save_fault_fixture.h"
#include "unprivileged.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray OldBytes("p>q\r\n");

} // namespace

class TestFormulaSaveFaults : public QObject, private SaveFaultFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(StartFixture()); }
    void cleanup() { StopFixture(); }

    void refusedByPermissions_data();
    void refusedByPermissions();
    void readOnlyFolderOverwritesInPlace();
    void folderVanishesBeforeTheWrite();

private:
    void ExpectRefused(const TZorvaneBox &window, const QString &path, const QStringList &panelsBefore);
};

void TestFormulaSaveFaults::ExpectRefused(const TZorvaneBox &window, const QString &path,
                                          const QStringList &panelsBefore)
{
    QCOMPARE(dialogs->events, QStringList{QStringLiteral("message: Could not write to file ") + path});
    QCOMPARE(fake->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(fake->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(Panels(window), panelsBefore);
    QVERIFY(window.isVisible());
}

void TestFormulaSaveFaults::refusedByPermissions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileReadOnly");
    QTest::newRow("read-only folder, new file") << "new.zvf" << true << false;
    QTest::newRow("read-only file") << "old.zvf" << false << true;
}

void TestFormulaSaveFaults::refusedByPermissions()
{
    if (RunningAsRoot()) { // root writes anyway: the check runs as nobody
        QCOMPARE(RunAsNobody(QTest::currentTestFunction(), QTest::currentDataTag()), 0);
        return;
    }
    QFETCH(QString, target);
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, fileReadOnly);

    const QString old = folder->filePath(QStringLiteral("old.zvf"));
    QVERIFY(WriteAll(old, OldBytes));
    if (fileReadOnly) QVERIFY(QFile::setPermissions(old, QFile::ReadOwner));
    if (folderReadOnly) QVERIFY(QFile::setPermissions(folder->path(), ReadOnlyFolder));
    auto window = ShownWindow();
    window->EditorControl()->SetFormula("a&b|c");
    const QStringList before = Panels(*window);
    const QString path = folder->filePath(target);
    fake->fileAnswers << path;
    Command(*window, "Save1")->trigger();

    ExpectRefused(*window, path, before);
    QCOMPARE(ReadAll(old), OldBytes);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.zvf"});
    QCOMPARE(Formula(*window), std::string("a&b|c"));
}

// No temporary file can be made beside the old one; the old file itself
// takes the new text.
void TestFormulaSaveFaults::readOnlyFolderOverwritesInPlace()
{
    if (RunningAsRoot()) { // root writes anyway: the check runs as nobody
        QCOMPARE(RunAsNobody(QTest::currentTestFunction()), 0);
        return;
    }
    const QString path = folder->filePath(QStringLiteral("old.zvf"));
    QVERIFY(WriteAll(path, OldBytes));
    QVERIFY(QFile::setPermissions(folder->path(), ReadOnlyFolder));
    auto window = ShownWindow();
    window->EditorControl()->SetFormula("a&b|c");
    fake->fileAnswers << path;
    Command(*window, "Save1")->trigger();

    QVERIFY(dialogs->events.isEmpty());
    QCOMPARE(ReadAll(path), QByteArray("a&b|c\r\n"));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.zvf"});
    QCOMPARE(Panel(*window, 4), QStringLiteral("File: old.zvf"));
}

// The folder goes after the dialog chose the path and before the write; it
// must not come back, and nothing is written anywhere else.
void TestFormulaSaveFaults::folderVanishesBeforeTheWrite()
{
    const QString sub = folder->filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/old.zvf");
    QVERIFY(WriteAll(path, OldBytes));
    auto window = ShownWindow(path);
    const QStringList before = Panels(*window);
    fake->fileAnswers << path;
    dialogs->afterSaveDialog = [sub](const QString &) { QDir(sub).removeRecursively(); };
    Command(*window, "Save1")->trigger();

    ExpectRefused(*window, path, before);
    QVERIFY(!QFileInfo::exists(sub));
    QVERIFY(QDir(folder->path()).isEmpty());
}

QTEST_MAIN(TestFormulaSaveFaults)
#include "tst_formula_save_faults.moc"
