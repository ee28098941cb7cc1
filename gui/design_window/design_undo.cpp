// The Design window's undo: every change of the model becomes one step
// holding the design before and after it, whoever made it (the grid, the
// map, the variables, the outputs' buttons, an import). Undo and redo put
// a state back through the model, which is not recorded again. The
// variables field's own undo keys are the window's.
#include "design_window.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUndoStack>

#include <tuple>
#include <utility>

namespace {

// A change of the design; the first redo, which QUndoStack::push calls,
// finds the change made already.
class DesignStep : public QUndoCommand {
public:
    using Restore = std::function<void(const DesignModel::State &)>;
    DesignStep(const QString &name, DesignModel::State before, DesignModel::State after, Restore restore)
        : QUndoCommand(name), before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore))
    {
    }
    void undo() override { restore_(before_); }
    void redo() override
    {
        if (!std::exchange(first_, false))
            restore_(after_);
    }

private:
    DesignModel::State before_;
    DesignModel::State after_;
    Restore restore_;
    bool first_ = true;
};

bool UndoKey(const QKeyEvent &key)
{
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)
           || key.keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)
           || key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
}

} // namespace

// Undo and Redo as buttons at the window's top right and as the window's
// keys: Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y.
void TDesignBox::createUndo()
{
    Undo = new QUndoStack(this);
    auto *undo = new QAction(QStringLiteral("Undo"), this);
    auto *redo = new QAction(QStringLiteral("Redo"), this);
    undo->setShortcut(QKeySequence::Undo);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    redo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    addActions({undo, redo});
    connect(undo, &QAction::triggered, Undo, &QUndoStack::undo);
    connect(redo, &QAction::triggered, Undo, &QUndoStack::redo);
    const auto follow = [this, undo, redo] {
        undo->setEnabled(Undo->canUndo());
        redo->setEnabled(Undo->canRedo());
        undo->setToolTip(Undo->canUndo() ? QStringLiteral("Undo %1 (Ctrl+Z)").arg(Undo->undoText()) : QStringLiteral("Nothing to undo"));
        redo->setToolTip(Undo->canRedo() ? QStringLiteral("Redo %1 (Ctrl+Shift+Z or Ctrl+Y)").arg(Undo->redoText())
                                         : QStringLiteral("Nothing to redo"));
    };
    connect(Undo, &QUndoStack::indexChanged, this, follow);
    follow();
    for (auto [button, action, name] : {std::tuple{&undoBtn, undo, "undoBtn"}, std::tuple{&redoBtn, redo, "redoBtn"}}) {
        *button = new QToolButton(this);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setDefaultAction(action);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        (*button)->setFocusPolicy(Qt::TabFocus);
    }
    VariablesEdit->installEventFilter(this);
}

// The field's own undo would change the variables behind the window's.
bool TDesignBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VariablesEdit && event->type() == QEvent::ShortcutOverride && UndoKey(*static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    if (watched == VariablesEdit && event->type() == QEvent::KeyPress && UndoKey(*static_cast<QKeyEvent *>(event)))
        return true; // the window's shortcut has had it
    return QDialog::eventFilter(watched, event);
}

// The design as the window starts is where its history begins, clean.
void TDesignBox::startHistory()
{
    last_ = Model->Snapshot();
    connect(Model, &DesignModel::Changed, this, &TDesignBox::DesignChanged);
}

void TDesignBox::DesignChanged()
{
    NoteLabel->clear();
    if (restoring_)
        return;
    DesignModel::State now = Model->Snapshot();
    Undo->push(new DesignStep(Model->ChangeName(), std::exchange(last_, now), now,
                              [this](const DesignModel::State &state) { restore(state); }));
}

// The variables field shows the state's variables, and says nothing of a
// list being typed.
void TDesignBox::restore(const DesignModel::State &state)
{
    restoring_ = true;
    Model->Restore(state);
    restoring_ = false;
    last_ = state;
    VariablesEdit->setText(QString::fromLatin1(Model->Variables().c_str()));
    VariablesNote->setText(Model->Imported() ? QStringLiteral("The rows as the file lists them.") : QString());
}
