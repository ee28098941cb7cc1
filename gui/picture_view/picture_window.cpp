/*
 * Creates the view, labels and buttons as children of the dialog but lays out just the buttons, in
 * ButtonRow; a derived class arranges the rest and supplies ExportClick. Work is handed to Start,
 * which keeps it in job_, and Working reads that same pointer. Present places the window before
 * showing it, and showEvent then fits it.
 */
#include "picture_window.h"

#include "dialogs/screen_fit.h"
#include "picture_export.h"
#include "picture_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

TPictureWindow::TPictureWindow(const QString &title, const QSize &least, QWidget *parent)
    : QDialog(parent), least_(least)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    View = new TPictureView(this);
    ZoomLabel = PlainLabel(QStringLiteral("ZoomLabel"), this);
    // The label follows the view's signal, rounded: a zoom of 0.333 reads "33 %".
    connect(View, &TPictureView::ZoomChanged, this,
            [this](double zoom) { ZoomLabel->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100))); });
    ProgressLabel = PlainLabel(QStringLiteral("ProgressLabel"), this);
    ProgressLabel->setWordWrap(true);
    exportBtn = Button(QStringLiteral("&Export..."), QStringLiteral("exportBtn"), this);
    copyBtn = Button(QStringLiteral("Co&py as Image"), QStringLiteral("copyBtn"), this);
    closeBtn = Button(QStringLiteral("&Close"), QStringLiteral("closeBtn"), this);
    copyBtn->setAccessibleName(QStringLiteral("Copy the picture as an image"));
    closeBtn->setDefault(true);
    connect(exportBtn, &QPushButton::clicked, this, &TPictureWindow::ExportClick);
    connect(copyBtn, &QPushButton::clicked, this, [this] { CopyPicture(*View); });
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::reject);
    EnableExport(false);
}

TPictureWindow::~TPictureWindow() = default;

bool TPictureWindow::Working() const
{
    return job_ != nullptr; // an answer ends its job
}

void TPictureWindow::done(int result)
{
    // Close and Escape both come here through reject(), so the job is gone before the dialog
    // hides.
    job_.reset();
    QDialog::done(result);
}

void TPictureWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitOnScreen(*this, least_);
}

void TPictureWindow::Present()
{
    // exchange gives back the old value: false on the first call, which places the window, true
    // from then on.
    if (!std::exchange(placed_, true))
        PlaceOnScreen(*this, least_);
    show();
    raise();
    activateWindow();
}

void TPictureWindow::Start(SolverJob::Work work)
{
    // Reset first: assigning alone would construct the new job while the old one still existed.
    job_.reset();
    if (work)
        job_ = std::make_unique<SolverJob>(this, std::move(work));
}

QHBoxLayout *TPictureWindow::ButtonRow()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportBtn);
    buttons->addWidget(copyBtn);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    return buttons;
}

void TPictureWindow::EnableExport(bool exportable)
{
    exportBtn->setEnabled(exportable);
    // Copy takes its image from the view, so it needs a picture there as well.
    copyBtn->setEnabled(exportable && View->HasPicture());
}

QLabel *TPictureWindow::PlainLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Fixed as plain text, or QLabel would guess and could take a "<" for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *TPictureWindow::Button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog a push button is auto-default and would take over Enter when focused; this
    // leaves Enter to the default button.
    button->setAutoDefault(false);
    return button;
}
