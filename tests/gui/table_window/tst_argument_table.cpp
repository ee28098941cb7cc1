// The All Combinations window over an argument, as Check an Argument opens
// it: a value column per premise and one for the conclusion before the
// variables of their union, the rows where every premise holds in bold and
// the counterexamples marked (not by colour alone), the verdict line with
// the first counterexample and its button, Save, Export and Copy equal to
// zorvane-cli's several-formula table in every format (a large one on the
// worker), a table far too long to finish closed at once, and the same
// window showing one formula's table again as before.
#include "cli.h"
#include "fake_dialogs.h"
#include "table_fixture.h"

#include "solve/argument.h"
#include "table_window/save_progress.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = QList<int>;

std::vector<std::string> Std(const QStringList &texts)
{
    std::vector<std::string> out;
    for (const QString &text : texts) out.push_back(text.toStdString());
    return out;
}

// Shows the window for the argument, its first counterexample as Entails
// finds it and VERDICT as the argument window words it.
void ShowArgument(TCombinationBox &box, const QStringList &premises, const QString &conclusion,
                  const QString &verdict)
{
    const Solve::Entailment entailment = Solve::Entails(Std(premises), conclusion.toStdString());
    box.Argument = ArgumentTable{Std(premises), conclusion.toStdString(), verdict, entailment.counterexample};
    box.show();
}

QStringList Titles(const ResultModel &model)
{
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c) titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

QString ProgressLine(const TCombinationBox &box)
{
    return box.findChild<QLabel *>(QStringLiteral("Progress"))->text();
}

// The several-formula text that the writers make of the formulas' values,
// each worked out by the plain evaluator.
QByteArray WritersText(TableFormat format, const std::vector<std::string> &formulas)
{
    const SeveralFormulas columns{formulas, Solve::UnionOfVariables(formulas)};
    std::vector<TableEngine> engines;
    for (const std::string &formula : formulas) engines.emplace_back(formula, columns.variables);
    std::string text = SeveralHeader(format, columns);
    for (std::uint64_t row = 0; row < engines.front().RowCount(); ++row) {
        std::vector<bool> values;
        for (const TableEngine &engine : engines) values.push_back(engine.RowValue(row));
        text += SeveralRow(format, columns, row, values);
    }
    text += SeveralFooter(format);
    return QByteArray::fromStdString(text);
}

} // namespace

class TestArgumentTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valuesAndMarks_data();
    void valuesAndMarks();
    void verdictLine_data();
    void verdictLine();
    void saveAndExportEqualTheCommandLine_data();
    void saveAndExportEqualTheCommandLine();
    void copyTakesEveryColumn();
    void largeSaveRunsOnTheWorker();
    void longTableStreamsAndCloses();
    void oneFormulaAgainAfterAnArgument();

private:
    QByteArray WriteThrough(QAction *command, const QString &name);
    QByteArray CliTable(const std::vector<std::string> &formulas, const char *format);

    bool progressShown = false; // by the last WriteThrough, when its command returned
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TCombinationBox> box;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestArgumentTable::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestArgumentTable::init()
{
    dialogs = std::make_unique<FakeDialogs>();
    box = std::make_unique<TCombinationBox>();
    dir = std::make_unique<QTemporaryDir>();
}

void TestArgumentTable::cleanup()
{
    box.reset();
    dialogs.reset();
    dir.reset();
}

// Save or Export to NAME in the folder, and the file's bytes.
QByteArray TestArgumentTable::WriteThrough(QAction *command, const QString &name)
{
    const QString path = dir->filePath(name);
    dialogs->fileAnswers << path;
    command->trigger();
    progressShown = box->SaveProgress() && box->SaveProgress()->isVisible();
    if (!QTest::qWaitFor([this] { return !box->SaveProgress(); }, 60000)) return "<still saving>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// What "zorvane-cli table F1 F2 ... --format FORMAT" writes.
QByteArray TestArgumentTable::CliTable(const std::vector<std::string> &formulas, const char *format)
{
    const QString path = dir->filePath(QStringLiteral("cli.out"));
    std::vector<std::string> args{"table"};
    args.insert(args.end(), formulas.begin(), formulas.end());
    args.insert(args.end(), {"-o", path.toStdString(), "--format", format});
    if (RunCli(args, stdout, stderr) != 0) return "<cli failed>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void TestArgumentTable::valuesAndMarks_data()
{
    QTest::addColumn<QStringList>("premises");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Rows>("bold"); // every premise true
    QTest::addColumn<Rows>("red");  // and the conclusion false
    QTest::newRow("modus ponens") << QStringList{"p>q", "p"} << "q" << QStringList{"Premise 1: p>q", "Premise 2: p", "Conclusion: q", "p", "q"}
                                  << Rows{0} << Rows{};
    QTest::newRow("affirming the consequent") << QStringList{"p>q", "q"} << "p"
                                              << QStringList{"Premise 1: p>q", "Premise 2: q", "Conclusion: p", "p", "q"} << Rows{0, 2} << Rows{2};
    QTest::newRow("inconsistent premises") << QStringList{"a&b", "!a"} << "c"
                                           << QStringList{"Premise 1: a&b", "Premise 2: !a", "Conclusion: c", "a", "b", "c"} << Rows{} << Rows{};
    QTest::newRow("no premise: every row bold") << QStringList{} << "a&b" << QStringList{"Conclusion: a&b", "a", "b"}
                                                << Rows{0, 1, 2, 3} << Rows{1, 2, 3};
}

// Each value worked out by the plain evaluator; the bold rows are those
// where it finds every premise true, the red ones Entails' counterexamples.
void TestArgumentTable::valuesAndMarks()
{
    QFETCH(QStringList, premises);
    QFETCH(QString, conclusion);
    QFETCH(QStringList, titles);
    QFETCH(Rows, bold);
    QFETCH(Rows, red);
    ShowArgument(*box, premises, conclusion, QStringLiteral("whatever"));
    QVERIFY(WaitForWholeTable(*box));
    const ResultModel &model = Model(*box);
    QCOMPARE(Titles(model), titles);
    QCOMPARE(model.headerData(model.ValueColumns() - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Conclusion"));

    const std::vector<std::string> formulas = Std(QStringList(premises) << conclusion);
    const std::string variables = Solve::UnionOfVariables(formulas);
    Rows counterexamples;
    Solve::Counterexamples(Std(premises), conclusion.toStdString(), [&](std::uint64_t row) {
        counterexamples << int(row);
        return true;
    });
    QCOMPARE(counterexamples, red);
    Rows boldShown, redShown, premisesTrue;
    for (int r = 0; r < model.rowCount(); ++r) {
        bool all = true;
        for (std::size_t f = 0; f < formulas.size(); ++f) {
            const bool value = TableEngine(formulas[f], variables).RowValue(std::uint64_t(r));
            QCOMPARE(model.index(r, int(f)).data().toString(), value ? QStringLiteral("True") : QStringLiteral("False"));
            if (f + 1 < formulas.size()) all = all && value;
        }
        const int n = int(variables.size());
        for (int i = 0; i < n; ++i)
            QCOMPARE(model.index(r, model.ValueColumns() + i).data().toString(),
                     (r >> (n - 1 - i)) & 1 ? QStringLiteral("F") : QStringLiteral("T"));
        if (all) premisesTrue << r;
        const QModelIndex cell = model.index(r, model.columnCount() - 1); // every cell of a row alike
        if (qvariant_cast<QFont>(cell.data(Qt::FontRole)).bold()) boldShown << r;
        const QVariant colour = cell.data(Qt::ForegroundRole);
        if (colour.isValid()) {
            redShown << r;
            QVERIFY(qvariant_cast<QColor>(colour).red() > 2 * qvariant_cast<QColor>(colour).green());
        }
        const QString word = cell.data(Qt::AccessibleDescriptionRole).toString();
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), word);
        QCOMPARE(word.startsWith(QStringLiteral("Counterexample")), redShown.contains(r));
        QCOMPARE(word.isEmpty(), !boldShown.contains(r));
    }
    QCOMPARE(boldShown, bold);
    QCOMPARE(premisesTrue, bold);
    QCOMPARE(redShown, red);
}

void TestArgumentTable::verdictLine_data()
{
    QTest::addColumn<QStringList>("premises");
    QTest::addColumn<QString>("conclusion");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("first"); // the first counterexample, -1 for none
    QTest::newRow("valid") << QStringList{"p>q", "p"} << "q" << "valid"
                           << "All 4 (2^2) rows. The argument is valid" << -1;
    QTest::newRow("invalid") << QStringList{"p>q", "q"} << "p" << "invalid"
                             << "All 4 (2^2) rows. The argument is invalid. First counterexample: 3 (p=F q=T)" << 2;
    QTest::newRow("inconsistent") << QStringList{"a&b", "!a"} << "c" << "valid: the premises are inconsistent"
                                  << "All 8 (2^3) rows. The argument is valid: the premises are inconsistent" << -1;
}

void TestArgumentTable::verdictLine()
{
    QFETCH(QStringList, premises);
    QFETCH(QString, conclusion);
    QFETCH(QString, verdict);
    QFETCH(QString, line);
    QFETCH(int, first);
    ShowArgument(*box, premises, conclusion, verdict);
    QVERIFY(WaitForWholeTable(*box));
    QTRY_COMPARE(ProgressLine(*box), line);
    QCOMPARE(box->FirstFalseBtn()->text(), QStringLiteral("Go to the &first counterexample"));
    QCOMPARE(box->FirstFalseBtn()->isEnabled(), first >= 0);
    QVERIFY(!box->Steps1()->isEnabled());
    QVERIFY(!box->Judging()); // the verdict is the argument's, not judged again
    if (first < 0) return;
    box->FirstFalseBtn()->click();
    QCOMPARE(box->ResultList()->CurrentRow(), std::optional<std::uint64_t>(first));
}

void TestArgumentTable::saveAndExportEqualTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow("Save: CSV") << "save.csv" << "csv";
    for (const char *format : {"csv", "tsv", "md", "tex", "html", "json"})
        QTest::newRow(qPrintable(QStringLiteral("Export: ") + QLatin1String(format)))
            << QStringLiteral("export.") + QLatin1String(format) << QString::fromLatin1(format);
}

// Every column, with titles that each format escapes its own way.
void TestArgumentTable::saveAndExportEqualTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    const QStringList premises{"p>q", "q&!r|s", "(a=p)+r"};
    const QString conclusion = QStringLiteral("p|r");
    ShowArgument(*box, premises, conclusion, QStringLiteral("invalid"));
    QVERIFY(WaitForWholeTable(*box));
    const std::string formatName = format == "md" ? "markdown" : format == "tex" ? "latex" : format.toStdString();
    const std::vector<std::string> formulas = Std(QStringList(premises) << conclusion);
    const QByteArray written = WriteThrough(name.startsWith(QStringLiteral("save")) ? box->Save1() : box->Export1(), name);
    QCOMPARE(written, CliTable(formulas, formatName.c_str()));
    QCOMPARE(written, WritersText(*TableFormatNamed(formatName), formulas));
    QVERIFY(dialogs->messages.isEmpty());
}

// Copy of every row, or of one row past a word's start, as the command line
// writes them in TSV and HTML.
void TestArgumentTable::copyTakesEveryColumn()
{
    const std::vector<std::string> formulas{"a&b>c", "d|e+f", "g=a"};
    ShowArgument(*box, {"a&b>c", "d|e+f"}, QStringLiteral("g=a"), QStringLiteral("invalid"));
    QVERIFY(WaitForWholeTable(*box));
    const QList<QByteArray> tsv = CliTable(formulas, "tsv").split('\n');
    const QList<QByteArray> html = CliTable(formulas, "html").split('\n');
    box->Copy1()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text().toLatin1(), tsv.join('\n'));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html().toLatin1(), html.join('\n'));
    box->ResultList()->GoToRow(100);
    box->Copy1()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text().toLatin1(), tsv[0] + '\n' + tsv[101] + '\n');
    const QList<QByteArray> headerRowFooter = html.mid(0, 5) + QList<QByteArray>{html[5 + 100]} + html.mid(html.size() - 3);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html().toLatin1(), headerRowFooter.join('\n'));
}

// A file of more than a few megabytes is written on the worker, behind the
// progress window, to the same bytes.
void TestArgumentTable::largeSaveRunsOnTheWorker()
{
    const std::string many = ManyVariables(17);
    ShowArgument(*box, {QString::fromStdString(many), QStringLiteral("a>q")}, QStringLiteral("b|!c"),
                 QStringLiteral("invalid"));
    QVERIFY(WaitForWholeTable(*box));
    const QByteArray written = WriteThrough(box->Save1(), QStringLiteral("large.csv"));
    QVERIFY(progressShown);
    QVERIFY(written.size() > 4 << 20);
    QCOMPARE(written, CliTable({many, "a>q", "b|!c"}, "csv"));
}

// 2^40 rows: the first rows stream in while the line counts them, the first
// counterexample (a=F, the last variable F, far past the computed rows) is
// shown at once, and closing stops the thread.
void TestArgumentTable::longTableStreamsAndCloses()
{
    QString conclusion = QStringLiteral("a|b");
    for (const char c : std::string("cdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN")) conclusion += QStringLiteral("&") + QLatin1Char(c);
    ShowArgument(*box, {QStringLiteral("!a")}, conclusion, QStringLiteral("invalid"));
    QTRY_VERIFY(Model(*box).ComputedRows() > 0);
    QVERIFY(Model(*box).ComputedRows() < Model(*box).Engine()->RowCount());
    const QString line = ProgressLine(*box);
    QVERIFY2(line.startsWith(QStringLiteral("Rows done: ")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("of 1,099,511,627,776 (2^40) rows. The argument is invalid. "
                                          "First counterexample: 549,755,813,890 (a=F b=T c=T")),
             qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral("M=T N=F)")), qPrintable(line));
    const std::uint64_t first = (std::uint64_t{1} << 39) + 1;
    box->FirstFalseBtn()->click();
    QCOMPARE(box->ResultList()->CurrentRow(), std::optional<std::uint64_t>(first));
    const std::optional<int> page = Model(*box).PageRow(first);
    QVERIFY(page);
    QVERIFY(Model(*box).index(*page, 0).data(Qt::ForegroundRole).isValid());
    box->close();
    QVERIFY(!box->Thread());
}

// The window keeps nothing of the argument when it shows one formula again.
void TestArgumentTable::oneFormulaAgainAfterAnArgument()
{
    ShowArgument(*box, {QStringLiteral("p>q")}, QStringLiteral("q"), QStringLiteral("invalid"));
    QVERIFY(WaitForWholeTable(*box));
    box->close();
    box->Argument.reset();
    ShowFor(*box, "a&b");
    QVERIFY(WaitForWholeTable(*box));
    QCOMPARE(Titles(Model(*box)), (QStringList{"Value", "a", "b"}));
    QCOMPARE(RowLines(Model(*box)), (QStringList{"True,T,T", "False,T,F", "False,F,T", "False,F,F"}));
    QVERIFY(!Model(*box).index(0, 0).data(Qt::FontRole).isValid());
    QVERIFY(box->Steps1()->isEnabled());
    QCOMPARE(box->FirstFalseBtn()->text(), QStringLiteral("Go to the &first false row"));
    QCOMPARE(WriteThrough(box->Save1(), QStringLiteral("one.csv")), QByteArray("Value,a,b,\r\nTrue,T,T\r\nFalse,T,F\r\n"
                                                                                "False,F,T\r\nFalse,F,F\r\n"));
}

QTEST_MAIN(TestArgumentTable)
#include "tst_argument_table.moc"
