// The solver layer as tables grow: Judge and Compare on the same formula
// families at 16 to 62 variables, by walking the table, by a BDD, by SAT, and
// by the automatic choice. Walking is registered only where it takes well
// under a second (rows x program steps at most 2^38). Compare the times of one
// run, and rows_per_s (the rows of the table answered per second).
//
// Each benchmark checks its answer once before timing: the known count and
// first rows of a family, or, for the random 3-CNF, the answer of another
// method. A wrong answer marks the benchmark as failed and the program exits
// with status 1.
//
//   solve_bench --formulas   prints the formulas instead (for
//                            bench/solve_vs_sympy.py), one a line:
//                            kind, family, n, then per formula its text here
//                            and in sympy's syntax, then the first line of
//                            zorvane-cli's answer where it is known (tab-separated)
#include "formula/alphabet.h"
#include "solve/solve.h"
#include "table/table_engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const char Names[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const std::vector<int> Sizes = {16, 20, 24, 28, 32, 40, 48, 62};
// Walking the table is registered up to this many rows x program steps.
constexpr double WalkBudget = 0x1p38;
// The random 3-CNF: clauses per variable (near where random 3-CNF turns from
// mostly satisfiable to mostly not), and the seed.
constexpr double ClauseRatio = 4.26;
constexpr std::uint64_t Seed = 20240611;

// A formula in both notations.
struct Text {
    std::string zorvane, sympy;
};

Text Var(int i)
{
    std::string sympy = "x";
    sympy += std::to_string(i);
    return {std::string(1, Names[i]), sympy};
}

Text Not(const Text &t)
{
    const bool single = t.zorvane.size() == 1;
    return {single ? "!" + t.zorvane : "!(" + t.zorvane + ")", "Not(" + t.sympy + ")"};
}

// OP over PARTS: zorvane's infix with each part in brackets where BRACKET,
// sympy's function call.
Text Join(const std::vector<Text> &parts, char op, const char *function, bool bracket)
{
    Text out{"", std::string(function) + "("};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) {
            out.zorvane += op;
            out.sympy += ",";
        }
        out.zorvane += bracket ? "(" + parts[i].zorvane + ")" : parts[i].zorvane;
        out.sympy += parts[i].sympy;
    }
    out.sympy += ")";
    return out;
}

Text Implies(const Text &a, const Text &b)
{
    return {"(" + a.zorvane + ")>(" + b.zorvane + ")", "Implies(" + a.sympy + "," + b.sympy + ")"};
}

std::vector<Text> Vars(int n)
{
    std::vector<Text> vars;
    for (int i = 0; i < n; ++i) vars.push_back(Var(i));
    return vars;
}

// (a&b)|(c&d)|...
Text Pairs(int n)
{
    std::vector<Text> pairs;
    for (int i = 0; i + 1 < n; i += 2) pairs.push_back(Join({Var(i), Var(i + 1)}, '&', "And", false));
    return Join(pairs, '|', "Or", true);
}

// ((a>b)&(b>c)&...)>(a>last): a tautology.
Text Chain(int n)
{
    std::vector<Text> links;
    for (int i = 0; i + 1 < n; ++i)
        links.push_back({Var(i).zorvane + ">" + Var(i + 1).zorvane, "Implies(" + Var(i).sympy + "," + Var(i + 1).sympy + ")"});
    return Implies(Join(links, '&', "And", true), {Var(0).zorvane + ">" + Var(n - 1).zorvane,
                                                   "Implies(" + Var(0).sympy + "," + Var(n - 1).sympy + ")"});
}

// a+b+c+...
Text Parity(int n)
{
    return Join(Vars(n), '+', "Xor", false);
}

std::uint64_t SplitMix(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

// Random clauses of three distinct variables, each negated or not.
Text RandomCnf(int n)
{
    std::uint64_t state = Seed + static_cast<std::uint64_t>(n);
    const int clauses = static_cast<int>(std::lround(ClauseRatio * n));
    std::vector<Text> all;
    for (int c = 0; c < clauses; ++c) {
        int v[3];
        for (int k = 0; k < 3; ++k) {
            bool again = true;
            while (again) {
                v[k] = static_cast<int>(SplitMix(state) % static_cast<std::uint64_t>(n));
                again = (k > 0 && v[k] == v[0]) || (k > 1 && v[k] == v[1]);
            }
        }
        std::vector<Text> literals;
        for (int k = 0; k < 3; ++k) literals.push_back(SplitMix(state) & 1 ? Not(Var(v[k])) : Var(v[k]));
        all.push_back(Join(literals, '|', "Or", false));
    }
    return Join(all, '&', "And", true);
}

// The pairs, with the one row where every variable is false made true too:
// the last row of the table is the only difference.
Text PairsOrLastRow(int n)
{
    std::vector<Text> negated;
    for (int i = 0; i < n; ++i) negated.push_back(Not(Var(i)));
    const Text pairs = Pairs(n), last = Join(negated, '&', "And", false);
    return {pairs.zorvane + "|(" + last.zorvane + ")", "Or(" + pairs.sympy + "," + last.sympy + ")"};
}

// What a verdict must say; an empty field is not checked.
struct Expected {
    std::optional<std::uint64_t> trueRows;
    std::optional<std::optional<std::uint64_t>> firstFalse, firstTrue;
};

struct Family {
    const char *name;
    std::function<Text(int)> text;
    // The known answer at n, or none (then another method's answer is the reference).
    std::function<std::optional<Expected>(int)> expected;
};

std::uint64_t Pow(std::uint64_t base, int exponent)
{
    std::uint64_t out = 1;
    while (exponent-- > 0) out *= base;
    return out;
}

const std::vector<Family> &Families()
{
    static const std::vector<Family> families = {
        {"pairs", Pairs,
         [](int n) {
             // False where every pair has a false member; first: each pair's second one false.
             return Expected{Pow(2, n) - Pow(3, n / 2), std::optional<std::uint64_t>((Pow(4, n / 2) - 1) / 3),
                             std::optional<std::uint64_t>(0)};
         }},
        {"chain", Chain,
         [](int n) {
             return Expected{Pow(2, n), std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0)};
         }},
        {"xor", Parity,
         [](int n) {
             // n even: all true is false; the last variable turned false makes it true.
             return Expected{Pow(2, n - 1), std::optional<std::uint64_t>(0), std::optional<std::uint64_t>(1)};
         }},
        {"cnf", RandomCnf, [](int) { return std::optional<Expected>(); }},
    };
    return families;
}

struct Pair {
    const char *name;
    std::function<Text(int)> first, second;
    Solve::Relation relation;
    std::function<std::optional<std::uint64_t>(int)> firstDifference;
};

const std::vector<Pair> &ComparedPairs()
{
    static const std::vector<Pair> pairs = {
        {"demorgan",
         [](int n) { return Not(Join(Vars(n), '&', "And", false)); },
         [](int n) {
             std::vector<Text> negated;
             for (int i = 0; i < n; ++i) negated.push_back(Not(Var(i)));
             return Join(negated, '|', "Or", false);
         },
         Solve::Relation::Equivalent, [](int) { return std::optional<std::uint64_t>(); }},
        {"lastrow", Pairs, PairsOrLastRow, Solve::Relation::FirstImpliesSecond,
         [](int n) { return std::optional<std::uint64_t>(Pow(2, n) - 1); }},
    };
    return pairs;
}

double StepRows(const TableEngine &table)
{
    return std::ldexp(static_cast<double>(table.Formula().Program().size() + 1), table.VariableCount());
}

const char *Label(std::optional<Solve::Method> only, Solve::Method used)
{
    if (only == Solve::Method::Bdd && used == Solve::Method::Sat) return "BDD over its cap, then SAT";
    return Solve::MethodName(used);
}

Solve::Limits LimitsFor(std::optional<Solve::Method> only)
{
    Solve::Limits limits;
    limits.only = only;
    return limits;
}

bool Failed = false;
std::string Running; // the benchmark's name, for the message

void Fail(benchmark::State &state, const std::string &what)
{
    std::fprintf(stderr, "WRONG ANSWER: %s: %s\n", Running.c_str(), what.c_str());
    Failed = true;
    state.SkipWithError(("wrong answer: " + what).c_str());
}

std::string Show(const std::optional<std::uint64_t> &v)
{
    return v ? std::to_string(*v) : "none";
}

// Why VERDICT is wrong, or empty.
std::string Check(const TableEngine &table, const Solve::Verdict &verdict, const Expected &expected)
{
    if (verdict.rows != table.RowCount()) return "rows " + std::to_string(verdict.rows);
    if (verdict.trueRows && expected.trueRows && *verdict.trueRows != *expected.trueRows)
        return "true rows " + Show(verdict.trueRows) + ", expected " + Show(expected.trueRows);
    if (expected.firstFalse && verdict.firstFalse != *expected.firstFalse)
        return "first false " + Show(verdict.firstFalse) + ", expected " + Show(*expected.firstFalse);
    if (expected.firstTrue && verdict.firstTrue != *expected.firstTrue)
        return "first true " + Show(verdict.firstTrue) + ", expected " + Show(*expected.firstTrue);
    if (verdict.firstFalse && table.RowValue(*verdict.firstFalse)) return "the first false row is true";
    if (verdict.firstTrue && !table.RowValue(*verdict.firstTrue)) return "the first true row is false";
    const bool counted = verdict.method != Solve::Method::Sat;
    if (counted && !verdict.trueRows) return "no count";
    return {};
}

// The answer of a method other than USED, for families without a known one;
// nothing to compare with where no other method answers.
Expected Reference(const TableEngine &table, Solve::Method used)
{
    std::vector<Solve::Method> order;
    if (StepRows(table) <= WalkBudget) order.push_back(Solve::Method::Table);
    order.push_back(Solve::Method::Bdd);
    order.push_back(Solve::Method::Sat);
    for (Solve::Method method : order) {
        if (method == used) continue;
        const Solve::Verdict verdict = Solve::Judge(table, LimitsFor(method));
        if (verdict.method == used) continue; // a BDD over its cap answered by SAT
        return Expected{verdict.trueRows, std::optional<std::optional<std::uint64_t>>(std::in_place, verdict.firstFalse),
                        std::optional<std::optional<std::uint64_t>>(std::in_place, verdict.firstTrue)};
    }
    return {};
}

void Judge(benchmark::State &state, const Family &family, int n, std::optional<Solve::Method> only)
{
    const Text text = family.text(n);
    const TableEngine table(text.zorvane, VariableList(text.zorvane));
    if (!table.Ok() || table.VariableCount() != n) return Fail(state, "does not compile over n variables");
    const Solve::Limits limits = LimitsFor(only);
    const std::optional<Expected> known = family.expected(n);
    const Solve::Verdict first = Solve::Judge(table, limits);
    if (const std::string wrong = Check(table, first, known ? *known : Reference(table, first.method)); !wrong.empty())
        return Fail(state, wrong);
    for (auto _ : state) benchmark::DoNotOptimize(Solve::Judge(table, limits));
    state.SetLabel(Label(only, first.method));
    state.counters["n"] = n;
    state.counters["step_rows"] = StepRows(table);
    state.counters["counted"] = first.trueRows ? 1 : 0;
    state.counters["rows_per_s"] =
        benchmark::Counter(std::ldexp(1.0, n), benchmark::Counter::kIsIterationInvariantRate);
}

void Compare(benchmark::State &state, const Pair &pair, int n, std::optional<Solve::Method> only)
{
    const std::string a = pair.first(n).zorvane, b = pair.second(n).zorvane;
    const std::string variables = Solve::UnionOfVariables(VariableList(a), VariableList(b));
    const TableEngine first(a, variables), second(b, variables);
    if (!first.Ok() || !second.Ok() || first.VariableCount() != n) return Fail(state, "does not compile");
    const Solve::Limits limits = LimitsFor(only);
    const Solve::Comparison answer = Solve::Compare(first, second, limits);
    if (answer.relation != pair.relation) return Fail(state, "wrong relation");
    if (answer.firstDifference != pair.firstDifference(n))
        return Fail(state, "first difference " + Show(answer.firstDifference));
    if (answer.firstDifference && answer.firstValue != first.RowValue(*answer.firstDifference))
        return Fail(state, "wrong value at the first difference");
    for (auto _ : state) benchmark::DoNotOptimize(Solve::Compare(first, second, limits));
    state.SetLabel(Label(only, answer.method));
    state.counters["n"] = n;
    state.counters["step_rows"] = StepRows(first) + StepRows(second);
    state.counters["rows_per_s"] =
        benchmark::Counter(std::ldexp(1.0, n), benchmark::Counter::kIsIterationInvariantRate);
}

struct Way {
    const char *name;
    std::optional<Solve::Method> only;
};
const Way Ways[] = {{"table", Solve::Method::Table}, {"bdd", Solve::Method::Bdd},
                    {"sat", Solve::Method::Sat}, {"auto", std::nullopt}};

void Register()
{
    for (const Family &family : Families()) {
        for (int n : Sizes) {
            const std::string z = family.text(n).zorvane;
            const double stepRows = StepRows(TableEngine(z, VariableList(z)));
            for (const Way &way : Ways) {
                if (way.only == Solve::Method::Table && stepRows > WalkBudget) continue;
                const std::string name = std::string("Judge/") + family.name + "/" + std::to_string(n) + "/" + way.name;
                benchmark::RegisterBenchmark(name.c_str(), [&family, n, only = way.only, name](benchmark::State &s) {
                    Running = name;
                    Judge(s, family, n, only);
                })->Unit(benchmark::kMillisecond)->MinTime(0.2);
            }
        }
    }
    for (const Pair &pair : ComparedPairs()) {
        for (int n : Sizes) {
            const std::string a = pair.first(n).zorvane, b = pair.second(n).zorvane;
            const std::string variables = Solve::UnionOfVariables(VariableList(a), VariableList(b));
            const double stepRows = StepRows(TableEngine(a, variables)) + StepRows(TableEngine(b, variables));
            for (const Way &way : Ways) {
                if (way.only == Solve::Method::Table && stepRows > WalkBudget) continue;
                const std::string name = std::string("Compare/") + pair.name + "/" + std::to_string(n) + "/" + way.name;
                benchmark::RegisterBenchmark(name.c_str(), [&pair, n, only = way.only, name](benchmark::State &s) {
                    Running = name;
                    Compare(s, pair, n, only);
                })->Unit(benchmark::kMillisecond)->MinTime(0.2);
            }
        }
    }
}

const char *CliAnswer(const Family &family, int n)
{
    static std::string line;
    const std::optional<Expected> expected = family.expected(n);
    if (!expected) return "";
    if (!*expected->firstFalse) return "tautology";
    line = "contingent: " + std::to_string(*expected->trueRows) + " of " + std::to_string(Pow(2, n)) + " rows true";
    return line.c_str();
}

void PrintFormulas()
{
    for (const Family &family : Families()) {
        for (int n : Sizes) {
            const Text t = family.text(n);
            std::printf("verdict\t%s\t%d\t%s\t%s\t%s\n", family.name, n, t.zorvane.c_str(), t.sympy.c_str(),
                        CliAnswer(family, n));
        }
    }
    for (const Pair &pair : ComparedPairs()) {
        for (int n : Sizes) {
            const Text a = pair.first(n), b = pair.second(n);
            std::printf("compare\t%s\t%d\t%s\t%s\t%s\t%s\t%s\n", pair.name, n, a.zorvane.c_str(), a.sympy.c_str(),
                        b.zorvane.c_str(), b.sympy.c_str(),
                        pair.relation == Solve::Relation::Equivalent ? "equivalent" : "the first implies the second");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--formulas") == 0) {
        PrintFormulas();
        return 0;
    }
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Failed) std::fprintf(stderr, "solve_bench: some answers were wrong\n");
    return Failed ? 1 : 0;
}
