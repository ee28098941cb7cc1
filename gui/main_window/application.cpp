#include "application.h"

#include "dialogs/dialogs.h"
#include "formula/exception.h"

#include <QIcon>

namespace {

// Messages of the formula core are 8-bit text; others are the locale's.
QString MessageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return QString::fromLatin1(own->Message().data(), qsizetype(own->Message().size()));
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void ShowException(QWidget *parent, const std::exception &error)
{
    Dialogs::Current().Message(parent, Dialogs::Icon::Error, QString::fromLatin1(ApplicationTitle),
                               MessageOf(error));
}

void RunCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        ShowException(parent, error);
    }
}

TZorvaneApplication::TZorvaneApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Zorvane"));
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Ties the windows to the installed menu entry and icon (on Wayland this
    // is what finds them).
    setDesktopFileName(QStringLiteral("org.zorvane.Formula"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zorvane.Formula")));
}

bool TZorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(activeWindow(), error);
        return true;
    }
}
