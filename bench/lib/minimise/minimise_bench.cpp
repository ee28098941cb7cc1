// The minimiser as functions grow: random functions of 6 to 16 variables
// (each true with chance 1/2, written as the sum of their true rows), exact
// within the default budget of work and by the heuristic alone, and structured functions
// whose exact minima are known, past 16 variables. Counters: products and
// literals of the result, and proven (1 when every timed run was exact).
// Each result is checked equivalent inside the minimiser; a known minimum is
// checked once before timing, and a miss marks the benchmark as failed.
#include "formula/alphabet.h"
#include "minimise/minimise.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

const char Names[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string Literal(int i, bool positive) { return positive ? std::string(1, Names[i]) : std::string{'!', Names[i]}; }

// A random function of N variables: the sum of its true rows.
std::string RandomFunction(int n, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::string text;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
        if (rng() & 1) continue;
        if (!text.empty()) text += '|';
        for (int i = 0; i < n; ++i) {
            if (i) text += '&';
            text += Literal(i, !((row >> (n - 1 - i)) & 1));
        }
    }
    return text;
}

// a&b | c&d | ...: N/2 essential products.
std::string Pairs(int n)
{
    std::string text;
    for (int i = 0; i + 1 < n; i += 2) {
        if (i) text += '|';
        text += Literal(i, true);
        text += '&';
        text += Literal(i + 1, true);
    }
    return text;
}

// The first N/2 variables as a binary number greater than the last N/2: a
// comparator, whose minimal sum grows quickly with N (timed only).
std::string Greater(int n)
{
    const int k = n / 2;
    std::string text = Literal(k - 1, true) + "&" + Literal(n - 1, false);
    for (int i = k - 2; i >= 0; --i) {
        const std::string x = Literal(i, true), y = Literal(k + i, true);
        text = x + "&!" + y + "|(" + x + "=" + y + ")&(" + text + ")";
    }
    return text;
}

void Run(benchmark::State &state, const std::string &formula, Minimise::Form form, std::uint64_t work,
         std::size_t expectedTerms = 0)
{
    const TableEngine table(formula, VariableList(formula));
    Minimise::Options options;
    options.work = work;
    const Minimise::Cover once = Minimise::Minimal(table, form, options);
    if (expectedTerms && (once.terms.size() != expectedTerms || !once.proven)) {
        state.SkipWithError("not the known minimum");
        return;
    }
    bool proven = true;
    Minimise::Cover cover;
    for (auto _ : state) {
        cover = Minimise::Minimal(table, form, options);
        proven = proven && cover.proven;
        benchmark::DoNotOptimize(cover.terms.data());
    }
    state.counters["products"] = static_cast<double>(cover.terms.size());
    state.counters["literals"] = cover.Literals();
    state.counters["proven"] = proven;
}

void Random(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const auto seed = static_cast<std::uint64_t>(state.range(1));
    Run(state, RandomFunction(n, seed), Minimise::Form::SumOfProducts, state.range(2) ? Minimise::DefaultWork : 0);
}

void Structured(benchmark::State &state, std::string (*family)(int), std::size_t terms)
{
    const int n = static_cast<int>(state.range(0));
    Run(state, family(n), Minimise::Form::SumOfProducts, Minimise::DefaultWork, terms ? terms * static_cast<std::size_t>(n) / 2 : 0);
}

} // namespace

// Arguments: variables, seed, exact (1) or the heuristic alone (0).
BENCHMARK(Random)->ArgNames({"n", "seed", "exact"})
    ->ArgsProduct({{6, 8, 9, 10}, {1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(Random)->ArgNames({"n", "seed", "exact"})
    ->ArgsProduct({{12, 14, 16}, {1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Structured, pairs, Pairs, 1)->Arg(16)->Arg(20)->Arg(22)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Structured, greater, Greater, 0)->Arg(8)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Structured, beyond_the_table, Pairs, 0)->Arg(32)->Arg(48)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
