// The reading line under the formula editor: how the evaluator reads the
// formula, fully bracketed, and in red on its right where it reads an operand
// that is no variable as true ("Position 3: '&' is not a variable; read as
// true", and how many more, each in the tooltip), ignores a rest of the text
// ("Ignored from position P") or cannot read it at all (its message), in a red that stands out from the line's background by at least
// 4.5:1 under any palette. It follows the editor: a change marks the reading stale, and it
// is read once when the events in hand are done, so a load or a paste of
// many symbols reads it once. A long reading is cut to the line's width,
// with the whole of it as the tooltip.
#pragma once

#include <QWidget>

#include <string_view>

class QColor;
class QLabel;
class QTimer;
class TZorvaneText;

// The warning's red on Background: pure red, or the nearest red with a
// contrast of at least 4.5:1 against it.
QColor WarningRed(const QColor &background);

class TReadingLine : public QWidget {
    Q_OBJECT

public:
    TReadingLine(TZorvaneText *editor, QWidget *parent);

    // The editor's formula changed; the line follows shortly.
    void FormulaChanged();
    // Shows the reading of FORMULA at once.
    void ShowReading(std::string_view formula);

    // "Reading: " and the whole reading (empty for a faulty formula), and the
    // warning on the right (empty when there is none).
    QString ReadingText() const { return reading_; }
    QString WarningText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The warning's red follows the palette.
    void changeEvent(QEvent *event) override;

private:
    void createLabels();
    void colourWarning();
    void ReadEditor();
    void ShowElided();

    TZorvaneText *Editor;
    QLabel *ReadingLabel = nullptr;
    QLabel *WarningLabel = nullptr;
    QTimer *Stale = nullptr;
    QString reading_;
};
