// Minimisation from rows: the design's faults, the choice of method by size
// (the table up to TableVariables variables, cubes beyond), the form (a
// product of sums is the complement's sum of products, negated), the
// reading order and the check of every output through the solver layer.
#include "design.h"

#include "design_internal.h"
#include "formula/alphabet.h"
#include "solve/argument.h"
#include "solve/solve.h"

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>

namespace Minimise {

namespace {

using namespace Detail;

constexpr int MaxVariables = 62;

std::uint64_t AllOf(int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

} // namespace

Term MintermTerm(std::uint64_t minterm, int n)
{
    Term term{AllOf(n), 0};
    for (int i = 0; i < n; ++i)
        if ((minterm >> (n - 1 - i)) & 1) term.positive |= std::uint64_t{1} << i;
    return term;
}

std::uint64_t MintermOf(const Term &full, int n)
{
    std::uint64_t minterm = 0;
    for (int i = 0; i < n; ++i)
        if ((full.mask >> i) & (full.positive >> i) & 1) minterm |= std::uint64_t{1} << (n - 1 - i);
    return minterm;
}

namespace {

std::string Where(const Design &design, std::size_t output)
{
    if (design.outputs.size() < 2) return "";
    const std::string &name = design.outputs[output].name;
    return " in output " + (name.empty() ? std::to_string(output + 1) : name);
}

// The index of the first cube of B that meets X, or B's size. B's single
// rows are found by their number (MINTERMS: each row of B with its index,
// sorted), so that a table's rows against its rows take n log n steps, not
// n squared; only B's wider cubes are walked.
std::size_t FirstMeeting(const Term &x, const std::vector<Term> &b,
                         const std::vector<std::pair<std::uint64_t, std::size_t>> &minterms,
                         const std::vector<std::size_t> &cubes, std::uint64_t full)
{
    std::size_t first = b.size();
    if (x.mask != full) {
        for (std::size_t i = 0; i < b.size() && first == b.size(); ++i)
            if (Meet(x, b[i])) first = i;
        return first;
    }
    const auto same = std::lower_bound(minterms.begin(), minterms.end(), std::pair{x.positive, std::size_t{0}});
    if (same != minterms.end() && same->first == x.positive) first = same->second;
    for (std::size_t i : cubes) {
        if (i >= first) break;
        if (Meet(x, b[i])) return i;
    }
    return first;
}

// The first row both in A and in B (the lowest minterm of the first two
// cubes that meet: A's first cube that meets any, with B's first it meets),
// named as WHAT says.
std::optional<std::string> Clash(const std::vector<Term> &a, const std::vector<Term> &b, const char *what, int n)
{
    std::vector<std::pair<std::uint64_t, std::size_t>> minterms;
    std::vector<std::size_t> cubes;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i].mask == AllOf(n)) minterms.emplace_back(b[i].positive, i);
        else cubes.push_back(i);
    }
    std::sort(minterms.begin(), minterms.end());
    for (const Term &x : a) {
        const std::size_t i = FirstMeeting(x, b, minterms, cubes, AllOf(n));
        if (i == b.size()) continue;
        const Term both{x.mask | b[i].mask, x.positive | b[i].positive};
        return "minterm " + std::to_string(MintermOf(both, n)) + " is both a one and " + what;
    }
    return std::nullopt;
}

std::optional<std::string> VariableFault(const std::string &variables)
{
    if (variables.size() > MaxVariables)
        return "at most " + std::to_string(MaxVariables) + " variables, not " + std::to_string(variables.size());
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const char c = variables[i];
        if (!VariableChars.contains(c)) return std::string(1, c) + " is not a variable character";
        if (variables.find(c) < i) return std::string("variable ") + c + " is repeated";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Validate(const Design &design)
{
    if (auto fault = VariableFault(design.variables)) return fault;
    if (design.outputs.empty()) return "there is no output";
    const int n = static_cast<int>(design.variables.size());
    for (std::size_t o = 0; o < design.outputs.size(); ++o) {
        const OutputSpec &output = design.outputs[o];
        for (const auto *list : {&output.ones, &output.zeros, &output.dontCares})
            for (const Term &term : *list)
                if ((term.mask & ~AllOf(n)) || (term.positive & ~term.mask))
                    return "a row has more than the " + std::to_string(n) + " variables" + Where(design, o);
        if (auto clash = Clash(output.ones, output.zeros, "a zero", n)) return *clash + Where(design, o);
        if (auto clash = Clash(output.ones, output.dontCares, "a don't care", n)) return *clash + Where(design, o);
    }
    return std::nullopt;
}

int DesignCover::Literals() const
{
    int literals = 0;
    for (const Term &term : terms) literals += term.Literals();
    return literals;
}

Cover DesignCover::CoverOf(std::size_t i) const
{
    Cover cover;
    cover.form = form;
    cover.proven = proven;
    cover.constant = outputs[i].constant;
    for (int u : outputs[i].uses) cover.terms.push_back(terms[static_cast<std::size_t>(u)]);
    return cover;
}

namespace {

// The output of the complement: ones and zeros swapped.
OutputSpec Complement(OutputSpec output)
{
    std::swap(output.ones, output.zeros);
    if (output.rest != Rest::DontCare) output.rest = output.rest == Rest::One ? Rest::Zero : Rest::One;
    return output;
}

// The shared answer in the form asked for, its products in reading order.
DesignCover Written(Shared shared, Form form, int n)
{
    DesignCover cover;
    cover.form = form;
    cover.proven = shared.proven;
    const bool complement = form == Form::ProductOfSums;
    if (complement)
        for (Term &term : shared.terms) term = Negated(term);
    cover.terms = shared.terms;
    SortForReading(cover.terms, n);
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> place;
    for (std::size_t i = 0; i < cover.terms.size(); ++i) place[{cover.terms[i].mask, cover.terms[i].positive}] = static_cast<int>(i);
    for (std::size_t o = 0; o < shared.uses.size(); ++o) {
        DesignCover::Output &output = cover.outputs.emplace_back();
        if (shared.constant[o]) output.constant = *shared.constant[o] != complement;
        for (int u : shared.uses[o]) {
            const Term &term = shared.terms[static_cast<std::size_t>(u)];
            output.uses.push_back(place.at({term.mask, term.positive}));
        }
        std::sort(output.uses.begin(), output.uses.end());
    }
    return cover;
}

// The output's formula, by its table: true on every one, false on every zero.
void CheckRows(const OutputSpec &output, const Cover &cover, const std::string &variables, const Budget &budget)
{
    const int n = static_cast<int>(variables.size());
    const Rows rows = OutputRows(output, n);
    Function value{n, std::vector<std::uint64_t>(rows.ones.bits.size(), 0)};
    if (cover.terms.size() > SolverCheckTerms) {
        // Row by row: a product of sums is the complement of its negated sums.
        const bool sums = cover.form == Form::ProductOfSums;
        for (const Term &term : cover.terms) Include(sums ? Negated(term) : term, value);
        if (sums) value = Complement(std::move(value));
    } else {
        const TableEngine table(Text(cover, variables), variables);
        if (!table.Ok()) throw std::logic_error("minimise: the cover's text does not compile: " + table.Error());
        constexpr std::uint64_t Slice = 1 << 12;
        for (std::uint64_t first = 0; first < value.Rows(); first += Slice) {
            budget.Check();
            table.Compute(first, std::min(Slice, value.Rows() - first), value.bits.data() + first / 64);
        }
    }
    for (std::size_t w = 0; w < value.bits.size(); ++w)
        if ((rows.ones.bits[w] & ~value.bits[w]) || (value.bits[w] & ~rows.upper.bits[w]))
            throw std::logic_error("minimise: the cover differs from the rows");
}

std::string Bracketed(const std::string &text, const char *before = "(")
{
    std::string out = before;
    out += text;
    out += ')';
    return out;
}

// A sum of the cubes as text ("v&!v" for none).
std::string SumText(const std::vector<Term> &cubes, const std::string &variables)
{
    Cover cover;
    if (cubes.empty()) cover.constant = false;
    if (std::any_of(cubes.begin(), cubes.end(), [](const Term &t) { return t.mask == 0; })) cover.constant = true;
    cover.terms = cubes;
    return Bracketed(Text(cover, variables));
}

// Whether a row makes every one of FORMULAS true (the last one negated when
// NEGATELAST).
bool Satisfiable(const std::vector<std::string> &formulas, bool negateLast, const std::string &variables, const Options &options)
{
    Solve::Limits limits;
    limits.stop = options.stop;
    const TableEngine table(Solve::Conjunction(formulas, negateLast), variables);
    if (!table.Ok()) throw std::logic_error("minimise: the check does not compile: " + table.Error());
    return Solve::Judge(table, limits).firstTrue.has_value();
}

std::string Both(std::string a, const std::string &b)
{
    a += '&';
    a += b;
    return a;
}

// The check's steps spent: raises TooLarge once they outgrow its budget.
void Spend(Budget &check, std::uint64_t steps)
{
    if (check.Expired(steps)) throw TooLarge("the check of the answer takes more than its " + std::to_string(CheckWork) + " steps");
}

// The cubes of LIST that meet CUBE.
std::vector<Term> Meeting(const std::vector<Term> &list, const Term &cube, Budget &check)
{
    Spend(check, 1 + list.size() / 8);
    std::vector<Term> out;
    for (const Term &t : list)
        if (Meet(t, cube)) out.push_back(t);
    return out;
}

// Questions put to the solver in batches: whether any of the pieces (each a
// formula true exactly on rows that would be a fault) has a true row. A piece
// holds only the cubes that meet one product or one listed row, so a batch
// stays small however many rows are listed, where one formula of every row
// outgrows the BDD and leaves SAT an unbounded search.
class FaultSearch {
public:
    FaultSearch(const std::string &variables, const Options &options, Budget &check)
        : variables_(variables), options_(options), check_(check) {}
    // Adds a piece of so many cubes.
    void Add(const std::string &piece, std::size_t cubes)
    {
        Spend(check_, (cubes + 1) * (1 + variables_.size() / 16));
        if (!batch_.empty()) batch_ += '|';
        batch_ += Bracketed(piece);
        cubes_ += cubes + 1;
        if (cubes_ >= BatchCubes) Flush();
    }
    // Raises std::logic_error when a piece has a true row.
    void Flush()
    {
        if (batch_.empty()) return;
        if (Satisfiable({batch_}, false, variables_, options_)) throw std::logic_error("minimise: the cover differs from the rows");
        batch_.clear();
        cubes_ = 0;
    }

private:
    static constexpr std::size_t BatchCubes = 256;
    const std::string &variables_;
    const Options &options_;
    Budget &check_;
    std::string batch_;
    std::size_t cubes_ = 0;
};

// Asks SEARCH whether a row of PATH is in none of CUBES (cubes within PATH's
// rows, without its variables): split on the variable in most cubes until a
// piece holds at most PieceCubes.
void AddUncovered(const std::vector<Term> &cubes, const Term &path, FaultSearch &search, const std::string &variables,
                  Budget &check)
{
    constexpr std::size_t PieceCubes = 64;
    Spend(check, 1 + cubes.size());
    if (std::any_of(cubes.begin(), cubes.end(), [](const Term &t) { return t.mask == 0; })) return;
    if (cubes.size() <= PieceCubes) {
        search.Add(Both(SumText({path}, variables), Bracketed(SumText(cubes, variables), "!(")), cubes.size() + 1);
        return;
    }
    std::uint64_t any = 0;
    for (const Term &t : cubes) any |= t.mask;
    int best = 0;
    std::size_t most = 0;
    for (std::uint64_t m = any; m; m &= m - 1) {
        const int i = std::countr_zero(m);
        const auto in = static_cast<std::size_t>(std::count_if(cubes.begin(), cubes.end(), [&](const Term &t) { return (t.mask >> i) & 1; }));
        if (in > most) best = i, most = in;
    }
    Spend(check, cubes.size() * static_cast<std::uint64_t>(std::popcount(any)) / 8);
    const std::uint64_t bit = std::uint64_t{1} << best;
    for (const std::uint64_t positive : {bit, std::uint64_t{0}})
        AddUncovered(Cofactor(cubes, {bit, positive}), {path.mask | bit, path.positive | positive}, search, variables, check);
}

// The output's formula, through the solver: never true on a zero, true on
// every one. A product of sums is checked as the sum of its negated sums
// against the output with ones and zeros swapped. Each product is checked
// against the rows it meets, each listed one against the products that meet
// it; with every other row one, the cover, the zeros and the don't-cares are
// split into pieces that must each hold every row. The steps are counted in
// CHECK: TooLarge past them.
void CheckCubes(const OutputSpec &given, const Cover &cover, const std::string &variables, const Options &options,
                Budget &check)
{
    const bool sums = cover.form == Form::ProductOfSums;
    const OutputSpec output = sums ? Complement(given) : given;
    Cover products;
    products.constant = cover.constant;
    if (products.constant && sums) products.constant = !*products.constant;
    for (const Term &term : cover.terms) products.terms.push_back(sums ? Negated(term) : term);
    const std::vector<Term> allowed = [&] {
        std::vector<Term> all = output.ones;
        all.insert(all.end(), output.dontCares.begin(), output.dontCares.end());
        return all;
    }();
    std::vector<Term> cubes = products.terms;
    if (products.constant) cubes = {Term{}}; // true: every row; false: none
    if (products.constant == false) cubes.clear();
    FaultSearch search(variables, options, check);
    for (const Term &p : cubes) {
        const std::vector<Term> zeros = Meeting(output.zeros, p, check);
        std::string off = SumText(zeros, variables);
        std::size_t size = zeros.size();
        if (output.rest == Rest::Zero) {
            const std::vector<Term> within = Meeting(allowed, p, check);
            off += '|';
            off += Bracketed(SumText(within, variables), "!(");
            size += within.size();
        } else if (zeros.empty()) {
            continue;
        }
        search.Add(Both(SumText({p}, variables), Bracketed(off)), size + 1);
    }
    if (output.rest != Rest::One) {
        for (const Term &one : output.ones) {
            const std::vector<Term> holders = Meeting(cubes, one, check);
            search.Add(Both(SumText({one}, variables), Bracketed(SumText(holders, variables), "!(")), holders.size() + 1);
        }
    }
    if (output.rest == Rest::One) {
        std::vector<Term> all = cubes;
        all.insert(all.end(), output.zeros.begin(), output.zeros.end());
        all.insert(all.end(), output.dontCares.begin(), output.dontCares.end());
        AddUncovered(all, Term{}, search, variables, check);
    }
    search.Flush();
}

DesignCover Compute(const Design &design, Form form, const Options &options)
{
    const int n = static_cast<int>(design.variables.size());
    Budget exact(options, options.work), heuristic(options, HeuristicWork);
    exact.Check();
    std::vector<OutputSpec> outputs = design.outputs;
    if (form == Form::ProductOfSums)
        for (OutputSpec &output : outputs) output = Complement(std::move(output));
    Shared shared;
    if (n <= TableVariables) {
        exact.Report("table: " + std::to_string(std::uint64_t{1} << n) + " rows for each of " + std::to_string(outputs.size())
                     + " outputs");
        std::vector<Rows> rows;
        for (const OutputSpec &output : outputs) {
            exact.Check();
            rows.push_back(OutputRows(output, n));
        }
        shared = TableDesign(rows, n, exact, heuristic);
    } else {
        heuristic.Add(exact.Left());
        shared = CubeDesign(outputs, n, heuristic);
    }
    DesignCover cover = Written(std::move(shared), form, n);
    Budget check(options, CheckWork);
    check.Phase("check");
    exact.Report("check: " + std::to_string(cover.terms.size()) + " products");
    for (std::size_t o = 0; o < design.outputs.size(); ++o) {
        if (n <= TableVariables)
            CheckRows(design.outputs[o], cover.CoverOf(o), design.variables, exact);
        else
            CheckCubes(design.outputs[o], cover.CoverOf(o), design.variables, options, check);
    }
    return cover;
}

} // namespace

DesignCover MinimalDesign(const Design &design, Form form, const Options &options)
{
    try {
        return Compute(design, form, options);
    } catch (const Solve::Cancelled &) {
        throw Cancelled();
    }
}

} // namespace Minimise
