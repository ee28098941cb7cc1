// Layout, painting, the click hit test and the glyphs of TZorvaneText.
#include "zorvanetext.h"

#include "glyph_paths.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

// The glyph data lives in a static library; this keeps it linked in.
static void initGlyphResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(glyphs);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int Margin = 5;      // left and top margin of the first row
constexpr int Gap = 2;         // space after every symbol
constexpr int WrapReserve = 10; // a row ends once x reaches Width - 10
constexpr int GlyphDrop = 2;   // glyphs are drawn this much below the text top

// Walks the symbols' places: x from the left margin, a new row once x
// reaches Width - 10.
struct LayoutWalk {
    int limit;
    int x = Margin;
    int row = 0;

    // Moves past a symbol of width W; returns x as it was before the wrap.
    int Pass(int w)
    {
        x += w + Gap;
        const int end = x;
        if (x >= limit) {
            ++row;
            x = Margin;
        }
        return end;
    }
};

QString &glyphDirectory()
{
    static QString directory = QStringLiteral(":/glyphs");
    return directory;
}

} // namespace

// Forgets the measured characters when EditorFont has changed.
void TZorvaneText::refreshWidths()
{
    if (widthsMeasured_ && widthsFont_ == EditorFont)
        return;
    widthsFont_ = EditorFont;
    widths_.fill(-1);
    for (char c : {'&', '|', '>', '=', '!', '+'})
        widths_[static_cast<unsigned char>(c)] = glyphFor(c)->width();
    glyphIndexes_.fill(-1);
    rawFont_ = QRawFont::fromFont(EditorFont);
    widthsMeasured_ = true;
}

// A glyph's width, or the text width of the one-character string.
int TZorvaneText::symbolWidth(char c)
{
    int &width = widths_[static_cast<unsigned char>(c)];
    if (width < 0)
        width = QFontMetrics(widthsFont_).horizontalAdvance(QString(QChar::fromLatin1(c)));
    return width;
}

// The font's glyph for C, or 0 when it has none (then C is drawn as text).
quint32 TZorvaneText::glyphIndex(char c)
{
    qint64 &index = glyphIndexes_[static_cast<unsigned char>(c)];
    if (index < 0) {
        const QList<quint32> found = rawFont_.glyphIndexesForString(QString(QChar::fromLatin1(c)));
        index = found.size() == 1 ? found[0] : 0;
    }
    return static_cast<quint32>(index);
}

const QPixmap *TZorvaneText::glyphFor(char c) const
{
    switch (c) {
    case '&': return AndGlyph.get();
    case '|': return OrGlyph.get();
    case '>': return ImplicationGlyph.get();
    case '=': return EquivalenceGlyph.get();
    case '!': return NotGlyph.get();
    case '+': return XorGlyph.get();
    default: return nullptr;
    }
}

// The text height of ")" plus 2.
int TZorvaneText::rowPitch() const
{
    return QFontMetrics(EditorFont).height() + Gap;
}

int TZorvaneText::TopRow() const
{
    return scrollBar_->value();
}

int TZorvaneText::layoutWidth() const
{
    return barShown_ ? width() - scrollBar_->sizeHint().width() : width();
}

int TZorvaneText::rowsInView() const
{
    return std::max(1, (height() - Margin) / rowPitch());
}

// The rows at the editor's whole width; when they do not fit, the bar shows
// and they are counted again beside it (narrower rows are never fewer).
void TZorvaneText::fitScrollBar()
{
    refreshWidths();
    const auto countRows = [this] {
        LayoutWalk walk{layoutWidth() - WrapReserve};
        for (int i = 0; i < Count(); ++i) {
            if (i == caretPos_)
                caretRow_ = walk.row;
            walk.Pass(symbolWidth(symbols_[std::size_t(i)].Character()));
        }
        if (caretPos_ == Count())
            caretRow_ = walk.row;
        return walk.row + 1;
    };
    const int fit = rowsInView();
    barShown_ = false;
    int rows = countRows();
    if (rows > fit) {
        barShown_ = true;
        rows = countRows();
    }
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    scrollBar_->setRange(0, std::max(0, rows - fit));
    scrollBar_->setPageStep(fit);
    scrollBar_->setVisible(barShown_);
}

void TZorvaneText::revealCaret()
{
    const int fit = rowsInView();
    if (caretRow_ < TopRow())
        scrollBar_->setValue(caretRow_);
    else if (caretRow_ >= TopRow() + fit)
        scrollBar_->setValue(caretRow_ - fit + 1);
}

void TZorvaneText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitScrollBar();
}

void TZorvaneText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitScrollBar();
}

// The wheel scrolls the rows as the scroll bar's own wheel does; the caret stays.
void TZorvaneText::wheelEvent(QWheelEvent *event)
{
    if (barShown_)
        QCoreApplication::sendEvent(scrollBar_, event);
    else
        event->ignore();
}

// Lays the symbols out from the start and draws those of the rows shown.
// Nothing below the bottom edge can be seen, the caret included, so the walk
// ends there.
void TZorvaneText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColor);
    painter.setFont(EditorFont);
    const QColor ink = palette().color(QPalette::Text);
    painter.setPen(ink);
    refreshWidths();

    const int pitch = rowPitch();
    const int ascent = QFontMetrics(EditorFont).ascent();
    const int points = EditorFont.pointSize() > 0 ? EditorFont.pointSize()
                                                  : QFontInfo(EditorFont).pointSize();
    const int count = Count();
    QRect caret;
    textRun_.clear();
    selectedRun_.clear();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedInk = palette().color(QPalette::HighlightedText);

    const int top = TopRow();
    LayoutWalk walk{layoutWidth() - WrapReserve};
    for (int i = 0; i <= count; ++i) {
        const int xs = walk.x;
        const int y = (walk.row - top) * pitch + Margin;
        if (y >= height())
            break;
        const bool shown = walk.row >= top;
        if (i == caretPos_ && shown)
            caret = QRect(xs, y, 1, points + 5); // the end point is left out
        if (i == count)
            break;
        const char c = symbols_[i].Character();
        const bool selected = i >= SelectionStart() && i < SelectionEnd();
        if (shown && xs < width()) {
            if (selected)
                painter.fillRect(QRect(xs, y, symbolWidth(c) + Gap, pitch), highlight);
            if (glyphFor(c))
                drawGlyph(painter, c, QPoint(xs, y + GlyphDrop), selected ? highlightedInk : ink);
            else
                (selected ? selectedRun_ : textRun_).push_back({c, QPointF(xs, y + ascent)});
        }
        walk.Pass(symbolWidth(c));
    }
    drawTextRun(painter, textRun_);
    if (!selectedRun_.empty()) {
        painter.setPen(highlightedInk);
        drawTextRun(painter, selectedRun_);
    }
    painter.fillRect(caret, CaretColor);
}

// The bitmap where a logical pixel is one device pixel, the outline where
// it covers more.
void TZorvaneText::drawGlyph(QPainter &painter, char c, QPoint topLeft, const QColor &colour)
{
    if (painter.deviceTransform().m11() > 1 || painter.device()->devicePixelRatioF() > 1)
        DrawGlyphOutline(painter, c, topLeft, colour);
    else
        painter.drawPixmap(topLeft, glyphIn(c, colour));
}

// The glyph of C with its black in Colour; the bitmap itself for black.
const QPixmap &TZorvaneText::glyphIn(char c, const QColor &colour)
{
    const QPixmap *glyph = glyphFor(c);
    if (colour == QColor(Qt::black))
        return *glyph;
    const std::array<const QPixmap *, 6> glyphs{AndGlyph.get(), OrGlyph.get(), ImplicationGlyph.get(),
                                                EquivalenceGlyph.get(), NotGlyph.get(), XorGlyph.get()};
    if (colour != tintColour_) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            tinted_[i] = QPixmap(glyphs[i]->size());
            tinted_[i].fill(colour);
            tinted_[i].setMask(glyphs[i]->mask());
        }
        tintColour_ = colour;
    }
    const auto at = std::find(glyphs.begin(), glyphs.end(), glyph);
    return tinted_[static_cast<std::size_t>(at - glyphs.begin())];
}

std::vector<QRect> TZorvaneText::SymbolCells()
{
    return cellsBelow(TopRow());
}

// The cells as drawn with row Top first.
std::vector<QRect> TZorvaneText::cellsBelow(int top)
{
    refreshWidths();
    const int pitch = rowPitch();
    std::vector<QRect> cells;
    cells.reserve(symbols_.size());
    LayoutWalk walk{layoutWidth() - WrapReserve};
    for (const TZorvaneSymbol &symbol : symbols_) {
        const int w = symbolWidth(symbol.Character());
        cells.emplace_back(walk.x, (walk.row - top) * pitch + Margin, w, pitch - Gap);
        walk.Pass(w);
    }
    return cells;
}

// Draws collected text symbols in one go, in the painter's pen.
void TZorvaneText::drawTextRun(QPainter &painter, const std::vector<std::pair<char, QPointF>> &run)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(run.size()));
    positions.reserve(static_cast<qsizetype>(run.size()));
    for (const auto &[c, baseline] : run) {
        if (const quint32 index = glyphIndex(c)) {
            indexes.push_back(index);
            positions.push_back(baseline);
        } else {
            painter.drawText(baseline, QString(QChar::fromLatin1(c)));
        }
    }
    if (indexes.isEmpty())
        return;
    QGlyphRun glyphs;
    glyphs.setRawFont(rawFont_);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), glyphs);
}

namespace {

QPoint PixelOf(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

// A press of the left button may begin a drag; it moves nothing yet.
void TZorvaneText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = caretIndexAt(PixelOf(event));
        dragged_ = false;
    }
    event->accept();
}

// Dragging selects from where the press was to the caret place under the mouse.
void TZorvaneText::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (dragFrom_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const int to = caretIndexAt(PixelOf(event));
    if (!dragged_ && to == dragFrom_)
        return;
    dragged_ = true;
    if (anchor_ != dragFrom_ || caretPos_ != to) {
        anchor_ = dragFrom_;
        moveCaret(to, true);
    }
}

// The end of a drag keeps its selection; a click places the caret by the
// hit test, and a click that misses ends a selection.
void TZorvaneText::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasDrag = std::exchange(dragged_, false) && event->button() == Qt::LeftButton;
    dragFrom_ = -1;
    if (wasDrag)
        return;
    EditorMouseUp(PixelOf(event));
    if (HasSelection()) // a hit has ended it already
        moveCaret(caretPos_, false);
}

// Above the top edge is the row before the first shown, so that a drag
// there scrolls back.
int TZorvaneText::caretIndexAt(QPoint p)
{
    const std::vector<QRect> cells = cellsBelow(0);
    if (cells.empty())
        return 0;
    const int pitch = rowPitch();
    const int lastRow = (cells.back().top() - Margin) / pitch;
    const int shown = p.y() < 0 ? -1 : std::max(0, p.y() - Margin) / pitch;
    const int row = std::clamp(TopRow() + shown, 0, lastRow);
    int index = 0;
    while (index < Count() && (cells[std::size_t(index)].top() - Margin) / pitch < row)
        ++index;
    while (index < Count() && (cells[std::size_t(index)].top() - Margin) / pitch == row
           && cells[std::size_t(index)].center().x() < p.x())
        ++index;
    return index;
}

// A symbol of width w with its left edge at xl in row r is hit when
// xl + 2 <= X <= xl + 2w + 2 and r*H + 5 <= Y <= (r+1)*H + 9; the first hit
// in formula order puts the caret just after that symbol. Rows scrolled out
// above are not hit.
void TZorvaneText::EditorMouseUp(QPoint p)
{
    refreshWidths();
    const int pitch = rowPitch();
    const int top = TopRow();
    LayoutWalk walk{layoutWidth() - WrapReserve};
    for (int i = 0; i < Count(); ++i) {
        const int below = (walk.row + 1 - top) * pitch + Margin; // text top of the next row
        if (below - pitch > p.y())
            return; // this row and all after it lie below the point
        const bool shown = walk.row >= top;
        const int w = symbolWidth(symbols_[i].Character());
        const int x = walk.Pass(w);
        if (shown && p.x() - w <= x && x <= p.x() + w && below - pitch <= p.y() && p.y() <= below + 4) {
            MoveCaret(i + 1);
            return;
        }
    }
}

std::unique_ptr<QPixmap> TZorvaneText::LoadSymbolBitmap(const QString &Name)
{
    try {
        initGlyphResources();
        auto bitmap = std::make_unique<QPixmap>(glyphDirectory() + QLatin1Char('/') + Name
                                                + QStringLiteral(".bmp"));
        if (bitmap->isNull())
            return nullptr;
        bitmap->setMask(bitmap->createMaskFromColor(Qt::white, Qt::MaskInColor));
        return bitmap;
    } catch (...) {
        return nullptr;
    }
}

void TZorvaneText::SetGlyphDirectory(const QString &Directory)
{
    glyphDirectory() = Directory;
}

QString TZorvaneText::GlyphDirectory()
{
    initGlyphResources();
    return glyphDirectory();
}
