// Helpers for driving the main window in tests: its panels, buttons and
// commands, found by the names the window gives them.
#pragma once

#include "main_window/mainunit.h"
#include "editor/zorvanetext.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <memory>

// The caller owns the window. One not exposed in time only puts a warning in the log and is
// returned all the same, so a test may fail later for that reason.
inline std::unique_ptr<TZorvaneBox> ShownWindow(const QString &startFile = QString())
{
    auto window = std::make_unique<TZorvaneBox>(startFile);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the main window was not exposed");
    return window;
}

// A missing label comes back as a text with its index, such as "<no panel 7>", so that a
// comparison shows what was not found and no null is dereferenced.
inline QString Panel(const TZorvaneBox &window, int index)
{
    const auto *label = window.findChild<QLabel *>(QStringLiteral("Panel%1").arg(index));
    return label ? label->text() : QStringLiteral("<no panel %1>").arg(index);
}

inline QStringList Panels(const TZorvaneBox &window)
{
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts << Panel(window, i);
    return texts;
}

// Null when no action below the window has this object name, so a wrong name must be caught before
// trigger() is called.
inline QAction *Command(const TZorvaneBox &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

inline QToolButton *Button(const TZorvaneBox &window, const char *name)
{
    return window.findChild<QToolButton *>(QLatin1String(name));
}

// The palette button that inserts Character.
inline QToolButton *PaletteButton(const TZorvaneBox &window, QChar character)
{
    // The whole tooltip has to match, prefix and character; null when no button does.
    for (QToolButton *button : window.findChildren<QToolButton *>())
        if (button->toolTip() == QStringLiteral("Insert symbol: ") + character)
            return button;
    return nullptr;
}

inline std::string Formula(const TZorvaneBox &window)
{
    return window.EditorControl()->GetFormula();
}
