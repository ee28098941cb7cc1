// The shortest formula of a function: the fewest binary operators ("!" is
// free), then the fewest "!", then the shortest text, then the text first in
// byte order among those the search compares (each subformula is chosen so,
// at each step, before it is used in a larger one), so the same function
// always gives the same text on every machine and at any load (a formula
// the five-variable search finds is its first of the fewest operators).
// Two sets of operators: all of Zorvane's ("&", "|", "+", ">", "=" and
// "!") or the classic and-or ("&", "|" and "!"). Constants
// are not in the syntax: a constant function is "v|!v" or "v&!v" with v the
// first variable (one operator), as the minimiser writes it.
//
// Up to four variables that matter the answer is exact and proven: the
// minima of all 65,536 functions of four variables are found once per
// process by a search by increasing size over the classes of functions equal
// up to permuting and negating the inputs and negating the output (which
// keep the size); the formula of one function is then found top-down among
// its decompositions at those sizes, best first by the order above, and
// remembered. Beyond four, the best of several constructions: the minimal sum
// and product of the minimiser written as formulas, the sum factored
// (common literals pulled out), and a decomposition by a variable
// (v&f1|!v&f0, v>f1, v=f1, ...) down to parts of four variables answered
// exactly, up to DecomposedVariables, and, with all operators, the
// exclusive or of functions of disjoint variables each written on its own;
// proven where it meets a lower bound (n-1 operators for n variables that
// matter; up to six variables also one more than a cofactor's bound, exact
// at four). For five variables an exact search then looks for a shorter
// formula size by size (see five.h): the first it finds is the shortest,
// and where the search settles every smaller size within the work, the
// answer is proven (up to 11 operators with all, 13 with and-or); else it is the best found,
// labelled not proven. Rows with don't-cares are proven only up to four
// variables. It is never longer than the minimal sum or
// product. The work is counted in steps (options.work), never in time.
// Every result is checked equivalent to its function through the solver
// layer (or, with don't-cares, to the rows that matter) before it is
// returned; a mismatch raises std::logic_error.
#pragma once

#include "minimise/design.h"
#include "minimise/minimise.h"
#include "table/table_engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Shortest {

enum class Operators { All, AndOr };

// "all" and "and-or", as the command line spells them.
std::optional<Operators> OperatorsNamed(std::string_view name);
const char *OperatorsName(Operators operators);

struct Options {
    Operators operators = Operators::All;
    std::uint64_t work = Minimise::DefaultWork;        // steps of the searches past four variables
    const std::atomic<bool> *stop = nullptr;           // set to cancel: raises Minimise::Cancelled
    std::function<void(const std::string &)> progress; // now and then, what is done
    // The minimal sum and product when they are already known (past four
    // variables): not searched again.
    const Minimise::Cover *sum = nullptr, *product = nullptr;
};

// Past this many variables that matter, no decomposition by a variable: the
// covers and their factoring only.
inline constexpr int DecomposedVariables = 16;

struct Result {
    std::string text;    // in the formula syntax with the fewest brackets
    int operators = 0;   // binary operators in text
    int negations = 0;   // "!" in text
    bool proven = false; // a proven shortest
};

// Requires table.Ok(). Raises Minimise::Cancelled, Minimise::TooLarge.
Result Shortest(const TableEngine &table, const Options &options = {});
// The shortest formula meeting the ones and zeros of the design's one output
// (Minimise::Validate(design) empty). Raises as Shortest.
Result ShortestOfDesign(const Minimise::Design &design, const Options &options = {});

// Truth tables of four variables: bit m is the value where variable p (0 to
// 3) has the value of bit p of m.
using Table4 = std::uint16_t;
// The fewest binary operators of a formula of the function (1 for a
// constant, 0 for a literal).
int MinimumOperators(Table4 table, Operators operators);
// The shortest formula of the function over the variables named by NAMES
// (four characters; those the function does not depend on are not used).
Result Shortest4(Table4 table, Operators operators, std::string_view names);

// The count of binary operators and of "!" in a formula's text.
int OperatorCount(std::string_view text);
int NegationCount(std::string_view text);

} // namespace Shortest
