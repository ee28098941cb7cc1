// A Dialogs for fault-injection tests, put in front of a FakeDialogs: it
// keeps the order of beeps and message boxes ("beep", "message: <text>"),
// and can change the disk after the save dialog chose a path and before the
// program writes to it.
#pragma once

#include "fake_dialogs.h"

#include <functional>

class OrderedDialogs final : public Dialogs {
public:
    explicit OrderedDialogs(FakeDialogs &fake) : fake_(fake) { Dialogs::Install(this); }
    ~OrderedDialogs() override { Dialogs::Install(&fake_); }

    void Message(QWidget *parent, Icon icon, const QString &title, const QString &text) override
    {
        events << QStringLiteral("message: ") + text;
        fake_.Message(parent, icon, title, text);
    }
    bool AskYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        events << QStringLiteral("question: ") + text;
        return fake_.AskYesNo(parent, title, text);
    }
    SaveAnswer AskSave(QWidget *parent, const QString &title, const QString &text) override
    {
        events << QStringLiteral("save question: ") + text;
        return fake_.AskSave(parent, title, text);
    }
    QString OpenFileName(QWidget *parent, const FileDialog &dialog) override
    {
        return fake_.OpenFileName(parent, dialog);
    }
    QString SaveFileName(QWidget *parent, const FileDialog &dialog) override
    {
        const QString path = fake_.SaveFileName(parent, dialog);
        if (afterSaveDialog && !path.isEmpty()) afterSaveDialog(path);
        return path;
    }
    void Beep() override
    {
        events << QStringLiteral("beep");
        fake_.Beep();
    }

    QStringList events;
    // Runs once the save dialog has chosen a path, before the write.
    std::function<void(const QString &path)> afterSaveDialog;

private:
    FakeDialogs &fake_;
};
