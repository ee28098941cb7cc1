// TZorvaneText: the formula editor control. It holds a formula as a sequence
// of symbols with a caret between them, takes keys and clicks, and paints the
// symbols in wrapped rows, the six operators as small glyph bitmaps.
//
// Content operations never repaint; the owner calls Repaint() after changing
// the content from outside. The editor repaints itself after its own keyboard
// and mouse handling and when it gains or loses the focus.
//
// A selection runs from an anchor to the caret: Shift with the arrow keys,
// Home and End, or a mouse drag makes one, and the owner may select all.
// Typing replaces it, Backspace and Delete remove it; every other content
// or caret operation ends it. Without a selection keys, clicks and painting
// are those of a caret alone.
//
// Text, glyphs and caret take their colours from the palette (see
// BackgroundColor and CaretColor). Layout is in logical pixels; where a
// logical pixel spans several device pixels the operators are drawn from
// vector outlines instead of the bitmaps. Assistive technology reads the
// formula through TZorvaneTextAccessible.
//
// Rows that do not fit the height scroll: a vertical scroll bar shows at the
// right edge while they exceed it (the rows then wrap within the width left
// beside it), the mouse wheel scrolls, and every Repaint after a change of
// content or caret scrolls the caret's row into view. Scrolling moves whole
// rows; the first row shown is drawn where row 0 is drawn unscrolled.
#pragma once

#include "formula/alphabet.h"
#include "formula/exception.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRawFont>
#include <QWidget>

class QScrollBar;

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

// Raised for a symbol index outside the sequence, with the message
// "List index out of bounds (N)"; the editor is left unchanged.
class EListError : public Exception {
public:
    using Exception::Exception;
};

class TZorvaneText : public QWidget {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TZorvaneText *Sender)>;

    // Places the editor on Owner (which may be null). Throws Exception
    // "Could not load symbol bitmaps from a resource file!" when a glyph is
    // missing; all six are tried first and nothing stays allocated.
    explicit TZorvaneText(QWidget *Owner);
    ~TZorvaneText() override;

    // Fill colour of the whole client area; setting it does not repaint.
    // While it equals the palette's Base colour it follows the palette when
    // that changes (from white on the default light palette).
    QColor BackgroundColor = Qt::white;
    // Colour of the caret line; setting it does not repaint. While it equals
    // the palette's Text colour it follows the palette likewise.
    QColor CaretColor = Qt::black;
    // Font of text symbols ("Courier New", 10 pt). Text and glyphs are drawn
    // in the palette's Text colour.
    QFont EditorFont;

    // Fired after the symbol sequence changed. Both notifications start as
    // do-nothing handlers; an empty function also counts as doing nothing.
    TNotifyEvent OnChange;
    // Fired after every caret operation, also when the position stays.
    TNotifyEvent OnCaretMove;

    // The caret stands before the symbol with this index; Count() means
    // after the last one. Always 0 <= CaretPos() <= Count().
    int CaretPos() const { return caretPos_; }
    int Count() const { return static_cast<int>(symbols_.size()); }
    // The character of symbol Index (0 <= Index < Count()); EListError otherwise.
    char SymbolAt(int Index) const;

    // Symbols are taken as rvalue references and moved from only when the
    // operation succeeds: on EListError the caller still owns the symbol.
    // The editor keeps the characters by value; the taken object is freed.

    // Adds Symbol after the last one. OnChange.
    void AppendSymbol(std::unique_ptr<TZorvaneSymbol> &&Symbol);
    // Inserts Symbol at Index (0..Count()); caret unchanged. OnChange.
    void InsertSymbol(std::unique_ptr<TZorvaneSymbol> &&Symbol, int Index);
    // Inserts at the caret, then advances it. OnChange (old CaretPos), OnCaretMove.
    void InsertAtCaret(std::unique_ptr<TZorvaneSymbol> &&Symbol);
    // Removes the symbol at Index (0..Count()-1); caret unchanged. OnChange.
    void DeleteSymbol(int Index);
    // Removes all symbols; CaretPos 0. OnChange.
    void ClearFormula();
    // One symbol per character, OnChange after each, CaretPos := length, and
    // OnChange once more. A character outside the alphabet throws
    // EIllegalSymbolException, leaving the symbols before it and CaretPos 0.
    void SetFormula(const std::string &Text);
    // The characters of all symbols in order.
    std::string GetFormula() const;
    // CaretPos := 0. OnCaretMove.
    void CaretHome();
    // CaretPos := Count(). OnCaretMove.
    void CaretEnd();

    // The selected symbols are those from SelectionStart() up to, not
    // including, SelectionEnd(); the caret stands at one end of them.
    bool HasSelection() const { return anchor_ != caretPos_; }
    int SelectionStart() const { return std::min(anchor_, caretPos_); }
    int SelectionEnd() const { return std::max(anchor_, caretPos_); }
    std::string SelectedText() const;
    // Selects every symbol, the caret after the last. OnCaretMove.
    void SelectAll();
    // Puts Text in place of the selection (at the caret without one), the
    // caret after it: OnChange once, then OnCaretMove; nothing when both are
    // empty. A character outside the alphabet throws EIllegalSymbolException
    // and changes nothing.
    void ReplaceSelection(const std::string &Text);

    // Paints at once (a no-op while the editor is hidden), after fitting the
    // scroll bar to the rows and, when content or caret changed since the
    // last Repaint, scrolling the caret's row into view.
    void Repaint();

    // The first row shown, 0 unless the rows are scrolled.
    int TopRow() const;

    // Loads the glyph named Name ("AND", "OR", "NOT", "XOR", "IMPLICATION",
    // "EQUIVALENCE") with white transparent; nullptr when it cannot be
    // loaded. Never throws.
    static std::unique_ptr<QPixmap> LoadSymbolBitmap(const QString &Name);
    // Where LoadSymbolBitmap looks: Name + ".bmp" inside this directory.
    // ":/glyphs" (the compiled-in glyphs) unless a test points elsewhere.
    static void SetGlyphDirectory(const QString &Directory);
    static QString GlyphDirectory();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class TZorvaneTextAccessible;

    // Sets the caret (0..Count()), then OnCaretMove and a repaint.
    void MoveCaret(int Index);
    // The same, the anchor staying where it is when Extend, so that the
    // selection grows or shrinks; otherwise the selection ends.
    void moveCaret(int Index, bool Extend);
    // The caret place nearest to P: in P's row (the first or last row above
    // or below them all), before the first symbol whose middle is right of P.
    int caretIndexAt(QPoint p);
    // The cell of each symbol as the layout places it and the scroll shows
    // it, in logical pixels: its width, and the text height of ")" high.
    std::vector<QRect> SymbolCells();
    std::vector<QRect> cellsBelow(int Top);
    // The width that the rows wrap in: the editor's, less the scroll bar's
    // while it shows.
    int layoutWidth() const;
    // Rows that show whole below the top margin; at least one.
    int rowsInView() const;
    // Shows or hides the scroll bar as the rows need it and sets its range.
    void fitScrollBar();
    // Scrolls the least that brings the caret's row into view.
    void revealCaret();
    // OnChange after the content changed, and the same for assistive
    // technology, which heard BeforeText before.
    void contentChanged(const QString &BeforeText);
    // The spoken text for a later contentChanged; empty inside SetFormula,
    // which announces its whole replacement at once.
    QString heardText() const;
    void caretMoved();
    void followPalette();
    const QPixmap &glyphIn(char c, const QColor &colour);
    void drawGlyph(QPainter &painter, char c, QPoint topLeft, const QColor &colour);
    void loadGlyphs();
    void notify(const TNotifyEvent &Event);
    bool EditorKeyDown(int key, bool shift);
    bool selectionKeyDown(int key);
    bool EditorKeyPress(const QString &text, Qt::KeyboardModifiers modifiers);
    void EditorMouseUp(QPoint p);
    void checkIndex(int Index, int Last) const;
    int rowPitch() const;
    int symbolWidth(char c);
    const QPixmap *glyphFor(char c) const;
    quint32 glyphIndex(char c);
    void drawTextRun(QPainter &painter, const std::vector<std::pair<char, QPointF>> &run);
    void refreshWidths();

    std::vector<TZorvaneSymbol> symbols_;
    int caretPos_ = 0;
    int anchor_ = 0; // the other end of the selection; the caret without one
    bool replacing_ = false; // inside SetFormula
    bool followCaret_ = false; // content or caret changed since the last Repaint
    QScrollBar *scrollBar_ = nullptr; // its value is the first row shown
    bool barShown_ = false;
    int caretRow_ = 0; // the caret's row when the scroll bar was last fitted
    // A drag with the left button: where it began, and whether it has left
    // that place (a press and release in place is a click).
    int dragFrom_ = -1;
    bool dragged_ = false;

    std::unique_ptr<QPixmap> AndGlyph, OrGlyph, ImplicationGlyph, EquivalenceGlyph, NotGlyph,
        XorGlyph;

    // Text widths of single characters in widthsFont_, measured on first use.
    QFont widthsFont_;
    bool widthsMeasured_ = false;
    std::array<int, 256> widths_{};
    // The font's glyph of each character, looked up on first use (-1: not
    // yet), and the text symbols of the paint under way.
    QRawFont rawFont_;
    std::array<qint64, 256> glyphIndexes_{};
    std::vector<std::pair<char, QPointF>> textRun_;
    std::vector<std::pair<char, QPointF>> selectedRun_; // in the highlight

    // The glyphs recoloured to tintColour_ (in glyph field order), made
    // when a palette's text colour is not black.
    QColor tintColour_;
    std::array<QPixmap, 6> tinted_;
    // The palette colours that BackgroundColor and CaretColor follow.
    QColor paletteBase_, paletteText_;
};
