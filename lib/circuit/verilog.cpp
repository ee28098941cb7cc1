/*
 * Writes a netlist as one Verilog module made of gate primitives. Verilog first settles the names,
 * in the order inputs, outputs, gates, so that the ports keep their own names where they can and
 * internal nets take numbers around them. It then builds the body gate by gate, adding inverters
 * as inverted pins turn up, and finishes with the outputs that no gate drives directly. The header
 * and declarations are put together last, because the list of wires is complete only after the
 * body.
 */
#include "circuit/circuit.h"

#include <algorithm>
#include <map>
#include <set>

namespace Circuit {

namespace {

// The reserved words of Verilog (IEEE 1364-2005), which a name may not be.
bool Keyword(std::string_view name)
{
    static const std::set<std::string_view> words = {
        "always", "and", "assign", "automatic", "begin", "buf", "bufif0", "bufif1", "case", "casex", "casez", "cell",
        "cmos", "config", "deassign", "default", "defparam", "design", "disable", "edge", "else", "end", "endcase",
        "endconfig", "endfunction", "endgenerate", "endmodule", "endprimitive", "endspecify", "endtable", "endtask",
        "event", "for", "force", "forever", "fork", "function", "generate", "genvar", "highz0", "highz1", "if",
        "ifnone", "incdir", "include", "initial", "inout", "input", "instance", "integer", "join", "large", "liblist",
        "library", "localparam", "macromodule", "medium", "module", "nand", "negedge", "nmos", "nor",
        "noshowcancelled", "not", "notif0", "notif1", "or", "output", "parameter", "pmos", "posedge", "primitive",
        "pull0", "pull1", "pulldown", "pullup", "pulsestyle_ondetect", "pulsestyle_onevent", "rcmos", "real",
        "realtime", "reg", "release", "repeat", "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "scalared",
        "showcancelled", "signed", "small", "specify", "specparam", "strong0", "strong1", "supply0", "supply1",
        "table", "task", "time", "tran", "tranif0", "tranif1", "tri", "tri0", "tri1", "triand", "trior", "trireg",
        "unsigned", "use", "uwire", "vectored", "wait", "wand", "weak0", "weak1", "while", "wire", "wor", "xnor", "xor"};
    return words.contains(name);
}

// Digits and $ are allowed after the first character but not as the first, so a variable called 1
// is not simple and has to be escaped. A reserved word is not simple either.
bool Simple(std::string_view name)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '$'; }) && !Keyword(name);
}

// Accepts the printable ASCII characters without the space, codes 33 to 126. A space would end an
// escaped name early. Bytes above 127 fail whether char is signed (below the space) or unsigned
// (not below 127).
bool Escapable(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
}

// A name as Verilog writes it: as it stands when it is a simple identifier,
// else escaped (a backslash before, a space after: "\0 ").
std::string Written(std::string_view name)
{
    std::string written = Simple(name) ? "" : "\\";
    written += name;
    // The closing space belongs to the escaped name. Without it a following comma or bracket would
    // be read as part of the name.
    if (!Simple(name)) written += ' ';
    return written;
}

// The names of the module's nets: inputs, outputs, gates and inverted pins,
// no two alike (an escaped simple name is that name).
class Names {
public:
    // A name not taken yet: WANTED, or else BASE with a number.
    std::string Take(const std::string &wanted, const std::string &base)
    {
        // Names are kept unescaped in taken_ and escaped only on return. An empty, unprintable or
        // taken name falls through to the numbering, so a second output called F becomes out1.
        if (!wanted.empty() && Escapable(wanted) && !taken_.contains(wanted)) {
            taken_.insert(wanted);
            return Written(wanted);
        }
        // k refers to the map's entry, so the count carries over between calls. It starts at 0 and
        // is raised before use, which makes the first name g1; numbers already taken by a port are
        // passed over.
        for (int &k = next_[base];;) { // numbered on from the last one given
            std::string name = base + std::to_string(++k);
            if (taken_.insert(name).second) return name;
        }
    }

private:
    std::set<std::string> taken_;
    std::map<std::string, int> next_;
};

// The primitive that computes the gate. With a single input AND, OR and XOR pass the value on and
// XNOR inverts it. One-input NAND and NOR keep their own primitive here, and the caller gives them
// a second terminal.
const char *Primitive(const Gate &gate)
{
    if (gate.inputs.size() == 1) {
        switch (gate.type) {
        case GateType::And:
        case GateType::Or:
        case GateType::Xor: return "buf";
        case GateType::Xnor: return "not";
        default: break;
        }
    }
    switch (gate.type) {
    case GateType::Not: return "not";
    case GateType::And: return "and";
    case GateType::Or: return "or";
    case GateType::Nand: return "nand";
    case GateType::Nor: return "nor";
    case GateType::Xor: return "xor";
    case GateType::Xnor: return "xnor";
    }
    return "buf";
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::string Verilog(const Netlist &netlist, std::string_view module)
{
    const int n = netlist.Inputs();
    Names names;
    std::vector<std::string> net(static_cast<std::size_t>(n) + netlist.gates.size());
    for (int i = 0; i < n; ++i) net[static_cast<std::size_t>(i)] = names.Take(std::string(1, netlist.variables[static_cast<std::size_t>(i)]), "in");
    std::string notes;
    std::vector<std::string> outputs;
    for (std::size_t o = 0; o < netlist.outputs.size(); ++o) {
        const std::string &name = netlist.outputs[o].name;
        // Outputs come after the inputs, so an output named like an input is the one that gets
        // renamed. The comparison below catches that as well as empty and unprintable names, and
        // leaves a note for the head of the text.
        outputs.push_back(names.Take(name, "out"));
        if (outputs.back() != Written(name))
            notes += "// output " + std::to_string(o + 1) + " \"" + name + "\" is named " + outputs.back() + "\n";
    }
    // A gate drives the first output that shows it directly; every other
    // output that shows a signal is a buffer of it.
    std::vector<std::string> drives(net.size());
    std::vector<bool> driven(netlist.outputs.size(), false);
    for (std::size_t o = 0; o < netlist.outputs.size(); ++o) {
        const int s = netlist.outputs[o].signal;
        // Signals below n are inputs, which already have a port name and cannot take an output's
        // name, so an output that shows an input gets a buffer below.
        if (s >= n && drives[static_cast<std::size_t>(s)].empty()) {
            drives[static_cast<std::size_t>(s)] = outputs[o];
            driven[o] = true;
        }
    }
    std::vector<std::string> wires;
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const auto s = static_cast<std::size_t>(netlist.SignalOfGate(g));
        // Gates that drive no output get an internal name and a wire declaration. The others take
        // the output's name, which the output line already declares. Names for all gates are fixed
        // before the body is written, since terminals refer to them.
        net[s] = drives[s].empty() ? names.Take("", "g") : drives[s];
        if (drives[s].empty()) wires.push_back(net[s]);
    }
    std::string body;
    std::vector<std::string> inverted(net.size());
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        // A primitive's output terminal comes first and its inputs follow. A NAND of a and
        // inverted b that drives F becomes "not (n1, b);" and then "nand (F, a, n1);".
        std::vector<std::string> terminals{net[static_cast<std::size_t>(netlist.SignalOfGate(g))]};
        for (const Pin &pin : gate.inputs) {
            const auto s = static_cast<std::size_t>(pin.signal);
            // The inverter is made at the first inverted use of a signal and its net is
            // remembered, so later inverted pins on that signal share it.
            if (pin.inverted && inverted[s].empty()) { // a bubble is an inverter of its own
                inverted[s] = names.Take("", "n");
                wires.push_back(inverted[s]);
                body += "  not (" + inverted[s] + ", " + net[s] + ");\n";
            }
            terminals.push_back(pin.inverted ? inverted[s] : net[s]);
        }
        if (gate.inputs.size() == 1 && (gate.type == GateType::Nand || gate.type == GateType::Nor))
            terminals.push_back(terminals.back()); // an inverter of the family: its inputs tied
        body += "  " + std::string(Primitive(gate)) + " (" + Joined(terminals) + ");\n";
    }
    for (std::size_t o = 0; o < netlist.outputs.size(); ++o) {
        const Output &output = netlist.outputs[o];
        // A constant is tested first, because such an output is written without looking at its
        // signal.
        if (output.constant)
            body += "  assign " + outputs[o] + " = 1'b" + (*output.constant ? "1" : "0") + ";\n";
        else if (!driven[o])
            body += "  buf (" + outputs[o] + ", " + net[static_cast<std::size_t>(output.signal)] + ");\n";
    }
    // The first n nets are the inputs. They are copied before the outputs are appended, since the
    // input declaration needs them alone.
    std::vector<std::string> ports(net.begin(), net.begin() + n);
    std::vector<std::string> inputs = ports;
    ports.insert(ports.end(), outputs.begin(), outputs.end());
    std::string text = "// A structural netlist of gate primitives, written by Zorvane Formula\n" + notes;
    text += "module " + std::string(module) + "(" + Joined(ports) + ");\n";
    // An empty list is left out whole, because a declaration without names is not valid Verilog.
    if (!inputs.empty()) text += "  input " + Joined(inputs) + ";\n";
    if (!outputs.empty()) text += "  output " + Joined(outputs) + ";\n";
    if (!wires.empty()) text += "  wire " + Joined(wires) + ";\n";
    return text + body + "endmodule\n";
}

} // namespace Circuit
