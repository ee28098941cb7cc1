// The geometry of a circuit's picture as a value, in pixels of the SVG (y
// grows downwards). LayOut places the parts and routes the wires; Svg and
// Tikz write a layout; ReadBack rebuilds the netlist from the geometry alone:
// which part sits where, which wire ends meet which pin, which wires meet
// end to end or at a dot. Crossing wires never join.
//
// The contract of a layout made by LayOut: every wire is horizontal or
// vertical and crosses no part's box; no two nets share a stretch of a line;
// where three or more wire ends of one net meet there is a dot, and a dot
// lies nowhere else; an inverted gate input is a bubble just right of its pin.
#pragma once

#include "circuit/drawing.h"
#include "circuit/netlist.h"

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace Circuit {

struct Point {
    int x = 0;
    int y = 0;
    friend auto operator<=>(const Point &, const Point &) = default;
};

struct Segment {
    Point a, b;
    friend bool operator==(const Segment &, const Segment &) = default;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Box &, const Box &) = default;
};

enum class PartKind : std::uint8_t { Input, Gate, Constant, Output };

struct Part {
    PartKind kind = PartKind::Gate;
    GateType type = GateType::And; // a gate's symbol
    bool value = false;            // a constant's
    std::string label;             // an input's variable, an output's name
    Box box;
    std::vector<Point> inputs; // a gate's pins top to bottom; an output's one pin
    Point output;              // where an input's rail, a gate's or a constant's signal leaves
    int gate = -1;             // the netlist's gate drawn here (tests map orders with it; ReadBack ignores it)
};

struct Circle {
    Point centre;
    int radius = 0;
    friend bool operator==(const Circle &, const Circle &) = default;
};

struct Layout {
    Symbols symbols = Symbols::Ansi;
    int width = 0;
    int height = 0;
    std::vector<Part> parts;
    std::vector<Segment> wires;
    std::vector<Point> dots;
    std::vector<Circle> bubbles; // inverted gate inputs
};

// Raises TooLargeToDraw past MaxDrawnGates gates.
Layout LayOut(const Netlist &netlist, Symbols symbols);

// The net of each wire (numbers from 0, in no meaning of their own): wires
// meeting end to end, an end on another wire, or both through one dot, share
// a net.
std::vector<int> WireNets(const Layout &layout);

// The netlist the picture shows: variables from the inputs top to bottom,
// gates column by column (left to right, each top to bottom), outputs top to
// bottom, each placed by its pins. Raises std::runtime_error where a pin
// meets no driven wire, a net has two drivers, or a gate reads a signal
// drawn to its right.
Netlist ReadBack(const Layout &layout);

std::string Svg(const Layout &layout);
std::string Tikz(const Layout &layout);

} // namespace Circuit
