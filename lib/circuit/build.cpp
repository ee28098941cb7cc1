/*
 * Builds a gate netlist from a formula or a design and proves it against that source before
 * returning it. Written walks a formula's tree node by node, while TwoLevel turns a minimiser's
 * cover into terms and joins them per output. The shortest form first searches for a formula, then
 * goes through Written unless the result is a constant. Finish applies the gate set and fan-in
 * last, so the steps before it need not know either.
 */
#include "gates.h"

#include "formula/alphabet.h"
#include "formula/reading.h"
#include "notation/logic_tree.h"
#include "shortest/shortest.h"

#include <algorithm>
#include <array>

namespace Circuit {

namespace {

using Detail::Builder;
using Detail::Value;

// The minimiser's and the shortest search's options from the circuit's.
Minimise::Options MinimiserOptions(const Options &options)
{
    // The values are matched by position, so Minimise::Options must keep its members in the order
    // work, stop, progress.
    return {options.work, options.stop, options.progress};
}

Shortest::Options ShortestOptions(const Options &options)
{
    Shortest::Options shortest;
    shortest.work = options.work;
    shortest.stop = options.stop;
    shortest.progress = options.progress;
    return shortest;
}

void Report(const Options &options, const std::string &text)
{
    if (options.progress) options.progress(text);
}

// A binary operation of the formula's tree: AND and OR chains become one
// gate each, exclusive or and equivalence XOR and XNOR gates, an implication
// an OR with an inverted input; constants are folded away.
Value Operation(Builder &builder, const LogicNode &node, const std::vector<LogicNode> &nodes,
                const std::vector<Value> &values)
{
    const Value a = values[node.left], b = values[node.right];
    const auto operands = [&](Logic op, GateType type) {
        std::vector<Value> joined;
        for (const std::uint32_t child : {node.left, node.right}) {
            const Value v = values[child];
            const Gate *driver = v.constant ? nullptr : builder.Driver(v.signal);
            // A child of the same operation gives its inputs instead of its output, so a&b&c
            // becomes one AND of three. The gate's type is checked too, because folding can leave
            // another kind of gate behind the child: (a|b) AND true is an AND node driven by an
            // OR. The splice copies only a pin's signal, so a gate with an inverted pin stays
            // whole; its bubble would be lost.
            if (nodes[child].op == op && driver && driver->type == type
                && std::none_of(driver->inputs.begin(), driver->inputs.end(), [](const Pin &p) { return p.inverted; })) {
                for (const Pin &pin : driver->inputs) joined.push_back(Value::Of(pin.signal));
            } else {
                joined.push_back(v);
            }
        }
        return joined;
    };
    switch (node.op) {
    case Logic::And: return builder.Join(GateType::And, operands(Logic::And, GateType::And));
    case Logic::Or: return builder.Join(GateType::Or, operands(Logic::Or, GateType::Or));
    case Logic::Xor:
    case Logic::Equivalent: {
        const bool xnor = node.op == Logic::Equivalent;
        // For true == true this is (true != true) != true, which is true.
        if (a.constant && b.constant) return Value::Const((*a.constant != *b.constant) != xnor);
        if (a.constant || b.constant) {
            const Value v = a.constant ? b : a;
            const bool c = a.constant ? *a.constant : *b.constant;
            // XOR with true and XNOR with false negate the other operand; the other two cases pass
            // it through.
            return c != xnor ? builder.Negated(v) : v;
        }
        return Value::Of(builder.Gate(xnor ? GateType::Xnor : GateType::Xor, std::vector<int>{a.signal, b.signal}));
    }
    case Logic::Implies: {
        // Constants go first, since the gate below needs a signal on both sides: true->b is b,
        // false->b and a->true are true, and a->false is NOT a.
        if (a.constant) return *a.constant ? b : Value::Const(true);
        if (b.constant) return *b.constant ? Value::Const(true) : builder.Negated(a);
        // A bubble on a NOT's output is the NOT's input.
        const Gate *driver = builder.Driver(a.signal);
        const Pin premise = driver && driver->type == GateType::Not ? driver->inputs.front() : Pin{a.signal, true};
        return Value::Of(builder.Gate(GateType::Or, std::vector<Pin>{premise, {b.signal, false}}));
    }
    // Written handles the leaves and NOT itself before it calls this.
    default: throw std::logic_error("circuit: not an operation");
    }
}

// The formula as the evaluator reads it, gate by gate, over VARIABLES (which
// hold every variable it reads).
Netlist Written(const CompiledFormula &compiled, const std::string &variables, const std::string &output)
{

    const LogicTree tree = TreeOf(compiled);
    Builder builder(variables);
    std::array<int, 256> index{};
    // The cast keeps a char above 127 from becoming a negative index. A letter missing from
    // VARIABLES would keep index 0 and be read as the first input.
    for (std::size_t i = 0; i < variables.size(); ++i) index[static_cast<unsigned char>(variables[i])] = static_cast<int>(i);
    std::vector<Value> values;
    values.reserve(tree.nodes.size());
    // values grows in step with tree.nodes, one entry per node, so a node's left and right index
    // both lists. This needs children to stand before their parents, and the root last, as its
    // value is the one the output takes.
    for (const LogicNode &node : tree.nodes) {
        switch (node.op) {
        case Logic::Variable: values.push_back(Value::Of(index[static_cast<unsigned char>(node.variable)])); break;
        case Logic::True: values.push_back(Value::Const(true)); break;
        case Logic::False: values.push_back(Value::Const(false)); break;
        case Logic::Not: values.push_back(builder.Negated(values[node.right])); break;
        default: values.push_back(Operation(builder, node, tree.nodes, values));
        }
    }
    builder.Output(output, values.empty() ? Value::Const(true) : values.back());
    return builder.Take();
}

// The shortest formula's circuit: its structure, or a constant output for
// the constant function that it writes as "v|!v" or "v&!v".
Netlist ShortestNetlist(const std::string &text, const std::string &variables, const std::string &output)
{
    for (const bool value : {false, true}) {
        Minimise::Cover constant;
        constant.constant = value;
        // A constant is recognised by the text Minimise::Text writes for it over the same
        // variables, so VARIABLES must be the list the search used.
        if (text == Minimise::Text(constant, variables)) {
            Builder builder(variables);
            builder.Output(output, Value::Const(value));
            return builder.Take();
        }
    }
    return Written(CompiledFormula(text), variables, output);
}

// A term's literals (a product's in a sum of products, a sum's in a product
// of sums), through the shared inverters.
Value TermValue(Builder &builder, const Minimise::Term &term, GateType type)
{
    std::vector<Value> literals;
    for (int i = 0; i < builder.Inputs(); ++i)
        if ((term.mask >> i) & 1) literals.push_back(Value::Of(Detail::Literal(builder, i, (term.positive >> i) & 1)));
    return builder.Join(type, literals);
}

// A two-level circuit of the cover: one gate per distinct term, shared by
// the outputs that use it.
Netlist TwoLevel(const Minimise::DesignCover &cover, const std::string &variables, const std::vector<std::string> &names)
{
    Builder builder(variables);
    const bool sums = cover.form == Minimise::Form::ProductOfSums;
    const GateType inner = sums ? GateType::Or : GateType::And, outer = sums ? GateType::And : GateType::Or;
    std::vector<Value> terms;
    // The terms are built before any output and in the cover's order, because each output's uses
    // are indexes into this list.
    for (const Minimise::Term &term : cover.terms) terms.push_back(TermValue(builder, term, inner));
    for (std::size_t o = 0; o < cover.outputs.size(); ++o) {
        const Minimise::DesignCover::Output &output = cover.outputs[o];
        if (output.constant) {
            builder.Output(names[o], Value::Const(*output.constant));
            continue;
        }
        std::vector<Value> used;
        for (int u : output.uses) used.push_back(terms[static_cast<std::size_t>(u)]);
        builder.Output(names[o], builder.Join(outer, used));
    }
    return builder.Take();
}

Minimise::Form CoverForm(Form form)
{
    // The callers deal with Written and Shortest before this, so what is not ProductOfSums here is
    // SumOfProducts.
    return form == Form::ProductOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
}

std::string MinimiserLabel(bool proven)
{
    return proven ? "minimal" : "small, not proven minimal";
}

std::string ShortestLabel(bool proven)
{
    return proven ? "shortest" : "short, not proven shortest";
}

void CheckFanIn(const Options &options)
{
    // A tree of one-input gates could not join anything, so 1 is refused, as are negative numbers.
    if (options.fanIn != 0 && options.fanIn < 2)
        throw Refused("the fan-in is at least 2 inputs, not " + std::to_string(options.fanIn));
}

// The circuit in the gate set and fan-in asked for.
Built Finish(const Netlist &andOr, bool minimal, std::string label, const Options &options)
{
    return {Detail::Finished(andOr, options), minimal, std::move(label)};
}

} // namespace

Built FromFormula(std::string_view formula, const Options &options, std::string output)
{
    // A bad fan-in is refused before any search spends its work.
    CheckFanIn(options);
    const CompiledFormula compiled(formula);
    if (!compiled.Ok()) throw Refused(ShownMessage(compiled.Error())); // its end of text in words, not a NUL
    const std::string variables = VariableList(formula);
    Built built;
    try {
        if (options.form == Form::Written) {
            built = Finish(Written(compiled, variables, output), false, "", options);
        } else if (options.form == Form::Shortest) {
            const TableEngine table(formula, variables);
            const Shortest::Result shortest = Shortest::Shortest(table, ShortestOptions(options));
            built = Finish(ShortestNetlist(shortest.text, variables, output), shortest.proven,
                           ShortestLabel(shortest.proven), options);
        } else {
            const TableEngine table(formula, variables);
            const Minimise::Cover cover = Minimise::Minimal(table, CoverForm(options.form), MinimiserOptions(options));
            // Wraps the single cover as a design with one output, so that TwoLevel serves both
            // entry points. The output uses each term once: three terms give uses 0, 1, 2. If the
            // cover is constant, TwoLevel reads that and ignores the uses.
            const Minimise::DesignCover design = [&] {
                Minimise::DesignCover d{cover.form, cover.terms, {{{}, cover.constant}}, cover.proven};
                for (std::size_t t = 0; t < cover.terms.size(); ++t) d.outputs[0].uses.push_back(static_cast<int>(t));
                return d;
            }();
            built = Finish(TwoLevel(design, variables, {output}), cover.proven, MinimiserLabel(cover.proven), options);
        }
    } catch (const Minimise::TooLarge &e) {
        throw Refused(e.what());
    }
    Report(options, "proving the circuit");
    // The finished netlist is compared with the formula itself, not with the cover, so the proof
    // also spans the gate set and fan-in changes made in Finish.
    Detail::ProveFormula(built.netlist, formula, options);
    return built;
}

Built FromDesign(const Minimise::Design &design, const Options &options)
{
    CheckFanIn(options);
    if (const std::optional<std::string> fault = Minimise::Validate(design)) throw Refused(*fault);
    if (options.form == Form::Written) throw Refused("a design has no written formula: draw it as sop, pos or shortest");
    // The shortest branch below names its circuit with names.front(), so exactly one output is
    // required here.
    if (options.form == Form::Shortest && design.outputs.size() != 1)
        throw Refused("the shortest formula is for one output; the design has " + std::to_string(design.outputs.size()));
    std::vector<std::string> names;
    // The names keep the design's order because TwoLevel pairs names[o] with cover.outputs[o]; the
    // cover must list its outputs in that order too.
    for (const Minimise::OutputSpec &output : design.outputs) names.push_back(output.name);
    Built built;
    try {
        if (options.form == Form::Shortest) {
            const Shortest::Result shortest = Shortest::ShortestOfDesign(design, ShortestOptions(options));
            built = Finish(ShortestNetlist(shortest.text, design.variables, names.front()), shortest.proven,
                           ShortestLabel(shortest.proven), options);
        } else {
            const Minimise::DesignCover cover =
                Minimise::MinimalDesign(design, CoverForm(options.form), MinimiserOptions(options));
            built = Finish(TwoLevel(cover, design.variables, names), cover.proven, MinimiserLabel(cover.proven), options);
        }
    } catch (const Minimise::TooLarge &e) {
        // TooLarge becomes a Refused with the same message, so callers handle one type for
        // requests that cannot be met; exceptions of other types pass through.
        throw Refused(e.what());
    }
    Report(options, "proving the circuit");
    Detail::ProveDesign(built.netlist, design, options);
    return built;
}

} // namespace Circuit
