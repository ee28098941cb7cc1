// Vector outlines of the six operator glyphs, drawn in place of the glyph
// bitmaps where a logical pixel covers more than one device pixel, so that
// the operators stay crisp at any scale. Each outline keeps to its bitmap's
// box (5, 6 or 20 by 10 logical pixels) and follows its strokes.
#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// Draws the glyph of operator Op ("&", "|", "!", "+", ">", "=") with its box's
// top left at TopLeft, antialiased, in Colour. False, drawing nothing, for
// any other character.
bool DrawGlyphOutline(QPainter &Painter, char Op, QPointF TopLeft, const QColor &Colour);
