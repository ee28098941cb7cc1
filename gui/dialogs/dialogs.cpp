#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace {

// The program's messages separate lines by a CR alone; Qt's boxes break
// lines only at LF.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Qt's own file dialog, set up as the program's dialogs are: the filter's
// descriptions shown as they are written, the patterns kept out of sight.
void SetUp(QFileDialog &dialog, const Dialogs::FileDialog &d)
{
    dialog.setWindowTitle(d.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(Dialogs::QtFilter(d.filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(d.defaultSuffix);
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
        setDefaultSuffix(QString());
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }

    void accept() override
    {
        const QString typed = selectedFiles().value(0);
        if (typed.isEmpty() || !QFileInfo::exists(typed))
            setDefaultSuffix(defaultSuffix_);
        QFileDialog::accept();
        if (isVisible()) // not accepted: a folder was entered, or no such file
            setDefaultSuffix(QString());
    }

private:
    QString defaultSuffix_;
};

class QtDialogs final : public Dialogs {
public:
    void Message(QWidget *parent, Icon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(BoxIcon(icon), title, DisplayText(text), QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool AskYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, title, DisplayText(text),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    QString OpenFileName(QWidget *parent, const FileDialog &d) override
    {
        OpenDialog dialog(parent, d);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString SaveFileName(QWidget *parent, const FileDialog &d) override
    {
        QFileDialog dialog(parent);
        SetUp(dialog, d);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    void Beep() override { QApplication::beep(); }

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

Dialogs *installed = nullptr;

} // namespace

Dialogs &Dialogs::Current()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void Dialogs::Install(Dialogs *dialogs)
{
    installed = dialogs;
}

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
