// The All Combinations window: its layout, keys and names, the table's
// columns and row order, the verdict line (numbers grouped, the first false
// row, the note on an ignored rest) and a width that it never widens,
// formulas that fail in the evaluator, closing while rows still arrive, a
// fresh table on every showing, Go to Row and the first false row far ahead
// of the computing, and Save, at once for a small file and on a worker
// behind a progress window for a large one; the step columns after the
// variables, Copy of the selection or of every row, and Export in every
// table format, by suffix or by the chosen file type.
#include "cli.h"
#include "fake_dialogs.h"
#include "table_fixture.h"
#include "table_window/save_progress.h"

#include "table_window/csv_file.h"
#include "table_window/window_texts.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

std::string Joined(int count, char op)
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(1, names[0]);
    for (int i = 1; i < count; ++i) {
        text += op;
        text += names[static_cast<std::size_t>(i)];
    }
    return text;
}

// 20 pairs joined like F1 in the variable order a..t, u..N, where its BDD
// outgrows the node cap: the count stays unknown.
std::string UncountableFormula()
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    std::string text = "(";
    text += Joined(40, '&');
    text += ")&a";
    for (int i = 0; i < 20; ++i) {
        const char pair[] = {'|', '(', names[i], '&', names[i + 20], ')', '\0'};
        text += pair;
    }
    return text;
}

QString ManyVariablesQ(int count)
{
    return QString::fromStdString(ManyVariables(count));
}

QList<QByteArray> SplitBy(const QByteArray &text, const QByteArray &separator)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from)) >= 0; from = at + separator.size())
        parts << text.mid(from, at - from);
    return parts << text.mid(from);
}

// TEXT, a table as zorvane-cli writes it with STEPS step columns after the
// value, with the step columns moved after the VARIABLES, as the window has
// them: in each line of the header and of the rows, in the format's shape.
QByteArray StepsLast(const QByteArray &text, TableFormat format, int steps, int variables)
{
    struct Shape {
        QByteArray prefix, separator, suffix;
    };
    const std::map<TableFormat, std::vector<Shape>> shapes{
        {TableFormat::Csv, {{"", ",", ",\r"}, {"", ",", "\r"}}},
        {TableFormat::Tsv, {{"", "\t", ""}}},
        {TableFormat::Markdown, {{"| ", " | ", " |"}}},
        {TableFormat::Latex, {{"", " & ", " \\\\"}}},
        {TableFormat::Html, {{"<tr><th>", "</th><th>", "</th></tr>"}, {"<tr><td>", "</td><td>", "</td></tr>"}}},
        {TableFormat::Json, {{"[", ", ", "],"}, {"[", ", ", "]"}}},
    };
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        for (const Shape &shape : shapes.at(format)) {
            if (!line.startsWith(shape.prefix) || !line.endsWith(shape.suffix)) continue;
            const qsizetype innerSize = line.size() - shape.prefix.size() - shape.suffix.size();
            const QByteArray inner = line.mid(shape.prefix.size(), innerSize);
            const QList<QByteArray> fields = SplitBy(inner, shape.separator);
            if (fields.size() != 1 + steps + variables) continue;
            const QList<QByteArray> moved = QList<QByteArray>{fields[0]} + fields.mid(1 + steps) + fields.mid(1, steps);
            line = shape.prefix + moved.join(shape.separator) + shape.suffix;
            break;
        }
    }
    return lines.join('\n');
}

} // namespace

class TestCombinationBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowLayout();
    void accessKeysAndNames();
    void escapeCloses();
    void tabReachesEveryButton();
    void numbersInWords_data();
    void numbersInWords();
    void widthDoesNotGrowWithTheVerdict();
    void readNoteBesideTheVerdict_data();
    void readNoteBesideTheVerdict();
    void readNoteReadableOnAnyPalette_data();
    void readNoteReadableOnAnyPalette();
    void goToRow_data();
    void goToRow();
    void sampleTable();
    void rowOrder_data();
    void rowOrder();
    void verdictWhenComplete_data();
    void verdictWhenComplete();
    void verdictLongBeforeTheTable_data();
    void verdictLongBeforeTheTable();
    void firstFalseRowButton_data();
    void firstFalseRowButton();
    void closingStopsTheSolver();
    void evaluatorFailureGivesColumnsAndNoRows_data();
    void evaluatorFailureGivesColumnsAndNoRows();
    void emptyFormulaStartsNoThread();
    void reshowStartsFromAnEmptyTable();
    void closingWhileRowsArriveStopsAtOnce();
    void aFullPageIsRefreshedAFewTimesASecond();
    void saveWritesTheWholeTable_data();
    void saveWritesTheWholeTable();
    void saveEqualsTheCommandLineTable_data();
    void saveEqualsTheCommandLineTable();
    void saveAfterAStopWritesTheRowsShown();
    void saveOfAFailedTableWritesTheHeaderOnly();
    void cancelledSaveWritesNothing();
    void failingSaveBeepsAndNamesThePath();
    void stepColumnsFollowTheToggle();
    void saveWithStepsWritesTheColumnsAsShown();
    void copyPutsRowsOnTheClipboard_data();
    void copyPutsRowsOnTheClipboard();
    void copyOfManyRowsAsksFirst_data();
    void copyOfManyRowsAsksFirst();
    void selectAllThenCopy();
    void copyOfTooMuchTextIsRefused();
    void exportEqualsTheCommandLineTable_data();
    void exportEqualsTheCommandLineTable();
    void exportByFileType_data();
    void exportByFileType();
    void exportThroughQtsDialog_data();
    void exportThroughQtsDialog();
    void exportTooLargeForTheDiskIsRefused();

private:
    QByteArray SaveTo(const QString &name);
    QByteArray ExportTo(const QString &name);
    QByteArray CliTable(const std::string &formula, const std::vector<std::string> &options);

    bool progressShown = false; // by the last SaveTo, when its command returned

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TCombinationBox> box;
    std::unique_ptr<QTemporaryDir> dir;
};

// Numbers grouped as in English, whatever the machine's locale.
void TestCombinationBox::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCombinationBox::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    box = std::make_unique<TCombinationBox>();
    dir = std::make_unique<QTemporaryDir>();
}

void TestCombinationBox::cleanup()
{
    box.reset();
    dialogs.reset();
    dir.reset();
}

// Saves through the Save command into the temporary folder and waits until a
// save on the worker, if any, is over; the file's bytes. Notes whether a
// progress window showed.
QByteArray TestCombinationBox::SaveTo(const QString &name)
{
    const QString path = dir->filePath(name);
    dialogs->fileAnswers << path;
    box->Save1()->trigger();
    progressShown = box->SaveProgress() && box->SaveProgress()->isVisible();
    if (!QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000)) return "<still saving>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void TestCombinationBox::windowLayout()
{
    QCOMPARE(box->windowTitle(), QStringLiteral("All Combinations"));
    QCOMPARE(box->size(), QSize(696, 480));
    QVERIFY(!(box->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    const auto *bar = box->findChild<QMenuBar *>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    QStringList captions;
    for (const QAction *action : bar->actions()) {
        QVERIFY(!action->menu());
        QVERIFY(action == box->Copy1() || action == box->GoToRow1() || action->shortcut().isEmpty());
        captions << action->text();
    }
    QCOMPARE(captions, (QStringList{"&Save", "&Export", "C&opy All Rows", "S&teps", "&Go to Row...", "&Close"}));
    QCOMPARE(box->Copy1()->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(box->GoToRow1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QCOMPARE(box->SelectAll1()->shortcut(), QKeySequence(QKeySequence::SelectAll));
    QVERIFY(box->Steps1()->isCheckable());
    QVERIFY(!box->Steps1()->isChecked());
    const QTableView *table = box->ResultList()->Table();
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

namespace {

// The access key of a caption ("C&opy" gives "o"), or "" for none.
QString AccessKey(const QString &caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at < 0 || at + 1 >= caption.size() ? QString() : caption.mid(at + 1, 1).toLower();
}

QString AccessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
}

} // namespace

// Every command and button has an access key of its own, whatever Copy says,
// and every control a name that a screen reader reads.
void TestCombinationBox::accessKeysAndNames()
{
    ShowFor(*box, "a|b");
    QVERIFY(WaitForWholeTable(*box));
    QStringList keys;
    for (const QAction *action : box->findChild<QMenuBar *>()->actions()) keys << AccessKey(action->text());
    for (const QPushButton *button : box->findChildren<QPushButton *>()) keys << AccessKey(button->text());
    keys.sort();
    QCOMPARE(keys, (QStringList{"c", "e", "f", "g", "o", "s", "t"}));
    box->ResultList()->GoToRow(1);
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy Selected Row"));
    box->ResultList()->SelectAll();
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy 4 Selected Rows"));
    const QList<QWidget *> controls{box->ResultList()->Table(), box->ResultList()->Scroller(), box->FirstFalseBtn(),
                                    box->findChild<QMenuBar *>()};
    for (QWidget *control : controls)
        QVERIFY2(!AccessibleName(control).isEmpty(), qPrintable(control->objectName()));
    QCOMPARE(AccessibleName(box->FirstFalseBtn()), QStringLiteral("Go to the first false row"));
    QCOMPARE(AccessibleName(box->ResultList()->Table()), QStringLiteral("Truth table"));
}

// Escape closes the window as Close does: the thread stops with it.
void TestCombinationBox::escapeCloses()
{
    ShowFor(*box, ManyVariables(40));
    QVERIFY(box->Thread());
    box->ResultList()->Table()->setFocus();
    QTest::keyClick(box->ResultList()->Table(), Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QVERIFY(!box->Thread());
    QVERIFY(!box->Judging());
}

// Tab goes from the table to every button and back to the table.
void TestCombinationBox::tabReachesEveryButton()
{
    ShowFor(*box, "a|b");
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTRY_VERIFY_WITH_TIMEOUT(box->FirstFalseBtn()->isEnabled(), 10000);
    QTableView *table = box->ResultList()->Table();
    table->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(table->hasFocus());
    QList<QWidget *> visited;
    for (int i = 0; i < 10 && (visited.isEmpty() || QApplication::focusWidget() != table); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited.last(), table);
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (button->isVisible() && button->isEnabled())
            QVERIFY2(visited.contains(button), qPrintable(button->text()));
    QCOMPARE(visited.size(), 2); // the button, then the table again
}

// Numbers grouped by the locale, sizes in their units with the exact
// bytes, rows by number and values, and row numbers as typed.
void TestCombinationBox::numbersInWords_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    const TableEngine engine("a&b|c", "abc");
    QTest::newRow("2^62") << Grouped(std::uint64_t{1} << 62) << "4,611,686,018,427,387,904";
    QTest::newRow("small number") << Grouped(999) << "999";
    QTest::newRow("bytes") << SizeText(512) << "512 bytes";
    QTest::newRow("a kilobyte") << SizeText(1000) << "1.0 KB (1,000 bytes)";
    QTest::newRow("almost a megabyte") << SizeText(999999) << "1.0 MB (999,999 bytes)";
    QTest::newRow("gigabytes") << SizeText(1234567890) << "1.2 GB (1,234,567,890 bytes)";
    QTest::newRow("first row") << RowText(engine, 0) << "1 (a=T b=T c=T)";
    QTest::newRow("last row") << RowText(engine, 7) << "8 (a=F b=F c=F)";
    QTest::newRow("unknown count")
        << VerdictText({std::uint64_t{1} << 62, std::nullopt, 5, 0, {}})
        << "True in an unknown number of the 4,611,686,018,427,387,904 rows";
    QTest::newRow("count") << VerdictText({1024, 1000, 5, 0, {}}) << "True in 1,000 of 1,024 rows";
    const auto typed = [](const char *text, std::uint64_t rows) {
        const std::optional<std::uint64_t> row = RowOfNumber(QString::fromLatin1(text), rows);
        return row ? QString::number(*row) : QStringLiteral("none");
    };
    QTest::newRow("row 1") << typed("1", 16) << "0";
    QTest::newRow("the last row") << typed("16", 16) << "15";
    QTest::newRow("past the last") << typed("17", 16) << "none";
    QTest::newRow("row 0") << typed("0", 16) << "none";
    QTest::newRow("grouped, spaced") << typed(" 1,099,511,627,776 ", std::uint64_t{1} << 40) << "1099511627775";
    QTest::newRow("not a number") << typed("1e3", 16) << "none";
    QTest::newRow("negative") << typed("-1", 16) << "none";
    QTest::newRow("too large for 64 bits") << typed("99999999999999999999", std::uint64_t{1} << 62) << "none";
}

void TestCombinationBox::numbersInWords()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// A 62-variable verdict with its first false row makes a long line: it is
// cut to the window's width, the whole of it in the tooltip, and the window
// keeps its width and can still be made narrower.
void TestCombinationBox::widthDoesNotGrowWithTheVerdict()
{
    ShowFor(*box, Joined(62, '|'));
    const auto *progress = box->findChild<QLabel *>(QStringLiteral("Progress"));
    QTRY_VERIFY_WITH_TIMEOUT(progress->text().contains(QStringLiteral("First false row")), 10000);
    const QString text = progress->text();
    QVERIFY(text.contains(QStringLiteral("of 4,611,686,018,427,387,904 (2^62) rows")));
    QVERIFY(text.contains(QStringLiteral(". First false row: 4,611,686,018,427,387,904 (a=F b=F c=F")));
    QVERIFY(text.endsWith(QStringLiteral(" 8=F 9=F)")));
    QVERIFY(progress->fontMetrics().horizontalAdvance(text) > 696);
    QCOMPARE(progress->toolTip(), text);
    QCoreApplication::processEvents();
    QCOMPARE(box->width(), 696);
    QVERIFY(box->minimumSizeHint().width() < 400);
    QVERIFY(box->minimumWidth() < 400);
    QVERIFY(progress->geometry().right() < box->FirstFalseBtn()->geometry().left());
    box->resize(400, 480);
    QTRY_COMPARE(box->width(), 400);
}

// Where the evaluator leaves a rest unread, the window says so under the
// verdict in the reading line's words, and asks nothing.
void TestCombinationBox::readNoteBesideTheVerdict_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("note"); // empty: none shown
    QTest::addColumn<QString>("verdict");
    QTest::newRow("brackets side by side") << "(a)(b)" << "Only `a` is read: ignored from position 4: (b)"
                                           << "True in 2 of 4 (2^2) rows";
    QTest::newRow("a space") << "a b" << "Only `a` is read: ignored from position 3: b" << "True in 2 of 4 (2^2) rows";
    QTest::newRow("a longer rest") << "a|b c&d" << "Only `a|b` is read: ignored from position 5: c&d"
                                   << "True in 12 of 16 (2^4) rows";
    QTest::newRow("everything read") << "a&b" << "" << "True in 1 of 4 (2^2) rows";
}

void TestCombinationBox::readNoteBesideTheVerdict()
{
    QFETCH(QString, formula);
    QFETCH(QString, note);
    QFETCH(QString, verdict);
    ShowFor(*box, formula.toStdString());
    const auto *progress = box->findChild<QLabel *>(QStringLiteral("Progress"));
    const auto *shown = box->findChild<QLabel *>(QStringLiteral("ReadNote"));
    QVERIFY(progress && shown);
    QTRY_VERIFY_WITH_TIMEOUT(progress->text().startsWith(verdict) && box->Verdict(), 10000);
    QCOMPARE(shown->isVisible(), !note.isEmpty());
    QCOMPARE(shown->text(), note);
    if (!note.isEmpty()) {
        QCOMPARE(shown->toolTip(), note);
        QVERIFY(shown->geometry().top() >= progress->geometry().bottom()); // right under the verdict
    }
    QVERIFY(dialogs->messages.isEmpty());
    box->close();
    ShowFor(*box, "a"); // the next formula's own note: none
    QVERIFY(!shown->isVisible());
}

void TestCombinationBox::readNoteReadableOnAnyPalette_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("light") << QColor(239, 239, 239);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("dark") << QColor(53, 53, 53);
    QTest::newRow("black") << QColor(Qt::black);
}

// The note's colour against the window's background: at least 4.5:1 (the
// contrast of relative luminances).
void TestCombinationBox::readNoteReadableOnAnyPalette()
{
    QFETCH(QColor, background);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
    box->setPalette(palette);
    ShowFor(*box, "a b");
    const auto *note = box->findChild<QLabel *>(QStringLiteral("ReadNote"));
    QVERIFY(note->isVisible());
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double text = luminance(note->palette().color(QPalette::WindowText)), ground = luminance(background);
    const double contrast = (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    QVERIFY(note->palette().color(QPalette::WindowText) != palette.color(QPalette::WindowText)); // a warning colour
}

// Ctrl+G asks for a row number: any row of the table is shown at once,
// computed yet or not; anything else is refused with the range inside the
// dialog, which stays open with the text typed.
void TestCombinationBox::goToRow_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("answers"); // none: cancelled
    QTest::addColumn<qint64>("row");          // -1: none shown
    QTest::addColumn<QString>("message");
    QTest::newRow("the first row") << "a|b|c|d" << QStringList{"1"} << qint64(0) << "";
    QTest::newRow("the last row") << "a|b|c|d" << QStringList{"16"} << qint64(15) << "";
    QTest::newRow("grouped") << ManyVariablesQ(12) << QStringList{"1,024"} << qint64(1023) << "";
    QTest::newRow("far ahead of the computing")
        << ManyVariablesQ(40) << QStringList{"1,099,511,627,776"} << (qint64(1) << 40) - 1 << "";
    QTest::newRow("past the last") << "a|b|c|d" << QStringList{"17"} << qint64(-1)
                                   << "\"17\" is not a row number: the rows are numbered 1 to 16.";
    QTest::newRow("row 0") << "a|b|c|d" << QStringList{"0"} << qint64(-1)
                           << "\"0\" is not a row number: the rows are numbered 1 to 16.";
    QTest::newRow("words") << "a|b|c|d" << QStringList{"last"} << qint64(-1)
                           << "\"last\" is not a row number: the rows are numbered 1 to 16.";
    QTest::newRow("cancelled") << "a|b|c|d" << QStringList{} << qint64(-1) << "";
    QTest::newRow("refused, then mended in the same dialog")
        << "a|b|c|d" << QStringList{"17", "16"} << qint64(15)
        << "\"17\" is not a row number: the rows are numbered 1 to 16.";
}

void TestCombinationBox::goToRow()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, answers);
    QFETCH(qint64, row);
    QFETCH(QString, message);
    ShowFor(*box, formula.toStdString());
    dialogs->textAnswers = answers;
    box->activateWindow(); // shortcuts work in the active window
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(dialogs->textQuestions.size(), message.isEmpty() ? 1 : 2);
    QCOMPARE(dialogs->textQuestions[0],
             QStringLiteral("Go to Row|Row number (1 to %1):").arg(Grouped(Model(*box).Engine()->RowCount())));
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(dialogs->textRefusals, message.isEmpty() ? QStringList() : QStringList{answers[0] + "|" + message});
    if (row < 0) {
        QVERIFY(!box->ResultList()->CurrentRow());
        return;
    }
    const auto tableRow = static_cast<std::uint64_t>(row);
    QCOMPARE(box->ResultList()->CurrentRow(), std::optional(tableRow));
    const std::optional<int> onPage = Model(*box).PageRow(tableRow);
    QVERIFY(onPage);
    QCOMPARE(RowLine(Model(*box), *onPage), ExpectedLine(*Model(*box).Engine(), tableRow));
    QVERIFY(box->ResultList()->Table()->hasFocus());
}

void TestCombinationBox::sampleTable()
{
    ShowFor(*box, "a&b=b&a");
    QVERIFY(WaitForWholeTable(*box));
    const ResultModel &model = Model(*box);
    const QTableView *table = box->ResultList()->Table();
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Value"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("a"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("b"));
    QCOMPARE(table->columnWidth(0), 70);
    QCOMPARE(table->columnWidth(1), 40);
    QCOMPARE(table->columnWidth(2), 40);
    QCOMPARE(RowLines(model), (QStringList{"True,T,T", "True,T,F", "True,F,T", "True,F,F"}));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestCombinationBox::rowOrder_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one variable") << "a" << QStringList{"True,T", "False,F"};
    QTest::newRow("first variable changes slowest")
        << "b&a" << QStringList{"True,T,T", "False,T,F", "False,F,T", "False,F,F"};
    QTest::newRow("upper and lower case differ")
        << "A|a" << QStringList{"True,T,T", "True,T,F", "True,F,T", "False,F,F"};
    QTest::newRow("digits are variables")
        << "1>0" << QStringList{"True,T,T", "False,T,F", "True,F,T", "True,F,F"};
    QTest::newRow("variables in order of first occurrence")
        << "a&!c|b+a"
        << QStringList{"False,T,T,T", "True,T,T,F", "False,T,F,T", "False,T,F,F",
                       "True,F,T,T", "False,F,T,F", "True,F,F,T", "False,F,F,F"};
}

void TestCombinationBox::rowOrder()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, rows);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(RowLines(Model(*box)), rows);
}

void TestCombinationBox::verdictWhenComplete_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("progress");
    QTest::newRow("tautology") << "a|!a" << "Tautology: true in all 2 (2^1) rows";
    QTest::newRow("contradiction") << "a&!a&b" << "Contradiction: false in all 4 (2^2) rows";
    QTest::newRow("some rows") << "a&b|c" << "True in 5 of 8 (2^3) rows. First false row: 4 (a=T b=F c=F)";
    QTest::newRow("a larger table") << "a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q&r&s&t|!u"
                                    << "True in 1,048,577 of 2,097,152 (2^21) rows. First false row: 3 "
                                       "(a=T b=T c=T d=T e=T f=T g=T h=T i=T j=T k=T l=T m=T n=T o=T p=T q=T r=T "
                                       "s=T t=F u=T)";
}

void TestCombinationBox::verdictWhenComplete()
{
    QFETCH(QString, formula);
    QFETCH(QString, progress);
    ShowFor(*box, formula.toStdString());
    const auto *label = box->findChild<QLabel *>(QStringLiteral("Progress"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), progress, 10000);
}


// Tables of 2^40 and 2^62 rows: the verdict shows while the rows still stream.
void TestCombinationBox::verdictLongBeforeTheTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("verdict");
    // (a>b)&(b>c)&...&(8>9) implies a>9.
    const std::string arrows = Joined(62, '>');
    QString chain;
    for (int i = 0; i + 1 < 62; ++i)
        chain += (i ? QStringLiteral("&(") : QStringLiteral("(")) + QString::fromStdString(arrows.substr(2 * i, 3)) + ")";
    QTest::newRow("tautology") << "(" + chain + ")>a>9" << ". Tautology";
    QTest::newRow("contradiction") << QString::fromStdString("a&!a&(" + Joined(40, '|') + ")") << ". Contradiction";
    QTest::newRow("exclusive or") << QString::fromStdString(Joined(40, '+'))
                                  << ". True in 549,755,813,888 of 1,099,511,627,776 rows. First false row: 1 (";
    QTest::newRow("uncountable") << QString::fromStdString(UncountableFormula())
                                 << ". True in an unknown number of the 1,099,511,627,776 rows. First false row: ";
}

void TestCombinationBox::verdictLongBeforeTheTable()
{
    QFETCH(QString, formula);
    QFETCH(QString, verdict);
    ShowFor(*box, formula.toStdString());
    const auto *label = box->findChild<QLabel *>(QStringLiteral("Progress"));
    QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(verdict), 10000);
    QVERIFY(label->text().startsWith(QStringLiteral("Rows done: ")));
    const QRegularExpression grouped(QStringLiteral(" of \\d{1,3}(,\\d{3})+ \\(2\\^\\d+\\) rows\\. "));
    QVERIFY(label->text().contains(grouped));
    QVERIFY(!label->text().contains(QStringLiteral("unknown of")));
    QVERIFY(Model(*box).ComputedRows() < Model(*box).Engine()->RowCount());
}

void TestCombinationBox::firstFalseRowButton_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<qint64>("firstFalse"); // -1: none
    QTest::newRow("last row") << "a|b|c|d" << qint64(15);
    QTest::newRow("a middle row") << "a>(b&c)" << qint64(1);
    QTest::newRow("tautology") << "a|!a" << qint64(-1);
    QTest::newRow("far in a huge table") << QString::fromStdString(Joined(40, '|')) << (qint64(1) << 40) - 1;
    QTest::newRow("contradiction") << "a&!a&b" << qint64(0);
}

// Enabled as soon as the verdict names the first false row, reached by the
// computing or not (2^40 - 1 is not reached for hours): it shows that row at
// once, makes it the current one, and Alt+F does the same.
void TestCombinationBox::firstFalseRowButton()
{
    QFETCH(QString, formula);
    QFETCH(qint64, firstFalse);
    ShowFor(*box, formula.toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(box->Verdict().has_value(), 10000);
    QCOMPARE(box->FirstFalseBtn()->isEnabled(), firstFalse >= 0);
    if (firstFalse < 0) return;
    const auto row = static_cast<std::uint64_t>(firstFalse);
    if (row > (std::uint64_t{1} << 32)) QVERIFY(row >= Model(*box).ComputedRows()); // not reached for hours
    QTest::mouseClick(box->FirstFalseBtn(), Qt::LeftButton);
    QCOMPARE(box->ResultList()->CurrentRow(), std::optional<std::uint64_t>(row));
    const std::optional<int> onPage = Model(*box).PageRow(row);
    QVERIFY(onPage.has_value());
    QCOMPARE(RowLine(Model(*box), *onPage), ExpectedLine(*Model(*box).Engine(), row));
    box->ResultList()->GoToRow(row == 0 ? 1 : 0);
    box->activateWindow(); // access keys work in the active window
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box.get(), Qt::Key_F, Qt::AltModifier); // the button shows its press, then clicks
    QTRY_COMPARE(box->ResultList()->CurrentRow(), std::optional<std::uint64_t>(row));
}

// Closing the window ends a solver that is still at work.
void TestCombinationBox::closingStopsTheSolver()
{
    ShowFor(*box, UncountableFormula());
    QVERIFY(box->Judging());
    box->Close1()->trigger();
    QVERIFY(!box->Judging());
    QVERIFY(!box->Verdict());
    QCoreApplication::processEvents(); // an answer posted before the close is dropped
    QVERIFY(!box->Verdict());
}

void TestCombinationBox::evaluatorFailureGivesColumnsAndNoRows_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("progress");
    const QString end = QStringLiteral("Evaluation failed: ) expected but end of formula");
    QTest::newRow("unclosed bracket") << "(a&b" << end + " found at position 5";
    QTest::newRow("passes the checker") << "(!)&a" << end + " found at position 6";
}

void TestCombinationBox::evaluatorFailureGivesColumnsAndNoRows()
{
    QFETCH(QString, formula);
    QFETCH(QString, progress);
    ShowFor(*box, formula.toStdString()); // no thread starts: nothing to wait for
    QCOMPARE(Model(*box).columnCount(), static_cast<int>(VariableList(formula.toStdString()).size()) + 1);
    QCOMPARE(Model(*box).rowCount(), 0);
    QVERIFY(!box->Thread());
    QCOMPARE(box->findChild<QLabel *>(QStringLiteral("Progress"))->text(), progress);
    box->Close1()->trigger();
    QVERIFY(!box->isVisible());
}

void TestCombinationBox::emptyFormulaStartsNoThread()
{
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    box->close();
    ShowFor(*box, "");
    QCOMPARE(Model(*box).columnCount(), 0);
    QCOMPARE(Model(*box).rowCount(), 0);
    QVERIFY(!box->Thread());
    box->close();
    QVERIFY(!box->isVisible());
}

void TestCombinationBox::reshowStartsFromAnEmptyTable()
{
    ShowFor(*box, "a&b|c");
    QVERIFY(WaitForWholeTable(*box));
    box->Close1()->trigger();
    QCOMPARE(Model(*box).rowCount(), 8); // the closed window keeps its table
    ShowFor(*box, "x>y");
    QCOMPARE(Model(*box).rowCount(), 0); // before any row of the new run
    QCOMPARE(Model(*box).headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("x"));
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(RowLines(Model(*box)), (QStringList{"True,T,T", "False,T,F", "True,F,T", "True,F,F"}));
}

// A table of 2^40 rows never completes: each close must stop the thread
// before it returns, and the table must not grow afterwards.
void TestCombinationBox::closingWhileRowsArriveStopsAtOnce()
{
    const std::string formula = ManyVariables(40);
    for (int run = 0; run < 30; ++run) {
        ShowFor(*box, formula);
        QVERIFY(QTest::qWaitFor([&] { return Model(*box).rowCount() > 0; }, 5000));
        QTest::qWait(run % 3); // close at varying moments
        box->Close1()->trigger();
        QVERIFY(!box->isVisible());
        QVERIFY(!box->Thread());
        const std::uint64_t rows = Model(*box).ComputedRows();
        QVERIFY(rows < Model(*box).Engine()->RowCount());
        QTest::qWait(20);
        QCOMPARE(Model(*box).ComputedRows(), rows);
        const int last = Model(*box).rowCount() - 1;
        QCOMPARE(RowLine(Model(*box), last), ExpectedLine(*Model(*box).Engine(), Model(*box).TableRow(last)));
    }
}

// While a huge table computes, new rows no longer reach a full page: the
// progress line is refreshed a few times a second, not at the rate rows come,
// which kept the main thread busy; a new table starts quick again.
void TestCombinationBox::aFullPageIsRefreshedAFewTimesASecond()
{
    const auto *poll = box->findChild<QTimer *>(QStringLiteral("PollTimer"));
    QVERIFY(poll);
    ShowFor(*box, ManyVariables(40));
    QVERIFY(QTest::qWaitFor([&] { return poll->interval() >= 200; }, 10000));
    QVERIFY(Model(*box).ComputedRows() >= static_cast<std::uint64_t>(Model(*box).PageRows()));
    QVERIFY(poll->isActive());
    box->Close1()->trigger();
    ShowFor(*box, "a&b");
    QVERIFY(poll->interval() < 50);
}

void TestCombinationBox::saveWritesTheWholeTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("sample") << "a&b=b&a"
                            << QByteArray("Value,a,b,\r\nTrue,T,T\r\nTrue,T,F\r\nTrue,F,T\r\nTrue,F,F\r\n");
    QTest::newRow("one variable") << "a" << QByteArray("Value,a,\r\nTrue,T\r\nFalse,F\r\n");
}

void TestCombinationBox::saveWritesTheWholeTable()
{
    QFETCH(QString, formula);
    QFETCH(QByteArray, bytes);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(SaveTo(QStringLiteral("first.csv")), bytes);
    QCOMPARE(SaveTo(QStringLiteral("second.csv")), bytes); // again, with the dialog set up afresh
    QCOMPARE(dialogs->saveDialogs, (QStringList{"Save Result As...", "Save Result As..."}));
    QCOMPARE(dialogs->lastDialog.filter, QStringLiteral("Comma-Separated Files|*.csv|All Files|*.*"));
    QCOMPARE(dialogs->lastDialog.defaultSuffix, QStringLiteral("csv"));
    QVERIFY(dialogs->messages.isEmpty());
}

// A table of some 100 MB goes to the worker, which hands it to the disk in
// windows of 32 MB as it goes: the window stays responsive behind a modal
// progress window, which closes when the file is complete.
void TestCombinationBox::saveEqualsTheCommandLineTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("onTheWorker");
    QTest::newRow("small, at once") << "(a>b)=!(c+d)|e&f" << false;
    QTest::newRow("large, on the worker") << QString::fromStdString(ManyVariables(21)) << true;
}

void TestCombinationBox::saveEqualsTheCommandLineTable()
{
    QFETCH(QString, formula);
    QFETCH(bool, onTheWorker);
    ShowFor(*box, formula.toStdString());
    QVERIFY(WaitForWholeTable(*box));
    const QString cliPath = dir->filePath(QStringLiteral("cli.csv"));
    QCOMPARE(RunCli({"table", formula.toStdString(), "-o", cliPath.toStdString()}, stdout, stderr), 0);
    QFile cli(cliPath);
    QVERIFY(cli.open(QIODevice::ReadOnly));
    QCOMPARE(SaveTo(QStringLiteral("window.csv")), cli.readAll());
    QCOMPARE(progressShown, onTheWorker);
    QVERIFY(!box->findChild<TSaveProgress *>());
    QVERIFY(dialogs->messages.isEmpty());
}

void TestCombinationBox::saveAfterAStopWritesTheRowsShown()
{
    ShowFor(*box, HeavyFormula(40, 1000)); // some ten thousand rows by the first poll
    QVERIFY(QTest::qWaitFor([&] { return Model(*box).rowCount() > 0; }, 5000));
    box->close();
    const QList<QByteArray> lines = SaveTo(QStringLiteral("partial.csv")).split('\n');
    const std::uint64_t rows = Model(*box).ComputedRows();
    QCOMPARE(static_cast<std::uint64_t>(lines.size()), rows + 2); // the last line end leaves an empty piece
    QCOMPARE(lines.front(), QByteArray("Value,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z,"
                                       "A,B,C,D,E,F,G,H,I,J,K,L,M,N,\r"));
    const TableEngine &engine = *Model(*box).Engine();
    QCOMPARE(lines[1], ExpectedLine(engine, 0).toLatin1() + '\r');
    QCOMPARE(lines[lines.size() - 2], ExpectedLine(engine, rows - 1).toLatin1() + '\r');
    QVERIFY(lines.back().isEmpty());
}

void TestCombinationBox::saveOfAFailedTableWritesTheHeaderOnly()
{
    ShowFor(*box, "(!)&a");
    QCOMPARE(SaveTo(QStringLiteral("failed.csv")), QByteArray("Value,a,\r\n"));
    // Export too: the window shows the columns, so the file has them, where
    // the command line refuses the formula and writes nothing.
    QCOMPARE(ExportTo(QStringLiteral("failed.json")), QByteArray("{\"variables\": [\"a\"], \"rows\": [\n]}\n"));
}

void TestCombinationBox::cancelledSaveWritesNothing()
{
    ShowFor(*box, "a");
    box->Save1()->trigger(); // no answer queued: the dialog is cancelled
    QCOMPARE(dialogs->saveDialogs.size(), 1);
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(dialogs->beeps, 0);
    QVERIFY(QDir(dir->path()).isEmpty());
}

void TestCombinationBox::failingSaveBeepsAndNamesThePath()
{
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    const QString path = dir->filePath(QStringLiteral("missing/folder/table.csv"));
    dialogs->fileAnswers << path;
    box->Save1()->trigger();
    QCOMPARE(dialogs->beeps, 1);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs->messages[0].title, QStringLiteral("Error"));
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Could not write to file ") + path);
    QVERIFY(box->isVisible());
}

QByteArray TestCombinationBox::ExportTo(const QString &name)
{
    const QString path = dir->filePath(name);
    dialogs->fileAnswers << path;
    box->Export1()->trigger();
    progressShown = box->SaveProgress() && box->SaveProgress()->isVisible();
    if (!QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000)) return "<still saving>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// What zorvane-cli writes for "table FORMULA OPTIONS" (for a formula that
// fails in the evaluator, the header and its message).
QByteArray TestCombinationBox::CliTable(const std::string &formula, const std::vector<std::string> &options)
{
    const QString path = dir->filePath(QStringLiteral("cli.out"));
    std::vector<std::string> args{"table", formula, "-o", path.toStdString()};
    args.insert(args.end(), options.begin(), options.end());
    if (RunCli(args, stdout, stderr) > 1) return "<cli failed>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// The step columns come in after the variables, titled with the reading's
// subformulas, innermost first, and go again; the variables keep their
// cells and places either way, and a new showing keeps the check.
void TestCombinationBox::stepColumnsFollowTheToggle()
{
    ShowFor(*box, "a&b|!c");
    QVERIFY(WaitForWholeTable(*box));
    const ResultModel &model = Model(*box);
    const QStringList plain = RowLines(model);
    box->Steps1()->setChecked(true);
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c) titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(titles, (QStringList{"Value", "a", "b", "c", "a&b", "!c", "(a&b)|!c"}));
    const QStringList lines = RowLines(model);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("True,T,T,T,T,F,T"));  // a, b and c true
    QCOMPARE(lines[1], QStringLiteral("True,T,T,F,T,T,T"));  // c false
    QCOMPARE(lines[2], QStringLiteral("False,T,F,T,F,F,F")); // b false
    QCOMPARE(lines[7], QStringLiteral("True,F,F,F,F,T,T"));
    QCOMPARE(box->ResultList()->Table()->columnWidth(3), 40); // a variable's width
    // The engine's own step values, row by row.
    const TableEngine &engine = *model.Engine();
    const std::vector<StepColumn> columns = StepColumnsOf(engine, "a&b|!c");
    std::vector<std::size_t> steps;
    for (const StepColumn &column : columns) steps.push_back(column.step);
    std::vector<std::uint64_t> bits(steps.size());
    engine.ComputeSteps(0, 8, steps, bits.data());
    for (int row = 0; row < 8; ++row)
        for (int k = 0; k < int(steps.size()); ++k)
            QCOMPARE(model.data(model.index(row, 4 + k), Qt::DisplayRole).toString(),
                     (bits[std::size_t(k)] >> row) & 1 ? QStringLiteral("T") : QStringLiteral("F"));
    box->Steps1()->setChecked(false);
    QCOMPARE(RowLines(model), plain);
    box->Steps1()->setChecked(true);
    box->close();
    ShowFor(*box, "a&b|!c");
    QCOMPARE(model.columnCount(), 7);
}

// With the step columns shown, the file has the columns as the list shows
// them: the header's titles and every row's cells in the list's order.
void TestCombinationBox::saveWithStepsWritesTheColumnsAsShown()
{
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(true);
    const ResultModel &model = Model(*box);
    QByteArray shown;
    for (int c = 0; c < model.columnCount(); ++c)
        shown += model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLatin1() + ',';
    shown += "\r\n";
    for (std::uint64_t row = 0; row < 64; ++row) {
        box->ResultList()->GoToRow(row);
        shown += RowLine(model, *model.PageRow(row)).toLatin1() + "\r\n";
    }
    QCOMPARE(SaveTo(QStringLiteral("steps.csv")), shown);
    QCOMPARE(SaveTo(QStringLiteral("steps.csv")), StepsLast(CliTable(formula, {"--steps"}), TableFormat::Csv, 6, 6));
    box->Steps1()->setChecked(false);
    QCOMPARE(SaveTo(QStringLiteral("plain.csv")), CliTable(formula, {}));
}

// The selected row, or every row when none is selected, as the command
// line writes the table in TSV and in HTML; with the step columns while
// they are shown. Ctrl+C in the list copies as the command does.
void TestCombinationBox::copyPutsRowsOnTheClipboard_data()
{
    QTest::addColumn<bool>("steps");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::newRow("all rows") << false << -1;
    QTest::newRow("all rows, with steps") << true << -1;
    QTest::newRow("the first row") << false << 0;
    QTest::newRow("a row in the middle, with steps") << true << 37;
    QTest::newRow("the last row") << false << 63;
}

void TestCombinationBox::copyPutsRowsOnTheClipboard()
{
    QFETCH(bool, steps);
    QFETCH(int, selected);
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(steps);
    if (selected >= 0) box->ResultList()->GoToRow(std::uint64_t(selected));
    box->ResultList()->Table()->setFocus();
    QTest::keyClick(box->ResultList()->Table(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    std::vector<std::string> options = steps ? std::vector<std::string>{"--steps"} : std::vector<std::string>{};
    options.insert(options.end(), {"--format", "tsv"});
    const int stepCount = steps ? 6 : 0;
    QList<QByteArray> tsv = StepsLast(CliTable(formula, options), TableFormat::Tsv, stepCount, 6).split('\n');
    if (selected >= 0) tsv = {tsv[0], tsv[1 + selected], ""};
    QCOMPARE(data->text().toLatin1(), tsv.join('\n'));
    options.back() = "html";
    const QByteArray html = StepsLast(CliTable(formula, options), TableFormat::Html, stepCount, 6);
    if (selected < 0) {
        QCOMPARE(data->html().toLatin1(), html);
    } else { // the header and the one row
        const QList<QByteArray> rows = html.split('\n');
        const QByteArray row = rows[rows.indexOf("<tbody>") + 1 + selected];
        QCOMPARE(data->html().count(QStringLiteral("<tr>")), 2);
        QVERIFY(data->html().toLatin1().contains(row));
        QVERIFY(data->html().toLatin1().startsWith(html.left(html.indexOf("<tbody>"))));
    }
    QVERIFY(dialogs->messages.isEmpty());
}

// Above a hundred thousand rows Copy asks; No leaves the clipboard alone.
void TestCombinationBox::copyOfManyRowsAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestCombinationBox::copyOfManyRowsAsksFirst()
{
    QFETCH(bool, answer);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ShowFor(*box, ManyVariables(17));
    QVERIFY(WaitForWholeTable(*box));
    dialogs->answerYes = answer;
    box->Copy1()->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text, QStringLiteral("Copy all 131,072 rows to the clipboard?"));
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text == QStringLiteral("before"), !answer);
    if (answer) QCOMPARE(text.count(QLatin1Char('\n')), 131073);
    box->ResultList()->GoToRow(5); // one row: no question
    box->Copy1()->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 2);
}

// The suffix picks the format (".csv" for any other); a large export runs
// on the worker like a large save.
void TestCombinationBox::exportEqualsTheCommandLineTable_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("steps");
    QTest::addColumn<bool>("onTheWorker");
    const QString formula = QStringLiteral("(a>b)=!(c+d)|e&f");
    for (const char *format : {"csv", "tsv", "markdown", "latex", "html", "json"}) {
        static const QMap<QString, QString> suffixes{{"markdown", "md"}, {"latex", "tex"}};
        const QString suffix = suffixes.value(QLatin1String(format), QLatin1String(format));
        QTest::addRow("%s", format) << formula << "table." + suffix << format << false << false;
        QTest::addRow("%s with steps", format) << formula << "steps." + suffix << format << true << false;
    }
    QTest::newRow("unknown suffix: csv") << formula << "table.txt" << "csv" << false << false;
    QTest::newRow("large json with steps, on the worker")
        << QString::fromStdString(ManyVariables(17)) << "large.json" << "json" << true << true;
}

void TestCombinationBox::exportEqualsTheCommandLineTable()
{
    QFETCH(QString, formula);
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(bool, steps);
    QFETCH(bool, onTheWorker);
    ShowFor(*box, formula.toStdString());
    if (Model(*box).Engine()->Ok()) QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(steps);
    std::vector<std::string> options{"--format", format.toStdString()};
    if (steps) options.push_back("--steps");
    const int stepCount = steps ? static_cast<int>(Model(*box).StepColumns().size()) : 0;
    const QByteArray cli = StepsLast(CliTable(formula.toStdString(), options),
                                     *TableFormatNamed(format.toStdString()), stepCount,
                                     Model(*box).Engine()->VariableCount());
    QCOMPARE(ExportTo(file), cli);
    QCOMPARE(progressShown, onTheWorker);
    QVERIFY(dialogs->messages.isEmpty());
}

// Refused before anything is written, with the exact size of the file.
void TestCombinationBox::exportTooLargeForTheDiskIsRefused()
{
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    box->Steps1()->setChecked(true);
    const qsizetype size = CliTable(formula, {"--format", "json", "--steps"}).size();
    const DiskSpaceQuery before = SetDiskSpaceQuery([size](const QString &) { return std::uint64_t(size - 1); });
    const QString path = dir->filePath(QStringLiteral("full.json"));
    dialogs->fileAnswers << path;
    box->Export1()->trigger();
    SetDiskSpaceQuery(before);
    QCOMPARE(dialogs->beeps, 1);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].text,
             QStringLiteral("Could not write to file %1\rThe file needs %2, but only %3 are free.")
                 .arg(path, SizeText(std::uint64_t(size)), SizeText(std::uint64_t(size - 1))));
    QVERIFY(dialogs->messages[0].text.contains(QStringLiteral(" bytes), but only ")));
    QVERIFY(!QFile::exists(path));
}

// Ctrl+A selects every row wherever the focus is, Copy then says so and
// copies them; a click makes it one row again, and a new showing none.
void TestCombinationBox::selectAllThenCopy()
{
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    QTRY_VERIFY_WITH_TIMEOUT(box->FirstFalseBtn()->isEnabled(), 10000);
    box->FirstFalseBtn()->setFocus();
    QTest::keyClick(box->FirstFalseBtn(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->ResultList()->Selection(), std::optional(RowSpan{0, 64}));
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy 64 Selected Rows"));
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().toLatin1(), CliTable(formula, {"--format", "tsv"}));
    QTableView *table = box->ResultList()->Table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(Model(*box).index(2, 1)).center());
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy Selected Row"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table->visualRect(Model(*box).index(4, 1)).center());
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy 3 Selected Rows"));
    box->Copy1()->trigger();
    const QList<QByteArray> tsv = CliTable(formula, {"--format", "tsv"}).split('\n');
    const QByteArray rows = QList<QByteArray>{tsv[0], tsv[3], tsv[4], tsv[5], ""}.join('\n');
    QCOMPARE(QGuiApplication::clipboard()->text().toLatin1(), rows);
    box->close();
    ShowFor(*box, formula);
    QCOMPARE(box->Copy1()->text(), QStringLiteral("C&opy All Rows"));
    QVERIFY(dialogs->messages.isEmpty());
}

// Rows whose text would outgrow a clipboard are refused with their size,
// before anything is asked or copied.
void TestCombinationBox::copyOfTooMuchTextIsRefused()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ShowFor(*box, Joined(40, '|'));
    QTRY_VERIFY_WITH_TIMEOUT(box->FirstFalseBtn()->isEnabled(), 10000);
    box->FirstFalseBtn()->click(); // the table now holds 2^40 rows
    box->SelectAll1()->trigger();
    QCOMPARE(box->ResultList()->Selection(), std::optional(RowSpan{0, std::uint64_t{1} << 40}));
    box->Copy1()->trigger();
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages[0].icon, Dialogs::Icon::Error);
    QVERIFY(dialogs->messages[0].text.startsWith(QStringLiteral("These 1,099,511,627,776 rows would take up to ")));
    QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("; Copy takes at most 100.0 MB (100,000,000 bytes).")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// The file type chosen in the dialog decides the format and adds its
// suffix, unless the name already has the suffix of a known format; the
// file then holds what zorvane-cli writes in that format.
void TestCombinationBox::exportByFileType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");
    QTest::newRow("no suffix, TSV") << "t" << "Tab-Separated Files" << "t.tsv" << "tsv";
    QTest::newRow("no suffix, JSON") << "t" << "JSON Files" << "t.json" << "json";
    QTest::newRow("no suffix, Markdown") << "t" << "Markdown Files" << "t.md" << "markdown";
    QTest::newRow("a trailing dot") << "t." << "LaTeX Files" << "t.tex" << "latex";
    QTest::newRow("a known suffix wins") << "t.md" << "JSON Files" << "t.md" << "markdown";
    QTest::newRow("a known suffix in capitals") << "t.HTML" << "Comma-Separated Files" << "t.HTML" << "html";
    QTest::newRow("another known suffix of a type") << "t.htm" << "All Files" << "t.htm" << "html";
    QTest::newRow("an unknown suffix gets the type's") << "t.txt" << "LaTeX Files" << "t.txt.tex" << "latex";
    QTest::newRow("all files, no suffix") << "t" << "All Files" << "t.csv" << "csv";
    QTest::newRow("all files, an unknown suffix") << "t.txt" << "All Files" << "t.txt" << "csv";
    QTest::newRow("no type told") << "t" << "" << "t.csv" << "csv";
}

void TestCombinationBox::exportByFileType()
{
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, written);
    QFETCH(QString, format);
    const std::string formula = "(a>b)=!(c+d)|e&f";
    ShowFor(*box, formula);
    QVERIFY(WaitForWholeTable(*box));
    dialogs->fileAnswers << dir->filePath(typed);
    dialogs->typeAnswers << type;
    box->Export1()->trigger();
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    QFile file(dir->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), CliTable(formula, {"--format", format.toStdString()}));
    QStringList types;
    const QStringList filter = dialogs->lastDialog.filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < filter.size(); i += 2) types << filter[i];
    QCOMPARE(types, (QStringList{"Comma-Separated Files", "Tab-Separated Files", "Markdown Files", "LaTeX Files",
                                 "HTML Files", "JSON Files", "All Files"}));
}

namespace {

// Runs Act on the modal widget of type T as soon as it is open.
template <typename T> void WhenOpen(std::function<void(T *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        if (auto *widget = qobject_cast<T *>(QApplication::activeModalWidget())) act(widget);
        else qWarning("no such modal window open");
    });
}

} // namespace

// Qt's own dialog: the chosen type completes the typed name before the
// dialog asks about replacing that file, so the question and the file are
// about the same name.
void TestCombinationBox::exportThroughQtsDialog_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QByteArray>("content");
    const QByteArray tsv = "Value\ta\tb\nTrue\tT\tT\nFalse\tT\tF\nFalse\tF\tT\nFalse\tF\tF\n";
    QTest::newRow("a new file") << false << false << tsv;
    QTest::newRow("replaced") << true << true << tsv;
    QTest::newRow("kept") << true << false << QByteArray("old");
}

void TestCombinationBox::exportThroughQtsDialog()
{
    QFETCH(bool, exists);
    QFETCH(bool, replace);
    QFETCH(QByteArray, content);
    dialogs.reset(); // Qt's dialogs from here on
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    const QString path = dir->filePath(QStringLiteral("t.tsv"));
    if (exists) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    QString question;
    WhenOpen<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(dir->path());
        dialog->selectNameFilter(QStringLiteral("Tab-Separated Files (*.tsv *.tab)"));
        if (exists)
            WhenOpen<QMessageBox>([&](QMessageBox *asked) {
                question = asked->text();
                asked->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("t"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection); // as the Save button does
        if (dialog->isVisible()) dialog->reject(); // kept: the dialog stays open until cancelled
    });
    box->Export1()->trigger();
    QCOMPARE(question.isEmpty(), !exists);
    if (exists) QVERIFY2(question.contains(QStringLiteral("t.tsv")), qPrintable(question));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"t.tsv"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

QTEST_MAIN(TestCombinationBox)
#include "tst_combination_box.moc"
