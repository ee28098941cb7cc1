/*
 * Pins down the character sets, the symbol that holds one character of the alphabet, and the
 * listing of a formula's variables. The alphabet and the variable characters are tried with all
 * 256 byte values, so that bytes above 127, negative where char is signed, count too.
 */
#include "formula/alphabet.h"

#include <gtest/gtest.h>

TEST(Alphabet, HoldsExactlyTheSeventyOneFormulaCharacters)
{
    // The characters stand in ascending byte order, as the loop collects them; the same set in
    // another order would fail.
    const std::string expected =
        " !&()+0123456789=>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz|";
    std::string members;
    for (int c = 0; c < 256; ++c)
        if (FormulaAlphabet.contains(static_cast<char>(c))) members += static_cast<char>(c);
    EXPECT_EQ(members, expected);
    EXPECT_EQ(members.size(), 71u);
}

TEST(Alphabet, CharacterClasses)
{
    int variables = 0;
    for (int c = 0; c < 256; ++c) variables += VariableChars.contains(static_cast<char>(c));
    // 26 capitals, 26 small letters and 10 digits; each hit adds 1.
    EXPECT_EQ(variables, 62);
    for (char c : std::string("&+=>|")) EXPECT_TRUE(BinaryOperatorChars.contains(c)) << c;
    for (char c : std::string("!()a0 #")) EXPECT_FALSE(BinaryOperatorChars.contains(c)) << c;
}

TEST(Symbol, StoresAlphabetCharacters)
{
    TZorvaneSymbol symbol;
    EXPECT_EQ(symbol.Character(), '\0');
    for (char c : std::string(" !(7")) {
        symbol.SetCharacter(c);
        EXPECT_EQ(symbol.Character(), c);
    }
}

TEST(Symbol, RefusesOtherCharactersAndKeepsTheOldOne)
{
    // Code 0 is refused although a new symbol holds it. The expected message is built as a
    // std::string, so that a NUL in it is compared too.
    for (int code : {int{'#'}, int{'\t'}, 127, 128, 200, 255, int{'<'}, int{'-'}, int{'*'}, int{'^'}, 0}) {
        TZorvaneSymbol symbol;
        symbol.SetCharacter('q');
        const char c = static_cast<char>(code);
        try {
            symbol.SetCharacter(c);
            ADD_FAILURE() << "accepted code " << code;
        } catch (const EIllegalSymbolException &e) {
            EXPECT_EQ(e.Message(), std::string("Illegal symbol: ") + c) << code;
        }
        EXPECT_EQ(symbol.Character(), 'q');
    }
}

TEST(Symbol, IllegalSymbolIsAnException)
{
    TZorvaneSymbol symbol;
    EXPECT_THROW(symbol.SetCharacter('#'), Exception);
}

TEST(VariableList, DistinctVariablesInOrderOfFirstOccurrence)
{
    // The literal after \xe9 is split because "c" is a hex digit and would be taken into the
    // escape.
    const std::pair<std::string, std::string> cases[] = {
        {"b&a|b", "ba"}, {"!(1>x)", "1x"}, {"a&A", "aA"}, {"&|", ""}, {"", ""},
        {"a#b\xe9" "c", "abc"}, {"Zz09zZ", "Zz09"},
    };
    for (const auto &[formula, list] : cases) EXPECT_EQ(VariableList(formula), list) << formula;
}
