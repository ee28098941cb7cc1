// What the Check an Argument window asks the solver layer and what it shows
// of the answer: the verdict in the words zorvane-cli uses, and the first
// counterexample rows with how many there are when that is known. Asked on
// a worker thread; the answer is a value handed back to the window.
#pragma once

#include "formula/valuation.h"
#include "solve/argument.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rows a window lists at the most.
inline constexpr std::size_t ShownCounterexamples = 100;

struct ArgumentQuestion {
    std::vector<std::string> premises;
    std::string conclusion;
};

struct ArgumentAnswer {
    Solve::Entailment entailment;
    std::vector<std::vector<TSymbolValue>> rows; // the first counterexamples, over the union
    std::optional<std::uint64_t> count;          // how many there are, when known
};

// Requires every formula to compile and a variable among them; raises
// Solve::Cancelled when LIMITS' stop flag is set.
ArgumentAnswer CheckArgument(const ArgumentQuestion &question, const Solve::Limits &limits);

// "valid", "valid: the premises are inconsistent" or "invalid".
std::string VerdictText(Solve::Entailment::Answer answer);
// "1 counterexample", "5 counterexamples", "The first 100 of 1,234
// counterexamples" (grouped as the locale groups numbers), or that their
// number is not known; empty for none.
QString CountText(const ArgumentAnswer &answer);
