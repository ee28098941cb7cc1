// The drawing's own tools (not for other folders): the outline of a gate's
// symbol inside its box, shared by the SVG and TikZ writers. A box's pins lie
// on its left edge and its output on its right; leads join them to the body.
#pragma once

#include "circuit/drawing_layout.h"

#include <string>
#include <vector>

namespace Circuit {

inline constexpr double BubbleR = 4;

// One step of an SVG path: M, H, V, L, Q, A or Z and its numbers.
struct PathStep {
    char command = 'Z';
    std::vector<double> numbers;
};

// A horizontal line of the symbol at height y.
struct Lead {
    double x1 = 0, x2 = 0, y = 0;
};

struct Shape {
    double left = 0, right = 0, top = 0, bottom = 0; // the body's bounds
    std::vector<Lead> leads;                         // each pin's, then the output's
    std::vector<PathStep> body;
    std::vector<PathStep> back; // the second curve of an exclusive or
    bool outputBubble = false;
    double bubbleX = 0, bubbleY = 0;
    std::string mark; // IEC: "&", "≥1", "=1", "1"
    double markX = 0, markY = 0;
};

Shape ShapeOf(const Part &gate, Symbols symbols);

} // namespace Circuit
