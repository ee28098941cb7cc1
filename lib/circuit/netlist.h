// A gate circuit as a value: the inputs (one per variable), the gates in an
// order where every gate reads only the inputs and the gates before it, and
// the named outputs. Every builder, prover, writer and drawing of circuits
// works on this one type.
//
// Signals are numbered: signal i < variables.size() is input variable i;
// signal variables.size() + g is the output of gate g.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Circuit {

// A one-input Nand or Nor is an inverter of that gate family; Not is the
// inverter of and-or circuits.
enum class GateType : std::uint8_t { Not, And, Or, Nand, Nor, Xor, Xnor };

struct Pin {
    int signal = 0;
    bool inverted = false; // a bubble on this input (implication as an OR)
    friend bool operator==(const Pin &, const Pin &) = default;
};

struct Gate {
    GateType type = GateType::And;
    std::vector<Pin> inputs; // Not: exactly one; the others: one or more
    friend bool operator==(const Gate &, const Gate &) = default;
};

struct Output {
    std::string name;
    int signal = -1;               // the signal it shows, or -1 for a constant
    std::optional<bool> constant;  // set exactly when signal is -1
    friend bool operator==(const Output &, const Output &) = default;
};

struct Netlist {
    std::string variables; // one character of the alphabet each, no repeats
    std::vector<Gate> gates;
    std::vector<Output> outputs;

    int Inputs() const { return static_cast<int>(variables.size()); }
    int SignalOfGate(std::size_t gate) const { return Inputs() + static_cast<int>(gate); }
    friend bool operator==(const Netlist &, const Netlist &) = default;
};

// "NOT", "AND", "OR", "NAND", "NOR", "XOR", "XNOR".
const char *GateName(GateType type);

} // namespace Circuit
