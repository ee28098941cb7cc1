// The faces of the operator buttons: the glyph bitmaps, as they always were,
// at a device pixel ratio of 1 on a palette whose button text is black;
// recoloured to the button text colour on another palette, and drawn from
// the glyphs' vector outlines where a logical pixel covers more than one
// device pixel, so that the operators stay crisp and visible on any screen
// and theme.
#pragma once

#include <QColor>
#include <QPixmap>

// GLYPH is the bitmap of operator OP (with its white masked out); the face
// is WIDTH logical pixels wide (the glyph at its left) and as high as it.
QPixmap OperatorFace(const QPixmap &glyph, char op, int width, qreal ratio, const QColor &colour);
