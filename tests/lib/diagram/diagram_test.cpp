// Decision diagrams against BuDDy's own count, the evaluator, every order of
// small formulas, and their drawing read back (the SVG through xmllint and
// its node elements, the rows of the layout, the DOT's nodes and edges).
#include "diagram/diagram.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"
#include "random_formula.h"
#include "solve/bdd_lock.h"
#include "solve/solve.h"
#include "table/table_engine.h"

#include <bdd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <thread>

namespace {

using Diagram::OrderKind;

// The value of FORMULA where bit i of ROW (lowest first) is variable i of VARIABLES.
bool ValueAt(const std::string &formula, const std::string &variables, std::uint64_t row)
{
    // Evaluate takes the values by name, so the valuation pairs each variable with its bit; the
    // row 2 of "ab" has a false and b true.
    std::vector<TSymbolValue> valuation;
    for (std::size_t i = 0; i < variables.size(); ++i) valuation.push_back({variables[i], ((row >> i) & 1) != 0});
    return Evaluate(formula, valuation);
}

// BuDDy's node count of the formula's truth table, built as a sum of
// minterms in ORDER (not through the formula's operators), terminals included.
std::size_t BuddyCount(const std::string &formula, const std::string &order)
{
    const std::string variables = VariableList(formula);
    // BuDDy has one global state per process. The lock is held until the function returns, after
    // bdd_done, so nobody else can find the package half set up.
    std::lock_guard<std::mutex> lock(Solve::BddLock());
    bdd_init(1 << 12, 1 << 10);
    // BuDDy's default hook prints a message at each garbage collection; a null hook keeps it
    // quiet.
    bdd_gbc_hook(nullptr);
    // BuDDy refuses a count of zero variables, so a formula without any still asks for one.
    bdd_setvarnum(std::max<int>(1, static_cast<int>(order.size())));
    std::size_t count = 0;
    {
        // The bdd handles live in this inner block so that their destructors give back their
        // references before bdd_done frees the node table.
        bdd f = bdd_false();
        for (std::uint64_t row = 0; row < (std::uint64_t{1} << variables.size()); ++row) {
            if (!ValueAt(formula, variables, row)) continue;
            bdd minterm = bdd_true();
            for (std::size_t i = 0; i < variables.size(); ++i) {
                // A variable's BuDDy number is its place in ORDER, and a new BDD is ordered by
                // those numbers, so this line is what imposes the order being counted.
                const int v = static_cast<int>(order.find(variables[i]));
                minterm &= (row >> i) & 1 ? bdd_ithvar(v) : bdd_nithvar(v);
            }
            f |= minterm;
        }
        // bdd_nodecount leaves out the terminals. Any function that is not constant reaches both
        // of them, so 2 is added; a constant is a single terminal.
        count = f == bdd_true() || f == bdd_false() ? 1 : static_cast<std::size_t>(bdd_nodecount(f)) + 2;
    }
    bdd_done();
    return count;
}

// The reference points into d.nodes and is good only while the diagram lives. An id that is not
// there throws, so a dangling edge fails the test instead of reading past the end.
const Diagram::Node &NodeOf(const Diagram::Diagram &d, int id)
{
    const auto node = std::find_if(d.nodes.begin(), d.nodes.end(), [id](const Diagram::Node &n) { return n.id == id; });
    if (node == d.nodes.end()) throw std::runtime_error("no node " + std::to_string(id));
    return *node;
}

// Walks the diagram from its root for every row and compares with the
// evaluator; checks that it is ordered and reduced on the way.
void ExpectSameFunction(const std::string &formula, const Diagram::Diagram &d)
{
    const std::string variables = VariableList(formula);
    std::set<std::tuple<char, int, int>> seen;
    for (const Diagram::Node &node : d.nodes) {
        // Terminals have no variable. Their ids are 0 for false and 1 for true, and ids above 1
        // are inner nodes.
        if (!node.variable) continue;
        // A node whose two edges lead to the same place decides nothing and must have been
        // removed.
        EXPECT_NE(node.low, node.high) << "redundant node " << node.id;
        // Two nodes with the same variable and the same children stand for the same subfunction
        // and must have been merged.
        EXPECT_TRUE(seen.insert({node.variable, node.low, node.high}).second) << "duplicate node " << node.id;
        for (const int child : {node.low, node.high}) {
            if (child <= 1) continue;
            // The variable's place must rise strictly along every edge. This also rules out
            // cycles, which would keep the walk below from ending.
            EXPECT_LT(d.order.find(node.variable), d.order.find(NodeOf(d, child).variable)) << "unordered at " << node.id;
        }
    }
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << variables.size()); ++row) {
        // The root is the last node. For a constant it is a terminal, and the loop is not entered.
        int at = d.nodes.back().id;
        while (at > 1) {
            const Diagram::Node &node = NodeOf(d, at);
            // Rows number the variables by their place in the formula's own list, not in the
            // diagram's order, so the bit is looked up by name.
            at = (row >> variables.find(node.variable)) & 1 ? node.high : node.low;
        }
        ASSERT_EQ(at == 1, ValueAt(formula, variables, row)) << "row " << row;
    }
}

std::string Shuffled(std::string text, std::mt19937_64 &random)
{
    std::shuffle(text.begin(), text.end(), random);
    return text;
}

TEST(DiagramBuild, RandomFormulasMatchBuddyAndTheEvaluatorInEveryKindOfOrder)
{
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (ZORVANE_SEED repeats it)");
    RandomFormula formulas(seed);
    std::mt19937_64 random(seed);
    for (int i = 0; i < 150; ++i) {
        const std::string formula = formulas.WellFormed(1 + static_cast<int>(formulas.Pick(6)), 1 + static_cast<int>(formulas.Pick(7)));
        std::string message;
        // Generated formulas that the syntax check turns down are skipped, as they have no
        // diagram.
        if (!CheckSyntax(formula, message)) continue;
        SCOPED_TRACE(formula);
        const std::string variables = VariableList(formula);
        Diagram::Options options;
        for (const OrderKind kind : {OrderKind::Written, OrderKind::Given, OrderKind::Best, OrderKind::Sift}) {
            options.order = kind;
            // The shuffled order is set for every kind, so Written is also seen to ignore it.
            options.given = Shuffled(variables, random);
            const Diagram::Diagram d = Diagram::Build(formula, options);
            SCOPED_TRACE("order " + d.order);
            ASSERT_TRUE(std::is_permutation(d.order.begin(), d.order.end(), variables.begin(), variables.end()));
            // Only these two kinds promise a particular order; for Best and Sift any permutation
            // of the variables will do.
            if (kind == OrderKind::Written || kind == OrderKind::Given) {
                EXPECT_EQ(d.order, kind == OrderKind::Written ? variables : options.given);
            }
            // The size is confirmed in two ways: by BuDDy from the bare truth table, and by
            // CountNodes, which gives the size for an order without handing out a diagram. For a
            // fixed order the reduced diagram is unique, so all the counts must agree.
            EXPECT_EQ(d.NodeCount(), BuddyCount(formula, d.order));
            EXPECT_EQ(d.NodeCount(), Diagram::CountNodes(formula, d.order));
            EXPECT_EQ(d.nodes.back().size, d.NodeCount()) << "the root's subfunction is the whole diagram";
            ExpectSameFunction(formula, d);
        }
    }
}

TEST(DiagramBuild, BestIsTheFewestOfEveryOrderUpToSevenVariables)
{
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (ZORVANE_SEED repeats it)");
    RandomFormula formulas(seed);
    int tried = 0;
    // Formulas with fewer than four variables leave too little choice of order and do not count
    // towards the eight. Seven variables have at most 5,040 orders, few enough to try them all.
    while (tried < 8) {
        const std::string formula = formulas.WellFormed(7, 6);
        const std::string variables = VariableList(formula);
        if (variables.size() < 4) continue;
        ++tried;
        SCOPED_TRACE(formula);
        std::string order = variables;
        // next_permutation stops after the last order in sorted sequence, so starting anywhere but
        // at the first would skip some.
        std::sort(order.begin(), order.end());
        std::size_t fewest = ~std::size_t{0};
        do fewest = std::min(fewest, Diagram::CountNodes(formula, order));
        while (std::next_permutation(order.begin(), order.end()));
        Diagram::Options best;
        best.order = OrderKind::Best;
        const Diagram::Diagram d = Diagram::Build(formula, best);
        // The exact flag is a claim that no order is smaller, which the next line holds against
        // the full search.
        EXPECT_TRUE(d.orderExact);
        EXPECT_EQ(d.NodeCount(), fewest);
    }
}

TEST(DiagramBuild, OrdersOfTheClassicPairs)
{
    // The pairs (a,d) (b,e) (c,f): 2^4 - 2 nodes apart, 6 interleaved.
    const std::string pairs = "a&d|b&e|c&f";
    EXPECT_EQ(Diagram::CountNodes(pairs, "abcdef"), 16u);
    // An empty order means the order in which the formula first names its variables, here adbecf,
    // which interleaves the pairs. Six inner nodes and two terminals make 8.
    EXPECT_EQ(Diagram::CountNodes(pairs, ""), 8u);
    Diagram::Options options;
    options.order = OrderKind::Given;
    options.given = "abcdef";
    EXPECT_EQ(Diagram::Build(pairs, options).NodeCount(), 16u);
    options.order = OrderKind::Best;
    const Diagram::Diagram best = Diagram::Build(pairs, options);
    EXPECT_EQ(best.NodeCount(), 8u);
    EXPECT_EQ(best.order, "adbecf") << "the written order is kept when it is among the best";

    // Equivalences of pairs written apart (X&F|!X&F is F): sifting and the
    // best order bring each pair together.
    const std::string apart = "(a|b|c)&(a=d)&(b=e)&(c=f)|!(a|b|c)&(a=d)&(b=e)&(c=f)";
    // The formula names a, b and c before any of their partners, so the written order has to
    // remember all three values before it can compare them.
    options.order = OrderKind::Written;
    const std::size_t written = Diagram::Build(apart, options).NodeCount();
    options.order = OrderKind::Sift;
    const Diagram::Diagram sifted = Diagram::Build(apart, options);
    EXPECT_LT(sifted.NodeCount(), written);
    // Sifting moves variables about without trying every order, so it may not claim the fewest
    // even when it finds it.
    EXPECT_FALSE(sifted.orderExact);
    ExpectSameFunction(apart, sifted);
    options.order = OrderKind::Best;
    // Each equivalence with its pair together takes one node for the first variable and two for
    // the second; three pairs and the two terminals make 11.
    EXPECT_EQ(Diagram::Build(apart, options).NodeCount(), 11u);
}

TEST(DiagramBuild, PastTwelveVariablesTheBestIsSiftedAndSaidNotExact)
{
    const std::string pairs = "(a=n)&(b=o)&(c=p)&(d=q)&(e=r)&(f=s)&(g=t)";
    // The long disjunction names a to g before n to t, so the written order keeps every pair
    // apart. Both halves carry the same pairs, so the disjunction has no effect on the function.
    const std::string formula = "(a|b|c|d|e|f|g)&" + pairs + "|!(a|b|c|d|e|f|g)&" + pairs;
    Diagram::Options options;
    const std::size_t written = Diagram::Build(formula, options).NodeCount();
    options.order = OrderKind::Best;
    const Diagram::Diagram best = Diagram::Build(formula, options);
    EXPECT_FALSE(best.orderExact);
    EXPECT_LT(best.NodeCount(), written);
    // Seven pairs at three nodes each and two terminals make 23. Sifting is expected to bring
    // every pair together here although it does not promise the best.
    EXPECT_EQ(best.NodeCount(), 7u * 3 + 2);
}

TEST(DiagramBuild, RefusedOrders)
{
    const struct {
        const char *order, *message;
    } cases[] = {
        {"abd", "The order names d, which is not a variable of the formula (abc)"},
        {"abca", "The order names a twice"},
        {"ab", "The order leaves out c (the formula's variables: abc)"},
        {"", "The order leaves out a (the formula's variables: abc)"},
    };
    for (const auto &c : cases) {
        Diagram::Options options;
        options.order = OrderKind::Given;
        options.given = c.order;
        try {
            Diagram::Build("a&b|c", options);
            // Reached only if Build accepts the order; a refusal jumps to the handler, where the
            // message is compared.
            ADD_FAILURE() << "accepted " << c.order;
        } catch (const Diagram::Refused &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(Diagram::CountNodes("a&b|c", "ab"), Diagram::Refused);
}

TEST(DiagramBuild, ConstantsAndTheZeroTerminalLeftOut)
{
    const struct {
        const char *formula;
        bool noZero;
        // Ids in the order of the node list: terminals first, the root last.
        std::vector<int> ids;
    } cases[] = {
        {"a&!a", false, {0}},     {"a&!a", true, {0}}, // a contradiction keeps its only terminal
        {"a|!a", false, {1}},     {"a|!a", true, {1}},
        {"a&b", false, {0, 1, 2, 3}}, {"a&b", true, {1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.formula) + (c.noZero ? " without 0" : ""));
        Diagram::Options options;
        options.noZero = c.noZero;
        const Diagram::Diagram d = Diagram::Build(c.formula, options);
        std::vector<int> ids;
        for (const Diagram::Node &node : d.nodes) ids.push_back(node.id);
        EXPECT_EQ(ids, c.ids);
        // Leaving out the zero terminal lowers the count by one, as for a&b from 4 to 3, and
        // CountNodes must follow the same rule. A contradiction still counts 1.
        EXPECT_EQ(Diagram::CountNodes(c.formula, "", c.noZero), d.NodeCount());
        EXPECT_EQ(d.nodes.back().size, d.NodeCount());
    }
}

TEST(DiagramBuild, StopFlagCancelsEveryKindOfOrder)
{
    // The flag is up before Build starts, so even a formula this small must look at it before it
    // returns a diagram. Options holds only a pointer, so the flag has to outlive the calls.
    const std::atomic<bool> stop{true};
    for (const OrderKind kind : {OrderKind::Written, OrderKind::Best, OrderKind::Sift}) {
        Diagram::Options options;
        options.order = kind;
        options.stop = &stop;
        EXPECT_THROW(Diagram::Build("a&b|c", options), Diagram::Cancelled);
    }
}

// --- drawing --------------------------------------------------------------

int Count(const std::string &text, const std::string &what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The SVG's node groups: each title (the node's name) and its label's point,
// moved by the drawing's translation into the page's coordinates.
std::map<std::string, std::pair<double, double>> LabelPoints(const std::string &svg)
{
    double dx = 0, dy = 0;
    // Only the first translation is read, the one that moves the whole drawing. The text must
    // contain one, because the search result is used as an offset unchecked.
    std::sscanf(svg.c_str() + svg.find("translate("), "translate(%lf %lf", &dx, &dy);
    std::map<std::string, std::pair<double, double>> points;
    // [^]*? runs across line breaks but stops as early as it can, so each title is paired with the
    // first text element after it.
    const std::regex node("class=\"node\">\\s*<title>([^<]*)</title>[^]*?<text[^>]* x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), node), end; it != end; ++it)
        points[(*it)[1]] = {std::stod((*it)[2]) + dx, std::stod((*it)[3]) + dy};
    return points;
}

bool XmllintAccepts(const std::string &svg)
{
    const std::string path = testing::TempDir() + "diagram_test.svg";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before xmllint opens it. Each call overwrites the same file.
    std::ofstream(path) << svg;
    // A missing xmllint also gives a status other than 0, so the tool must be on the path for the
    // layout test to pass.
    return std::system(("xmllint --noout " + path).c_str()) == 0;
}

TEST(DiagramLayout, SvgNodesSitInTheirBoxesOneRowPerVariable)
{
    const struct {
        const char *formula;
        bool noZero;
    } cases[] = {{"a>b|c", false}, {"a+b+c+d", true}, {"(a=d)&(b=e)&(c=f)", false}, {"a", false}, {"a&!a", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        Diagram::Options options;
        options.noZero = c.noZero;
        const Diagram::Diagram d = Diagram::Build(c.formula, options);
        // The layout is given the same choice about the zero terminal as the build, so that its
        // boxes can be counted against d.NodeCount().
        const Diagram::Layout layout = Diagram::Lay(d, c.noZero);
        EXPECT_TRUE(XmllintAccepts(layout.svg));
        EXPECT_EQ(Count(layout.svg, "class=\"node\""), static_cast<int>(d.NodeCount()));
        ASSERT_EQ(layout.nodes.size(), d.NodeCount());
        const auto points = LabelPoints(layout.svg);
        std::map<char, double> rowOf;
        for (const Diagram::Placed &placed : layout.nodes) {
            const Diagram::Node &node = NodeOf(d, placed.id);
            // Nodes are titled n and their id. A box without a matching title makes at() throw,
            // which fails the test.
            const auto [x, y] = points.at(std::string(1, 'n').append(std::to_string(placed.id)));
            // The label's place comes from the SVG and the box from the layout, so this shows that
            // both use the same page coordinates.
            EXPECT_TRUE(x > placed.x && x < placed.x + placed.width && y > placed.y && y < placed.y + placed.height)
                << "the label of node " << placed.id << " is outside its box";
            EXPECT_TRUE(placed.x >= 0 && placed.y >= 0 && placed.x + placed.width <= layout.width
                        && placed.y + placed.height <= layout.height);
            const double middle = placed.y + placed.height / 2;
            // The first node of a variable sets the height of its row, and later ones are measured
            // against it. The terminals share the variable 0 and so must share a row too.
            const auto [row, added] = rowOf.emplace(node.variable, middle);
            EXPECT_NEAR(row->second, middle, 0.01) << "node " << placed.id << " is off its variable's row";
        }
        double above = -1;
        for (const char v : d.order + std::string(1, '\0')) { // the rows top down in the order, the terminals last
            // A variable that the function does not depend on has no node and no row; for a&!a
            // only the row of the terminal is left.
            if (!rowOf.count(v)) continue;
            EXPECT_GT(rowOf[v], above);
            above = rowOf[v];
        }
    }
}

TEST(DiagramLayout, DotHasEveryShownNodeAndItsDashedAndSolidEdges)
{
    for (const bool noZero : {false, true}) {
        // The diagram is built with its zero terminal both times; leaving it out is up to Dot
        // alone here.
        const Diagram::Diagram d = Diagram::Build("a&b|!c&d", {});
        const std::string dot = Diagram::Dot(d, noZero);
        std::set<int> nodes;
        int dashed = 0, solid = 0;
        // The patterns rely on one statement per line, indented by two spaces, and on labels of a
        // single character.
        const std::regex node("\\n  n(\\d+) \\[label=\"(.)\""), edge("\\n  n(\\d+) -> n(\\d+)( \\[style=dashed\\])?;");
        for (std::sregex_iterator it(dot.begin(), dot.end(), node), end; it != end; ++it) {
            const int id = std::stoi((*it)[1]);
            nodes.insert(id);
            const Diagram::Node &shown = NodeOf(d, id);
            EXPECT_EQ((*it)[2], shown.variable ? std::string(1, shown.variable) : std::to_string(id));
        }
        for (std::sregex_iterator it(dot.begin(), dot.end(), edge), end; it != end; ++it) {
            const Diagram::Node &from = NodeOf(d, std::stoi((*it)[1]));
            const int to = std::stoi((*it)[2]);
            // A dashed edge is the low one, for a false variable, and a solid edge the high one.
            EXPECT_EQ(to, (*it)[3].matched ? from.low : from.high);
            EXPECT_TRUE(!noZero || to != 0);
            ++((*it)[3].matched ? dashed : solid);
        }
        // The diagram has four inner nodes, one per variable, and so eight edges; without the zero
        // terminal, six are left.
        const int internal = static_cast<int>(d.NodeCount()) - 2, toZero = noZero ? 2 : 0; // a&b|!c&d: two edges reach 0
        // The bool counts as 1 when the zero terminal is left out.
        EXPECT_EQ(nodes.size(), d.NodeCount() - noZero);
        EXPECT_EQ(dashed + solid, 2 * internal - toZero);
        EXPECT_EQ(Count(dot, "-> n0"), noZero ? 0 : 2);
    }
}

TEST(DiagramLayout, PastTheLimitTheDrawingIsRefusedWithTheCount)
{
    Diagram::Options options;
    options.order = OrderKind::Given;
    options.given = "abcdefghijklmnopqrst";
    const Diagram::Diagram d = Diagram::Build("a&k|b&l|c&m|d&n|e&o|f&p|g&q|h&r|i&s|j&t", options);
    ASSERT_EQ(d.NodeCount(), 2048u); // 2^11 - 2 nodes and the terminals
    try {
        Diagram::Lay(d);
        ADD_FAILURE() << "drawn";
    } catch (const Diagram::Refused &e) {
        EXPECT_STREQ(e.what(), "The diagram has 2,048 nodes; at most 1,000 are drawn");
    }
    // Only node statements carry a label, so this count is the number of nodes.
    EXPECT_EQ(Count(Diagram::Dot(d), "[label="), 2048) << "DOT is written at any size";
}

// BuDDy and Graphviz are each one per process: diagrams built and drawn on
// two threads, one of them also asking the solver layer's BDD, each get the
// answers they would get alone.
TEST(DiagramThreads, DiagramsAndTheSolversBddTakeTurns)
{
    const std::string pairs = "a&d|b&e|c&f";
    // Each thread counts into its own variable, so the counters need no lock; they are read only
    // after both joins.
    const auto draw = [&](OrderKind kind, int &wrong) {
        Diagram::Options options;
        options.order = kind;
        for (int i = 0; i < 20; ++i) {
            const Diagram::Diagram d = Diagram::Build(pairs, options);
            // Eight nodes is the smallest size for these pairs, and the written order already has
            // it, so both kinds of order must end there every time.
            wrong += d.NodeCount() != 8 || Diagram::Lay(d).nodes.size() != 8;
        }
    };
    int wrongBest = 0, wrongSift = 0, wrongVerdicts = 0;
    // std::thread copies its arguments, so the counter needs std::ref to be the caller's own.
    std::thread best(draw, OrderKind::Best, std::ref(wrongBest));
    std::thread sift([&] {
        draw(OrderKind::Sift, wrongSift);
        const TableEngine table(pairs, VariableList(pairs));
        Solve::Limits limits;
        // Restricting the solver to its BDD method makes it compete for BuDDy with the diagrams on
        // the other thread.
        limits.only = Solve::Method::Bdd;
        // Each pair is false in 3 of its 4 rows, so the formula is false in 27 of the 64 rows and
        // true in 37.
        for (int i = 0; i < 20; ++i) wrongVerdicts += Solve::Judge(table, limits).trueRows != 37u;
    });
    best.join();
    sift.join();
    EXPECT_EQ(wrongBest + wrongSift + wrongVerdicts, 0);
}

} // namespace
