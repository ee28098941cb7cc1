/*
 * Turns the solver's entailment verdict into something a window can show. A check asks for the
 * verdict first, and only an invalid one leads to a second pass that collects counterexample rows.
 * The text functions word the finished answer without solving anything again.
 */
#include "argument_answer.h"

#include "dialogs/grouped.h"
#include "table/table_engine.h"

ArgumentAnswer CheckArgument(const ArgumentQuestion &question, const Solve::Limits &limits)
{
    ArgumentAnswer answer{Solve::Entails(question.premises, question.conclusion, limits), {}, {}};
    if (answer.entailment.answer != Solve::Entailment::Answer::Invalid) return answer;
    const TableEngine rows(question.conclusion, answer.entailment.variables); // over the union
    // One row past those shown tells whether the list is complete.
    bool more = false;
    // Exactly 100 counterexamples fill the list and leave more false. A 101st sets it, is not
    // stored, and makes the callback return false.
    Solve::Counterexamples(question.premises, question.conclusion, [&](std::uint64_t row) {
        more = answer.rows.size() == ShownCounterexamples;
        if (!more) answer.rows.push_back(rows.RowValuation(row));
        return !more;
    }, limits);
    // A complete list is its own count, even if the solver gave none; a cut list has to rely on
    // the solver's number, which may be absent.
    answer.count = more ? answer.entailment.counterexamples : std::optional<std::uint64_t>(answer.rows.size());
    return answer;
}

std::string VerdictText(Solve::Entailment::Answer answer)
{
    switch (answer) {
    case Solve::Entailment::Answer::Valid: return "valid";
    case Solve::Entailment::Answer::Inconsistent: return "valid: the premises are inconsistent";
    default: return "invalid";
    }
}

QString CountText(const ArgumentAnswer &answer)
{
    const std::size_t shown = answer.rows.size();
    if (shown == 0) return {};
    if (!answer.count)
        return QStringLiteral("The first %1 counterexamples; how many there are is not known").arg(Grouped(shown));
    if (*answer.count > shown)
        return QStringLiteral("The first %1 of %2 counterexamples").arg(Grouped(shown), Grouped(*answer.count));
    return Grouped(shown) + QLatin1String(shown == 1 ? " counterexample" : " counterexamples");
}
