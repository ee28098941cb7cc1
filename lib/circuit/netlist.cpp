/*
 * Translates gate types, circuit forms and gate sets to their text, and the latter two back again.
 * Forms and gate sets each have one table that serves both directions, so a name that is written
 * out is also one that can be read in.
 */
#include "circuit/circuit.h"

namespace Circuit {

const char *GateName(GateType type)
{
    switch (type) {
    case GateType::Not: return "NOT";
    case GateType::And: return "AND";
    case GateType::Or: return "OR";
    case GateType::Nand: return "NAND";
    case GateType::Nor: return "NOR";
    case GateType::Xor: return "XOR";
    case GateType::Xnor: return "XNOR";
    }
    return "?";
}

namespace {

constexpr std::pair<Form, const char *> FormNames[] = {
    {Form::Written, "written"}, {Form::SumOfProducts, "sop"}, {Form::ProductOfSums, "pos"}, {Form::Shortest, "shortest"}};
constexpr std::pair<GateSet, const char *> GateSetNames[] = {
    {GateSet::AndOr, "and-or"}, {GateSet::Nand, "nand"}, {GateSet::Nor, "nor"}};

// The match is exact, case included: "nand" is found, "NAND" gives nullopt, and so does an empty
// name. The view is compared by content, not by pointer.
template <typename T, std::size_t N>
std::optional<T> Named(const std::pair<T, const char *> (&names)[N], std::string_view name)
{
    for (const auto &[value, text] : names)
        if (name == text) return value;
    return std::nullopt;
}

template <typename T, std::size_t N>
const char *NameOf(const std::pair<T, const char *> (&names)[N], T value)
{
    for (const auto &[v, text] : names)
        if (v == value) return text;
    return "?";
}

} // namespace

std::optional<Form> FormNamed(std::string_view name)
{
    return Named(FormNames, name);
}

std::optional<GateSet> GateSetNamed(std::string_view name)
{
    return Named(GateSetNames, name);
}

const char *FormName(Form form)
{
    return NameOf(FormNames, form);
}

const char *GateSetName(GateSet gates)
{
    return NameOf(GateSetNames, gates);
}

} // namespace Circuit
