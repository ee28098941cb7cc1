// The formula alphabet: which characters a symbol may hold, the character
// classes that the checker and the evaluator give roles to, the symbol
// object the editor keeps per character, and a formula's variable list.
#pragma once

#include "exception.h"

#include <array>
#include <string>
#include <string_view>

// A set of 8-bit characters, tested by exact code.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view chars)
    {
        for (char c : chars)
            member_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> member_{};
};

// The 71 characters a symbol may hold: variables, operators, brackets, space.
inline constexpr CharSet FormulaAlphabet{
    " !&()+0123456789=>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz|"};
// The 62 variables; upper and lower case are different variables.
inline constexpr CharSet VariableChars{
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"};
// The five binary operators; "!" is not one of them.
inline constexpr CharSet BinaryOperatorChars{"&+=>|"};

// Raised when a character outside the alphabet is made into a symbol.
class EIllegalSymbolException : public Exception {
public:
    using Exception::Exception;
};

// One symbol of a formula: a single character of the alphabet.
class TZorvaneSymbol {
public:
    TZorvaneSymbol() = default;
    char Character() const { return character_; }
    // Stores C, or raises EIllegalSymbolException and keeps the old character.
    void SetCharacter(char c);

private:
    char character_ = '\0';
};

// The distinct variable characters of a formula, in order of first occurrence.
std::string VariableList(std::string_view formula);
