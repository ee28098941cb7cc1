#include "form_commands.h"

#include "formula/alphabet.h"
#include "long_work.h"
#include "print.h"
#include "minimise/minimise.h"
#include "solve/dimacs.h"
#include "writers/normal_forms.h"

#include <string_view>

namespace {

// The message of a formula that fails to compile, or nothing.
bool Failed(const TableEngine &table, std::FILE *err)
{
    if (table.Ok()) return false;
    Print(err, table.Error());
    return true;
}

// "1 product", "2 products".
std::string Counted(std::size_t count, const std::string &noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

int MinimiseCommand(const std::string &formula, bool productOfSums, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (Failed(table, err)) return 1;
    LongWork work(err);
    Minimise::Options options;
    options.stop = work.Stop();
    options.progress = [&work](const std::string &text) { work.Progress(text); };
    const Minimise::Form form = productOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
    Minimise::Cover cover;
    try {
        cover = Minimise::Minimal(table, form, options);
    } catch (const Minimise::Cancelled &) {
        Print(err, InterruptedMessage);
        return InterruptedExitCode;
    } catch (const Minimise::TooLarge &e) { // e.g. the parity of 26 variables: 2^25 products
        Print(err, std::string("Cannot simplify: ") + e.what() + ".");
        return 1;
    }
    Print(out, Minimise::Text(cover, table.VariableList()));
    Print(out, cover.proven ? "minimal" : "small, not proven minimal");
    if (cover.constant) {
        Print(out, "constant");
    } else {
        Print(out, Counted(cover.terms.size(), productOfSums ? "sum" : "product") + ", "
                       + Counted(static_cast<std::size_t>(cover.Literals()), "literal"));
    }
    return 0;
}

int NormalCommand(const std::string &formula, NormalForm form, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    if (Failed(table, err)) return 1;
    if (form == NormalForm::Nnf) {
        std::uint64_t length = 0;
        const std::optional<std::string> text = NegationNormalForm(table, &length);
        if (!text) {
            Print(err, "The negation normal form would be " + std::to_string(length)
                           + " characters long; it is written up to " + std::to_string(MaxNormalFormLength)
                           + " characters.");
            return 1;
        }
        Print(out, *text);
        return 0;
    }
    if (table.VariableCount() > MaxCanonicalVariables) {
        Print(err, "Canonical forms are written for up to " + std::to_string(MaxCanonicalVariables)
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
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}
