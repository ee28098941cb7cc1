// The shortest formula's row, as the Simplify and Design from Table windows
// show it above the minimal sum and product: the formula, "shortest" or
// "short, not proven shortest", its operators and negations, Copy and Put
// into the editor; the operator set to use; and a note saying what
// "shortest" counts.
#pragma once

#include "form_row.h"
#include "shortest/shortest.h"

#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

struct ShortestRow {
    FormRow form;                  // ShortestFormula, ShortestVerdict, ShortestCount, shortestCopyBtn, shortestPutBtn
    QComboBox *Operators = nullptr; // OperatorsBox: "All operators" or "And, or, not"
    QLabel *Note = nullptr;         // ShortestNote
};

ShortestRow MakeShortestRow(QWidget *parent);
// The row from line FIRST of GRID (three lines: the formula, its verdict and
// size, the operator set and the note); the line after it.
int PlaceShortestRow(QGridLayout &grid, int first, const ShortestRow &row);
Shortest::Operators ChosenOperators(const ShortestRow &row);

// While a search runs: the formula's place says so, the buttons are off.
void ClearShortestRow(ShortestRow &row);
// RESULT with its verdict and size and the buttons on; or FAILURE.
void ShowShortestRow(ShortestRow &row, const Shortest::Result &result, const std::string &failure);
