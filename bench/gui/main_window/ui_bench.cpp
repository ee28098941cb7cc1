// Opening a formula file in the main window, against the bare editor filling
// itself with the same text: the window adds one count and one syntax check
// per load, not one per symbol, so both grow linearly with the file. And a
// keystroke at the end of a long formula, handled in full (the status bar,
// the reading line under the editor, the repaint), with the reading line and
// without it.
#include "dialogs/dialogs.h"
#include "main_window/mainunit.h"
#include "formula/valuation.h"
#include "editor/zorvanetext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Answers every open dialog with one path and shows no message.
class BenchDialogs final : public Dialogs {
public:
    QString path;
    int messages = 0;
    void Message(QWidget *, Icon, const QString &, const QString &) override { ++messages; }
    bool AskYesNo(QWidget *, const QString &, const QString &) override { return true; }
    SaveAnswer AskSave(QWidget *, const QString &, const QString &) override { return SaveAnswer::Discard; }
    QString OpenFileName(QWidget *, const FileDialog &) override { return path; }
    QString SaveFileName(QWidget *, const FileDialog &) override { return {}; }
    void Beep() override {}
};

// A syntactically sound formula of about Size characters, in CR LF lines.
std::string FormulaOfSize(std::size_t size)
{
    static const char variables[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static const char operators[] = "&|+>=";
    std::mt19937 random(42);
    std::string text(1, 'a');
    while (text.size() + 2 < size) {
        text += operators[random() % 5];
        text += variables[random() % 62];
    }
    return text;
}

QString WriteFile(const QTemporaryDir &dir, const std::string &formula)
{
    const QString path = dir.filePath(QStringLiteral("bench.zvf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (std::size_t at = 0; at < formula.size(); at += 80) {
        file.write(formula.data() + at, qint64(std::min<std::size_t>(80, formula.size() - at)));
        file.write("\r\n", 2);
    }
    return path;
}

void BM_BareEditorSetFormula(benchmark::State &state)
{
    const std::string formula = FormulaOfSize(std::size_t(state.range(0)));
    TZorvaneText editor(nullptr);
    for (auto _ : state)
        editor.SetFormula(formula);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formula.size()));
}

void BM_WindowOpensFile(benchmark::State &state)
{
    const std::string formula = FormulaOfSize(std::size_t(state.range(0)));
    QTemporaryDir dir;
    BenchDialogs dialogs;
    dialogs.path = WriteFile(dir, formula);
    Dialogs::Install(&dialogs);
    {
        TZorvaneBox window;
        for (auto _ : state)
            window.Open1Click();
        if (dialogs.messages != 0 || window.EditorControl()->GetFormula() != formula)
            state.SkipWithError("the file did not load as written");
    }
    Dialogs::Install(nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formula.size()));
}

// What a load would cost if every notification re-read and re-checked the
// growing formula: quadratic, so only small sizes.
void BM_EditorRecheckingEverySymbol(benchmark::State &state)
{
    const std::string formula = FormulaOfSize(std::size_t(state.range(0)));
    TZorvaneText editor(nullptr);
    std::string message;
    editor.OnChange = [&message](TZorvaneText *sender) {
        benchmark::DoNotOptimize(CheckSyntax(sender->GetFormula(), message));
    };
    for (auto _ : state)
        editor.SetFormula(formula);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(formula.size()));
}

// One key pressed in the editor, and everything it sets off done.
void Press(TZorvaneText *editor, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::processEvents();
}

// Each iteration types a symbol at the end and takes it back: two keystrokes.
// range(1) is 1 with the reading line and 0 with the line taken away.
void BM_KeystrokeOnALongFormula(benchmark::State &state)
{
    const std::string formula = FormulaOfSize(std::size_t(state.range(0)));
    QTemporaryDir dir;
    BenchDialogs dialogs;
    dialogs.path = WriteFile(dir, formula);
    Dialogs::Install(&dialogs);
    {
        TZorvaneBox window;
        window.show();
        window.Open1Click();
        if (state.range(1) == 0)
            delete window.findChild<QWidget *>(QStringLiteral("ReadingLine"));
        TZorvaneText *editor = window.EditorControl();
        editor->setFocus();
        editor->CaretEnd();
        QApplication::processEvents();
        for (auto _ : state) {
            Press(editor, Qt::Key_Ampersand, QStringLiteral("&"));
            Press(editor, Qt::Key_Backspace, QString());
        }
        if (editor->GetFormula() != formula)
            state.SkipWithError("the keystrokes did not reach the editor");
    }
    Dialogs::Install(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}

BENCHMARK(BM_KeystrokeOnALongFormula)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"symbols", "readingLine"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRecheckingEverySymbol)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEditorSetFormula)->RangeMultiplier(4)->Range(1 << 16, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpensFile)->RangeMultiplier(4)->Range(1 << 16, 1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
