// TUpDown: a horizontal pair of arrow buttons that counts presses within a
// range, for scrolling a row of buttons. Each press (held arrows repeat) is
// announced through changingEx before the position moves, with the direction
// it would move in: Up for the right arrow, Down for the left one, and None
// when the new position would leave the range (there is no wrap-around).
#pragma once

#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    enum class Direction { None, Up, Down };

    explicit TUpDown(QWidget *parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max);
    void SetPosition(int position);

    // One press of the right arrow (Up) or of the left arrow (Down).
    void Press(Direction arrow);

signals:
    // Sent before the position changes; clearing allowChange keeps it.
    void changingEx(bool &allowChange, short newValue, TUpDown::Direction direction);

private:
    QToolButton *createArrow(Qt::ArrowType type, const char *name);
    void LeftArrowClick();
    void RightArrowClick();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
