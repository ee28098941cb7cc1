// Formulas as the shortest-formula searches build them, and the count of
// their work. Internal to the shortest-formula library: a Part is written
// with the fewest brackets as it is joined; Work counts steps (never time)
// against options.work and raises Minimise::Cancelled on a stop request.
#pragma once

#include "function.h"
#include "shortest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Shortest {

// A formula being built: its text with the fewest brackets, its counts, and
// how it binds as an operand (4 a factor, 3 "&", 2 "|" or "+", 1 ">" or "=").
struct Part {
    std::string text;
    int operators = 0, negations = 0, level = 4;
    std::shared_ptr<const Part> negated; // the formula this one is "!" of
    auto Key() const { return std::tuple(operators, negations, text.size(), std::string_view(text)); }
};

// BEST becomes CANDIDATE when it is none or CANDIDATE comes first by Key.
void Keep(std::optional<Part> &best, Part candidate);
Part PartOf(std::string text);
Part Not(const Part &p);
Part Join(const Part &l, char op, const Part &r);
Part Literal(char v, bool positive);
// The shortest formula of a function of at most four variables, not constant.
Part ExactPart(const Function &f, Operators operators);

// The table of a function of at most four positions with variable q of the
// list (position n-1-q) at bit q of the row, as Shortest4 takes it.
Table4 InListOrder(std::uint64_t bits, int n);

// Counts the steps of the searches and sees the stop flag.
class Work {
public:
    explicit Work(const Options &options) : options_(options) {}
    // Spends STEPS; false once the budget is spent.
    bool Spend(std::uint64_t steps)
    {
        if (options_.stop && options_.stop->load()) throw Minimise::Cancelled();
        spent_ += steps;
        if (options_.progress && spent_ / ReportEvery != (spent_ - steps) / ReportEvery)
            options_.progress("shortest formula: " + std::to_string(spent_ / ReportEvery) + " M steps");
        return spent_ <= options_.work;
    }
    bool Left() const { return spent_ <= options_.work; }

private:
    static constexpr std::uint64_t ReportEvery = 1'000'000;
    const Options &options_;
    std::uint64_t spent_ = 0;
};

} // namespace Shortest
