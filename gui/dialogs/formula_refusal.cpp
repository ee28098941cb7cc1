/*
 * Checks a formula's syntax, then collects its variables; failing either step shows one error box
 * and returns nothing.
 */
#include "formula_refusal.h"

#include "dialogs.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"

namespace {

const char *const CorrectFirst = "Please correct the errors first!";
const char *const NoSymbols = "There are no symbols defined in your formula!";

void Refuse(QWidget *parent, const QString &text)
{
    Dialogs::Current().Message(parent, Dialogs::Icon::Error, QStringLiteral("Error"), text);
}

} // namespace

std::optional<std::string> SoundVariables(QWidget *parent, const std::string &formula, const QString &which)
{
    std::string message;
    if (!CheckSyntax(formula, message)) {
        // The size is passed because the message may contain the evaluator's end-of-text
        // character, code 0, where a conversion without it would stop.
        Refuse(parent, which + QString::fromLatin1(message.data(), qsizetype(message.size())) + QLatin1Char('\r')
                           + QLatin1String(CorrectFirst));
        return std::nullopt;
    }
    // Only a formula that passed the syntax check gets here.
    std::string variables = VariableList(formula);
    if (variables.empty()) {
        Refuse(parent, which + QLatin1String(NoSymbols));
        return std::nullopt;
    }
    return variables;
}
