// A layout as a circuitikz picture in the layout's own coordinates (one unit
// a pixel, y downwards). ANSI gates are circuitikz's ports scaled to their
// boxes, each pin's lead running to the port's input; IEC gates are drawn as
// their rectangles with the function's mark.
#include "circuit/drawing_layout.h"
#include "circuit/drawing_symbol.h"

#include <algorithm>
#include <cstdio>

namespace Circuit {
namespace {

constexpr double Unit = 0.03;            // cm per pixel, unless the picture would pass TeX's largest size
constexpr double LargestSide = 400;      // cm
constexpr double PortWidth = 43.817 / 28.4527;  // cm from a port's inputs to its output
constexpr double PortHeight = 31.867 / 28.4527; // cm from its bottom to its top
constexpr std::size_t PortInputs = 16;
constexpr double NotWidth = 39.834 / 28.4527;
constexpr double NotHeight = 2 * 19.917 / 28.4527;

// With four decimals there is always a point to stop the stripping of zeros, so 100.0000 becomes
// "100" and not "1". A tiny negative value rounds to "-0" and is written as "0".
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Coordinates stay in layout pixels; the picture's x and y options scale them. AnsiGate cuts off
// the opening bracket to build other coordinates, so it must remain the first character.
std::string At(double x, double y)
{
    std::string text = "(";
    text += Num(x);
    text += ',';
    text += Num(y);
    return text += ')';
}

// One pass over the input keeps the backslashes and braces of the replacements from being escaped
// again. The empty braces end a command's name, so that letters after it are not read as part of
// it.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '~': out += "\\textasciitilde{}"; break;
        case '^': out += "\\textasciicircum{}"; break;
        case '&': case '%': case '$': case '#': case '_': case '{': case '}': out += std::string("\\") + c; break;
        default: out += c;
        }
    }
    return out;
}

const char *Port(GateType type)
{
    switch (type) {
    case GateType::Not: return "not port";
    case GateType::And: return "and port";
    case GateType::Or: return "or port";
    case GateType::Nand: return "nand port";
    case GateType::Nor: return "nor port";
    case GateType::Xor: return "xor port";
    case GateType::Xnor: return "xnor port";
    }
    return "";
}

// The marks in TeX's notation, used in place of the shape's mark, which is plain text for the SVG.
// A changed mark must be changed in both places.
const char *IecMark(GateType type)
{
    switch (type) {
    case GateType::And:
    case GateType::Nand: return "\\&";
    case GateType::Or:
    case GateType::Nor: return "$\\geq 1$";
    case GateType::Xor:
    case GateType::Xnor: return "$=1$";
    case GateType::Not: return "1";
    }
    return "";
}

// A port has anchors for up to PortInputs inputs; a wider gate is the
// two-input port with its inputs on a bar along its back.
std::string AnsiGate(const Part &part, const Shape &shape, std::size_t number, double unit)
{
    // The number is the part's index in the layout, which keeps node names unique within the
    // picture.
    std::string name = "g";
    name += std::to_string(number);
    const bool not_ = part.type == GateType::Not;
    const bool wide = part.inputs.size() > PortInputs;
    // The port is hung by its output on the gate's output pin and stretched back to the body's
    // left bound. For 60 pixels at 0.03 cm each, an and port gets 1.8 / 1.54, an xscale of about
    // 1.1688.
    const double width = (part.output.x - shape.left) * unit / (not_ ? NotWidth : PortWidth);
    const double height = (shape.bottom - shape.top) * unit / (not_ ? NotHeight : PortHeight);
    std::string out = "\\node[" + std::string(Port(part.type));
    // A not port has a single input anchor, "in", without a number, so it takes no input count.
    if (!not_) out += ", number inputs=" + std::to_string(wide ? 2 : part.inputs.size());
    out += ", anchor=out, xscale=" + Num(width) + ", yscale=" + Num(height) + ", transform shape] (" + name + ") at "
           + At(part.output.x, part.output.y) + " {};\n";
    for (std::size_t i = 0; i < part.inputs.size(); ++i) {
        const std::string pin = At(part.inputs[i].x, part.inputs[i].y);
        // The pin without its opening bracket completes a coordinate such as (g3.west |- 12,40),
        // the point at the port's west edge and the pin's height, so the lead is horizontal.
        if (wide) out += "\\draw " + pin + " -- (" + name + ".west |- " + pin.substr(1) + ";\n";
        else out += "\\draw " + pin + " -| (" + name + (not_ ? ".in" : ".in " + std::to_string(i + 1)) + ");\n";
    }
    // The bar spans the body's height at the west edge. The 0 is a placeholder, as the |- form
    // takes only the height from that point.
    if (wide)
        out += "\\draw (" + name + ".west |- " + At(0, shape.top).substr(1) + " -- (" + name + ".west |- "
               + At(0, shape.bottom).substr(1) + ";\n";
    return out;
}

std::string IecGate(const Part &part, const Shape &shape, double unit)
{
    std::string out;
    for (const Lead &lead : shape.leads) out += "\\draw " + At(lead.x1, lead.y) + " -- " + At(lead.x2, lead.y) + ";\n";
    out += "\\draw[fill=white] " + At(shape.left, shape.top) + " rectangle " + At(shape.right, shape.bottom) + ";\n";
    // The mark hangs by its top edge 2 pixels below the body's top, so the shape's markY, a text
    // baseline, is not used here.
    out += "\\node[font=\\scriptsize, inner sep=0pt, anchor=north] at " + At(shape.markX, shape.top + 2) + " {"
           + IecMark(part.type) + "};\n";
    if (shape.outputBubble)
        out += "\\draw[fill=white] " + At(shape.bubbleX, shape.bubbleY) + " circle[radius=" + Num(BubbleR * unit) + "cm];\n";
    return out;
}

std::string PartTikz(const Part &part, Symbols symbols, std::size_t number, double unit)
{
    const Box &b = part.box;
    // Nodes are anchored at their vertical middle, so labels need no baseline shift as in the SVG.
    const double ym = b.y + b.height / 2.0;
    switch (part.kind) {
    case PartKind::Input:
        return "\\node[anchor=east] at " + At(b.x + b.width - 2, ym) + " {$" + Escaped(part.label) + "$};\n";
    case PartKind::Output:
        return "\\node[anchor=west] at " + At(b.x, ym) + " {" + Escaped(part.label) + "};\n";
    case PartKind::Constant:
        return "\\draw " + At(b.x + 2, b.y + 2) + " rectangle " + At(b.x + b.width - 2, b.y + b.height - 2) + ";\n\\node at "
               + At(b.x + b.width / 2.0, ym) + " {\\scriptsize " + (part.value ? "1" : "0") + "};\n";
    case PartKind::Gate: {
        const Shape shape = ShapeOf(part, symbols);
        return symbols == Symbols::Ansi ? AnsiGate(part, shape, number, unit) : IecGate(part, shape, unit);
    }
    }
    return "";
}

} // namespace

std::string Tikz(const Layout &layout)
{
    // Above 400 / 0.03, about 13333 pixels, the unit shrinks to fit: a side of 20000 gives 0.02
    // cm. The 1 prevents a division by zero for an empty layout.
    const double unit = std::min(Unit, LargestSide / std::max({layout.width, layout.height, 1}));
    // The negative y unit makes y grow downwards, as in the layout.
    std::string out = "% needs \\usepackage{circuitikz}\n\\begin{circuitikz}[x=" + Num(unit) + "cm, y=-" + Num(unit)
                      + "cm, line width=0.6pt]\n";
    for (const Segment &wire : layout.wires) out += "\\draw " + At(wire.a.x, wire.a.y) + " -- " + At(wire.b.x, wire.b.y) + ";\n";
    // Radii are given in cm from the same unit, so circles shrink along with the picture.
    for (const Point &dot : layout.dots) out += "\\fill " + At(dot.x, dot.y) + " circle[radius=" + Num(3 * unit) + "cm];\n";
    for (std::size_t p = 0; p < layout.parts.size(); ++p) out += PartTikz(layout.parts[p], layout.symbols, p, unit);
    // Drawn last so that the white fill covers the pin leads already drawn beneath.
    for (const Circle &bubble : layout.bubbles)
        out += "\\draw[fill=white] " + At(bubble.centre.x, bubble.centre.y) + " circle[radius=" + Num(bubble.radius * unit) + "cm];\n";
    return out + "\\end{circuitikz}\n";
}

std::string Tikz(const Netlist &netlist, Symbols symbols)
{
    return Tikz(LayOut(netlist, symbols));
}

} // namespace Circuit
