// The Karnaugh map of a function of one to six variables: its cells in Gray
// order on both axes, 1, 0 or X (a row that does not matter) in each, and the products of a sum of products
// drawn over them as coloured rounded groups (a group that crosses an edge
// of the map is drawn as open-ended pieces on both sides). The axes follow
// the variable list: the rows take its first half, the columns the rest
// (a b | c d); five variables make a 4 x 8 map, six an 8 x 8 one, whose
// 3-variable axes are in reflected Gray order too.
//
// One paint function draws the map for the screen, a PNG and an SVG alike;
// TKarnaughMap shows it, tells which group the mouse is over and names the
// cell under it by its minterm number ("minterm 5 (a=1 b=0 c=1)": the first
// variable the most significant bit, minterm 0 every variable false).
#pragma once

#include "minimise/minimise.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// What the map shows.
struct KarnaughContent {
    std::string variables;             // one to six, in variable-list order
    std::uint64_t values = 0;          // bit k: the value of the table's row k
    std::uint64_t dontCares = 0;       // bit k: row k does not matter (drawn X)
    std::vector<Minimise::Term> groups; // the products, drawn in this order
    int highlighted = -1;              // the group drawn stronger, or -1
};

inline constexpr int KarnaughMaxVariables = 6;

// Where everything goes when a map of N variables is drawn in a given size:
// the cells keep their Gray places, their size follows the space.
class KarnaughGeometry {
public:
    KarnaughGeometry(int variables, const QSizeF &size);

    // The size at which cells are of their usual size.
    static QSizeF Preferred(int variables);

    int Maps() const { return mapsAcross_ * mapsDown_; }
    int Rows() const { return 1 << rowVars_; }       // per map
    int Columns() const { return 1 << colVars_; }    // per map
    int MapVariables() const { return mapVars_; }
    int RowVariables() const { return rowVars_; }
    int ColumnVariables() const { return colVars_; }

    // The table row that a cell stands for, and the cell of a row.
    std::uint64_t RowOf(int map, int row, int column) const;
    QRectF Cell(std::uint64_t tableRow) const;
    QRectF Cell(int map, int row, int column) const;
    // The cells of one map; the map with its headings to the left (row
    // names and codes) and above (title, column names and codes).
    QRectF Grid(int map) const;
    QRectF Block(int map) const;
    QSizeF Headings() const { return headings_; }
    double CellSize() const { return cell_; }

    // The values of an axis' variables at Gray position INDEX, the first
    // variable in the highest bit (1 for true): 00, 01, 11, 10.
    static int GrayCode(int index) { return index ^ (index >> 1); }

private:
    int variables_;
    int mapVars_, rowVars_, colVars_;
    int mapsAcross_, mapsDown_;
    double cell_;
    QPointF origin_; // the top left of the first map's block
    QSizeF block_;    // one map with its headings
    QSizeF headings_; // left (row names and codes) and top (title, names, codes)
};

// The minterm that table row ROW of N variables stands for (the table's row
// 0 has every variable true, minterm 0 every variable false), and back.
std::uint64_t KarnaughMinterm(std::uint64_t row, int n);
// "minterm 5 (a=1 b=0 c=1)", the number grouped as the locale groups it.
QString MintermText(const std::string &variables, std::uint64_t minterm);

// The colour of group I, opaque; its fill is this at FillAlpha (or
// HighlightAlpha when highlighted) over the white ground.
QColor KarnaughGroupColour(int group);
inline constexpr int KarnaughFillAlpha = 70;
inline constexpr int KarnaughHighlightAlpha = 150;

// The font of the digits and headings.
QFont KarnaughFont();

// Draws the map filling SIZE from the painter's origin, on white.
void PaintKarnaughMap(QPainter &painter, const QSizeF &size, const KarnaughContent &content);

// The group whose piece holds POINT (the smallest, where pieces overlap), or -1.
int KarnaughGroupAt(const QSizeF &size, const KarnaughContent &content, const QPointF &point);

// The map as a picture of SIZE, and as an SVG drawing; empty on failure.
QImage KarnaughImage(const QSize &size, const KarnaughContent &content);
QByteArray KarnaughSvg(const QSize &size, const KarnaughContent &content, const QString &title);

class TKarnaughMap : public QWidget {
    Q_OBJECT

public:
    explicit TKarnaughMap(QWidget *parent = nullptr);

    void SetContent(const std::string &variables, std::uint64_t values, std::uint64_t dontCares = 0);
    void SetGroups(std::vector<Minimise::Term> groups);
    void SetHighlighted(int group);
    int Highlighted() const { return content_.highlighted; }
    const KarnaughContent &Content() const { return content_; }

    // In the widget's coordinates, at its current size.
    QRectF CellRect(std::uint64_t tableRow) const;
    int GroupAt(const QPointF &point) const;
    // The table row of the cell holding POINT, or -1.
    std::int64_t RowAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The mouse went over group I (-1: over none).
    void GroupHovered(int group);

protected:
    bool event(QEvent *event) override; // a cell's tooltip
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void hover(int group);

    KarnaughContent content_;
};
