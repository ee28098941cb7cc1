// Reduced ordered binary decision diagrams of formulas, for people to see:
// built with BuDDy in a chosen variable order, laid out by Graphviz's
// library (one row per variable, low edges dashed, high edges solid,
// terminals 0 and 1 at the bottom) and written as SVG or DOT. The layout is a
// value with every node's place, so a window can answer hovers and clicks.
//
// Orders: the variables in order of first occurrence (the default), one the
// user gives (a permutation of the variables), the best (fewest nodes; exact
// up to BestExactVariables by dynamic programming over subsets of the
// variables) or BuDDy's sifting. Node counts include the terminals shown.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Diagram {

enum class OrderKind { Written, Given, Best, Sift };

inline constexpr int BestExactVariables = 12;
// Past this many nodes a diagram is not drawn (its count is still told).
inline constexpr std::size_t MaxDrawnNodes = 1000;

struct Options {
    OrderKind order = OrderKind::Written;
    std::string given;        // for Given: a permutation of the formula's variables
    bool noZero = false;      // leave the 0 terminal and the edges to it out
    const std::atomic<bool> *stop = nullptr; // set to cancel: raises Cancelled
};

class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};
// A request refused with a message for the user: an order that is no
// permutation, a diagram past MaxDrawnNodes ("the diagram has 5,000 nodes; at
// most 2,000 are drawn").
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Node {
    int id = 0;               // 0 and 1 are the terminals
    char variable = 0;        // 0 for a terminal
    int low = -1, high = -1;  // the children's ids (-1 for a terminal)
    std::size_t size = 0;     // nodes of the subfunction rooted here, terminals shown included
                              // (0 in a diagram of more than MaxDrawnNodes)
};

struct Diagram {
    std::string order;        // the variable order used, top row first
    bool orderExact = false;  // Best: proven the fewest nodes
    std::vector<Node> nodes;  // the root last; terminals first. Built with noZero, the 0
                              // terminal is left out (unless it is the whole diagram),
                              // while the edges to it keep its id 0
    std::size_t NodeCount() const { return nodes.size(); }
};

// FORMULA must pass the checker. Raises Refused, Cancelled.
Diagram Build(std::string_view formula, const Options &options);
// The node count (terminals included) of FORMULA in ORDER (empty: the order
// of first occurrence), without a drawing. Raises Refused.
std::size_t CountNodes(std::string_view formula, std::string_view order, bool noZero = false);

struct Placed {
    int id = 0;
    double x = 0, y = 0, width = 0, height = 0; // the node's box, in points, y down
};
struct Layout {
    double width = 0, height = 0;
    std::vector<Placed> nodes;
    std::string svg;
};

// Raises Refused past MaxDrawnNodes.
Layout Lay(const Diagram &diagram, bool noZero = false);
std::string Dot(const Diagram &diagram, bool noZero = false);

} // namespace Diagram
