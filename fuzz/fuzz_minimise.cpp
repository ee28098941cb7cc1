// Fuzz target: the minimal sum of products and product of sums of a formula
// have its table (checked by walking both tables), in the form asked for,
// with a constant set exactly for a constant table. The first byte picks the
// exact method's work (none, so the heuristic, or a small budget); the rest
// is the formula.
#include "formula/alphabet.h"
#include "minimise/minimise.h"
#include "table_walk.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxVariables = 12;

void Require(bool holds)
{
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string formula(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string variables = VariableList(formula);
    if (variables.size() > MaxVariables) return 0;
    const TableEngine table(formula, variables);
    if (!table.Ok()) return 0;
    Minimise::Options options;
    options.work = data[0] < 64 ? 0 : Minimise::DefaultWork / 100;
    const std::vector<bool> values = Walk(table);
    const bool constant = std::all_of(values.begin(), values.end(), [&](bool v) { return v == values[0]; });
    for (Minimise::Form form : {Minimise::Form::SumOfProducts, Minimise::Form::ProductOfSums}) {
        const Minimise::Cover cover = Minimise::Minimal(table, form, options);
        Require(cover.form == form && cover.constant.has_value() == constant);
        Require(!cover.constant || (*cover.constant == values[0] && cover.terms.empty() && cover.proven));
        Require(options.work > 0 || cover.proven == constant);
        const TableEngine written(Minimise::Text(cover, variables), variables);
        Require(written.Ok() && Walk(written) == values);
    }
    return 0;
}
