// Fuzz target: the compiled evaluator and the bit-sliced table agree with
// the plain recursive evaluator, value for value and message for message.
// The first bytes, up to a "\n", are a valuation: pairs of symbol and value.
#include "formula/alphabet.h"
#include "literal_evaluator.h"
#include "table/table_engine.h"

#include <cstdlib>
#include <string>

namespace {

std::string Outcome(const auto &evaluate)
{
    try {
        return evaluate() ? "true" : "false";
    } catch (const Exception &e) {
        return "error: " + e.Message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    std::vector<TSymbolValue> valuation;
    const std::size_t split = input.find('\n');
    if (split != std::string::npos) {
        for (std::size_t i = 0; i + 1 < split; i += 2) valuation.push_back({input[i], (input[i + 1] & 1) != 0});
        input.erase(0, split + 1);
    }
    const CompiledFormula compiled(input);
    const std::string expected = Outcome([&] { return LiteralEvaluator::Evaluate(input, valuation); });
    if (Outcome([&] { return compiled.Run(valuation); }) != expected) std::abort();

    // The whole table, for formulas small enough to enumerate.
    const std::string variables = VariableList(input);
    if (variables.empty() || variables.size() > 6) return 0;
    const TableEngine engine(input, variables);
    if (engine.Ok() != compiled.Ok()) std::abort();
    if (!engine.Ok()) return 0;
    std::vector<std::uint64_t> bits((engine.RowCount() + 63) / 64);
    engine.Compute(0, engine.RowCount(), bits.data());
    for (std::uint64_t k = 0; k < engine.RowCount(); ++k) {
        const bool value = (bits[k / 64] >> (k % 64)) & 1;
        if (value != LiteralEvaluator::Evaluate(input, engine.RowValuation(k))) std::abort();
    }
    return 0;
}
