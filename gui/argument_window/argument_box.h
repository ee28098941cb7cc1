// The Check an Argument window: premises one per line (typed, loaded from a
// formula file, or the editor's formula) and a conclusion. Check tells
// whether the premises entail the conclusion over the union of their
// variables, in zorvane-cli's words, and lists the first counterexample rows
// with how many there are when that is known. The question is answered on a
// worker thread while the window stays responsive; Cancel, an edit or closing
// the window stops it. Show the Table opens the All Combinations window over
// the answered argument: a column per premise and one for the conclusion.
#pragma once

#include "dialogs/dialogs.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class FormulaLine;
class PremiseList;
class QLabel;
class QPushButton;
class QTableWidget;
class SolverJob;
struct ArgumentAnswer;
struct ArgumentTable;
struct ArgumentQuestion;

class TArgumentBox : public QDialog {
    Q_OBJECT

public:
    // EditorFormula is offered as a premise or as the conclusion; OpenDialog
    // is the file dialog that Load... runs.
    TArgumentBox(std::string EditorFormula, Dialogs::FileDialog OpenDialog, QWidget *parent = nullptr);
    ~TArgumentBox() override;

    // Centred on the screen, modal.
    int ShowModal();
    // Stops a check that is still running.
    void done(int result) override;

    PremiseList *Premises = nullptr;
    QPushButton *addBtn = nullptr;
    QPushButton *loadBtn = nullptr;
    QPushButton *asPremiseBtn = nullptr;
    QPushButton *asConclusionBtn = nullptr;
    FormulaLine *Conclusion = nullptr;
    QLabel *AnswerLabel = nullptr;
    QLabel *CountLabel = nullptr;
    QTableWidget *RowList = nullptr;
    QPushButton *showTableBtn = nullptr; // while an answer is shown
    QPushButton *checkBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    QPushButton *closeBtn = nullptr;

private:
    void createPremises();
    void createConclusion();
    void createAnswer();
    void createButtons();
    void placeControls();

    void FormulaChange();
    void OrderTabs();
    void AddBtnClick();
    void LoadBtnClick();
    void AsPremiseBtnClick();
    void AsConclusionBtnClick();
    void CheckBtnClick();
    void CancelBtnClick();
    void ShowTableBtnClick();

    std::optional<ArgumentQuestion> Question();
    void startCheck(ArgumentQuestion question);
    void stopCheck();
    void showAnswer(const QString &text);
    void showArgument(const ArgumentQuestion &question, const ArgumentAnswer &answer);
    void clearAnswer();

    std::string editorFormula_;
    Dialogs::FileDialog openDialog_;
    QLabel *premisesLabel_ = nullptr;
    std::unique_ptr<SolverJob> job_;
    std::unique_ptr<ArgumentTable> table_; // of the answer shown
};
