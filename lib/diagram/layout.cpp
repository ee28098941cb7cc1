// The diagram as DOT, and laid out and drawn by Graphviz's library in this
// process: the dot layout and the SVG renderer are linked in as built-in
// plugins, so no configuration file or plugin search is needed.
#include "diagram.h"
#include "formula/grouped.h"

#include <graphviz/gvc.h>
#include <graphviz/gvplugin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <unordered_map>

extern "C" {
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_core_LTX_library;
}

namespace Diagram {

namespace {


constexpr std::size_t LargeDiagram = 200;

std::string Name(int id)
{
    std::string name(1, 'n');
    return name += std::to_string(id);
}

// Which ids are drawn: the diagram's nodes, less the 0 terminal with NOZERO
// (unless it is the whole diagram).
class Shown {
public:
    Shown(const Diagram &diagram, bool noZero) : shown_(diagram.nodes.size() + 2, false)
    {
        for (const Node &node : diagram.nodes) shown_[static_cast<std::size_t>(node.id)] = true;
        if (noZero && diagram.nodes.size() > 1) shown_[0] = false;
    }
    bool operator()(int id) const { return id >= 0 && static_cast<std::size_t>(id) < shown_.size() && shown_[static_cast<std::size_t>(id)]; }

private:
    std::vector<bool> shown_;
};

// The variables that have nodes, top row first.
std::string Rows(const Diagram &diagram)
{
    std::string rows;
    for (const char v : diagram.order)
        if (std::any_of(diagram.nodes.begin(), diagram.nodes.end(), [v](const Node &n) { return n.variable == v; }))
            rows += v;
    return rows;
}

// Graphviz's library is not reentrant: one layout at a time.
std::mutex &GraphvizLock()
{
    static std::mutex lock;
    return lock;
}

int Silent(char *) { return 0; } // Graphviz's warnings are not the user's business

// What the library allocates for one layout, freed in reverse order.
class Graphviz {
public:
    explicit Graphviz(const std::string &dot) : lock_(GraphvizLock())
    {
        static const lt_symlist_t builtins[] = {
            {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
            {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
            {nullptr, nullptr},
        };
        agseterr(AGMAX);
        agseterrf(Silent);
        context_ = gvContextPlugins(builtins, 0);
        graph_ = agmemread(dot.c_str());
        if (!graph_ || gvLayout(context_, graph_, "dot") != 0) {
            Free();
            throw Refused("The diagram could not be laid out");
        }
        laidOut_ = true;
    }
    ~Graphviz() { Free(); }
    Graphviz(const Graphviz &) = delete;
    Graphviz &operator=(const Graphviz &) = delete;

    std::string Svg()
    {
        char *data = nullptr;
        unsigned int length = 0;
        if (gvRenderData(context_, graph_, "svg", &data, &length) != 0 || !data)
            throw Refused("The diagram could not be drawn");
        std::string svg(data, length);
        gvFreeRenderData(data);
        return svg;
    }

    // Node NAME's box in Graphviz's points, y up: centre and size.
    bool Box(const std::string &name, double &x, double &y, double &width, double &height) const
    {
        Agnode_t *node = agnode(graph_, const_cast<char *>(name.c_str()), 0);
        if (!node) return false;
        x = ND_coord(node).x;
        y = ND_coord(node).y;
        width = ND_width(node) * 72;
        height = ND_height(node) * 72;
        return true;
    }

private:
    void Free()
    {
        if (laidOut_) gvFreeLayout(context_, graph_);
        if (graph_) agclose(graph_);
        if (context_) gvFreeContext(context_);
        laidOut_ = false;
        graph_ = nullptr;
        context_ = nullptr;
    }

    std::lock_guard<std::mutex> lock_;
    GVC_t *context_ = nullptr;
    Agraph_t *graph_ = nullptr;
    bool laidOut_ = false;
};

// The SVG's page and the shift from Graphviz's points (y up) to it.
struct Frame {
    double width = 0, height = 0, dx = 0, dy = 0;
};

Frame FrameOf(const std::string &svg)
{
    Frame frame;
    double x0 = 0, y0 = 0;
    if (const std::size_t at = svg.find("viewBox=\""); at != std::string::npos)
        std::sscanf(svg.c_str() + at, "viewBox=\"%lf %lf %lf %lf", &x0, &y0, &frame.width, &frame.height);
    if (const std::size_t at = svg.find("translate("); at != std::string::npos)
        std::sscanf(svg.c_str() + at, "translate(%lf %lf", &frame.dx, &frame.dy);
    return frame;
}

} // namespace

std::string Dot(const Diagram &diagram, bool noZero)
{
    std::ostringstream dot;
    // Past a few hundred nodes Graphviz's crossing minimisation and placement
    // take seconds: they are cut short there (651 nodes of a random formula:
    // 1.6 s before, 0.4 s after).
    const bool large = diagram.NodeCount() > LargeDiagram;
    dot << "digraph bdd {\n"
        << "  graph [ordering=out, nodesep=0.3, ranksep=0.4, pad=0.1"
        << (large ? ", mclimit=0.1, nslimit=1, nslimit1=1];\n" : "];\n")
        << "  node [shape=circle, fixedsize=true, width=0.4, height=0.4, fontname=\"Helvetica\", fontsize=14];\n"
           "  edge [arrowsize=0.6];\n";
    const std::string rows = Rows(diagram);
    const Shown shown(diagram, noZero);
    // One row per variable in the order, the terminals below: a column of
    // invisible marks, one on each row, holds the rows apart.
    for (std::size_t r = 0; r <= rows.size(); ++r) {
        dot << "  { rank=same; r" << r << " [style=invis, shape=point, width=0.01, height=0.01];";
        const char variable = r < rows.size() ? rows[r] : 0;
        for (const Node &node : diagram.nodes)
            if (node.variable == variable && shown(node.id)) dot << " n" << node.id << ';';
        dot << " }\n";
    }
    for (std::size_t r = 0; r < rows.size(); ++r) dot << "  r" << r << " -> r" << r + 1 << " [style=invis];\n";
    for (const Node &node : diagram.nodes) {
        if (!shown(node.id)) continue;
        if (node.variable)
            dot << "  n" << node.id << " [label=\"" << node.variable << "\"];\n";
        else
            dot << "  n" << node.id << " [label=\"" << node.id << "\", shape=box, width=0.35, height=0.35];\n";
    }
    for (const Node &node : diagram.nodes) { // the low edge first: it is drawn on the left
        if (!shown(node.id)) continue;
        if (shown(node.low)) dot << "  n" << node.id << " -> n" << node.low << " [style=dashed];\n";
        if (shown(node.high)) dot << "  n" << node.id << " -> n" << node.high << ";\n";
    }
    dot << "}\n";
    return dot.str();
}

Layout Lay(const Diagram &diagram, bool noZero)
{
    if (diagram.NodeCount() > MaxDrawnNodes)
        throw Refused("The diagram has " + GroupedCount(diagram.NodeCount()) + " nodes; at most " + GroupedCount(MaxDrawnNodes)
                      + " are drawn");
    Graphviz graphviz(Dot(diagram, noZero));
    const Shown shown(diagram, noZero);
    Layout layout;
    layout.svg = graphviz.Svg();
    const Frame frame = FrameOf(layout.svg);
    layout.width = frame.width;
    layout.height = frame.height;
    for (const Node &node : diagram.nodes) {
        double x = 0, y = 0, width = 0, height = 0;
        if (!shown(node.id) || !graphviz.Box(Name(node.id), x, y, width, height)) continue;
        layout.nodes.push_back({node.id, x + frame.dx - width / 2, frame.dy - y - height / 2, width, height});
    }
    return layout;
}

} // namespace Diagram
