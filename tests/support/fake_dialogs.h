// A Dialogs for tests: records every message box, answers file dialogs from a
// queue (an empty answer is a cancelled dialog), answers "Save changes to
// NAME?" with saveAnswer (Discard unless a test says otherwise) and never
// opens a window.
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
    SaveAnswer AskSave(QWidget *, const QString &, const QString &text) override
    {
        saveQuestions.append(text);
        return saveAnswer;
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
    // The path as typed (from fileAnswers) and the type from typeAnswers.
    SaveChoice SaveFile(QWidget *parent, const FileDialog &dialog) override
    {
        return {SaveFileName(parent, dialog), typeAnswers.isEmpty() ? QString() : typeAnswers.takeFirst()};
    }
    // Answers from textAnswers; none left is a cancelled dialog.
    std::optional<QString> AskText(QWidget *, const QString &title, const QString &label) override
    {
        textQuestions.append(title + QLatin1Char('|') + label);
        if (textAnswers.isEmpty()) return std::nullopt;
        return textAnswers.takeFirst();
    }

    QVector<RecordedMessage> messages;
    QStringList fileAnswers;
    QStringList openDialogs;
    QStringList saveDialogs;
    QStringList saveQuestions;
    SaveAnswer saveAnswer = SaveAnswer::Discard;
    QStringList typeAnswers;
    QStringList textAnswers;
    QStringList textQuestions; // "title|label"
    FileDialog lastDialog;
    bool answerYes = true;
    int beeps = 0;
};
