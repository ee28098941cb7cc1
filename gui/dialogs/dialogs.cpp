/*
 * Puts the program's questions, messages and file choices to the user through Qt, behind the
 * Dialogs interface. Callers reach it by Dialogs::Current(), which gives the implementation set by
 * Install() or else the Qt one here. File types arrive as one string of descriptions and patterns
 * separated by bars; QtFilter turns it into Qt's form, and NameForType uses it to complete a typed
 * name. The two file dialog classes settle the name inside accept(), before Qt's own checks run on
 * it.
 */
#include "dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Qt's own file dialog, set up as the program's dialogs are: the filter's
// descriptions shown as they are written, the patterns kept out of sight.
void SetUp(QFileDialog &dialog, const Dialogs::FileDialog &d)
{
    dialog.setWindowTitle(d.title);
    // The dialog classes below decide about the typed name in accept(), which needs Qt's own
    // dialog and not the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(Dialogs::QtFilter(d.filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(d.defaultSuffix);
    // A name proposed by the caller is split, so that the dialog opens in its folder with only the
    // file name in the field.
    if (!d.selection.isEmpty()) {
        const QFileInfo file(d.selection);
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
    }
}

// The open dialog takes a typed name that exists as it is, also one without
// a dot; only a name that does not exist is tried with the default suffix.
// The suffix is therefore set only while a name is being accepted.
class OpenDialog final : public QFileDialog {
public:
    OpenDialog(QWidget *parent, const Dialogs::FileDialog &d)
        : QFileDialog(parent), defaultSuffix_(d.defaultSuffix)
    {
        SetUp(*this, d);
        // Takes back the suffix SetUp has just set; defaultSuffix_ keeps it for accept().
        setDefaultSuffix(QString());
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }

    void accept() override
    {
        // With no suffix set, this is the name just as typed. Given the suffix "txt", an existing
        // "notes" is opened as it is, while a missing one is tried as "notes.txt".
        const QString typed = selectedFiles().value(0);
        if (typed.isEmpty() || !QFileInfo::exists(typed))
            setDefaultSuffix(defaultSuffix_);
        QFileDialog::accept();
        // The next attempt must again start from the bare name. After a successful accept the
        // suffix stays, because OpenFileName reads selectedFiles() only afterwards and has to get
        // the completed name.
        if (isVisible()) // not accepted: a folder was entered, or no such file
            setDefaultSuffix(QString());
    }

private:
    QString defaultSuffix_;
};

// A save dialog whose chosen file type completes the typed name, as
// Dialogs::NameForType says, before Qt asks about overwriting that file.
class TypedSaveDialog final : public QFileDialog {
public:
    TypedSaveDialog(QWidget *parent, const Dialogs::FileDialog &d) : QFileDialog(parent), dialog_(d)
    {
        SetUp(*this, d);
        // No suffix from Qt here: NameForType adds the default one itself, and only where the
        // chosen type offers none.
        setDefaultSuffix(QString());
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
    }

    // The description of the chosen file type, as the program's filter has
    // it. While the patterns are hidden, Qt names the type without them.
    QString ChosenType() const
    {
        const QString chosen = selectedNameFilter();
        const QStringList parts = dialog_.filter.split(QLatin1Char('|')), shown = nameFilters();
        // Entry i of Qt's list comes from the pair at 2 * i of the filter, as QtFilter writes one
        // entry a pair in the same order. So either spelling of the chosen name leads back to the
        // program's description.
        for (qsizetype i = 0; 2 * i < parts.size(); ++i)
            if (parts[2 * i] == chosen || shown.value(i) == chosen) return parts[2 * i];
        return {};
    }

    void accept() override
    {
        const QString typed = selectedFiles().value(0);
        // A folder's name gets no suffix, or Qt could not enter the folder.
        if (!typed.isEmpty() && !QFileInfo(typed).isDir()) {
            const QString named = Dialogs::NameForType(typed, dialog_, ChosenType());
            // Put back into the dialog, so that the overwrite question and selectedFiles() both
            // concern the completed name.
            if (named != typed) selectFile(named);
        }
        QFileDialog::accept();
    }

private:
    Dialogs::FileDialog dialog_;
};

class QtDialogs final : public Dialogs {
public:
    void Message(QWidget *parent, Icon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(BoxIcon(icon), title, DisplayText(text), QMessageBox::Ok, parent);
        // Plain text, so that a "<" in a message is shown and not taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool AskYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, title, DisplayText(text),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        // Enter answers Yes; Escape or closing the box answers No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    SaveAnswer AskSave(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, title, DisplayText(text),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save: return SaveAnswer::Save;
        case QMessageBox::Discard: return SaveAnswer::Discard;
        // Cancel, Escape and closing the box end here, so leaving the question neither saves nor
        // discards.
        default: return SaveAnswer::Cancel;
        }
    }

    QString OpenFileName(QWidget *parent, const FileDialog &d) override
    {
        OpenDialog dialog(parent, d);
        // An empty string tells the caller that the user cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString SaveFileName(QWidget *parent, const FileDialog &d) override
    {
        // A plain dialog, where Qt adds the default suffix whatever type is chosen; SaveFile is
        // the one that goes by the type.
        QFileDialog dialog(parent);
        SetUp(dialog, d);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    void Beep() override { QApplication::beep(); }

    SaveChoice SaveFile(QWidget *parent, const FileDialog &d) override
    {
        TypedSaveDialog dialog(parent, d);
        // Cancelled: a SaveChoice with nothing filled in.
        if (dialog.exec() != QDialog::Accepted) return {};
        return {dialog.selectedFiles().value(0), dialog.ChosenType()};
    }

    // A field, a line saying what is wrong with the text, OK (the default)
    // and Cancel.
    std::optional<QString> AskCheckedText(QWidget *parent, const QString &title, const QString &label,
                                          const QString &initial, const TextCheck &check) override
    {
        // The widgets are children of the dialog and go with it when the method returns.
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        auto *column = new QVBoxLayout(&dialog);
        auto *caption = new QLabel(label, &dialog);
        auto *field = new QLineEdit(initial, &dialog);
        auto *fault = new QLabel(&dialog);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        caption->setBuddy(field);
        fault->setObjectName(QStringLiteral("fault"));
        fault->setWordWrap(true);
        field->selectAll();
        for (QWidget *widget : {static_cast<QWidget *>(caption), static_cast<QWidget *>(field), static_cast<QWidget *>(fault),
                                static_cast<QWidget *>(buttons)})
            column->addWidget(widget);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // OK closes the dialog only when CHECK returns an empty string. Otherwise its words are
        // shown and the text is selected for retyping. The captured references hold, since exec()
        // returns before the locals end.
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
            const QString wrong = check(field->text());
            fault->setText(wrong);
            if (wrong.isEmpty())
                return dialog.accept();
            field->setFocus();
            field->selectAll();
        });
        // The complaint goes as soon as the user edits the text it was about.
        QObject::connect(field, &QLineEdit::textEdited, fault, &QLabel::clear);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return field->text();
    }

    std::optional<QString> AskText(QWidget *parent, const QString &title, const QString &label) override
    {
        // Tells an empty text confirmed with OK from a cancelled question, as the string is empty
        // in both.
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional(text) : std::nullopt;
    }

private:
    static QMessageBox::Icon BoxIcon(Icon icon)
    {
        switch (icon) {
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        default: return QMessageBox::Critical;
        }
    }
};

// Not owned; null means the Qt dialogs.
Dialogs *installed = nullptr;

} // namespace

// For implementations that offer only AskText: the question is put again until CHECK accepts the
// text or the user cancels.
std::optional<QString> Dialogs::AskCheckedText(QWidget *parent, const QString &title, const QString &label,
                                               const QString &, const TextCheck &check)
{
    for (;;) {
        const std::optional<QString> text = AskText(parent, title, label);
        if (!text || check(*text).isEmpty()) return text;
    }
}

Dialogs &Dialogs::Current()
{
    // Made at the first call and kept until the program ends, so the reference stays good also
    // while another implementation is installed.
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

// The caller keeps ownership, and the object must live until another, or null for the Qt dialogs,
// is installed.
void Dialogs::Install(Dialogs *dialogs)
{
    installed = dialogs;
}

// "Text|*.txt;*.md|All|*.*" becomes "Text (*.txt *.md);;All (*)". A description at the end without
// patterns is dropped.
QString Dialogs::QtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*"); // every file, also one without a dot
        entries << parts[i] + QStringLiteral(" (%1)").arg(patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

// With "SVG|*.svg|PNG|*.png" and the type PNG, "a" and "a." become "a.png", and "a.b" becomes
// "a.b.png", since b is no suffix of the filter. "a.svg" stays as typed, though another type is
// chosen.
QString Dialogs::NameForType(const QString &path, const FileDialog &dialog, const QString &type)
{
    const QStringList parts = dialog.filter.split(QLatin1Char('|'));
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString typeSuffix;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &pattern : patterns) {
            const QString named = pattern.mid(2).toLower(); // after "*."
            // Patterns such as "*" and "*.*" name no suffix to compare or to add.
            if (!pattern.startsWith(QLatin1String("*.")) || named == QLatin1String("*")) continue;
            // A suffix known to any type wins at once, so the scan goes through the other types
            // too and not just the chosen one.
            if (named == suffix) return path;
            if (parts[i] == type && typeSuffix.isEmpty()) typeSuffix = named;
        }
    }
    if (typeSuffix.isEmpty()) {
        // The chosen type names no suffix, as with "*.*": a name that has one is kept, and one
        // without gets the default, if there is any.
        if (!suffix.isEmpty() || dialog.defaultSuffix.isEmpty()) return path;
        typeSuffix = dialog.defaultSuffix;
    }
    return path.endsWith(QLatin1Char('.')) ? path + typeSuffix : path + QLatin1Char('.') + typeSuffix;
}

// The program's messages separate lines by a CR alone; Qt's boxes break
// lines only at LF. The evaluator names the end of the formula by a
// character that no font shows.
QString Dialogs::DisplayText(QString text)
{
    // Pairs first: if single CRs were replaced before them, each CR LF would turn into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0), QStringLiteral("end of formula"));
    return text;
}
