// Reading a picture back into a netlist from its geometry alone: wires join
// where they meet end to end, where an end lies on another wire, and where a
// dot lies on both; a pin joins every wire through its point.
#include "circuit/drawing_layout.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

namespace Circuit {
namespace {

class Joins {
public:
    explicit Joins(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
    std::size_t Find(std::size_t i)
    {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(std::size_t a, std::size_t b) { parent_[Find(a)] = Find(b); }

private:
    std::vector<std::size_t> parent_;
};

// The wires looked up by the line they lie on.
class WireIndex {
public:
    explicit WireIndex(const std::vector<Segment> &wires) : wires_(wires)
    {
        for (std::size_t i = 0; i < wires.size(); ++i) {
            const Segment &w = wires[i];
            if (w.a.y == w.b.y) byY_[w.a.y].push_back(i);
            if (w.a.x == w.b.x) byX_[w.a.x].push_back(i);
            if (w.a.x != w.b.x && w.a.y != w.b.y) throw std::runtime_error("a wire is neither horizontal nor vertical");
        }
    }

    // The wires through point P, their ends included.
    std::vector<std::size_t> Through(Point p) const
    {
        std::vector<std::size_t> found;
        auto scan = [&](const std::map<int, std::vector<std::size_t>> &lines, int key, auto within) {
            const auto it = lines.find(key);
            if (it == lines.end()) return;
            for (std::size_t i : it->second)
                if (within(wires_[i]) && std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
        };
        scan(byY_, p.y, [&](const Segment &w) { return std::min(w.a.x, w.b.x) <= p.x && p.x <= std::max(w.a.x, w.b.x); });
        scan(byX_, p.x, [&](const Segment &w) { return std::min(w.a.y, w.b.y) <= p.y && p.y <= std::max(w.a.y, w.b.y); });
        return found;
    }

private:
    const std::vector<Segment> &wires_;
    std::map<int, std::vector<std::size_t>> byY_, byX_;
};

std::vector<Point> PinsOf(const Part &part)
{
    std::vector<Point> pins = part.inputs;
    if (part.kind != PartKind::Output) pins.push_back(part.output);
    return pins;
}

// Wires first, then every pin of every part in order.
Joins Connect(const Layout &layout)
{
    std::size_t pins = 0;
    for (const Part &part : layout.parts) pins += PinsOf(part).size();
    Joins joins(layout.wires.size() + pins);
    const WireIndex index(layout.wires);
    for (std::size_t i = 0; i < layout.wires.size(); ++i)
        for (const Point end : {layout.wires[i].a, layout.wires[i].b})
            for (std::size_t j : index.Through(end)) joins.Join(i, j);
    for (const Point &dot : layout.dots) {
        const std::vector<std::size_t> through = index.Through(dot);
        for (std::size_t j : through) joins.Join(through.front(), j);
    }
    std::map<Point, std::size_t> pinAt;
    std::size_t node = layout.wires.size();
    for (const Part &part : layout.parts)
        for (const Point &pin : PinsOf(part)) {
            for (std::size_t j : index.Through(pin)) joins.Join(node, j);
            const auto [it, fresh] = pinAt.emplace(pin, node);
            if (!fresh) joins.Join(node, it->second);
            ++node;
        }
    return joins;
}

// Where a part sits, from its pins: a gate's column by its inputs' edge,
// then top to bottom by its output (boxes are not needed to read a picture).
std::pair<int, int> PlaceOf(const Part &part)
{
    switch (part.kind) {
    case PartKind::Gate: return {part.inputs.empty() ? part.output.x : part.inputs[0].x, part.output.y};
    case PartKind::Output: return {0, part.inputs.at(0).y};
    default: return {0, part.output.y};
    }
}

} // namespace

std::vector<int> WireNets(const Layout &layout)
{
    Joins joins = Connect(layout);
    std::map<std::size_t, int> number;
    std::vector<int> nets;
    for (std::size_t i = 0; i < layout.wires.size(); ++i)
        nets.push_back(number.emplace(joins.Find(i), static_cast<int>(number.size())).first->second);
    return nets;
}

Netlist ReadBack(const Layout &layout)
{
    Joins joins = Connect(layout);
    // The first pin node of each part, in the layout's order.
    std::vector<std::size_t> firstPin;
    std::size_t node = layout.wires.size();
    for (const Part &part : layout.parts) {
        firstPin.push_back(node);
        node += PinsOf(part).size();
    }
    std::vector<std::size_t> inputs, gates, outputs;
    for (std::size_t p = 0; p < layout.parts.size(); ++p) {
        const PartKind kind = layout.parts[p].kind;
        (kind == PartKind::Input ? inputs : kind == PartKind::Gate ? gates : outputs).push_back(p);
    }
    auto placed = [&](std::size_t a, std::size_t b) { return PlaceOf(layout.parts[a]) < PlaceOf(layout.parts[b]); };
    std::sort(inputs.begin(), inputs.end(), placed);
    std::sort(gates.begin(), gates.end(), placed);

    Netlist netlist;
    // Per net: what drives it (a signal, or -2 - value for a constant).
    std::map<std::size_t, int> driver;
    auto drive = [&](std::size_t pinNode, int value) {
        if (!driver.emplace(joins.Find(pinNode), value).second) throw std::runtime_error("a net has two drivers");
    };
    for (std::size_t p : inputs) {
        if (layout.parts[p].label.size() != 1) throw std::runtime_error("an input's label is not one character");
        netlist.variables += layout.parts[p].label;
        drive(firstPin[p], static_cast<int>(netlist.variables.size()) - 1);
    }
    for (std::size_t g = 0; g < gates.size(); ++g)
        drive(firstPin[gates[g]] + layout.parts[gates[g]].inputs.size(), netlist.Inputs() + static_cast<int>(g));
    std::vector<std::size_t> shown; // the outputs, without the constants that drive them
    for (std::size_t p : outputs) {
        if (layout.parts[p].kind == PartKind::Constant) drive(firstPin[p], -2 - static_cast<int>(layout.parts[p].value));
        else shown.push_back(p);
    }
    auto driverOf = [&](std::size_t pinNode) {
        const auto it = driver.find(joins.Find(pinNode));
        if (it == driver.end()) throw std::runtime_error("a pin meets no driven wire");
        return it->second;
    };
    for (std::size_t g = 0; g < gates.size(); ++g) {
        const Part &part = layout.parts[gates[g]];
        Gate gate{part.type, {}};
        for (std::size_t i = 0; i < part.inputs.size(); ++i) {
            const int signal = driverOf(firstPin[gates[g]] + i);
            if (signal < 0 || signal >= netlist.SignalOfGate(g)) throw std::runtime_error("a gate reads a constant or a signal to its right");
            const Point pin = part.inputs[i];
            const bool bubble = std::any_of(layout.bubbles.begin(), layout.bubbles.end(), [&](const Circle &c) {
                return c.centre.y == pin.y && c.centre.x - c.radius == pin.x;
            });
            gate.inputs.push_back({signal, bubble});
        }
        netlist.gates.push_back(std::move(gate));
    }
    std::sort(shown.begin(), shown.end(), placed);
    for (std::size_t p : shown) {
        const int value = driverOf(firstPin[p]);
        Output output{layout.parts[p].label, value >= 0 ? value : -1, std::nullopt};
        if (value < 0) output.constant = value == -3;
        netlist.outputs.push_back(std::move(output));
    }
    return netlist;
}

} // namespace Circuit
