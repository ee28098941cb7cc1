/*
 * Checks the table, BDD and SAT methods of Solve against one another and against reference
 * answers. Random formulas small enough to walk are judged and compared by each method and held
 * against the walked table; formulas over 62 variables rely on counts and row numbers known from
 * their construction. Other tests cover the node cap, the stop flag and the row text. The last
 * part parses DIMACS text back into clauses and tries them row by row. A row number is a bit
 * pattern throughout: the first variable is the top bit and a 1 bit means false, so row 0 has
 * every variable true.
 */
#include "formula/alphabet.h"
#include "random_formula.h"
#include "solve/dimacs.h"
#include "solve/solve.h"
#include "table_walk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

using Solve::Method;
using Solve::Relation;

// The loops below run over this list, so a method left out of it is not held against the walked
// tables.
const Method AllMethods[] = {Method::Table, Method::Bdd, Method::Sat};

// Pins the choice of method and leaves every other limit at its default, so a result can be traced
// to one method.
Solve::Limits Only(Method method)
{
    Solve::Limits limits;
    limits.only = method;
    return limits;
}


// Gives nullopt when no row has the wanted value, which is how a constant formula shows up: a
// tautology has no first false row.
std::optional<std::uint64_t> FirstOf(const std::vector<bool> &values, bool wanted)
{
    for (std::uint64_t row = 0; row < values.size(); ++row)
        if (values[row] == wanted) return row;
    return std::nullopt;
}

// Collects true rows in the order they are reported. The row is stored before the size is tested,
// so the callback returns false on the row that fills the quota and the enumeration ends there.
std::vector<std::uint64_t> TrueRowsOf(const TableEngine &table, const Solve::Limits &limits, std::size_t most)
{
    std::vector<std::uint64_t> rows;
    Solve::TrueRows(table, [&](std::uint64_t row) {
        rows.push_back(row);
        return rows.size() < most;
    }, limits);
    return rows;
}

// A random text over up to 16 variables that compiles.
std::string RandomText(RandomFormula &random)
{
    for (;;) {
        // At most 16 variables keeps a table at 65536 rows, small enough to walk thousands of
        // times.
        const int vars = 1 + static_cast<int>(random.Pick(16));
        std::string text = random.Pick(3) ? random.WellFormed(vars, 2 + static_cast<int>(random.Pick(7)))
                                          : random.Any(vars);
        // Token soups may fail to compile; they are thrown away and drawn again, so callers can
        // use the text without checking it.
        if (TableEngine(text, VariableList(text)).Ok()) return text;
    }
}

} // namespace

// Every method against walking the table, on random texts: well-formed ones,
// token soups with an ignored rest, and operands that are no variables.
TEST(Solve, EveryMethodAgreesWithTheTable)
{
    const std::uint64_t seed = TestSeed();
    // Printed before the loop, so the seed is known even if a later check brings the process down.
    std::printf("seed %llu (ZORVANE_SEED repeats it)\n", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = RandomText(random);
        const TableEngine table(text, VariableList(text));
        const std::vector<bool> values = Walk(table);
        const auto trueRows = static_cast<std::uint64_t>(std::count(values.begin(), values.end(), true));
        std::vector<std::uint64_t> expectedRows;
        // Stops at 40 rows, the same quota that is passed to TrueRowsOf below; the two numbers
        // have to change together.
        for (std::uint64_t row = 0; row < values.size() && expectedRows.size() < 40; ++row)
            if (values[row]) expectedRows.push_back(row);
        for (Method method : AllMethods) {
            SCOPED_TRACE(text + " by " + Solve::MethodName(method));
            const Solve::Verdict verdict = Solve::Judge(table, Only(method));
            EXPECT_EQ(verdict.method, method);
            EXPECT_EQ(verdict.rows, values.size());
            // SAT finds single rows but does not count them. Its count is known only at the
            // extremes: no true row gives 0, no false row gives the full row count. For a&b, with
            // one true row of four, it must stay empty.
            if (method != Method::Sat || trueRows == 0 || trueRows == values.size()) {
                EXPECT_EQ(verdict.trueRows, trueRows);
            } else {
                EXPECT_FALSE(verdict.trueRows);
            }
            EXPECT_EQ(verdict.firstFalse, FirstOf(values, false));
            EXPECT_EQ(verdict.firstTrue, FirstOf(values, true));
            EXPECT_EQ(TrueRowsOf(table, Only(method), 40), expectedRows);
        }
    }
}

TEST(Solve, EveryMethodComparesAsTheTable)
{
    const std::uint64_t seed = TestSeed();
    std::printf("seed %llu (ZORVANE_SEED repeats it)\n", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    for (int i = 0; i < 2000; ++i) {
        const std::string first = RandomText(random);
        // Half of the pairs are near-copies, so that equivalence and
        // implication come up too.
        const std::string second = random.Pick(2) ? RandomText(random)
                                                  : "(" + first + ")" + "&|>="[random.Pick(4)] + RandomText(random);
        // Both engines get the same variable list, so that a row number means the same valuation
        // in each. With separate lists, a|b and b|a would number their rows differently.
        const std::string variables = Solve::UnionOfVariables(VariableList(first), VariableList(second));
        const TableEngine a(first, variables), b(second, variables);
        if (!b.Ok()) continue;
        const std::vector<bool> x = Walk(a), y = Walk(b);
        bool firstOnly = false, secondOnly = false;
        std::optional<std::uint64_t> difference;
        // One pass gathers what the relation needs: whether some row is true in the first alone,
        // whether some row is true in the second alone, and the lowest row where they differ.
        for (std::uint64_t row = 0; row < x.size(); ++row) {
            firstOnly = firstOnly || (x[row] && !y[row]);
            secondOnly = secondOnly || (y[row] && !x[row]);
            if (!difference && x[row] != y[row]) difference = row;
        }
        // A row true only in the first rules out that the first implies the second. Take a|b
        // against a over "ab": row 2 (a false, b true) is true only in the first, so the second
        // implies the first and the first difference is 2.
        const Relation expected = firstOnly && secondOnly ? Relation::Different
                                  : firstOnly             ? Relation::SecondImpliesFirst
                                  : secondOnly            ? Relation::FirstImpliesSecond
                                                          : Relation::Equivalent;
        for (Method method : AllMethods) {
            SCOPED_TRACE(first + " vs " + second + " by " + Solve::MethodName(method));
            const Solve::Comparison comparison = Solve::Compare(a, b, Only(method));
            EXPECT_EQ(comparison.relation, expected);
            EXPECT_EQ(comparison.firstDifference, difference);
            // The value is checked only when a difference exists; otherwise there is no row to
            // look it up in.
            if (difference) { EXPECT_EQ(comparison.firstValue, x[*difference]); }
        }
    }
}

namespace {

// Puts the operator before each part except the first, which it recognises by the text still being
// empty: "a", "b" with "&" gives "a&b".
std::string Joined(const std::vector<std::string> &parts, const std::string &op)
{
    std::string text;
    for (const std::string &part : parts) text += (text.empty() ? "" : op) + part;
    return text;
}

std::vector<std::string> Names(int count)
{
    // There are 62 one-character names, so count must not exceed 62; the index is not checked.
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(1, names[static_cast<std::size_t>(i)]);
    return out;
}

// Exact only while the result fits 64 bits, beyond which it wraps. The largest use, 4 to the 31st,
// is 2 to the 62nd.
constexpr std::uint64_t Power(std::uint64_t base, int exponent)
{
    std::uint64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

} // namespace

// Big tables with answers known by construction, far beyond walking.
TEST(Solve, BigTablesWithKnownAnswers)
{
    const std::vector<std::string> v = Names(62);
    std::vector<std::string> chain, pairs;
    // 61 links lead from the first variable to the last: (a>b), (b>c) and so on up to (8>9).
    for (int i = 0; i + 1 < 62; ++i) chain.push_back("(" + v[i] + ">" + v[i + 1] + ")");
    for (int i = 0; i < 62; i += 2) pairs.push_back("(" + v[i] + "&" + v[i + 1] + ")");
    struct Case {
        std::string name, text;
        std::optional<std::uint64_t> trueRows, firstFalse;
    };
    const std::uint64_t all = std::uint64_t{1} << 62;
    // The chain with a true forces the last variable true, so that case has no false row. An "or"
    // fails only with everything false, the last row. With all 62 true the exclusive or is even,
    // hence false in row 0. A pair is false in 3 of its 4 valuations, so all 31 fail together in
    // 3^31 rows; the lowest of these has each pair true then false, bits 01 repeated, which is
    // 0x1555555555555555.
    const Case cases[] = {
        {"implication chain", Joined(chain, "&") + ">" + v[0] + ">" + v[61], all, std::nullopt},
        {"or of 62", Joined(v, "|"), all - 1, all - 1},
        {"exclusive or of 62", Joined(v, "+"), all / 2, 0},
        {"31 pairs joined like F1", Joined(pairs, "|"), Power(4, 31) - Power(3, 31), 0x1555555555555555ull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TableEngine table(c.text, VariableList(c.text));
        // An assertion, because the expected numbers below hold only for exactly 62 variables.
        ASSERT_EQ(table.VariableCount(), 62);
        const Solve::Verdict verdict = Solve::Judge(table);
        // The method is left to Judge here, and walking 2^62 rows would never finish.
        EXPECT_NE(verdict.method, Method::Table);
        EXPECT_EQ(verdict.rows, all);
        EXPECT_EQ(verdict.trueRows, c.trueRows);
        EXPECT_EQ(verdict.firstFalse, c.firstFalse);
        // Evaluates the reported row directly, a check that does not depend on the method that
        // found it.
        if (verdict.firstFalse) { EXPECT_FALSE(table.RowValue(*verdict.firstFalse)); }
    }
}

TEST(Solve, BigComparisons)
{
    const std::vector<std::string> v = Names(62);
    std::vector<std::string> negated, products, left(v.begin(), v.begin() + 30), right(v.begin() + 30, v.begin() + 60);
    for (int i = 0; i < 60; ++i) negated.push_back("!" + v[i]);
    for (const std::string &r : right) products.push_back("(" + v[0] + "&" + r + ")");
    const std::string rightSum = Joined(right, "|");
    struct Case {
        std::string name, first, second;
        Relation relation;
        std::optional<std::uint64_t> difference;
    };
    // The last variable is bit 0 of the row number. All true but the last is therefore row 1, and
    // all false but the last is 2^62 - 1 with bit 0 cleared, 2^62 - 2.
    const Case cases[] = {
        {"De Morgan over 60", "!(" + Joined(std::vector(v.begin(), v.begin() + 60), "&") + ")", Joined(negated, "|"),
         Relation::Equivalent, std::nullopt},
        {"distributive over 31", v[0] + "&(" + rightSum + ")", Joined(products, "|"), Relation::Equivalent,
         std::nullopt},
        // Differ only where every variable but the last is true and the last false.
        {"and of 62 against and of 61", Joined(v, "&"), Joined(std::vector(v.begin(), v.begin() + 61), "&"),
         Relation::FirstImpliesSecond, 1},
        // Differ only where the last variable alone is true.
        {"or of 61 against or of 62", Joined(std::vector(v.begin(), v.begin() + 61), "|"), Joined(v, "|"),
         Relation::FirstImpliesSecond, (std::uint64_t{1} << 62) - 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the last two cases one formula lacks the last variable; the union still gives it a
        // place in both tables, so the rows line up.
        const std::string variables = Solve::UnionOfVariables(VariableList(c.first), VariableList(c.second));
        const TableEngine a(c.first, variables), b(c.second, variables);
        const Solve::Comparison comparison = Solve::Compare(a, b);
        EXPECT_EQ(comparison.relation, c.relation);
        EXPECT_EQ(comparison.firstDifference, c.difference);
        if (c.difference) { EXPECT_NE(a.RowValue(*c.difference), b.RowValue(*c.difference)); }
    }
}

// A BDD that outgrows a tiny cap: the count is unknown, SAT decides the rest,
// and the process lives on (BuDDy's own handler would end it).
TEST(Solve, ABddCapHitLeavesTheCountUnknown)
{
    const std::vector<std::string> v = Names(40);
    std::vector<std::string> pairs;
    for (int i = 0; i < 20; ++i) pairs.push_back("(" + v[i] + "&" + v[i + 20] + ")");
    // Exponential in the order a..t, u..N (linear in the order of first
    // occurrence, a u b v ...).
    const std::string text = Joined(pairs, "|");
    // The list is passed explicitly, since VariableList(text) would order the variables by first
    // occurrence and keep the BDD small enough to fit under the cap.
    const TableEngine table(text, Joined(v, ""));
    Solve::Limits limits;
    limits.bddNodes = 1000;
    // Repeated so that a build broken off at the cap is shown to leave the library usable for the
    // next one.
    for (int round = 0; round < 3; ++round) {
        const Solve::Verdict verdict = Solve::Judge(table, limits);
        EXPECT_EQ(verdict.method, Method::Sat);
        EXPECT_FALSE(verdict.trueRows);
        // Each of the 20 pairs needs one false variable. The lowest row number puts them all in
        // the second halves, the low 20 bits of 40, which gives 0xFFFFF.
        EXPECT_EQ(verdict.firstFalse, 0x000FFFFFull); // a..t true, the rest false
        EXPECT_EQ(verdict.firstTrue, 0u);
    }
    // The manager works again afterwards.
    const TableEngine small("a&b|c>d=e+f|g&h|i&j|k&l|m&n|o&p|q&r|s&t|u&v|w&x|y&z|A&B|C&D|E&F|G&H|I&J|K&L",
                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL");
    // With the default cap the BDD method has to report itself, so the earlier aborted builds have
    // not spoilt it.
    EXPECT_EQ(Solve::Judge(small, Only(Method::Bdd)).method, Method::Bdd);
}

TEST(Solve, AStopFlagCancelsEveryMethod)
{
    // Set before any call, so the outcome does not hang on timing: each method has to look at the
    // flag before it finishes. Limits holds only a pointer, so the flag must outlive the calls.
    std::atomic<bool> stop{true};
    const std::string text = Joined(Names(40), "+");
    const TableEngine table(text, VariableList(text));
    for (Method method : AllMethods) {
        Solve::Limits limits = Only(method);
        limits.stop = &stop;
        EXPECT_THROW(Solve::Judge(table, limits), Solve::Cancelled) << Solve::MethodName(method);
        EXPECT_THROW(Solve::Compare(table, table, limits), Solve::Cancelled) << Solve::MethodName(method);
    }
}

TEST(Solve, RowTextAndUnion)
{
    const TableEngine table("a&b|c", "abc");
    EXPECT_EQ(Solve::RowText(table, 0), "a=1 b=1 c=1");
    // Row 6 is 110 in binary, and 1 bits are false: a and b are false, c is true.
    EXPECT_EQ(Solve::RowText(table, 6), "a=0 b=0 c=1");
    // The first list keeps its order and the second adds only what is new: of "cdab" just d is
    // appended.
    EXPECT_EQ(Solve::UnionOfVariables("bac", "cdab"), "bacd");
    EXPECT_EQ(Solve::UnionOfVariables("", "x"), "x");
}

namespace {

// Clauses hold signed literals as in DIMACS, a negative number being the negated variable. The
// variable count includes the encoding's helper variables, so it can exceed the length of names.
struct Cnf {
    int variables = 0;
    std::vector<std::vector<int>> clauses;
    std::string names; // variable i + 1 is names[i], from the comment lines
};

Cnf ParseDimacs(const std::string &text)
{
    Cnf cnf;
    std::istringstream in(text);
    std::string line;
    std::size_t declared = 0;
    while (std::getline(in, line)) {
        // Takes the last character of a "c variable ... is x" line as the name, so names come out
        // in the order of these lines. Lines that mention a constant are left out.
        if (line.rfind("c variable ", 0) == 0 && line.find(" is ") != std::string::npos
            && line.find("constant") == std::string::npos)
            cnf.names += line.back();
        if (line.empty() || line[0] == 'c') continue;
        std::istringstream words(line);
        if (line[0] == 'p') {
            std::string p, kind;
            words >> p >> kind >> cnf.variables >> declared;
            continue;
        }
        std::vector<int> clause;
        // Expects one clause per line, closed by 0. A line holding only 0 becomes an empty clause,
        // which no valuation satisfies.
        for (int literal; words >> literal && literal != 0;) clause.push_back(literal);
        cnf.clauses.push_back(clause);
    }
    EXPECT_EQ(cnf.clauses.size(), declared);
    return cnf;
}

// Whether the clauses hold with the first variables as in ROW: a Tseitin
// encoding fixes every other variable by unit propagation alone, so a
// conflict-free fixpoint is a model.
bool HoldsInRow(const Cnf &cnf, int n, std::uint64_t row)
{
    // DIMACS numbers variables from 1, so slot 0 stays unused.
    std::vector<int> value(static_cast<std::size_t>(cnf.variables) + 1, 0); // 1 true, -1 false, 0 open
    // The first variable is read from the highest of the n bits. With n = 3, row 6 (110) gives -1,
    // -1, 1.
    for (int i = 0; i < n; ++i) value[static_cast<std::size_t>(i) + 1] = ((row >> (n - 1 - i)) & 1) ? -1 : 1;
    const auto of = [&](int literal) { return literal > 0 ? value[literal] : -value[-literal]; };
    // Passes repeat until one changes nothing. This ends because each change fills an open
    // variable and none is reopened.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::vector<int> &clause : cnf.clauses) {
            int open = 0, last = 0;
            bool satisfied = false;
            for (int literal : clause) {
                satisfied = satisfied || of(literal) == 1;
                if (of(literal) == 0) ++open, last = literal;
            }
            if (satisfied) continue;
            // Every literal is false, so the row contradicts the clauses.
            if (open == 0) return false;
            // A single open literal must be true for the clause to hold, so its variable is fixed
            // to suit the literal's sign.
            if (open == 1) {
                value[static_cast<std::size_t>(std::abs(last))] = last > 0 ? 1 : -1;
                changed = true;
            }
        }
    }
    // A variable still open counts as failure too: propagation alone then has not shown a model.
    return std::find(value.begin() + 1, value.end(), 0) == value.end();
}

} // namespace

// The DIMACS text names the formula's variables first, in list order, and
// holds in exactly the rows where the formula is true.
TEST(Dimacs, HoldsWhereTheFormulaIsTrue)
{
    const std::uint64_t seed = TestSeed();
    std::printf("seed %llu (ZORVANE_SEED repeats it)\n", static_cast<unsigned long long>(seed));
    RandomFormula random(seed);
    for (int i = 0; i < 500; ++i) {
        const std::string text = random.Pick(2) ? random.WellFormed(1 + static_cast<int>(random.Pick(8)), 5)
                                                : random.Any(1 + static_cast<int>(random.Pick(8)));
        const TableEngine table(text, VariableList(text));
        if (!table.Ok()) continue;
        SCOPED_TRACE(text);
        const Cnf cnf = ParseDimacs(DimacsText(table));
        // HoldsInRow assigns row bits to variables 1 to n by position, which is right only if the
        // names follow the table's list.
        EXPECT_EQ(cnf.names, table.VariableList());
        const std::vector<bool> values = Walk(table);
        for (std::uint64_t row = 0; row < values.size(); ++row)
            ASSERT_EQ(HoldsInRow(cnf, table.VariableCount(), row), values[row]) << "row " << row;
    }
}
