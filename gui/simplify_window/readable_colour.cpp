/*
 * Computes the contrast of two colours from their relative luminance and derives colours from it.
 * Mix, a straight blend of sRGB components, serves both ReadableOn, which tests each blend with
 * ContrastRatio, and Over.
 */
#include "readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {

double Channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &c)
{
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In twentieths towards the far end; black or white itself reads on any
// background at 4.58 or more.
QColor ReadableOn(const QColor &colour, const QColor &background, double ratio)
{
    // A background of luminance 0.5 gives black 0.55 / 0.05 = 11 but white only 1.05 / 0.55, about
    // 1.9, so the colour moves towards black.
    const QColor end = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Step 0 tries the colour itself, so one that already reads comes back unblended.
    for (int step = 0; step <= 20; ++step) {
        const QColor tried = Mix(colour, end, step / 20.0).toRgb();
        if (ContrastRatio(tried, background) >= ratio)
            return tried;
    }
    return end;
}

QColor Over(const QColor &colour, int alpha, const QColor &background)
{
    return Mix(background, colour, alpha / 255.0).toRgb();
}
