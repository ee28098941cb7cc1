/*
 * Counts what a netlist costs in gates, gate inputs, levels and 14-pin packages, then puts those
 * figures into words. Summarise makes one pass over the gates, adding to the totals and sorting
 * the gates into slots by type and package size, then rounds the slots up to whole packages.
 * SummaryText works from the finished Summary alone and does not need the netlist.
 */
#include "circuit/circuit.h"

#include <algorithm>
#include <set>

namespace Circuit {

namespace {

// The packages' sizes: gates of 2, 3 and 4 inputs per 14-pin package.
struct Kind {
    int inputs;
    int perPackage;
    const char *name;
};
constexpr Kind Kinds[] = {{2, 4, "quad 2-input"}, {3, 3, "triple 3-input"}, {4, 2, "dual 4-input"}};

} // namespace

Summary Summarise(const Netlist &netlist)
{
    Summary summary;
    const int n = netlist.Inputs();
    // The depth of each signal, inputs first and then gates; inputs stay at 0. A gate's depth is
    // read from the entries of its pins, so the gates that feed it must stand before it in
    // netlist.gates, or their depth would still read 0.
    std::vector<int> level(static_cast<std::size_t>(n) + netlist.gates.size(), 0);
    std::map<std::pair<GateType, int>, int> slots; // gates by type and package inputs
    std::set<int> inverted;
    for (std::size_t g = 0; g < netlist.gates.size(); ++g) {
        const Gate &gate = netlist.gates[g];
        ++summary.gates[gate.type];
        const int width = static_cast<int>(gate.inputs.size());
        summary.gateInputs += width;
        int deepest = 0;
        for (const Pin &pin : gate.inputs) {
            deepest = std::max(deepest, level[static_cast<std::size_t>(pin.signal)]);
            if (pin.inverted) {
                ++summary.invertedInputs;
                inverted.insert(pin.signal);
            }
        }
        level[static_cast<std::size_t>(netlist.SignalOfGate(g))] = deepest + 1;
        summary.levels = std::max(summary.levels, deepest + 1);
        if (gate.type == GateType::Not || (width == 1 && (gate.type == GateType::Xor || gate.type == GateType::Xnor)))
            ++slots[{GateType::Not, 1}];
        else if (width > 4)
            slots[{gate.type, 4}] += (width - 1 + 2) / 3;
        else
            ++slots[{gate.type, std::max(width, 2)}];
    }
    // Inverted pins on one signal share an inverter, so the size of the set is added and not
    // invertedInputs. This line also creates the entry when there are no inverters, which is why
    // zero counts are skipped below.
    slots[{GateType::Not, 1}] += static_cast<int>(inverted.size());
    for (const auto &[key, count] : slots) {
        if (count == 0) continue;
        const GateType type = key.first;
        const int inputs = key.second;
        if (type == GateType::Not) {
            const int packages = (count + 5) / 6;
            summary.packages += packages;
            summary.packageKinds.emplace_back("hex inverter", packages);
            continue;
        }
        // The search must succeed, as its result is dereferenced unchecked. It does because the
        // slots filled above have widths 2, 3 or 4, the sizes listed in Kinds.
        const Kind &kind = *std::find_if(std::begin(Kinds), std::end(Kinds), [&](const Kind &k) { return k.inputs == inputs; });
        // Rounds up to whole packages: five 2-input gates at four to a package give (5 + 3) / 4 =
        // 2.
        const int packages = (count + kind.perPackage - 1) / kind.perPackage;
        summary.packages += packages;
        summary.packageKinds.emplace_back(std::string(kind.name) + " " + GateName(type), packages);
    }
    return summary;
}

std::string SummaryText(const Summary &summary)
{
    std::string gates;
    int all = 0;
    for (const auto &[type, count] : summary.gates) {
        gates += (gates.empty() ? "" : ", ") + std::to_string(count) + " " + GateName(type);
        all += count;
    }
    std::string text = "gates: " + (all == 0 ? std::string("none") : gates + " (" + std::to_string(all) + " in all)") + "\n";
    text += "gate inputs: " + std::to_string(summary.gateInputs) + "\n";
    if (summary.invertedInputs > 0) text += "inverted inputs: " + std::to_string(summary.invertedInputs) + "\n";
    text += "levels: " + std::to_string(summary.levels) + "\n";
    std::string kinds;
    for (const auto &[kind, count] : summary.packageKinds)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind + (count == 1 ? "" : "s");
    text += "14-pin packages: " + std::to_string(summary.packages) + (kinds.empty() ? "" : " (" + kinds + ")") + "\n";
    return text;
}

} // namespace Circuit
