// Placement and routing. Column 0 holds the inputs' rails (a variable's
// shared inverter on a second rail just below its own); column c >= 1 the
// gates whose deepest input is in column c - 1, and a pass for every signal
// read further right; the last column the outputs. Between two columns lies
// a channel where every signal that turns has a vertical track of its own.
// A channel's wires start where the column to its left lets a signal out and
// end at the pins of the column to its right, and no pin is placed at the
// height where another signal leaves the column before it: so a wire's end
// never lies on another net's wire, and a signal passing at its own height
// runs straight on.
#include "circuit/drawing_layout.h"
#include "formula/grouped.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace Circuit {
namespace {

constexpr int Pitch = 20;         // between pins, rails and passing signals
constexpr int TrackGap = 10;      // between vertical tracks in a channel
constexpr int StackGap = 10;      // between parts stacked in a column
constexpr int Margin = 20;
constexpr int InputX = 8;         // an input's label box
constexpr int RailX = 28;         // where its rail starts
constexpr int TapX = 38;          // where the inverter takes its input from the rail
constexpr int InverterX = 48;
constexpr int InverterWidth = 40;
constexpr int WideGate = 60;      // a gate of two pins or more
constexpr int NarrowGate = 40;    // a gate of one pin
constexpr int OutputLead = 20;    // from the output column's edge to the label's pin
constexpr int CharWidth = 7;      // a label's character at 12 px, generously
constexpr int BubbleRadius = 4;

bool IsInverter(const Gate &gate)
{
    return gate.inputs.size() == 1
           && (gate.type == GateType::Not || gate.type == GateType::Nand || gate.type == GateType::Nor);
}

constexpr int Grid = 5; // every height is a multiple

int SnapUp(int y)
{
    return y + ((-y) % Grid + Grid) % Grid;
}

// A part stacked in a gate column: a gate, or a signal passing straight through.
struct Item {
    int gate = -1; // -1: a pass
    int signal = 0;
    std::vector<int> reads;
    double wanted = 0; // the centre it would like: the mean height of what it reads
    int top = 0;
    int Slots() const { return static_cast<int>(std::max<std::size_t>(reads.size(), 1)); }
    int Height() const { return Pitch * Slots(); }
    int Width() const { return gate < 0 ? 0 : reads.size() > 1 ? WideGate : NarrowGate; }
    int PinY(std::size_t i) const { return top + Pitch / 2 + Pitch * static_cast<int>(i); }
    int OutY() const { return gate < 0 ? PinY(0) : top + Height() / 2; }
};

class Router {
public:
    Router(const Netlist &netlist, Symbols symbols) : net_(netlist)
    {
        layout_.symbols = symbols;
        FindRailInverters();
        AssignColumns();
        FillColumns();
        PlaceInputs();
        for (std::size_t c = 1; c < items_.size(); ++c) PlaceColumn(c);
        PlaceOutputs();
        SetColumnEdges();
        DrawInputs();
        DrawColumns();
        for (int c = 0; c <= Last(); ++c) DrawChannel(c);
        DrawOutputs();
        Merge();
        Size();
    }

    Layout Take() { return std::move(layout_); }

private:
    int Signals() const { return net_.Inputs() + static_cast<int>(net_.gates.size()); }
    int Last() const { return static_cast<int>(items_.size()) - 1; } // the last gate column
    int OutputColumn() const { return Last() + 1; }

    void FindRailInverters()
    {
        railInverter_.assign(net_.variables.size(), -1);
        onRail_.assign(net_.gates.size(), false);
        for (std::size_t g = 0; g < net_.gates.size(); ++g) {
            const Gate &gate = net_.gates[g];
            if (!IsInverter(gate) || gate.inputs[0].inverted || gate.inputs[0].signal >= net_.Inputs()) continue;
            int &slot = railInverter_[static_cast<std::size_t>(gate.inputs[0].signal)];
            if (slot < 0) {
                slot = static_cast<int>(g);
                onRail_[g] = true;
            }
        }
    }

    void AssignColumns()
    {
        column_.assign(static_cast<std::size_t>(Signals()), 0);
        lastUse_.assign(static_cast<std::size_t>(Signals()), -1);
        int last = 0;
        for (std::size_t g = 0; g < net_.gates.size(); ++g) {
            int c = 0;
            if (!onRail_[g])
                for (const Pin &pin : net_.gates[g].inputs) c = std::max(c, column_[static_cast<std::size_t>(pin.signal)] + 1);
            column_[static_cast<std::size_t>(net_.SignalOfGate(g))] = c;
            last = std::max(last, c);
        }
        items_.resize(static_cast<std::size_t>(last) + 1);
        for (std::size_t g = 0; g < net_.gates.size(); ++g)
            for (const Pin &pin : net_.gates[g].inputs) Use(pin.signal, column_[static_cast<std::size_t>(net_.SignalOfGate(g))]);
        for (const Output &output : net_.outputs)
            if (output.signal >= 0) Use(output.signal, last + 1);
    }

    void Use(int signal, int column)
    {
        int &use = lastUse_[static_cast<std::size_t>(signal)];
        use = std::max(use, column);
    }

    void FillColumns()
    {
        for (std::size_t g = 0; g < net_.gates.size(); ++g) {
            const int signal = net_.SignalOfGate(g);
            const int c = column_[static_cast<std::size_t>(signal)];
            if (c == 0) continue;
            Item item{static_cast<int>(g), signal, {}, 0, 0};
            for (const Pin &pin : net_.gates[g].inputs) item.reads.push_back(pin.signal);
            items_[static_cast<std::size_t>(c)].push_back(std::move(item));
        }
        for (int s = 0; s < Signals(); ++s)
            for (int c = column_[static_cast<std::size_t>(s)] + 1; c < lastUse_[static_cast<std::size_t>(s)] && c <= Last(); ++c)
                items_[static_cast<std::size_t>(c)].push_back(Item{-1, s, {s}, 0, 0});
        exitY_.assign(items_.size(), std::vector<int>(static_cast<std::size_t>(Signals()), -1));
        leaving_.resize(items_.size());
    }

    void PlaceInputs()
    {
        int y = Margin;
        for (std::size_t v = 0; v < net_.variables.size(); ++v) {
            exitY_[0][v] = y;
            leaving_[0][y] = static_cast<int>(v);
            if (railInverter_[v] >= 0) {
                const int inverted = net_.SignalOfGate(static_cast<std::size_t>(railInverter_[v]));
                exitY_[0][static_cast<std::size_t>(inverted)] = y + Pitch;
                leaving_[0][y + Pitch] = inverted;
                y += Pitch;
            }
            y += Pitch;
        }
    }

    // Whether a pin at Y reading SIGNAL would meet another signal leaving column C there.
    bool Blocked(std::size_t c, int y, int signal) const
    {
        const auto it = leaving_[c].find(y);
        return it != leaving_[c].end() && it->second != signal;
    }

    void PlaceColumn(std::size_t c)
    {
        std::vector<Item> &items = items_[c];
        for (Item &item : items) {
            double sum = 0;
            for (int s : item.reads) sum += exitY_[c - 1][static_cast<std::size_t>(s)];
            item.wanted = sum / static_cast<double>(item.reads.size());
        }
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.wanted < b.wanted; });
        int free = Margin - Pitch / 2;
        for (Item &item : items) {
            const int wantedTop = static_cast<int>(item.wanted) - (item.gate < 0 ? Pitch / 2 : item.Height() / 2);
            item.top = SnapUp(std::max(wantedTop, free));
            auto blocked = [&] {
                for (std::size_t i = 0; i < item.reads.size(); ++i)
                    if (Blocked(c - 1, item.PinY(i), item.reads[i])) return true;
                return false;
            };
            while (blocked()) item.top += Grid;
            free = item.top + item.Height() + StackGap;
            exitY_[c][static_cast<std::size_t>(item.signal)] = item.OutY();
            leaving_[c][item.OutY()] = item.signal;
        }
    }

    void PlaceOutputs()
    {
        int free = Margin;
        const std::size_t last = static_cast<std::size_t>(Last());
        for (const Output &output : net_.outputs) {
            int y = free;
            if (output.signal >= 0) y = SnapUp(std::max(free, exitY_[last][static_cast<std::size_t>(output.signal)]));
            while (Blocked(last, y, output.signal)) y += Grid;
            outputY_.push_back(y);
            free = y + Pitch;
        }
    }

    // Signals crossing the channel right of column C, top to bottom as they leave.
    std::vector<int> ChannelNets(int c) const
    {
        std::vector<int> nets;
        for (const auto &[y, s] : leaving_[static_cast<std::size_t>(c)])
            if (lastUse_[static_cast<std::size_t>(s)] > c) nets.push_back(s);
        return nets;
    }

    // Whether signal S leaving column C turns in the channel, or runs straight on to its one pin.
    bool Turns(int c, int s) const
    {
        const std::vector<Point> sinks = Sinks(c, s);
        return sinks.size() != 1 || sinks[0].y != exitY_[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
    }

    int Tracks(int c) const
    {
        const std::vector<int> nets = ChannelNets(c);
        return static_cast<int>(std::count_if(nets.begin(), nets.end(), [&](int s) { return Turns(c, s); }));
    }

    void SetColumnEdges()
    {
        const bool inverters = std::any_of(railInverter_.begin(), railInverter_.end(), [](int g) { return g >= 0; });
        left_.push_back(0);
        right_.push_back(inverters ? InverterX + InverterWidth + TrackGap : TapX);
        for (int c = 0; c <= Last(); ++c) {
            left_.push_back(right_.back() + TrackGap * (Tracks(c) + 1));
            int width = Pitch;
            if (c + 1 <= Last())
                for (const Item &item : items_[static_cast<std::size_t>(c) + 1]) width = std::max(width, item.Width());
            right_.push_back(left_.back() + width);
        }
    }

    void Wire(Point a, Point b) { layout_.wires.push_back({a, b}); }

    void DrawInputs()
    {
        for (std::size_t v = 0; v < net_.variables.size(); ++v) {
            const int y = exitY_[0][v];
            Part input{PartKind::Input, GateType::And, false, std::string(1, net_.variables[v]),
                       {InputX, y - Pitch / 2, RailX - InputX, Pitch}, {}, {RailX, y}, -1};
            layout_.parts.push_back(std::move(input));
            const bool leaves = lastUse_[v] > 0;
            if (railInverter_[v] < 0) {
                if (leaves) Wire({RailX, y}, {right_[0], y});
                continue;
            }
            const std::size_t g = static_cast<std::size_t>(railInverter_[v]);
            const int yi = y + Pitch;
            Wire({RailX, y}, {TapX, y});
            Wire({TapX, y}, {TapX, yi});
            Wire({TapX, yi}, {InverterX, yi});
            if (leaves) {
                Wire({TapX, y}, {right_[0], y});
                layout_.dots.push_back({TapX, y});
            }
            Part inverter{PartKind::Gate, net_.gates[g].type, false, "", {InverterX, yi - Pitch / 2, InverterWidth, Pitch},
                          {{InverterX, yi}}, {InverterX + InverterWidth, yi}, static_cast<int>(g)};
            layout_.parts.push_back(std::move(inverter));
            if (lastUse_[static_cast<std::size_t>(net_.SignalOfGate(g))] > 0) Wire({InverterX + InverterWidth, yi}, {right_[0], yi});
        }
    }

    void DrawColumns()
    {
        for (std::size_t c = 1; c < items_.size(); ++c)
            for (const Item &item : items_[c]) {
                const int x = left_[c];
                if (item.gate < 0) {
                    Wire({x, item.PinY(0)}, {right_[c], item.PinY(0)});
                    continue;
                }
                const Gate &gate = net_.gates[static_cast<std::size_t>(item.gate)];
                Part part{PartKind::Gate, gate.type, false, "", {x, item.top, item.Width(), item.Height()}, {},
                          {x + item.Width(), item.OutY()}, item.gate};
                for (std::size_t i = 0; i < gate.inputs.size(); ++i) {
                    part.inputs.push_back({x, item.PinY(i)});
                    if (gate.inputs[i].inverted) layout_.bubbles.push_back({{x + BubbleRadius, item.PinY(i)}, BubbleRadius});
                }
                if (lastUse_[static_cast<std::size_t>(item.signal)] > static_cast<int>(c) && part.output.x < right_[c])
                    Wire(part.output, {right_[c], part.output.y});
                layout_.parts.push_back(std::move(part));
            }
    }

    // Where the pins of column C + 1 read signal S, top to bottom (their x
    // once the columns' edges are set).
    std::vector<Point> Sinks(int c, int s) const
    {
        std::vector<Point> sinks;
        const int x = static_cast<std::size_t>(c) + 1 < left_.size() ? left_[static_cast<std::size_t>(c) + 1] : 0;
        if (c + 1 <= Last()) {
            for (const Item &item : items_[static_cast<std::size_t>(c) + 1])
                for (std::size_t i = 0; i < item.reads.size(); ++i)
                    if (item.reads[i] == s) sinks.push_back({x, item.PinY(i)});
        } else {
            for (std::size_t o = 0; o < net_.outputs.size(); ++o)
                if (net_.outputs[o].signal == s) sinks.push_back({x + OutputLead, outputY_[o]});
        }
        std::sort(sinks.begin(), sinks.end(), [](Point a, Point b) { return a.y < b.y; });
        return sinks;
    }

    void DrawChannel(int c)
    {
        const int edge = right_[static_cast<std::size_t>(c)];
        int track = edge;
        for (const int s : ChannelNets(c)) {
            const int ys = exitY_[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
            const std::vector<Point> sinks = Sinks(c, s);
            if (!Turns(c, s)) {
                Wire({edge, ys}, sinks[0]);
                continue;
            }
            track += TrackGap;
            Wire({edge, ys}, {track, ys});
            std::map<int, int> ends{{ys, 1}}; // per height on the track: the horizontal wires ending there
            for (const Point &sink : sinks) {
                Wire({track, sink.y}, sink);
                ++ends[sink.y];
            }
            for (auto it = ends.begin(); it != ends.end(); ++it) {
                const auto next = std::next(it);
                if (next != ends.end()) Wire({track, it->first}, {track, next->first});
                const int verticals = (it != ends.begin()) + (next != ends.end());
                if (it->second + verticals >= 3) layout_.dots.push_back({track, it->first});
            }
        }
    }

    void DrawOutputs()
    {
        const int x = left_.back();
        for (std::size_t o = 0; o < net_.outputs.size(); ++o) {
            const Output &output = net_.outputs[o];
            const int y = outputY_[o];
            if (output.signal < 0)
                layout_.parts.push_back({PartKind::Constant, GateType::And, output.constant.value_or(false), "",
                                         {x, y - Pitch / 2, OutputLead, Pitch}, {}, {x + OutputLead, y}, -1});
            const int width = 4 + CharWidth * static_cast<int>(output.name.size());
            layout_.parts.push_back({PartKind::Output, GateType::And, false, output.name,
                                     {x + OutputLead, y - Pitch / 2, width, Pitch}, {{x + OutputLead, y}}, {}, -1});
        }
    }

    // Joins wires that continue one another in a straight line where nothing
    // else meets them, so a signal passing a column is one line.
    void Merge()
    {
        std::map<Point, int> ends;
        for (Segment &w : layout_.wires) {
            if (w.b < w.a) std::swap(w.a, w.b);
            ++ends[w.a];
            ++ends[w.b];
        }
        for (const Part &part : layout_.parts) {
            for (const Point &pin : part.inputs) ends[pin] += 2;
            if (part.kind != PartKind::Output) ends[part.output] += 2;
        }
        for (const Point &dot : layout_.dots) ends[dot] += 2;
        auto horizontal = [](const Segment &w) { return w.a.y == w.b.y; };
        std::vector<Segment> wires = std::move(layout_.wires);
        std::sort(wires.begin(), wires.end(), [&](const Segment &p, const Segment &q) {
            if (horizontal(p) != horizontal(q)) return horizontal(p);
            return horizontal(p) ? std::pair(p.a.y, p.a.x) < std::pair(q.a.y, q.a.x) : std::pair(p.a.x, p.a.y) < std::pair(q.a.x, q.a.y);
        });
        layout_.wires.clear();
        for (const Segment &w : wires) {
            if (!layout_.wires.empty()) {
                Segment &last = layout_.wires.back();
                if (last.b == w.a && horizontal(last) == horizontal(w) && ends[w.a] == 2) {
                    last.b = w.b;
                    continue;
                }
            }
            layout_.wires.push_back(w);
        }
    }

    void Size()
    {
        int width = left_.back() + OutputLead, height = 0;
        for (const Part &part : layout_.parts) {
            width = std::max(width, part.box.x + part.box.width);
            height = std::max(height, part.box.y + part.box.height);
        }
        for (const Segment &wire : layout_.wires) height = std::max(height, wire.b.y);
        layout_.width = width + Margin;
        layout_.height = height + Margin;
    }

    const Netlist &net_;
    Layout layout_;
    std::vector<int> railInverter_; // per variable: its inverter drawn on a rail, or -1
    std::vector<bool> onRail_;      // per gate
    std::vector<int> column_;       // per signal
    std::vector<int> lastUse_;      // per signal: the rightmost column reading it, -1 for none
    std::vector<std::vector<Item>> items_; // per column (0 is the inputs' and holds no items)
    std::vector<std::vector<int>> exitY_;  // per column, per signal: where it leaves the column, or -1
    std::vector<std::map<int, int>> leaving_; // per column: the signal leaving at each height
    std::vector<int> outputY_;
    std::vector<int> left_, right_; // per column; the last left edge is the outputs'
};

} // namespace

std::optional<Symbols> SymbolsNamed(std::string_view name)
{
    if (name == "ansi") return Symbols::Ansi;
    if (name == "iec") return Symbols::Iec;
    return std::nullopt;
}

Layout LayOut(const Netlist &netlist, Symbols symbols)
{
    if (netlist.gates.size() > MaxDrawnGates)
        throw TooLargeToDraw("the circuit has " + GroupedCount(netlist.gates.size()) + " gates; at most "
                             + GroupedCount(MaxDrawnGates) + " are drawn");
    return Router(netlist, symbols).Take();
}

} // namespace Circuit
