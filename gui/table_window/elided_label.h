// A one-line label that never asks for more width than it is given: text
// that does not fit ends in "…", and the whole of it is in the tooltip and
// in text(), which screen readers read. A long progress line therefore
// never widens its window.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text, also as the tooltip.
    void ShowText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
