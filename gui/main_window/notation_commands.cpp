// Edit > Copy As and Paste From, and the notations that plain Paste
// recognises. Copy As puts the formula as the evaluator reads it (the
// selection, when there is one, as Copy does) on the clipboard in a notation
// for documents, code, hardware or solvers. Paste From reads the clipboard in
// a notation named by the user and inserts the formula as Paste does; digital
// notation, where "+" means or, is read only here. Plain Paste converts a
// text that is not Zorvane's syntax but reads as Unicode, LaTeX or words.
//
// Every conversion is proven by the notation library before it is used; each
// paste is one step of the history. A refused conversion changes nothing and
// says why in an error box; a done one is told in the status bar until the
// formula next changes. A text whose names are longer than one character is
// offered with those names mapped to free characters, the mapping shown.
#include "mainunit.h"

#include "application.h"
#include "dialogs/dialogs.h"
#include "editor/zorvanetext.h"
#include "formula/reading.h"
#include "formula_history.h"
#include "notation/convert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStringList>
#include <QStatusBar>
#include <QUndoStack>

namespace {

struct NotationEntry {
    Notation notation;
    const char *caption; // with its access key
};

// In the order of the menus.
constexpr NotationEntry Notations[] = {
    {Notation::Unicode, "&Unicode"}, {Notation::Latex, "&LaTeX"},    {Notation::Words, "&Words"},
    {Notation::C, "&C"},             {Notation::Python, "&Python"},  {Notation::Verilog, "&Verilog"},
    {Notation::Vhdl, "V&HDL"},       {Notation::Smtlib, "&SMT-LIB"}, {Notation::Digital, "&Digital"},
    {Notation::Zorvane, "&Zorvane"},
};

constexpr int NoteTimeout = 10000; // ms; the note also goes at the next change
constexpr qsizetype LongestShownText = 80;

QString Caption(Notation notation)
{
    for (const NotationEntry &entry : Notations)
        if (entry.notation == notation) return QString::fromLatin1(entry.caption);
    return {};
}

// "LaTeX", as the messages name a notation.
QString Named(Notation notation)
{
    return Caption(notation).remove(QLatin1Char('&'));
}

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A pasted text as a message quotes it: on one line, a long one cut.
QString Quoted(const QString &text)
{
    const QString line = text.simplified();
    return line.size() > LongestShownText ? line.left(LongestShownText) + QChar(0x2026) : line;
}

// Line breaks read as spaces, so that a text broken over lines reads as one.
std::string OnOneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
}

// The mapping of a renamed conversion, a line each: "Cin → a".
QString Mapping(const Conversion &renamed, const QString &separator)
{
    QStringList lines;
    for (const auto &[name, variable] : renamed.renamed)
        lines << Utf8(name) + QStringLiteral(" \u2192 ") + QLatin1Char(variable);
    return lines.join(separator);
}

// The reader's hint at the command line's --rename, which the window offers
// as a question instead.
QString WithoutRenameHint(const std::string &error)
{
    return Utf8(error).remove(QStringLiteral(" (--rename maps names to free ones)"));
}

} // namespace

// Copy As stands between Copy and Paste, Paste From after Paste (the last
// command of EDIT1 so far).
void TZorvaneBox::createNotationMenus(QMenu *edit1)
{
    QAction *paste1 = edit1->actions().constLast();
    auto *copyAs1 = new QMenu(QStringLiteral("Copy A&s"), edit1);
    copyAs1->setObjectName(QStringLiteral("CopyAs1"));
    auto *pasteFrom1 = new QMenu(QStringLiteral("Paste &From"), edit1);
    pasteFrom1->setObjectName(QStringLiteral("PasteFrom1"));
    for (const NotationEntry &entry : Notations) {
        const Notation notation = entry.notation;
        const QString name = QString::fromLatin1(NotationName(notation));
        if (CanWrite(notation)) {
            QAction *action = copyAs1->addAction(QString::fromLatin1(entry.caption));
            action->setObjectName(QStringLiteral("CopyAs_") + name);
            connect(action, &QAction::triggered, this,
                    [this, notation] { RunCommand(this, [this, notation] { CopyAs(notation); }); });
        }
        // Pasting Zorvane's own syntax is Paste.
        if (CanRead(notation) && notation != Notation::Zorvane) {
            QAction *action = pasteFrom1->addAction(QString::fromLatin1(entry.caption));
            action->setObjectName(QStringLiteral("PasteFrom_") + name);
            connect(action, &QAction::triggered, this,
                    [this, notation] { RunCommand(this, [this, notation] { PasteFrom(notation); }); });
        }
    }
    edit1->insertMenu(paste1, copyAs1);
    edit1->addMenu(pasteFrom1);
}

void TZorvaneBox::CopyAs(Notation To)
{
    const std::string formula = Editor->HasSelection() ? Editor->SelectedText() : Editor->GetFormula();
    const Conversion conversion = Convert(formula, Notation::Zorvane, To);
    if (!conversion.Ok()) {
        showError(QStringLiteral("The formula cannot be copied as %1.\r").arg(Named(To)) + Utf8(conversion.error));
        return;
    }
    QGuiApplication::clipboard()->setText(Utf8(conversion.text));
    const std::string ignored = OnlyReadNote(ReadingOf(formula));
    showNote(QStringLiteral("Copied as ") + Named(To) +
             (ignored.empty() ? QString() : QStringLiteral(". ") + QString::fromLatin1(ignored)));
}

void TZorvaneBox::PasteFrom(Notation From)
{
    const QString text = QGuiApplication::clipboard()->text();
    pasteConverted(text, From, Convert(OnOneLine(text), From, Notation::Zorvane));
}

bool TZorvaneBox::PasteRecognised(const QString &Text)
{
    const std::string text = OnOneLine(Text);
    const std::optional<Notation> notation = PastedNotation(text);
    if (!notation) return false;
    pasteConverted(Text, *notation, Convert(text, *notation, Notation::Zorvane));
    return true;
}

// As Paste: in place of the selection or at the caret, one step.
void TZorvaneBox::pasteConverted(const QString &Text, Notation From, const Conversion &Read)
{
    if (!Read.Ok()) {
        const Conversion renamed = Convert(OnOneLine(Text), From, Notation::Zorvane, true);
        if (renamed.Ok() && !renamed.renamed.empty()) {
            if (Dialogs::Current().AskYesNo(
                    this, QStringLiteral("Paste from ") + Named(From),
                    QStringLiteral("The pasted text has names longer than one character. Paste it with these "
                                   "names renamed?\r\r") + Mapping(renamed, QStringLiteral("\r"))))
                pasteConverted(Text, From, renamed);
            return;
        }
        showError(QStringLiteral("The pasted text cannot be read as %1.\r").arg(Named(From)) +
                  WithoutRenameHint(Read.error));
        return;
    }
    History->Record(QStringLiteral("Paste from ") + Named(From),
                    [this, &Read] { Editor->ReplaceSelection(Read.text); });
    Editor->Repaint();
    const QString mapping = Read.renamed.empty() ? QString() : QStringLiteral(" (") + Mapping(Read, QStringLiteral(", ")) + QLatin1Char(')');
    showNote(QStringLiteral("Pasted from %1: %2").arg(Named(From), Quoted(Text)) + mapping);
}

// Shown over the panels for a while, and gone at the next change of the
// formula (an undo included).
void TZorvaneBox::showNote(const QString &Text)
{
    statusBar()->showMessage(Text, NoteTimeout);
    disconnect(History->Stack(), &QUndoStack::indexChanged, statusBar(), &QStatusBar::clearMessage);
    connect(History->Stack(), &QUndoStack::indexChanged, statusBar(), &QStatusBar::clearMessage,
            Qt::SingleShotConnection);
}
