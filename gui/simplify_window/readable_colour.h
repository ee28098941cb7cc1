// Colours that stay readable on any palette: the contrast of two colours as
// the WCAG defines it (1 to 21; 4.5 is enough for text), and a colour moved
// towards black or white, whichever the background is further from, until
// it reads on that background.
#pragma once

#include <QColor>

inline constexpr double ReadableContrast = 4.5;

double ContrastRatio(const QColor &a, const QColor &b);
QColor ReadableOn(const QColor &colour, const QColor &background, double ratio = ReadableContrast);
// COLOUR at ALPHA (0 to 255) over an opaque BACKGROUND.
QColor Over(const QColor &colour, int alpha, const QColor &background);
