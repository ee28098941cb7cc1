#include "formula_history.h"

#include "editor/zorvanetext.h"

#include <QScopedValueRollback>
#include <QUndoStack>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The id under which keyboard edits may merge.
constexpr int KeyboardEdits = 1;

} // namespace

// One change of the formula: at At, Removed gave way to Inserted; the caret
// stood at CaretBefore and went to CaretAfter.
struct FormulaEdit {
    std::size_t at = 0;
    std::string removed;
    std::string inserted;
    int caretBefore = 0;
    int caretAfter = 0;

    bool changesNothing() const { return removed.empty() && inserted.empty(); }
    bool isInsertion() const { return removed.empty() && !inserted.empty(); }
    bool isDeletion() const { return inserted.empty() && !removed.empty(); }

    FormulaState Before(std::string text) const
    {
        text.replace(at, inserted.size(), removed);
        return {std::move(text), caretBefore};
    }
    FormulaState After(std::string text) const
    {
        text.replace(at, removed.size(), inserted);
        return {std::move(text), caretAfter};
    }

    // Takes Next, which followed this edit with the caret where this one left
    // it, into this one: typing goes on after the last typed character, a
    // deletion goes on backwards (Backspace) or at the same place (Delete).
    bool Absorb(const FormulaEdit &next)
    {
        if (next.caretBefore != caretAfter)
            return false;
        if (isInsertion() && next.isInsertion() && next.at == at + inserted.size()) {
            inserted += next.inserted;
        } else if (isDeletion() && next.isDeletion() && next.at + next.removed.size() == at) {
            at = next.at;
            removed.insert(0, next.removed);
        } else if (isDeletion() && next.isDeletion() && next.at == at) {
            removed += next.removed;
        } else {
            return false;
        }
        caretAfter = next.caretAfter;
        return true;
    }
};

namespace {

// The edit that turns Before into After. Where the texts leave its place open
// (typing "a" into "aa"), it is put at or left of the nearer caret, where the
// keys work.
FormulaEdit Difference(const FormulaState &before, const FormulaState &after)
{
    const std::string &a = before.text;
    const std::string &b = after.text;
    const std::size_t shorter = std::min(a.size(), b.size());
    const std::size_t hint = std::size_t(std::max(0, std::min(before.caret, after.caret)));
    std::size_t prefix = 0;
    while (prefix < std::min(shorter, hint) && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    return {prefix, a.substr(prefix, a.size() - prefix - suffix),
            b.substr(prefix, b.size() - prefix - suffix), before.caret, after.caret};
}

} // namespace

// One step on the stack. It is pushed after its change was made, so the
// first redo, which QUndoStack::push calls, does nothing.
class FormulaHistory::Step : public QUndoCommand {
public:
    Step(FormulaHistory &history, FormulaEdit edit, const QString &name, bool fromKeyboard,
         std::optional<FileChange> file)
        : QUndoCommand(name), history_(history), edit_(std::move(edit)), file_(std::move(file)),
          id_(fromKeyboard ? KeyboardEdits : -1), run_(history.run_)
    {
    }

    int id() const override { return id_; }

    void undo() override
    {
        history_.apply(edit_.Before(history_.editor_->GetFormula()),
                       file_ ? file_->before : history_.file_);
    }

    void redo() override
    {
        if (!std::exchange(pushed_, false))
            history_.apply(edit_.After(history_.editor_->GetFormula()),
                           file_ ? file_->after : history_.file_);
    }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const Step *>(other);
        return next->run_ == run_ && edit_.Absorb(next->edit_);
    }

private:
    FormulaHistory &history_;
    FormulaEdit edit_;
    std::optional<FileChange> file_; // for a step that changed the file
    int id_;
    unsigned run_;
    bool pushed_ = true;
};

// Marks a change from the window; the outermost scope records it on leaving.
class FormulaHistory::RecordScope {
public:
    RecordScope(FormulaHistory &history, const QString &name) : history_(history), name_(name)
    {
        if (history_.recording_++ == 0)
            history_.fileBeforeRecord_ = history_.file_;
    }
    ~RecordScope()
    {
        if (--history_.recording_ > 0)
            return;
        const FormulaState now = history_.EditorState();
        ++history_.run_; // a change from the window ends a run of keys
        const FileChange file{history_.fileBeforeRecord_, history_.file_};
        history_.push(Difference(history_.current_, now), now.text, name_, false,
                      file.before != file.after ? &file : nullptr);
    }
    RecordScope(const RecordScope &) = delete;
    RecordScope &operator=(const RecordScope &) = delete;

private:
    FormulaHistory &history_;
    QString name_;
};

FormulaHistory::FormulaHistory(TZorvaneText *Editor, Show show, QObject *parent)
    : QObject(parent), editor_(Editor), show_(std::move(show)), stack_(new QUndoStack(this)),
      current_(EditorState())
{
}

FormulaState FormulaHistory::EditorState() const
{
    return {editor_->GetFormula(), editor_->CaretPos()};
}

void FormulaHistory::EditorChanged()
{
    if (busy())
        return;
    const FormulaState now = EditorState();
    FormulaEdit edit = Difference(current_, now);
    // A typed symbol is reported before the caret steps past it.
    if (edit.isInsertion() && int(edit.at) == now.caret)
        edit.caretAfter = now.caret + int(edit.inserted.size());
    const QString name = edit.isInsertion() ? QStringLiteral("Typing") : QStringLiteral("Delete");
    push(std::move(edit), now.text, name, true);
}

void FormulaHistory::CaretMoved()
{
    if (busy() || editor_->CaretPos() == current_.caret)
        return;
    current_.caret = editor_->CaretPos();
    ++run_;
}

void FormulaHistory::Record(const QString &Name, const std::function<void()> &Change)
{
    const RecordScope scope(*this, Name);
    Change();
}

void FormulaHistory::Restart()
{
    stack_->clear();
    current_ = EditorState();
    ++run_;
}

void FormulaHistory::push(FormulaEdit edit, std::string afterText, const QString &name, bool fromKeyboard,
                          const FileChange *file)
{
    current_ = {std::move(afterText), edit.caretAfter};
    if (!edit.changesNothing() || file)
        stack_->push(new Step(*this, std::move(edit), name, fromKeyboard,
                              file ? std::optional<FileChange>(*file) : std::nullopt));
}

void FormulaHistory::apply(const FormulaState &state, const QString &file)
{
    file_ = file;
    {
        const QScopedValueRollback<bool> applying(applying_, true);
        show_(state);
    }
    current_ = state;
    ++run_; // typing after an undo or redo starts a step of its own
}
