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

    // As AskText, the field's first text kept in textInitials; each answer
    // the check refuses kept in textRefusals with what it said, and the
    // next answer typed in its place.
    std::optional<QString> AskCheckedText(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                                          const TextCheck &check) override
    {
        textInitials.append(initial);
        for (;;) {
            const std::optional<QString> text = AskText(parent, title, label);
            if (!text) return text;
            const QString wrong = check(*text);
            if (wrong.isEmpty()) return text;
            textRefusals.append(*text + QLatin1Char('|') + wrong);
        }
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
    QStringList textInitials;
    QStringList textRefusals; // "text|what is wrong"
    FileDialog lastDialog;
    bool answerYes = true;
    int beeps = 0;
};
