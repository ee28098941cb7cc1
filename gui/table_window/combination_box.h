// The All Combinations window: shows the truth table of the formula that the
// All Values command hands over, computed by a calculator thread while the
// rows appear, with a progress line below that also gives the solver layer's
// verdict as soon as it has one, the first false row with its values, and a
// button that shows that row at once, reached or not; under it, when the
// evaluator leaves a rest of the formula unread, a note that says so. Go to
// Row (Ctrl+G) shows any row. Steps shows a column per subformula after the
// variables; Save writes the computed rows as CSV (with the step columns
// while they are shown), Export in the table format of the file's suffix or
// of the chosen file type, a large table on a worker thread behind a
// progress window; Copy puts the selected rows (Ctrl+A selects every row),
// or every row, on the clipboard as tab-separated text and as an HTML table.
// Escape closes the window. Check an Argument shows an argument's table in
// it instead: see ArgumentTable.
#pragma once

#include "calculator_thread.h"
#include "csv_save_job.h"
#include "solve/solve.h"
#include "table_text.h"

#include <QDialog>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class ElidedLabel;
class QMenuBar;
class QPushButton;
class SolverJob;
class QTimer;
class ResultListView;
class TSaveProgress;

// An argument's table: a value column per premise and one for the
// conclusion, titled by their texts, before the variables of their union;
// the rows where every premise holds in bold, the counterexamples among them
// marked. The verdict line gives VERDICT, the argument's verdict in the
// Check an Argument window's words, with the first counterexample, which the
// button beside it shows; Save and Export write every column as
// zorvane-cli's "table PREMISE... CONCLUSION" does. No step columns.
struct ArgumentTable {
    std::vector<std::string> premises;
    std::string conclusion;
    QString verdict;
    std::optional<std::uint64_t> counterexample; // the first one
};

class TCombinationBox : public QDialog {
    Q_OBJECT

public:
    explicit TCombinationBox(QWidget *parent = nullptr);
    ~TCombinationBox() override;

    // Set by the All Values command before it shows the window.
    std::string Formula;
    std::string VariableList;
    // Set in place of the formula by Check an Argument.
    std::optional<ArgumentTable> Argument;

    // Centred on the screen; returns when the window closes.
    int ShowModal();
    // Every way of closing passes here: the calculator thread is stopped
    // before the window goes.
    void done(int result) override;

    ResultListView *ResultList() const { return ResultList_; }
    QAction *Save1() const { return Save1_; }
    QAction *Close1() const { return Close1_; }
    QAction *Export1() const { return Export1_; }
    QAction *Copy1() const { return Copy1_; }
    QAction *Steps1() const { return Steps1_; }
    QAction *GoToRow1() const { return GoToRow1_; }
    QAction *SelectAll1() const { return SelectAll1_; }
    // The calculator thread, or null when none runs or none is kept.
    const TCalculatorThread *Thread() const { return Thread_.get(); }
    // The progress window of a save that runs on the worker, or null.
    TSaveProgress *SaveProgress() const { return SaveProgress_; }
    QPushButton *FirstFalseBtn() const { return FirstFalseBtn_; }
    // The solver layer's verdict on the table, once it has one.
    const std::optional<Solve::Verdict> &Verdict() const { return Verdict_; }
    // Whether the solver layer is still at work on the verdict.
    bool Judging() const;

    void Save1Click();
    void Export1Click();
    void Copy1Click();
    void Steps1Click();
    void Close1Click();
    void FirstFalseBtnClick();
    void GoToRow1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createMenus();
    void createResultList();
    void createProgress();
    void createReadNote();
    void createPollTimer();
    void FormShow();
    void ShowArgumentTable();
    void FormClose();
    void PollThread();
    void ShowProgress();
    void StartJudging(const std::shared_ptr<const TableEngine> &engine);
    void ShowVerdict(const Solve::Verdict &verdict);
    void UpdateCopy1();
    void ShowReadNote();
    bool CheckRoom(const QString &path, std::uint64_t size);
    void SaveAs(const QString &path, TableFormat format);
    TableContent Content() const;
    std::uint64_t FileSize(const QString &path, TableFormat format, const TableContent &content) const;
    void StartSaveJob(const QString &path, std::uint64_t size, std::unique_ptr<CsvSaveJob> job);
    void PollSave();
    void CancelSave();
    void ShowWriteError(const QString &path, const QString &reason = {});

    QMenuBar *MainMenu1 = nullptr;
    QAction *Save1_ = nullptr;
    QAction *Export1_ = nullptr;
    QAction *Copy1_ = nullptr;
    QAction *Steps1_ = nullptr;
    QAction *GoToRow1_ = nullptr;
    QAction *Close1_ = nullptr;
    QAction *SelectAll1_ = nullptr;
    ResultListView *ResultList_ = nullptr;
    ElidedLabel *Progress = nullptr;
    ElidedLabel *ReadNote = nullptr;
    QPushButton *FirstFalseBtn_ = nullptr;
    QTimer *PollTimer = nullptr;
    QTimer *SaveTimer = nullptr;
    TSaveProgress *SaveProgress_ = nullptr;
    QString SavePath;
    std::uint64_t TrueRowsShown = 0; // among the model's computed rows
    std::vector<std::uint64_t> TrueRowsEachShown; // each value column's
    std::unique_ptr<TCalculatorThread> Thread_;
    std::unique_ptr<SolverJob> Judging_; // stopped and joined before the widgets go
    std::optional<Solve::Verdict> Verdict_;
    std::unique_ptr<CsvSaveJob> SaveJob; // stopped and joined before the widgets go
};

// The program's one All Combinations window, created at start-up.
extern TCombinationBox *CombinationBox;
