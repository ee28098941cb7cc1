// The circuit builders' own tools (not for other folders): a builder that
// shares every gate it is asked for twice (an inverter per signal, a product
// per set of literals), values that may be constants while a formula is
// walked, and the rewriting passes: gates split to a fan-in, and an and-or
// circuit mapped into NAND or NOR gates alone. Every pass returns a netlist
// in which each gate reads only earlier signals and no gate is unused.
#pragma once

#include "circuit/circuit.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Circuit::Detail {

// A signal, or a constant (a stray operand read as true, a constant output).
struct Value {
    int signal = -1;
    std::optional<bool> constant;
    static Value Of(int s) { return {s, std::nullopt}; }
    static Value Const(bool c) { return {-1, c}; }
};

class Builder {
public:
    explicit Builder(std::string variables);

    int Inputs() const { return static_cast<int>(net_.variables.size()); }
    // The gate of TYPE on INPUTS, built once: asked again (its inputs in any
    // order, for the gates where order does not matter) it is the same signal.
    int Gate(GateType type, std::vector<Pin> inputs);
    int Gate(GateType type, const std::vector<int> &signals);
    // The NOT of a signal; the input of a NOT gate when SIGNAL is one.
    int Not(int signal);
    // The gate that drives SIGNAL, or null for an input.
    const Circuit::Gate *Driver(int signal) const;

    // An AND or OR of values, the constants folded away.
    Value Join(GateType type, const std::vector<Value> &values);
    Value Negated(Value value);

    void Output(std::string name, Value value);
    // The netlist without the gates no output needs.
    Netlist Take() const;

private:
    Netlist net_;
    std::map<std::tuple<GateType, std::vector<std::pair<int, bool>>>, int> made_;
};

// A literal of variable I, through the shared inverter when negative.
int Literal(Builder &builder, int i, bool positive);

// Every AND/OR/NAND/NOR of more than FANIN inputs as a balanced tree of
// gates of at most FANIN inputs (FANIN >= 2). Only AND and OR are wider than
// two in the circuits this is given.
Netlist SplitFanIn(const Netlist &netlist, int fanIn);

// An and-or circuit (NOT, AND, OR, XOR, XNOR, inverted pins) as NAND gates
// only or NOR gates only; an inverter is a one-input gate of that type.
Netlist MapInto(const Netlist &netlist, GateSet gates);

// The netlist of an and-or circuit in the gate set and fan-in asked for.
Netlist Finished(const Netlist &netlist, const Options &options);

// Raises std::logic_error unless the netlist's output I is the source's
// function: FORMULA (over the netlist's variables) or the design's output.
// Raises Minimise::Cancelled when the stop flag is set, Refused when the
// netlist is too large to prove.
void ProveFormula(const Netlist &netlist, std::string_view formula, const Options &options);
void ProveDesign(const Netlist &netlist, const Minimise::Design &design, const Options &options);

} // namespace Circuit::Detail
