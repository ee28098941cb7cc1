// The main window's formula files: New, Open, Save, Recent Files and the file
// named on the command line. The reading rules live in formula_file.h, shared
// with the CLI. New and a load are steps of the undo history like any edit,
// and take the formula's file with them. Recent Files lists the files last
// loaded or saved; an entry whose file has gone is taken out when it is
// chosen, after the loader's message.
//
// A formula changed since it was last loaded or saved (the history is not at
// its clean state) is not set aside without a question: New, Open, a recent
// file and closing the window first ask "Save changes to NAME?".
#include "mainunit.h"

#include "application.h"
#include "files/formula_file.h"
#include "editor/zorvanetext.h"
#include "formula_history.h"
#include "recent_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QUndoStack>

namespace {

// Writes the whole file or nothing: the old file stays as it was until the
// new one is complete, and no partial file is left behind. Only in a folder
// that takes no new files (nor the temporary one) is an existing, writable
// file overwritten in place; a failure there leaves it cut short.
bool WriteFormulaFile(const QString &path, const std::string &formula)
{
    const std::string bytes = FormulaFileBytes(formula);
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The data is checked through an explicit flush: commit() flushes too,
    // but does not notice a write that failed there (a full disk, say).
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

void TZorvaneBox::New1Click()
{
    if (!SaveChangesFirst())
        return;
    History->Record(QStringLiteral("New"), [this] {
        Editor->ClearFormula();
        History->SetFile(QString());
    });
    Editor->Repaint();
    History->Stack()->setClean();
    showFile();
}

void TZorvaneBox::Open1Click()
{
    if (!SaveChangesFirst())
        return;
    const QString path = Dialogs::Current().OpenFileName(this, OD);
    if (!path.isEmpty())
        LoadFormulaFile(path);
}

bool TZorvaneBox::LoadFormulaFile(const QString &FileName)
{
    const FormulaFile file = ReadFormulaFile(QFile::encodeName(FileName).toStdString());
    if (file.status == FormulaFile::Status::CannotOpen) {
        showError(QLatin1String(CannotOpenMessage) + FileName);
        return false;
    }
    bool refused = false;
    History->Record(QStringLiteral("Open"), [this, &file, &refused, &FileName] {
        // The editor reports each appended symbol; the panels are brought up
        // to date once, below, so a load stays linear in the file's length.
        QScopedValueRollback<bool> quiet(loading_, true);
        try {
            Editor->SetFormula(file.text);
            History->SetFile(FileName);
        } catch (const EIllegalSymbolException &) {
            refused = true; // the editor keeps the valid beginning, an unsaved change
        }
    });
    EditorChange(Editor);
    Editor->Repaint();
    if (refused) {
        showFile();
        showError(QLatin1String(IllegalFileMessage));
        return true;
    }
    History->Stack()->setClean();
    showFile();
    rememberFile(FileName);
    return true;
}

void TZorvaneBox::OpenRecentFile(int Index)
{
    const QString path = recentPaths_.value(Index);
    if (path.isEmpty() || !SaveChangesFirst())
        return;
    if (!LoadFormulaFile(path) && !QFileInfo::exists(path))
        forgetFile(path);
}

void TZorvaneBox::Save1Click()
{
    saveFormula();
}

bool TZorvaneBox::saveFormula()
{
    const QString current = History->File();
    SD.selection = current.isEmpty() ? QString() : QFileInfo(current).absoluteFilePath();
    const QString path = Dialogs::Current().SaveFileName(this, SD);
    if (path.isEmpty())
        return false;
    if (!WriteFormulaFile(path, Editor->GetFormula())) {
        showError(QLatin1String(CannotWriteMessage) + path);
        return false;
    }
    History->SetFile(path);
    History->Stack()->setClean();
    showFile();
    rememberFile(path);
    return true;
}

bool TZorvaneBox::SaveChangesFirst()
{
    if (History->Stack()->isClean())
        return true;
    const QString question = QStringLiteral("Save changes to %1?").arg(shownFileName());
    switch (Dialogs::Current().AskSave(this, QString::fromLatin1(ApplicationTitle), question)) {
    case Dialogs::SaveAnswer::Save: return saveFormula();
    case Dialogs::SaveAnswer::Discard: return true;
    default: return false;
    }
}

// Eight entries made once, Ctrl+1 to Ctrl+8. They belong to the window, so
// their shortcuts work; the menu holds as many as the list has.
void TZorvaneBox::createRecentMenu(QMenu *file1)
{
    RecentFiles1 = file1->addMenu(QStringLiteral("&Recent Files"));
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    for (int i = 0; i < RecentFiles::Limit; ++i) {
        auto *entry = new QAction(this);
        addAction(entry);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        connect(entry, &QAction::triggered, this, [this, i] {
            RunCommand(this, [this, i] { OpenRecentFile(i); });
        });
        RecentActions.push_back(entry);
    }
    fillRecentMenu();
}

void TZorvaneBox::fillRecentMenu()
{
    recentPaths_ = RecentFiles::Paths();
    for (int i = 0; i < int(RecentActions.size()); ++i) {
        QAction *entry = RecentActions[std::size_t(i)];
        const QString path = QDir::toNativeSeparators(recentPaths_.value(i));
        entry->setText(QStringLiteral("&%1 ").arg(i + 1) + QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        entry->setEnabled(i < recentPaths_.size());
        if (entry->isEnabled())
            RecentFiles1->addAction(entry); // in order: the earlier ones are in already
        else
            RecentFiles1->removeAction(entry);
    }
    RecentFiles1->setEnabled(!recentPaths_.isEmpty());
}

void TZorvaneBox::rememberFile(const QString &path)
{
    RecentFiles::Add(path);
    fillRecentMenu();
}

void TZorvaneBox::forgetFile(const QString &path)
{
    RecentFiles::Remove(path);
    fillRecentMenu();
}

QString TZorvaneBox::shownFileName() const
{
    const QString file = History->File();
    return file.isEmpty() ? QStringLiteral("Untitled.zvf") : QFileInfo(file).fileName();
}

// "f1.zvf* — Zorvane Formula": the star while the formula has unsaved changes.
void TZorvaneBox::showFile()
{
    const QString name = shownFileName();
    setPanelText(4, QStringLiteral("File: ") + name);
    const QString mark = History->Stack()->isClean() ? QString() : QStringLiteral("*");
    setWindowTitle(name + mark + QStringLiteral(" \u2014 ") + QString::fromLatin1(ApplicationTitle));
}

void TZorvaneBox::showError(const QString &text)
{
    Dialogs::Current().Message(this, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}
