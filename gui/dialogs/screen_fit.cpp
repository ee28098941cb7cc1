#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Openbox's title bar and borders, in device pixels, as measured on Xvfb:
// what a window is given room for before its frame is known.
constexpr int TitleBar = 23;
constexpr int Border = 1;

const QScreen *ScreenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

bool Framed(const QWidget &window)
{
    return window.isVisible() && window.frameGeometry() != window.geometry();
}

// Fits the window again once its frame is known: after it is shown, at the
// first move or resize that finds it framed. A window the user later drags
// partly off the screen is left where it is.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget &window, const QSize &least) : QObject(&window), window_(window), least_(least)
    {
        setObjectName(QStringLiteral("FrameWatch"));
        window.installEventFilter(this);
    }

    void SetLeast(const QSize &least) { least_ = least; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) {
            waiting_ = true;
        } else if (waiting_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   Framed(window_)) {
            waiting_ = false;
            FitOnScreen(window_, least_);
        }
        return false;
    }

private:
    QWidget &window_;
    QSize least_;
    bool waiting_ = false;
};

void Watch(QWidget &window, const QSize &least)
{
    if (auto *watch = window.findChild<FrameWatch *>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly))
        return watch->SetLeast(least);
    new FrameWatch(window, least);
}

// RECT moved (not resized) as little as it takes to lie inside AREA, its
// top left corner inside when it is the larger.
QRect MovedInto(QRect rect, const QRect &area)
{
    rect.moveRight(std::min(rect.right(), area.right()));
    rect.moveBottom(std::min(rect.bottom(), area.bottom()));
    rect.moveLeft(std::max(rect.left(), area.left()));
    rect.moveTop(std::max(rect.top(), area.top()));
    return rect;
}

// Scrolls what it holds when given less than its hint; as narrow as the
// content can be beside a vertical scroll bar, so that it never scrolls
// across, and as low as a few lines.
class ContentScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content) return QScrollArea::sizeHint();
        const int width = content->sizeHint().width();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return QSize(width, height);
    }

    QSize minimumSizeHint() const override
    {
        const QWidget *content = widget();
        if (!content) return QScrollArea::minimumSizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return QSize(content->minimumSizeHint().width() + bar,
                     std::min(content->minimumSizeHint().height(), 4 * fontMetrics().height()));
    }
};

} // namespace

QMargins WindowFrame(const QWidget &window)
{
    if (Framed(window)) {
        const QRect frame = window.frameGeometry();
        const QRect client = window.geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }
    const qreal ratio = window.devicePixelRatioF() > 0 ? window.devicePixelRatioF() : 1;
    const int border = int(std::ceil(Border / ratio));
    return {border, int(std::ceil((TitleBar + Border) / ratio)), border, border};
}

void FitOnScreen(QWidget &window, const QSize &least)
{
    Watch(window, least);
    if (window.layout()) window.layout()->activate();
    const QScreen *screen = ScreenOf(window);
    const bool sized = window.isVisible() || window.testAttribute(Qt::WA_Resized);
    const QSize wanted = window.sizeHint().expandedTo(least).expandedTo(sized ? window.size() : QSize());
    if (!screen) return window.resize(wanted);
    const QRect available = screen->availableGeometry();
    const QMargins frame = WindowFrame(window);
    window.resize(wanted.boundedTo(available.size().shrunkBy(frame)));
    // A window's position is its frame's.
    window.move(MovedInto(QRect(window.pos(), window.size().grownBy(frame)), available).topLeft());
}

void PlaceOnScreen(QWidget &window, const QSize &least)
{
    FitOnScreen(window, least);
    const QScreen *screen = ScreenOf(window);
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    QRect framed(QPoint(), window.size().grownBy(WindowFrame(window)));
    framed.moveCenter(available.center());
    window.move(MovedInto(framed, available).topLeft());
}

QScrollArea *ScrollingContent(QWidget *content, QWidget *parent)
{
    auto *scroll = new ContentScroll(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes from field to field inside; the area itself is no stop (a
    // field that takes the focus is scrolled into view by the area).
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}
