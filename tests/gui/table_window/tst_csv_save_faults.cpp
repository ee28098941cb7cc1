// The All Combinations window's Save when the file cannot or must not be
// written: a new file in a read-only folder, a read-only file, a folder that
// vanishes while the save dialog is open, a file larger than the free space,
// a disk that fills up part-way, a save cancelled in its progress window.
// Each failure sounds the beep, then shows "Could not write to file " and the
// path with the error icon; an earlier file keeps every byte, no temporary
// file is left behind, and the window stays open. A writable file in a
// read-only folder is overwritten in place.
#include "file_bytes.h"
#include "file_size_limit.h"
#include "save_fault_fixture.h"
#include "table_fixture.h"
#include "table_window/csv_file.h"
#include "table_window/save_progress.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const QByteArray OldBytes("Value,p,\r\nTrue,T\r\nFalse,F\r\n");
// The table of "a&b|c": 14 bytes of header, 5 true rows of 12, 3 false of 13.
const QByteArray SmallTable("Value,a,b,c,\r\nTrue,T,T,T\r\nTrue,T,T,F\r\nTrue,T,F,T\r\nFalse,T,F,F\r\n"
                            "True,F,T,T\r\nFalse,F,T,F\r\nTrue,F,F,T\r\nFalse,F,F,F\r\n");

// While it lives, every folder has this much free space.
class FreeSpace {
public:
    explicit FreeSpace(std::uint64_t bytes)
        : previous_(SetDiskSpaceQuery([bytes](const QString &) { return std::optional(bytes); }))
    {
    }
    ~FreeSpace() { SetDiskSpaceQuery(previous_); }
    FreeSpace(const FreeSpace &) = delete;
    FreeSpace &operator=(const FreeSpace &) = delete;

private:
    DiskSpaceQuery previous_;
};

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
    void readOnlyFolderOverwritesInPlace();
    void folderVanishesBeforeTheWrite();
    void notEnoughFreeSpace_data();
    void notEnoughFreeSpace();
    void diskFillsUp_data();
    void diskFillsUp();
    void cancelKeepsTheOldFile_data();
    void cancelKeepsTheOldFile();

private:
    void ShowWholeTable(const std::string &formula);
    void SaveAndWait(const QString &path);
    void ExpectRefused(const QString &path, const QString &reason = {});

    std::unique_ptr<TCombinationBox> box;
};

void TestCsvSaveFaults::ShowWholeTable(const std::string &formula)
{
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
}

// Saves through the Save command and waits until a save on the worker, if
// any, is over.
void TestCsvSaveFaults::SaveAndWait(const QString &path)
{
    fake->fileAnswers << path;
    box->Save1()->trigger();
    QVERIFY(QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000));
}

// REASON, when given, is the message's second line.
void TestCsvSaveFaults::ExpectRefused(const QString &path, const QString &reason)
{
    const QString text = QStringLiteral("Could not write to file ") + path
                         + (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason);
    QCOMPARE(dialogs->events, (QStringList{"beep", QStringLiteral("message: ") + text}));
    QCOMPARE(fake->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(fake->messages[0].title, QStringLiteral("Error"));
    QVERIFY(box->isVisible());
}

void TestCsvSaveFaults::refusedByPermissions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileReadOnly");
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

// No temporary file can be made beside the old one; the old file itself
// takes the table, and its bytes count as room for it.
void TestCsvSaveFaults::readOnlyFolderOverwritesInPlace()
{
    if (RunningAsRoot()) { // root writes anyway: the check runs as nobody
        QCOMPARE(RunAsNobody(QTest::currentTestFunction()), 0);
        return;
    }
    const QString path = folder->filePath(QStringLiteral("old.csv"));
    QVERIFY(WriteAll(path, OldBytes));
    QVERIFY(QFile::setPermissions(folder->path(), ReadOnlyFolder));
    ShowWholeTable("a&b|c");
    const FreeSpace free(static_cast<std::uint64_t>(SmallTable.size() - OldBytes.size()));
    SaveAndWait(path);

    QVERIFY(dialogs->events.isEmpty());
    QCOMPARE(ReadAll(path), SmallTable);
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

// The file's exact size is weighed against the free space before anything is
// written. An old file that the new one replaces still takes its room until
// the new one is complete.
void TestCsvSaveFaults::notEnoughFreeSpace_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<int>("free");
    QTest::addColumn<bool>("fits");
    const int size = static_cast<int>(SmallTable.size());
    QTest::newRow("a new file, one byte short") << false << size - 1 << false;
    QTest::newRow("a new file, exactly enough") << false << size << true;
    QTest::newRow("an old file's bytes are no room") << true << size - 1 << false;
    QTest::newRow("an old file, exactly enough") << true << size << true;
}

void TestCsvSaveFaults::notEnoughFreeSpace()
{
    QFETCH(bool, oldFile);
    QFETCH(int, free);
    QFETCH(bool, fits);

    const QString path = folder->filePath(QStringLiteral("old.csv"));
    if (oldFile) QVERIFY(WriteAll(path, OldBytes));
    ShowWholeTable("a&b|c");
    const FreeSpace space(static_cast<std::uint64_t>(free));
    SaveAndWait(path);

    if (fits) {
        QVERIFY(dialogs->events.isEmpty());
        QCOMPARE(ReadAll(path), SmallTable);
        return;
    }
    ExpectRefused(path, QStringLiteral("The file needs %1 bytes, but only %2 bytes are free.")
                            .arg(SmallTable.size()).arg(free));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
             oldFile ? QStringList{"old.csv"} : QStringList{});
    if (oldFile) QCOMPARE(ReadAll(path), OldBytes);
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
    QTest::newRow("table saved by the worker, part-way")
        << QString::fromStdString(ManyVariables(20)) << (8 << 20);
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
        SaveAndWait(path);
    }
    ExpectRefused(path);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(ReadAll(path), OldBytes);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});

    // With room again the same save works.
    SaveAndWait(path);
    QCOMPARE(dialogs->events.size(), 2);
    const QByteArray saved = ReadAll(path);
    QVERIFY(saved.startsWith("Value,a,"));
    QCOMPARE(static_cast<std::uint64_t>(saved.count('\n')), Model(*box).ComputedRows() + 1);
}

// A table of some 400 MB, written by the worker: cancelled at once or once
// its first bytes are out, by the Cancel button or by Escape.
void TestCsvSaveFaults::cancelKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("afterFirstBytes");
    QTest::addColumn<bool>("escape");
    QTest::newRow("at once, Cancel") << false << false;
    QTest::newRow("at once, Escape") << false << true;
    QTest::newRow("after the first bytes, Cancel") << true << false;
}

void TestCsvSaveFaults::cancelKeepsTheOldFile()
{
    QFETCH(bool, afterFirstBytes);
    QFETCH(bool, escape);

    const QString path = folder->filePath(QStringLiteral("old.csv"));
    QVERIFY(WriteAll(path, OldBytes));
    ShowWholeTable(ManyVariables(23));
    fake->fileAnswers << path;
    box->Save1()->trigger();
    TSaveProgress *progress = box->SaveProgress();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    if (afterFirstBytes)
        QVERIFY(QTest::qWaitFor([progress] { return progress->findChild<QProgressBar *>()->value() > 0; }, 10000));
    if (escape)
        QTest::keyClick(progress, Qt::Key_Escape);
    else
        progress->CancelButton()->click();
    QVERIFY(QTest::qWaitFor([this] { return !box->SaveProgress(); }, 10000));

    QVERIFY(dialogs->events.isEmpty());
    QCOMPARE(ReadAll(path), OldBytes);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.csv"});
    QVERIFY(box->isVisible());
}

QTEST_MAIN(TestCsvSaveFaults)
#include "tst_csv_save_faults.moc"
