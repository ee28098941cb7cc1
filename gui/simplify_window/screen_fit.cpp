/*
 * Sizes a window from its layout's hint, the given minimum and, once visible, its present size,
 * cuts that to the screen and then moves the frame inside.
 */
#include "screen_fit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void FitOnScreen(QWidget &window, const QSize &least)
{
    if (window.layout())
        window.layout()->activate();
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize wanted = window.sizeHint().expandedTo(least).expandedTo(window.isVisible() ? window.size() : QSize());
    if (!screen)
        return window.resize(wanted);
    const QRect available = screen->availableGeometry();
    // The title bar and borders count against the screen, but resize() takes the size without
    // them.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(wanted.boundedTo(available.size() - frame));
    QRect placed = window.frameGeometry();
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    // Left and top come last, so a frame larger than the area keeps its top left corner visible.
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    window.move(placed.topLeft());
}
