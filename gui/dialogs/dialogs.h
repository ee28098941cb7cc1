// The one place where the program asks the user something modally: message
// boxes, file dialogs and the beep. The program uses Qt's boxes and dialogs;
// tests install a Dialogs of their own that answers without a window.
#pragma once

#include <QString>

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
    };

    virtual ~Dialogs() = default;

    // A box with the icon and a single OK button.
    virtual void Message(QWidget *parent, Icon icon, const QString &title, const QString &text) = 0;
    // A warning box with Yes (the default) and No; Escape answers No.
    virtual bool AskYesNo(QWidget *parent, const QString &title, const QString &text) = 0;
    // An existing file's path, or an empty string when cancelled.
    virtual QString OpenFileName(QWidget *parent, const FileDialog &dialog) = 0;
    // The chosen path (after asking before overwriting), or empty when cancelled.
    virtual QString SaveFileName(QWidget *parent, const FileDialog &dialog) = 0;
    // The system's exclamation beep.
    virtual void Beep() = 0;

    // The Dialogs in use: Qt's unless a test installed its own.
    static Dialogs &Current();
    // Installs a replacement (not owned); nullptr restores Qt's.
    static void Install(Dialogs *dialogs);
    // "A (*.x)|*.x|B|*.*" as Qt's filter list, each description followed by
    // its patterns for Qt to read, "*.*" (every file) written as "*":
    // "A (*.x) (*.x);;B (*)". The dialogs show only the descriptions.
    static QString QtFilter(const QString &filter);
};
