// Acting on a window that a command opens inside its own modal loop: a
// timer polls until the window shows, then acts on it once.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs ACT once the widget that FIND returns is visible; the timer belongs
// to OWNER and goes once it has acted.
inline void WhenVisible(QObject *owner, const std::function<QWidget *()> &find, const std::function<void()> &act)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, find, act] {
        const QWidget *widget = find();
        if (!widget || !widget->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}
