#include "formula/valuation.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

struct Case {
    std::string formula;
    std::string message; // "" for a formula that passes
};

const Case Cases[] = {
    {"", "Empty formula"},
    // passing formulas
    {"a", ""}, {"1", ""}, {"Z", ""}, {"!a", ""}, {"!!a", ""}, {"!(a)", ""}, {"(!a)", ""},
    {"a&(!b)", ""}, {"a&b=b&a", ""}, {"(a&b)|(!c+d)", ""}, {" ", ""},
    // an operator first or last decides before the scan
    {"&a", "Invalid operator at 1"}, {"&a&", "Invalid operator at 1"},
    {"a&&", "Invalid operator at 3"}, {"a&&b", "Invalid operator at 2"},
    {"(&a)", "Invalid operator at 2"}, {"(a&)", "Invalid operator at 3"},
    // a "!" before an operator names the operator
    {"!&a", "Invalid operator at 2"}, {"a!&b", "Invalid operator at 3"},
    {"(a)!&b", "Invalid operator at 5"},
    {"(a)!b", "Invalid operator at 4"}, {"a!b", "Invalid operator at 2"},
    {"!a!b", "Invalid operator at 3"},
    {"ab", "Invalid symbol at 1"}, {"(a)b", "Invalid symbol at 4"}, {"a(b)", "Invalid symbol at 1"},
    {")", "Invalid bracket at 1"}, {"a)", "Invalid bracket at 2"}, {"(a))", "Invalid bracket at 4"},
    {"()", "Invalid bracket at 2"}, {"!)", "Invalid bracket at 2"},
    // a last "!" or "(" always wins, even over an earlier problem
    {"!", "Invalid symbol at 1"}, {"(", "Invalid symbol at 1"}, {"a&!", "Invalid symbol at 3"},
    {"(((", "Invalid symbol at 3"}, {"ab(", "Invalid symbol at 3"}, {")(", "Invalid symbol at 2"},
    {"(a)!", "Invalid symbol at 4"},
    // unclosed brackets speak only when nothing else did
    {"(a", "1 parenthesis aren't closed"}, {"((a)", "1 parenthesis aren't closed"},
    {"((a", "2 parenthesis aren't closed"}, {"(a(b", "Invalid symbol at 2"},
    // texts that pass although the evaluator reads them otherwise
    {"a b", ""}, {"a & & b", ""}, {"(a)(b)", ""}, {"a!(b)", ""}, {"a!!b", ""}, {"a#b", ""},
    {"(a b)", ""}, {"(!)", ""}, {"(a&!)", ""},
    // spaces hide neighbours
    {"a& ", ""}, {" &a", ""}, {"& a", "Invalid operator at 1"},
    // the lowest failing position wins, and at one position the first rule
    {"a)&&b", "Invalid bracket at 2"}, {"(a&&)", "Invalid operator at 3"},
    {"12", "Invalid symbol at 1"}, {"a#(", "Invalid symbol at 3"},
};

} // namespace

TEST(CheckSyntax, MessagesAndPositions)
{
    for (const Case &c : Cases) {
        std::string message = "left over";
        const bool ok = CheckSyntax(c.formula, message);
        EXPECT_EQ(ok, c.message.empty()) << '"' << c.formula << '"';
        EXPECT_EQ(message, c.message) << '"' << c.formula << '"';
    }
}

TEST(CheckSyntax, LargeCountsAndPositionsAreDecimal)
{
    std::string message;
    EXPECT_FALSE(CheckSyntax(std::string(12, '(') + "a", message));
    EXPECT_EQ(message, "12 parenthesis aren't closed");
    std::string text;
    for (int i = 0; i < 600; ++i) text += "a&";
    text += "a)";
    EXPECT_FALSE(CheckSyntax(text, message));
    EXPECT_EQ(message, "Invalid bracket at 1202");
}

TEST(CheckSyntax, TenMegabytesInOnePass)
{
    std::string text;
    text.reserve(10'000'010);
    while (text.size() < 10'000'000) text += "(a&!b)|";
    text += "c";
    std::string message;
    EXPECT_TRUE(CheckSyntax(text, message)) << message;
    text[5'000'001] = ')';
    EXPECT_FALSE(CheckSyntax(text, message));
}
