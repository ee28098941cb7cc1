// FormulaHistory: undo and redo for the editor's formula. Every change of the
// formula becomes one step on a QUndoStack. The editor's own keyboard edits
// are seen through its OnChange; a change the window makes (a palette
// button, New, a load, a paste, a formula put in from the Simplify window) is
// recorded around the call that makes it, as one step.
//
// Consecutive keyboard edits of one kind merge into one step, as in a text
// editor: a run of typed characters, a run of Backspaces, a run of Deletes.
// A run ends when the caret moves by itself (an arrow key, Home, End, a
// click), when an edit of another kind comes (a deletion after typing), when
// the window changes the formula, and at every undo or redo. Undo and redo
// put back the formula and the caret as they were.
//
// The history also knows which file the formula is (none for an untitled
// one). A step that loads a file or starts anew takes the file with it:
// undone, the file before it is the formula's file again. The stack's clean
// state marks the formula as last loaded or saved.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QUndoStack;
class TZorvaneText;
struct FormulaEdit;

// The formula and the caret position, as undo and redo bring them back.
struct FormulaState {
    std::string text;
    int caret = 0;
    bool operator==(const FormulaState &) const = default;
};

class FormulaHistory : public QObject {
public:
    // Puts a state into the editor; called for every undo and redo.
    using Show = std::function<void(const FormulaState &)>;

    // Watches Editor, whose present formula is where the history begins.
    FormulaHistory(TZorvaneText *Editor, Show show, QObject *parent);

    QUndoStack *Stack() const { return stack_; }

    // To be called from the editor's OnChange and OnCaretMove.
    void EditorChanged();
    void CaretMoved();

    // Runs Change, which alters the editor from outside, and records what it
    // did as one step named Name (none when the formula stayed the same),
    // also when Change throws. Records nest: the outermost one counts.
    void Record(const QString &Name, const std::function<void()> &Change);

    // Forgets every step; the editor's present formula is the new beginning.
    void Restart();

    // The formula's file: its path, or empty for an untitled formula. Set
    // inside Record, the change of file is part of that step.
    QString File() const { return file_; }
    void SetFile(const QString &Path) { file_ = Path; }

private:
    class Step;
    class RecordScope;
    struct FileChange {
        QString before;
        QString after;
    };

    FormulaState EditorState() const;
    // Pushes Edit as a step (none when it changes nothing) and makes the
    // state after it, AfterText with its caret, the current one.
    void push(FormulaEdit edit, std::string AfterText, const QString &name, bool fromKeyboard,
              const FileChange *file = nullptr);
    void apply(const FormulaState &state, const QString &file);
    bool busy() const { return recording_ > 0 || applying_; }

    TZorvaneText *editor_;
    Show show_;
    QUndoStack *stack_;
    // What the editor held after the last change the history saw.
    FormulaState current_;
    // Counts the breaks between keyboard edits: only steps of one run merge.
    unsigned run_ = 0;
    QString file_;
    // The file when the outermost Record began.
    QString fileBeforeRecord_;
    int recording_ = 0;
    bool applying_ = false;
};
