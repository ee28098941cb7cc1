/*
 * Shows the reduced decision diagram of a formula and lets the user compare variable orders by
 * node count. OpenFormula, a new choice in the order box and a reordered list lead to restart(),
 * which clears the shown diagram and hands a step to the worker through start(). The step works on
 * copies of the window's state; its Result comes back to showResult(), which merges it by keep(),
 * draws the picture and then has startCounts() search the orders still missing. The arrays of
 * orders, counts and labels share the index of the Order enum, where an empty order or count means
 * not yet found.
 */
#include "diagram_window.h"

#include "formula/alphabet.h"
#include "picture_view/picture_export.h"
#include "picture_view/picture_view.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <new>
#include <utility>

namespace {

const QSize MinimumSize(720, 540);

// Indexed by Order: createOrder fills the choice in this sequence and showCounts reads the names
// by the same index, so a change here must go with the enum and the arrays of four.
const char *const OrderNames[] = {"As typed", "Best", "Sifted", "Your order"};

// One byte gives one character, so a string of variables keeps its length and positions on screen.
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The number is grouped as the default locale does it: 1234 becomes "1,234 nodes" in an English
// one.
QString Nodes(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 node") : QStringLiteral("%1 nodes").arg(QLocale().toString(qulonglong(count)));
}

// The nodes of the diagram by id.
std::map<int, const Diagram::Node *> ById(const Diagram::Diagram &diagram)
{
    // The pointers lead into DIAGRAM's own node list, so the map must not outlive the diagram or a
    // change of that list.
    std::map<int, const Diagram::Node *> nodes;
    for (const Diagram::Node &node : diagram.nodes)
        nodes[node.id] = &node;
    return nodes;
}

// The values along a path from FROM down to TO (variable -> value), or
// nothing when no path leads there.
std::optional<std::map<char, bool>> PathBetween(const std::map<int, const Diagram::Node *> &nodes, int from, int to)
{
    // Depth first, the low child before the high one, so a path found takes 0 wherever 0 leads to
    // TO. When FROM is TO the result is an empty map, which still counts as a path, unlike
    // nullopt.
    std::map<char, bool> values;
    std::map<int, bool> dead; // nodes known to lead nowhere near TO
    std::function<bool(int)> walk = [&](int id) {
        if (id == to)
            return true;
        const auto it = nodes.find(id);
        // A terminal has variable 0 and no way on. A node marked dead is not walked again, which
        // keeps shared subgraphs from being searched once for each path that enters them.
        if (it == nodes.end() || it->second->variable == 0 || dead[id])
            return false;
        const Diagram::Node &node = *it->second;
        for (const auto &[child, value] : {std::pair{node.low, false}, std::pair{node.high, true}}) {
            values[node.variable] = value;
            if (walk(child))
                return true;
        }
        // Neither child led to TO, so the value tried here must go, or it would show up in a path
        // found later through another branch. On success the values stay, and they are the answer.
        values.erase(node.variable);
        dead[id] = true;
        return false;
    };
    if (!walk(from))
        return std::nullopt;
    return values;
}

} // namespace

TDiagramBox::TDiagramBox(QWidget *parent) : TPictureWindow(QStringLiteral("Decision Diagram"), MinimumSize, parent)
{
    // The order matters: placeControls lays out the widgets that the two calls before it create.
    createOrder();
    createPicture();
    placeControls();
}

TDiagramBox::~TDiagramBox() = default;

// The order chosen, the variables in it (dragged, or moved with the
// buttons, into an order of the user's own) and the counts of each order.
void TDiagramBox::createOrder()
{
    SourceLabel = PlainLabel(QStringLiteral("SourceLabel"), this);
    SourceLabel->setWordWrap(true);
    OrderChoice = new QComboBox(this);
    OrderChoice->setObjectName(QStringLiteral("OrderChoice"));
    OrderChoice->setAccessibleName(QStringLiteral("Variable order"));
    for (const char *name : OrderNames)
        OrderChoice->addItem(QLatin1String(name));
    // Connected only after the names are in: the first item added changes the current index, and
    // OrderChosen would then run before OrderList and the count labels exist.
    connect(OrderChoice, &QComboBox::currentIndexChanged, this, &TDiagramBox::OrderChosen);
    OrderList = new QListWidget(this);
    OrderList->setObjectName(QStringLiteral("OrderList"));
    OrderList->setAccessibleName(QStringLiteral("Variables, top row first"));
    OrderList->setToolTip(QStringLiteral("Drag a variable to change the order"));
    OrderList->setFlow(QListView::LeftToRight);
    OrderList->setDragDropMode(QAbstractItemView::InternalMove);
    OrderList->setDefaultDropAction(Qt::MoveAction);
    OrderList->setMaximumHeight(OrderList->fontMetrics().height() * 2 + 12);
    // Dragging inside the list reports rowsMoved; the buttons below do not, so MoveClick calls
    // ListReordered itself.
    connect(OrderList->model(), &QAbstractItemModel::rowsMoved, this, &TDiagramBox::ListReordered);
    earlierBtn = Button(QStringLiteral("&Up"), QStringLiteral("earlierBtn"), this);
    laterBtn = Button(QStringLiteral("Do&wn"), QStringLiteral("laterBtn"), this);
    earlierBtn->setAccessibleName(QStringLiteral("Move the variable one row up"));
    laterBtn->setAccessibleName(QStringLiteral("Move the variable one row down"));
    connect(earlierBtn, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(laterBtn, &QPushButton::clicked, this, [this] { MoveClick(1); });
    // Label i shows the count of Order i; showCounts and the grid in placeControls rely on that.
    for (std::size_t i = 0; i < CountLabels.size(); ++i)
        CountLabels[i] = PlainLabel(QStringLiteral("Count%1").arg(i), this);
}

void TDiagramBox::createPicture()
{
    View->setAccessibleName(QStringLiteral("Decision diagram"));
    exportBtn->setAccessibleName(QStringLiteral("Export the diagram as SVG, PNG or DOT"));
    connect(View, &TPictureView::Hovered, this, &TDiagramBox::Hovered);
    connect(View, &TPictureView::Clicked, this, &TDiagramBox::Clicked);
    NodeLabel = PlainLabel(QStringLiteral("NodeLabel"), this);
    PathLabel = PlainLabel(QStringLiteral("PathLabel"), this);
    PathLabel->setWordWrap(true);
    PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// The formula; the order and its variables; the counts side by side; the
// picture with what a hover and a click tell under it; the buttons.
void TDiagramBox::placeControls()
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(SourceLabel);
    column->addWidget(orderRow());
    // Two counts a row, so that long ones fit a narrow screen.
    auto *counts = new QGridLayout;
    // Labels 0 and 1 fill the first row, 2 and 3 the second: i = 3 goes to row 1, column 1. The
    // empty column 2 takes the spare width and so pushes the zoom label to the right edge.
    for (std::size_t i = 0; i < CountLabels.size(); ++i)
        counts->addWidget(CountLabels[i], int(i / 2), int(i % 2));
    counts->setColumnStretch(2, 1);
    counts->addWidget(ZoomLabel, 1, 3, Qt::AlignRight);
    column->addLayout(counts);
    column->addWidget(View, 1);
    column->addWidget(NodeLabel);
    column->addWidget(PathLabel);
    column->addWidget(ProgressLabel);
    column->addLayout(ButtonRow());
}

// The layout makes the widgets added to it children of the row, though they were created with the
// window as parent. The buddies let Alt with the underlined letter jump to the choice and to the
// list.
QWidget *TDiagramBox::orderRow()
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("&Order:"), this);
    label->setBuddy(OrderChoice);
    line->addWidget(label);
    line->addWidget(OrderChoice);
    auto *variables = new QLabel(QStringLiteral("&Variables:"), this);
    variables->setBuddy(OrderList);
    line->addWidget(variables);
    line->addWidget(OrderList, 1);
    line->addWidget(earlierBtn);
    line->addWidget(laterBtn);
    return row;
}

void TDiagramBox::OpenFormula(const std::string &formula)
{
    Start();
    formula_ = formula;
    typed_ = VariableList(formula);
    counts_ = {};
    orders_ = {};
    // The user's own order starts as the typed one, so these two are known from the outset for a
    // formula with variables, while the best and the sifted stay empty until the worker finds
    // them. bestExact_ needs no reset, as it is shown only beside a count of the best order.
    orders_[Typed] = typed_;
    orders_[Own] = typed_;
    SourceLabel->setText(QStringLiteral("Formula: ") + Latin1(formula));
    {
        // Quiet, because OrderChosen would otherwise start a build of its own ahead of the
        // restart() below.
        const QSignalBlocker quiet(OrderChoice);
        OrderChoice->setCurrentIndex(Typed);
    }
    listOrder(typed_);
    Present();
    restart();
}

std::string TDiagramBox::ListedOrder() const
{
    // Each item holds a single variable, so joining the texts from the first row on gives the
    // order, "cab" for the rows c, a, b.
    std::string order;
    for (int i = 0; i < OrderList->count(); ++i)
        order += OrderList->item(i)->text().toLatin1().toStdString();
    return order;
}

void TDiagramBox::listOrder(const std::string &order)
{
    const QSignalBlocker quiet(OrderList->model());
    const int current = OrderList->currentRow();
    OrderList->clear();
    for (char variable : order)
        OrderList->addItem(QString(QLatin1Char(variable)));
    OrderList->setCurrentRow(std::clamp(current, 0, OrderList->count() - 1));
}

void TDiagramBox::OrderChosen()
{
    const int chosen = OrderChoice->currentIndex();
    // A best or sifted order not found yet leaves the list as it is; keep() fills it in when the
    // worker has the answer.
    if (!orders_[chosen].empty())
        listOrder(orders_[chosen]);
    restart();
}

// A variable dragged or moved: the order becomes the user's own.
void TDiagramBox::ListReordered()
{
    orders_[Own] = ListedOrder();
    // The old count belonged to the former order; without one, restart() has the worker count
    // anew.
    counts_[Own].reset();
    // Setting an index that is already current emits nothing, so the restart has to be called
    // here. From another choice the change of index does it, by way of OrderChosen.
    if (OrderChoice->currentIndex() == Own)
        return restart();
    OrderChoice->setCurrentIndex(Own); // restarts
}

// BY is -1 or 1. Nothing happens without a current row or past either end: with three variables,
// row 2 moved by 1 would be row 3, which does not exist.
void TDiagramBox::MoveClick(int by)
{
    const int row = OrderList->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= OrderList->count())
        return;
    {
        const QSignalBlocker quiet(OrderList->model());
        // TO counts in the list after the item is taken out, which comes out right both ways: in
        // a, b, c moving b by 1 leaves a, c and puts b at 2, giving a, c, b. The list gives up the
        // item and owns it again once inserted.
        OrderList->insertItem(to, OrderList->takeItem(row));
        OrderList->setCurrentRow(to);
    }
    ListReordered();
}

// The chosen diagram laid out, with the counts of the typed order and the
// user's, on the worker, which alone touches BuDDy; the best and the sifted
// orders are found after it is shown (once per formula).
void TDiagramBox::restart()
{
    Start();
    // An order can be chosen before the first OpenFormula, when there is nothing to build.
    if (formula_.empty())
        return;
    // With both cleared, NodeAt finds no node and ExportClick does nothing until the new diagram
    // arrives, so an old one is not answered for under a new order.
    diagram_.reset();
    layout_.reset();
    NodeLabel->clear();
    PathLabel->clear();
    EnableExport(false);
    showCounts();
    ProgressLabel->setText(QStringLiteral("Building the diagram..."));
    const Order chosen = Order(OrderChoice->currentIndex());
    // The step runs on the worker and so captures only the choice, by value, and reads the rest
    // from RESULT, not from the window's members.
    start([chosen](const std::string &formula, Result &result, Diagram::Options &options) {
        if (result.orders[chosen].empty())
            Find(formula, chosen, result, options);
        // Counts carried over from earlier runs are kept, so a new order of the user's costs one
        // count and not two.
        for (Order kind : {Typed, Own})
            if (!result.counts[kind])
                result.counts[kind] = Diagram::CountNodes(formula, result.orders[kind]);
        // Find may have left another kind in the options. Building once more with the order given
        // makes the picture follow exactly the order that is stored and listed.
        options.order = Diagram::OrderKind::Given;
        options.given = result.orders[chosen];
        result.diagram = Diagram::Build(formula, options);
        result.layout = Diagram::Lay(*result.diagram);
    }, &TDiagramBox::showResult);
}

// The best order and the sifted one, where not yet found.
void TDiagramBox::startCounts()
{
    // Both are kept until the next formula, so later choices and drags do not search again.
    if (!orders_[Best].empty() && !orders_[Sifted].empty())
        return;
    ProgressLabel->setText(ProgressLabel->text() + QStringLiteral(" Looking for the best order..."));
    start([](const std::string &formula, Result &result, Diagram::Options &options) {
        // The best comes first, and an exception from it ends the step, leaving the sifted order
        // unsearched in that run.
        for (Order kind : {Best, Sifted})
            if (result.orders[kind].empty())
                Find(formula, kind, result, options);
    }, &TDiagramBox::showCounted);
}

// Order and count are written together, after the build has succeeded; if it throws, the order
// stays empty and a later run tries again.
void TDiagramBox::Find(const std::string &formula, Order kind, Result &result, Diagram::Options &options)
{
    options.order = kind == Best ? Diagram::OrderKind::Best : Diagram::OrderKind::Sift;
    const Diagram::Diagram found = Diagram::Build(formula, options);
    result.orders[kind] = found.order;
    result.counts[kind] = found.NodeCount();
    if (kind == Best)
        result.bestExact = found.orderExact;
}

// STEP on the worker with what is known so far; what it found applied by
// APPLY on the window's thread while the job lives.
void TDiagramBox::start(Step step, void (TDiagramBox::*apply)(const Result &))
{
    // The state is copied into the job here, on the window's thread, so the worker shares no
    // member with the window while both run.
    Start([this, step = std::move(step), apply, formula = formula_, counts = counts_,
                                              orders = orders_, exact = bestExact_](const Solve::Limits &limits) -> SolverJob::Apply {
        // In the order of Result's fields: no diagram, no layout, what is known so far, no
        // refusal.
        Result result{{}, {}, counts, orders, exact, {}};
        Diagram::Options options;
        options.stop = limits.stop;
        try {
            step(formula, result, options);
        } catch (const Diagram::Refused &error) {
            result.refusal = Utf8(error.what()) + QLatin1Char('.'); // in words for the user
        } catch (const std::bad_alloc &) {
            // Running out of memory becomes a message like a refusal does, so the window can say
            // why there is no picture.
            result.refusal = QStringLiteral("Not enough memory to build the diagram.");
        } catch (const Diagram::Cancelled &) {
            // Caught ahead of the general handler below, so that a stopped build is not reported
            // as one that failed.
            throw; // no answer
        } catch (const std::exception &error) {
            result.refusal = QStringLiteral("The diagram could not be built: ") + Utf8(error.what());
        }
        return [this, apply, result = std::move(result)] { (this->*apply)(result); };
    });
}

// What the worker found of the orders and their counts.
void TDiagramBox::keep(const Result &result)
{
    Start();
    // Only gaps are filled: an order or count the window already has is not overwritten by the
    // worker's copy.
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (orders_[i].empty())
            orders_[i] = result.orders[i];
        if (!counts_[i])
            counts_[i] = result.counts[i];
    }
    bestExact_ = result.bestExact;
    const int chosen = OrderChoice->currentIndex();
    // A best or sifted order just found replaces the list that OrderChosen had to leave. The
    // user's own is left out, since there the list itself is the source.
    if (chosen != Own && !orders_[chosen].empty() && ListedOrder() != orders_[chosen])
        listOrder(orders_[chosen]);
    showCounts();
}

void TDiagramBox::showResult(const Result &result)
{
    keep(result);
    // An exception between building and laying out leaves a diagram without a layout. Both are
    // needed to draw and to find nodes, so such a diagram is dropped and the refusal shown.
    diagram_ = result.layout ? result.diagram : std::nullopt;
    layout_ = result.layout;
    if (layout_)
        View->SetSvg(QByteArray::fromStdString(layout_->svg));
    else
        View->ShowMessage(result.refusal);
    ProgressLabel->setText(diagram_ ? QStringLiteral("Order %1: %2.").arg(Latin1(diagram_->order), Nodes(diagram_->NodeCount()))
                                    : QString());
    EnableExport(View->HasPicture());
    emit Drawn();
    // Last, because it appends its notice to the progress text set above and starts the next job.
    startCounts();
}

void TDiagramBox::showCounted(const Result &result)
{
    keep(result);
    // With a diagram on view this takes the search notice off again, whether or not the search
    // succeeded; a refusal is told only when there is no diagram.
    ProgressLabel->setText(diagram_ ? QStringLiteral("Order %1: %2.").arg(Latin1(diagram_->order), Nodes(diagram_->NodeCount()))
                                    : result.refusal);
}

// "Best: 5 nodes" beside the other orders' counts; the chosen one bold.
void TDiagramBox::showCounts()
{
    for (std::size_t i = 0; i < CountLabels.size(); ++i) {
        // "..." stands for a count not known yet, which may also stay so after a refusal.
        QString text = QLatin1String(OrderNames[i]) + QStringLiteral(": ") +
                       (counts_[i] ? Nodes(*counts_[i]) : QStringLiteral("..."));
        if (i == Best && counts_[i])
            text += bestExact_ ? QStringLiteral(" (fewest)") : QStringLiteral(" (not proven fewest)");
        CountLabels[i]->setText(text);
        QFont font = CountLabels[i]->font();
        font.setBold(int(i) == OrderChoice->currentIndex());
        CountLabels[i]->setFont(font);
    }
}

// The pointer leads into diagram_, so it holds only until restart() or showResult() changes that.
const Diagram::Node *TDiagramBox::NodeAt(QPointF fraction) const
{
    if (!diagram_ || !layout_)
        return nullptr;
    // Fractions do not depend on the zoom: 0.5 across a layout 200 wide is 100, in the units the
    // nodes are placed in.
    const QPointF at(fraction.x() * layout_->width, fraction.y() * layout_->height);
    for (const Diagram::Placed &placed : layout_->nodes) {
        if (!QRectF(placed.x, placed.y, placed.width, placed.height).contains(at))
            continue;
        for (const Diagram::Node &node : diagram_->nodes)
            if (node.id == placed.id)
                return &node;
    }
    return nullptr;
}

QString TDiagramBox::NodeTextAt(QPointF fraction) const
{
    const Diagram::Node *node = NodeAt(fraction);
    if (!node)
        return {};
    // Variable 0 marks a terminal, whose id doubles as its value.
    if (node->variable == 0)
        return QStringLiteral("The terminal %1").arg(node->id);
    return QStringLiteral("%1: its subfunction has %2").arg(QLatin1Char(node->variable)).arg(Nodes(node->size));
}

// A path from the root through the node to 1, as the values it takes
// ("a=1, b=0"), the variables it leaves free named after them.
QString TDiagramBox::PathTextAt(QPointF fraction) const
{
    const Diagram::Node *node = NodeAt(fraction);
    if (!node)
        return {};
    const auto nodes = ById(*diagram_);
    const QString which = node->variable ? QStringLiteral("this %1 node").arg(QLatin1Char(node->variable))
                                         : QStringLiteral("the terminal %1").arg(node->id);
    // The root is the last node of the list. The search goes in two halves, root to node and node
    // to the terminal with id 1; for the terminal 0 the second half fails, which gives the "No
    // path" answer.
    const auto down = PathBetween(nodes, diagram_->nodes.back().id, node->id);
    const auto on = down ? PathBetween(nodes, node->id, 1) : std::nullopt;
    if (!on)
        return QStringLiteral("No path through %1 reaches 1.").arg(which);
    std::map<char, bool> values = *down;
    // The halves cannot disagree: in an ordered diagram a variable is met at most once on a path,
    // above the node in the first half, from the node on in the second.
    values.insert(on->begin(), on->end());
    QStringList set, free;
    // Listed in the diagram's order, not the map's alphabetical one. With order c, a, b and a path
    // that skips a, the text is "c=1, b=0; a either".
    for (char variable : diagram_->order) {
        const auto it = values.find(variable);
        if (it == values.end())
            free << QString(QLatin1Char(variable));
        else
            set << QStringLiteral("%1=%2").arg(QLatin1Char(variable)).arg(it->second ? 1 : 0);
    }
    QString text = QStringLiteral("A path through %1 to 1: %2").arg(which, set.isEmpty() ? QStringLiteral("no variable set") : set.join(QStringLiteral(", ")));
    if (!free.isEmpty())
        text += QStringLiteral("; %1 either").arg(free.join(QStringLiteral(", ")));
    return text;
}

void TDiagramBox::Hovered(std::optional<QPointF> fraction)
{
    // No fraction clears both the label and the tooltip, so neither keeps telling of a node left
    // behind.
    const QString text = fraction ? NodeTextAt(*fraction) : QString();
    NodeLabel->setText(text);
    View->Canvas()->setToolTip(text);
}

void TDiagramBox::Clicked(QPointF fraction)
{
    const QString text = PathTextAt(fraction);
    // A click beside the nodes leaves the last path standing, so it can still be read and copied.
    if (!text.isEmpty())
        PathLabel->setText(text);
}

void TDiagramBox::ExportClick()
{
    if (!diagram_)
        return;
    // The DOT writer captures a copy of its own, so it does not depend on diagram_, which
    // restart() clears.
    const Diagram::Diagram diagram = *diagram_;
    std::vector<PictureType> types{SvgType(*View), PngType(*View),
                                   {QStringLiteral("Graphviz DOT Files"), QStringLiteral("dot"),
                                    [diagram] { return QByteArray::fromStdString(Diagram::Dot(diagram)); }}};
    ExportPicture(this, QStringLiteral("Export decision diagram to..."), QStringLiteral("diagram.svg"), types);
}
