// The Draw Circuit window: the gate circuit of a formula (the editor's, or
// Simplify's) or of a whole design (Design from Table, every output), in the
// form, gate set, fan-in and symbols chosen in the window, proven by the
// circuit library before it is drawn. The picture zooms, scrolls, is
// exported as SVG, PNG, TikZ or Verilog and copied as an image; the summary
// (gates by type, gate inputs, levels, packages) stands under it. The
// circuit is built and drawn on a worker thread; any change of a choice
// stops it and starts again. Past the size it draws, the window says so
// with the limit and the size, and the summary is still shown.
//
// Modeless, one per main window: a new source replaces the one shown.
#pragma once

#include "circuit/circuit.h"
#include "circuit/drawing.h"
#include "minimise/design.h"
#include "picture_view/picture_window.h"

#include <optional>
#include <string>

class QComboBox;
class QLabel;

class TCircuitBox : public TPictureWindow {
    Q_OBJECT

public:
    explicit TCircuitBox(QWidget *parent = nullptr);
    ~TCircuitBox() override;

    // The circuit of FORMULA (which passes the checker) in FORM, or of
    // every output of DESIGN (the written form is not offered: a design
    // has no formula). Shown, raised and drawn anew.
    void OpenFormula(const std::string &formula, Circuit::Form form = Circuit::Form::SumOfProducts);
    void OpenDesign(const Minimise::Design &design);

    // The circuit shown, once built.
    const std::optional<Circuit::Netlist> &Netlist() const { return netlist_; }
    Circuit::Symbols ChosenSymbols() const;

    QLabel *SourceLabel = nullptr;
    QComboBox *FormChoice = nullptr;
    QComboBox *GatesChoice = nullptr;
    QComboBox *FanInChoice = nullptr;
    QComboBox *SymbolsChoice = nullptr;
    QLabel *SummaryLabel = nullptr;

private:
    struct Result {
        std::optional<Circuit::Netlist> netlist;
        QString svg;
        QString summary;
        QString status;  // the form's label, or what went wrong
        QString refusal; // in place of the picture
    };

    void createChoices();
    void createPicture();
    void placeControls();
    void restart();
    void showResult(const Result &result);
    void ExportClick() override;

    std::string formula_;
    std::optional<Minimise::Design> design_;
    std::optional<Circuit::Netlist> netlist_;
};
