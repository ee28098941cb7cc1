// A layout as SVG of plain elements and presentation attributes only (no
// CSS), so that browsers, Inkscape and an SVG Tiny renderer agree. Each part
// is a group whose data attributes give its kind and pin points; wires are
// lines, dots black circles, inverted inputs white circles.
#include "circuit/drawing_layout.h"
#include "circuit/drawing_symbol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Circuit {
namespace {

// Whole numbers below 1e9 in size are written as integers, and that bound also keeps the cast to
// long long in range. Other values are rounded to one decimal.
std::string Num(double v)
{
    char text[32];
    if (v == std::floor(v) && std::abs(v) < 1e9)
        return {text, std::to_chars(text, text + sizeof text, static_cast<long long>(v)).ptr};
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    // A value that only rounds to a whole number, such as 17.04, arrives here as "17.0" and is cut
    // to "17", the form the integer branch gives.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

std::string At(Point p)
{
    std::string text = Num(p.x);
    text += ',';
    return text += Num(p.y);
}

// Each character of the input is replaced once and the result is not scanned again, so the
// ampersand of an entity just written is not escaped a second time.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The line carries no stroke of its own and inherits it from the enclosing group: the wires' group
// in Svg, the gate's group in GateSvg. Outside such a group it would not show, as SVG's default
// stroke is none.
void Line(std::string &out, double x1, double y1, double x2, double y2)
{
    out += "<line x1=\"";
    out += Num(x1);
    out += "\" y1=\"";
    out += Num(y1);
    out += "\" x2=\"";
    out += Num(x2);
    out += "\" y2=\"";
    out += Num(y2);
    out += "\"/>\n";
}

// The y given is the text's baseline, not its middle. Stroke is switched off because a gate's mark
// sits in a group with a black stroke, which would otherwise thicken the letters.
std::string Text(double x, double y, const std::string &anchor, int size, const std::string &text)
{
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor
           + "\" font-family=\"sans-serif\" font-size=\"" + std::to_string(size) + "\" fill=\"black\" stroke=\"none\">"
           + Escaped(text) + "</text>\n";
}

// Writes each step as its letter and its numbers, so M with 10 and 2 becomes "M10 2".
std::string BodyPath(const Shape &shape)
{
    std::string d;
    for (const PathStep &step : shape.body) {
        d += step.command;
        for (std::size_t i = 0; i < step.numbers.size(); ++i) {
            if (i > 0) d += ' ';
            d += Num(step.numbers[i]);
        }
        d += ' ';
    }
    // Drops the space after the last step. The shape needs at least one step, since pop_back
    // requires a non-empty string; GateSvg checks this for the back curve, and ShapeOf fills the
    // body for both symbol styles.
    d.pop_back();
    return d;
}

// Later elements paint over earlier ones, so the leads come first and the white body covers
// whatever would reach inside it.
std::string GateSvg(const Part &part, Symbols symbols)
{
    std::string pins;
    for (const Point &pin : part.inputs) {
        if (!pins.empty()) pins += ' ';
        pins += At(pin);
    }
    std::string out = "<g data-part=\"gate\" data-gate=\"" + std::string(GateName(part.type)) + "\" data-in=\"" + pins
                      + "\" data-out=\"" + At(part.output) + "\" stroke=\"black\" stroke-width=\"1.5\" fill=\"white\">\n";
    const Shape shape = ShapeOf(part, symbols);
    for (const Lead &lead : shape.leads) Line(out, lead.x1, lead.y, lead.x2, lead.y);
    out += "<path d=\"" + BodyPath(shape) + "\"/>\n";
    // The back curve is wrapped in a Shape so that BodyPath can write it. It needs fill "none":
    // the group's white would fill the space between the open curve and its chord and hide the
    // lead ends there.
    if (!shape.back.empty()) {
        Shape back;
        back.body = shape.back;
        out += "<path d=\"" + BodyPath(back) + "\" fill=\"none\"/>\n";
    }
    if (shape.outputBubble)
        out += "<circle cx=\"" + Num(shape.bubbleX) + "\" cy=\"" + Num(shape.bubbleY) + "\" r=\"" + Num(BubbleR) + "\"/>\n";
    if (!shape.mark.empty()) out += Text(shape.markX, shape.markY, "middle", 11, shape.mark);
    return out + "</g>\n";
}

// Labels add 4 to the box's middle height because text is placed by its baseline. An output must
// have its one pin, as inputs[0] is read unchecked.
std::string PartSvg(const Part &part, Symbols symbols)
{
    const Box &b = part.box;
    switch (part.kind) {
    case PartKind::Input:
        return "<g data-part=\"input\" data-out=\"" + At(part.output) + "\">\n"
               + Text(b.x + b.width - 6, b.y + b.height / 2 + 4, "end", 12, part.label) + "</g>\n";
    case PartKind::Output:
        return "<g data-part=\"output\" data-in=\"" + At(part.inputs[0]) + "\">\n"
               + Text(b.x + 4, b.y + b.height / 2 + 4, "start", 12, part.label) + "</g>\n";
    case PartKind::Constant:
        return "<g data-part=\"constant\" data-out=\"" + At(part.output) + "\">\n<rect x=\"" + Num(b.x + 2) + "\" y=\""
               + Num(b.y + 2) + "\" width=\"" + Num(b.width - 4) + "\" height=\"" + Num(b.height - 4)
               + "\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n"
               + Text(b.x + b.width / 2.0, b.y + b.height / 2 + 4, "middle", 11, part.value ? "1" : "0") + "</g>\n";
    case PartKind::Gate: return GateSvg(part, symbols);
    }
    return "";
}

} // namespace

std::string Svg(const Layout &layout)
{
    const std::string w = std::to_string(layout.width), h = std::to_string(layout.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
                      + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n<rect x=\"0\" y=\"0\" width=\"" + w
                      + "\" height=\"" + h + "\" fill=\"white\"/>\n<g stroke=\"black\" stroke-width=\"1.5\" fill=\"none\">\n";
    // A rough guess at the final size that only saves reallocations; a wrong guess does not change
    // the text.
    out.reserve(out.size() + 48 * layout.wires.size() + 400 * layout.parts.size());
    for (const Segment &wire : layout.wires) Line(out, wire.a.x, wire.a.y, wire.b.x, wire.b.y);
    out += "</g>\n";
    for (const Point &dot : layout.dots)
        out += "<circle cx=\"" + Num(dot.x) + "\" cy=\"" + Num(dot.y) + "\" r=\"3\" fill=\"black\"/>\n";
    for (const Part &part : layout.parts) out += PartSvg(part, layout.symbols);
    // Bubbles come after the parts so that their white fill hides the stretch of pin lead beneath
    // them. They lie outside the gates' groups and so set their own stroke.
    for (const Circle &bubble : layout.bubbles)
        out += "<circle cx=\"" + Num(bubble.centre.x) + "\" cy=\"" + Num(bubble.centre.y) + "\" r=\"" + Num(bubble.radius)
               + "\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
    return out + "</svg>\n";
}

std::string Svg(const Netlist &netlist, Symbols symbols)
{
    return Svg(LayOut(netlist, symbols));
}

} // namespace Circuit
