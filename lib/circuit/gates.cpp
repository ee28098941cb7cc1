/*
 * Builds gate netlists in which a repeated request yields the same gate, and rewrites them to a
 * fan-in limit or into a single gate family. The rewriting passes share one shape: a fresh Builder
 * on the same variables, the old gates visited in order, and a record from each old signal to its
 * new one, filled in before a later gate looks it up. Rewriting can leave gates that no output
 * reads, so each pass ends in Take, which drops them and renumbers the rest.
 */
#include "gates.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Circuit::Detail {

namespace {

bool Commutative(GateType type)
{
    return type != GateType::Not;
}

} // namespace

Builder::Builder(std::string variables)
{
    net_.variables = std::move(variables);
}

int Builder::Gate(GateType type, std::vector<Pin> inputs)
{
    std::vector<std::pair<int, bool>> key;
    for (const Pin &pin : inputs) key.emplace_back(pin.signal, pin.inverted);
    // Only the key is sorted; the stored gate keeps its pins in the order first asked for. After
    // AND(a, b), a request for AND(b, a) finds the same entry and returns the earlier signal.
    if (Commutative(type)) std::sort(key.begin(), key.end());
    const auto [at, made] = made_.try_emplace({type, std::move(key)}, 0);
    if (made) {
        net_.gates.push_back({type, std::move(inputs)});
        at->second = net_.SignalOfGate(net_.gates.size() - 1);
    }
    return at->second;
}

int Builder::Gate(GateType type, const std::vector<int> &signals)
{
    std::vector<Pin> pins;
    for (int s : signals) pins.push_back({s, false});
    return Gate(type, std::move(pins));
}

const Circuit::Gate *Builder::Driver(int signal) const
{
    // The pointer goes into the gate vector, so adding a gate may invalidate it. Not reads what it
    // needs from it before any gate is made.
    return signal < Inputs() ? nullptr : &net_.gates[static_cast<std::size_t>(signal - Inputs())];
}

int Builder::Not(int signal)
{
    if (const Circuit::Gate *driver = Driver(signal); driver && driver->type == GateType::Not)
        return driver->inputs.front().signal;
    return Gate(GateType::Not, std::vector<Pin>{{signal, false}});
}

// Neutral constants and repeated signals are dropped, so OR(a, false, a) is just a and makes no
// gate. Signals are compared by number only: a signal and its NOT stay two operands of a real
// gate.
Value Builder::Join(GateType type, const std::vector<Value> &values)
{
    const bool absorbing = type == GateType::Or; // true absorbs an OR, false an AND
    std::vector<int> signals;
    for (const Value &v : values) {
        if (v.constant) {
            if (*v.constant == absorbing) return Value::Const(absorbing);
        } else if (std::find(signals.begin(), signals.end(), v.signal) == signals.end()) {
            signals.push_back(v.signal);
        }
    }
    // With nothing left, the result is the neutral value: true for an AND, false for an OR.
    if (signals.empty()) return Value::Const(!absorbing);
    if (signals.size() == 1) return Value::Of(signals.front());
    return Value::Of(Gate(type, signals));
}

Value Builder::Negated(Value value)
{
    if (value.constant) return Value::Const(!*value.constant);
    return Value::Of(Not(value.signal));
}

void Builder::Output(std::string name, Value value)
{
    // A constant is stored with signal -1 whatever the value carried, which keeps the rule that
    // exactly one of the two is set.
    net_.outputs.push_back({std::move(name), value.constant ? -1 : value.signal, value.constant});
}

Netlist Builder::Take() const
{
    const int n = Inputs();
    std::vector<bool> needed(net_.gates.size(), false);
    for (const Circuit::Output &output : net_.outputs)
        if (output.signal >= n) needed[static_cast<std::size_t>(output.signal - n)] = true;
    // Gates read only earlier signals, so going backwards settles whether a gate is needed before
    // its own inputs are marked, and one pass is enough.
    for (std::size_t g = net_.gates.size(); g-- > 0;)
        if (needed[g])
            for (const Pin &pin : net_.gates[g].inputs)
                if (pin.signal >= n) needed[static_cast<std::size_t>(pin.signal - n)] = true;
    Netlist out;
    out.variables = net_.variables;
    std::vector<int> renamed(net_.gates.size(), -1);
    // Inputs keep their numbers even when nothing reads them; gates close up over the dropped
    // ones. With two variables and gate 0 unused, gate 1 moves from signal 3 to signal 2.
    const auto map = [&](int s) { return s < n ? s : renamed[static_cast<std::size_t>(s - n)]; };
    for (std::size_t g = 0; g < net_.gates.size(); ++g) {
        if (!needed[g]) continue;
        Circuit::Gate gate = net_.gates[g];
        for (Pin &pin : gate.inputs) pin.signal = map(pin.signal);
        out.gates.push_back(std::move(gate));
        renamed[g] = out.SignalOfGate(out.gates.size() - 1);
    }
    for (Circuit::Output output : net_.outputs) {
        if (output.signal >= 0) output.signal = map(output.signal);
        out.outputs.push_back(std::move(output));
    }
    return out;
}

int Literal(Builder &builder, int i, bool positive)
{
    return positive ? i : builder.Not(i);
}

Netlist SplitFanIn(const Netlist &netlist, int fanIn)
{
    Builder builder(netlist.variables);
    const int n = netlist.Inputs();
    std::vector<int> signal(static_cast<std::size_t>(n) + netlist.gates.size());
    std::vector<int> level(static_cast<std::size_t>(n), 0); // by the new signals
    for (int i = 0; i < n; ++i) signal[static_cast<std::size_t>(i)] = i;
    const auto levelOf = [&](int s) {
        return static_cast<std::size_t>(s) < level.size() ? level[static_cast<std::size_t>(s)] : 0;
    };
    // Makes a gate and records its depth, one more than its deepest input. The builder may return
    // a gate it already has; its inputs are the same, so the depth written again is the same.
    const auto make = [&](GateType type, std::vector<Pin> pins) {
        int deepest = 0;
        for (const Pin &pin : pins) deepest = std::max(deepest, levelOf(pin.signal));
        const auto s = static_cast<std::size_t>(builder.Gate(type, std::move(pins)));
        if (s >= level.size()) level.resize(s + 1, 0);
        level[s] = deepest + 1;
        return static_cast<int>(s);
    };
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        std::vector<Pin> pins = gate.inputs;
        for (Pin &pin : pins) pin.signal = signal[static_cast<std::size_t>(pin.signal)];
        // Only AND and OR can be regrouped this way; other types keep their width. Each round
        // replaces FANIN pins by one: ten inputs at a fan-in of 4 go to 7, then 4, giving three
        // gates in all. A fan-in of 1 would never shrink the list, hence the lower bound of 2.
        const bool wide = gate.type == GateType::And || gate.type == GateType::Or;
        // The shallowest signals are joined first, so the tree is as shallow
        // as it can be and every gate but the last takes FANIN inputs.
        while (wide && static_cast<int>(pins.size()) > fanIn) {
            std::stable_sort(pins.begin(), pins.end(),
                             [&](const Pin &a, const Pin &b) { return levelOf(a.signal) < levelOf(b.signal); });
            std::vector<Pin> group(pins.begin(), pins.begin() + fanIn);
            pins.erase(pins.begin(), pins.begin() + fanIn);
            // The group's bubbles stay on its own gate, so the joined signal comes back as a plain
            // pin.
            pins.push_back({make(gate.type, std::move(group)), false});
        }
        signal[static_cast<std::size_t>(n) + g] = make(gate.type, std::move(pins));
    }
    for (const Output &output : netlist.outputs)
        builder.Output(output.name, output.constant ? Value::Const(*output.constant)
                                                    : Value::Of(signal[static_cast<std::size_t>(output.signal)]));
    return builder.Take();
}

namespace {

// The and-or circuit's signals in one gate family: each old signal's new
// signal in either polarity, made when first asked for (the other polarity
// through the family's shared inverter). A NOT only swaps the polarities.
class Mapping {
public:
    Mapping(const Netlist &old, GateSet gates) : builder_(old.variables), nand_(gates == GateSet::Nand)
    {
        const std::size_t signals = static_cast<std::size_t>(old.Inputs()) + old.gates.size();
        made_.resize(signals);
        base_.resize(signals);
        flip_.assign(signals, false);
        // An input exists only in its positive polarity at first; its inverter appears when Get is
        // asked for the negative.
        for (int i = 0; i < old.Inputs(); ++i) Set(i, true, i);
        for (std::size_t g = 0; g < old.gates.size(); ++g) Map(old.gates[g], old.SignalOfGate(g));
        for (const Output &output : old.outputs)
            builder_.Output(output.name, output.constant ? Value::Const(*output.constant)
                                                         : Value::Of(Get(output.signal, true)));
    }
    Netlist Take() const { return builder_.Take(); }

private:
    GateType Family() const { return nand_ ? GateType::Nand : GateType::Nor; }

    void Set(int s, bool positive, int to)
    {
        base_[static_cast<std::size_t>(s)] = s;
        made_[static_cast<std::size_t>(s)][positive] = to;
    }

    // Old signal S (or its complement) as a new signal.
    int Get(int s, bool positive)
    {
        const auto u = static_cast<std::size_t>(s);
        // A base is never itself an alias, since Map copies the base already resolved for the
        // NOT's input, so this recurses once at most. For b = NOT a, asking for b positive asks
        // for a negative.
        if (base_[u] != s) return Get(base_[u], positive != flip_[u]);
        std::array<std::optional<int>, 2> &made = made_[u];
        // Set has stored at least one polarity for every base, so the other one can be read here.
        // A one-input NAND or NOR inverts it.
        if (!made[positive]) made[positive] = builder_.Gate(Family(), std::vector<int>{*made[!positive]});
        return *made[positive];
    }

    std::vector<int> Inputs(const Gate &gate, bool positive)
    {
        std::vector<int> signals;
        for (const Pin &pin : gate.inputs) signals.push_back(Get(pin.signal, positive != pin.inverted));
        return signals;
    }

    // The exclusive or of two new signals in four gates of the family: it is
    // XOR with NAND gates and XNOR with NOR gates.
    int FourGate(int a, int b)
    {
        // With a = 1 and b = 0, NAND gives t = 1, then 0 and 1, and finally 1; NOR gives t = 0,
        // then 0 and 1, and finally 0.
        const GateType f = Family();
        const int t = builder_.Gate(f, std::vector<int>{a, b});
        return builder_.Gate(f, std::vector<int>{builder_.Gate(f, std::vector<int>{a, t}),
                                                 builder_.Gate(f, std::vector<int>{b, t})});
    }

    // Stores whichever polarity the family yields directly and leaves the other to Get. With NAND,
    // a AND b is held as its complement, which is just what an OR reading it asks for, so (a AND
    // b) OR (c AND d) takes three NAND gates and no inverter.
    void Map(const Gate &gate, int s)
    {
        const auto u = static_cast<std::size_t>(s);
        switch (gate.type) {
        case GateType::Not: {
            const Pin &in = gate.inputs.front();
            const auto v = static_cast<std::size_t>(in.signal);
            base_[u] = base_[v];
            flip_[u] = flip_[v] == in.inverted; // one inversion by the gate, one by a bubble
            return;
        }
        case GateType::And: // NAND(x) is !AND; NOR(!x) is AND
            Set(s, !nand_, builder_.Gate(Family(), Inputs(gate, nand_)));
            return;
        case GateType::Or: // NAND(!x) is OR; NOR(x) is !OR
            Set(s, nand_, builder_.Gate(Family(), Inputs(gate, !nand_)));
            return;
        case GateType::Xor:
        case GateType::Xnor: {
            const std::vector<int> in = Inputs(gate, true);
            // Four NAND gates keep the parity's polarity; four NOR gates
            // turn it, so no inverter is needed between them.
            int parity = in.front();
            bool positive = true; // whether PARITY is the XOR so far, or its complement
            for (std::size_t i = 1; i < in.size(); ++i) {
                parity = FourGate(parity, in[i]);
                if (!nand_) positive = !positive;
            }
            // With NOR gates, two inputs take one round and leave the complement, so an XOR is
            // stored as negative and an XNOR as positive. Three inputs turn it twice and an XOR is
            // positive again.
            Set(s, positive == (gate.type == GateType::Xor), parity);
            return;
        }
        default: throw std::logic_error("circuit: a NAND or NOR gate in an and-or circuit");
        }
    }

    Builder builder_;
    bool nand_;
    std::vector<std::array<std::optional<int>, 2>> made_; // [negative, positive]
    std::vector<int> base_;                               // the signal whose polarities stand for this one
    std::vector<bool> flip_;                              // whether this one is base's complement
};

} // namespace

Netlist MapInto(const Netlist &netlist, GateSet gates)
{
    return Mapping(netlist, gates).Take();
}

// Splitting comes first because it regroups only AND and OR, which mapping replaces. Mapping keeps
// each of those gates' widths and builds parities from gates of at most two inputs, so the limit
// still holds for them. A fan-in below 2 means no splitting.
Netlist Finished(const Netlist &netlist, const Options &options)
{
    Netlist split = options.fanIn >= 2 ? SplitFanIn(netlist, options.fanIn) : netlist;
    return options.gates == GateSet::AndOr ? split : MapInto(split, options.gates);
}

} // namespace Circuit::Detail
