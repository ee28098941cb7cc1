/*
 * Turns each question about several formulas into one about a single formula: their readings are
 * joined into one conjunction, which is put over the union of the variables and handed to Judge or
 * TrueRows. Entailment is asked as its opposite, the premises with the negated conclusion, so a
 * true row is a counterexample.
 */
#include "argument.h"

#include "formula/alphabet.h"
#include "formula/reading.h"

#include <stdexcept>

namespace Solve {

std::string UnionOfVariables(const std::vector<std::string> &formulas)
{
    std::string variables;
    // Calls the two-argument overload, not itself; the order of the formulas fixes the variable
    // order and so the row numbers.
    for (const std::string &formula : formulas) variables = UnionOfVariables(variables, VariableList(formula));
    return variables;
}

std::string Conjunction(const std::vector<std::string> &all, bool negateLast)
{
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Reading reading = ReadingOf(all[i]);
        if (!reading.ok) throw std::invalid_argument(reading.error);
        if (i > 0) text += '&';
        if (negateLast && i + 1 == all.size()) text += '!';
        // The brackets make "!" and "&" apply to the whole reading: a|b and b with negateLast give
        // (a|b)&!(b).
        text += '(' + reading.text + ')';
    }
    return text;
}

namespace {

std::vector<std::string> WithConclusion(std::vector<std::string> premises, const std::string &conclusion)
{
    premises.push_back(conclusion);
    return premises;
}

} // namespace

Entailment Entails(const std::vector<std::string> &premises, const std::string &conclusion, const Limits &limits)
{
    const std::vector<std::string> all = WithConclusion(premises, conclusion);
    Entailment entailment;
    entailment.variables = UnionOfVariables(all);
    const Verdict counter = Judge(TableEngine(Conjunction(all, true), entailment.variables), limits);
    if (counter.firstTrue) {
        entailment.answer = Entailment::Answer::Invalid;
        entailment.counterexample = counter.firstTrue;
        // Stays empty when the method that answered found a row but no count.
        entailment.counterexamples = counter.trueRows;
        return entailment;
    }
    entailment.counterexamples = 0;
    // Premises that are never true together entail anything, so this is told apart from Valid.
    // Only the row's presence counts, as it is numbered over the premises' variables alone.
    if (!premises.empty() && !FirstCommonRow(premises, limits)) entailment.answer = Entailment::Answer::Inconsistent;
    return entailment;
}

void Counterexamples(const std::vector<std::string> &premises, const std::string &conclusion,
                     const std::function<bool(std::uint64_t)> &visit, const Limits &limits)
{
    const std::vector<std::string> all = WithConclusion(premises, conclusion);
    // Same conjunction and variable order as in Entails, so the row numbers agree with its
    // counterexample.
    TrueRows(TableEngine(Conjunction(all, true), UnionOfVariables(all)), visit, limits);
}

std::optional<std::uint64_t> FirstCommonRow(const std::vector<std::string> &formulas, const Limits &limits)
{
    const std::string variables = UnionOfVariables(formulas);
    return Judge(TableEngine(Conjunction(formulas, false), variables), limits).firstTrue;
}

} // namespace Solve
