/*
 * Admits only alphabet characters into a symbol and gathers the distinct variables of a formula.
 */
#include "alphabet.h"

void TZorvaneSymbol::SetCharacter(char c)
{
    if (!FormulaAlphabet.contains(c))
        throw EIllegalSymbolException(std::string("Illegal symbol: ") + c);
    character_ = c;
}

// For "b&a>b" the list is "ba": the second b is already marked as met.
std::string VariableList(std::string_view formula)
{
    std::array<bool, 256> seen{};
    std::string list;
    for (char c : formula) {
        auto &met = seen[static_cast<unsigned char>(c)];
        if (VariableChars.contains(c) && !met) {
            met = true;
            list += c;
        }
    }
    return list;
}
