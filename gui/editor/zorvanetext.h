// TZorvaneText: the formula editor control. It holds a formula as a sequence
// of symbols with a caret between them, takes keys and clicks, and paints the
// symbols in wrapped rows, the six operators as small glyph bitmaps.
//
// Content operations never repaint; the owner calls Repaint() after changing
// the content from outside. The editor repaints itself after its own keyboard
// and mouse handling and when it gains or loses the focus.
#pragma once

#include "formula/alphabet.h"
#include "formula/exception.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QRawFont>
#include <QWidget>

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
public:
    using TNotifyEvent = std::function<void(TZorvaneText *Sender)>;

    // Places the editor on Owner (which may be null). Throws Exception
    // "Could not load symbol bitmaps from a resource file!" when a glyph is
    // missing; all six are tried first and nothing stays allocated.
    explicit TZorvaneText(QWidget *Owner);
    ~TZorvaneText() override;

    // Fill colour of the whole client area; setting it does not repaint.
    QColor BackgroundColor = Qt::white;
    // Colour of the caret line; setting it does not repaint.
    QColor CaretColor = Qt::black;
    // Font of text symbols ("Courier New", 10 pt). Text is drawn in the
    // palette's text colour; glyphs are always black.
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

    // Paints at once (a no-op while the editor is hidden).
    void Repaint();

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
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void loadGlyphs();
    void notify(const TNotifyEvent &Event);
    bool EditorKeyDown(int key);
    bool EditorKeyPress(const QString &text, Qt::KeyboardModifiers modifiers);
    void EditorMouseUp(QPoint p);
    void checkIndex(int Index, int Last) const;
    int rowPitch() const;
    int symbolWidth(char c);
    const QPixmap *glyphFor(char c) const;
    quint32 glyphIndex(char c);
    void drawTextRun(QPainter &painter);
    void refreshWidths();

    std::vector<TZorvaneSymbol> symbols_;
    int caretPos_ = 0;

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
};
