// The Decision Diagram window: the reduced ordered BDD of a formula, drawn.
// The variable order is the one typed (first occurrence), the best (fewest
// nodes), BuDDy's sifted one, or the user's own (the list of variables
// reordered by dragging or with the buttons); the node count of each stands
// side by side. Hovering a node tells its variable and the size of its
// subfunction; clicking one shows the assignment of a path from the root
// through it to the 1 terminal (or says there is none). The picture zooms,
// scrolls, is exported as SVG, PNG or DOT and copied as an image. The
// diagrams are built on a worker thread (BuDDy runs there only); a new
// choice stops it and starts again (Drawn tells when the picture is shown;
// the best and the sifted orders may still be searched then). Past the size it draws, the window says
// so with the node count.
//
// Modeless, one per main window: a new formula replaces the one shown.
#pragma once

#include "diagram/diagram.h"
#include "picture_view/picture_window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TDiagramBox : public TPictureWindow {
    Q_OBJECT

public:
    // The orders offered, in the order choice's order.
    enum Order { Typed, Best, Sifted, Own };

    explicit TDiagramBox(QWidget *parent = nullptr);
    ~TDiagramBox() override;

    // The diagram of FORMULA (which passes the checker) in the order it was
    // typed; shown, raised and drawn anew.
    void OpenFormula(const std::string &formula);

    // The diagram shown, with its layout, once drawn.
    const std::optional<Diagram::Diagram> &Shown() const { return diagram_; }
    const std::optional<Diagram::Layout> &ShownLayout() const { return layout_; }
    // What a hover or a click at a place of the picture (fractions of its
    // size) tells; empty off every node.
    QString NodeTextAt(QPointF fraction) const;
    QString PathTextAt(QPointF fraction) const;
    // The order in the list, top row first.
    std::string ListedOrder() const;

    QLabel *SourceLabel = nullptr;
    QComboBox *OrderChoice = nullptr;
    QListWidget *OrderList = nullptr;
    QPushButton *earlierBtn = nullptr;
    QPushButton *laterBtn = nullptr;
    std::array<QLabel *, 4> CountLabels{}; // by Order
    QLabel *NodeLabel = nullptr; // the node hovered
    QLabel *PathLabel = nullptr; // the path clicked

private:
    struct Result {
        std::optional<Diagram::Diagram> diagram;
        std::optional<Diagram::Layout> layout;
        std::array<std::optional<std::size_t>, 4> counts;
        std::array<std::string, 4> orders; // where found: the best and the sifted
        bool bestExact = false;
        QString refusal;
    };

    void createOrder();
    void createPicture();
    void placeControls();
    QWidget *orderRow();
    using Step = std::function<void(const std::string &formula, Result &result, Diagram::Options &options)>;
    void restart();
    void startCounts();
    static void Find(const std::string &formula, Order kind, Result &result, Diagram::Options &options);
    void start(Step step, void (TDiagramBox::*apply)(const Result &));
    void keep(const Result &result);
    void showResult(const Result &result);
    void showCounted(const Result &result);
    void showCounts();
    void listOrder(const std::string &order);
    void OrderChosen();
    void ListReordered();
    void MoveClick(int by);
    void Hovered(std::optional<QPointF> fraction);
    void Clicked(QPointF fraction);
    const Diagram::Node *NodeAt(QPointF fraction) const;
    void ExportClick() override;

    std::string formula_;
    std::string typed_;                           // the variables in the order typed
    std::array<std::optional<std::size_t>, 4> counts_;
    std::array<std::string, 4> orders_;
    bool bestExact_ = false;
    std::optional<Diagram::Diagram> diagram_;
    std::optional<Diagram::Layout> layout_;
};
