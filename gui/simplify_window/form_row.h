// The minimal forms as the Simplify and Design from Table windows show
// them: per form a row of the formula, its verdict ("minimal") and size,
// and its Copy and Put into the editor buttons, made, placed and filled
// alike; and the named buttons and labels of those windows.
#pragma once

#include "minimise/minimise.h"

#include <QString>

#include <string>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TFormLabel;

struct FormRow {
    TFormLabel *Formula = nullptr;
    QLabel *Verdict = nullptr;
    QLabel *Count = nullptr;
    QPushButton *copyBtn = nullptr;
    QPushButton *putBtn = nullptr;
};

// A button of at least the windows' usual size, and a label, named NAME.
QPushButton *WindowButton(const QString &caption, const QString &name, QWidget *parent);
QLabel *NamedLabel(const QString &name, QWidget *parent);

// One row, its objects' names prefixed by NAME ("Sum": SumFormula, sumCopyBtn,
// ...), its buttons disabled and without captions; FORM names the row for a
// screen reader ("sum of products").
FormRow MakeFormRow(QWidget *parent, const char *name, const QString &form);

// The sum's row and the product's, their buttons disabled; the objects are
// named SumFormula, sumCopyBtn, ProductVerdict and so on, and each button
// has an access key of its own and a name that says which form it takes.
struct FormRows {
    FormRow sum, product;
};
FormRows MakeFormRows(QWidget *parent);

// Each row with its caption into GRID from line FIRST (two lines a row):
// the caption, the formula (column 1) and the buttons, the verdict and the
// size under the formula. The line after the rows.
int PlaceFormRows(QGridLayout &grid, int first, const FormRows &rows);

// ROW showing COVER, written as TEXT, with its verdict and size and its
// buttons enabled; or FAILURE in place of the formula.
void ShowFormRow(FormRow &row, const Minimise::Cover &cover, const std::string &text, const std::string &failure);
