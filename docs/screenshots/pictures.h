// For the README's pictures: the dark palette they are made under, of the
// kind desktop themes give, and a window saved as a picture.
#pragma once

#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

// Builds a fixed palette for the caller to apply and writes a rendered widget to an image file,
// reporting each outcome on stdout as well as in the return value. The two functions share no
// state, so the palette has to be in force before the window is saved.
inline QPalette DarkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), mid(70, 70, 74);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, mid);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(90, 90, 94));
    p.setColor(QPalette::Midlight, QColor(80, 80, 84));
    p.setColor(QPalette::Mid, QColor(60, 60, 64));
    p.setColor(QPalette::Dark, QColor(25, 25, 27));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    // The calls above name no colour group and so set every group; these grey overrides must come
    // after them or be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return p;
}

inline bool Save(QWidget *window, const QString &path)
{
    // QPixmap picks the image format from the path's suffix.
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    std::fflush(stdout);
    return saved;
}
