// The circuit builders: every form, gate set and fan-in on random formulas
// and random designs, each netlist simulated gate by gate here, row by row,
// against the formula core's evaluator or the design's rows (the builder's
// own proof is a separate check), and its shape held to the promises: the
// fan-in, the chosen gate types, one inverter per variable, no gate twice,
// no unused gate. Then the shapes of known circuits, the summary, and the
// refusals.
#include "circuit/circuit.h"
#include "circuit/gates.h"
#include "design_rows.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"
#include "random_formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Circuit::GateSet;
using Circuit::GateType;
using Circuit::Netlist;

// The values of every output for one assignment (VALUES[i] for variable i),
// gate by gate.
std::vector<bool> Outputs(const Netlist &net, const std::vector<bool> &values)
{
    std::vector<bool> signal(values);
    for (const Circuit::Gate &gate : net.gates) {
        std::vector<bool> in;
        for (const Circuit::Pin &pin : gate.inputs) in.push_back(signal[static_cast<std::size_t>(pin.signal)] != pin.inverted);
        const bool all = std::all_of(in.begin(), in.end(), [](bool b) { return b; });
        const bool any = std::any_of(in.begin(), in.end(), [](bool b) { return b; });
        const bool odd = std::count(in.begin(), in.end(), true) % 2 == 1;
        bool v = false;
        switch (gate.type) {
        case GateType::Not: v = !in.at(0); break;
        case GateType::And: v = all; break;
        case GateType::Or: v = any; break;
        case GateType::Nand: v = !all; break;
        case GateType::Nor: v = !any; break;
        case GateType::Xor: v = odd; break;
        case GateType::Xnor: v = !odd; break;
        }
        signal.push_back(v);
    }
    std::vector<bool> out;
    for (const Circuit::Output &o : net.outputs)
        out.push_back(o.constant ? *o.constant : signal[static_cast<std::size_t>(o.signal)]);
    return out;
}

// Variable i's value in minterm M of N variables (the first the highest bit).
std::vector<bool> Minterm(std::uint64_t m, int n)
{
    std::vector<bool> values;
    for (int i = 0; i < n; ++i) values.push_back((m >> (n - 1 - i)) & 1);
    return values;
}

// The promises every netlist keeps, whatever its form.
void ExpectShape(const Netlist &net, const Circuit::Options &options, const std::string &what)
{
    const int n = net.Inputs();
    std::set<std::pair<GateType, std::vector<std::pair<int, bool>>>> seen;
    std::vector<bool> used(static_cast<std::size_t>(n) + net.gates.size(), false);
    std::set<int> inverted; // the inputs with an inverter
    for (std::size_t g = 0; g < net.gates.size(); ++g) {
        const Circuit::Gate &gate = net.gates[g];
        const int self = net.SignalOfGate(g);
        ASSERT_FALSE(gate.inputs.empty()) << what;
        if (options.fanIn) {
            EXPECT_LE(static_cast<int>(gate.inputs.size()), options.fanIn) << what;
        }
        std::vector<std::pair<int, bool>> key;
        for (const Circuit::Pin &pin : gate.inputs) {
            EXPECT_LT(pin.signal, self) << what << ": a gate reads a later signal";
            used[static_cast<std::size_t>(pin.signal)] = true;
            key.emplace_back(pin.signal, pin.inverted);
            if (options.gates != GateSet::AndOr) {
                EXPECT_FALSE(pin.inverted) << what;
            }
        }
        std::sort(key.begin(), key.end());
        EXPECT_TRUE(seen.insert({gate.type, key}).second) << what << ": gate " << g << " is built twice";
        if (gate.inputs.size() == 1 && gate.inputs[0].signal < n
            && (gate.type == GateType::Not || gate.type == GateType::Nand || gate.type == GateType::Nor)) {
            EXPECT_TRUE(inverted.insert(gate.inputs[0].signal).second) << what << ": a second inverter";
        }
        switch (options.gates) {
        case GateSet::Nand: EXPECT_EQ(gate.type, GateType::Nand) << what; break;
        case GateSet::Nor: EXPECT_EQ(gate.type, GateType::Nor) << what; break;
        case GateSet::AndOr:
            EXPECT_TRUE(gate.type != GateType::Nand && gate.type != GateType::Nor) << what;
            if (options.form == Circuit::Form::SumOfProducts || options.form == Circuit::Form::ProductOfSums) {
                EXPECT_TRUE(gate.type != GateType::Xor && gate.type != GateType::Xnor) << what;
            }
        }
    }
    for (const Circuit::Output &o : net.outputs) {
        EXPECT_EQ(o.constant.has_value(), o.signal < 0) << what;
        if (o.signal >= 0) used[static_cast<std::size_t>(o.signal)] = true;
    }
    for (std::size_t g = 0; g < net.gates.size(); ++g)
        EXPECT_TRUE(used[static_cast<std::size_t>(net.SignalOfGate(g))]) << what << ": gate " << g << " is unused";
}

struct Choice {
    Circuit::Form form;
    GateSet gates;
    int fanIn;
};

std::vector<Choice> Choices(bool written)
{
    std::vector<Choice> all;
    for (Circuit::Form form : {Circuit::Form::Written, Circuit::Form::SumOfProducts, Circuit::Form::ProductOfSums,
                               Circuit::Form::Shortest})
        for (GateSet gates : {GateSet::AndOr, GateSet::Nand, GateSet::Nor})
            for (int fanIn : {0, 2, 3})
                if (written || form != Circuit::Form::Written) all.push_back({form, gates, fanIn});
    return all;
}

std::string Describe(const Choice &c)
{
    return std::string(Circuit::FormName(c.form)) + " " + Circuit::GateSetName(c.gates) + " fan-in "
           + std::to_string(c.fanIn);
}

TEST(CircuitBuild, RandomFormulasInEveryFormGateSetAndFanIn)
{
    const std::uint64_t seed = TestSeed();
    std::printf("seed %llu (ZORVANE_SEED repeats it)\n", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    for (int round = 0; round < 12; ++round) {
        const std::string formula = random.WellFormed(4, 2 + static_cast<int>(random.Pick(4)));
        const std::string variables = VariableList(formula);
        const int n = static_cast<int>(variables.size());
        for (const Choice &c : Choices(true)) {
            const std::string what = formula + " as " + Describe(c);
            Circuit::Options options;
            options.form = c.form;
            options.gates = c.gates;
            options.fanIn = c.fanIn;
            const Circuit::Built built = Circuit::FromFormula(formula, options);
            const Netlist &net = built.netlist;
            ASSERT_EQ(net.variables, variables) << what;
            ASSERT_EQ(net.outputs.size(), 1u);
            EXPECT_EQ(net.outputs[0].name, "F");
            ExpectShape(net, options, what);
            const CompiledFormula compiled(formula);
            for (std::uint64_t m = 0; m < (std::uint64_t{1} << n); ++m) {
                const std::vector<bool> values = Minterm(m, n);
                std::vector<TSymbolValue> valuation;
                for (int i = 0; i < n; ++i) valuation.push_back({variables[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]});
                ASSERT_EQ(Outputs(net, values)[0], compiled.Run(valuation)) << what << ", minterm " << m;
            }
        }
    }
}

// A design of N inputs and OUTPUTS outputs with random ones, zeros and
// don't-cares, each output's rest chosen at random.
Minimise::Design RandomDesign(RandomFormula &random, int n, int outputs)
{
    Minimise::Design design{std::string("abcdef").substr(0, static_cast<std::size_t>(n)), {}};
    for (int o = 0; o < outputs; ++o) {
        Minimise::OutputSpec spec;
        spec.name = std::string("f").append(std::to_string(o));
        spec.rest = static_cast<Minimise::Rest>(random.Pick(3));
        for (std::uint64_t m = 0; m < (std::uint64_t{1} << n); ++m) {
            switch (random.Pick(4)) {
            case 0: spec.ones.push_back(Minimise::MintermTerm(m, n)); break;
            case 1: spec.zeros.push_back(Minimise::MintermTerm(m, n)); break;
            case 2: spec.dontCares.push_back(Minimise::MintermTerm(m, n)); break;
            default: break; // the rest
            }
        }
        design.outputs.push_back(std::move(spec));
    }
    return design;
}

TEST(CircuitBuild, RandomDesignsInEveryFormGateSetAndFanIn)
{
    const std::uint64_t seed = TestSeed();
    std::printf("seed %llu (ZORVANE_SEED repeats it)\n", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    for (int round = 0; round < 8; ++round) {
        const int n = 2 + static_cast<int>(random.Pick(3));
        for (const Choice &c : Choices(false)) {
            const int outputs = c.form == Circuit::Form::Shortest ? 1 : 1 + static_cast<int>(random.Pick(3));
            const Minimise::Design design = RandomDesign(random, n, outputs);
            const std::string what = "round " + std::to_string(round) + " as " + Describe(c);
            Circuit::Options options;
            options.form = c.form;
            options.gates = c.gates;
            options.fanIn = c.fanIn;
            const Netlist net = Circuit::FromDesign(design, options).netlist;
            ExpectShape(net, options, what);
            ASSERT_EQ(net.outputs.size(), design.outputs.size());
            for (std::uint64_t m = 0; m < (std::uint64_t{1} << n); ++m) {
                const std::vector<bool> got = Outputs(net, Minterm(m, n));
                for (std::size_t o = 0; o < design.outputs.size(); ++o) {
                    EXPECT_EQ(net.outputs[o].name, design.outputs[o].name);
                    const char want = ValueAt(design.outputs[o], m, n);
                    if (want != '-') {
                        ASSERT_EQ(got[o], want == '1') << what << ", output " << o << ", minterm " << m;
                    }
                }
            }
        }
    }
}

Circuit::Options With(Circuit::Form form, GateSet gates = GateSet::AndOr, int fanIn = 0)
{
    Circuit::Options options;
    options.form = form;
    options.gates = gates;
    options.fanIn = fanIn;
    return options;
}

// The gates of each type, in one line ("2 AND, 1 OR").
std::string Census(const Netlist &net)
{
    std::map<GateType, int> count;
    for (const Circuit::Gate &gate : net.gates) ++count[gate.type];
    std::string text;
    for (const auto &[type, k] : count) text += (text.empty() ? "" : ", ") + std::to_string(k) + " " + Circuit::GateName(type);
    return text;
}

TEST(CircuitBuild, KnownShapes)
{
    using F = Circuit::Form;
    const struct {
        const char *formula;
        Circuit::Options options;
        const char *gates; // by type
        int levels;
    } cases[] = {
        {"a&b&c", With(F::Written), "1 AND", 1},                          // a chain is one gate
        {"a&b&c&d&e", With(F::Written, GateSet::AndOr, 2), "4 AND", 3},   // split to a balanced tree
        {"a&b&c&d&e", With(F::Written, GateSet::AndOr, 4), "2 AND", 2},
        {"a>b", With(F::Written), "1 OR", 1},                             // a bubble on a, no inverter
        {"!a>b", With(F::Written), "1 OR", 1},                            // !a's bubble is a
        {"a+b=c", With(F::Written), "1 XOR, 1 XNOR", 2},
        {"a+b", With(F::Written, GateSet::Nand), "4 NAND", 3},            // the four-gate XOR
        {"a=b", With(F::Written, GateSet::Nor), "4 NOR", 3},
        {"!!a&b", With(F::Written), "1 AND", 1},                          // no inverter pair
        {"a&!b|!a&b&c", With(F::SumOfProducts), "2 NOT, 2 AND, 1 OR", 3}, // inverters shared
        {"a&b|c&d", With(F::SumOfProducts, GateSet::Nand), "3 NAND", 2},  // NAND-NAND
        {"(a|b)&(c|d)", With(F::ProductOfSums, GateSet::Nor), "3 NOR", 2}, // NOR-NOR
        {"a|b&c", With(F::SumOfProducts, GateSet::Nand), "3 NAND", 2},    // a one-literal product is its inverter
        {"a", With(F::SumOfProducts, GateSet::Nand), "", 0},              // a wire
        {"!a", With(F::SumOfProducts, GateSet::Nor), "1 NOR", 1},         // an inverter
        {"a&", With(F::Written), "", 0},                                  // the end read as true
    };
    for (const auto &c : cases) {
        const Netlist net = Circuit::FromFormula(c.formula, c.options).netlist;
        EXPECT_EQ(Census(net), c.gates) << c.formula;
        EXPECT_EQ(Circuit::Summarise(net).levels, c.levels) << c.formula;
    }
    const Netlist implication = Circuit::FromFormula("a>b", With(F::Written)).netlist;
    EXPECT_EQ(implication.gates[0].inputs, (std::vector<Circuit::Pin>{{0, true}, {1, false}}));
}

TEST(CircuitBuild, ConstantsAndStrayOperands)
{
    const struct {
        const char *formula;
        std::optional<bool> constant;
    } cases[] = {{"a|!a", true}, {"a&!a", false}, {"a|", true}, {"a+b+a+b", false}};
    for (const auto &c : cases)
        for (Circuit::Form form : {Circuit::Form::SumOfProducts, Circuit::Form::ProductOfSums, Circuit::Form::Shortest}) {
            const Netlist net = Circuit::FromFormula(c.formula, With(form)).netlist;
            EXPECT_TRUE(net.gates.empty()) << c.formula;
            EXPECT_EQ(net.outputs[0].constant, c.constant) << c.formula;
        }
    // Written: the stray operand folds away.
    EXPECT_EQ(Circuit::FromFormula("a|", With(Circuit::Form::Written)).netlist.outputs[0].constant, true);
}

TEST(CircuitBuild, ProductsSharedBetweenOutputs)
{
    // f0 = a&b | c, f1 = a&b | !c: the product a&b once.
    Minimise::Design design{"abc", {}};
    for (const bool second : {false, true}) {
        Minimise::OutputSpec spec{second ? "g" : "f", {}, {}, {}, Minimise::Rest::Zero};
        for (std::uint64_t m = 0; m < 8; ++m)
            if ((m & 6) == 6 || ((m & 1) != 0) != second) spec.ones.push_back(Minimise::MintermTerm(m, 3));
        design.outputs.push_back(spec);
    }
    const Netlist net = Circuit::FromDesign(design, With(Circuit::Form::SumOfProducts)).netlist;
    EXPECT_EQ(Census(net), "1 NOT, 1 AND, 2 OR");
    const Netlist nand = Circuit::FromDesign(design, With(Circuit::Form::SumOfProducts, GateSet::Nand)).netlist;
    EXPECT_EQ(Census(nand), "4 NAND"); // the shared product, c's inverter, the two outputs
}

TEST(CircuitBuild, LongParityInNandGatesIsProvenPastTheSolversText)
{
    // Every XOR of NAND gates reads its inputs twice: the formula of the
    // circuit grows as 3^19, so the proof walks the table instead.
    const std::string parity = "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t";
    const Netlist net = Circuit::FromFormula(parity, With(Circuit::Form::Written, GateSet::Nand)).netlist;
    EXPECT_EQ(net.gates.size(), 4u * 19);
}

TEST(CircuitBuild, DeepFormulasAreBuiltProvenAndWrittenWithoutRecursion)
{
    // a>b>c>... nested 5,000 deep, each OR reading the one after it.
    std::string chain;
    for (int i = 0; i < 5000; ++i) chain += std::string(i ? ">" : "") + "abcdefghij"[i % 10];
    const Netlist net = Circuit::FromFormula(chain, With(Circuit::Form::Written)).netlist;
    EXPECT_EQ(net.gates.size(), 4999u);
    EXPECT_EQ(Circuit::Summarise(net).levels, 4999);
    const std::string verilog = Circuit::Verilog(net);
    // The ORs, a shared inverter of each variable for the bubbles, and six
    // lines around them (comment, module, input, output, wire, endmodule).
    EXPECT_EQ(std::count(verilog.begin(), verilog.end(), '\n'), 4999 + 10 + 6) << verilog.substr(0, 400);
}

TEST(CircuitBuild, Refusals)
{
    Minimise::Design two{"ab", {{"x", {Minimise::MintermTerm(1, 2)}, {}, {}, Minimise::Rest::Zero},
                                {"y", {Minimise::MintermTerm(2, 2)}, {}, {}, Minimise::Rest::Zero}}};
    EXPECT_THROW(Circuit::FromDesign(two, With(Circuit::Form::Shortest)), Circuit::Refused);
    EXPECT_THROW(Circuit::FromDesign(two, With(Circuit::Form::Written)), Circuit::Refused);
    EXPECT_THROW(Circuit::FromFormula("a&b", With(Circuit::Form::Written, GateSet::AndOr, 1)), Circuit::Refused);
    EXPECT_THROW(Circuit::FromFormula("(a&b", With(Circuit::Form::Written)), Circuit::Refused);
    Minimise::Design clash{"ab", {{"x", {Minimise::MintermTerm(1, 2)}, {Minimise::MintermTerm(1, 2)}, {}, Minimise::Rest::Zero}}};
    EXPECT_THROW(Circuit::FromDesign(clash, With(Circuit::Form::SumOfProducts)), Circuit::Refused);
    std::atomic<bool> stop{true};
    Circuit::Options stopped = With(Circuit::Form::SumOfProducts);
    stopped.stop = &stop;
    EXPECT_THROW(Circuit::FromFormula("a&b|c", stopped), Minimise::Cancelled);
}

TEST(CircuitProof, AWrongNetlistIsCaught)
{
    // a&b claimed to be a|b: by the solver, and by the table walk past the
    // solver's text (a long parity with its last gate an XNOR).
    const Netlist andGate{"ab", {{GateType::And, {{0}, {1}}}}, {{"F", 2, std::nullopt}}};
    EXPECT_NO_THROW(Circuit::Detail::ProveFormula(andGate, "b&a", {}));
    EXPECT_THROW(Circuit::Detail::ProveFormula(andGate, "a|b", {}), std::logic_error);
    const std::string parity = "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t";
    Netlist wrong = Circuit::FromFormula(parity, With(Circuit::Form::Written, GateSet::Nand)).netlist;
    EXPECT_NO_THROW(Circuit::Detail::ProveFormula(wrong, parity, {}));
    wrong.gates.back().type = GateType::And;
    EXPECT_THROW(Circuit::Detail::ProveFormula(wrong, parity, {}), std::logic_error);
    // A design's one, zero and rest: f is one on 3, zero on 0, don't care
    // on 1, the rest (2) zero.
    Minimise::Design design{"ab", {{"f", {Minimise::MintermTerm(3, 2)}, {Minimise::MintermTerm(0, 2)},
                                    {Minimise::MintermTerm(1, 2)}, Minimise::Rest::Zero}}};
    const auto output = [](GateType type) { return Netlist{"ab", {{type, {{0}, {1}}}}, {{"f", 2, std::nullopt}}}; };
    EXPECT_NO_THROW(Circuit::Detail::ProveDesign(output(GateType::And), design, {}));
    EXPECT_NO_THROW(Circuit::Detail::ProveDesign(Netlist{"ab", {}, {{"f", 1, std::nullopt}}}, design, {})); // b
    EXPECT_THROW(Circuit::Detail::ProveDesign(output(GateType::Or), design, {}), std::logic_error);  // one on 2
    EXPECT_THROW(Circuit::Detail::ProveDesign(output(GateType::Xor), design, {}), std::logic_error); // zero on 3
    design.outputs[0].rest = Minimise::Rest::One; // now 2 must be one
    EXPECT_THROW(Circuit::Detail::ProveDesign(output(GateType::And), design, {}), std::logic_error);
    EXPECT_NO_THROW(Circuit::Detail::ProveDesign(output(GateType::Or), design, {}));
}

TEST(CircuitSummary, CountsGatesInputsLevelsAndPackages)
{
    // Five 2-input NANDs (two packages), one 3-input NAND, one 1-input NAND
    // (a 2-input one with its inputs tied), an 8-input AND (three 4-input
    // ANDs), an OR with a bubble (an inverter).
    Netlist net{"abc", {}, {}};
    for (int k = 0; k < 5; ++k) net.gates.push_back({GateType::Nand, {{0}, {1}}});
    net.gates.push_back({GateType::Nand, {{0}, {1}, {2}}});
    net.gates.push_back({GateType::Nand, {{3}}});
    net.gates.push_back({GateType::And, std::vector<Circuit::Pin>(8, Circuit::Pin{9})});
    net.gates.push_back({GateType::Or, {{0, true}, {10}}});
    net.outputs.push_back({"F", 11, std::nullopt});
    const Circuit::Summary summary = Circuit::Summarise(net);
    EXPECT_EQ(summary.gateInputs, 10 + 3 + 1 + 8 + 2);
    EXPECT_EQ(summary.levels, 4);
    EXPECT_EQ(Circuit::SummaryText(summary),
              "gates: 1 AND, 1 OR, 7 NAND (9 in all)\n"
              "gate inputs: 24\n"
              "inverted inputs: 1\n"
              "levels: 4\n"
              "14-pin packages: 7 (1 hex inverter, 2 dual 4-input ANDs, 1 quad 2-input OR, 2 quad 2-input NANDs, "
              "1 triple 3-input NAND)\n");
    EXPECT_EQ(Circuit::SummaryText(Circuit::Summarise(Netlist{"a", {}, {{"F", 0, std::nullopt}}})),
              "gates: none\ngate inputs: 0\nlevels: 0\n14-pin packages: 0\n");
}

TEST(CircuitNames, FormsAndGateSetsBothWays)
{
    for (const char *name : {"written", "sop", "pos", "shortest"}) EXPECT_STREQ(Circuit::FormName(*Circuit::FormNamed(name)), name);
    for (const char *name : {"and-or", "nand", "nor"}) EXPECT_STREQ(Circuit::GateSetName(*Circuit::GateSetNamed(name)), name);
    EXPECT_FALSE(Circuit::FormNamed("SOP"));
    EXPECT_FALSE(Circuit::GateSetNamed("and"));
}

} // namespace
