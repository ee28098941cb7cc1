/*
 * Shows how far a save has come and passes on the wish to cancel it, without writing or stopping
 * anything itself. The owner calls ShowWritten as bytes go out, ShowCancelling once it has taken
 * the request, and closes the window.
 */
#include "save_progress.h"

#include "window_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A fixed scale, since the bar takes an int and a byte count may not fit one.
constexpr int BarSteps = 1000;

// Hours are neither padded nor wrapped into days: 3725 seconds give 1:02:05.
QString Duration(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TSaveProgress::TSaveProgress(QWidget *parent, const QString &path, std::uint64_t total, bool inPlace)
    : QDialog(parent), Total(total)
{
    setObjectName(QStringLiteral("SaveProgress"));
    setWindowTitle(QStringLiteral("Saving Result"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Writing ") + path, this));
    if (inPlace)
        layout->addWidget(new QLabel(
            QStringLiteral("The folder takes no new files: the old file is overwritten in place,\n"
                           "and a cancelled save leaves it cut short."),
            this));
    Counts = new QLabel(this);
    layout->addWidget(Counts);
    Bar = new QProgressBar(this);
    Bar->setRange(0, BarSteps);
    layout->addWidget(Bar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    Cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(Cancel, &QPushButton::clicked, this, &TSaveProgress::cancelRequested);
    layout->addWidget(buttons);
    // Started before the first ShowWritten, because TimeLeft reads it.
    Clock.start();
    ShowWritten(0);
}

void TSaveProgress::ShowWritten(std::uint64_t written)
{
    Counts->setText(QStringLiteral("%1 of %2 written, time left: %3")
                        .arg(SizeText(written), SizeText(Total), TimeLeft(written)));
    // An empty file would divide by zero, so its bar stays at 0.
    Bar->setValue(Total ? static_cast<int>(static_cast<double>(written) / static_cast<double>(Total) * BarSteps) : 0);
}

// From the speed so far, once there is one to speak of.
QString TSaveProgress::TimeLeft(std::uint64_t written) const
{
    const qint64 elapsed = Clock.elapsed();
    // Tested first, so that Total - written below cannot wrap.
    if (written >= Total) return QStringLiteral("none, the file is being closed");
    if (written == 0 || elapsed < 500) return QStringLiteral("estimating");
    // Assumes the average speed holds: 30 of 120 MB in 10 s leaves 90 / 30 * 10 = 30 s.
    const double seconds = static_cast<double>(Total - written) / static_cast<double>(written) * elapsed / 1000.0;
    return Duration(static_cast<qint64>(seconds + 0.5));
}

void TSaveProgress::ShowCancelling()
{
    Cancel->setEnabled(false);
    Counts->setText(QStringLiteral("Cancelling..."));
}

void TSaveProgress::reject()
{
    // The base class is not called, as it would hide the dialog. Escape still gets here after
    // Cancel is disabled, so the signal may come more than once.
    emit cancelRequested();
}
