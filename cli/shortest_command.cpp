/*
 * Finds a formula of few operators for a formula's table or for a design from rows, and prints
 * both results alike. Both commands run the search inside Minimising, which handles Ctrl+C and
 * work that is too large, and print only when it gives no exit code.
 */
#include "shortest_command.h"

#include "form_commands.h"
#include "formula/alphabet.h"
#include "print.h"

namespace {

// Carries the stop flag and progress that Minimising set over to the other options type; only the
// operators come from the command.
Shortest::Options OptionsOf(const Minimise::Options &given, Shortest::Operators operators)
{
    Shortest::Options options;
    options.operators = operators;
    options.work = given.work;
    options.stop = given.stop;
    options.progress = given.progress;
    return options;
}

void PrintResult(const Shortest::Result &result, std::FILE *out)
{
    Print(out, result.text);
    Print(out, result.proven ? "shortest" : "short, not proven shortest");
    std::string counts = Counted(static_cast<std::size_t>(result.operators), "operator");
    // Negations are named only when present: 1 operator and 2 negations print "1 operator, 2
    // negations", while none leaves just the operators.
    if (result.negations > 0) counts += ", " + Counted(static_cast<std::size_t>(result.negations), "negation");
    Print(out, counts);
}

} // namespace

int ShortestCommand(const std::string &formula, Shortest::Operators operators, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (!table.Ok()) {
        Print(err, table.Error());
        return 1;
    }
    Shortest::Result result;
    if (const std::optional<int> code = Minimising(err, [&](const Minimise::Options &options) {
            result = Shortest::Shortest(table, OptionsOf(options, operators));
        }))
        return *code;
    PrintResult(result, out);
    return 0;
}

int ShortestRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                        Shortest::Operators operators, std::FILE *out, std::FILE *err)
{
    const std::optional<Minimise::Design> design = RowsDesign(rows, listed, err);
    if (!design) return 1;
    // Checked after the file is read and --output applied, because only then is the number of
    // outputs known.
    if (design->outputs.size() != 1) {
        Print(err, "shortest takes one output: choose it with --output");
        return 1;
    }
    Shortest::Result result;
    if (const std::optional<int> code = Minimising(err, [&](const Minimise::Options &options) {
            result = Shortest::ShortestOfDesign(*design, OptionsOf(options, operators));
        }))
        return *code;
    PrintResult(result, out);
    return 0;
}
