/*
 * The size hints come from the font and the margins alone, and the text is shortened anew at each
 * paint, so a resize needs no stored short form.
 */
#include "elided_label.h"

#include <QPainter>
#include <QStyle>

namespace {

constexpr int LeastChars = 8; // the width asked for, in average characters

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets a layout stretch or shrink the label regardless of its width hint, down to the
    // minimum.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::ShowText(const QString &text)
{
    setText(text);
    setToolTip(text);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * LeastChars + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // Calls past QLabel to its base for the frame alone, since QLabel would also draw the uncut
    // text.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect();
    QString line = text();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
