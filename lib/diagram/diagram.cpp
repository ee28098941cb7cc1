/*
 * Builds a formula's decision diagram with BuDDy and copies it into plain nodes. Build compiles
 * the formula, settles the order, runs the compiled program on BDD values while a Manager holds
 * the library, sifts if asked, and lets Extractor copy the nodes out; the subfunction sizes follow
 * once the library is released. CountNodes takes the same path but only counts. BuDDy's state and
 * LastError are global, so they are used under the lock that Manager holds.
 */
#include "diagram.h"

#include "best_order.h"
#include "formula/grouped.h"
#include "formula/alphabet.h"
#include "formula/valuation.h"
#include "solve/bdd_lock.h"

#include <bdd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <mutex>
#include <unordered_map>

namespace Diagram {

namespace {


// The nodes BuDDy may hold while a diagram is built (some 80 MB of them).
constexpr int MaxBuildNodes = 1 << 22;

// BuDDy's error hook is a plain function without a context argument, so the code is left in a
// global.
int LastError = 0; // guarded by Solve::BddLock()

void RecordError(int code)
{
    // The first error is kept, since later ones may merely follow from it.
    if (!LastError) LastError = code;
}

void CheckStop(const Options &options)
{
    if (options.stop && options.stop->load(std::memory_order_relaxed)) throw Cancelled();
}

// Holds BuDDy's manager for one diagram: errors are recorded rather than
// ending the process, and raised as a refusal. Every bdd value must go
// before it does.
class Manager {
public:
    // The lock is a member, so it is taken before the body runs and released after the
    // destructor's bdd_done; no other diagram can come in between.
    explicit Manager(int variables) : lock_(Solve::BddLock())
    {
        // An error left by an earlier diagram would otherwise refuse this one.
        LastError = 0;
        bdd_init(1 << 12, 1 << 10); // grown as needed, the cache with the nodes
        bdd_setcacheratio(4);
        bdd_error_hook(RecordError);
        bdd_gbc_hook(nullptr); // BuDDy would print each garbage collection
        bdd_reorder_verbose(0);
        // A constant formula may have no variables, but BuDDy does not accept a count of 0.
        bdd_setvarnum(std::max(variables, 1));
        bdd_setmaxnodenum(MaxBuildNodes);
        bdd_setmaxincrease(1 << 20);
    }
    ~Manager() { bdd_done(); }
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    // Raises the recorded error from here and not from the hook, so that no exception has to pass
    // through BuDDy's own code.
    static void Check()
    {
        if (LastError)
            throw Refused("The diagram is too large: building it needs more than " + GroupedCount(MaxBuildNodes) + " nodes");
    }

private:
    std::lock_guard<std::mutex> lock_;
};

// The formula's BDD, its variable ORDER[i] being BuDDy's variable i.
bdd BuildBdd(const CompiledFormula &compiled, const std::string &order, const Options &options)
{
    std::array<int, 256> index;
    index.fill(-1);
    for (std::size_t i = 0; i < order.size(); ++i) index[static_cast<unsigned char>(order[i])] = static_cast<int>(i);
    const std::vector<Op> &program = compiled.Program();
    // The program is in postfix order: Load pushes, Not changes the top, and a binary code
    // replaces two operands by their result. Stop or refusal unwinds this stack before the
    // caller's Manager goes.
    std::vector<bdd> stack;
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (i % 64 == 0) CheckStop(options);
        const Op &op = program[i];
        if (op.code == OpCode::Load) {
            const int v = index[op.operand]; // an operand that is no variable reads as true
            stack.push_back(v < 0 ? bdd_true() : bdd_ithvar(v));
            continue;
        }
        if (op.code == OpCode::Not) {
            stack.back() = !stack.back();
            continue;
        }
        // The right operand was pushed last. It is copied before the pop, after which left is the
        // new top and receives the result; swapping the two would reverse an implication.
        const bdd right = stack.back();
        stack.pop_back();
        bdd &left = stack.back();
        switch (op.code) {
        case OpCode::And: left = left & right; break;
        case OpCode::Or: left = left | right; break;
        case OpCode::Xor: left = left ^ right; break;
        case OpCode::Implies: left = left >> right; break;
        // Every other code is taken as equivalence, so a new operator needs its own case above.
        default: left = bdd_apply(left, right, bddop_biimp); break;
        }
        // Checked before the result becomes an operand, as a failed operation gives no usable
        // diagram.
        Manager::Check();
    }
    return stack.empty() ? bdd_true() : stack.back();
}

// The diagram's nodes from BuDDy's: terminals first, then every node after
// its children (low before high), the root last.
class Extractor {
public:
    Extractor(Diagram &diagram, const std::string &names) : diagram_(diagram), names_(names) {}

    // BuDDy numbers its terminals 0 and 1, and they keep those ids here. A root that is itself a
    // terminal gives a diagram of that one node, even a constant 0 with noZero.
    void Take(const bdd &root, bool noZero)
    {
        const int top = root.id();
        if (top > 1) {
            if (!noZero) diagram_.nodes.push_back({0, 0, -1, -1, 0});
            diagram_.nodes.push_back({1, 0, -1, -1, 0});
        } else {
            diagram_.nodes.push_back({top, 0, -1, -1, 0});
        }
        Visit(top);
    }

private:
    // Depth first, with ids_ as memory, so a shared node is copied once. The recursion is no
    // deeper than the number of variables, since a child lies on a lower level than its parent.
    // The raw node numbers stay valid because the caller's root keeps them referenced and nothing
    // here builds new nodes.
    int Visit(int node)
    {
        if (node <= 1) return node;
        if (const auto known = ids_.find(node); known != ids_.end()) return known->second;
        Node made;
        made.variable = names_[static_cast<std::size_t>(bdd_var(node))];
        made.low = Visit(bdd_low(node));
        made.high = Visit(bdd_high(node));
        // Taken after both children have theirs, so ids rise along the list: the first node
        // finished gets 2.
        made.id = static_cast<int>(ids_.size()) + 2;
        ids_.emplace(node, made.id);
        diagram_.nodes.push_back(made);
        return made.id;
    }

    Diagram &diagram_;
    const std::string &names_;
    std::unordered_map<int, int> ids_;
};

// Each node's subfunction size, from the sets of nodes below it; left 0
// past MaxDrawnNodes, where the sets would take too long.
void CountSubfunctions(Diagram &diagram)
{
    const std::size_t count = diagram.nodes.size();
    if (count > MaxDrawnNodes) return;
    const std::size_t words = (count + 63) / 64;
    // Row i is a bit set over positions in the list: the nodes that can be reached from node i,
    // itself included.
    std::vector<std::uint64_t> below(count * words, 0);
    std::vector<int> indexOf(count + 2, -1); // ids are below the count plus two
    for (std::size_t i = 0; i < count; ++i) indexOf[static_cast<std::size_t>(diagram.nodes[i].id)] = static_cast<int>(i);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t *set = &below[i * words];
        set[i / 64] |= std::uint64_t{1} << (i % 64);
        for (const int child : {diagram.nodes[i].low, diagram.nodes[i].high}) {
            const int at = child < 0 ? -1 : indexOf[static_cast<std::size_t>(child)];
            if (at < 0) continue; // no child, or the 0 terminal left out
            // Children stand earlier in the list, so their sets are already complete. A union
            // counts a shared node once, where adding the children's sizes would count it twice.
            for (std::size_t w = 0; w < words; ++w) set[w] |= below[static_cast<std::size_t>(at) * words + w];
        }
        std::size_t size = 0;
        for (std::size_t w = 0; w < words; ++w) size += static_cast<std::size_t>(std::popcount(set[w]));
        diagram.nodes[i].size = size;
    }
}

// A permutation of exactly VARIABLES, or a refusal saying what is wrong.
void CheckPermutation(const std::string &given, const std::string &variables)
{
    // Once both loops pass, the order has the same characters as VARIABLES, each once.
    std::string seen;
    for (const char c : given) {
        if (variables.find(c) == std::string::npos)
            throw Refused("The order names " + std::string(1, c) + ", which is not a variable of the formula ("
                          + variables + ")");
        if (seen.find(c) != std::string::npos) throw Refused("The order names " + std::string(1, c) + " twice");
        seen += c;
    }
    for (const char c : variables)
        if (seen.find(c) == std::string::npos)
            throw Refused("The order leaves out " + std::string(1, c) + " (the formula's variables: " + variables + ")");
}

// The formula's truth table with variable i of VARIABLES as bit i of the row.
std::vector<std::uint64_t> TruthTable(const CompiledFormula &compiled, const std::string &variables, const Options &options)
{
    const std::size_t rows = std::size_t{1} << variables.size();
    std::vector<std::uint64_t> table((rows + 63) / 64, 0);
    ValueTable values;
    // Characters that are not variables of the formula read as true, as they do in BuildBdd.
    values.fill(true);
    std::vector<std::uint8_t> scratch;
    for (std::size_t x = 0; x < rows; ++x) {
        if (x % 4096 == 0) CheckStop(options);
        for (std::size_t i = 0; i < variables.size(); ++i)
            values[static_cast<unsigned char>(variables[i])] = (x >> i) & 1;
        if (compiled.Run(values, scratch)) table[x / 64] |= std::uint64_t{1} << (x % 64);
    }
    return table;
}

// The order of fewest nodes; the written one when it is among them.
std::string ExactBest(const CompiledFormula &compiled, const std::string &variables, const Options &options)
{
    const int n = static_cast<int>(variables.size());
    const std::vector<std::uint64_t> table = TruthTable(compiled, variables, options);
    const Detail::BestOrder best = Detail::ExactBestOrder(table, n, options.stop);
    std::vector<int> written(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) written[static_cast<std::size_t>(i)] = i;
    // Several orders can share the fewest nodes. The written one is counted separately, because
    // the search returns just one of them and need not pick it.
    if (Detail::InternalNodes(table, n, written) == best.internalNodes) return variables;
    std::string order;
    for (const int v : best.order) order += variables[static_cast<std::size_t>(v)];
    return order;
}

// Used before a Manager is made, so a formula that does not compile is refused without waiting for
// BuDDy's lock.
CompiledFormula Compiled(std::string_view formula)
{
    CompiledFormula compiled(formula);
    if (!compiled.Ok()) throw Refused(compiled.Error());
    return compiled;
}

} // namespace

Diagram Build(std::string_view formula, const Options &options)
{
    const CompiledFormula compiled = Compiled(formula);
    const std::string variables = VariableList(formula);
    Diagram diagram;
    // Best searches exactly up to BestExactVariables and falls back to sifting beyond it, because
    // the search grows as 4^n.
    const bool exact = options.order == OrderKind::Best && variables.size() <= BestExactVariables;
    const bool sift = options.order == OrderKind::Sift || (options.order == OrderKind::Best && !exact);
    if (options.order == OrderKind::Given) CheckPermutation(options.given, variables);
    // Settled before the Manager exists, so a long exact search does not hold the lock. Sifting
    // starts from the written order.
    diagram.order = options.order == OrderKind::Given ? options.given
                    : exact                          ? ExactBest(compiled, variables, options)
                                                     : variables;
    diagram.orderExact = exact;
    {
        // root is declared after the manager and so destroyed before it, as BuDDy needs; the inner
        // block frees the library before the sizes are counted.
        const Manager manager(static_cast<int>(variables.size()));
        const bdd root = BuildBdd(compiled, diagram.order, options);
        if (sift) {
            CheckStop(options);
            // BuDDy reorders blocks of variables, so each variable is first made a block of its
            // own; without blocks sifting would move nothing.
            bdd_varblockall();
            bdd_reorder(BDD_REORDER_SIFT);
            Manager::Check();
            std::string sifted;
            // Level 0 is the top row: if variables a, b, c end on levels 1, 2 and 0, the order
            // becomes cab.
            for (std::size_t level = 0; level < variables.size(); ++level)
                sifted += variables[static_cast<std::size_t>(bdd_level2var(static_cast<int>(level)))];
            diagram.order = sifted;
        }
        // Sifting moves levels but keeps variable numbers, so the names must be those of the order
        // used for building, while diagram.order already holds the sifted one.
        Extractor(diagram, sift ? variables : diagram.order).Take(root, options.noZero);
    }
    CountSubfunctions(diagram);
    return diagram;
}

// Gives the number of nodes that Build lists for the same order and noZero, without copying them.
// An empty ORDER means the written one.
std::size_t CountNodes(std::string_view formula, std::string_view order, bool noZero)
{
    const CompiledFormula compiled = Compiled(formula);
    const std::string variables = VariableList(formula);
    const std::string chosen = order.empty() ? variables : std::string(order);
    CheckPermutation(chosen, variables);
    const Manager manager(static_cast<int>(variables.size()));
    const bdd root = BuildBdd(compiled, chosen, Options{});
    if (root.id() <= 1) return 1;
    // bdd_nodecount leaves out the terminals: the formula a has one inner node and counts 3, or 2
    // with noZero.
    return static_cast<std::size_t>(bdd_nodecount(root)) + (noZero ? 1 : 2);
}

} // namespace Diagram
