// Minimisation from rows rather than from a formula: incompletely specified
// functions (rows that must be true, rows that must be false, rows that do
// not matter) of one or several outputs over the same inputs, the outputs
// sharing products. A sparse function of many variables is worked on as
// cubes; its table of 2^n rows is never built.
//
// Rows are named by minterm numbers: over variables v1 … vn (list order),
// minterm k has vi true exactly when bit n−i of k is set (v1 the most
// significant bit, minterm 0 every variable false). A cube is a Term over the
// same list: the minterms that agree with its literals.
#pragma once

#include "minimise.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Minimise {

// The cube of one minterm over N variables, and back (N at most 62 here and
// everywhere in this unit).
Term MintermTerm(std::uint64_t minterm, int n);
std::uint64_t MintermOf(const Term &full, int n);

// What the rows listed nowhere are.
enum class Rest { Zero, One, DontCare };

// One output: the cubes of its ones, its zeros and its don't-cares, and what
// every row in none of them is. The lists may overlap only where it does not
// matter (a row both one and don't-care is a reading error, found by
// Validate, not here).
struct OutputSpec {
    std::string name;
    std::vector<Term> ones, zeros, dontCares;
    Rest rest = Rest::Zero;
};

struct Design {
    std::string variables; // one character of the alphabet each, no repeats
    std::vector<OutputSpec> outputs;
};

// The first fault of a design, in words for a message ("minterm 5 is both a
// one and a don't care in output Y", the output named when there are
// several), or nothing. Checks the variables (at most 62, characters of the
// alphabet's variables, none repeated), that there is an output, that every
// cube lies within the variables, that no row is both one and zero or one
// and don't-care. A row both zero and don't-care is a zero. Works on cubes:
// does not build tables.
std::optional<std::string> Validate(const Design &design);

// The minimum of a design: one list of distinct terms shared by the outputs,
// and per output the terms it uses (indices into terms, in reading order) or
// its constant value. Proven: fewest distinct terms, then fewest literals
// counted once per distinct term, over all covers meeting every output's
// ones and zeros.
struct DesignCover {
    Form form = Form::SumOfProducts;
    std::vector<Term> terms;
    struct Output {
        std::vector<int> uses;
        std::optional<bool> constant;
    };
    std::vector<Output> outputs;
    bool proven = false;
    int Literals() const; // each distinct term once

    // Output I alone, as a Cover for Text().
    Cover CoverOf(std::size_t i) const;
};

// Requires Validate(design) to be empty. Minimises every output together
// (one output: its own minimum, as Minimal). Exact within options.work steps,
// then heuristic; the same input gives the same answer on every machine.
// Up to TableVariables variables the outputs' tables are walked (several
// outputs are minimised together up to 16 variables, each alone and the
// products pooled beyond); past them, cubes (never proven, except when every
// listed one is a row that no larger product can hold, or when a single
// output's every product holds a one that no other prime holds, or its cover
// has as many products as ones that share no implicant and no more literals
// than those ones' implicants need). Every output's
// result is checked against its ones and zeros before it is returned, by its
// table read by the evaluator or through the solver layer in pieces whose
// cubes are counted (std::logic_error if one fails). Raises Cancelled;
// TooLarge when, past the table, the complement of the zeros and don't-cares
// (the rows to cover when the rest is one) outgrows a million cubes, or the
// check outgrows its CheckWork steps.
DesignCover MinimalDesign(const Design &design, Form form, const Options &options = {});

} // namespace Minimise
