/*
 * Turns mouse and key input on a Karnaugh map into a current cell and requests to change it.
 * current_ holds a minterm, so a press or an arrow key finds a place on the map first and
 * translates it through KarnaughMinterm. An edit leaves as CellEdited; the map's shown values are
 * not touched here. Painting puts a dashed frame over what the base class draws.
 */
#include "design_map.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TDesignMap::TDesignMap(QWidget *parent) : TKarnaughMap(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TDesignMap::mousePressEvent(QMouseEvent *event)
{
    const std::int64_t row = RowAt(event->position());
    if (event->button() != Qt::LeftButton || row < 0)
        return TKarnaughMap::mousePressEvent(event);
    current_ = KarnaughMinterm(std::uint64_t(row), VariableCount());
    update();
    // The pressed cell becomes current even when clicks_ does not count the press as a click.
    if (clicks_.Press())
        emit CellEdited(current_, QLatin1Char(' '));
}

// A double click is two clicks (the press before it counted as one).
void TDesignMap::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void TDesignMap::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clicks_.Release();
    TKarnaughMap::mouseReleaseEvent(event);
}

// The cell ACROSS columns right and DOWN rows below the current one, round
// the map's edges.
void TDesignMap::move(int across, int down)
{
    const int n = VariableCount();
    if (n == 0 || n > KarnaughMaxVariables)
        return;
    const KarnaughGeometry geometry(n, QSizeF(size()));
    const QRectF grid = geometry.Grid(0);
    // current_ may date from a map with more variables, so the mask keeps the low n bits: 13
    // becomes 5 with three.
    const QPointF centre = geometry.Cell(KarnaughMinterm(current_ & ((std::uint64_t{1} << n) - 1), n)).center();
    // Adding the width keeps fmod's dividend from going negative: on a grid 160 wide with cells of
    // 40, a step left from 20 gives 20 - 40 + 160 = 140, the last column.
    const double x = grid.left() + std::fmod(centre.x() - grid.left() + across * geometry.CellSize() + grid.width(), grid.width());
    const double y = grid.top() + std::fmod(centre.y() - grid.top() + down * geometry.CellSize() + grid.height(), grid.height());
    const std::int64_t row = RowAt(QPointF(x, y));
    if (row >= 0)
        current_ = KarnaughMinterm(std::uint64_t(row), n);
    update();
}

void TDesignMap::keyPressEvent(QKeyEvent *event)
{
    const QString key = event->text().toUpper();
    switch (event->key()) {
    case Qt::Key_Left: return move(-1, 0);
    case Qt::Key_Right: return move(1, 0);
    case Qt::Key_Up: return move(0, -1);
    case Qt::Key_Down: return move(0, 1);
    default: break;
    }
    if (VariableCount() > 0 && (key == QStringLiteral(" ") || key == QStringLiteral("0") || key == QStringLiteral("1")
                                || key == QStringLiteral("X")))
        return emit CellEdited(current_, key[0]);
    TKarnaughMap::keyPressEvent(event);
}

void TDesignMap::paintEvent(QPaintEvent *event)
{
    TKarnaughMap::paintEvent(event);
    const int n = VariableCount();
    if (!hasFocus() || n == 0 || n > KarnaughMaxVariables)
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
    painter.drawRect(CellRect(KarnaughMinterm(current_ & ((std::uint64_t{1} << n) - 1), n)).adjusted(2, 2, -2, -2));
}
