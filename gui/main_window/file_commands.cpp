// The main window's formula files: New, Open, Save and the file named on the
// command line. The reading rules live in formula_file.h, shared with the CLI.
#include "mainunit.h"

#include "files/formula_file.h"
#include "editor/zorvanetext.h"

#include <QFile>
#include <QFileInfo>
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
    Editor->ClearFormula();
    Editor->Repaint();
    setPanelText(4, QStringLiteral("File: Untitled.zvf"));
}

void TZorvaneBox::Open1Click()
{
    const QString path = Dialogs::Current().OpenFileName(this, OD);
    if (!path.isEmpty())
        LoadFormulaFile(path);
}

void TZorvaneBox::LoadFormulaFile(const QString &FileName)
{
    const FormulaFile file = ReadFormulaFile(QFile::encodeName(FileName).toStdString());
    if (file.status == FormulaFile::Status::CannotOpen) {
        showError(QLatin1String(CannotOpenMessage) + FileName);
        return;
    }
    bool refused = false;
    {
        // The editor reports each appended symbol; the panels are brought up
        // to date once, below, so a load stays linear in the file's length.
        QScopedValueRollback<bool> quiet(loading_, true);
        try {
            Editor->SetFormula(file.text);
        } catch (const EIllegalSymbolException &) {
            refused = true; // the editor keeps the valid beginning
        }
    }
    EditorChange(Editor);
    Editor->Repaint();
    if (refused) {
        showError(QLatin1String(IllegalFileMessage));
        return;
    }
    showFileName(FileName);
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
}

void TZorvaneBox::showFileName(const QString &path)
{
    setPanelText(4, QStringLiteral("File: ") + QFileInfo(path).fileName());
}

void TZorvaneBox::showError(const QString &text)
{
    Dialogs::Current().Message(this, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}
