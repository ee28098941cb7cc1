/*
 * Compiles a formula into a TableEngine, refuses it when that fails, and hands the table to the
 * writer of the wanted form. The small helpers for labels, counts and covers also serve the
 * commands that start from rows. Minimising is the shared frame for work that may be long: it
 * supplies the stop flag and progress, and turns the two expected exceptions into exit codes.
 */
#include "form_commands.h"

#include "formula/alphabet.h"
#include "long_work.h"
#include "print.h"
#include "design/pla.h"
#include "minimise/minimise.h"
#include "solve/dimacs.h"
#include "writers/normal_forms.h"

#include <string_view>

namespace {

// The message of a formula that fails to compile, or nothing.
bool Failed(const TableEngine &table, std::FILE *err)
{
    if (table.Ok()) return false;
    PrintError(err, table.Error());
    return true;
}

} // namespace

std::string Counted(std::size_t count, const std::string &noun)
{
    // Any count but one takes the s, so zero gives "0 products"; the noun must form its plural
    // that way.
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string Label(bool proven)
{
    return proven ? "minimal" : "small, not proven minimal";
}

void PrintCover(const Minimise::Cover &cover, std::string_view variables, std::FILE *out)
{
    Print(out, Minimise::Text(cover, variables));
    Print(out, Label(cover.proven));
    // A constant cover gets one word in place of the counts of terms and literals.
    if (cover.constant) {
        Print(out, "constant");
    } else {
        Print(out, Counted(cover.terms.size(), cover.form == Minimise::Form::ProductOfSums ? "sum" : "product") + ", "
                       + Counted(static_cast<std::size_t>(cover.Literals()), "literal"));
    }
}

Minimise::DesignCover AsDesignCover(const Minimise::Cover &cover)
{
    Minimise::DesignCover design;
    design.form = cover.form;
    design.terms = cover.terms;
    design.proven = cover.proven;
    Minimise::DesignCover::Output output;
    // The uses are indices into terms: a cover of three terms gives 0, 1, 2.
    for (std::size_t t = 0; t < cover.terms.size(); ++t) output.uses.push_back(static_cast<int>(t));
    output.constant = cover.constant;
    design.outputs.push_back(output);
    return design;
}

// Nothing returned means that MINIMISE ran to its end, so callers may read their result only then.
// Exceptions other than the two caught here pass through to the caller.
std::optional<int> Minimising(std::FILE *err, const std::function<void(const Minimise::Options &)> &minimise)
{
    LongWork work(err);
    Minimise::Options options;
    options.stop = work.Stop();
    // The lambda refers to the local work, so MINIMISE must not keep the options after it returns.
    options.progress = [&work](const std::string &text) { work.Progress(text); };
    try {
        minimise(options);
    } catch (const Minimise::Cancelled &) {
        PrintError(err, InterruptedMessage);
        return InterruptedExitCode;
    } catch (const Minimise::TooLarge &e) { // e.g. the parity of 26 variables: 2^25 products
        // The full stop is added here, after the text of the exception.
        PrintError(err, std::string("Cannot simplify: ") + e.what() + ".");
        return 1;
    }
    return std::nullopt;
}

int MinimiseCommand(const std::string &formula, bool productOfSums, bool pla, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (Failed(table, err)) return 1;
    const Minimise::Form form = productOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
    Minimise::Cover cover;
    if (const std::optional<int> code = Minimising(err, [&](const Minimise::Options &options) {
            cover = Minimise::Minimal(table, form, options);
        }))
        return *code;
    if (pla) {
        // The result lies in the cover; this design only lends CoverPla the variables and the
        // output's name, so its row lists stay empty.
        const Minimise::Design design{table.VariableList(), {{"Value", {}, {}, {}, Minimise::Rest::Zero}}};
        const std::string text = DesignIo::CoverPla(AsDesignCover(cover), design, Label(cover.proven));
        std::fwrite(text.data(), 1, text.size(), out);
    } else {
        PrintCover(cover, table.VariableList(), out);
    }
    return 0;
}

int NormalCommand(const std::string &formula, NormalForm form, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (Failed(table, err)) return 1;
    if (form == NormalForm::Nnf) {
        // Filled in by NegationNormalForm, so that a refusal can state the length the text would
        // have had.
        std::uint64_t length = 0;
        const std::optional<std::string> text = NegationNormalForm(table, &length);
        if (!text) {
            PrintError(err, "The negation normal form would be " + std::to_string(length)
                           + " characters long; it is written up to " + std::to_string(MaxNormalFormLength)
                           + " characters.");
            return 1;
        }
        Print(out, *text);
        return 0;
    }
    // Checked before writing, since a canonical form has a term for each true row (DNF) or false
    // row (CNF): 3 variables with 5 true rows give 5 products or 3 sums.
    if (table.VariableCount() > MaxCanonicalVariables) {
        PrintError(err, "Canonical forms are written for up to " + std::to_string(MaxCanonicalVariables)
                       + " variables; this formula has " + std::to_string(table.VariableCount()) + ".");
        return 1;
    }
    Print(out, form == NormalForm::Dnf ? CanonicalDnf(table) : CanonicalCnf(table));
    return 0;
}

int DimacsCommand(const std::string &formula, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (Failed(table, err)) return 1;
    const std::string text = DimacsText(table);
    // Written as it stands; Print would add a line feed.
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}
