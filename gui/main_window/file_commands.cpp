// The main window's formula files: New, Open, Save, Recent Files and the file
// named on the command line. The reading rules live in formula_file.h, shared
// with the CLI. New and a load are steps of the undo history like any edit.
// Recent Files lists the files last loaded or saved; an entry whose file has
// gone is taken out when it is chosen, after the loader's message.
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
    History->Record(QStringLiteral("New"), [this] { Editor->ClearFormula(); });
    Editor->Repaint();
    setPanelText(4, QStringLiteral("File: Untitled.zvf"));
}

void TZorvaneBox::Open1Click()
{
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
    History->Record(QStringLiteral("Open"), [this, &file, &refused] {
        // The editor reports each appended symbol; the panels are brought up
        // to date once, below, so a load stays linear in the file's length.
        QScopedValueRollback<bool> quiet(loading_, true);
        try {
            Editor->SetFormula(file.text);
        } catch (const EIllegalSymbolException &) {
            refused = true; // the editor keeps the valid beginning
        }
    });
    EditorChange(Editor);
    Editor->Repaint();
    if (refused) {
        showError(QLatin1String(IllegalFileMessage));
        return true;
    }
    showFileName(FileName);
    rememberFile(FileName);
    return true;
}

void TZorvaneBox::OpenRecentFile(int Index)
{
    const QString path = recentPaths_.value(Index);
    if (!path.isEmpty() && !LoadFormulaFile(path) && !QFileInfo::exists(path))
        forgetFile(path);
}

void TZorvaneBox::Save1Click()
{
    const QString path = Dialogs::Current().SaveFileName(this, SD);
    if (path.isEmpty())
        return;
    if (!WriteFormulaFile(path, Editor->GetFormula())) {
        showError(QLatin1String(CannotWriteMessage) + path);
        return;
    }
    showFileName(path);
    rememberFile(path);
}

// Eight entries made once, Ctrl+1 to Ctrl+8, shown as far as the list goes.
void TZorvaneBox::createRecentMenu(QMenu *file1)
{
    RecentFiles1 = file1->addMenu(QStringLiteral("&Recent Files"));
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    for (int i = 0; i < RecentFiles::Limit; ++i) {
        QAction *entry = RecentFiles1->addAction(QString());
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
        entry->setVisible(i < recentPaths_.size());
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

void TZorvaneBox::showFileName(const QString &path)
{
    setPanelText(4, QStringLiteral("File: ") + QFileInfo(path).fileName());
}

void TZorvaneBox::showError(const QString &text)
{
    Dialogs::Current().Message(this, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}
