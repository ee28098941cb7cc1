// The refusal of a formula that a command cannot work on: one that the
// syntax checker rejects, or one without variables. Specific Set, Simplify
// and Compare With refuse alike, in an error box; where a command takes two
// formulas, the box begins by naming which one.
#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

// The texts that name a formula of two before its refusal.
inline const QString FirstFormulaRefused = QStringLiteral("The first formula: ");
inline const QString SecondFormulaRefused = QStringLiteral("The second formula: ");

// The variables of FORMULA when it passes the syntax checker and has any;
// otherwise the refusal is shown, WHICH before its text, and there are none.
std::optional<std::string> SoundVariables(QWidget *parent, const std::string &formula, const QString &which = QString());
