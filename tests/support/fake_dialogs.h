// A Dialogs for tests: records every message box, answers file dialogs from a
// queue (an empty answer is a cancelled dialog) and never opens a window.
#pragma once

#include "dialogs/dialogs.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct RecordedMessage {
    Dialogs::Icon icon;
    QString title;
    QString text;
};

class FakeDialogs final : public Dialogs {
public:
    FakeDialogs() { Dialogs::Install(this); }
    ~FakeDialogs() override { Dialogs::Install(nullptr); }

    void Message(QWidget *, Icon icon, const QString &title, const QString &text) override
    {
        messages.append({icon, title, text});
    }
    bool AskYesNo(QWidget *, const QString &title, const QString &text) override
    {
        messages.append({Icon::Warning, title, text});
        return answerYes;
    }
    QString OpenFileName(QWidget *, const FileDialog &dialog) override
    {
        openDialogs.append(dialog.title);
        lastDialog = dialog;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString SaveFileName(QWidget *, const FileDialog &dialog) override
    {
        saveDialogs.append(dialog.title);
        lastDialog = dialog;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void Beep() override { ++beeps; }

    QVector<RecordedMessage> messages;
    QStringList fileAnswers;
    QStringList openDialogs;
    QStringList saveDialogs;
    FileDialog lastDialog;
    bool answerYes = true;
    int beeps = 0;
};
