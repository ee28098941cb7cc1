// The All Combinations window's Save when the file cannot be written: a
// read-only folder, a read-only file, a folder that vanishes while the save
// dialog is open, a disk that fills up part-way. Each sounds the beep, then
// shows "Could not write to file " and the path with the error icon; an
// earlier file keeps every byte, no temporary file is left behind, and the
// window stays open.
#include "file_bytes.h"
#include "file_size_limit.h"
#include "save_fault_fixture.h"
#include "table_fixture.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray OldBytes("Value,p,\r\nTrue,T\r\nFalse,F\r\n");

} // namespace

class TestCsvSaveFaults : public QObject, private SaveFaultFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(StartFixture());
        box = std::make_unique<TCombinationBox>();
    }
    void cleanup()
    {
        box.reset();
        StopFixture();
    }

    void refusedByPermissions_data();
    void refusedByPermissions();
    void folderVanishesBeforeTheWrite();
    void diskFillsUp_data();
    void diskFillsUp();

private:
    void ShowWholeTable(const std::string &formula);
    void ExpectRefused(const QString &path);

    std::unique_ptr<TCombinationBox> box;
};

void TestCsvSaveFaults::ShowWholeTable(const std::string &formula)
{
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
}

void TestCsvSaveFaults::ExpectRefused(const QString &path)
{
    QCOMPARE(dialogs->events, (QStringList{"beep", QStringLiteral("message: Could not write to file ") + path}));
    QCOMPARE(fake->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(fake->messages[0].title, QStringLiteral("Error"));
    QVERIFY(box->isVisible());
}

void TestCsvSaveFaults::refusedByPermissions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileReadOnly");
    QTest::newRow("read-only folder, file exists") << "old.csv" << true << false;
    QTest::newRow("read-only folder, new file") << "new.csv" << true << false;
    QTest::newRow("read-only file") << "old.csv" << false << true;
}

void TestCsvSaveFaults::refusedByPermissions()
{
    if (RunningAsRoot()) { // root writes anyway: the check runs as nobody
        QCOMPARE(RunAsNobody(QTest::currentTestFunction(), QTest::currentDataTag()), 0);
        return;
    }
    QFETCH(QString, target);
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, fileReadOnly);

    const QString old = folder->filePath(QStringLiteral("old.csv"));
    QVERIFY(WriteAll(old, OldBytes));
    if (fileReadOnly) QVERIFY(QFile::setPermissions(old, QFile::ReadOwner));
    if (folderReadOnly) QVERIFY(QFile::setPermissions(folder->path(), ReadOnlyFolder));
    ShowWholeTable("a&b|c");
    const QString path = folder->filePath(target);
    fake->fileAnswers << path;
    box->Save1()->trigger();

    ExpectRefused(path);
    QCOMPARE(ReadAll(old), OldBytes);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});
}

// The folder goes after the dialog chose the path and before the write; it
// must not come back, and nothing is written anywhere else.
void TestCsvSaveFaults::folderVanishesBeforeTheWrite()
{
    const QString sub = folder->filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/old.csv");
    QVERIFY(WriteAll(path, OldBytes));
    ShowWholeTable("a&b|c");
    fake->fileAnswers << path;
    dialogs->afterSaveDialog = [sub](const QString &) { QDir(sub).removeRecursively(); };
    box->Save1()->trigger();

    ExpectRefused(path);
    QVERIFY(!QFileInfo::exists(sub));
    QVERIFY(QDir(folder->path()).isEmpty());
}

// The table's file is larger than the room left; where the write fails (in
// the first piece, in a later one, or only when the last bytes are flushed)
// must not matter.
void TestCsvSaveFaults::diskFillsUp_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("room"); // bytes a file may hold
    QTest::newRow("no room at all") << "a&b" << 0;
    QTest::newRow("small table, its last bytes") << "a&b|c" << 40;
    QTest::newRow("large table, part-way") << QString::fromStdString(ManyVariables(16)) << (1 << 20);
}

void TestCsvSaveFaults::diskFillsUp()
{
    QFETCH(QString, formula);
    QFETCH(int, room);

    const QString path = folder->filePath(QStringLiteral("old.csv"));
    QVERIFY(WriteAll(path, OldBytes));
    ShowWholeTable(formula.toStdString());
    fake->fileAnswers << path;
    {
        FileSizeLimit limit(static_cast<rlim_t>(room));
        box->Save1()->trigger();
    }
    ExpectRefused(path);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ReadAll(path), OldBytes);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});

    // With room again the same save works.
    fake->fileAnswers << path;
    box->Save1()->trigger();
    QCOMPARE(dialogs->events.size(), 2);
    const QByteArray saved = ReadAll(path);
    QVERIFY(saved.startsWith("Value,a,"));
    QCOMPARE(static_cast<std::uint64_t>(saved.count('\n')), Model(*box).ComputedRows() + 1);
}

QTEST_MAIN(TestCsvSaveFaults)
#include "tst_csv_save_faults.moc"
