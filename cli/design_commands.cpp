/*
 * Turns rows into a minimised cover and writes it. Rows given as lists become a design in
 * ListedDesign, which the caller runs first and whose DesignError is not caught here; rows in a
 * file are read by FileDesign. RowsDesign takes whichever source there is and turns a bad file
 * into one message and no design. MinimiseRowsCommand minimises what it returns and chooses how to
 * print it.
 */
#include "design_commands.h"

#include "convert_command.h"
#include "design/minterm_list.h"
#include "design/pla.h"
#include "design/table_file.h"
#include "files/formula_file.h"
#include "form_commands.h"
#include "print.h"

#include <algorithm>

namespace {

// A design that could not be read: the message for err.
struct Unread {
    std::string message;
};

// Takes the table when there is one and otherwise dereferences rows.pla, so one of the two must be
// set. A failure leaves as Unread, which RowsDesign catches.
Minimise::Design FileDesign(const RowsSource &rows, std::FILE *err)
{
    const std::string &path = rows.table ? *rows.table : *rows.pla;
    std::string why;
    const std::optional<std::string> text = ReadText(path, why);
    if (!text) throw Unread{why};
    const std::string name = path == "-" ? "standard input" : path;
    Minimise::Design design;
    try {
        if (rows.table) {
            std::vector<std::string> warnings;
            design = DesignIo::ReadTable(*text, &warnings);
            for (const std::string &warning : warnings) PrintWarning(err, warning);
        } else {
            DesignIo::PlaDesign read = DesignIo::ReadPla(*text);
            if (!read.notice.empty()) Print(err, "zorvane-cli: note: " + read.notice);
            for (const std::string &warning : read.warnings) PrintWarning(err, warning);
            design = std::move(read.design);
        }
    } catch (const DesignIo::DesignError &e) {
        throw Unread{name + ": " + e.Message()};
    }
    // Narrowing comes before Validate, so only the chosen output is judged. The braces copy that
    // output before the assignment replaces the vector that named points into.
    if (rows.output) {
        const auto named = std::find_if(design.outputs.begin(), design.outputs.end(),
                                        [&](const Minimise::OutputSpec &o) { return o.name == *rows.output; });
        if (named == design.outputs.end()) throw Unread{name + ": no output named " + *rows.output};
        design.outputs = {*named};
    }
    if (const std::optional<std::string> fault = Minimise::Validate(design)) throw Unread{name + ": " + *fault};
    return design;
}

void PrintSeveral(const Minimise::DesignCover &cover, const Minimise::Design &design, std::FILE *out)
{
    // Names come from the design and formulas from the cover, matched by index alone, so both must
    // keep their outputs in the same order.
    for (std::size_t i = 0; i < design.outputs.size(); ++i)
        Print(out, design.outputs[i].name + " = " + Minimise::Text(cover.CoverOf(i), design.variables));
    Print(out, Label(cover.proven));
    const bool sums = cover.form == Minimise::Form::ProductOfSums;
    // Outputs refer to terms by index, so a product used by two outputs is one entry here and
    // counts once.
    Print(out, Counted(cover.terms.size(), sums ? "distinct sum" : "distinct product") + ", "
                   + Counted(static_cast<std::size_t>(cover.Literals()), "literal"));
}

} // namespace

Minimise::Design ListedDesign(const RowsSource &rows)
{
    Minimise::Design design{DesignIo::ParseVariables(*rows.vars), {}};
    const int n = static_cast<int>(design.variables.size());
    // The listed side decides the rest: ones naming rows 1 and 3 of two variables leave rows 0 and
    // 2 to Rest::Zero.
    Minimise::OutputSpec output{"Value", {}, {}, {}, rows.ones ? Minimise::Rest::Zero : Minimise::Rest::One};
    (rows.ones ? output.ones : output.zeros) = DesignIo::ParseRows(rows.ones ? *rows.ones : *rows.zeros, n);
    if (rows.dontCare) output.dontCares = DesignIo::ParseRows(*rows.dontCare, n);
    design.outputs.push_back(std::move(output));
    Minimise::Design resolved = design; // the overlaps are warned of when the design is minimised
    DesignIo::DontCaresWin(resolved.outputs.front());
    // The copy is judged as RowsDesign will later make it, while the returned design keeps its
    // overlaps.
    if (const std::optional<std::string> fault = Minimise::Validate(resolved)) throw DesignIo::DesignError(*fault);
    return design;
}

std::optional<Minimise::Design> RowsDesign(const RowsSource &rows, const std::optional<Minimise::Design> &listed,
                                           std::FILE *err)
{
    Minimise::Design design;
    try {
        design = listed ? *listed : FileDesign(rows, err);
        // DontCaresWin changes the output in place, so the design returned is already resolved.
        for (Minimise::OutputSpec &output : design.outputs)
            if (std::optional<std::string> warning = DesignIo::DontCaresWin(output)) PrintWarning(err, *warning);
    } catch (const Unread &unread) {
        PrintError(err, unread.message);
        return std::nullopt;
    }
    return design;
}

int MinimiseRowsCommand(const RowsSource &rows, const std::optional<Minimise::Design> &listed, bool productOfSums,
                        bool pla, std::FILE *out, std::FILE *err)
{
    const std::optional<Minimise::Design> read = RowsDesign(rows, listed, err);
    if (!read) return 1;
    const Minimise::Design &design = *read;
    const Minimise::Form form = productOfSums ? Minimise::Form::ProductOfSums : Minimise::Form::SumOfProducts;
    Minimise::DesignCover cover;
    // A code means the run ended early and the cover was not filled in, so nothing may be printed
    // from it.
    if (const std::optional<int> code = Minimising(err, [&](const Minimise::Options &options) {
            cover = Minimise::MinimalDesign(design, form, options);
        }))
        return *code;
    if (pla) {
        // Notes go to err, so that out holds nothing but the PLA text.
        for (const std::string &note : DesignIo::ChangedOutputNames(design)) Print(err, "zorvane-cli: note: " + note);
        const std::string text = DesignIo::CoverPla(cover, design, Label(cover.proven));
        std::fwrite(text.data(), 1, text.size(), out);
    } else if (design.outputs.size() == 1) {
        PrintCover(cover.CoverOf(0), design.variables, out);
    } else {
        PrintSeveral(cover, design, out);
    }
    return 0;
}
