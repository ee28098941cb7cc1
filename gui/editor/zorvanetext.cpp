// Construction, content and caret operations, keys and focus of TZorvaneText.
#include "zorvanetext.h"

#include "zorvanetext_accessible.h"

#include <QKeyEvent>
#include <QScrollBar>

TZorvaneText::TZorvaneText(QWidget *Owner) : QWidget(Owner)
{
    EditorFont = QFont(QStringLiteral("Courier New"), 10);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnChange = [](TZorvaneText *) {};
    OnCaretMove = [](TZorvaneText *) {};
    paletteBase_ = palette().color(QPalette::Base);
    paletteText_ = palette().color(QPalette::Text);
    loadGlyphs();
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setRange(0, 0);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { update(); });
    TZorvaneTextAccessible::Install();
}

TZorvaneText::~TZorvaneText() = default;

void TZorvaneText::notify(const TNotifyEvent &Event)
{
    if (Event)
        Event(this);
}

namespace {

// Holds back an editor's announcements of single symbols while it replaces
// its whole content, and announces the replacement and the caret when it
// ends, also when a refused character ended it early.
class ReplacementAnnouncement {
public:
    ReplacementAnnouncement(TZorvaneText *editor, bool &replacing)
        : editor_(editor), replacing_(replacing), before_(SpokenText(editor))
    {
        replacing_ = true;
    }
    ~ReplacementAnnouncement()
    {
        replacing_ = false;
        AnnounceTextChange(editor_, before_);
        AnnounceCaret(editor_);
    }
    ReplacementAnnouncement(const ReplacementAnnouncement &) = delete;
    ReplacementAnnouncement &operator=(const ReplacementAnnouncement &) = delete;

private:
    TZorvaneText *editor_;
    bool &replacing_;
    QString before_;
};

} // namespace

QString TZorvaneText::heardText() const
{
    return replacing_ ? QString() : SpokenText(this);
}

void TZorvaneText::contentChanged(const QString &BeforeText)
{
    if (!replacing_)
        AnnounceTextChange(this, BeforeText);
    followCaret_ = true;
    notify(OnChange);
}

void TZorvaneText::caretMoved()
{
    AnnounceCaret(this);
    followCaret_ = true;
    notify(OnCaretMove);
}

void TZorvaneText::MoveCaret(int Index)
{
    moveCaret(Index, false);
}

void TZorvaneText::moveCaret(int Index, bool Extend)
{
    caretPos_ = Index;
    if (!Extend)
        anchor_ = Index;
    caretMoved();
    Repaint();
}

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
    const QString before = heardText();
    symbols_.insert(symbols_.begin() + Index, *Symbol);
    Symbol.reset();
    anchor_ = caretPos_;
    contentChanged(before);
}

void TZorvaneText::InsertAtCaret(std::unique_ptr<TZorvaneSymbol> &&Symbol)
{
    InsertSymbol(std::move(Symbol), caretPos_);
    anchor_ = ++caretPos_;
    caretMoved();
}

void TZorvaneText::DeleteSymbol(int Index)
{
    checkIndex(Index, Count() - 1);
    const QString before = heardText();
    symbols_.erase(symbols_.begin() + Index);
    anchor_ = caretPos_;
    contentChanged(before);
}

void TZorvaneText::ClearFormula()
{
    const QString before = heardText();
    symbols_.clear();
    caretPos_ = anchor_ = 0;
    contentChanged(before);
    AnnounceCaret(this);
}

void TZorvaneText::SetFormula(const std::string &Text)
{
    const ReplacementAnnouncement announcement(this, replacing_);
    symbols_.clear();
    caretPos_ = anchor_ = 0;
    symbols_.reserve(Text.size());
    for (char c : Text) {
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(c);
        AppendSymbol(std::move(symbol));
    }
    caretPos_ = anchor_ = Count();
    notify(OnChange);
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
    caretPos_ = anchor_ = 0;
    caretMoved();
}

void TZorvaneText::CaretEnd()
{
    caretPos_ = anchor_ = Count();
    caretMoved();
}

std::string TZorvaneText::SelectedText() const
{
    return GetFormula().substr(std::size_t(SelectionStart()), std::size_t(SelectionEnd() - SelectionStart()));
}

void TZorvaneText::SelectAll()
{
    anchor_ = 0;
    caretPos_ = Count();
    caretMoved();
}

void TZorvaneText::ReplaceSelection(const std::string &Text)
{
    std::vector<TZorvaneSymbol> added(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i)
        added[i].SetCharacter(Text[i]);
    if (added.empty() && !HasSelection())
        return;
    const QString before = heardText();
    const int start = SelectionStart();
    symbols_.erase(symbols_.begin() + start, symbols_.begin() + SelectionEnd());
    symbols_.insert(symbols_.begin() + start, added.begin(), added.end());
    caretPos_ = anchor_ = start + static_cast<int>(added.size());
    contentChanged(before);
    caretMoved();
}

void TZorvaneText::Repaint()
{
    fitScrollBar();
    if (std::exchange(followCaret_, false))
        revealCaret();
    repaint();
}

// --- Keyboard and focus ----------------------------------------------------

void TZorvaneText::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (EditorKeyDown(event->key(), shift) || EditorKeyPress(event->text(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event); // Enter, Escape and the like go to the window
}

// The caret and deletion keys, whatever the other modifiers; with Shift the
// caret keys move the caret alone and so select. True when the key is one
// of them or another arrow key, also when nothing happens.
bool TZorvaneText::EditorKeyDown(int key, bool shift)
{
    if (HasSelection() && !shift && selectionKeyDown(key))
        return true;
    switch (key) {
    case Qt::Key_Left:
        if (caretPos_ > 0)
            moveCaret(caretPos_ - 1, shift);
        return true;
    case Qt::Key_Right:
        if (caretPos_ < Count())
            moveCaret(caretPos_ + 1, shift);
        return true;
    case Qt::Key_Backspace:
        if (caretPos_ > 0) {
            --caretPos_; // the change is reported with the caret already moved
            DeleteSymbol(caretPos_);
            caretMoved();
            Repaint();
        }
        return true;
    case Qt::Key_Delete:
        if (caretPos_ < Count()) {
            DeleteSymbol(caretPos_);
            caretMoved();
            Repaint();
        }
        return true;
    case Qt::Key_Home:
        moveCaret(0, shift);
        return true;
    case Qt::Key_End:
        moveCaret(Count(), shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true; // every arrow key belongs to the editor
    default:
        return false;
    }
}

// With a selection: Left and Right end it at its start or end, Backspace
// and Delete remove it. False for every other key.
bool TZorvaneText::selectionKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
        moveCaret(SelectionStart(), false);
        return true;
    case Qt::Key_Right:
        moveCaret(SelectionEnd(), false);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        ReplaceSelection(std::string());
        Repaint();
        return true;
    default:
        return false;
    }
}

// A typed character of the alphabet replaces the selection or is inserted
// at the caret; anything else,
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
        if (HasSelection()) {
            ReplaceSelection(std::string(1, c));
            Repaint();
            return true;
        }
        auto symbol = std::make_unique<TZorvaneSymbol>();
        symbol->SetCharacter(c);
        InsertSymbol(std::move(symbol), caretPos_);
        anchor_ = ++caretPos_;
        caretMoved();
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

void TZorvaneText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        followPalette();
    QWidget::changeEvent(event);
}

// BackgroundColor and CaretColor that still show the old palette's Base and
// Text take the new palette's; colours set otherwise stay.
void TZorvaneText::followPalette()
{
    const QColor base = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    if (BackgroundColor == paletteBase_)
        BackgroundColor = base;
    if (CaretColor == paletteText_)
        CaretColor = text;
    paletteBase_ = base;
    paletteText_ = text;
}
