// TBevel: the etched line along the bottom of a button row. It only paints;
// clicks go through to whatever lies beneath.
#pragma once

#include <QWidget>

class TBevel : public QWidget {
public:
    explicit TBevel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
