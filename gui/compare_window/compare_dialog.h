// The Compare With dialog: compares the editor's formula (the first) with a
// second one typed into the dialog or loaded from a formula file, over the
// variables of both. It tells whether they are equivalent, which implies
// which, or neither, and shows the first row where they differ. The question
// is answered on a worker thread, so the dialog stays responsive; closing the
// dialog stops it. "Put into Specific Set" ends the dialog with that row's
// values for the first formula's variables, for the Specific Set command.
// A formula that the syntax checker rejects is refused in an error box that
// names it; where the evaluator leaves a rest of a formula unread, a line
// beside the answer says so.
#pragma once

#include "dialogs/dialogs.h"
#include "formula/valuation.h"
#include "solve/solve.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SolverJob;
class TableEngine;

class TCompareBox : public QDialog {
    Q_OBJECT

public:
    // FirstFormula is compared against what the user gives; OpenDialog is
    // the file dialog that Load... runs.
    TCompareBox(std::string FirstFormula, Dialogs::FileDialog OpenDialog, QWidget *parent = nullptr);
    ~TCompareBox() override;

    // Centred on the screen; QDialog::Accepted when the user chose to put
    // the differing row into the Specific Set dialog.
    int ShowModal();
    // After Put into Specific Set: the differing row's value of each of the
    // first formula's variables, in its variable-list order.
    const std::vector<TSymbolValue> &SpecificValues() const { return specificValues_; }

    // Stops a comparison that is still running.
    void done(int result) override;

    QLineEdit *FirstEdit = nullptr;
    QLineEdit *SecondEdit = nullptr;
    QLabel *SyntaxLabel = nullptr;
    QPushButton *loadBtn = nullptr;
    QLabel *AnswerLabel = nullptr;
    QLabel *IgnoredLabel = nullptr; // the rest of a formula that is not read
    QTableWidget *RowList = nullptr;
    QLabel *ValuesLabel = nullptr;
    QPushButton *compareBtn = nullptr;
    QPushButton *specificBtn = nullptr;
    QPushButton *closeBtn = nullptr;

private:
    // What the worker thread found, handed to the dialog's thread.
    struct Answer {
        Solve::Comparison comparison;
        std::vector<TSymbolValue> row; // over both formulas' variables
    };

    void createFormulas();
    void createAnswer();
    void createButtons();
    void placeControls();

    void SecondEditChange();
    void LoadBtnClick();
    void CompareBtnClick();
    void SpecificBtnClick();

    void startComparison(std::shared_ptr<const TableEngine> first, std::shared_ptr<const TableEngine> second);
    void showAnswer(const QString &text);
    void showComparison(const Answer &answer);
    void showRow(const std::vector<TSymbolValue> &row);
    void clearAnswer();

    std::string firstFormula_;
    Dialogs::FileDialog openDialog_;
    std::vector<TSymbolValue> differingRow_; // empty while no row is shown
    std::vector<TSymbolValue> specificValues_;
    std::unique_ptr<SolverJob> job_;
};
