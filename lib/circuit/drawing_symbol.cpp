/*
 * Turns a gate's box, pins and type into the lines, path steps and mark that the writers draw.
 * ShapeOf first fixes the body's bounds, which the helpers then read to work out the curves, so
 * the bounds must be set before any helper is called. ANSI bodies differ by type, while IEC bodies
 * are rectangles told apart by mark and output bubble.
 */
#include "circuit/drawing_symbol.h"

namespace Circuit {
namespace {

constexpr double Inset = 10; // from the box's sides to the body
constexpr double XorGap = 6; // between an exclusive or's two back curves

bool Negated(GateType type)
{
    return type == GateType::Not || type == GateType::Nand || type == GateType::Nor || type == GateType::Xnor;
}

bool Curved(GateType type)
{
    return type == GateType::Or || type == GateType::Nor || type == GateType::Xor || type == GateType::Xnor;
}

bool Exclusive(GateType type)
{
    return type == GateType::Xor || type == GateType::Xnor;
}

const char *Mark(GateType type)
{
    switch (type) {
    case GateType::And:
    case GateType::Nand: return "&";
    case GateType::Or:
    case GateType::Nor: return "\u22651";
    case GateType::Xor:
    case GateType::Xnor: return "=1";
    case GateType::Not: return "1";
    }
    return "";
}

// The back curve's depth and where it lies at height Y.
double BackDepth(const Shape &s)
{
    return 0.25 * (s.right - s.left);
}

// The back is a quadratic curve whose control point lies at mid height, so y grows evenly with t
// and x follows directly. With left 10 and right 50 the depth is 10, and at mid height the curve
// is at 10 + 2 * 0.5 * 0.5 * 10 = 15.
double BackAt(const Shape &s, double y)
{
    const double t = (y - s.top) / (s.bottom - s.top);
    return s.left + 2 * t * (1 - t) * BackDepth(s);
}

void AnsiBody(Shape &s, GateType type)
{
    const double ym = (s.top + s.bottom) / 2;
    if (type == GateType::Not) {
        s.body = {{'M', {s.left, s.top}}, {'L', {s.right, ym}}, {'L', {s.left, s.bottom}}, {'Z', {}}};
    } else if (!Curved(type)) {
        const double rx = (s.right - s.left) / 2, ry = (s.bottom - s.top) / 2, mx = s.left + rx;
        s.body = {{'M', {s.left, s.top}}, {'H', {mx}}, {'A', {rx, ry, 0, 0, 1, mx, s.bottom}}, {'H', {s.left}}, {'Z', {}}};
    } else {
        const double d = BackDepth(s);
        // An exclusive or's body moves right by XorGap, while its separate back curve stays at the
        // left bound, where the input leads end.
        const double l = s.left + (Exclusive(type) ? XorGap : 0);
        const double c = l + 0.6 * (s.right - l);
        s.body = {{'M', {l, s.top}},           {'Q', {l + d, ym, l, s.bottom}}, {'Q', {c, s.bottom, s.right, ym}},
                  {'Q', {c, s.top, l, s.top}}, {'Z', {}}};
        if (Exclusive(type)) s.back = {{'M', {s.left, s.top}}, {'Q', {s.left + d, ym, s.left, s.bottom}}};
    }
}

} // namespace

Shape ShapeOf(const Part &gate, Symbols symbols)
{
    const Box &b = gate.box;
    Shape s;
    s.left = b.x + Inset;
    s.right = b.x + b.width - Inset;
    s.top = b.y + 2;
    s.bottom = b.y + b.height - 2;
    const bool ansi = symbols == Symbols::Ansi;
    for (const Point &pin : gate.inputs)
        s.leads.push_back({double(pin.x), ansi && Curved(gate.type) ? BackAt(s, pin.y) : s.left, double(pin.y)});
    s.outputBubble = Negated(gate.type);
    s.bubbleX = s.right + BubbleR;
    s.bubbleY = gate.output.y;
    // The output lead starts beyond the bubble if there is one: 2 * 4 = 8 pixels right of the
    // body.
    s.leads.push_back({s.right + (s.outputBubble ? 2 * BubbleR : 0), double(gate.output.x), double(gate.output.y)});
    if (ansi) {
        AnsiBody(s, gate.type);
    } else {
        s.body = {{'M', {s.left, s.top}}, {'H', {s.right}}, {'V', {s.bottom}}, {'H', {s.left}}, {'Z', {}}};
        s.mark = Mark(gate.type);
        s.markX = (s.left + s.right) / 2;
        s.markY = s.top + 12;
    }
    return s;
}

} // namespace Circuit
