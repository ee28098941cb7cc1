// The circuit's picture read back: random netlists (seed printed) are laid
// out, written as SVG, the SVG parsed again, and the netlist rebuilt from the
// geometry alone must be the one drawn; the layout's geometry keeps its
// promises (orthogonal wires clear of every part, no two nets along one
// stretch, dots exactly where three wire ends of a net meet). xmllint reads
// the SVG and pdflatex typesets the TikZ where they are installed.
#include "circuit/circuit.h"
#include "circuit/drawing_layout.h"
#include "random_formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace {

using namespace Circuit;

// A random netlist: every gate type, one to five pins, shared signals,
// inverted pins, unused gates and inputs, several outputs, constants.
Netlist RandomNetlist(std::mt19937_64 &rng)
{
    // Gives 0 to n-1. N must be above zero, since the remainder by zero is undefined, so callers
    // rule out an empty range first.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
    Netlist n;
    const std::string letters = "abcdefghxyzABQ019";
    for (int v = pick(6); v > 0; --v) {
        // A letter drawn twice is dropped, so a netlist may have fewer inputs than draws, or none
        // at all.
        const char c = letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        if (n.variables.find(c) == std::string::npos) n.variables += c;
    }
    // Without inputs there are no gates either: gate 0 would have no signal to read, and pick(0)
    // would divide by zero.
    const int gates = n.variables.empty() ? 0 : pick(14);
    for (int g = 0; g < gates; ++g) {
        const auto type = static_cast<GateType>(pick(7));
        const int pins = type == GateType::Not ? 1 : 1 + pick(5);
        Gate gate{type, {}};
        // Inputs take the first signal numbers and gate g is Inputs() + g. A pin picks below that,
        // so the netlist has no loops: with 3 inputs, gate 2 reads one of signals 0 to 4.
        const int signals = n.Inputs() + g;
        for (int i = 0; i < pins; ++i) {
            // Mostly recent signals, so that columns fill; now and then any.
            const int s = pick(3) == 0 ? pick(signals) : std::max(0, signals - 1 - pick(4));
            gate.inputs.push_back({s, pick(5) == 0});
        }
        n.gates.push_back(std::move(gate));
    }
    const int signals = n.Inputs() + gates;
    const char *names[] = {"F", "G", "out<&>", "H2", "y_1"};
    for (int o = 0, count = 1 + pick(4); o < count; ++o) {
        // Signal -1 marks an output without a driver; exactly one of signal and constant is then
        // filled in.
        Output output{names[o], -1, std::nullopt};
        // The test for no signals comes first, so the other branch never picks from an empty
        // range. That branch favours the last three signals, where the deepest gates are.
        if (signals == 0 || pick(6) == 0) output.constant = pick(2) == 0;
        else output.signal = pick(3) == 0 ? pick(signals) : signals - 1 - pick(std::min(signals, 3));
        n.outputs.push_back(std::move(output));
    }
    return n;
}

// NETLIST with its gates renumbered in the order the layout keeps: column by
// column, each top to bottom.
Netlist InLayoutOrder(const Netlist &netlist, const Layout &layout)
{
    // Geometry alone cannot tell how the gates were numbered before the drawing, so the expected
    // netlist has to take the numbering that ReadBack gives.
    std::vector<const Part *> drawn;
    for (const Part &part : layout.parts)
        if (part.kind == PartKind::Gate) drawn.push_back(&part);
    // Pairs compare x first and y only on a tie, which gives the order of columns, then top to
    // bottom within one.
    std::sort(drawn.begin(), drawn.end(),
              [](const Part *a, const Part *b) { return std::pair(a->box.x, a->box.y) < std::pair(b->box.x, b->box.y); });
    // Maps an old gate index to its new one. A gate the layout left out keeps -1, which turns into
    // a huge index below and makes at() throw instead of passing quietly.
    std::vector<int> place(netlist.gates.size(), -1);
    for (std::size_t i = 0; i < drawn.size(); ++i) place.at(static_cast<std::size_t>(drawn[i]->gate)) = static_cast<int>(i);
    // Input signals keep their numbers; only gates move. With 3 inputs and place[2] = 0, signal 5
    // becomes 3.
    auto renamed = [&](int s) { return s < netlist.Inputs() ? s : netlist.Inputs() + place.at(static_cast<std::size_t>(s - netlist.Inputs())); };
    // The copy supplies variables, outputs and the right number of gate slots; each slot is then
    // overwritten.
    Netlist ordered = netlist;
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        Gate gate = netlist.gates[g];
        for (Pin &pin : gate.inputs) pin.signal = renamed(pin.signal);
        ordered.gates.at(static_cast<std::size_t>(place[g])) = gate;
    }
    // Constant outputs carry signal -1 and must not be renamed.
    for (Output &output : ordered.outputs)
        if (output.signal >= 0) output.signal = renamed(output.signal);
    return ordered;
}

// A small reader of the SVG this drawing writes: the parts from their
// groups' data attributes and labels, wires from lines outside the parts,
// dots from black circles and bubbles from white ones.
std::map<std::string, std::string> Attributes(const std::string &element)
{
    // The backslash before the last quote keeps a bracket and a quote from standing side by side,
    // which would end the raw string early. Being static, the pattern is compiled once for all the
    // lines parsed.
    static const std::regex attribute(R"(([A-Za-z][A-Za-z0-9-]*)="([^"]*)\")");
    std::map<std::string, std::string> found;
    for (auto it = std::sregex_iterator(element.begin(), element.end(), attribute); it != std::sregex_iterator(); ++it)
        found[(*it)[1]] = (*it)[2];
    return found;
}

// Reads a pin position written as "x,y". Malformed text is recorded as a failure, but the parse
// goes on.
Point PointOf(const std::string &text)
{
    Point p;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d,%d", &p.x, &p.y), 2) << text;
    return p;
}

std::string Unescaped(std::string text)
{
    // The ampersand comes last. Were it first, "&amp;lt;" would turn into "&lt;" and then wrongly
    // into "<"; in this order it ends as "&lt;".
    for (const auto &[from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

// Works line by line, so it relies on the SVG holding one element to a line, with the tags it
// looks for at the line's start. Gate numbers are never filled in, so a netlist read back from the
// result owes nothing to them.
Layout ParseSvg(const std::string &svg)
{
    Layout layout;
    std::istringstream lines(svg);
    std::string line;
    // The part whose group is open, or null between groups. It decides whether a line or circle is
    // a wire or dot, or merely a stroke of a part's symbol to be passed over.
    Part *part = nullptr;
    const std::map<std::string, GateType> types{{"NOT", GateType::Not}, {"AND", GateType::And},   {"OR", GateType::Or},
                                                {"NAND", GateType::Nand}, {"NOR", GateType::Nor}, {"XOR", GateType::Xor},
                                                {"XNOR", GateType::Xnor}};
    while (std::getline(lines, line)) {
        auto a = Attributes(line);
        // Reads from the current line's attributes. A missing attribute or one that is no number
        // throws, which fails the test.
        auto number = [&](const char *name) { return std::stoi(a.at(name)); };
        if (line.rfind("<svg", 0) == 0) {
            layout.width = number("width");
            layout.height = number("height");
            // The viewBox must match the size, so that one drawing unit is one pixel and
            // coordinates need no scaling.
            EXPECT_EQ(a.at("viewBox"), "0 0 " + a.at("width") + " " + a.at("height"));
        } else if (line.rfind("<g data-part", 0) == 0) {
            const std::string kind = a.at("data-part");
            Part p;
            p.kind = kind == "input" ? PartKind::Input : kind == "gate" ? PartKind::Gate : kind == "constant" ? PartKind::Constant : PartKind::Output;
            if (a.count("data-out")) p.output = PointOf(a.at("data-out"));
            if (a.count("data-in")) {
                // Input pins are points separated by spaces, and their order is the gate's pin
                // order.
                std::istringstream pins(a.at("data-in"));
                for (std::string pin; pins >> pin;) p.inputs.push_back(PointOf(pin));
            }
            if (p.kind == PartKind::Gate) p.type = types.at(a.at("data-gate"));
            layout.parts.push_back(std::move(p));
            // Taken after the push, since growing the vector may move the parts and leave an
            // earlier pointer dangling.
            part = &layout.parts.back();
        } else if (line == "</g>") {
            part = nullptr;
        } else if (part && line.rfind("<text", 0) == 0) {
            // The label lies between the first '>' and the last closing tag; a '>' inside the name
            // is expected in escaped form.
            const std::string text = Unescaped(line.substr(line.find('>') + 1, line.rfind("</text>") - line.find('>') - 1));
            // Text inside a gate is part of its symbol and is ignored, as the type came from
            // data-gate.
            if (part->kind == PartKind::Constant) part->value = text == "1";
            else if (part->kind != PartKind::Gate) part->label = text;
        } else if (!part && line.rfind("<line", 0) == 0) {
            layout.wires.push_back({{number("x1"), number("y1")}, {number("x2"), number("y2")}});
        } else if (!part && line.rfind("<circle", 0) == 0) {
            const Point centre{number("cx"), number("cy")};
            // Any fill but black makes a bubble, which also needs its radius; a dot is only its
            // centre.
            if (a.at("fill") == "black") layout.dots.push_back(centre);
            else layout.bubbles.push_back({centre, number("r")});
        }
    }
    return layout;
}

// The comparisons are strict, so a wire that ends on a box's edge or runs along it is not inside.
// For a box from x = 10 with width 20, a wire arriving from the left and ending at x = 10 passes,
// and one ending at 11 fails if its y is within the box.
bool Inside(const Segment &w, const Box &b)
{
    const int x1 = std::min(w.a.x, w.b.x), x2 = std::max(w.a.x, w.b.x);
    const int y1 = std::min(w.a.y, w.b.y), y2 = std::max(w.a.y, w.b.y);
    return x2 > b.x && x1 < b.x + b.width && y2 > b.y && y1 < b.y + b.height;
}

// The promises of a layout's geometry, each fault reported with where it is.
void ExpectSoundGeometry(const Layout &layout)
{
    // One net number per wire, at the same index as in layout.wires.
    const std::vector<int> nets = WireNets(layout);
    std::map<Point, int> degree; // wire ends, a wire passing through counting two
    for (const Segment &w : layout.wires) {
        // Exactly one coordinate may agree: neither means a slanted wire, both a wire of no
        // length. The assertion leaves only this function, so the caller's later checks still run.
        ASSERT_TRUE((w.a.x == w.b.x) != (w.a.y == w.b.y)) << "wire not orthogonal or of no length at " << w.a.x << "," << w.a.y;
        EXPECT_TRUE(w.a.x >= 0 && w.b.x <= layout.width && w.a.y >= 0 && w.b.y <= layout.height);
        ++degree[w.a];
        ++degree[w.b];
        for (const Part &part : layout.parts)
            EXPECT_FALSE(Inside(w, part.box)) << "wire " << w.a.x << "," << w.a.y << "-" << w.b.x << "," << w.b.y
                                              << " through a part at " << part.box.x << "," << part.box.y;
    }
    for (std::size_t i = 0; i < layout.wires.size(); ++i)
        for (std::size_t j = i + 1; j < layout.wires.size(); ++j) {
            const Segment &p = layout.wires[i], &q = layout.wires[j];
            const bool ph = p.a.y == p.b.y, qh = q.a.y == q.b.y;
            // Parallel wires on the same row or column: lo to hi is what they share. Spans 0-40
            // and 30-60 give 30 to 40, an overlap and a fault in any net. Spans 0-40 and 40-60
            // give 40 to 40, a meeting allowed within one net. With lo above hi they are apart.
            if (ph == qh && (ph ? p.a.y == q.a.y : p.a.x == q.a.x)) {
                const int lo = ph ? std::max(std::min(p.a.x, p.b.x), std::min(q.a.x, q.b.x)) : std::max(std::min(p.a.y, p.b.y), std::min(q.a.y, q.b.y));
                const int hi = ph ? std::min(std::max(p.a.x, p.b.x), std::max(q.a.x, q.b.x)) : std::min(std::max(p.a.y, p.b.y), std::max(q.a.y, q.b.y));
                EXPECT_FALSE(lo < hi) << "two wires along one stretch at " << p.a.x << "," << p.a.y;
                EXPECT_FALSE(lo == hi && nets[i] != nets[j]) << "two nets meet at " << p.a.x << "," << p.a.y;
            } else if (ph != qh) {
                const Segment &h = ph ? p : q, &v = ph ? q : p;
                // A cross lies strictly within both wires and joins nothing, so two nets may do
                // it. A touch also takes in the ends, so touching without crossing means that an
                // end of one wire lies on the other.
                const bool cross = std::min(h.a.x, h.b.x) < v.a.x && v.a.x < std::max(h.a.x, h.b.x)
                                   && std::min(v.a.y, v.b.y) < h.a.y && h.a.y < std::max(v.a.y, v.b.y);
                const bool touch = std::min(h.a.x, h.b.x) <= v.a.x && v.a.x <= std::max(h.a.x, h.b.x)
                                   && std::min(v.a.y, v.b.y) <= h.a.y && h.a.y <= std::max(v.a.y, v.b.y);
                if (touch && !cross) {
                    EXPECT_EQ(nets[i], nets[j]) << "two nets touch at " << v.a.x << "," << h.a.y;
                    const Point at{v.a.x, h.a.y};
                    // The ends themselves were counted above. A corner stays at 2 and gets no dot;
                    // an end on a middle makes 1 + 2 = 3 and needs one. Several ends on the same
                    // middle may count that wire again, but the sum is past 3 anyway.
                    if (at != h.a && at != h.b) degree[at] += 2; // an end on a wire's middle
                    if (at != v.a && at != v.b) degree[at] += 2;
                }
            }
        }
    // The set drops repeats, so a smaller size than the list's reveals a dot drawn twice.
    const std::set<Point> dots(layout.dots.begin(), layout.dots.end());
    EXPECT_EQ(dots.size(), layout.dots.size()) << "a dot drawn twice";
    for (const auto &[at, count] : degree)
        EXPECT_EQ(count >= 3, dots.count(at) == 1) << count << " wire ends and " << dots.count(at) << " dots at " << at.x << "," << at.y;
    // The loop above visits only points where a wire ends. A dot on a plain crossing or on empty
    // paper shows up here.
    for (const Point &dot : dots) EXPECT_TRUE(degree.count(dot)) << "a dot on no junction at " << dot.x << "," << dot.y;
}

// Gives each test a temporary folder of its own, in which files are saved and tools run, and
// removes it afterwards.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and the same string
        // then holds the real folder name.
        std::string pattern = ::testing::TempDir() + "drawing_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a command reads it.
    void Save(const std::string &name, const std::string &text) const { std::ofstream(folder_ + "/" + name) << text; }

    // Runs a shell command in the folder: its exit status, its output shown on failure.
    int Run(const std::string &command) const
    {
        // The cd happens in the command's own shell, so the test process keeps its working
        // directory. Callers only compare the result with 0.
        return std::system(("cd '" + folder_ + "' && " + command).c_str());
    }

    static bool Installed(const std::string &tool)
    {
        return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
    }

    std::string folder_;
};

// A few of each gate on shared signals: a bubble, a constant, an input
// shown as it is, a signal passing a column, an inverter on a rail.
Netlist Showcase()
{
    // Signals 0, 1 and 2 are a, b and c, so gate i drives signal 3 + i; the numbers beside the
    // gates are signals.
    Netlist n;
    n.variables = "abc";
    n.gates = {
        {GateType::Not, {{0, false}}},                           // 3: !a, on a's rail
        {GateType::And, {{3, false}, {1, false}, {2, true}}},     // 4
        {GateType::Or, {{0, false}, {1, true}}},                  // 5
        {GateType::Xor, {{4, false}, {5, false}}},                // 6
        {GateType::Nand, {{6, false}, {2, false}}},               // 7
        {GateType::Nor, {{7, false}, {3, false}, {1, false}, {0, false}}}, // 8
        {GateType::Xnor, {{8, false}, {5, false}}},               // 9
    };
    // The third output is a constant and the last one reads input b directly, with no gate
    // between.
    n.outputs = {{"F", 9, std::nullopt}, {"G", 4, std::nullopt}, {"one", -1, true}, {"B", 1, std::nullopt}};
    return n;
}

TEST_F(Drawing, RandomNetlistsReadBackFromTheLayoutAndTheWrittenSvg)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (ZORVANE_SEED repeats it)\n";
    std::mt19937_64 rng(seed);
    for (int round = 0; round < 300; ++round) {
        const Netlist netlist = RandomNetlist(rng);
        // Rounds alternate between the two symbol styles, so both see random circuits.
        const Symbols symbols = round % 2 ? Symbols::Iec : Symbols::Ansi;
        SCOPED_TRACE("round " + std::to_string(round));
        const Layout layout = LayOut(netlist, symbols);
        ExpectSoundGeometry(layout);
        const Netlist expected = InLayoutOrder(netlist, layout);
        // Checked before the SVG is involved, so a failure here points to the layout or ReadBack,
        // not to the writing or parsing.
        EXPECT_EQ(ReadBack(layout), expected);
        const std::string svg = Svg(layout);
        const Layout parsed = ParseSvg(svg);
        // Compares the wires in order as well as in place, so the SVG has to list them as the
        // layout does.
        EXPECT_EQ(parsed.wires, layout.wires);
        EXPECT_EQ(ReadBack(parsed), expected);
        // The one-step overload must give the same text, which also requires that laying out the
        // same netlist twice gives the same picture.
        EXPECT_EQ(svg, Svg(netlist, symbols));
        // Stops at the first bad round and prints its picture, so that later rounds do not bury
        // it.
        if (HasFailure()) {
            std::cout << svg;
            return;
        }
    }
}

// The builders' circuits in every form and gate set, with and without a
// fan-in limit, read back as they were built.
TEST_F(Drawing, BuiltCircuitsReadBack)
{
    for (const char *formula : {"a&b|!c", "(a+b)=c>d", "a&!b|b&c|!a&!c&d", "a>b"})
        for (const Form form : {Form::Written, Form::SumOfProducts, Form::ProductOfSums})
            for (const GateSet gates : {GateSet::AndOr, GateSet::Nand, GateSet::Nor})
                for (const int fanIn : {0, 2}) {
                    Options options;
                    options.form = form;
                    options.gates = gates;
                    // A fan-in of 0 stands for no limit. It also selects the symbol style below,
                    // so limited circuits are drawn with Iec and the others with Ansi.
                    options.fanIn = fanIn;
                    const Netlist netlist = FromFormula(formula, options).netlist;
                    SCOPED_TRACE(std::string(formula) + " " + FormName(form) + " " + GateSetName(gates) + " " + std::to_string(fanIn));
                    const Layout layout = LayOut(netlist, fanIn ? Symbols::Iec : Symbols::Ansi);
                    ExpectSoundGeometry(layout);
                    EXPECT_EQ(ReadBack(ParseSvg(Svg(layout))), InLayoutOrder(netlist, layout));
                }
}

// Faults ReadBack must see: a wire taken away leaves a pin undriven or
// changes what it reads; a dot where two nets cross joins them into one net
// of two drivers; a bubble taken away loses the inversion.
TEST_F(Drawing, ReadBackSeesTheFaultsOfADrawing)
{
    const Netlist netlist = Showcase();
    const Layout layout = LayOut(netlist, Symbols::Ansi);
    const Netlist expected = InLayoutOrder(netlist, layout);
    // The intact drawing must read back first, or a difference in the damaged copies would prove
    // nothing.
    ASSERT_EQ(ReadBack(layout), expected);
    for (std::size_t w = 0; w < layout.wires.size(); ++w) {
        Layout broken = layout;
        broken.wires.erase(broken.wires.begin() + static_cast<std::ptrdiff_t>(w));
        // Starts true because ReadBack may throw before assigning it, and a throw counts as
        // noticing the fault.
        bool differs = true;
        try {
            differs = ReadBack(broken) != expected;
        } catch (const std::runtime_error &) {
        }
        EXPECT_TRUE(differs) << "wire " << w << " taken away unnoticed";
    }
    Layout joined = layout;
    const std::vector<int> nets = WireNets(layout);
    int crossings = 0;
    for (std::size_t i = 0; i < layout.wires.size(); ++i)
        for (std::size_t j = 0; j < layout.wires.size(); ++j) {
            const Segment &h = layout.wires[i], &v = layout.wires[j];
            // Keeps pairs of a horizontal and a vertical wire from different nets; a wire paired
            // with itself drops out, being in one net.
            if (h.a.y != h.b.y || v.a.x != v.b.x || nets[i] == nets[j]) continue;
            // Strictly inside both wires, hence a true crossing. The test takes a as the left or
            // upper end of each wire.
            if (h.a.x < v.a.x && v.a.x < h.b.x && v.a.y < h.a.y && h.a.y < v.b.y) {
                ++crossings;
                Layout dotted = layout;
                dotted.dots.push_back({v.a.x, h.a.y});
                EXPECT_THROW(ReadBack(dotted), std::runtime_error);
            }
        }
    // Without this check the loop could pass by finding nothing to test.
    EXPECT_GT(crossings, 0) << "the showcase has no crossing to test";
    ASSERT_FALSE(layout.bubbles.empty());
    Layout plain = layout;
    plain.bubbles.pop_back();
    // Unlike the added dot, a lost bubble must not throw: the drawing is still a valid circuit,
    // only a different one.
    EXPECT_NE(ReadBack(plain), expected);
}

TEST_F(Drawing, ShowcaseHasEveryPartWhereItBelongs)
{
    const Netlist netlist = Showcase();
    for (const Symbols symbols : {Symbols::Ansi, Symbols::Iec}) {
        const Layout layout = LayOut(netlist, symbols);
        ExpectSoundGeometry(layout);
        // Gate 0 of the showcase is the inverter of a. The first input part is taken to be a
        // itself.
        const auto inverter = std::find_if(layout.parts.begin(), layout.parts.end(), [](const Part &p) { return p.gate == 0; });
        const auto input = std::find_if(layout.parts.begin(), layout.parts.end(), [](const Part &p) { return p.kind == PartKind::Input; });
        ASSERT_NE(inverter, layout.parts.end());
        EXPECT_LT(inverter->box.x, input->output.x + 40) << "a's inverter is drawn with its rail";
        EXPECT_EQ(inverter->box.y, input->box.y + 20) << "its rail right under a's";
        int gateRight = 0, outputLeft = layout.width;
        for (const Part &p : layout.parts) {
            if (p.kind == PartKind::Gate) gateRight = std::max(gateRight, p.box.x + p.box.width);
            if (p.kind == PartKind::Output) outputLeft = std::min(outputLeft, p.box.x);
            // Gate 5 is the NOR with four pins; at 20 units a pin it needs a height of at least
            // 80.
            if (p.kind == PartKind::Gate && p.gate == 5) {
                EXPECT_GE(p.box.height, 20 * 4) << "a four-pin gate is tall enough for its pins";
            }
        }
        EXPECT_LT(gateRight, outputLeft) << "outputs on the right";
        // The two are the inverted pins, c on the AND and b on the OR. The inverting outputs of
        // NOT, NAND, NOR and XNOR add none to this list.
        EXPECT_EQ(layout.bubbles.size(), 2U);
        const std::string svg = Svg(layout);
        EXPECT_NE(svg.find("data-part=\"constant\""), std::string::npos);
        EXPECT_EQ(svg.find("class="), std::string::npos) << "presentation attributes only";
        // The escape takes exactly four hex digits, so this is the sign U+2265 followed by the
        // digit 1, the IEC mark of an OR gate.
        EXPECT_EQ(svg.find("\u22651") != std::string::npos, symbols == Symbols::Iec);
    }
}

TEST_F(Drawing, XmllintReadsTheSvg)
{
    if (!Installed("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    // A fixed seed, so each run checks the same files.
    std::mt19937_64 rng(7);
    std::string files;
    for (int i = 0; i < 6; ++i) {
        Netlist netlist = i == 0 ? Showcase() : RandomNetlist(rng);
        // A name with markup characters goes into every file, so each one depends on escaping to
        // be well formed.
        netlist.outputs.push_back({"out<&>", -1, false});
        const std::string name = "c" + std::to_string(i) + ".svg";
        Save(name, Svg(netlist, i % 2 ? Symbols::Iec : Symbols::Ansi));
        files += " " + name;
    }
    // With --noout the files are only parsed, and one that is not well formed makes the exit
    // status nonzero.
    EXPECT_EQ(Run("xmllint --noout" + files), 0);
}

TEST_F(Drawing, PdflatexTypesetsTheTikz)
{
    if (!Installed("pdflatex")) GTEST_SKIP() << "pdflatex (texlive-latex-base) is not installed";
    if (Run("kpsewhich circuitikz.sty > /dev/null") != 0) GTEST_SKIP() << "circuitikz (texlive-pictures) is not installed";
    Netlist netlist = Showcase();
    // The name is made of characters special to TeX, which must come out escaped for the document
    // to compile.
    netlist.outputs.push_back({"x_1&%$#{}~^\\", -1, false});
    // Taller than TeX's largest length at the usual scale, and wider than a port's inputs.
    Netlist tall;
    tall.variables = "abcd";
    tall.gates = {{GateType::And, {}}, {GateType::Or, {}}};
    // The AND has 1,000 pins going round the four inputs, every third one inverted from the first
    // on. The OR's 20 pins go round signals 0 to 4, where 4 is that AND, and the OR itself is
    // signal 5, the output.
    for (int i = 0; i < 1000; ++i) tall.gates[0].inputs.push_back({i % 4, i % 3 == 0});
    for (int i = 0; i < 20; ++i) tall.gates[1].inputs.push_back({i % 5, false});
    tall.outputs = {{"F", 5, std::nullopt}};
    std::string document = "\\documentclass{article}\n\\usepackage{circuitikz}\n\\begin{document}\n";
    // All four pictures share one document, so pdflatex runs only once.
    for (const Symbols symbols : {Symbols::Ansi, Symbols::Iec})
        for (const Netlist *n : {&netlist, &tall}) document += Tikz(*n, symbols) + "\n\n";
    Save("c.tex", document + "\\end{document}\n");
    // On an error the end of the log is printed. The closing false keeps the status nonzero, since
    // tail itself would succeed.
    EXPECT_EQ(Run("pdflatex -interaction=nonstopmode -halt-on-error c.tex > log.txt 2>&1 || (tail -30 log.txt; false)"), 0);
}

TEST(DrawingSize, PastTheLimitTheCircuitIsRefusedWithItsSize)
{
    Netlist netlist;
    netlist.variables = "a";
    // Exactly at the limit, which must still be drawn; one more gate below goes past it.
    netlist.gates.assign(MaxDrawnGates, Gate{GateType::Not, {{0, false}}});
    netlist.outputs = {{"F", 1, std::nullopt}};
    EXPECT_NO_THROW(LayOut(netlist, Symbols::Ansi));
    netlist.gates.push_back(Gate{GateType::Not, {{0, false}}});
    try {
        // Reaching the next line means nothing was thrown, and that is itself a failure.
        Svg(netlist, Symbols::Ansi);
        ADD_FAILURE() << "drawn past the limit";
    } catch (const TooLargeToDraw &e) {
        EXPECT_STREQ(e.what(), "the circuit has 2,001 gates; at most 2,000 are drawn");
    }
    EXPECT_THROW(Tikz(netlist, Symbols::Iec), TooLargeToDraw);
}

TEST(DrawingSize, SymbolsAreNamedAsTheCommandLineSpellsThem)
{
    EXPECT_EQ(SymbolsNamed("ansi"), Symbols::Ansi);
    EXPECT_EQ(SymbolsNamed("iec"), Symbols::Iec);
    // The spelling is matched exactly, and an unknown name gives no value instead of a default.
    EXPECT_EQ(SymbolsNamed("ANSI"), std::nullopt);
    EXPECT_EQ(SymbolsNamed(""), std::nullopt);
}

// A two-level circuit of 16 inputs and 16 outputs sharing some hundreds of
// products, as a PLA gives: it reads back whole, its wires sound.
TEST(DrawingSize, ASixteenOutputTwoLevelCircuitReadsBack)
{
    const std::uint64_t seed = TestSeed();
    std::cout << "seed " << seed << " (ZORVANE_SEED repeats it)\n";
    std::mt19937_64 rng(seed);
    Netlist n;
    n.variables = "abcdefghijklmnop";
    // Signals 0 to 15 are the inputs and 16 to 31 their inversions, so 16 + v is the negation of
    // v.
    for (int v = 0; v < 16; ++v) n.gates.push_back({GateType::Not, {{v, false}}});
    std::set<std::vector<int>> products;
    // The set drops repeated products, so the loop runs until 200 different ones exist. They
    // become signals 32 to 231.
    while (products.size() < 200) {
        std::vector<int> literals;
        // Each variable is left out or appears once, plain or negated, so no product holds a
        // signal together with its negation. Products of fewer than two literals are drawn again.
        for (int v = 0; v < 16; ++v)
            if (rng() % 3 == 0) literals.push_back(rng() % 2 ? v : 16 + v);
        if (literals.size() >= 2) products.insert(literals);
    }
    for (const std::vector<int> &literals : products) {
        Gate gate{GateType::And, {}};
        for (int s : literals) gate.inputs.push_back({s, false});
        n.gates.push_back(gate);
    }
    for (int o = 0; o < 16; ++o) {
        Gate gate{GateType::Or, {}};
        for (int p = 0; p < 200; ++p)
            if (rng() % 12 == 0) gate.inputs.push_back({32 + p, false});
        // An OR that drew no product takes product o, so no gate is left without pins.
        if (gate.inputs.empty()) gate.inputs.push_back({32 + o, false});
        n.gates.push_back(gate);
        // The gate was just pushed, so the last index is its own, and the output gets the signal
        // it drives.
        n.outputs.push_back({"F" + std::to_string(o), n.SignalOfGate(n.gates.size() - 1), std::nullopt});
    }
    const Layout layout = LayOut(n, Symbols::Ansi);
    // The layout is read directly first and then through the SVG text, which tells a fault in the
    // layout from one in the writing.
    EXPECT_EQ(ReadBack(layout), InLayoutOrder(n, layout));
    EXPECT_EQ(ReadBack(ParseSvg(Svg(layout))), InLayoutOrder(n, layout));
}

} // namespace
