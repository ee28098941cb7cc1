#include "shortest.h"

#include "five.h"
#include "function.h"
#include "part.h"
#include "notation/convert.h"
#include "solve/solve.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace Shortest {

namespace {

// The decomposition by a variable down to parts of four variables, each
// function once.
class Decomposer {
public:
    Decomposer(Operators operators, Work &work) : operators_(operators), work_(work) {}

    // The best formula found for F; F is not constant.
    Part Of(const Function &given)
    {
        const Function f = given.Reduced();
        if (f.Count() <= 4) return ExactPart(f, operators_);
        const std::string key = Key(f);
        if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
        // Reducing costs about n tables' words, each variable tried two more.
        const std::uint64_t words = f.bits.size() * static_cast<std::uint64_t>(f.Count()) * 64;
        const bool wide = work_.Spend(words * 3);
        std::optional<Part> best;
        for (int p = 0; p < (wide ? f.Count() : 1); ++p) Keep(best, ByVariable(f, p));
        if (operators_ == Operators::All && wide) ByExclusiveOr(best, f);
        memo_.emplace(key, *best);
        return *best;
    }

private:
    static std::string Key(const Function &f)
    {
        std::string key = f.vars + '/';
        key.append(reinterpret_cast<const char *>(f.bits.data()), f.bits.size() * sizeof(std::uint64_t));
        return key;
    }

    Part ByVariable(const Function &f, int p)
    {
        const Function one = f.Cofactor(p, true), zero = f.Cofactor(p, false);
        const char v = f.vars[static_cast<std::size_t>(p)];
        const bool all = operators_ == Operators::All;
        if (zero.Constant(false)) return Join(Literal(v, true), '&', Of(one));
        if (one.Constant(false)) return Join(Literal(v, false), '&', Of(zero));
        if (one.Constant(true)) return Join(Literal(v, true), '|', Of(zero));
        if (zero.Constant(true)) return all ? Join(Literal(v, true), '>', Of(one)) : Join(Literal(v, false), '|', Of(one));
        const Part high = Of(one);
        if (all && one == zero.Not()) return Join(Literal(v, true), '=', high);
        return Join(Join(Literal(v, true), '&', high), '|', Join(Literal(v, false), '&', Of(zero)));
    }

    // A part of an exclusive or: past four variables as the whole is, the
    // exact search of five variables included.
    Part OfPart(const Function &part)
    {
        Part written = Of(part);
        const Function reduced = part.Reduced();
        if (reduced.Count() != 5) return written;
        FiveAnswer exact = SearchFive(reduced, written.operators, operators_, work_);
        return exact.shorter ? *exact.shorter : written;
    }

    // F as the exclusive or of functions of disjoint variables, each written
    // on its own (a variable alone in its group is one that F is linear in).
    void ByExclusiveOr(std::optional<Part> &best, const Function &f)
    {
        work_.Spend(f.bits.size() * static_cast<std::uint64_t>(f.Count() * f.Count()) * 4);
        const std::vector<std::vector<int>> groups = ExclusiveGroups(f);
        if (groups.size() < 2) return;
        // F is the exclusive or of its groups' functions with the others
        // false, and of its value where all are false when the groups are even.
        const bool inverted = groups.size() % 2 == 0 && f.Bit(0);
        std::optional<Part> sum;
        for (const std::vector<int> &group : groups) {
            Function part = f;
            for (int p = f.Count() - 1; p >= 0; --p)
                if (!std::binary_search(group.begin(), group.end(), p)) part = part.Cofactor(p, false);
            const Part written = OfPart(part);
            sum = !sum ? written : Join(*sum, inverted && &group == &groups.back() ? '=' : '+', written);
        }
        Keep(best, *sum);
    }

    Operators operators_;
    Work &work_;
    std::map<std::string, Part> memo_;
};

// The sum (or product) with common literals pulled out: the literal in the
// most terms first, a&b|a&c as a&(b|c).
Part Factored(std::vector<Minimise::Term> terms, Minimise::Form form, std::string_view vars)
{
    const bool sum = form == Minimise::Form::SumOfProducts;
    const char inner = sum ? '&' : '|', outer = sum ? '|' : '&';
    const auto term = [&](const Minimise::Term &t) {
        std::optional<Part> p;
        for (std::size_t i = 0; i < vars.size(); ++i)
            if (t.mask >> i & 1) {
                const Part l = Literal(vars[i], (t.positive >> i & 1) != 0);
                p = p ? Join(*p, inner, l) : l;
            }
        return *p;
    };
    std::optional<Part> result;
    while (!terms.empty()) {
        int bestCount = 1;
        std::uint64_t bestBit = 0, bestPositive = 0;
        for (std::size_t i = 0; i < vars.size(); ++i)
            for (const std::uint64_t positive : {std::uint64_t{1} << i, std::uint64_t{0}}) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                const int count = static_cast<int>(std::count_if(terms.begin(), terms.end(), [&](const auto &t) {
                    return (t.mask & bit) && (t.positive & bit) == positive && t.mask != bit;
                }));
                if (count > bestCount) std::tie(bestCount, bestBit, bestPositive) = std::tuple(count, bit, positive);
            }
        Part next;
        if (bestBit == 0) {
            next = term(terms.front());
            terms.erase(terms.begin());
        } else {
            std::vector<Minimise::Term> with, rest;
            for (Minimise::Term t : terms) {
                if ((t.mask & bestBit) && (t.positive & bestBit) == bestPositive && t.mask != bestBit) {
                    t.mask &= ~bestBit;
                    t.positive &= ~bestBit;
                    with.push_back(t);
                } else {
                    rest.push_back(t);
                }
            }
            const int i = std::countr_zero(bestBit);
            next = Join(Literal(vars[static_cast<std::size_t>(i)], bestPositive != 0), inner,
                        Factored(std::move(with), form, vars));
            terms = std::move(rest);
        }
        result = result ? Join(*result, outer, next) : next;
    }
    return *result;
}

// The minimal sum and product and their factorings.
void KeepCovers(std::optional<Part> &best, const TableEngine &table, const Options &options)
{
    for (const Minimise::Form form : {Minimise::Form::SumOfProducts, Minimise::Form::ProductOfSums}) {
        const Minimise::Cover *known = form == Minimise::Form::SumOfProducts ? options.sum : options.product;
        const Minimise::Cover cover =
            known ? *known : Minimise::Minimal(table, form, {options.work, options.stop, options.progress});
        Keep(best, PartOf(Minimise::Text(cover, table.VariableList())));
        if (!cover.constant && !cover.terms.empty()) Keep(best, Factored(cover.terms, form, table.VariableList()));
    }
}

// The function of a table with the first variable at the highest position.
Function FunctionOf(const TableEngine &table)
{
    std::string vars = table.VariableList();
    std::reverse(vars.begin(), vars.end());
    Function f = EmptyFunction(vars);
    const std::uint64_t rows = table.RowCount();
    std::vector<std::uint64_t> words((rows + 63) / 64);
    table.Compute(0, rows, words.data());
    for (std::uint64_t k = 0; k < rows; ++k)
        if (words[k >> 6] >> (k & 63) & 1) {
            const std::uint64_t m = ~k & (rows - 1);
            f.bits[m >> 6] |= std::uint64_t{1} << (m & 63);
        }
    return f;
}

std::string ConstantText(bool value, std::string_view vars)
{
    const std::string v = vars.empty() ? std::string() : std::string(1, vars[0]);
    return vars.empty() ? (value ? "!!" : "!") : v + (value ? "|!" : "&!") + v;
}

Result Finish(const std::string &text, bool proven)
{
    const Conversion written = Convert(text, Notation::Zorvane, Notation::Zorvane);
    if (!written.Ok()) throw std::logic_error("shortest formula not written: " + written.error);
    return {written.text, OperatorCount(written.text), NegationCount(written.text), proven};
}

// Checked equivalent to TABLE through the solver layer.
Result Checked(const Result &result, const TableEngine &table, const Options &options)
{
    const TableEngine found(result.text, table.VariableList());
    Solve::Limits limits;
    limits.stop = options.stop;
    if (!found.Ok() || Solve::Compare(found, table, limits).relation != Solve::Relation::Equivalent)
        throw std::logic_error("shortest formula differs from its function: " + result.text);
    return result;
}

// A lower bound of the operators of any formula of F (which depends on all
// its variables): each variable occurs, so n-1; and fixing a variable in a
// shortest formula removes at least the operator above each of its
// occurrences, so one more than the bound of any cofactor (exact at four
// variables, 0 for a literal or a constant); past BoundedVariables only n-1.
constexpr int BoundedVariables = 6;

int LowerBound(const Function &given, Operators operators)
{
    const Function f = given.Reduced();
    if (f.Count() <= 1) return 0;
    if (f.Count() <= 4) return MinimumOperators(InListOrder(f.bits[0], f.Count()), operators);
    int bound = f.Count() - 1;
    if (f.Count() > BoundedVariables) return bound;
    for (int p = 0; p < f.Count(); ++p)
        for (const bool value : {false, true}) bound = std::max(bound, LowerBound(f.Cofactor(p, value), operators) + 1);
    return bound;
}

// Whether BEST, a formula of the function REDUCED (past four variables), is
// proven shortest by the lower bound, or, for five variables, by the exact
// search, which puts a shorter formula in BEST when it finds one.
bool Proven(std::optional<Part> &best, const Function &reduced, Operators operators, Work &work)
{
    // A constant's "v|!v" is its shortest formula.
    if (reduced.Count() == 0 || best->operators <= LowerBound(reduced, operators)) return true;
    if (reduced.Count() != 5) return false;
    FiveAnswer exact = SearchFive(reduced, best->operators, operators, work);
    if (exact.shorter) best = std::move(exact.shorter);
    return exact.proven;
}

Result ShortestOfFunction(const Function &function, const TableEngine &table, const Options &options)
{
    Work work(options);
    const Function reduced = function.Reduced();
    if (reduced.Count() == 0) return {ConstantText(reduced.Bit(0), table.VariableList()), 1, 1, true};
    Decomposer decomposer(options.operators, work);
    if (reduced.Count() <= 4) return Finish(decomposer.Of(reduced).text, true);
    std::optional<Part> best;
    if (reduced.Count() <= DecomposedVariables) best = decomposer.Of(reduced);
    KeepCovers(best, table, options);
    const bool proven = Proven(best, reduced, options.operators, work);
    return Finish(best->text, proven);
}

// The rows of a design's one output (at most TableVariables variables): the
// ones, and the rows that matter (ones and zeros), over the design's
// variables with the first at the highest position.
struct Rows {
    Function ones, care;
};

void Mark(Function &f, const std::vector<Minimise::Term> &cubes)
{
    const int n = f.Count();
    const std::uint64_t all = (std::uint64_t{1} << n) - 1;
    for (const Minimise::Term &cube : cubes) {
        std::uint64_t mask = 0, positive = 0; // variable i at position n-1-i
        for (int i = 0; i < n; ++i) {
            mask |= (cube.mask >> i & 1) << (n - 1 - i);
            positive |= (cube.mask & cube.positive) >> i & 1 ? std::uint64_t{1} << (n - 1 - i) : 0;
        }
        const std::uint64_t free = ~mask & all;
        for (std::uint64_t s = free;; s = (s - 1) & free) {
            const std::uint64_t m = positive | s;
            f.bits[m >> 6] |= std::uint64_t{1} << (m & 63);
            if (s == 0) break;
        }
    }
}

Rows RowsOf(const Minimise::Design &design)
{
    const Minimise::OutputSpec &out = design.outputs.front();
    std::string vars = design.variables;
    std::reverse(vars.begin(), vars.end());
    Function ones = EmptyFunction(vars), zeros = EmptyFunction(vars), dontCare = EmptyFunction(vars);
    Mark(ones, out.ones);
    Mark(zeros, out.zeros);
    Mark(dontCare, out.dontCares);
    const Function rest = [&] {
        Function listed = ones;
        for (std::size_t w = 0; w < listed.bits.size(); ++w) listed.bits[w] |= zeros.bits[w] | dontCare.bits[w];
        return listed.Not();
    }();
    Rows rows{ones, EmptyFunction(vars)};
    for (std::size_t w = 0; w < ones.bits.size(); ++w) {
        const std::uint64_t zero = zeros.bits[w] | (out.rest == Minimise::Rest::Zero ? rest.bits[w] : 0);
        const std::uint64_t one = (ones.bits[w] | (out.rest == Minimise::Rest::One ? rest.bits[w] : 0)) & ~zero;
        rows.ones.bits[w] = one;
        rows.care.bits[w] = one | zero;
    }
    return rows;
}

// Checked against the rows that matter, by the formula's table.
Result CheckedRows(const Result &result, const Minimise::Design &design, const Rows &rows)
{
    const TableEngine found(result.text, design.variables);
    if (!found.Ok()) throw std::logic_error("shortest formula not read: " + result.text);
    const Function values = FunctionOf(found);
    for (std::size_t w = 0; w < values.bits.size(); ++w)
        if ((values.bits[w] ^ rows.ones.bits[w]) & rows.care.bits[w])
            throw std::logic_error("shortest formula misses a row: " + result.text);
    return result;
}

// Up to four variables: the shortest of every completion of the don't-cares.
Result ExactOfRows(const Rows &rows, const Minimise::Design &design, Operators operators)
{
    const int n = rows.ones.Count();
    const auto widen = [n](std::uint64_t bits) { return InListOrder(bits, n); };
    const std::uint64_t all = (std::uint64_t{1} << (1 << n)) - 1;
    const std::uint64_t free = ~rows.care.bits[0] & all;
    int fewest = 1 << 10;
    std::vector<std::uint64_t> tied;
    for (std::uint64_t s = free;; s = (s - 1) & free) {
        const std::uint64_t bits = rows.ones.bits[0] | s;
        const int size = MinimumOperators(widen(bits), operators);
        if (size < fewest) tied.clear(), fewest = size;
        if (size == fewest) tied.push_back(bits);
        if (s == 0) break;
    }
    std::optional<Part> best;
    const std::string names = design.variables + std::string(4 - static_cast<std::size_t>(n), '?');
    for (std::uint64_t bits : tied) {
        const bool constant = bits == 0 || bits == all;
        Keep(best, PartOf(constant ? ConstantText(bits != 0, design.variables)
                                   : Shortest4(widen(bits), operators, names).text));
    }
    return Finish(best->text, true);
}

Function CoverFunction(const Minimise::Cover &cover, std::string_view variables)
{
    return FunctionOf(TableEngine(Minimise::Text(cover, variables), variables));
}

} // namespace

Result ShortestOfDesign(const Minimise::Design &design, const Options &options)
{
    const Minimise::Options minimise{options.work, options.stop, options.progress};
    std::optional<Part> best;
    std::vector<Minimise::Cover> covers;
    if (design.variables.size() > static_cast<std::size_t>(Minimise::TableVariables)) {
        for (const Minimise::Form form : {Minimise::Form::SumOfProducts, Minimise::Form::ProductOfSums})
            Keep(best, PartOf(Minimise::Text(Minimise::MinimalDesign(design, form, minimise).CoverOf(0),
                                             design.variables)));
        return Finish(best->text, false); // each cover checked by the minimiser
    }
    const Rows rows = RowsOf(design);
    if (rows.ones.Count() <= 4) return CheckedRows(ExactOfRows(rows, design, options.operators), design, rows);
    Work work(options);
    Decomposer decomposer(options.operators, work);
    for (const Minimise::Form form : {Minimise::Form::SumOfProducts, Minimise::Form::ProductOfSums}) {
        const Minimise::Cover cover = Minimise::MinimalDesign(design, form, minimise).CoverOf(0);
        Keep(best, PartOf(Minimise::Text(cover, design.variables)));
        if (cover.constant) continue;
        Keep(best, Factored(cover.terms, form, design.variables));
        if (design.variables.size() <= static_cast<std::size_t>(DecomposedVariables))
            Keep(best, decomposer.Of(CoverFunction(cover, design.variables)));
    }
    // Every row cared for: the function's own proof.
    const bool proven = rows.care.Constant(true) && Proven(best, rows.ones.Reduced(), options.operators, work);
    return CheckedRows(Finish(best->text, proven), design, rows);
}

std::optional<Operators> OperatorsNamed(std::string_view name)
{
    if (name == "all") return Operators::All;
    if (name == "and-or") return Operators::AndOr;
    return std::nullopt;
}

const char *OperatorsName(Operators operators)
{
    return operators == Operators::All ? "all" : "and-or";
}

int OperatorCount(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return c == '&' || c == '|' || c == '+' || c == '>' || c == '=';
    }));
}

int NegationCount(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '!'));
}

Result Shortest(const TableEngine &table, const Options &options)
{
    if (table.VariableCount() > Minimise::TableVariables) {
        std::optional<Part> best;
        KeepCovers(best, table, options);
        return Checked(Finish(best->text, false), table, options);
    }
    return Checked(ShortestOfFunction(FunctionOf(table), table, options), table, options);
}

} // namespace Shortest
