// The operator outlines: stroke centre lines and bars traced over the glyph
// bitmaps' pixels, one logical pixel per bitmap pixel.
#include "glyph_paths.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <initializer_list>

namespace {

// An open line through Points, stroked with a pen of width Width.
struct Stroke {
    std::initializer_list<QPointF> points;
    qreal width;
};

// Bars are filled rectangles, strokes are lines of the given width; both
// are cut at Clip, which lies inside the glyph's box.
struct Outline {
    QRectF clip;
    std::initializer_list<QRectF> bars;
    std::initializer_list<Stroke> strokes;
};

// The wedge of "&" (and "|" upside down): an apex two pixels below the top,
// legs running out at the box's bottom corners (for "|": two pixels below
// the top).
const Outline And{QRectF(0, 0, 5, 10), {}, {{{{0.0, 11.0}, {2.5, 2.7}, {5.0, 11.0}}, 1.5}}};
const Outline Or{QRectF(0, 2, 5, 8), {}, {{{{0.0, 1.0}, {2.5, 9.3}, {5.0, 1.0}}, 1.5}}};
// A bar of four pixels on row 5 with a stroke down from its right end.
const Outline Not{QRectF(0, 0, 5, 10), {QRectF(0, 5, 4, 1), QRectF(3, 6, 1, 4)}, {}};
// A plus with two-pixel strokes.
const Outline Xor{QRectF(0, 0, 6, 10), {QRectF(2, 2, 2, 6), QRectF(0, 4, 6, 2)}, {}};
// Two bars on rows 4 and 6 and a head (or two) reaching row 2 and row 8.
const Outline Implication{QRectF(0, 0, 20, 10), {QRectF(2, 4, 15, 1), QRectF(2, 6, 15, 1)},
                          {{{{12.4, 2.4}, {17.5, 5.5}, {12.4, 8.6}}, 1.05}}};
const Outline Equivalence{QRectF(0, 0, 20, 10), {QRectF(2, 4, 16, 1), QRectF(2, 6, 16, 1)},
                          {{{{6.6, 2.4}, {1.5, 5.5}, {6.6, 8.6}}, 1.05},
                           {{{13.4, 2.4}, {18.5, 5.5}, {13.4, 8.6}}, 1.05}}};

const Outline *outlineOf(char op)
{
    switch (op) {
    case '&': return &And;
    case '|': return &Or;
    case '!': return &Not;
    case '+': return &Xor;
    case '>': return &Implication;
    case '=': return &Equivalence;
    default: return nullptr;
    }
}

} // namespace

bool DrawGlyphOutline(QPainter &Painter, char Op, QPointF TopLeft, const QColor &Colour)
{
    const Outline *outline = outlineOf(Op);
    if (!outline)
        return false;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.translate(TopLeft);
    Painter.setClipRect(outline->clip, Qt::IntersectClip);
    for (const QRectF &bar : outline->bars)
        Painter.fillRect(bar, Colour);
    for (const Stroke &stroke : outline->strokes) {
        Painter.setPen(QPen(Colour, stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        Painter.drawPolyline(QPolygonF(QList<QPointF>(stroke.points)));
    }
    Painter.restore();
    return true;
}
