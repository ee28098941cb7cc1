/*
 * Puts questions about formulas to the solver layer and prints the answers, with rows spelled out
 * by RowText. Each command builds its engines first and passes them to Answer with a lambda that
 * does the solving and printing. Answer checks that every engine compiled before it runs the
 * lambda, so the lambdas need no check of their own. Commands on several formulas build the
 * engines over one union of variables, so that a row number means the same assignment in each.
 */
#include "solve_commands.h"

#include "formula/alphabet.h"
#include "long_work.h"
#include "print.h"
#include "solve/argument.h"
#include "solve/solve.h"

#include <functional>
#include <string_view>

namespace {

// Runs WORK as a long command: a formula that does not compile, or Ctrl+C,
// ends it with its message and exit code.
int Answer(const std::vector<const TableEngine *> &tables, std::FILE *err,
           const std::function<void(const Solve::Limits &)> &work)
{
    for (const TableEngine *table : tables) {
        if (!table->Ok()) {
            PrintError(err, table->Error());
            return 1;
        }
    }
    // Made only once the formulas are known to compile. It lives until the work returns, as the
    // limits passed to it point back to it.
    LongWork longWork(err);
    try {
        work(longWork.Limits());
    } catch (const Solve::Cancelled &) {
        PrintError(err, InterruptedMessage);
        return InterruptedExitCode;
    }
    return 0;
}

const char *RelationText(Solve::Relation relation)
{
    switch (relation) {
    case Solve::Relation::Equivalent: return "equivalent";
    case Solve::Relation::FirstImpliesSecond: return "the first implies the second";
    case Solve::Relation::SecondImpliesFirst: return "the second implies the first";
    default: return "different";
    }
}

const char *TruthText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// "tautology", "contradiction", or "contingent: K of N rows true" (K "?" when
// it cannot be counted) and the first false row.
int VerdictCommand(const std::string &formula, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    return Answer({&table}, err, [&](const Solve::Limits &limits) {
        const Solve::Verdict verdict = Solve::Judge(table, limits);
        // Without a false row every row is true, and without a true row every row is false. Past
        // both tests the two rows exist, so firstFalse can be dereferenced below.
        if (!verdict.firstFalse) return Print(out, "tautology");
        if (!verdict.firstTrue) return Print(out, "contradiction");
        const std::string count = verdict.trueRows ? std::to_string(*verdict.trueRows) : "?";
        Print(out, "contingent: " + count + " of " + std::to_string(verdict.rows) + " rows true");
        Print(out, Solve::RowText(table, *verdict.firstFalse));
    });
}

// Over the union of the variable lists: the relation, and unless equivalent
// the first row where they differ with both values there.
int CompareCommand(const std::string &first, const std::string &second, std::FILE *out, std::FILE *err)
{
    // For a&b and b|c the union has three variables, so both tables have 8 rows and row numbers
    // can be compared directly.
    const std::string variables = Solve::UnionOfVariables(VariableList(first), VariableList(second));
    const TableEngine a(first, variables), b(second, variables);
    return Answer({&a, &b}, err, [&](const Solve::Limits &limits) {
        const Solve::Comparison comparison = Solve::Compare(a, b, limits);
        Print(out, RelationText(comparison.relation));
        if (!comparison.firstDifference) return;
        Print(out, Solve::RowText(a, *comparison.firstDifference));
        // The formulas differ in this row, so the second value is the negation of the first and
        // need not be evaluated.
        Print(out, std::string("first: ") + TruthText(comparison.firstValue) + ", second: "
                       + TruthText(!comparison.firstValue));
    });
}

int SatisfyCommand(const std::string &formula, bool all, std::uint64_t limit, std::FILE *out, std::FILE *err)
{
    const TableEngine table(formula, VariableList(formula));
    return Answer({&table}, err, [&](const Solve::Limits &limits) {
        std::uint64_t printed = 0;
        // A limit of 0 becomes the largest 64-bit number, in effect no limit. With ALL and a limit
        // of 3, the callback returns true after the first two rows and false after the third,
        // which ends the listing.
        const std::uint64_t most = !all ? 1 : limit == 0 ? ~std::uint64_t{0} : limit;
        // The listing ends at the first row that cannot be written (a full
        // disk, a closed pipe), and the progress line counts the rows.
        Solve::TrueRows(table, [&](std::uint64_t row) {
            Print(out, Solve::RowText(table, row));
            if (limits.progress && all) limits.progress("satisfy: " + std::to_string(printed + 1) + " rows written");
            return ++printed < most && !std::ferror(out);
        }, limits);
        // Nothing printed means that the callback was never called, so there is no true row.
        if (printed == 0) Print(out, "unsatisfiable");
    });
}

namespace {

// The formulas' engines over the union of their variables, to check that
// each compiles before the answer.
std::vector<TableEngine> EnginesOf(const std::vector<std::string> &formulas)
{
    const std::string variables = Solve::UnionOfVariables(formulas);
    std::vector<TableEngine> engines;
    for (const std::string &formula : formulas) engines.emplace_back(formula, variables);
    return engines;
}

// The pointers lead into the vector's own elements, so it must outlive them and must not grow
// while they are in use.
std::vector<const TableEngine *> Pointers(const std::vector<TableEngine> &engines)
{
    std::vector<const TableEngine *> pointers;
    for (const TableEngine &engine : engines) pointers.push_back(&engine);
    return pointers;
}

} // namespace

int EntailsCommand(const std::vector<std::string> &formulas, bool all, std::uint64_t limit, std::FILE *out,
                   std::FILE *err)
{
    const std::vector<TableEngine> engines = EnginesOf(formulas);
    // At least one formula is needed, as the last is taken off as the conclusion. With a single
    // formula the premises are empty, and the question is whether it is a tautology.
    const std::vector<std::string> premises(formulas.begin(), formulas.end() - 1);
    return Answer(Pointers(engines), err, [&](const Solve::Limits &limits) {
        // The solver is given the formulas as text; the engines serve the compile check and the
        // wording of rows.
        const Solve::Entailment e = Solve::Entails(premises, formulas.back(), limits);
        if (e.answer == Solve::Entailment::Answer::Valid) return Print(out, "valid");
        if (e.answer == Solve::Entailment::Answer::Inconsistent) return Print(out, "valid: the premises are inconsistent");
        Print(out, "invalid");
        const TableEngine &rows = engines.front(); // over the union
        // Only an invalid answer gets this far, and it is the one that brings a counterexample to
        // dereference.
        if (!all) return Print(out, Solve::RowText(rows, *e.counterexample));
        std::uint64_t printed = 0;
        const std::uint64_t most = limit == 0 ? ~std::uint64_t{0} : limit;
        // A search of its own, which lists the counterexamples from the first one on; it ends at
        // the limit or when out can no longer be written.
        Solve::Counterexamples(premises, formulas.back(), [&](std::uint64_t row) {
            Print(out, Solve::RowText(rows, row));
            if (limits.progress) limits.progress("entails: " + std::to_string(printed + 1) + " rows written");
            return ++printed < most && !std::ferror(out);
        }, limits);
    });
}

int ConsistentCommand(const std::vector<std::string> &formulas, std::FILE *out, std::FILE *err)
{
    const std::vector<TableEngine> engines = EnginesOf(formulas);
    return Answer(Pointers(engines), err, [&](const Solve::Limits &limits) {
        // The row is numbered over the union of the variables, so any of the engines could word
        // it; the first is used, and there must be one.
        const std::optional<std::uint64_t> row = Solve::FirstCommonRow(formulas, limits);
        if (!row) return Print(out, "inconsistent");
        Print(out, "consistent");
        Print(out, Solve::RowText(engines.front(), *row));
    });
}
