#include "reading_line.h"

#include "dialogs/dialogs.h"
#include "editor/zorvanetext.h"
#include "formula/reading.h"
#include "mainunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int LineHeight = 19; // as high as the status bar
constexpr int LeastCharWidth = 2; // no character of the font is narrower

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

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
    QPalette red = WarningLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    WarningLabel->setPalette(red);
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

void TReadingLine::FormulaChanged()
{
    if (!Stale->isActive()) Stale->start();
}

void TReadingLine::ReadEditor()
{
    ShowReading(Editor->GetFormula());
}

void TReadingLine::ShowReading(std::string_view formula)
{
    Stale->stop();
    const Reading reading = ReadingOf(formula);
    QString warning;
    if (!reading.ok)
        warning = Dialogs::DisplayText(Latin1(reading.error)); // the end of the formula in words
    else if (reading.ignoredFrom != 0)
        warning = QStringLiteral("Ignored from position %1").arg(reading.ignoredFrom);
    reading_ = reading.ok && !formula.empty() ? QStringLiteral("Reading: ") + Latin1(reading.text) : QString();
    ReadingLabel->setToolTip(reading_);
    WarningLabel->setText(warning);
    WarningLabel->setToolTip(warning);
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
