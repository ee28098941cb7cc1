/*
 * Turns options into a CircuitRequest, one per call, then builds a gate circuit and renders it in
 * the chosen format. A formula and a set of rows differ only in how the netlist is made: each
 * entry point hands its own build function to Written, which runs it with the stop and progress
 * hooks, sums it up on err and fills text. A refusal, an interruption or too large a drawing comes
 * back as an exit code.
 */
#include "circuit_command.h"

#include "form_commands.h"
#include "print.h"

#include <functional>

namespace {

// Sets an option's value once, or says why not.
template <typename T>
void Choose(const std::optional<T> &value, T &slot, bool &given, const std::string &option, const std::string &text,
            const char *choices, std::string &usage)
{
    // A repeat is reported before a bad value, and slot changes only when both tests pass.
    // substr(2) drops the dashes: --fan-in 1 gives "unknown fan-in: 1 (a number of at least 2)".
    if (given) usage = option + " given twice";
    else if (!value) usage = "unknown " + option.substr(2) + ": " + text + " (" + choices + ")";
    else slot = *value;
    given = true;
}

std::optional<int> FanIn(const std::string &text)
{
    // At most four digits keep stoi at 9999 or below, so it cannot throw; a sign or "2x" is
    // refused here. "0002" gives 2, while "1" gets past this line and is refused below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int k = std::stoi(text);
    return k >= 2 ? std::optional<int>(k) : std::nullopt;
}

std::optional<CircuitRequest::Format> FormatNamed(const std::string &name)
{
    if (name == "svg") return CircuitRequest::Format::Svg;
    if (name == "tikz") return CircuitRequest::Format::Tikz;
    if (name == "verilog") return CircuitRequest::Format::Verilog;
    return std::nullopt;
}

// The form for people: "sum of products (minimal), NAND gates".
std::string FormLine(const Circuit::Built &built, const Circuit::Options &options)
{
    // Indexed by enum value: both arrays must keep the order of Circuit's enums, and a new value
    // needs its text here.
    static const char *const forms[] = {"the formula as written", "sum of products", "product of sums", "shortest formula"};
    static const char *const gates[] = {"and-or gates", "NAND gates", "NOR gates"};
    std::string line = forms[static_cast<int>(options.form)];
    if (!built.label.empty()) line += " (" + built.label + ")";
    line += ", ";
    line += gates[static_cast<int>(options.gates)];
    if (options.fanIn >= 2) line += " of at most " + std::to_string(options.fanIn) + " inputs";
    return line;
}

// Builds the circuit with Ctrl+C and progress, tells its summary on ERR and
// writes it in the format asked for.
int Written(const std::function<Circuit::Built(const Circuit::Options &)> &build, const CircuitRequest &request,
            std::string &text, std::FILE *err)
{
    // Declared outside the lambda, which returns nothing, so that the circuit is still there after
    // Minimising.
    Circuit::Built built;
    try {
        if (const std::optional<int> code = Minimising(err, [&](const Minimise::Options &minimising) {
                Circuit::Options options = request.options;
                options.stop = minimising.stop;
                options.progress = minimising.progress;
                built = build(options);
            }))
            return *code;
    } catch (const Circuit::Refused &e) {
        PrintError(err, e.what());
        return 1;
    }
    Print(err, "zorvane-cli: " + FormLine(built, request.options));
    std::string summary = Circuit::SummaryText(Circuit::Summarise(built.netlist));
    // Prints each piece that ends in a line feed: "a\nb\n" gives two lines, then the search from
    // the string's end finds nothing and stops.
    for (std::size_t at = 0, end; (end = summary.find('\n', at)) != std::string::npos; at = end + 1)
        Print(err, "zorvane-cli: " + summary.substr(at, end - at));
    try {
        switch (request.format) {
        case CircuitRequest::Format::Svg: text = Circuit::Svg(built.netlist, request.symbols); break;
        case CircuitRequest::Format::Tikz: text = Circuit::Tikz(built.netlist, request.symbols); break;
        case CircuitRequest::Format::Verilog: text = Circuit::Verilog(built.netlist); break;
        }
    } catch (const Circuit::TooLargeToDraw &e) {
        PrintError(err, std::string(e.what()) + " (--format verilog writes it at any size)");
        return 1;
    }
    return 0;
}

} // namespace

bool TakeCircuitOption(const std::vector<std::string> &args, std::size_t &i, CircuitRequest &request,
                       std::string &usage)
{
    const std::string &a = args[i];
    // Leaves i alone, so ParseOptions can try the same argument as one of its own options, such as
    // -o.
    if (a != "--form" && a != "--gates" && a != "--fan-in" && a != "--symbols" && a != "--format") return false;
    if (i + 1 >= args.size()) {
        usage = a + " needs a value";
        return true;
    }
    const std::string &value = args[++i];
    if (a == "--form")
        Choose(Circuit::FormNamed(value), request.options.form, request.formGiven, a, value, "written, sop, pos or shortest", usage);
    else if (a == "--gates")
        Choose(Circuit::GateSetNamed(value), request.options.gates, request.gatesGiven, a, value, "and-or, nand or nor", usage);
    else if (a == "--fan-in")
        Choose(FanIn(value), request.options.fanIn, request.fanInGiven, a, value, "a number of at least 2", usage);
    else if (a == "--symbols")
        Choose(Circuit::SymbolsNamed(value), request.symbols, request.symbolsGiven, a, value, "ansi or iec", usage);
    else
        Choose(FormatNamed(value), request.format, request.formatGiven, a, value, "svg, tikz or verilog", usage);
    // Runs after each option, so the clash is found whichever of the two comes last; an earlier
    // message is kept.
    if (usage.empty() && request.symbolsGiven && request.format == CircuitRequest::Format::Verilog)
        usage = "--symbols goes with --format svg or tikz";
    return true;
}

int CircuitCommand(const std::string &formula, const CircuitRequest &request, std::string &text, std::FILE *err)
{
    // Holding formula by reference is enough, because Written calls the lambda before it returns.
    return Written([&](const Circuit::Options &options) { return Circuit::FromFormula(formula, options); }, request,
                   text, err);
}

int CircuitRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                       const CircuitRequest &request, std::string &text, std::FILE *err)
{
    const std::optional<Minimise::Design> design = RowsDesign(rows, listed, err);
    if (!design) return 1;
    return Written([&](const Circuit::Options &options) { return Circuit::FromDesign(*design, options); }, request,
                   text, err);
}
