// The simplest formula with the same table: a minimal sum of products (fewest
// products, then fewest literals) or product of sums, exact where that
// finishes within a budget of work and otherwise a small cover found by
// heuristics and labelled so. The budget counts steps, never time: the same
// input gives the same cover and label on every machine, at any load. The function is the formula as the evaluator
// reads it (its TableEngine), over its variable list. Every cover is checked
// equivalent to the formula before it is returned, through the solver layer
// (a cover of many products row by row against the formula's table); a
// mismatch raises std::logic_error. Results print in the formula syntax, ready for the editor.
//
// Up to TableVariables variables the truth table is walked: prime implicants
// from its bits, then a minimum cover by branch and bound or an integer
// program; past the budget, a heuristic (the best cover so far improved by
// reduce, expand and irredundant in turn, with last-gasp steps). A function
// whose true rows have no true neighbour is its own minimum, every row a
// prime and essential (parity). Beyond, a cover is built from the formula's structure,
// its products expanded against the complement and made irredundant: never
// proven minimal.
#pragma once

#include "table/table_engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Minimise {

// A product (in a sum of products) or a sum (in a product of sums) of
// literals: variable i (list order) takes part when bit i of mask is set,
// and is then positive when bit i of positive is set.
struct Term {
    std::uint64_t mask = 0;
    std::uint64_t positive = 0;
    int Literals() const;
    friend bool operator==(const Term &, const Term &) = default;
};

enum class Form { SumOfProducts, ProductOfSums };

struct Cover {
    Form form = Form::SumOfProducts;
    std::vector<Term> terms;          // in a fixed, readable order
    std::optional<bool> constant;     // the value of a constant function
    bool proven = false;              // a proven minimum, not a heuristic's
    int Literals() const;
};

// The exact method's steps by default: with the heuristic's after it, about
// a second on the hardest tables of a 2020s desktop, in a release build.
inline constexpr std::uint64_t DefaultWork = 100'000'000;

struct Options {
    std::uint64_t work = DefaultWork;                  // the exact method's steps; 0: the heuristic alone
    const std::atomic<bool> *stop = nullptr;           // set to cancel: raises Cancelled
    std::function<void(const std::string &)> progress; // now and then, what is done
};

class Cancelled : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// Raised beyond TableVariables when the cover built from the structure
// outgrows MaxStructuralTerms products (a parity of 30 variables needs 2^29).
class TooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The truth table is walked up to this many variables (4 M rows).
inline constexpr int TableVariables = 22;
inline constexpr std::size_t MaxStructuralTerms = 1 << 14;

// Requires table.Ok(). Raises Cancelled, TooLarge.
Cover Minimal(const TableEngine &table, Form form, const Options &options = {});

// The cover in the formula syntax over the variable list: "a&!b|c",
// "(a|!b)&(c|d)", a single term without brackets; a constant function as
// "v|!v" or "v&!v" with v the first variable (with no variables at all, "!!"
// or "!", the empty operand being true).
std::string Text(const Cover &cover, std::string_view variables);

} // namespace Minimise
