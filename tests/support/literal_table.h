// A truth table the plain way, as an oracle for the engine and the writers:
// the valuations walked depth-first with true before false, each row
// evaluated by the literal evaluator.
#pragma once

#include "literal_evaluator.h"

#include <string>
#include <vector>

// The values and valuations of every row, or the message of the first
// evaluation that failed.
struct LiteralTable {
    std::vector<bool> values;
    std::vector<std::vector<TSymbolValue>> valuations;
    std::string error;
};

inline void Enumerate(const std::string &formula, std::vector<TSymbolValue> &valuation, std::size_t d,
                      LiteralTable &table)
{
    for (bool value : {true, false}) {
        valuation[d].Value = value;
        if (d + 1 < valuation.size()) {
            Enumerate(formula, valuation, d + 1, table);
        } else {
            table.values.push_back(LiteralEvaluator::Evaluate(formula, valuation));
            table.valuations.push_back(valuation);
        }
    }
}

inline LiteralTable Literal(const std::string &formula, const std::string &variables)
{
    LiteralTable table;
    std::vector<TSymbolValue> valuation;
    for (char c : variables) valuation.push_back({c, true});
    try {
        Enumerate(formula, valuation, 0, table);
    } catch (const Exception &e) {
        table.error = e.Message();
    }
    return table;
}
