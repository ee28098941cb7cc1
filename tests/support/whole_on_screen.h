// Whether a window lies whole on its screen: its frame inside the screen's
// available area, every button inside the window and as wide as it asks.
#pragma once

#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>

// What is wrong with WINDOW's place, or an empty string.
inline QString FaultsOnScreen(const QWidget &window)
{
    QStringList faults;
    if (!window.screen()->availableGeometry().contains(window.frameGeometry()))
        faults << QStringLiteral("the window, %1x%2, outside the screen").arg(window.width()).arg(window.height());
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        if (!window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size())) ||
            button->width() < button->sizeHint().width())
            faults << button->text() + QStringLiteral(" cut");
    return faults.join(QStringLiteral("; "));
}
