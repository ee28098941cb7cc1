/*
 * Paints one operator's glyph on a transparent pixmap, as a vector outline, a plain bitmap or a
 * tinted one.
 */
#include "operator_faces.h"

#include "editor/glyph_paths.h"

#include <QBitmap>
#include <QPainter>

QPixmap OperatorFace(const QPixmap &glyph, char op, int width, qreal ratio, const QColor &colour)
{
    const QSize size(width, glyph.height());
    // In device pixels: 20 by 16 at ratio 1.5 gives 30 by 24.
    QPixmap face(size * ratio);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    if (ratio > 1) {
        DrawGlyphOutline(painter, op, QPointF(0, 0), colour);
    } else if (colour == QColor(Qt::black)) {
        painter.drawPixmap(0, 0, glyph);
    } else {
        QPixmap tinted(glyph.size());
        tinted.fill(colour);
        // Without the mask the colour would fill the whole rectangle.
        tinted.setMask(glyph.mask());
        painter.drawPixmap(0, 0, tinted);
    }
    return face;
}
