// Editor speed on big formulas: a full repaint, a keystroke (insert or
// delete plus its immediate repaint) and a click, on a shown 800 x 600
// editor holding 100,000 symbols, against the same on an empty editor.
// Compare the times of the /0 and /100000 runs of each benchmark.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "editor/zorvanetext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A shown editor holding the given number of symbols, a mix of text and
// glyphs, with the caret before symbol Caret.
std::unique_ptr<TZorvaneText> makeEditor(int symbols, int caret)
{
    auto editor = std::make_unique<TZorvaneText>(nullptr);
    editor->resize(800, 600);
    editor->show();
    QApplication::processEvents();
    const std::string pattern = "(a&b)|!c=d>e+Z1 ";
    std::string text;
    while (static_cast<int>(text.size()) < symbols)
        text += pattern;
    text.resize(symbols);
    editor->SetFormula(text.substr(0, caret));
    for (char c : text.substr(caret)) {
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(c);
        editor->AppendSymbol(std::move(symbol));
    }
    return editor;
}

void press(TZorvaneText &editor, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &event);
}

// Arguments: symbols, caret position.
void Repaint(benchmark::State &state)
{
    auto editor = makeEditor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        editor->Repaint();
}

// Typing "a" and Backspace: two keystrokes, each with its repaint.
void Keystroke(benchmark::State &state)
{
    const int symbols = static_cast<int>(state.range(0));
    auto editor = makeEditor(symbols, symbols / 2);
    for (auto _ : state) {
        press(*editor, Qt::Key_A, QStringLiteral("a"));
        press(*editor, Qt::Key_Backspace, QStringLiteral("\b"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// A click that hits the last symbol of the visible area.
void Click(benchmark::State &state)
{
    auto editor = makeEditor(static_cast<int>(state.range(0)), 0);
    const QPointF at(700, 580);
    for (auto _ : state) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, editor->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &release);
    }
}

// Filling the editor from a string, as loading a file does.
void SetFormula(benchmark::State &state)
{
    auto editor = makeEditor(0, 0);
    const std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state)
        editor->SetFormula(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Repaint)->Args({0, 0})->Args({100000, 0})->Args({100000, 50000})->Args({100000, 100000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Keystroke)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Click)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetFormula)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
