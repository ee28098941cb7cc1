// Keeping a window whole on its screen's available area, its frame included.
// FitOnScreen makes the window as large as its layout asks (and at least a
// given size, never shrinking once shown or sized), but never larger than the area
// less the frame, and moves it into the area; PlaceOnScreen centres it
// first. Until the window manager has framed a window, room is left for a
// title bar and borders as openbox draws them; once the frame is known the
// window is fitted again, once per showing. A window whose content may ask
// for more than the screen has puts that content in ScrollingContent, so
// that its minimum size stays small; the buttons along its bottom stay out
// of it.
#pragma once

#include <QMargins>
#include <QSize>

class QScrollArea;
class QWidget;

void FitOnScreen(QWidget &window, const QSize &least = QSize());
void PlaceOnScreen(QWidget &window, const QSize &least = QSize());

// The frame around WINDOW: the real one once the window manager has drawn
// it, else the room a title bar and borders take.
QMargins WindowFrame(const QWidget &window);

// CONTENT (taken over) in a scroll area without a frame of its own that asks
// for the content's whole size and scrolls when it gets less.
QScrollArea *ScrollingContent(QWidget *content, QWidget *parent);
