/*
 * Turns clicks on two arrow buttons into steps of one through a bounded position. Both click
 * handlers go through Press, which works out the new value, lets changingEx veto it and only then
 * stores it. SetRange and SetPosition clamp the position silently, without the signal.
 */
#include "updown.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton *left = createArrow(Qt::LeftArrow, "LeftArrow");
    QToolButton *right = createArrow(Qt::RightArrow, "RightArrow");
    left->setAccessibleName(QStringLiteral("Scroll left"));
    right->setAccessibleName(QStringLiteral("Scroll right"));
    layout->addWidget(left);
    layout->addWidget(right);
    connect(left, &QToolButton::clicked, this, &TUpDown::LeftArrowClick);
    connect(right, &QToolButton::clicked, this, &TUpDown::RightArrowClick);
}

QToolButton *TUpDown::createArrow(Qt::ArrowType type, const char *name)
{
    auto *arrow = new QToolButton(this);
    arrow->setObjectName(QLatin1String(name));
    arrow->setArrowType(type);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true); // holding an arrow repeats the press
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return arrow;
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    // A maximum below the minimum collapses the range, so 5 and 2 give 5 to 5; std::clamp needs
    // its bounds in order.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
}

void TUpDown::Press(Direction arrow)
{
    const int wanted = position_ + (arrow == Direction::Up ? 1 : -1);
    const bool inRange = wanted >= min_ && wanted <= max_;
    // At position 100 of 0 to 100, Up wants 101, so the signal still goes out, with value 100 and
    // None.
    const Direction direction = inRange ? arrow : Direction::None;
    const int newValue = inRange ? wanted : position_;
    bool allowChange = true;
    emit changingEx(allowChange, static_cast<short>(newValue), direction);
    // The answer is read as soon as emit returns, so a slot must be connected directly to refuse
    // the step.
    if (allowChange)
        position_ = newValue;
}

void TUpDown::LeftArrowClick()
{
    Press(Direction::Down);
}

void TUpDown::RightArrowClick()
{
    Press(Direction::Up);
}
