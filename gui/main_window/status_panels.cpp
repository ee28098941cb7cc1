// The status bar of the main window: five panels of fixed widths. Panels 0-3
// follow the editor's notifications; panel 4 is written by the file commands.
// The panels are drawn in the system's proportional UI font, not in the
// form's fixed one, and each holds its full text as its tooltip as well. A
// text that needs more than its panel's width (a 7-digit count, say) widens
// that panel as far as it needs, so no digit is ever cut; the panels to its
// right move over.
#include "mainunit.h"

#include "formula/alphabet.h"
#include "formula/valuation.h"
#include "editor/zorvanetext.h"

#include <QAction>
#include <QLabel>

#include <algorithm>
#include <QStatusBar>

namespace {

// The panels' own widths: the least each one takes.
constexpr int PanelWidths[5] = {80, 81, 175, 68, 200};
constexpr int PanelHeight = 17;
constexpr int PanelGap = 2;
const char *const InitialTexts[5] = {"Symbols:", "Operators:", "Syntax: ok", "Pos: 0",
                                     "File: Untitled.zvf"};

// Characters that are not counted as symbols, and the operators among them.
constexpr CharSet NotSymbols{" !&()+=>|"};
constexpr CharSet Operators{"!&+=>|"};

struct FormulaCounts {
    int symbols = 0;   // distinct characters outside NotSymbols
    int operators = 0; // every occurrence of an operator
};

FormulaCounts Count(const std::string &formula)
{
    FormulaCounts counts;
    std::array<bool, 256> seen{};
    for (char c : formula) {
        bool &wasSeen = seen[static_cast<unsigned char>(c)];
        if (!wasSeen && !NotSymbols.contains(c)) {
            ++counts.symbols;
            wasSeen = true;
        } else if (Operators.contains(c)) {
            ++counts.operators;
        }
    }
    return counts;
}

// The status bar's font: the system's UI font, 8 point.
QFont PanelFont()
{
    return QFont(QStringLiteral("Liberation Sans"), 8);
}

} // namespace

void TZorvaneBox::createStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setFont(PanelFont());
    bar->setFixedHeight(19);
    // The panels sit side by side at fixed widths and are cut off at the
    // window's edge, so they never make the window wider.
    auto *strip = new QWidget(bar);
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    bar->addWidget(strip, 1);
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(strip);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(0);
        StatusPanels[i] = panel;
    }
    for (int i = 0; i < 5; ++i) setPanelText(i, QLatin1String(InitialTexts[i]));
    setStatusBar(bar);
}

void TZorvaneBox::setPanelText(int index, const QString &text)
{
    QLabel *panel = StatusPanels[index];
    panel->setText(text);
    panel->setToolTip(text);
    placePanels();
}

// Side by side from the left, each as wide as its own width or its text.
void TZorvaneBox::placePanels()
{
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        QLabel *panel = StatusPanels[i];
        const int frame = panel->frameWidth() * 2 + 2 * panel->margin();
        const int width = std::max(PanelWidths[i], panel->fontMetrics().horizontalAdvance(panel->text()) + frame);
        panel->setGeometry(left, 0, width, PanelHeight);
        left += width + PanelGap;
    }
}

void TZorvaneBox::EditorChange(TZorvaneText *)
{
    if (loading_)
        return;
    const std::string formula = Editor->GetFormula();
    const FormulaCounts counts = Count(formula);
    setPanelText(0, QStringLiteral("Symbols: %1").arg(counts.symbols));
    setPanelText(1, QStringLiteral("Operators: %1").arg(counts.operators));
    std::string message;
    const bool ok = CheckSyntax(formula, message);
    setPanelText(2, ok ? QStringLiteral("Syntax: ok")
                       : QStringLiteral("Syntax: ") +
                             QString::fromLatin1(message.data(), qsizetype(message.size())));
    EditorCaretMove(Editor);
}

// Cut has something to cut while a selection stands; a selection changes
// only with the caret or the content.
void TZorvaneBox::EditorCaretMove(TZorvaneText *)
{
    setPanelText(3, QStringLiteral("Pos: %1").arg(Editor->CaretPos()));
    if (Cut1)
        Cut1->setEnabled(Editor->HasSelection());
}
