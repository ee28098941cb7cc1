// Keeping a window on the screen: as large as its layout asks (and at least
// a given size), never shrinking once shown, never past the screen's
// available area, and moved into it. A window whose content may ask for
// more than that puts the content in a scroll area.
#pragma once

class QSize;
class QWidget;

void FitOnScreen(QWidget &window, const QSize &least);
