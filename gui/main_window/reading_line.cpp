#include "reading_line.h"

#include "dialogs/dialogs.h"
#include "editor/zorvanetext.h"
#include "formula/reading.h"
#include "mainunit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LineHeight = 19; // as high as the status bar
constexpr int LeastCharWidth = 2; // no character of the font is narrower

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Pure red where it stands out enough; otherwise red darkened towards black
// on a light background, lightened towards white on a dark one, by the
// least step that reaches 4.5:1.
QColor WarningRed(const QColor &background)
{
    const QColor red(Qt::red);
    const QColor away = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 0; step <= 100; ++step) {
        const double t = step / 100.0;
        const QColor c = QColor::fromRgbF(float(red.redF() + (away.redF() - red.redF()) * t),
                                          float(red.greenF() + (away.greenF() - red.greenF()) * t),
                                          float(red.blueF() + (away.blueF() - red.blueF()) * t));
        if (Contrast(c, background) >= 4.5)
            return c;
    }
    return away;
}

namespace {

QLabel *SunkenLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(0);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TReadingLine::TReadingLine(TZorvaneText *editor, QWidget *parent) : QWidget(parent), Editor(editor)
{
    setObjectName(QStringLiteral("ReadingLine"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8)); // the status bar's font
    setFixedHeight(LineHeight);
    createLabels();
    Stale = new QTimer(this);
    Stale->setSingleShot(true);
    Stale->setInterval(0);
    connect(Stale, &QTimer::timeout, this, &TReadingLine::ReadEditor);
}

// The reading takes the room the warning leaves; the warning is as wide as
// its text and hidden without one.
void TReadingLine::createLabels()
{
    ReadingLabel = SunkenLabel(this, QStringLiteral("Reading"));
    ReadingLabel->setAccessibleName(QStringLiteral("Reading of the formula"));
    ReadingLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    WarningLabel = SunkenLabel(this, QStringLiteral("ReadingWarning"));
    WarningLabel->setAccessibleName(QStringLiteral("Reading warning"));
    colourWarning();
    QFont bold = WarningLabel->font();
    bold.setBold(true);
    WarningLabel->setFont(bold);
    WarningLabel->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(2);
    row->addWidget(ReadingLabel, 1);
    row->addWidget(WarningLabel);
}

void TReadingLine::colourWarning()
{
    QPalette red = palette();
    red.setColor(QPalette::WindowText, WarningRed(red.color(QPalette::Window)));
    WarningLabel->setPalette(red);
}

void TReadingLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    const bool palette = event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (palette && WarningLabel)
        colourWarning();
}

void TReadingLine::FormulaChanged()
{
    if (!Stale->isActive()) Stale->start();
}

void TReadingLine::ReadEditor()
{
    ShowReading(Editor->GetFormula());
}

namespace {

// What the evaluator reads otherwise than the user may mean: the first operand
// that is no variable (and how many more), then the ignored rest; the
// tooltip names every such operand.
std::pair<QString, QString> ReadingWarning(std::string_view formula, const Reading &reading)
{
    if (!reading.ok) {
        const QString error = Dialogs::DisplayText(Latin1(reading.error)); // the end of the formula in words
        return {error, error};
    }
    QStringList parts, all;
    if (formula.empty()) return {}; // nothing typed yet: nothing to warn of
    const std::vector<std::string> stray = StrayOperandNotes(formula);
    for (const std::string &note : stray) all << Latin1(note);
    if (!stray.empty()) {
        QString first = all.front();
        first[0] = first[0].toUpper();
        parts << (stray.size() == 1 ? first : first + QStringLiteral(" (and %1 more)").arg(stray.size() - 1));
    }
    if (reading.ignoredFrom != 0) {
        parts << QStringLiteral("Ignored from position %1").arg(reading.ignoredFrom);
        all << parts.back();
    }
    return {parts.join(QStringLiteral(". ")), all.join(QLatin1Char('\n'))};
}

} // namespace

void TReadingLine::ShowReading(std::string_view formula)
{
    Stale->stop();
    const Reading reading = ReadingOf(formula);
    const auto [warning, tip] = ReadingWarning(formula, reading);
    reading_ = reading.ok && !formula.empty() ? QStringLiteral("Reading: ") + Latin1(reading.text) : QString();
    ReadingLabel->setToolTip(reading_);
    WarningLabel->setText(warning);
    WarningLabel->setToolTip(tip);
    WarningLabel->setVisible(!warning.isEmpty());
    ShowElided();
}

QString TReadingLine::WarningText() const
{
    return WarningLabel->text();
}

void TReadingLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ShowElided();
}

// Only as much of the reading as could ever fit is measured, so a reading
// of a hundred thousand symbols costs no more than a short one.
void TReadingLine::ShowElided()
{
    const int width = ReadingLabel->contentsRect().width();
    const qsizetype fits = std::max(width, 0) / LeastCharWidth + 2;
    const bool cut = reading_.size() > fits;
    const QString head = cut ? reading_.left(fits) + QChar(0x2026) : reading_;
    ReadingLabel->setText(ReadingLabel->fontMetrics().elidedText(head, Qt::ElideRight, width));
}

// Under the editor; the editor gives up the line's height.
void TZorvaneBox::createReadingLine()
{
    ReadingLine = new TReadingLine(Editor, centralWidget());
    centralWidget()->layout()->addWidget(ReadingLine);
    const QPointer<TReadingLine> line = ReadingLine;
    Editor->OnChange = [line, chained = std::move(Editor->OnChange)](TZorvaneText *sender) {
        if (chained) chained(sender);
        if (line) line->FormulaChanged();
    };
    ReadingLine->ShowReading(Editor->GetFormula());
}
