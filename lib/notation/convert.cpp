/*
 * Turns a formula from one notation into another by way of Zorvane's syntax, and finds the
 * notation of a pasted text. Convert gets the formula as Zorvane text, compiles that, builds a
 * tree from it and writes the tree in the target notation. Where the target can be read, the
 * result is parsed again and compared with the formula before it is handed out. Errors travel as
 * text in the result.
 */
#include "convert.h"

#include "formula/alphabet.h"
#include "logic_tree.h"
#include "reader.h"
#include "solve/solve.h"
#include "writer.h"

#include <algorithm>

namespace {

constexpr const char *NoVariableMessage = "There are no symbols defined in your formula!";
constexpr const char *OnlyConstantsMessage =
    "The formula has constants but no variable; Zorvane writes a constant with a variable v, as (v|!v) or (v&!v)";

// The tree that the formula as written in TO reads back as.
ReadResult ReadBack(const Written &written, Notation to)
{
    // The reader gets the names in written.renamed with their characters; with renaming off, any
    // other name longer than one character makes the read fail.
    if (to != Notation::Zorvane) return ReadNotation(written.text, to, {false, written.renamed});
    ReadResult back;
    // ReadNotation has no symbol table for Zorvane's syntax and would take the digital one, so
    // this text goes through the compiler.
    const CompiledFormula compiled(written.text);
    if (!compiled.Ok()) back.error = compiled.Error();
    else back.tree = TreeOf(compiled);
    return back;
}

} // namespace

std::string FirstDifference(const std::string &first, const std::string &second)
{
    // Both tables are built over the union of the variables, so that their rows line up: a against
    // a&b is compared over a and b.
    const std::string variables = Solve::UnionOfVariables(VariableList(first), VariableList(second));
    const TableEngine a(first, variables), b(second, variables);
    // An error comes back through the same string as a difference, so a caller that takes empty
    // for equal does not mistake a failure for agreement.
    if (!a.Ok() || !b.Ok()) return a.Ok() ? b.Error() : a.Error();
    const Solve::Comparison comparison = Solve::Compare(a, b);
    return comparison.firstDifference ? Solve::RowText(a, *comparison.firstDifference) : std::string();
}

Conversion ReadAsZorvane(std::string_view text, Notation from, bool rename)
{
    Conversion conversion;
    if (from == Notation::Zorvane) {
        conversion.formula = std::string(text);
        return conversion;
    }
    ReadResult read = ReadNotation(text, from, {rename, {}});
    conversion.renamed = std::move(read.renamed);
    if (!read.Ok()) conversion.error = read.error;
    else if (read.tree.Variables().empty()) conversion.error = OnlyConstantsMessage;
    else conversion.formula = WriteNotation(read.tree, Notation::Zorvane).text;
    return conversion;
}

std::optional<Notation> PastedNotation(std::string_view text)
{
    const bool alphabet = std::all_of(text.begin(), text.end(), [](char c) { return FormulaAlphabet.contains(c); });
    if (std::string message; alphabet && CheckSyntax(text, message) && CompiledFormula(text).IgnoredFrom() == 0)
        return std::nullopt;
    // Renaming stays off for these trials, so a text with a longer name that is no symbol matches
    // none of them.
    for (Notation notation : {Notation::Unicode, Notation::Latex, Notation::Words})
        if (ReadAsZorvane(text, notation).Ok()) return notation;
    return std::nullopt;
}

Conversion Convert(std::string_view text, Notation from, Notation to, bool rename)
{
    Conversion conversion;
    if (!CanRead(from) || !CanWrite(to)) {
        conversion.error = std::string("Cannot convert from ") + NotationName(from) + " to " + NotationName(to);
        return conversion;
    }
    conversion = ReadAsZorvane(text, from, rename);
    if (!conversion.Ok()) return conversion;
    const CompiledFormula compiled(conversion.formula);
    if (!compiled.Ok()) {
        conversion.error = compiled.Error();
        return conversion;
    }
    const LogicTree tree = TreeOf(compiled);
    if (tree.Variables().empty()) {
        conversion.error = NoVariableMessage;
        return conversion;
    }
    const Written written = WriteNotation(tree, to);
    if (CanRead(to)) {
        const ReadResult back = ReadBack(written, to);
        std::string difference;
        if (back.Ok()) {
            const std::string reread = WriteNotation(back.tree, Notation::Zorvane).text;
            difference = FirstDifference(conversion.formula, reread);
        }
        if (!back.Ok() || !difference.empty()) {
            conversion.error = std::string("Fault: the formula written in ") + NotationName(to)
                               + (back.Ok() ? " reads back differently at " + difference
                                            : " does not read back: " + back.error)
                               + "; nothing is written";
            return conversion;
        }
    }
    // Set only after the checks, so text stays empty on every error above, while formula may
    // already be filled.
    conversion.text = written.text;
    return conversion;
}
