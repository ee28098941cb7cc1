// The one place where the program asks the user something modally: message
// boxes, file dialogs and the beep. The program uses Qt's boxes and dialogs;
// tests install a Dialogs of their own that answers without a window.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

class Dialogs {
public:
    enum class Icon { Information, Error, Warning };

    // A file dialog as the program sets it up. The filter is given as
    // "Description|patterns|Description|patterns", e.g.
    // "Zorvane Formulas (*.zvf)|*.zvf|All Files (*.*)|*.*".
    struct FileDialog {
        QString title;
        QString filter;
        QString defaultSuffix; // added to a name typed without one
        // The file the dialog opens with: its folder shown and its name
        // filled in; empty for the dialog's own start and an empty name.
        QString selection = {};
    };

    // The answer to "Save changes to NAME?".
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    // A box with the icon and a single OK button.
    virtual void Message(QWidget *parent, Icon icon, const QString &title, const QString &text) = 0;
    // A warning box with Yes (the default) and No; Escape answers No.
    virtual bool AskYesNo(QWidget *parent, const QString &title, const QString &text) = 0;
    // A warning box with Save (the default), Discard and Cancel; Escape
    // answers Cancel.
    virtual SaveAnswer AskSave(QWidget *parent, const QString &title, const QString &text) = 0;
    // An existing file's path, or an empty string when cancelled.
    virtual QString OpenFileName(QWidget *parent, const FileDialog &dialog) = 0;
    // The chosen path (after asking before overwriting), or empty when cancelled.
    virtual QString SaveFileName(QWidget *parent, const FileDialog &dialog) = 0;
    // The system's exclamation beep.
    virtual void Beep() = 0;

    // What a save dialog gave: the path, and the description of the file
    // type chosen in its filter (empty when the dialog does not tell).
    struct SaveChoice {
        QString path;
        QString type;
    };
    // As SaveFileName, with the file type chosen; the name is completed as
    // NameForType does, before the dialog asks about overwriting.
    virtual SaveChoice SaveFile(QWidget *parent, const FileDialog &dialog) { return {SaveFileName(parent, dialog), {}}; }
    // A line of text typed by the user, or nothing when cancelled.
    virtual std::optional<QString> AskText(QWidget *, const QString &, const QString &) { return std::nullopt; }
    // What is wrong with a text typed, or an empty string when nothing is.
    using TextCheck = std::function<QString(const QString &)>;
    // A line of text, the field starting with INITIAL, or nothing when
    // cancelled. OK on a text that CHECK refuses keeps the dialog open with
    // the text and shows what is wrong. Here: AskText asked again until
    // the check passes.
    virtual std::optional<QString> AskCheckedText(QWidget *parent, const QString &title, const QString &label,
                                                  const QString &initial, const TextCheck &check);
    // The name a typed PATH gets in a save dialog with FILTER when the file
    // type TYPE (a description of FILTER) is chosen: a suffix that one of the
    // filter's patterns names is kept; otherwise the type's suffix is added,
    // or for a type of every file (or none) the default suffix to a name
    // without a suffix.
    static QString NameForType(const QString &path, const FileDialog &dialog, const QString &type);

    // The Dialogs in use: Qt's unless a test installed its own.
    static Dialogs &Current();
    // Installs a replacement (not owned); nullptr restores Qt's.
    static void Install(Dialogs *dialogs);
    // "A (*.x)|*.x|B|*.*" as Qt's filter list, each description followed by
    // its patterns for Qt to read, "*.*" (every file) written as "*":
    // "A (*.x) (*.x);;B (*)". The dialogs show only the descriptions.
    static QString QtFilter(const QString &filter);
    // A message of the program as a window shows it: lines broken at LF
    // (the program separates them by CR), and the evaluator's end-of-text
    // character, code 0, as the words "end of formula".
    static QString DisplayText(QString text);
};
