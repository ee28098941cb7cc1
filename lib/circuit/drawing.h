// The picture of a circuit: left to right, the inputs (and their shared
// inverters) as labelled rails on the left, the gates in columns by level,
// the outputs labelled on the right; wires orthogonal, a dot at every
// junction, no wire through a gate, crossings only where there is no dot.
// ANSI (distinctive shapes) or IEC (rectangles with &, ≥1, =1) symbols.
// The layout is a value; SVG and TikZ (circuitikz) are written from it, and
// ReadBack rebuilds the netlist from the drawn geometry alone (wire end
// points meeting pins), so tests can prove the picture shows the netlist.
#pragma once

#include "circuit/netlist.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <optional>

namespace Circuit {

enum class Symbols { Ansi, Iec };
std::optional<Symbols> SymbolsNamed(std::string_view name); // "ansi", "iec"

// Past this many gates a circuit is not drawn.
inline constexpr std::size_t MaxDrawnGates = 2000;

class TooLargeToDraw : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises TooLargeToDraw ("the circuit has 2,345 gates; at most 2,000 are drawn").
std::string Svg(const Netlist &netlist, Symbols symbols);
std::string Tikz(const Netlist &netlist, Symbols symbols);

} // namespace Circuit
