// The Design from Table window: a function given by its rows instead of a
// formula. The user types the variables (up to ten) and names the outputs;
// the grid lists every row in minterm order (the first variable the most
// significant bit, minterm 0 every variable false) with a cell per output
// that a click, Space or the keys 0, 1 and X set to 0, 1 or X (the row
// does not matter), and takes a pasted column of values. For up to six
// variables a Karnaugh map of the chosen output edits the same cells and
// shows the groups of its minimal sum. That output's minimal sum of
// products and product of sums follow every change: found on a worker
// thread that a newer change stops, labelled and counted as in Simplify,
// ready to be copied or put into the editor; after them, as in Simplify, its
// shortest formula with the operators chosen in the window. A table in CSV or TSV or a
// PLA file is imported (one of more than ten variables is shown as the rows
// it lists and minimised as it stands); the table is exported as CSV or
// PLA, the minimum of all outputs together as PLA. The window never
// outgrows the screen.
//
// The window is modeless and lives as long as its owner: closing it hides
// it and keeps the design. Every change of the design (a cell, a paste, a
// map click, the variables, an output added, renamed or removed, an
// import) is one step of the window's own undo (Ctrl+Z; Ctrl+Shift+Z and
// Ctrl+Y redo). A status message belongs to the change that made it and
// goes with the next one.
#pragma once

#include "design_model.h"
#include "minimise/design.h"
#include "simplify_window/form_row.h"
#include "simplify_window/shortest_row.h"

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QUndoStack;
class SolverJob;
class TDesignGrid;
class TDesignMap;

class TDesignBox : public QDialog {
    Q_OBJECT

public:
    explicit TDesignBox(QWidget *parent = nullptr);
    ~TDesignBox() override;

    // Shown (placed on the screen the first time), raised and active.
    void Open();
    // Whether the program may go on leaving: the design is as last
    // exported or imported, or the user exported it or chose to discard
    // it when asked.
    bool ExportChangesFirst();

    // The output whose forms and map are shown.
    std::size_t ChosenOutput() const;

    // The controls, for tests and the screenshots.
    QLineEdit *VariablesEdit = nullptr;
    QLabel *VariablesNote = nullptr;
    QComboBox *OutputChoice = nullptr;
    QPushButton *addBtn = nullptr;
    QPushButton *renameBtn = nullptr;
    QPushButton *removeBtn = nullptr;
    DesignModel *Model = nullptr;
    TDesignGrid *Grid = nullptr;
    TDesignMap *Map = nullptr;
    QLabel *MapNote = nullptr;
    ShortestRow ShortestForm; // above the sum and the product, found after them
    FormRow Sum;
    FormRow Product;
    QLabel *NoteLabel = nullptr;
    QLabel *ProgressLabel = nullptr;
    QPushButton *importBtn = nullptr;
    QPushButton *exportTableBtn = nullptr;
    QPushButton *exportResultBtn = nullptr;
    QPushButton *drawBtn = nullptr;
    QPushButton *closeBtn = nullptr;
    QUndoStack *Undo = nullptr;
    QToolButton *undoBtn = nullptr;
    QToolButton *redoBtn = nullptr;

signals:
    // Put into the editor: the formula chosen.
    void FormulaChosen(const std::string &formula);
    // Draw Circuit: the whole design, every output, as it stands.
    void DrawRequested(const Minimise::Design &design);

protected:
    // Fitted to the screen again, its frame now known.
    void showEvent(QShowEvent *event) override;
    // Ctrl+Z and the redo keys in the variables field are the window's.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the worker found for one form.
    struct Found {
        Minimise::DesignCover design; // of the chosen output alone
        Minimise::Cover cover;
        std::string text;
        std::string failure; // set instead when there is no cover
    };

    // design_window.cpp: the controls, the variables and the outputs.
    void createTop();
    void createGrid();
    void createForms();
    void createBottom();
    void createUndo();
    void startHistory();
    void noDefaultButton();
    void placeControls();
    QWidget *gridAndMap();
    QWidget *forms();
    void VariablesEdited(const QString &text);
    void fillOutputs();
    void AddClick();
    void RenameClick();
    void RemoveClick();
    void CurrentCellChanged(const QModelIndex &current);
    void MapCellEdited(quint64 minterm, QChar key);
    void showNote(const QString &text);
    QString RenameFault(const QString &name) const;
    // design_undo.cpp: each change of the model one step; a step undone or
    // redone puts its state back.
    void DesignChanged();
    void restore(const DesignModel::State &state);

    // design_search.cpp: the minimum of the chosen output, and of them all.
    using Work = std::function<std::function<void()>(const Minimise::Options &options)>;
    void TableChanged();
    void restart();
    void showMap();
    void launch(const QString &what, Work work);
    void retire();
    void stopAll();
    void startSearch(Minimise::Form form);
    void startWhole();
    void showFound(Minimise::Form form, const Found &found);
    void finish();
    void startShortest();
    void showShortest(const Shortest::Result &result, const std::string &failure);
    void OperatorsChanged();
    void CopyClick(Minimise::Form form);
    void PutClick(Minimise::Form form);

    // design_files.cpp: import and export.
    void ImportClick();
    void ExportTableClick();
    void ExportResultClick();
    bool writeFile(const QString &path, const std::string &text);
    bool exportTable();

    Found sum_;
    Found product_;
    std::optional<Minimise::DesignCover> whole_; // every output together, for export
    std::string wholeFailure_;
    Shortest::Result shortest_;
    bool shortestStarted_ = false; // the sum, the product and the whole are found
    DesignModel::State last_; // as the latest step left it
    bool restoring_ = false;
    bool placed_ = false;
    // The search under way, and its stop flag; searches told to stop and
    // not yet ended, joined once they have (or when the window goes). Only
    // what the latest search (its generation) finds is shown.
    std::unique_ptr<SolverJob> job_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::vector<std::unique_ptr<SolverJob>> stopping_;
    std::uint64_t generation_ = 0;
};
