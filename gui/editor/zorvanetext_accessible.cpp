// The spoken formula and the accessible interface of TZorvaneText.
#include "zorvanetext_accessible.h"

#include "zorvanetext.h"

#include <algorithm>

// Turns a formula string into words and answers Qt's accessibility queries with offsets into those
// words. SpokenFormula builds the text and a table of word starts, which converts between symbol
// indexes and text offsets in both directions. The interface keeps no copy, so its text methods
// rebuild the spoken form from the editor's current formula. Around an edit, SpokenText is taken
// first and handed to AnnounceTextChange once formula and caret have changed, which sends just the
// part that differs. Install registers the factory through which Qt obtains the interface.
QString SymbolName(char Symbol)
{
    switch (Symbol) {
    case '!': return QStringLiteral("not");
    case '&': return QStringLiteral("and");
    case '|': return QStringLiteral("or");
    case '+': return QStringLiteral("exclusive or");
    case '>': return QStringLiteral("implies");
    case '=': return QStringLiteral("equivalent");
    case '(': return QStringLiteral("open bracket");
    case ')': return QStringLiteral("close bracket");
    case ' ': return QString();
    default: return QString(QChar::fromLatin1(Symbol));
    }
}

// Builds text and starts in one pass: "a&b" becomes "a and b" with starts 0, 2, 6 and 7.
SpokenFormula::SpokenFormula(const std::string &Formula)
{
    starts.reserve(Formula.size() + 1);
    for (char c : Formula) {
        const QString word = SymbolName(c);
        // The separator goes in before the start is recorded, so a start points at the word and
        // not at the blank before it. A space symbol adds neither blank nor word; its start is the
        // text's length so far.
        if (!word.isEmpty() && !text.isEmpty())
            text += QLatin1Char(' ');
        starts.push_back(static_cast<int>(text.size()));
        text += word;
    }
    starts.push_back(static_cast<int>(text.size()));
}

int SpokenFormula::CaretAt(int Offset) const
{
    // An offset inside a word moves on to the next symbol: in "a and b", offset 3 gives caret 2.
    // Past the end, the search finds nothing and the result is held at the last entry, the caret
    // after the final symbol.
    const auto found = std::lower_bound(starts.begin(), starts.end(), Offset);
    return static_cast<int>(std::min(found, starts.end() - 1) - starts.begin());
}

int SpokenFormula::SymbolAtOffset(int Offset) const
{
    if (Offset < 0 || Offset >= text.size())
        return -1;
    // The last symbol starting at or before Offset; a space's word is empty.
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, Offset);
    // Among equal starts the later symbol wins: for the formula " a", offset 0 gives symbol 1, the
    // one that has a word.
    const int symbol = static_cast<int>(after - starts.begin()) - 1;
    const bool inWord = symbol >= 0 && Offset < text.size() && text[Offset] != QLatin1Char(' ');
    return inWord ? symbol : -1;
}

// --- The accessible interface ----------------------------------------------

namespace {

QAccessibleInterface *createAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TZorvaneText"))
        if (auto *editor = qobject_cast<TZorvaneText *>(object))
            return new TZorvaneTextAccessible(editor);
    // A null result lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

void TZorvaneTextAccessible::Install()
{
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

TZorvaneTextAccessible::TZorvaneTextAccessible(TZorvaneText *Editor)
    : QAccessibleWidget(Editor, QAccessible::EditableText)
{
}

TZorvaneText *TZorvaneTextAccessible::editor() const
{
    // The constructor takes only a TZorvaneText, so the downcast needs no check.
    return static_cast<TZorvaneText *>(widget());
}

SpokenFormula TZorvaneTextAccessible::spoken() const
{
    return SpokenFormula(editor()->GetFormula());
}

// The name is the widget's accessible name, "Formula" unless its owner set one.
QString TZorvaneTextAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return spoken().text;
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty())
        return QStringLiteral("Formula");
    return text;
}

QAccessible::State TZorvaneTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.focusable = true;
    return state;
}

void *TZorvaneTextAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast moves the pointer to the second base class; a plain this, passed as void *, would
    // address the wrong subobject.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

int TZorvaneTextAccessible::selectionCount() const
{
    return editor()->HasSelection() ? 1 : 0;
}

// From the first selected word to the end of the last, without the space after it.
void TZorvaneTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    const TZorvaneText *e = editor();
    if (selectionIndex != 0 || !e->HasSelection())
        return;
    // One snapshot serves both offsets and the trimming below, so they refer to the same text.
    const SpokenFormula words = spoken();
    *startOffset = words.Offset(e->SelectionStart());
    *endOffset = words.Offset(e->SelectionEnd());
    // The end offset is the start of the next word. With "a&" selected in "a&b" it is 6 and drops
    // to 5, giving "a and". The bound at startOffset leaves an empty range when only space symbols
    // are selected.
    while (*endOffset > *startOffset && words.text[*endOffset - 1] == QLatin1Char(' '))
        --*endOffset;
}

int TZorvaneTextAccessible::cursorPosition() const
{
    return spoken().Offset(editor()->CaretPos());
}

// Moves the caret as the keys do: OnCaretMove and a repaint.
void TZorvaneTextAccessible::setCursorPosition(int position)
{
    editor()->MoveCaret(spoken().CaretAt(position));
}

QString TZorvaneTextAccessible::text(int startOffset, int endOffset) const
{
    const QString all = spoken().text;
    startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    // A negative end means the whole rest. An end before the start is raised to it and yields an
    // empty string; a length of -1 would make mid run to the end of the text.
    endOffset = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int TZorvaneTextAccessible::characterCount() const
{
    return static_cast<int>(spoken().text.size());
}

// The cell of the symbol whose word holds the offset, on the screen.
QRect TZorvaneTextAccessible::characterRect(int offset) const
{
    const int symbol = spoken().SymbolAtOffset(offset);
    if (symbol < 0)
        return {};
    // Relies on one cell per character of the formula, in the same order. Every letter of a word
    // shares its symbol's cell.
    const QRect cell = editor()->SymbolCells()[static_cast<std::size_t>(symbol)];
    return QRect(editor()->mapToGlobal(cell.topLeft()), cell.size());
}

// The start of the word of the symbol drawn at the screen point, or -1.
int TZorvaneTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = editor()->mapFromGlobal(point);
    const std::vector<QRect> cells = editor()->SymbolCells();
    // Cells leave out the gap after and below each symbol, so a point there hits nothing.
    const auto hit = std::find_if(cells.begin(), cells.end(),
                                  [&](const QRect &cell) { return cell.contains(local); });
    return hit == cells.end() ? -1 : spoken().Offset(static_cast<int>(hit - cells.begin()));
}

QString TZorvaneTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

// --- Events ----------------------------------------------------------------

namespace {

// The part of Before that After replaces, found as their common head and tail.
struct TextChange {
    int at = 0;
    QString removed;
    QString inserted;
};

// From "a and b" to "a or b", head and tail are both 2, so "and" is replaced by "or" at offset 2.
TextChange difference(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, or repeated text would be counted twice. From "a and a"
    // to "a and a and a" the head takes all 7 characters, the tail none, and " and a" is inserted
    // at 7.
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {static_cast<int>(head), before.mid(head, before.size() - head - tail),
            after.mid(head, after.size() - head - tail)};
}

void send(QAccessibleTextCursorEvent &&event, int caret)
{
    // Qt's text events set a cursor position of their own, which the real caret replaces here.
    event.setCursorPosition(caret);
    QAccessible::updateAccessibility(&event);
}

} // namespace

QString SpokenText(const TZorvaneText *Editor)
{
    return QAccessible::isActive() ? SpokenFormula(Editor->GetFormula()).text : QString();
}

void AnnounceTextChange(TZorvaneText *Editor, const QString &Before)
{
    if (!QAccessible::isActive())
        return;
    const SpokenFormula after(Editor->GetFormula());
    const TextChange change = difference(Before, after.text);
    const int caret = after.Offset(Editor->CaretPos());
    // An edit can leave the words alone: "a&b" and "a & b" are both spoken "a and b".
    if (change.removed.isEmpty() && change.inserted.isEmpty())
        return;
    if (change.removed.isEmpty())
        send(QAccessibleTextInsertEvent(Editor, change.at, change.inserted), caret);
    else if (change.inserted.isEmpty())
        send(QAccessibleTextRemoveEvent(Editor, change.at, change.removed), caret);
    else
        send(QAccessibleTextUpdateEvent(Editor, change.at, change.removed, change.inserted), caret);
}

void AnnounceCaret(TZorvaneText *Editor)
{
    if (!QAccessible::isActive())
        return;
    const SpokenFormula words(Editor->GetFormula());
    QAccessibleTextCursorEvent event(Editor, words.Offset(Editor->CaretPos()));
    QAccessible::updateAccessibility(&event);
    if (!Editor->HasSelection())
        return;
    int start = 0, end = 0;
    // A temporary interface supplies the offsets, so the event carries the same trimmed range that
    // a query would get.
    TZorvaneTextAccessible(Editor).selection(0, &start, &end);
    QAccessibleTextSelectionEvent selected(Editor, start, end);
    QAccessible::updateAccessibility(&selected);
}
