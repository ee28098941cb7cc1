// The main window's Edit menu: Undo and Redo of any change of the formula;
// Cut of the editor's selection, Copy of the selection (of the whole formula
// when nothing is selected), Paste in place of the selection or at the
// caret, and Select All. Each change is one step of the history.
//
// Paste keeps the characters of the formula alphabet. Line breaks are
// dropped without a word, as the lines of a formula file are joined; any
// other character is left out, and the first one is named with its
// position in the pasted text, in an error box worded like the loader's.
#include "mainunit.h"

#include "editor/zorvanetext.h"
#include "formula/alphabet.h"
#include "formula_history.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <string_view>

namespace {

const char *const IllegalPaste = "The pasted text is not a valid zorvane formula. It contains illegal symbols!";

struct PastedText {
    std::string kept; // the alphabet's characters, in order
    std::optional<qsizetype> refusedAt; // 1-based, of the first refused one
    char32_t refused = 0;
};

PastedText FilterPasted(const QString &text)
{
    PastedText pasted;
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == '\r' || c == '\n')
            continue;
        if (c < 256 && FormulaAlphabet.contains(char(c))) {
            pasted.kept += char(c);
        } else if (!pasted.refusedAt) {
            pasted.refusedAt = i + 1;
            pasted.refused = c;
        }
    }
    return pasted;
}

// The refused character as the message shows it; a control character by its code.
QString Shown(char32_t c)
{
    return c < 32 || c == 127 ? QStringLiteral("character %1").arg(uint(c)) : QString::fromUcs4(&c, 1);
}

} // namespace

void TZorvaneBox::Undo1Click()
{
    History->Stack()->undo();
}

void TZorvaneBox::Redo1Click()
{
    History->Stack()->redo();
}

void TZorvaneBox::Cut1Click()
{
    if (!Editor->HasSelection())
        return;
    Copy1Click();
    History->Record(QStringLiteral("Cut"), [this] { Editor->ReplaceSelection(std::string()); });
    Editor->Repaint();
}

void TZorvaneBox::Copy1Click()
{
    const std::string formula = Editor->HasSelection() ? Editor->SelectedText() : Editor->GetFormula();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(formula.data(), qsizetype(formula.size())));
}

// A paste of nothing that the formula can hold leaves a selection in place.
// A text in Unicode, LaTeX or words is converted first (PasteRecognised).
void TZorvaneBox::Paste1Click()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (PasteRecognised(text))
        return;
    const PastedText pasted = FilterPasted(text);
    if (!pasted.kept.empty()) {
        History->Record(QStringLiteral("Paste"), [this, &pasted] { Editor->ReplaceSelection(pasted.kept); });
        Editor->Repaint();
    }
    if (pasted.refusedAt)
        showError(QLatin1String(IllegalPaste) + QLatin1Char('\r') + QStringLiteral("Illegal symbol: ") +
                  Shown(pasted.refused) + QStringLiteral(" at position %1").arg(*pasted.refusedAt));
}

void TZorvaneBox::SelectAll1Click()
{
    Editor->SelectAll();
    Editor->Repaint();
}

// The editor's operations place the caret only at the end, so the formula
// goes in up to the caret and the rest is appended behind it.
void TZorvaneBox::showFormula(const FormulaState &State)
{
    {
        const QScopedValueRollback<bool> quiet(loading_, true);
        const std::string_view text(State.text);
        const auto caret = std::size_t(State.caret);
        Editor->SetFormula(std::string(text.substr(0, caret)));
        for (const char c : text.substr(caret)) {
            auto symbol = std::make_unique<TZorvaneSymbol>();
            symbol->SetCharacter(c);
            Editor->AppendSymbol(std::move(symbol));
        }
    }
    EditorChange(Editor);
    Editor->Repaint();
}
