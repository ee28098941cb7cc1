/*
 * Shows an SVG on a canvas widget inside a scroll area, the canvas being the picture's size times
 * zoom_. An empty svg_ stands for "no picture", and painting, sizing and mouse handling branch on
 * it. Zoom changes pass through applyZoom, which clamps, resizes the canvas, keeps the view
 * centred and emits ZoomChanged; SetZoom and fit differ in how they leave fitted_, which decides
 * whether a resize fits the picture again. Mouse events on the canvas come back through
 * eventFilter and leave as fractions of the picture.
 */
#include "picture_view.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ZoomStep = 1.25;

// The widget the picture is painted on, as large as the picture at its zoom.
class TCanvas final : public QWidget {
public:
    explicit TCanvas(TPictureView &view) : view_(view)
    {
        // Without tracking, moves arrive only while a button is held, and Hovered would stay
        // silent.
        setMouseTracking(true);
        setObjectName(QStringLiteral("Canvas"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        view_.PaintCanvas(painter);
    }

private:
    TPictureView &view_;
};

} // namespace

TPictureView::TPictureView(QWidget *parent) : QScrollArea(parent), renderer_(new QSvgRenderer(this))
{
    setObjectName(QStringLiteral("Picture"));
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    canvas_ = new TCanvas(*this);
    canvas_->installEventFilter(this);
    setWidget(canvas_);
    // resizeCanvas alone sets the canvas size; the scroll area must not stretch it to the view.
    setWidgetResizable(false);
    createShortcuts();
    ShowMessage(QString());
}

TPictureView::~TPictureView() = default;

// Active wherever the focus is in the view's window.
void TPictureView::createShortcuts()
{
    const auto add = [this](const QKeySequence &keys, void (TPictureView::*slot)()) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), &TPictureView::ZoomIn);
    add(QKeySequence(Qt::CTRL | Qt::Key_Plus), &TPictureView::ZoomIn);
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), &TPictureView::ZoomOut);
    add(QKeySequence(Qt::CTRL | Qt::Key_0), &TPictureView::ZoomToFit);
}

bool TPictureView::SetSvg(const QByteArray &svg)
{
    if (svg.isEmpty() || !renderer_->load(svg)) {
        // A failed load also drops the picture shown before, since ShowMessage clears svg_.
        ShowMessage(QStringLiteral("The picture cannot be shown."));
        return false;
    }
    // Set before fit, because PictureSize answers with an empty size while svg_ is empty.
    svg_ = svg;
    message_.clear();
    canvas_->setAccessibleDescription(QString());
    // -1 lies below MinZoom, so applyZoom cannot return early. It also makes the old size
    // negative, hence empty to FractionAt, so a new picture starts at its top left corner.
    zoom_ = -1; // a new picture: the zoom is told again even where it stays
    fit(1);
    return true;
}

void TPictureView::ShowMessage(const QString &text)
{
    // Cleared before resizeCanvas, which then sizes the canvas to the view instead of to a
    // picture.
    svg_.clear();
    renderer_->load(QByteArray());
    message_ = text;
    canvas_->setAccessibleDescription(text);
    resizeCanvas();
}

QSizeF TPictureView::PictureSize() const
{
    if (svg_.isEmpty())
        return {};
    const QRectF box = renderer_->viewBoxF();
    return box.isEmpty() ? QSizeF(renderer_->defaultSize()) : box.size();
}

void TPictureView::SetZoom(double zoom)
{
    // Cleared even if the zoom turns out the same: from here a resize no longer refits.
    fitted_ = false;
    applyZoom(zoom);
}

void TPictureView::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // At a limit nothing is emitted: zooming in from 8 asks for 10, which is clamped back to 8.
    if (zoom == zoom_)
        return;
    // The point in the middle of the view stays in the middle.
    const QPointF middle = FractionAt(canvas_->mapFrom(viewport(), viewport()->rect().center()));
    zoom_ = zoom;
    resizeCanvas();
    if (HasPicture()) {
        const QPoint centre = CanvasPoint(middle);
        // Margins of half the view on each side leave the point just one place to be, the middle,
        // as far as the scroll bars reach.
        ensureVisible(centre.x(), centre.y(), viewport()->width() / 2, viewport()->height() / 2);
    }
    emit ZoomChanged(zoom_);
}

void TPictureView::ZoomIn()
{
    SetZoom(zoom_ * ZoomStep);
}

void TPictureView::ZoomOut()
{
    SetZoom(zoom_ / ZoomStep);
}

// The whole picture in sight, without scroll bars.
void TPictureView::ZoomToFit()
{
    if (HasPicture())
        fit(MaxZoom);
}

// As large as fits the view, up to LIMIT, and kept so as the view changes.
void TPictureView::fit(double limit)
{
    fitLimit_ = limit;
    // In a view of 400 x 300, a picture of 800 x 300 fits at 0.5 under either limit. One of 200 x
    // 100 would fit at 2: SetSvg's limit of 1 keeps it at 1, ZoomToFit's limit takes it to 2.
    applyZoom(std::min(limit, FitZoom()));
    fitted_ = true;
}

double TPictureView::FitZoom() const
{
    const QSizeF size = PictureSize();
    // The room as it is without scroll bars, so the result does not depend on whether bars show at
    // the moment.
    const QSize room = maximumViewportSize();
    return size.isEmpty() ? 1 : std::min(room.width() / size.width(), room.height() / size.height());
}

void TPictureView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (!HasPicture())
        resizeCanvas();
    else if (fitted_)
        fit(fitLimit_);
}

void TPictureView::resizeCanvas()
{
    if (!HasPicture()) {
        canvas_->resize(maximumViewportSize());
    } else {
        const QSizeF size = PictureSize() * zoom_;
        // Rounded up so that a last part of a pixel has room: 100.5 x 40 at 1.25 is 125.625 x 50,
        // a canvas of 126 x 50.
        canvas_->resize(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))));
    }
    // A resize to the same size repaints nothing, yet the picture or message may be new.
    canvas_->update();
}

void TPictureView::PaintCanvas(QPainter &painter) const
{
    const QRect area = canvas_->rect();
    if (!HasPicture()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(area.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    painter.fillRect(area, Qt::white); // the drawings are black on white, as exported
    // Drawn to the unrounded size, the one FractionAt and CanvasPoint reckon with.
    renderer_->render(&painter, QRectF(QPointF(0, 0), PictureSize() * zoom_));
}

QImage TPictureView::Image(double scale) const
{
    if (!HasPicture())
        return {};
    // Independent of the zoom on screen: 300 x 200 at scale 2 gives 600 x 400 pixels.
    const QSizeF size = PictureSize() * scale;
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QPointF TPictureView::FractionAt(const QPoint &pos) const
{
    const QSizeF size = PictureSize() * zoom_;
    if (size.isEmpty())
        return {};
    // The half takes the middle of the pixel: over a width of 200, pixel 0 gives 0.0025 and pixel
    // 199 gives 0.9975.
    return {(pos.x() + 0.5) / size.width(), (pos.y() + 0.5) / size.height()};
}

QPoint TPictureView::CanvasPoint(const QPointF &fraction) const
{
    const QSizeF size = PictureSize() * zoom_;
    return QPointF(fraction.x() * size.width(), fraction.y() * size.height()).toPoint();
}

// Ctrl+wheel zooms; the plain wheel scrolls.
void TPictureView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return QScrollArea::wheelEvent(event);
    // Only the sign counts, so each event is one step however far the wheel turned.
    const int steps = event->angleDelta().y();
    if (steps > 0)
        ZoomIn();
    else if (steps < 0)
        ZoomOut();
    event->accept();
}

bool TPictureView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != canvas_ || !HasPicture())
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPointF at = FractionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        emit Hovered(at);
        break;
    }
    case QEvent::Leave:
        emit Hovered(std::nullopt);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit Clicked(FractionAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    default:
        break;
    }
    // The base class must still see the canvas's events: it follows the canvas's resizes here to
    // set the scroll bars.
    return QScrollArea::eventFilter(watched, event);
}
