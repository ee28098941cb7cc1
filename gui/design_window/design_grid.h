// The Design window's grid: every row of the table with its output cells,
// which a click (each one, however fast) or Space turns 0 -> 1 -> X and
// the keys 0, 1 and X set (the
// key moving on to the row below, so a column is typed straight down).
// Ctrl+V pastes a column of values (CellOf's: 0/1/X/-, T/F, one a line)
// into the current output column from the current row down.
#pragma once

#include "design_clicks.h"

#include <QTableView>

class DesignModel;

class TDesignGrid : public QTableView {
    Q_OBJECT

public:
    explicit TDesignGrid(DesignModel *model, QWidget *parent = nullptr);

    // Pastes TEXT at the current cell as Ctrl+V does.
    void PasteText(const QString &text);

signals:
    // What a paste did or why it did nothing, for the window's status line.
    void Note(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void click(QMouseEvent *event);
    bool EditKey(const QModelIndex &index, const QString &key);

    DesignModel *model_;
    ClickCount clicks_;
};
