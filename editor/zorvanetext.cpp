#include "zorvanetext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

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

QString &glyphDirectory()
{
    static QString directory = QStringLiteral(":/glyphs");
    return directory;
}

constexpr int Margin = 5;      // left and top margin of the first row
constexpr int Gap = 2;         // space after every symbol
constexpr int WrapReserve = 10; // a row ends once x reaches Width - 10
constexpr int GlyphDrop = 2;   // glyphs are drawn this much below the text top

void fire(const TZorvaneText::TNotifyEvent &event, TZorvaneText *sender)
{
    if (event)
        event(sender);
}

} // namespace

TZorvaneText::TZorvaneText(QWidget *Owner) : QWidget(Owner)
{
    EditorFont = QFont(QStringLiteral("Courier New"), 10);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnChange = [](TZorvaneText *) {};
    OnCaretMove = [](TZorvaneText *) {};
    loadGlyphs();
}

TZorvaneText::~TZorvaneText() = default;

void TZorvaneText::loadGlyphs()
{
    AndGlyph = LoadSymbolBitmap(QStringLiteral("AND"));
    OrGlyph = LoadSymbolBitmap(QStringLiteral("OR"));
    ImplicationGlyph = LoadSymbolBitmap(QStringLiteral("IMPLICATION"));
    EquivalenceGlyph = LoadSymbolBitmap(QStringLiteral("EQUIVALENCE"));
    NotGlyph = LoadSymbolBitmap(QStringLiteral("NOT"));
    XorGlyph = LoadSymbolBitmap(QStringLiteral("XOR"));
    if (!AndGlyph || !OrGlyph || !ImplicationGlyph || !EquivalenceGlyph || !NotGlyph || !XorGlyph)
        throw Exception("Could not load symbol bitmaps from a resource file!");
}

// --- Content and caret -----------------------------------------------------

char TZorvaneText::SymbolAt(int Index) const
{
    checkIndex(Index, Count() - 1);
    return symbols_[Index].Character();
}

void TZorvaneText::checkIndex(int Index, int Last) const
{
    if (Index < 0 || Index > Last)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TZorvaneText::AppendSymbol(std::unique_ptr<TZorvaneSymbol> &&Symbol)
{
    InsertSymbol(std::move(Symbol), Count());
}

void TZorvaneText::InsertSymbol(std::unique_ptr<TZorvaneSymbol> &&Symbol, int Index)
{
    checkIndex(Index, Count());
    if (!Symbol)
        throw Exception("No symbol to insert");
    symbols_.insert(symbols_.begin() + Index, *Symbol);
    Symbol.reset();
    fire(OnChange, this);
}

void TZorvaneText::InsertAtCaret(std::unique_ptr<TZorvaneSymbol> &&Symbol)
{
    InsertSymbol(std::move(Symbol), caretPos_);
    ++caretPos_;
    fire(OnCaretMove, this);
}

void TZorvaneText::DeleteSymbol(int Index)
{
    checkIndex(Index, Count() - 1);
    symbols_.erase(symbols_.begin() + Index);
    fire(OnChange, this);
}

void TZorvaneText::ClearFormula()
{
    symbols_.clear();
    caretPos_ = 0;
    fire(OnChange, this);
}

void TZorvaneText::SetFormula(const std::string &Text)
{
    symbols_.clear();
    caretPos_ = 0;
    symbols_.reserve(Text.size());
    for (char c : Text) {
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(c);
        AppendSymbol(std::move(symbol));
    }
    caretPos_ = Count();
    fire(OnChange, this);
}

std::string TZorvaneText::GetFormula() const
{
    std::string text;
    text.reserve(symbols_.size());
    for (const TZorvaneSymbol &symbol : symbols_)
        text += symbol.Character();
    return text;
}

void TZorvaneText::CaretHome()
{
    caretPos_ = 0;
    fire(OnCaretMove, this);
}

void TZorvaneText::CaretEnd()
{
    caretPos_ = Count();
    fire(OnCaretMove, this);
}

void TZorvaneText::Repaint()
{
    repaint();
}

// --- Keyboard and focus ----------------------------------------------------

void TZorvaneText::keyPressEvent(QKeyEvent *event)
{
    if (EditorKeyDown(event->key()) || EditorKeyPress(event->text(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event); // Enter, Escape and the like go to the window
}

// The caret and deletion keys, whatever the modifiers. True when the key is
// one of them or another arrow key, also when nothing happens.
bool TZorvaneText::EditorKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
        if (caretPos_ > 0) {
            --caretPos_;
            fire(OnCaretMove, this);
            Repaint();
        }
        return true;
    case Qt::Key_Right:
        if (caretPos_ < Count()) {
            ++caretPos_;
            fire(OnCaretMove, this);
            Repaint();
        }
        return true;
    case Qt::Key_Backspace:
        if (caretPos_ > 0) {
            --caretPos_; // the change is reported with the caret already moved
            DeleteSymbol(caretPos_);
            fire(OnCaretMove, this);
            Repaint();
        }
        return true;
    case Qt::Key_Delete:
        if (caretPos_ < Count()) {
            DeleteSymbol(caretPos_);
            fire(OnCaretMove, this);
            Repaint();
        }
        return true;
    case Qt::Key_Home:
        CaretHome();
        Repaint();
        return true;
    case Qt::Key_End:
        CaretEnd();
        Repaint();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true; // every arrow key belongs to the editor
    default:
        return false;
    }
}

// A typed character of the alphabet is inserted at the caret; anything else,
// control characters and characters typed with Ctrl, Alt or Meta included,
// is left alone. A failure on the way is swallowed.
bool TZorvaneText::EditorKeyPress(const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (text.size() != 1 || text[0].unicode() > 0xFF)
        return false;
    const char c = static_cast<char>(text[0].unicode());
    if (!FormulaAlphabet.contains(c))
        return false;
    try {
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(c);
        InsertSymbol(std::move(symbol), caretPos_);
        ++caretPos_;
        fire(OnCaretMove, this);
        Repaint();
    } catch (...) {
    }
    return true;
}

void TZorvaneText::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Repaint();
}

void TZorvaneText::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Repaint();
}

// --- Layout, painting and the click ----------------------------------------

void TZorvaneText::refreshWidths()
{
    if (widthsMeasured_ && widthsFont_ == EditorFont)
        return;
    widthsFont_ = EditorFont;
    widths_.fill(-1);
    widthsMeasured_ = true;
}

int TZorvaneText::symbolWidth(char c)
{
    if (const QPixmap *glyph = glyphFor(c))
        return glyph->width();
    int &width = widths_[static_cast<unsigned char>(c)];
    if (width < 0)
        width = QFontMetrics(widthsFont_).horizontalAdvance(QString(QChar::fromLatin1(c)));
    return width;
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

// Lays out all symbols from the start and draws those inside the control.
// Nothing below the bottom edge is drawn, so the walk ends there once the
// caret has been passed.
void TZorvaneText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColor);
    painter.setFont(EditorFont);
    painter.setPen(palette().color(QPalette::Text));
    refreshWidths();

    const int pitch = rowPitch();
    const int ascent = QFontMetrics(EditorFont).ascent();
    const int points = EditorFont.pointSize() > 0 ? EditorFont.pointSize()
                                                  : QFontInfo(EditorFont).pointSize();
    const int caretLength = points + 5; // the end point is left out
    const int limit = width() - WrapReserve;
    const int count = Count();

    int x = Margin;
    int row = 0;
    for (int i = 0; i <= count; ++i) {
        const int xs = x;
        const int y = row * pitch + Margin;
        const bool visible = y < height();
        if (!visible && i > caretPos_)
            break;
        if (i < count) {
            const char c = symbols_[i].Character();
            if (const QPixmap *glyph = glyphFor(c)) {
                if (visible && xs < width())
                    painter.drawPixmap(xs, y + GlyphDrop, *glyph);
                x += glyph->width() + Gap;
            } else {
                if (visible && xs < width())
                    painter.drawText(xs, y + ascent, QString(QChar::fromLatin1(c)));
                x += symbolWidth(c) + Gap;
            }
        }
        if (i == caretPos_)
            painter.fillRect(xs, y, 1, caretLength, CaretColor);
        if (x >= limit) {
            ++row;
            x = Margin;
        }
    }
}

void TZorvaneText::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    EditorMouseUp(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
    event->accept();
}

// A symbol of width w with its left edge at xl in row r is hit when
// xl + 2 <= X <= xl + 2w + 2 and r*H + 5 <= Y <= (r+1)*H + 9; the first hit
// in formula order puts the caret just after that symbol.
void TZorvaneText::EditorMouseUp(QPoint p)
{
    refreshWidths();
    const int pitch = rowPitch();
    const int limit = width() - WrapReserve;
    int x = Margin;
    int row = 0;
    for (int i = 0; i < Count(); ++i) {
        const int below = (row + 1) * pitch + Margin; // text top of the next row
        if (below - pitch > p.y())
            return; // this row and all after it lie below the point
        const int w = symbolWidth(symbols_[i].Character());
        x += w + Gap;
        if (p.x() - w <= x && x <= p.x() + w && below - pitch <= p.y() && p.y() <= below + 4) {
            caretPos_ = i + 1;
            fire(OnCaretMove, this);
            Repaint();
            return;
        }
        if (x >= limit) {
            ++row;
            x = Margin;
        }
    }
}

// --- Glyphs ----------------------------------------------------------------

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
