// Circuits of gates built from a formula or from a design's rows, in the
// form and gate set the user chooses, and proven to be the function they
// claim before they are returned.
//
// Forms: Written keeps the formula's own structure (its exclusive-or and
// equivalence as XOR/XNOR gates, an implication as an OR with an inverted
// input); SumOfProducts and ProductOfSums are the minimiser's covers (one
// gate per distinct product or sum, shared between outputs); Shortest is the
// shortest formula's structure (one output only). Gate sets: and-or (with
// NOT, and XOR/XNOR in the written form), nand or nor only (the two-level
// NAND-NAND / NOR-NOR forms of a cover, any other structure rewritten into
// the one gate type; an inverter is a one-input gate of that type). One
// inverter per variable that needs one, shared. fanIn K >= 2 splits every
// wider gate into a balanced tree of K-input gates; 0 means no limit.
//
// Every netlist is evaluated as a formula and compared with its source (the
// formula, or the design's ones and zeros) by the solver layer before it is
// returned; a mismatch raises std::logic_error.
#pragma once

#include "circuit/netlist.h"
#include "minimise/design.h"
#include "minimise/minimise.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Circuit {

enum class Form { Written, SumOfProducts, ProductOfSums, Shortest };
enum class GateSet { AndOr, Nand, Nor };

// As the command line spells them: written|sop|pos|shortest, and-or|nand|nor.
std::optional<Form> FormNamed(std::string_view name);
std::optional<GateSet> GateSetNamed(std::string_view name);
const char *FormName(Form form);
const char *GateSetName(GateSet gates);

struct Options {
    Form form = Form::SumOfProducts;
    GateSet gates = GateSet::AndOr;
    int fanIn = 0;                                     // 0: no limit, else at least 2
    std::uint64_t work = Minimise::DefaultWork;        // the minimiser's and the shortest search's steps
    const std::atomic<bool> *stop = nullptr;           // set to cancel: raises Minimise::Cancelled
    std::function<void(const std::string &)> progress; // now and then, what is done
};

// A request the builder refuses, with a message for the user ("the shortest
// formula is for one output", "a formula of 63 variables").
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Built {
    Netlist netlist;
    bool minimal = false; // the cover or formula it came from is proven minimal/shortest
    std::string label;    // the minimiser's or shortest's label for the form, or "" for written
};

// One output named "F" unless OUTPUT is given. FORMULA must pass the checker.
Built FromFormula(std::string_view formula, const Options &options, std::string output = "F");
// Several outputs sharing gates (Written is refused: a design has no formula).
Built FromDesign(const Minimise::Design &design, const Options &options);

// What the summary tells: gates by type, the gate inputs, the levels (an
// input is level 0, a gate one more than its deepest input), and how many
// 14-pin packages of quad 2-input / triple 3-input / dual 4-input gates
// (and hex inverters) it takes. A one-input NAND or NOR is a two-input gate
// with its inputs tied; a gate of W > 4 inputs counts as the tree of
// (W - 1) / 3 four-input gates (rounded up) that makes it; each signal that
// some pin inverts counts as one inverter.
struct Summary {
    std::map<GateType, int> gates;
    int gateInputs = 0;
    int levels = 0;
    int packages = 0;
    int invertedInputs = 0; // the pins with a bubble
    // The packages by kind, as "quad 2-input NAND" or "hex inverter".
    std::vector<std::pair<std::string, int>> packageKinds;
};
Summary Summarise(const Netlist &netlist);
// The summary as the lines printed on stderr and shown under the picture.
std::string SummaryText(const Summary &summary);

// Evaluates the netlist's output OUTPUT as a formula in Zorvane's syntax
// (over its variables), for the prover and for people.
std::string OutputFormula(const Netlist &netlist, std::size_t output);

// Verilog: a structural module of gate primitives, inputs and outputs named
// after the variables and outputs.
std::string Verilog(const Netlist &netlist, std::string_view module = "zorvane");

} // namespace Circuit
