// The Design window's files: a table in CSV or TSV or a PLA file imported
// (by its suffix: .pla is read as PLA, anything else as a table); the table
// exported as CSV or PLA, and the minimum of every output as PLA. The
// design as last imported or exported is the undo's clean state, which
// leaving the program asks about.
#include "design_window.h"

#include "design/pla.h"
#include "design/table_file.h"
#include "design_model.h"
#include "dialogs/dialogs.h"
#include "files/formula_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSaveFile>
#include <QUndoStack>

namespace {

// Labels and patterns alternate between the bars, and a semicolon parts the patterns of one label.
const char *const ImportFilter =
    "Tables and PLA Files (*.csv;*.tsv;*.txt;*.pla)|*.csv;*.tsv;*.txt;*.pla|All Files (*.*)|*.*";
const char *const TableFilter = "CSV Tables (*.csv)|*.csv|PLA Files (*.pla)|*.pla";
const char *const ResultFilter = "PLA Files (*.pla)|*.pla|All Files (*.*)|*.*";

QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A .pla or .csv suffix decides, in either case of letters, whatever type was chosen: out.csv with
// the PLA type is still written as CSV. Any other suffix leaves it to the type, so out.txt with
// "PLA Files" becomes PLA. An import passes no type, so there only .pla counts.
bool IsPla(const QString &path, const QString &type = {})
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pla") || suffix == QLatin1String("csv"))
        return suffix == QLatin1String("pla");
    return type.startsWith(QLatin1String("PLA"));
}

void ShowError(QWidget *parent, const QString &text)
{
    Dialogs::Current().Message(parent, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}

} // namespace

void TDesignBox::ImportClick()
{
    const QString path = Dialogs::Current().OpenFileName(
        this, {QStringLiteral("Import a table or a PLA file"), QLatin1String(ImportFilter), QStringLiteral("csv")});
    if (path.isEmpty())
        return;
    std::string bytes;
    if (!ReadFileBytes(QFile::encodeName(path).toStdString(), bytes))
        return ShowError(this, QLatin1String(CannotOpenMessage) + path);
    try {
        DesignIo::PlaDesign read;
        if (IsPla(path))
            read = DesignIo::ReadPla(bytes);
        else
            read.design = DesignIo::ReadTable(bytes);
        // Reading and validating both come before the model is touched, so a file that fails at
        // either leaves the present design and its undo state alone. A fault is thrown to share
        // the one error message below.
        if (const std::optional<std::string> fault = Minimise::Validate(read.design))
            throw DesignIo::DesignError(*fault);
        Model->SetDesign(read.design);
        // Marked after SetDesign, so that the imported design, not the one before it, counts as
        // unchanged.
        Undo->setClean();
        VariablesEdit->setText(Latin1(read.design.variables));
        VariablesNote->setText(Model->Imported() ? QStringLiteral("The rows as the file lists them.") : QString());
        const QString rows = QLocale().toString(Model->rowCount());
        // A notice from the PLA reader takes the place of the row count.
        showNote(read.notice.empty() ? QStringLiteral("Imported %1: %2 rows.").arg(QFileInfo(path).fileName(), rows)
                                     : Latin1(read.notice));
    } catch (const DesignIo::DesignError &error) {
        ShowError(this, QStringLiteral("Cannot import %1: %2").arg(path, Latin1(error.Message())));
    }
}

void TDesignBox::ExportTableClick()
{
    exportTable();
}

// Whether the table was written.
bool TDesignBox::exportTable()
{
    const Dialogs::FileDialog dialog{QStringLiteral("Export table to..."), QLatin1String(TableFilter), QStringLiteral("csv")};
    const Dialogs::SaveChoice choice = Dialogs::Current().SaveFile(this, dialog);
    // An empty path counts as not written, which makes ExportChangesFirst answer false as well.
    if (choice.path.isEmpty())
        return false;
    try {
        const Minimise::Design design = Model->Design();
        if (!writeFile(choice.path, IsPla(choice.path, choice.type) ? DesignIo::DesignPla(design) : DesignIo::DesignCsv(design)))
            return false;
        // Reached only when the file is completely written; after a failure the design still
        // counts as changed.
        Undo->setClean();
        return true;
    } catch (const DesignIo::DesignError &error) {
        ShowError(this, QStringLiteral("Cannot export the table: ") + Latin1(error.Message()));
        return false;
    }
}

// Tells the caller whether it may go on: true for an unchanged, exported or discarded design,
// false when the question is cancelled or the export fails or is given up. Discarding does not
// mark the undo clean, so a later call asks again.
bool TDesignBox::ExportChangesFirst()
{
    if (Undo->isClean())
        return true;
    Open(); // the design asked about in sight
    switch (Dialogs::Current().AskSave(this, windowTitle(), QStringLiteral("Save changes to the design?"))) {
    case Dialogs::SaveAnswer::Save: return exportTable();
    case Dialogs::SaveAnswer::Discard: return true;
    default: return false;
    }
}

void TDesignBox::ExportResultClick()
{
    // There is nothing to export until a minimum of the whole design is held.
    if (!whole_)
        return;
    const Dialogs::FileDialog dialog{QStringLiteral("Export the minimum to..."), QLatin1String(ResultFilter), QStringLiteral("pla")};
    const QString path = Dialogs::Current().SaveFileName(this, dialog);
    if (path.isEmpty())
        return;
    const std::string comment =
        std::string("sum of products of every output: ") + (whole_->proven ? "minimal" : "small, not proven minimal");
    try {
        // The result is not needed, as writeFile reports its own failure. The undo's clean state
        // is left alone, because the file holds the minimum and not the table itself.
        writeFile(path, DesignIo::CoverPla(*whole_, Model->Design(), comment));
    } catch (const DesignIo::DesignError &error) {
        ShowError(this, QStringLiteral("Cannot export the minimum: ") + Latin1(error.Message()));
    }
}

bool TDesignBox::writeFile(const QString &path, const std::string &text)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit. A short write
    // or a failed commit therefore leaves an earlier file of that name as it was.
    QSaveFile file(path);
    const qint64 size = qint64(text.size());
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), size) == size && file.commit())
        return true;
    ShowError(this, QLatin1String(CannotWriteMessage) + path);
    return false;
}
