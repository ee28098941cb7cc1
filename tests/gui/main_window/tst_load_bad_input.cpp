// Files that are no formula files, opened through Open and named on the
// command line: a directory, a FIFO, an endless device, an unreadable file,
// random bytes, and a single line of 100 MB, valid and invalid. Each gets its
// message, nothing hangs, and the window stays usable: the editor still takes
// keys. The huge loads print how long they, a keystroke and a repaint take.
#include "folder_fixture.h"
#include "files/formula_file.h"
#include "random_formula.h"
#include "unprivileged.h"
#include "window_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Sample = QStringLiteral("a&b=b&a");
const QString CannotOpen = QStringLiteral("Cannot open file ");

enum class Via { Open, CommandLine };

// The huge line: 100 MB, or 10 MB under a sanitizer, which makes each
// symbol some ten times dearer and finds the same faults in the smaller file.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int HugeLineRepeats = 2'500'000;
#else
constexpr int HugeLineRepeats = 25'000'000;
#endif

// A writer for a FIFO that looks, for a few seconds, for a reader waiting
// at the other end, and gives it one symbol: a loader that waits for a
// writer is then released (and the test sees that it waited) instead of
// hanging the test.
class FifoRescue {
public:
    explicit FifoRescue(const QString &path) : path_(QFile::encodeName(path).toStdString())
    {
        worker_ = std::thread([this] { Run(); });
    }
    ~FifoRescue()
    {
        stop_ = true;
        worker_.join();
    }
    bool ReaderWasWaiting() const { return rescued_; }

private:
    void Run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); // fails while no reader
            if (fd >= 0) {
                rescued_ = ::write(fd, "a", 1) == 1;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread worker_;
};

} // namespace

Q_DECLARE_METATYPE(Via)

class TestLoadBadInput : public QObject, private FolderFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(StartFixture()); }
    void cleanup() { StopFixture(); }

    void cannotOpen_data();
    void cannotOpen();
    void randomBytes_data();
    void randomBytes();
    void hundredMegabyteLine_data();
    void hundredMegabyteLine();

private:
    std::unique_ptr<TZorvaneBox> Load(const QString &path, Via via);
    void ExpectTakesKeys(TZorvaneBox &window);
};

// The window after loading Path the given way (the sample formula before).
std::unique_ptr<TZorvaneBox> TestLoadBadInput::Load(const QString &path, Via via)
{
    if (via == Via::CommandLine) return ShownWindow(path);
    auto window = ShownWindow();
    dialogs->fileAnswers << path;
    Command(*window, "Open1")->trigger();
    return window;
}

// A typed symbol lands at the caret.
void TestLoadBadInput::ExpectTakesKeys(TZorvaneBox &window)
{
    TZorvaneText *editor = window.EditorControl();
    const int count = editor->Count(), caret = editor->CaretPos();
    QTest::keyClick(editor, Qt::Key_Z, Qt::NoModifier);
    QCOMPARE(editor->Count(), count + 1);
    QCOMPARE(editor->SymbolAt(caret), 'z');
    QCOMPARE(Panel(window, 3), QStringLiteral("Pos: %1").arg(caret + 1));
}

void TestLoadBadInput::cannotOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Via>("via");
    for (const char *kind : {"directory", "FIFO", "endless device", "unreadable file"}) {
        QTest::addRow("%s, Open", kind) << kind << Via::Open;
        QTest::addRow("%s, command line", kind) << kind << Via::CommandLine;
    }
}

// "Cannot open file " and the path; the editor and the panels stay as they were.
void TestLoadBadInput::cannotOpen()
{
    QFETCH(QString, kind);
    QFETCH(Via, via);
    if (kind == QLatin1String("unreadable file") && RunningAsRoot()) { // root reads anyway
        QCOMPARE(RunAsNobody(QTest::currentTestFunction(), QTest::currentDataTag()), 0);
        return;
    }
    QString path = folder->filePath(QStringLiteral("in.zvf"));
    std::unique_ptr<FifoRescue> rescue;
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("FIFO")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        rescue = std::make_unique<FifoRescue>(path);
    } else if (kind == QLatin1String("endless device")) {
        path = QStringLiteral("/dev/zero");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a|b\r\n") == 5);
        file.close();
        QVERIFY(file.setPermissions(QFile::WriteOwner));
    }

    const auto window = Load(path, via);
    if (rescue) {
        const bool waited = rescue->ReaderWasWaiting();
        rescue.reset();
        QVERIFY2(!waited, "the loader waited for a writer at the FIFO");
    }
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].text, CannotOpen + path);
    QCOMPARE(QString::fromStdString(Formula(*window)), Sample);
    QCOMPARE(Panels(*window), (QStringList{"Symbols: 2", "Operators: 3", "Syntax: ok", "Pos: 7",
                                           "File: Untitled.zvf"}));
    ExpectTakesKeys(*window);
}

void TestLoadBadInput::randomBytes_data()
{
    QTest::addColumn<Via>("via");
    QTest::addColumn<int>("size");
    QTest::newRow("4 KB, Open") << Via::Open << 4096;
    QTest::newRow("64 KB, command line") << Via::CommandLine << 65536;
}

// Any bytes at all: the editor keeps the joined text's valid beginning and
// says why it stopped (or, should every byte be fine, loads the file).
void TestLoadBadInput::randomBytes()
{
    QFETCH(Via, via);
    QFETCH(int, size);
    const std::uint64_t seed = TestSeed();
    qInfo("seed %llu (ZORVANE_SEED repeats it)", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes) byte = static_cast<char>(random.Pick(256));
    const QString path = folder->filePath(QStringLiteral("noise.zvf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    const auto window = Load(path, via);
    const std::string text = JoinFormulaLines(std::string_view(bytes.constData(), bytes.size()));
    std::size_t valid = 0;
    while (valid < text.size() && FormulaAlphabet.contains(text[valid])) ++valid;
    QCOMPARE(Formula(*window), text.substr(0, valid));
    if (valid < text.size()) {
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, QString::fromLatin1(IllegalFileMessage));
        QCOMPARE(window->EditorControl()->CaretPos(), 0);
        QCOMPARE(Panel(*window, 4), QStringLiteral("File: Untitled.zvf"));
    } else {
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(Panel(*window, 4), QStringLiteral("File: noise.zvf"));
    }
    ExpectTakesKeys(*window);
}

void TestLoadBadInput::hundredMegabyteLine_data()
{
    QTest::addColumn<Via>("via");
    QTest::addColumn<bool>("tabAtTheEnd");
    QTest::newRow("valid, Open") << Via::Open << false;
    QTest::newRow("a tab at the very end, Open") << Via::Open << true;
}

// "a&b|" 25 million times and "c": one line of 100,000,001 symbols, 3
// distinct ones and 50 million operators; optionally a tab after it. The
// editor paints only its visible rows, so drawing it stays quick.
void TestLoadBadInput::hundredMegabyteLine()
{
    QFETCH(Via, via);
    QFETCH(bool, tabAtTheEnd);
    constexpr int Repeats = HugeLineRepeats;
    constexpr int Symbols = 4 * Repeats + 1;
    const QString path = folder->filePath(QStringLiteral("big.zvf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray chunk = QByteArray("a&b|").repeated(1 << 20);
        for (int written = 0; written < Repeats; written += 1 << 20)
            QVERIFY(file.write(chunk.constData(), 4 * qint64(std::min(1 << 20, Repeats - written))) > 0);
        QVERIFY(file.write(tabAtTheEnd ? "c\t" : "c") > 0);
    }

    QElapsedTimer clock;
    clock.start();
    const auto window = Load(path, via);
    const qint64 loadMs = clock.elapsed();
    TZorvaneText *editor = window->EditorControl();
    QCOMPARE(editor->Count(), Symbols);
    QCOMPARE(editor->SymbolAt(Symbols - 1), 'c');
    const QString counts = QStringLiteral("Operators: %1").arg(2 * Repeats);
    if (tabAtTheEnd) {
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, QString::fromLatin1(IllegalFileMessage));
        QCOMPARE(Panels(*window), (QStringList{"Symbols: 3", counts, "Syntax: ok", "Pos: 0", "File: Untitled.zvf"}));
    } else {
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(Panels(*window), (QStringList{"Symbols: 3", counts, "Syntax: ok",
                                               QStringLiteral("Pos: %1").arg(Symbols), "File: big.zvf"}));
    }

    clock.restart();
    const QImage drawn = editor->grab().toImage();
    const qint64 repaintMs = clock.elapsed();
    QVERIFY(!drawn.isNull());
    clock.restart();
    ExpectTakesKeys(*window);
    const qint64 keyMs = clock.elapsed();
    qInfo("%d symbols: load %lld ms, repaint %lld ms, keystroke %lld ms", Symbols, static_cast<long long>(loadMs),
          static_cast<long long>(repaintMs), static_cast<long long>(keyMs));
}

QTEST_MAIN(TestLoadBadInput)
#include "tst_load_bad_input.moc"
