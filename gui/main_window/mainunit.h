// TZorvaneBox: the main window. It hosts the formula editor under two rows of
// insertion buttons (the scrollable alphabet palette and the six operators),
// the menus with the file, edit and calculate commands, and a status bar of
// five panels: symbols, operators, syntax verdict, caret position and file
// name. Every change of the formula can be undone and redone. The title
// names the formula's file and marks a formula changed since it was last
// loaded or saved; nothing that would drop such a change goes on without
// asking whether to save it.
#pragma once

#include "dialogs/dialogs.h"
#include "formula/valuation.h"
#include "updown.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class FormulaHistory;
struct FormulaState;
class TBevel;
class TCircuitBox;
class TDesignBox;
class TDiagramBox;
class TReadingLine;
class TZorvaneText;
struct Conversion;
enum class Notation;

class TZorvaneBox : public QMainWindow {
    Q_OBJECT

public:
    // Builds and places the window; a non-empty StartFile (the first
    // command-line argument) is loaded in place of the sample formula once
    // the window is first shown, so a box about it stands over the window.
    explicit TZorvaneBox(const QString &StartFile = QString(), QWidget *parent = nullptr);

    // Shows or hides the window; the first showing loads the start file.
    void setVisible(bool visible) override;

    TZorvaneText *EditorControl() const { return Editor; }

    // Menu commands.
    void New1Click();
    void Open1Click();
    void Save1Click();
    // Opens the file at Index (0 = newest) of File > Recent Files.
    void OpenRecentFile(int Index);
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    void AllValues1Click();
    void SpecificSet1Click();
    void CompareWith1Click();
    void Simplify1Click();
    void CheckArgument1Click();
    void DesignFromTable1Click();
    void DrawCircuit1Click();
    void DecisionDiagram1Click();
    void SyntaxCheck1Click();
    void About1Click();
    void Exit1Click();

    // Operator buttons.
    void NotBtnClick();
    void AndBtnClick();
    void OrBtnClick();
    void ImplyBtnClick();
    void EqualBtnClick();
    void XorBtnClick();

    // The palette scroller: Up moves the palette left, Down moves it right.
    void ScrollerChangingEx(bool &AllowChange, short NewValue, TUpDown::Direction Direction);

    // Shows TEXT in status panel INDEX, and as its tooltip; a panel is made
    // wider than its own width where the text needs it.
    void setPanelText(int index, const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    // Asks first when the formula has changes that were not saved.
    void closeEvent(QCloseEvent *event) override;

private:
    void createPanels();
    void createOperatorButtons();
    void createMenus();
    void createFileMenu();
    void createRecentMenu(QMenu *file1);
    void createEditMenu();
    void createCalculateMenu();
    void createStatusBar();
    void createEditor();
    void createHistory();
    void createReadingLine();
    void setOperatorGlyphs();
    void createPalette();
    void AddAlphabetButtons(char First, char Last, int &NextLeft);
    void placeOnScreen();
    void loadStartFile();

    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, void (TZorvaneBox::*handler)());
    QAction *addBarCommand(const QString &name, const QString &caption,
                           const QKeySequence &shortcut, void (TZorvaneBox::*handler)());
    void runCommand(void (TZorvaneBox::*handler)());

    void AlphabetBtnClick(QAbstractButton *Sender);
    void insertSymbol(char character);

    // Puts State into the editor at once: the formula, the caret where it
    // stood, the panels, a repaint. For undo, redo and a paste.
    void showFormula(const FormulaState &State);

    // Status bar (panels 0-3 follow the editor; panel 4 names the file).
    void EditorChange(TZorvaneText *Sender);
    void EditorCaretMove(TZorvaneText *Sender);
    void placePanels();

    // Specific Set with the boxes of the variables true in Ticks ticked
    // (every other box clear).
    void SpecificSet(const std::vector<TSymbolValue> &Ticks);
    // A formula chosen in Simplify or Design from Table in place of the
    // editor's, as one step of the history.
    void putIntoEditor(const std::string &Formula);
    // The Draw Circuit window shown, made first where it is not yet.
    TCircuitBox &circuitBox();

    // Formula files. LoadFormulaFile is false when the file could not be
    // opened or read (the editor then is unchanged).
    bool LoadFormulaFile(const QString &FileName);
    // Writes the formula to a file chosen in the save dialog, which opens
    // on the formula's file; false when cancelled or not written.
    bool saveFormula();
    // True when the formula may be set aside: it has no unsaved change, or
    // the user saved it or chose to discard it; false on Cancel.
    bool SaveChangesFirst();
    // The name of the formula's file as the file panel and title show it.
    QString shownFileName() const;
    // The file panel and the title, after the history's file and clean state.
    void showFile();
    // Puts Path first in File > Recent Files, or takes it out.
    void rememberFile(const QString &path);
    void forgetFile(const QString &path);
    void fillRecentMenu();
    void showError(const QString &text);

    // Edit > Copy As and Paste From, and plain Paste of a textbook notation
    // (notation_commands.cpp). PasteRecognised is false, and does nothing,
    // for Zorvane's syntax and any text that no textbook notation reads.
    void createNotationMenus(QMenu *edit1);
    void CopyAs(Notation To);
    void PasteFrom(Notation From);
    bool PasteRecognised(const QString &Text);
    void pasteConverted(const QString &Text, Notation From, const Conversion &Read);
    void showNote(const QString &Text);

    TZorvaneText *Editor = nullptr;
    TReadingLine *ReadingLine = nullptr; // under the editor
    QWidget *AlphabetPanel = nullptr;
    QWidget *Panel1 = nullptr;
    TUpDown *Scroller = nullptr;
    QWidget *SymbolPanel = nullptr;
    // The 62 palette buttons in creation order (a-z, A-Z, 0-9); not owned.
    std::vector<QToolButton *> AlphabetButtons;
    std::array<QLabel *, 5> StatusPanels{};
    FormulaHistory *History = nullptr;
    // Design from Table, made at its first Ctrl+D and kept, with its
    // design, for the program's life.
    TDesignBox *DesignBox = nullptr;
    // Draw Circuit and Decision Diagram, made when first opened (from the
    // menu, Simplify or Design from Table) and kept.
    TCircuitBox *CircuitBox = nullptr;
    TDiagramBox *DiagramBox = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *Cut1 = nullptr;
    QMenu *RecentFiles1 = nullptr;
    // The entries of Recent Files, Ctrl+1 to Ctrl+8; those beyond the list
    // are out of the menu (and so out of a screen reader's reach).
    std::vector<QAction *> RecentActions;
    QStringList recentPaths_;
    Dialogs::FileDialog OD;
    Dialogs::FileDialog SD;
    // The command-line file, until the window is first shown.
    QString startFile_;
    // Set while a file is loaded, so that the panels are computed once at
    // the end instead of once per appended symbol.
    bool loading_ = false;
};

// The main form, created first at start-up and valid until the program ends.
extern TZorvaneBox *ZorvaneBox;
