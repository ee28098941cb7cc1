// The Design window's Karnaugh map: the chosen output's values (X where a
// row does not matter) with the groups of its minimal sum drawn over them.
// Its cells change as the grid's do: a click (each one, however fast) or
// Space turns a cell
// 0 -> 1 -> X, the keys 0, 1 and X set it; the arrow keys move the current
// cell, framed while the map has the focus.
#pragma once

#include "design_clicks.h"
#include "simplify_window/karnaugh_map.h"

class TDesignMap : public TKarnaughMap {
    Q_OBJECT

public:
    explicit TDesignMap(QWidget *parent = nullptr);

    // The minterm of the current cell.
    std::uint64_t Current() const { return current_; }

signals:
    // The user changed the cell of MINTERM: KEY ' ' to the next value, '0',
    // '1' or 'X' to that value.
    void CellEdited(quint64 minterm, QChar key);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int VariableCount() const { return int(Content().variables.size()); }
    void move(int across, int down);

    std::uint64_t current_ = 0;
    ClickCount clicks_;
};
