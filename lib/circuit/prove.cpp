#include "gates.h"

#include "solve/solve.h"

#include <algorithm>
#include <limits>

namespace Circuit {

namespace {

// Past this many characters an output's formula is not given to the solver;
// a circuit that shares signals (an XOR of NAND gates reads each input
// twice) may have a formula far longer than itself.
constexpr std::uint64_t MaxProofText = 1 << 20;

// BEFORE, TEXT and AFTER joined (appended, as GCC 12 warns of a literal
// added to a string in front).
std::string Around(std::string_view before, std::string_view text, std::string_view after)
{
    std::string joined;
    joined.reserve(before.size() + text.size() + after.size());
    joined += before;
    joined += text;
    joined += after;
    return joined;
}

std::string ConstantText(std::string_view variables, bool value)
{
    if (variables.empty()) return value ? "!!" : "!";
    return std::string{variables[0], value ? '|' : '&', '!', variables[0]};
}

// The signals that output OUTPUT depends on.
std::vector<bool> Cone(const Netlist &netlist, std::size_t output)
{
    std::vector<bool> in(static_cast<std::size_t>(netlist.Inputs()) + netlist.gates.size(), false);
    const int top = netlist.outputs[output].signal;
    if (top >= 0) in[static_cast<std::size_t>(top)] = true;
    for (std::size_t g = netlist.gates.size(); g-- > 0;)
        if (in[static_cast<std::size_t>(netlist.SignalOfGate(g))])
            for (const Pin &pin : netlist.gates[g].inputs) in[static_cast<std::size_t>(pin.signal)] = true;
    return in;
}

// The length of every signal's text in the output's cone, saturated.
std::uint64_t FormulaSize(const Netlist &netlist, std::size_t output)
{
    const Output &out = netlist.outputs[output];
    if (out.signal < 0) return 4;
    constexpr std::uint64_t Cap = std::numeric_limits<std::uint64_t>::max() / 4;
    const std::vector<bool> cone = Cone(netlist, output);
    std::vector<std::uint64_t> size(cone.size(), 1);
    std::vector<bool> atomic(cone.size(), true);
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const auto s = static_cast<std::size_t>(netlist.SignalOfGate(g));
        if (!cone[s]) continue;
        const Gate &gate = netlist.gates[g];
        std::uint64_t total = 3; // an outer "!(...)" at most
        for (const Pin &pin : gate.inputs) {
            const auto in = static_cast<std::size_t>(pin.signal);
            total = std::min(Cap, total + size[in] + (atomic[in] ? 0 : 2) + 2);
        }
        size[s] = total;
        atomic[s] = gate.inputs.size() == 1 || gate.type == GateType::Nand || gate.type == GateType::Nor
                    || gate.type == GateType::Xnor;
    }
    return size[static_cast<std::size_t>(out.signal)];
}

// How a gate is written: its operands, each an atom (a variable, a
// negation, a bracket), between PREFIX and SUFFIX and joined by SEPARATOR;
// ATOMIC when the whole needs no brackets as an operand.
struct Parts {
    const char *prefix = "";
    const char *separator = "";
    const char *suffix = "";
    bool atomic = true;
};

Parts PartsOf(const Gate &gate)
{
    const bool negated = gate.type == GateType::Not || gate.type == GateType::Nand || gate.type == GateType::Nor
                         || gate.type == GateType::Xnor;
    const char *op = gate.type == GateType::And || gate.type == GateType::Nand ? "&"
                     : gate.type == GateType::Or || gate.type == GateType::Nor ? "|"
                                                                                : "+";
    if (gate.inputs.size() == 1) return {negated ? "!" : "", "", "", true};
    if (negated) return {"!(", op, ")", true};
    return {"", op, "", false};
}

// Writes the text of SIGNAL into OUT without recursion and without keeping
// the texts of its parts: a shared signal is written again where it is read.
void WriteSignal(const Netlist &netlist, int signal, std::string &out)
{
    struct Task {
        enum class Kind { Text, Operand, Body } kind;
        const char *text = "";
        Pin pin{};
    };
    const int n = netlist.Inputs();
    const auto gateOf = [&](int s) -> const Gate & { return netlist.gates[static_cast<std::size_t>(s - n)]; };
    std::vector<Task> tasks{{Task::Kind::Body, "", {signal, false}}};
    while (!tasks.empty()) {
        const Task task = tasks.back();
        tasks.pop_back();
        const int s = task.pin.signal;
        if (task.kind == Task::Kind::Text) {
            out += task.text;
        } else if (task.kind == Task::Kind::Operand) {
            if (task.pin.inverted) out += '!';
            if (s < n || PartsOf(gateOf(s)).atomic) {
                tasks.push_back({Task::Kind::Body, "", {s, false}});
            } else {
                tasks.push_back({Task::Kind::Text, ")", {}});
                tasks.push_back({Task::Kind::Body, "", {s, false}});
                tasks.push_back({Task::Kind::Text, "(", {}});
            }
        } else if (s < n) {
            out += netlist.variables[static_cast<std::size_t>(s)];
        } else {
            const Gate &gate = gateOf(s);
            const Parts parts = PartsOf(gate);
            tasks.push_back({Task::Kind::Text, parts.suffix, {}});
            for (std::size_t i = gate.inputs.size(); i-- > 0;) {
                tasks.push_back({Task::Kind::Operand, "", gate.inputs[i]});
                if (i > 0) tasks.push_back({Task::Kind::Text, parts.separator, {}});
            }
            tasks.push_back({Task::Kind::Text, parts.prefix, {}});
        }
    }
}

Solve::Limits LimitsOf(const Options &options)
{
    Solve::Limits limits;
    limits.stop = options.stop;
    return limits;
}

// The bits of rows [first, first + 64 * words) of every signal, bit-sliced
// (first a multiple of 64; row k has variable i false when bit n-1-i of k is
// set, as in the truth table).
std::vector<std::uint64_t> Simulate(const Netlist &netlist, std::uint64_t first, std::size_t words)
{
    const int n = netlist.Inputs();
    std::vector<std::uint64_t> bits((static_cast<std::size_t>(n) + netlist.gates.size()) * words);
    static constexpr std::uint64_t Low[6] = {0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
                                             0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF};
    for (int i = 0; i < n; ++i) {
        const int bit = n - 1 - i;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t word = first / 64 + w;
            bits[static_cast<std::size_t>(i) * words + w] =
                bit < 6 ? Low[bit] : (((word >> (bit - 6)) & 1) ? 0 : ~std::uint64_t{0});
        }
    }
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        std::uint64_t *out = bits.data() + static_cast<std::size_t>(netlist.SignalOfGate(g)) * words;
        for (std::size_t w = 0; w < words; ++w) {
            const bool conjunction = gate.type == GateType::And || gate.type == GateType::Nand;
            std::uint64_t v = conjunction ? ~std::uint64_t{0} : 0;
            for (const Pin &pin : gate.inputs) {
                std::uint64_t x = bits[static_cast<std::size_t>(pin.signal) * words + w];
                if (pin.inverted) x = ~x;
                v = conjunction ? v & x : gate.type == GateType::Xor || gate.type == GateType::Xnor ? v ^ x : v | x;
            }
            const bool negated = gate.type == GateType::Not || gate.type == GateType::Nand
                                 || gate.type == GateType::Nor || gate.type == GateType::Xnor;
            out[w] = negated ? ~v : v;
        }
    }
    return bits;
}

// The whole table of the netlist's output against the formula's, block by
// block, for a circuit whose formula is too long for the solver.
void SimulateAgainst(const Netlist &netlist, const TableEngine &source, const Options &options)
{
    constexpr std::size_t Words = 64;
    const std::uint64_t rows = source.RowCount();
    const Output &output = netlist.outputs.front();
    std::vector<std::uint64_t> expected(Words);
    for (std::uint64_t first = 0; first < rows; first += 64 * Words) {
        if (options.stop && options.stop->load()) throw Minimise::Cancelled();
        const std::uint64_t count = std::min<std::uint64_t>(64 * Words, rows - first);
        const std::size_t words = static_cast<std::size_t>((count + 63) / 64);
        source.Compute(first, count, expected.data());
        const std::vector<std::uint64_t> bits = Simulate(netlist, first, words);
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t valid = count - 64 * w >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count - 64 * w)) - 1;
            const std::uint64_t got = bits[static_cast<std::size_t>(output.signal) * words + w];
            if ((got ^ expected[w]) & valid)
                throw std::logic_error("circuit: output " + output.name + " differs from its formula");
        }
    }
}

// A sum of cubes in the formula syntax, in brackets.
std::string CubesText(const std::vector<Minimise::Term> &cubes, const std::string &variables)
{
    Minimise::Cover cover;
    cover.terms = cubes;
    if (cubes.empty()) cover.constant = false;
    if (std::any_of(cubes.begin(), cubes.end(), [](const Minimise::Term &t) { return t.mask == 0; }))
        cover.constant = true;
    return Around("(", Minimise::Text(cover, variables), ")");
}

} // namespace

std::string OutputFormula(const Netlist &netlist, std::size_t output)
{
    const Output &out = netlist.outputs.at(output);
    if (out.signal < 0) return ConstantText(netlist.variables, out.constant.value_or(false));
    std::string text;
    WriteSignal(netlist, out.signal, text);
    return text;
}

namespace Detail {

void ProveFormula(const Netlist &netlist, std::string_view formula, const Options &options)
{
    const TableEngine source(formula, netlist.variables);
    if (netlist.outputs.size() != 1 || !source.Ok()) throw std::logic_error("circuit: one output of a formula");
    const std::uint64_t size = FormulaSize(netlist, 0);
    if (size > MaxProofText) {
        if (netlist.Inputs() > Minimise::TableVariables)
            throw Refused("the circuit is too large to prove: its formula would pass " + std::to_string(MaxProofText)
                          + " characters (gates that read a signal twice, as an XOR of NAND or NOR gates does, repeat"
                            " it), and past " + std::to_string(Minimise::TableVariables)
                          + " variables its table is not walked");
        SimulateAgainst(netlist, source, options);
        return;
    }
    const TableEngine circuit(OutputFormula(netlist, 0), netlist.variables);
    if (!circuit.Ok()) throw std::logic_error("circuit: its formula does not compile: " + circuit.Error());
    try {
        const Solve::Comparison comparison = Solve::Compare(source, circuit, LimitsOf(options));
        if (comparison.relation != Solve::Relation::Equivalent)
            throw std::logic_error("circuit: output " + netlist.outputs[0].name + " differs from its formula at "
                                   + Solve::RowText(source, comparison.firstDifference.value_or(0)));
    } catch (const Solve::Cancelled &) {
        throw Minimise::Cancelled();
    }
}

// Each output is false on no row that must be true and true on no row that
// must be false: the rows of its ones and zeros, and the rows listed nowhere
// as its rest says.
void ProveDesign(const Netlist &netlist, const Minimise::Design &design, const Options &options)
{
    const std::string &variables = design.variables;
    if (netlist.outputs.size() != design.outputs.size() || netlist.variables != variables)
        throw std::logic_error("circuit: not the design's outputs");
    for (std::size_t o = 0; o < design.outputs.size(); ++o) {
        const Minimise::OutputSpec &spec = design.outputs[o];
        if (FormulaSize(netlist, o) > MaxProofText)
            throw Refused("the circuit is too large to prove: output " + spec.name + "'s formula is too long");
        const std::string c = Around("(", OutputFormula(netlist, o), ")");
        const std::string ones = CubesText(spec.ones, variables), zeros = CubesText(spec.zeros, variables);
        const std::string cares = "!(" + zeros + "|" + CubesText(spec.dontCares, variables) + ")";
        const std::string mustOne = spec.rest == Minimise::Rest::One ? "(" + ones + "|" + cares + ")" : ones;
        const std::string others = "!(" + ones + "|" + CubesText(spec.dontCares, variables) + ")";
        const std::string mustZero = spec.rest == Minimise::Rest::Zero ? "(" + zeros + "|" + others + ")" : zeros;
        const TableEngine fault(mustOne + "&!" + c + "|" + mustZero + "&" + c, variables);
        if (!fault.Ok()) throw std::logic_error("circuit: the check does not compile: " + fault.Error());
        try {
            const Solve::Verdict verdict = Solve::Judge(fault, LimitsOf(options));
            if (verdict.firstTrue)
                throw std::logic_error("circuit: output " + spec.name + " differs from its rows at "
                                       + Solve::RowText(fault, *verdict.firstTrue));
        } catch (const Solve::Cancelled &) {
            throw Minimise::Cancelled();
        }
    }
}

} // namespace Detail

} // namespace Circuit
