// Shared helpers for the editor's widget tests: an editor shown on screen
// whose notifications and paints are recorded.
#pragma once

#include "editor/zorvanetext.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// An editor, shown and exposed, with every notification written down as
// "C<caret>" (OnChange) or "M<caret>" (OnCaretMove), each with the CaretPos
// the handler saw.
struct RecordedEditor {
    std::unique_ptr<TZorvaneText> editor;
    PaintCounter counter;
    QStringList events;

    explicit RecordedEditor(QSize size = QSize(300, 100)) : editor(std::make_unique<TZorvaneText>(nullptr))
    {
        editor->resize(size);
        editor->OnChange = [this](TZorvaneText *sender) {
            events << QStringLiteral("C%1").arg(sender->CaretPos());
        };
        editor->OnCaretMove = [this](TZorvaneText *sender) {
            events << QStringLiteral("M%1").arg(sender->CaretPos());
        };
        editor->show();
        (void)QTest::qWaitForWindowExposed(editor.get());
        editor->installEventFilter(&counter);
    }

    // Holds Text with the caret before index Caret; the record starts empty.
    void load(const std::string &text, int caret)
    {
        editor->SetFormula(text.substr(0, caret));
        for (char c : text.substr(caret))
            editor->AppendSymbol(symbol(c));
        reset();
    }

    void reset()
    {
        events.clear();
        counter.paints = 0;
    }

    QString record() const { return events.join(QLatin1Char(' ')); }

    static std::unique_ptr<TZorvaneSymbol> symbol(char c)
    {
        auto s = std::make_unique<TZorvaneSymbol>();
        s->SetCharacter(c);
        return s;
    }
};
