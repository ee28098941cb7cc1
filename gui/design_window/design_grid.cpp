/*
 * Turns clicks, keys and pasted text on an output cell into changes of the design model. Each way
 * in first asks the model whether the cell is editable, and only then takes the output from its
 * column, since other columns may have none. Clicks pass through a shared counter that needs every
 * left press matched by a release. Keys and clicks that change nothing keep the table view's usual
 * behaviour.
 */
#include "design_grid.h"

#include "design_model.h"
#include "dialogs/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

TDesignGrid::TDesignGrid(DesignModel *model, QWidget *parent) : QTableView(parent), model_(model)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab goes on to the window's other controls
    verticalHeader()->hide();
    // Fitted to the header and a few rows, not to every row at each change:
    // the rows' widths are alike, and the header's word is the widest.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setResizeContentsPrecision(32);
}

// A cell changes at the press, so that no click of a double click is lost.
void TDesignGrid::click(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The counter is asked before the cell is, so a press on a fixed cell is noted too and a
    // double-click event that follows without a release is not taken for a new click.
    if (event->button() == Qt::LeftButton && clicks_.Press() && model_->Editable(index))
        model_->CycleCell(*model_->OutputAt(index.column()), std::uint64_t(index.row()));
}

void TDesignGrid::mousePressEvent(QMouseEvent *event)
{
    // The view goes first, so the pressed cell is already current when its value changes.
    QTableView::mousePressEvent(event);
    click(event);
}

void TDesignGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    click(event);
    QTableView::mouseDoubleClickEvent(event);
}

void TDesignGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        clicks_.Release();
}

// Space cycles the cell; 0, 1 or X sets it and moves down a row.
bool TDesignGrid::EditKey(const QModelIndex &index, const QString &key)
{
    if (!model_->Editable(index))
        return false;
    const std::size_t output = *model_->OutputAt(index.column());
    if (key == QStringLiteral(" ")) {
        model_->CycleCell(output, std::uint64_t(index.row()));
        return true;
    }
    const QString value = key.toUpper();
    if (value != QStringLiteral("0") && value != QStringLiteral("1") && value != QStringLiteral("X"))
        return false;
    // The cast relies on the values of Cell being the characters themselves; the test above lets
    // through only 0, 1 and X, with x raised to X.
    model_->SetCell(output, std::uint64_t(index.row()), static_cast<Cell>(value[0].toLatin1()));
    // On the last row the selection stays where it is.
    if (index.row() + 1 < model_->rowCount())
        setCurrentIndex(index.siblingAtRow(index.row() + 1));
    return true;
}

void TDesignGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        return event->accept();
    }
    // Shift and the keypad flag are ignored, so a capital X and keypad digits work, while Ctrl+1
    // goes on to the view.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers == Qt::NoModifier && EditKey(currentIndex(), event->text()))
        return event->accept();
    QTableView::keyPressEvent(event);
}

void TDesignGrid::PasteText(const QString &text)
{
    const QModelIndex at = currentIndex();
    if (!model_->Editable(at)) {
        Dialogs::Current().Beep();
        return emit Note(QStringLiteral("Choose a cell of an output column to paste into."));
    }
    const std::optional<std::vector<Cell>> cells = ReadColumn(text.toStdString());
    if (!cells) {
        Dialogs::Current().Beep();
        return emit Note(QStringLiteral("The clipboard holds no column of values (0, 1, X or -, T or F)."));
    }
    const std::size_t placed = model_->Paste(*model_->OutputAt(at.column()), std::uint64_t(at.row()), *cells);
    const QLocale locale;
    QString note = QStringLiteral("Pasted %1 %2.").arg(locale.toString(qulonglong(placed)),
                                                        placed == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    // If 10 values are pasted and 3 find a row, the note tells of 3 pasted and 7 left out.
    if (placed < cells->size())
        note += QStringLiteral(" %1 past the last row left out.").arg(locale.toString(qulonglong(cells->size() - placed)));
    emit Note(note);
}
