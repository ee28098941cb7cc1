// The Simplify window: the simplest formulas with the editor's table, a
// minimal sum of products and a minimal product of sums (or small ones,
// labelled so, where a proof takes too long), each ready to be copied or put
// into the editor; and for up to six variables the Karnaugh map with the
// products of the sum drawn as groups. Hovering a group marks its product in
// the formula and hovering a product marks its group. The covers are found
// on a worker thread, the sum first; Cancel or closing the window stops it.
// Where the evaluator leaves a rest of the formula unread, a line at the top
// says so. The window never outgrows the screen: the forms and the map
// scroll inside it, the buttons stay whole below and beside them.
#pragma once

#include "form_row.h"
#include "shortest_row.h"
#include "minimise/minimise.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class SolverJob;
class TableEngine;
class TFormLabel;
class TKarnaughMap;

class TSimplifyBox : public QDialog {
    Q_OBJECT

public:
    // Table: the formula's table over its variable list; it must be Ok().
    // IgnoredNote: what the evaluator leaves unread, in the reading line's
    // words, or empty.
    TSimplifyBox(std::shared_ptr<const TableEngine> Table, std::string IgnoredNote = {}, QWidget *parent = nullptr);
    ~TSimplifyBox() override;

    // What ShowModal returns when the user chose to draw the formula's circuit.
    static constexpr int DrawCircuit = 2;

    // Centred on the screen; QDialog::Accepted when the user chose to put a
    // formula into the editor, DrawCircuit when to draw it.
    int ShowModal();
    // After Put into the editor: the formula chosen.
    const std::string &ChosenFormula() const { return chosen_; }

    // Stops a search that is still running.
    void done(int result) override;

    // One row per form: the formula, whether it is proven minimal, its size
    // and its two buttons.
    ShortestRow ShortestForm; // above the sum and the product, found after them
    FormRow Sum;
    FormRow Product;
    QLabel *IgnoredLabel = nullptr;
    QScrollArea *Scroll = nullptr; // the forms and the map
    QLabel *ProgressLabel = nullptr;
    QPushButton *cancelBtn = nullptr;
    TKarnaughMap *Map = nullptr;
    QLabel *MapNote = nullptr;
    QPushButton *pngBtn = nullptr;
    QPushButton *svgBtn = nullptr;
    QPushButton *drawBtn = nullptr;
    QPushButton *closeBtn = nullptr;

private:
    // What the worker found for one form, in the formula syntax.
    struct Found {
        Minimise::Cover cover;
        std::string text;
        std::vector<std::string> termTexts; // a sum's products, one by one
        std::string failure;                // set instead when there is no cover
    };

    void createForms();
    void createProgress();
    void createMap();
    void createButtons();
    void placeControls();
    QWidget *formsAndMap();
    void fitToScreen();
    void startSearch(Minimise::Form form);
    void startShortest();
    void showShortest(const Shortest::Result &result, const std::string &failure);
    void OperatorsChanged();

    void showFound(Minimise::Form form, const Found &found);
    void showProgress(const QString &text);
    void showSumFormula();
    void finish(const QString &progress);

    void CancelBtnClick();
    void CopyClick(Minimise::Form form);
    void PutClick(Minimise::Form form);
    void SaveMapClick(bool svg);
    void ProductHovered(const QString &link);
    void GroupHovered(int group);

    std::shared_ptr<const TableEngine> table_;
    std::string ignoredNote_;
    Found sum_;
    Found product_;
    Shortest::Result shortest_;
    bool formsFound_ = false; // the sum and the product: the shortest is searched next
    std::string chosen_;
    std::unique_ptr<SolverJob> job_;
};
