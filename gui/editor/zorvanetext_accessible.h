// What assistive technology learns of the formula editor: the formula read
// out with every operator named ("a and b equivalent b and a" for
// "a&b=b&a"), the caret as an offset into that spoken text, and an event
// for every change of either.
//
// The spoken text has one word (or phrase) per symbol, separated by single
// spaces: a variable is its own character, an operator or bracket its name
// (see SymbolName), and a space symbol says nothing. The caret stands at the
// start of the word of the symbol after it, or at the end of the text.
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <string>
#include <vector>

class TZorvaneText;

// The name of an operator or bracket ("and", "open bracket", ...); the
// character itself for a variable; empty for the space.
QString SymbolName(char Symbol);

// A formula as spoken, with where each symbol's word starts: Starts has one
// entry per symbol and one more for the end, and never decreases.
struct SpokenFormula {
    QString text;
    std::vector<int> starts;

    explicit SpokenFormula(const std::string &Formula);
    // The offset of the caret standing before symbol Index (0..Count).
    int Offset(int Index) const { return starts[static_cast<std::size_t>(Index)]; }
    // The caret index whose offset is the first at or after Offset.
    int CaretAt(int Offset) const;
    // The symbol whose word holds Offset, or -1 on a separator or past the end.
    int SymbolAtOffset(int Offset) const;
};

// The accessible face of a TZorvaneText: an editable text whose text, caret
// and selection (the words of the selected symbols) are those of
// SpokenFormula.
class TZorvaneTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TZorvaneTextAccessible(TZorvaneText *Editor);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Registers the interface for every TZorvaneText; once is enough.
    static void Install();

private:
    TZorvaneText *editor() const;
    SpokenFormula spoken() const;
};

// The event of a change of the editor's spoken text from Before to the text
// it has now: an insertion, a removal or a replacement of the part that
// differs; none when the spoken text stayed the same.
void AnnounceTextChange(TZorvaneText *Editor, const QString &Before);
// The event of a caret operation, with the caret's offset, and that of the
// selection while there is one.
void AnnounceCaret(TZorvaneText *Editor);
// The editor's spoken text, for a later AnnounceTextChange.
QString SpokenText(const TZorvaneText *Editor);
// All three do nothing (and SpokenText gives "") while no assistive
// technology listens: Qt passes no events on then.
