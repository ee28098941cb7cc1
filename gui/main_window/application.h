// The program's application object and its default handling of failures: an
// exception that escapes a command is shown in an error box titled with the
// application title, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

inline constexpr const char *ApplicationTitle = "Zorvane Formula";

// Shows the exception's message in an error box titled "Zorvane Formula".
void ShowException(QWidget *parent, const std::exception &error);

// Runs Command; an exception escaping it is shown by ShowException.
void RunCommand(QWidget *parent, const std::function<void()> &command);

// The commands are run through RunCommand; notify is the last resort for an
// exception thrown from any other event handler.
class TZorvaneApplication : public QApplication {
public:
    TZorvaneApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
