/*
 * Turns a truth table and a list of product terms into a Gray-ordered grid with coloured groups,
 * and finds the cell or group under a point. No layout is stored: painting, hit testing and size
 * hints build a KarnaughGeometry afresh, so painting and hit testing match only when given the
 * same size and content. Runs splits a term along one axis, Pieces combines rows and columns into
 * rectangles, and both the painters and KarnaughGroupAt read those through PieceRect. The widget
 * keeps one KarnaughContent; SetContent empties its groups, so SetGroups has to follow it. With no
 * variables or more than six the map is blank and lookups return -1.
 */
#include "karnaugh_map.h"

#include "karnaugh_accessible.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double Margin = 8;
constexpr double MapGap = 20;
// Used only for the preferred size; the drawn cell size comes from the space available.
constexpr double UsualCell = 40;
// Cells stop shrinking here, so in a smaller space the map runs over the edges.
constexpr double SmallestCell = 12;
// Counted twice in the left heading's width: once with the row codes, once with the row variables'
// names.
constexpr double HeadingPad = 8;

const QColor GridColour(150, 150, 150);
const QColor BorderColour(110, 110, 110);
const QColor HeadingColour(70, 70, 70);

// Which sides of a piece run on past the map's edge (and so stay open).
struct Open {
    bool left = false, top = false, right = false, bottom = false;
};

// Consecutive Gray positions [first, last] along one axis.
struct Run {
    // Both ends are inclusive: a single position has first equal to last.
    int first, last;
    // Set where the group continues round the edge at position 0 (low) or at the last position
    // (high).
    bool openLow, openHigh;
};

// One rectangle of a group. The rectangle covers whole cells; PieceRect insets it later. The
// group's index also decides its colour and inset.
struct Piece {
    int group;
    QRectF rect;
    Open open;
};

// Undoes GrayCode by xoring the code with all its right shifts: 110 gives 6 ^ 3 ^ 1 = 4, and
// GrayCode(4) is 6 again. The code must not be negative, or the shift would never reach zero.
int InverseGray(int code)
{
    int index = 0;
    for (; code; code >>= 1)
        index ^= code;
    return index;
}

// Bits COUNT-1..0 of VALUE, the highest first: "01".
QString Bits(int value, int count)
{
    QString text;
    for (int bit = count - 1; bit >= 0; --bit)
        text += QLatin1Char((value >> bit) & 1 ? '1' : '0');
    return text;
}

// Each variable is one character, so an axis is a plain slice of the list: with "abcd", first 2
// and count 2 give "cd".
QString Names(const std::string &variables, int first, int count)
{
    return QString::fromLatin1(variables.data() + first, count);
}

// Whether the values VALUES of COUNT variables starting at FIRST (the first
// in the highest bit) agree with the term wherever the term has a literal.
bool Agrees(const Minimise::Term &term, int first, int count, int values)
{
    for (int j = 0; j < count; ++j) {
        // The two bit orders run opposite ways: a term keeps variable i in bit i, while VALUES has
        // its first variable highest. With first 2, count 2 and values 01, bit 2 is compared with
        // 0 and bit 3 with 1.
        const std::uint64_t bit = std::uint64_t{1} << (first + j);
        const bool value = (values >> (count - 1 - j)) & 1;
        if ((term.mask & bit) && value != bool(term.positive & bit))
            return false;
    }
    // Also reached when COUNT is 0: an axis without variables puts no condition on the term.
    return true;
}

// The Gray positions of one axis (COUNT variables from FIRST) inside the
// term, as runs; a run that leaves one end and comes back at the other is
// split into two pieces, open where they meet the edge.
std::vector<Run> Runs(const Minimise::Term &term, int first, int count)
{
    // With no variables the axis still has one position, which gives the run 0 to 0.
    const int size = 1 << count;
    std::vector<bool> in(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        in[std::size_t(i)] = Agrees(term, first, count, KarnaughGeometry::GrayCode(i));
    // A term free of this axis' variables needs its own case: with every position inside, the loop
    // below would find no start and return nothing. The run is closed, as the group ends at both
    // edges.
    if (std::all_of(in.begin(), in.end(), [](bool b) { return b; }))
        return {{0, size - 1, false, false}};
    std::vector<Run> runs;
    for (int start = 0; start < size; ++start) {
        // A run starts where the position before it, counted cyclically, is outside. A run across
        // the edge is therefore found once, from its high part. An axis of three variables can
        // hold two runs: the last variable false matches positions 0, 3, 4 and 7.
        if (!in[std::size_t(start)] || in[std::size_t((start + size - 1) % size)])
            continue;
        int length = 1;
        // Ends because at least one position is known to be outside.
        while (in[std::size_t((start + length) % size)])
            ++length;
        if (start + length <= size) {
            runs.push_back({start, start + length - 1, false, false});
        } else {
            // With four positions and the second variable false, positions 0 and 3 match: start 3
            // and length 2 give the pieces 3 to 3, open high, and 0 to 3 + 2 - 4 - 1 = 0, open
            // low.
            runs.push_back({start, size - 1, false, true});
            runs.push_back({0, start + length - size - 1, true, false});
        }
    }
    return runs;
}

// Gives 4, 6, 8 or 10 pixels by group, so neighbouring groups in the list that cover the same
// cells have nested outlines. Group 4 has the inset of group 0 again.
double Inset(int group)
{
    return 4 + 2 * (group % 4);
}

// Every piece of every group, in the groups' order.
std::vector<Piece> Pieces(const KarnaughGeometry &geometry, const KarnaughContent &content)
{
    std::vector<Piece> pieces;
    const int mapVars = geometry.MapVariables();
    const int rowVars = geometry.RowVariables();
    for (int g = 0; g < int(content.groups.size()); ++g) {
        const Minimise::Term &term = content.groups[std::size_t(g)];
        const std::vector<Run> rows = Runs(term, mapVars, rowVars);
        const std::vector<Run> columns = Runs(term, mapVars + rowVars, geometry.ColumnVariables());
        for (int map = 0; map < geometry.Maps(); ++map) {
            if (!Agrees(term, 0, mapVars, map))
                continue;
            // A product's cells are every matching row crossed with every matching column, so two
            // row runs and two column runs give four pieces, as for a group on the four corners.
            for (const Run &r : rows)
                for (const Run &c : columns) {
                    // The first and the last cell are opposite corners, so their union spans all
                    // cells between them.
                    const QRectF rect = geometry.Cell(map, r.first, c.first).united(geometry.Cell(map, r.last, c.last));
                    // The order is that of Open: left, top, right, bottom. Columns decide left and
                    // right, rows top and bottom.
                    pieces.push_back({g, rect, {c.openLow, r.openLow, c.openHigh, r.openHigh}});
                }
        }
    }
    return pieces;
}

// The piece's rectangle: inset from its cells on its closed sides, reaching
// the map's edge on its open ones.
QRectF PieceRect(const Piece &piece)
{
    const double d = Inset(piece.group);
    return piece.rect.adjusted(piece.open.left ? 0 : d, piece.open.top ? 0 : d,
                               piece.open.right ? 0 : -d, piece.open.bottom ? 0 : -d);
}

// A rounded rectangle whose corners are round only between two closed
// sides. For the outline (CLOSED false) an open side is left out.
QPainterPath PiecePath(const QRectF &r, double radius, const Open &open, bool closed)
{
    // Limited to half of each side, so that the arcs at the two ends of a side cannot overlap.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    // Clockwise from the top; the corner, start, end and arc arrays below depend on this order.
    const std::array<bool, 4> side{open.top, open.right, open.bottom, open.left};
    // Corner k follows side k: top right, bottom right, bottom left, top left.
    std::array<double, 4> round{};
    // Corner k lies between sides k and k + 1. With only the left side (3) open, corners 2 and 3,
    // both on the left, become square.
    for (int k = 0; k < 4; ++k)
        round[std::size_t(k)] = side[std::size_t(k)] || side[std::size_t((k + 1) % 4)] ? 0 : radius;
    const auto [tr, br, bl, tl] = round;
    // Going clockwise, side k runs from start[k] to end[k], shortened at both ends by its corners'
    // radii.
    const std::array<QPointF, 4> start{QPointF(r.left() + tl, r.top()), QPointF(r.right(), r.top() + tr),
                                       QPointF(r.right() - br, r.bottom()), QPointF(r.left(), r.bottom() - bl)};
    const std::array<QPointF, 4> end{QPointF(r.right() - tr, r.top()), QPointF(r.right(), r.bottom() - br),
                                     QPointF(r.left() + bl, r.bottom()), QPointF(r.left(), r.top() + tl)};
    // The squares around each corner's full circle, of which a quarter is drawn.
    const std::array<QRectF, 4> arc{QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr),
                                    QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br),
                                    QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl),
                                    QRectF(r.left(), r.top(), 2 * tl, 2 * tl)};
    QPainterPath path(start[0]);
    for (std::size_t k = 0; k < 4; ++k) {
        // Moving instead of drawing leaves a gap in the outline. A fill needs the whole boundary,
        // so it is asked for with CLOSED true.
        if (side[k] && !closed)
            path.moveTo(end[k]);
        else
            path.lineTo(end[k]);
        // Qt measures angles anticlockwise from three o'clock, so the top right corner starts at
        // 90 and the following ones at 0, -90 and -180, each turning clockwise by 90. The arc ends
        // at the next side's start; a square corner is already there.
        if (round[k] > 0)
            path.arcTo(arc[k], 90.0 - 90.0 * double(k), -90);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QColor Translucent(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The fills are translucent, so colours mix where groups overlap. A highlight of -1 equals no
// piece's group and leaves all of them at the normal strength.
void PaintFills(QPainter &painter, const std::vector<Piece> &pieces, const KarnaughContent &content, double cell)
{
    painter.setPen(Qt::NoPen);
    for (const Piece &piece : pieces) {
        const bool strong = piece.group == content.highlighted;
        painter.setBrush(Translucent(KarnaughGroupColour(piece.group), strong ? KarnaughHighlightAlpha : KarnaughFillAlpha));
        painter.drawPath(PiecePath(PieceRect(piece), cell * 0.3, piece.open, true));
    }
}

// Outlines are opaque and leave out the open sides, which shows that the group continues at the
// opposite edge.
void PaintOutlines(QPainter &painter, const std::vector<Piece> &pieces, const KarnaughContent &content, double cell)
{
    painter.setBrush(Qt::NoBrush);
    for (const Piece &piece : pieces) {
        const bool strong = piece.group == content.highlighted;
        painter.setPen(QPen(KarnaughGroupColour(piece.group), strong ? 3 : 2));
        painter.drawPath(PiecePath(PieceRect(piece), cell * 0.3, piece.open, false));
    }
}

void PaintGrid(QPainter &painter, const KarnaughGeometry &geometry, int map)
{
    const QRectF grid = geometry.Grid(map);
    painter.setBrush(Qt::NoBrush);
    // Each line on the pixels just right of and below a cell edge.
    const QPointF half(0.5, 0.5);
    // Only the inner lines, hence the start at 1; the border is drawn afterwards and covers their
    // ends. Cell edges are on whole coordinates, so the half-pixel shift centres a one-pixel line
    // on a pixel and antialiasing does not blur it.
    painter.setPen(QPen(GridColour, 1));
    for (int r = 1; r < geometry.Rows(); ++r)
        painter.drawLine(QPointF(grid.left(), grid.top() + r * geometry.CellSize()) + half,
                         QPointF(grid.right(), grid.top() + r * geometry.CellSize()) + half);
    for (int c = 1; c < geometry.Columns(); ++c)
        painter.drawLine(QPointF(grid.left() + c * geometry.CellSize(), grid.top()) + half,
                         QPointF(grid.left() + c * geometry.CellSize(), grid.bottom()) + half);
    painter.setPen(QPen(BorderColour, 1));
    painter.drawRect(grid.translated(half));
}

// The map's title (which values of the split variables it holds), the
// variables of each axis and the Gray codes along them.
void PaintHeadings(QPainter &painter, const KarnaughGeometry &geometry, const std::string &variables, int map)
{
    const QRectF grid = geometry.Grid(map);
    const QRectF block = geometry.Block(map);
    // The same line height as in the KarnaughGeometry constructor, which reserves the heading's
    // space; change both together, or the headings no longer fit.
    const double line = std::ceil(QFontMetricsF(painter.font()).height()) + 2;
    const int mapVars = geometry.MapVariables(), rowVars = geometry.RowVariables();
    painter.setPen(HeadingColour);
    if (mapVars > 0) {
        QStringList parts;
        for (int j = 0; j < mapVars; ++j)
            parts << QStringLiteral("%1=%2").arg(QLatin1Char(variables[std::size_t(j)])).arg((map >> (mapVars - 1 - j)) & 1);
        painter.drawText(QRectF(grid.left(), block.top(), grid.width(), line), Qt::AlignCenter, parts.join(QStringLiteral(", ")));
    }
    const double cell = geometry.CellSize();
    // Two lines are stacked directly above the grid: the names first, then the codes.
    painter.drawText(QRectF(grid.left(), grid.top() - 2 * line, grid.width(), line), Qt::AlignCenter,
                     Names(variables, mapVars + rowVars, geometry.ColumnVariables()));
    for (int c = 0; c < geometry.Columns(); ++c)
        painter.drawText(QRectF(grid.left() + c * cell, grid.top() - line, cell, line), Qt::AlignCenter,
                         Bits(KarnaughGeometry::GrayCode(c), geometry.ColumnVariables()));
    // A map of one variable has a single row and no left heading.
    if (rowVars == 0)
        return;
    // The codes take the strip next to the grid, and the names are centred in what remains of the
    // left heading.
    const double codes = QFontMetricsF(painter.font()).horizontalAdvance(QString(rowVars, QLatin1Char('0'))) + HeadingPad;
    painter.drawText(QRectF(block.left(), grid.top(), grid.left() - codes - block.left(), grid.height()),
                     Qt::AlignCenter, Names(variables, mapVars, rowVars));
    for (int r = 0; r < geometry.Rows(); ++r)
        painter.drawText(QRectF(grid.left() - codes, grid.top() + r * cell, codes, cell), Qt::AlignCenter,
                         Bits(KarnaughGeometry::GrayCode(r), rowVars));
}

void PaintValues(QPainter &painter, const KarnaughGeometry &geometry, const KarnaughContent &content)
{
    painter.setPen(Qt::black);
    for (int map = 0; map < geometry.Maps(); ++map)
        for (int r = 0; r < geometry.Rows(); ++r)
            for (int c = 0; c < geometry.Columns(); ++c) {
                const std::uint64_t row = geometry.RowOf(map, r, c);
                // The don't-care bit is tested first, so a row with both bits set shows X.
                const char digit = (content.dontCares >> row) & 1 ? 'X' : (content.values >> row) & 1 ? '1' : '0';
                painter.drawText(geometry.Cell(map, r, c), Qt::AlignCenter, QString(QLatin1Char(digit)));
            }
}

// Six variables make 64 rows, exactly the bits of the 64-bit value masks. This check guards
// painting and the point lookups.
bool Drawable(const KarnaughContent &content)
{
    return !content.variables.empty() && content.variables.size() <= std::size_t(KarnaughMaxVariables);
}

} // namespace

KarnaughGeometry::KarnaughGeometry(int variables, const QSizeF &size) : variables_(variables)
{
    mapVars_ = 0; // one map: the axes follow the variable list
    // Integer division leaves an odd variable to the columns: five variables give 2 and 3, a map
    // of 4 rows by 8 columns.
    rowVars_ = variables / 2;
    colVars_ = variables - mapVars_ - rowVars_;
    mapsAcross_ = mapVars_ >= 1 ? 2 : 1;
    mapsDown_ = mapVars_ >= 2 ? 2 : 1;
    const QFontMetricsF metrics(KarnaughFont());
    // Whole pixels, so that cell edges fall between pixels.
    const double line = std::ceil(metrics.height()) + 2;
    // Room for the names, measured in the letter M, and for the codes, each with its padding.
    const double left = rowVars_ == 0 ? 0
                                      : std::ceil(metrics.horizontalAdvance(QString(rowVars_, QLatin1Char('M')))
                                                  + metrics.horizontalAdvance(QString(rowVars_, QLatin1Char('0'))) + 2 * HeadingPad);
    headings_ = QSizeF(left, (mapVars_ > 0 ? 3 : 2) * line);
    // The space left for cells, shared among the columns: four variables, a width of 200 and a
    // left heading of 40 give (200 - 16 - 40) / 4 = 36.
    const double across = (size.width() - 2 * Margin - (mapsAcross_ - 1) * MapGap - mapsAcross_ * left)
                          / (mapsAcross_ * Columns());
    const double down = (size.height() - 2 * Margin - (mapsDown_ - 1) * MapGap - mapsDown_ * headings_.height())
                        / (mapsDown_ * Rows());
    // The tighter direction decides, as cells are square. The lower limit also catches the
    // negative ratios of a very small or zero size.
    cell_ = std::max(SmallestCell, std::floor(std::min(across, down)));
    block_ = QSizeF(left + Columns() * cell_, headings_.height() + Rows() * cell_);
    const QSizeF whole(mapsAcross_ * block_.width() + (mapsAcross_ - 1) * MapGap,
                       mapsDown_ * block_.height() + (mapsDown_ - 1) * MapGap);
    // Centres the map on whole pixels. If the map is larger than the space the origin is negative,
    // and it is cut off on both sides.
    origin_ = QPointF(std::floor((size.width() - whole.width()) / 2), std::floor((size.height() - whole.height()) / 2));
}

QSizeF KarnaughGeometry::Preferred(int variables)
{
    // The cell size follows the smaller ratio, so a size made for usual
    // cells gives usual cells.
    const KarnaughGeometry unit(variables, QSizeF(0, 0));
    const double width = 2 * Margin + unit.mapsAcross_ * (unit.headings_.width() + unit.Columns() * UsualCell)
                         + (unit.mapsAcross_ - 1) * MapGap;
    const double height = 2 * Margin + unit.mapsDown_ * (unit.headings_.height() + unit.Rows() * UsualCell)
                          + (unit.mapsDown_ - 1) * MapGap;
    // Rounded up, because a fraction lost here would make the constructor's floor drop a whole
    // pixel from each cell.
    return QSizeF(std::ceil(width), std::ceil(height));
}

// Joins the map number and both Gray codes into one assignment, the first variable highest, and
// inverts it because table row 0 has every variable true. With four variables, row 1 and column 2
// give 01 and 11, so 0111 = 7, and the table row is 8.
std::uint64_t KarnaughGeometry::RowOf(int map, int row, int column) const
{
    const std::uint64_t values = (std::uint64_t(map) << (rowVars_ + colVars_))
                                 | (std::uint64_t(GrayCode(row)) << colVars_) | std::uint64_t(GrayCode(column));
    // Row k has variable i false where bit n-1-i of k is set.
    return ~values & ((std::uint64_t{1} << variables_) - 1);
}

// The reverse of RowOf: of four variables, table row 8 inverts to 0111, whose halves 01 and 11 are
// Gray positions 1 and 2. Bits above the variable count are masked away.
QRectF KarnaughGeometry::Cell(std::uint64_t tableRow) const
{
    const std::uint64_t values = ~tableRow & ((std::uint64_t{1} << variables_) - 1);
    const int map = int(values >> (rowVars_ + colVars_));
    const int row = InverseGray(int(values >> colVars_) & (Rows() - 1));
    const int column = InverseGray(int(values) & (Columns() - 1));
    return Cell(map, row, column);
}

QRectF KarnaughGeometry::Cell(int map, int row, int column) const
{
    const QRectF grid = Grid(map);
    return QRectF(grid.left() + column * cell_, grid.top() + row * cell_, cell_, cell_);
}

QRectF KarnaughGeometry::Block(int map) const
{
    const double x = origin_.x() + (map % mapsAcross_) * (block_.width() + MapGap);
    const double y = origin_.y() + (map / mapsAcross_) * (block_.height() + MapGap);
    return QRectF(QPointF(x, y), block_);
}

QRectF KarnaughGeometry::Grid(int map) const
{
    const QRectF block = Block(map);
    return QRectF(block.left() + headings_.width(), block.top() + headings_.height(), Columns() * cell_, Rows() * cell_);
}

// Its own inverse, so it converts both ways: with three variables row 2 gives minterm 5, and 5
// gives row 2. N must stay below 64 for the shift.
std::uint64_t KarnaughMinterm(std::uint64_t row, int n)
{
    return ~row & ((std::uint64_t{1} << n) - 1);
}

QString MintermText(const std::string &variables, std::uint64_t minterm)
{
    const std::size_t n = variables.size();
    QStringList parts;
    for (std::size_t i = 0; i < n; ++i)
        parts << QStringLiteral("%1=%2").arg(QLatin1Char(variables[i])).arg((minterm >> (n - 1 - i)) & 1);
    return QStringLiteral("minterm %1 (%2)").arg(QLocale().toString(qulonglong(minterm)), parts.join(QLatin1Char(' ')));
}

// The palette repeats, so group 8 has the colour of group 0.
QColor KarnaughGroupColour(int group)
{
    static const std::array<QColor, 8> colours{QColor(220, 30, 60),  QColor(40, 160, 60),  QColor(0, 110, 200),
                                               QColor(240, 130, 30), QColor(140, 40, 180), QColor(0, 160, 160),
                                               QColor(220, 40, 200), QColor(130, 130, 0)};
    return colours[std::size_t(group) % colours.size()];
}

// The geometry measures this font and the painter draws with it, so both must take it from here.
// The size is in pixels because the layout is too.
QFont KarnaughFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(14);
    return font;
}

// The order is the layering: fills lie under the grid and the digits, outlines on top. The
// background is painted even when there is no map to draw, and the caller's painter state is
// restored.
void PaintKarnaughMap(QPainter &painter, const QSizeF &size, const KarnaughContent &content)
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    if (Drawable(content)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(KarnaughFont());
        const KarnaughGeometry geometry(int(content.variables.size()), size);
        const std::vector<Piece> pieces = Pieces(geometry, content);
        PaintFills(painter, pieces, content, geometry.CellSize());
        for (int map = 0; map < geometry.Maps(); ++map) {
            PaintGrid(painter, geometry, map);
            PaintHeadings(painter, geometry, content.variables, map);
        }
        PaintValues(painter, geometry, content);
        PaintOutlines(painter, pieces, content, geometry.CellSize());
    }
    painter.restore();
}

// Tests the inset rectangles, ignoring rounded corners. Pieces compete one by one, so a group
// split at the edges is judged by the part under the point. Where closed groups 0 and 1 cover the
// same cells, 1 is smaller by its inset and wins, leaving 0 a rim of two pixels; on equal areas
// the earlier piece stays.
int KarnaughGroupAt(const QSizeF &size, const KarnaughContent &content, const QPointF &point)
{
    if (!Drawable(content))
        return -1;
    const KarnaughGeometry geometry(int(content.variables.size()), size);
    int found = -1;
    double area = 0;
    for (const Piece &piece : Pieces(geometry, content)) {
        const QRectF rect = PieceRect(piece);
        const double pieceArea = rect.width() * rect.height();
        if (rect.contains(point) && (found < 0 || pieceArea < area)) {
            found = piece.group;
            area = pieceArea;
        }
    }
    return found;
}

QImage KarnaughImage(const QSize &size, const KarnaughContent &content)
{
    QImage image(size, QImage::Format_RGB32);
    // An empty size, for instance, gives a null image, which cannot be painted on.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    PaintKarnaughMap(painter, QSizeF(size), content);
    return image;
}

QByteArray KarnaughSvg(const QSize &size, const KarnaughContent &content, const QString &title)
{
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // The generator's properties have to be set before painting begins.
    generator.setSize(size);
    generator.setResolution(96); // the screen's: its size in millimetres matches the window's
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    PaintKarnaughMap(painter, QSizeF(size), content);
    // The generator writes the document when painting ends, so the buffer may be read only after
    // this.
    painter.end();
    return buffer.data();
}

TKarnaughMap::TKarnaughMap(QWidget *parent) : QWidget(parent)
{
    InstallKarnaughAccessibility();
    // Without tracking, Qt sends move events only while a button is held, and hovering would find
    // no group.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TKarnaughMap::SetContent(const std::string &variables, std::uint64_t values, std::uint64_t dontCares)
{
    // Groups and highlight belong to the old function and go with it. GroupHovered is not emitted
    // for this.
    content_ = {variables, values, dontCares, {}, -1};
    // The size hint depends on the number of variables, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void TKarnaughMap::SetGroups(std::vector<Minimise::Term> groups)
{
    content_.groups = std::move(groups);
    // The old index would point into the previous list.
    content_.highlighted = -1;
    update();
}

// Repaints on a change but emits nothing, so it can be called from outside without a GroupHovered
// signal coming back.
void TKarnaughMap::SetHighlighted(int group)
{
    if (group == content_.highlighted)
        return;
    content_.highlighted = group;
    update();
}

QRectF TKarnaughMap::CellRect(std::uint64_t tableRow) const
{
    return KarnaughGeometry(int(content_.variables.size()), QSizeF(size())).Cell(tableRow);
}

int TKarnaughMap::GroupAt(const QPointF &point) const
{
    return KarnaughGroupAt(QSizeF(size()), content_, point);
}

std::int64_t TKarnaughMap::RowAt(const QPointF &point) const
{
    if (!Drawable(content_))
        return -1;
    const int n = int(content_.variables.size());
    const KarnaughGeometry geometry(n, QSizeF(size()));
    // Tries at most 64 cells. QRectF counts its edges as inside, so a point on a shared edge
    // belongs to several cells and the lowest table row wins.
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row)
        if (geometry.Cell(row).contains(point))
            return std::int64_t(row);
    return -1;
}

QSize TKarnaughMap::sizeHint() const
{
    // Nothing to draw asks for no space.
    return Drawable(content_) ? KarnaughGeometry::Preferred(int(content_.variables.size())).toSize() : QSize(0, 0);
}

QSize TKarnaughMap::minimumSizeHint() const
{
    return sizeHint() / 2;
}

bool TKarnaughMap::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::int64_t row = RowAt(help->pos());
    if (row < 0) {
        QToolTip::hideText();
        // An ignored tooltip event is offered to the parent widget, whose own tooltip can then
        // appear over the margins and headings.
        event->ignore();
        return true;
    }
    const int n = int(content_.variables.size());
    // The cell's rectangle makes Qt hide the tip once the mouse leaves that cell. CellRect can be
    // used here because a row was found, so the content is drawable.
    QToolTip::showText(help->globalPos(), MintermText(content_.variables, KarnaughMinterm(std::uint64_t(row), n)), this,
                       CellRect(std::uint64_t(row)).toAlignedRect());
    return true;
}

void TKarnaughMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintKarnaughMap(painter, QSizeF(size()), content_);
}

void TKarnaughMap::mouseMoveEvent(QMouseEvent *event)
{
    hover(GroupAt(event->position()));
}

void TKarnaughMap::leaveEvent(QEvent *)
{
    // No move event comes from outside the widget, so without this the last group would stay
    // highlighted.
    hover(-1);
}

void TKarnaughMap::hover(int group)
{
    // Checked here as well as in SetHighlighted, so that the signal goes out only on a change and
    // not for each mouse move.
    if (group == content_.highlighted)
        return;
    // Set before the signal, so a slot that reads Highlighted() already gets the new group.
    SetHighlighted(group);
    emit GroupHovered(group);
}
