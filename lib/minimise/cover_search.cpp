// A cheapest cover of the true rows by prime implicants. Essential primes
// (the only prime of some row) are taken first; the rows left and the other
// primes form a matrix, reduced until nothing changes by essential columns,
// row dominance (a row whose columns include another's is covered anyway) and
// column dominance (a column whose rows another column has, at no more cost,
// is dropped). A greedy cover, made irredundant, is the first bound. What is
// left goes to the integer program (integer_cover.cpp) unless it is small;
// small matrices, and whatever the integer program leaves unproven while
// steps remain, go to branch and bound: the reductions at each node, the lower
// bound adding the cheapest column of each row in a set of rows that share no
// column, the branch on the row with the fewest columns.
#include "internal.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace Minimise::Detail {

namespace {

class Bitset {
public:
    Bitset() = default;
    explicit Bitset(std::size_t size) : words_((size + 63) / 64) {}

    void Set(std::size_t i) { words_[i / 64] |= std::uint64_t{1} << (i % 64); }
    void Reset(std::size_t i) { words_[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }
    bool Test(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1; }
    std::size_t Words() const { return words_.size(); }
    bool Any() const
    {
        return std::any_of(words_.begin(), words_.end(), [](std::uint64_t w) { return w != 0; });
    }
    std::size_t Count() const
    {
        std::size_t count = 0;
        for (std::uint64_t w : words_) count += static_cast<std::size_t>(std::popcount(w));
        return count;
    }
    bool Intersects(const Bitset &other) const
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            if (words_[i] & other.words_[i]) return true;
        return false;
    }
    bool SubsetOf(const Bitset &other) const
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            if (words_[i] & ~other.words_[i]) return false;
        return true;
    }
    bool operator==(const Bitset &) const = default;
    Bitset operator&(const Bitset &other) const
    {
        Bitset out = *this;
        for (std::size_t i = 0; i < words_.size(); ++i) out.words_[i] &= other.words_[i];
        return out;
    }
    Bitset &operator|=(const Bitset &other)
    {
        for (std::size_t i = 0; i < words_.size(); ++i) words_[i] |= other.words_[i];
        return *this;
    }
    void AndNot(const Bitset &other)
    {
        for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= ~other.words_[i];
    }
    std::vector<int> Members() const
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < words_.size(); ++i)
            for (std::uint64_t w = words_[i]; w; w &= w - 1)
                out.push_back(static_cast<int>(i * 64 + static_cast<std::size_t>(std::countr_zero(w))));
        return out;
    }

private:
    std::vector<std::uint64_t> words_;
};

struct Matrix {
    std::vector<Bitset> rowColumns; // per row, the columns that cover it
    std::vector<Bitset> columnRows; // per column, the rows it covers
    std::vector<std::uint64_t> cost;
};

struct Node {
    Bitset rows, columns; // still to cover, still allowed
    std::vector<int> chosen;
    std::uint64_t cost = 0;
};

class Search {
public:
    Search(const Matrix &matrix, Budget &budget) : m_(matrix), budget_(budget) {}

    // The cheapest cover; GiveUp when the budget runs out (Best() then holds
    // the best one found).
    void Run(CoverMethod method)
    {
        Node root;
        root.rows = Bitset(m_.rowColumns.size());
        root.columns = Bitset(m_.columnRows.size());
        for (std::size_t r = 0; r < m_.rowColumns.size(); ++r) root.rows.Set(r);
        for (std::size_t c = 0; c < m_.columnRows.size(); ++c) root.columns.Set(c);
        budget_.Phase("cover: reductions");
        if (!Reduce(root)) return; // cannot happen: every row has a prime
        budget_.Phase("cover: greedy");
        Greedy(root);
        const std::size_t rows = root.rows.Count();
        budget_.Report("cover: after the reductions " + std::to_string(rows) + " rows and "
                       + std::to_string(root.columns.Count()) + " primes; first cover of " + std::to_string(best_.size())
                       + " primes, searching for a smaller one");
        if (rows == 0) return;
        // Rows that share no column each need a column of their own: when
        // the greedy cover costs no more than that bound, it is minimal.
        bound_ = root.cost + std::max(LowerBound(LiveRows(root)), SparseRowsBound(root));
        if (bestCost_ <= bound_) {
            budget_.Report("cover: the first cover meets the bound of rows that share no prime");
            return;
        }
        const bool integer = method == CoverMethod::IntegerProgram
                             || (method == CoverMethod::Automatic && rows > SmallRows);
        if (integer) {
            budget_.Phase("cover: integer program");
            if (Integer(root)) return;
        }
        budget_.Phase("cover: branch and bound");
        Branch(std::move(root));
    }
    const std::vector<int> &Best() const { return best_; }
    // A lower bound on the cost of every cover (0 until the reductions are done).
    std::uint64_t Bound() const { return bound_; }
    bool Found() const { return bestCost_ != std::numeric_limits<std::uint64_t>::max(); }

    // Up to this many rows left after the reductions, branch and bound is
    // quicker than setting up the integer program.
    static constexpr std::size_t SmallRows = 48;

private:
    // The words of a row's set of columns and of a column's set of rows.
    std::size_t ColumnWords() const { return (m_.columnRows.size() + 63) / 64; }
    std::size_t RowWords() const { return (m_.rowColumns.size() + 63) / 64; }

    void Choose(Node &node, int c) const
    {
        node.chosen.push_back(c);
        node.cost += m_.cost[static_cast<std::size_t>(c)];
        node.columns.Reset(static_cast<std::size_t>(c));
        node.rows.AndNot(m_.columnRows[static_cast<std::size_t>(c)]);
    }

    // Each time the column that covers most rows still open (the cheaper of
    // equals), with the counts kept up to date row by row.
    void Greedy(Node node)
    {
        std::vector<std::size_t> open(m_.columnRows.size());
        for (int c : node.columns.Members()) open[static_cast<std::size_t>(c)] = (m_.columnRows[static_cast<std::size_t>(c)] & node.rows).Count();
        while (node.rows.Any()) {
            if (budget_.Expired(1 + open.size() / 4)) throw GiveUp();
            std::size_t pick = 0;
            for (std::size_t c = 1; c < open.size(); ++c)
                if (open[c] > open[pick] || (open[c] == open[pick] && m_.cost[c] < m_.cost[pick])) pick = c;
            for (int r : (node.rows & m_.columnRows[pick]).Members())
                for (int c : (m_.rowColumns[static_cast<std::size_t>(r)] & node.columns).Members()) --open[static_cast<std::size_t>(c)];
            Choose(node, static_cast<int>(pick));
        }
        // Irredundant: the last chosen first, a column goes when other
        // columns hold each of its rows.
        std::vector<int> holders(m_.rowColumns.size());
        for (int c : node.chosen)
            for (int r : m_.columnRows[static_cast<std::size_t>(c)].Members()) ++holders[static_cast<std::size_t>(r)];
        std::vector<int> kept;
        for (auto c = node.chosen.rbegin(); c != node.chosen.rend(); ++c) {
            const std::vector<int> rows = m_.columnRows[static_cast<std::size_t>(*c)].Members();
            if (std::all_of(rows.begin(), rows.end(), [&](int r) { return holders[static_cast<std::size_t>(r)] > 1; })) {
                for (int r : rows) --holders[static_cast<std::size_t>(r)];
            } else {
                kept.push_back(*c);
            }
        }
        best_ = kept;
        bestCost_ = 0;
        for (int c : kept) bestCost_ += m_.cost[static_cast<std::size_t>(c)];
    }

    // Sets in the order of their sizes, the largest first when LARGEST (a
    // stable order: equal sizes keep theirs).
    static void SortByCount(std::vector<std::pair<int, Bitset>> &sets, bool largest)
    {
        std::vector<std::pair<std::size_t, std::size_t>> keys; // size, place
        for (std::size_t i = 0; i < sets.size(); ++i) keys.emplace_back(sets[i].second.Count(), i);
        std::stable_sort(keys.begin(), keys.end(), [largest](const auto &a, const auto &b) { return largest ? a.first > b.first : a.first < b.first; });
        std::vector<std::pair<int, Bitset>> sorted;
        sorted.reserve(sets.size());
        for (const auto &key : keys) sorted.push_back(std::move(sets[key.second]));
        sets = std::move(sorted);
    }

    // The rows still to cover with their allowed columns, fewest first.
    std::vector<std::pair<int, Bitset>> LiveRows(const Node &node)
    {
        if (budget_.Expired(node.rows.Count() * ColumnWords())) throw GiveUp();
        std::vector<std::pair<int, Bitset>> rows;
        for (int r : node.rows.Members()) rows.emplace_back(r, m_.rowColumns[static_cast<std::size_t>(r)] & node.columns);
        SortByCount(rows, false);
        return rows;
    }

    // Takes the columns that alone cover a row; false when a row has none.
    bool TakeEssentials(Node &node, bool &changed)
    {
        for (bool again = true; again;) {
            again = false;
            if (budget_.Expired(node.rows.Count() * ColumnWords())) throw GiveUp();
            for (int r : node.rows.Members()) {
                if (!node.rows.Test(static_cast<std::size_t>(r))) continue; // covered meanwhile
                const Bitset allowed = m_.rowColumns[static_cast<std::size_t>(r)] & node.columns;
                const std::size_t count = allowed.Count();
                if (count == 0) return false;
                if (count == 1) {
                    Choose(node, allowed.Members()[0]);
                    again = changed = true;
                }
            }
        }
        return true;
    }

    // A row whose columns include those of a row before it (fewer columns
    // first) goes. The rows that can include row i are those of its column
    // with the fewest rows: only they are compared.
    void DropDominatedRows(Node &node, bool &changed)
    {
        const auto rows = LiveRows(node);
        std::vector<std::size_t> position(m_.rowColumns.size());
        for (std::size_t i = 0; i < rows.size(); ++i) position[static_cast<std::size_t>(rows[i].first)] = i;
        const std::vector<std::size_t> height = Sizes(m_.columnRows, node.columns, node.rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!node.rows.Test(static_cast<std::size_t>(rows[i].first))) continue;
            const std::vector<int> others = Partners(rows[i].second, height, m_.columnRows, node.rows);
            if (budget_.Expired(RowWords() + ColumnWords() + others.size() * (1 + ColumnWords() / 16))) throw GiveUp();
            for (int r : others) {
                const std::size_t j = position[static_cast<std::size_t>(r)];
                if (j > i && rows[i].second.SubsetOf(rows[j].second)) {
                    changed = true;
                    node.rows.Reset(static_cast<std::size_t>(r));
                }
            }
        }
    }

    // For each of the SETS (a column's rows or a row's columns) listed in
    // WHICH, how many members it has in LIVE.
    std::vector<std::size_t> Sizes(const std::vector<Bitset> &sets, const Bitset &which, const Bitset &live)
    {
        if (budget_.Expired(sets.size() * (1 + live.Words()))) throw GiveUp();
        std::vector<std::size_t> size(sets.size());
        for (int i : which.Members()) size[static_cast<std::size_t>(i)] = (sets[static_cast<std::size_t>(i)] & live).Count();
        return size;
    }

    // The only ones that can include SET: the live members of ACROSS at
    // SET's member of the smallest SIZE.
    static std::vector<int> Partners(const Bitset &set, const std::vector<std::size_t> &size, const std::vector<Bitset> &across,
                                     const Bitset &live)
    {
        const std::vector<int> members = set.Members();
        const int narrowest = *std::min_element(members.begin(), members.end(), [&](int a, int b) {
            return size[static_cast<std::size_t>(a)] < size[static_cast<std::size_t>(b)];
        });
        return (across[static_cast<std::size_t>(narrowest)] & live).Members();
    }

    // A column whose rows another column has, at no more cost, goes (of two
    // equal ones at equal cost, the later one in the order of most rows
    // first). The columns that can hold column j's rows are those of its
    // row with the fewest columns: only they are compared.
    void DropDominatedColumns(Node &node, bool &changed)
    {
        std::vector<std::pair<int, Bitset>> columns;
        if (budget_.Expired(node.columns.Count() * RowWords())) throw GiveUp();
        for (int c : node.columns.Members()) {
            Bitset rows = m_.columnRows[static_cast<std::size_t>(c)] & node.rows;
            if (rows.Any()) {
                columns.emplace_back(c, std::move(rows));
            } else {
                node.columns.Reset(static_cast<std::size_t>(c));
                changed = true;
            }
        }
        SortByCount(columns, true);
        std::vector<std::size_t> position(m_.columnRows.size());
        for (std::size_t j = 0; j < columns.size(); ++j) position[static_cast<std::size_t>(columns[j].first)] = j;
        const std::vector<std::size_t> width = Sizes(m_.rowColumns, node.rows, node.columns);
        std::vector<bool> gone(columns.size());
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const std::uint64_t cost = m_.cost[static_cast<std::size_t>(columns[j].first)];
            const std::vector<int> others = Partners(columns[j].second, width, m_.rowColumns, node.columns);
            if (budget_.Expired(ColumnWords() + RowWords() + others.size() * (1 + RowWords() / 16))) throw GiveUp();
            for (int c : others) {
                const std::size_t k = position[static_cast<std::size_t>(c)];
                if (k == j || gone[k] || m_.cost[static_cast<std::size_t>(c)] > cost) continue;
                if (!columns[j].second.SubsetOf(columns[k].second)) continue;
                if (k > j && m_.cost[static_cast<std::size_t>(c)] == cost && columns[j].second == columns[k].second) continue;
                gone[j] = changed = true;
                node.columns.Reset(static_cast<std::size_t>(columns[j].first));
                break;
            }
        }
    }

    // Dominance at every node: tried at every second or fourth level only,
    // the search took longer (more nodes) on random 9-variable functions.
    bool Reduce(Node &node)
    {
        for (bool changed = true; changed;) {
            changed = false;
            if (!TakeEssentials(node, changed)) return false;
            DropDominatedRows(node, changed);
            DropDominatedColumns(node, changed);
        }
        return true;
    }

    // The cheapest column of each row in a set of rows that share no column.
    std::uint64_t LowerBound(const std::vector<std::pair<int, Bitset>> &rows)
    {
        if (rows.empty()) return 0;
        Bitset used(m_.columnRows.size());
        std::uint64_t bound = 0;
        for (const auto &[r, allowed] : rows) {
            if (allowed.Intersects(used)) continue;
            std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
            for (int c : allowed.Members()) cheapest = std::min(cheapest, m_.cost[static_cast<std::size_t>(c)]);
            bound += cheapest;
            used |= allowed;
        }
        return bound;
    }

    // The same bound from a larger set of rows that share no column, chosen
    // each time as the row that shares a column with the fewest rows still
    // eligible (a cycle of rows is then taken every second row, where the
    // order of fewest columns may take every third); 0 where that would
    // cost more than a thousandth of the steps left.
    std::uint64_t SparseRowsBound(const Node &node)
    {
        const std::vector<int> rows = node.rows.Members();
        // At most a thousandth of the steps left: its rounds cost rows squared.
        if (rows.size() * rows.size() * (1 + RowWords()) > budget_.Left() / 1000) return 0;
        if (budget_.Expired(rows.size() * (1 + RowWords()) * 4)) throw GiveUp();
        std::vector<Bitset> sharing(m_.rowColumns.size());
        for (int r : rows) {
            Bitset &with = sharing[static_cast<std::size_t>(r)] = Bitset(m_.rowColumns.size());
            for (int c : (m_.rowColumns[static_cast<std::size_t>(r)] & node.columns).Members()) with |= m_.columnRows[static_cast<std::size_t>(c)];
            with = with & node.rows;
        }
        Bitset eligible = node.rows;
        std::uint64_t bound = 0;
        while (eligible.Any()) {
            if (budget_.Expired(rows.size() * (1 + RowWords()))) throw GiveUp();
            int pick = -1;
            std::size_t fewest = std::numeric_limits<std::size_t>::max();
            for (int r : eligible.Members())
                if (const std::size_t shared = (sharing[static_cast<std::size_t>(r)] & eligible).Count(); shared < fewest)
                    pick = r, fewest = shared;
            std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
            for (int c : (m_.rowColumns[static_cast<std::size_t>(pick)] & node.columns).Members())
                cheapest = std::min(cheapest, m_.cost[static_cast<std::size_t>(c)]);
            bound += cheapest;
            eligible.AndNot(sharing[static_cast<std::size_t>(pick)]);
            eligible.Reset(static_cast<std::size_t>(pick));
        }
        return bound;
    }

    // The reduced matrix as an integer program, from the greedy cover; true
    // when that proved its result minimal. Else the best cover is kept and
    // branch and bound goes on from NODE while steps remain.
    bool Integer(const Node &node)
    {
        const std::vector<int> rows = node.rows.Members(), columns = node.columns.Members();
        std::vector<int> rowIndex(m_.rowColumns.size(), -1), columnIndex(m_.columnRows.size(), -1);
        for (std::size_t i = 0; i < rows.size(); ++i) rowIndex[static_cast<std::size_t>(rows[i])] = static_cast<int>(i);
        for (std::size_t i = 0; i < columns.size(); ++i) columnIndex[static_cast<std::size_t>(columns[i])] = static_cast<int>(i);
        CoverMatrix matrix;
        matrix.rows = rows.size();
        for (int c : columns) {
            std::vector<int> &rowsOf = matrix.columnRows.emplace_back();
            for (int r : (m_.columnRows[static_cast<std::size_t>(c)] & node.rows).Members())
                rowsOf.push_back(rowIndex[static_cast<std::size_t>(r)]);
            matrix.literals.push_back(static_cast<int>(m_.cost[static_cast<std::size_t>(c)] & 0xffffffffu));
        }
        std::vector<int> start;
        for (int c : best_)
            if (node.columns.Test(static_cast<std::size_t>(c))) start.push_back(columnIndex[static_cast<std::size_t>(c)]);
        const IntegerSolution found = IntegerCover(matrix, start, budget_);
        if (found.columns.empty()) return false;
        std::vector<int> cover = node.chosen;
        std::uint64_t cost = node.cost;
        for (int i : found.columns) {
            cover.push_back(columns[static_cast<std::size_t>(i)]);
            cost += m_.cost[static_cast<std::size_t>(columns[static_cast<std::size_t>(i)])];
        }
        if (cost < bestCost_ || (found.proven && cost == bestCost_)) best_ = std::move(cover), bestCost_ = cost;
        budget_.Report("cover: the integer program " + std::string(found.proven ? "proved " : "found ")
                       + std::to_string(best_.size()) + " primes");
        return found.proven;
    }

    void Branch(Node node)
    {
        if (budget_.Expired(1 + RowWords() + ColumnWords())) throw GiveUp();
        if (!Reduce(node)) return;
        if (!node.rows.Any()) {
            if (node.cost < bestCost_) best_ = node.chosen, bestCost_ = node.cost;
            return;
        }
        const auto rows = LiveRows(node);
        if (node.cost + LowerBound(rows) >= bestCost_) return;
        std::vector<int> options = rows.front().second.Members();
        std::vector<std::size_t> covers;
        for (int c : options) covers.push_back((m_.columnRows[static_cast<std::size_t>(c)] & node.rows).Count());
        std::vector<std::size_t> order(options.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return covers[a] > covers[b]; });
        for (std::size_t i : order) {
            Node child = node;
            Choose(child, options[i]);
            Branch(std::move(child));
            node.columns.Reset(static_cast<std::size_t>(options[i]));
        }
    }

    const Matrix &m_;
    Budget &budget_;
    std::vector<int> best_;
    std::uint64_t bestCost_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t bound_ = 0;
};

constexpr std::uint32_t Many = std::numeric_limits<std::uint32_t>::max();

// Per row: 0 for a row that needs no cover (false in F, or in no prime),
// else 1 + the only prime that covers it, or Many.
std::vector<std::uint32_t> Owners(const Function &f, const std::vector<Term> &primes, Budget &budget)
{
    std::vector<std::uint32_t> owner(f.Rows(), 0);
    for (std::uint32_t p = 0; p < primes.size(); ++p) {
        if (budget.Expired(RowSteps(primes[p], f.n))) throw GiveUp();
        EachRow(RowsOf(primes[p], f.n), f.n, [&](std::uint64_t row) {
            if (f.Test(row)) owner[row] = owner[row] == 0 ? p + 1 : Many;
        });
    }
    return owner;
}

} // namespace

Solution MinimumCover(const Function &f, const std::vector<Term> &primes, Budget &budget, CoverMethod method)
{
    std::vector<std::uint32_t> owner = Owners(f, primes, budget);
    std::vector<bool> essential(primes.size());
    for (std::uint32_t o : owner)
        if (o != 0 && o != Many) essential[o - 1] = true;
    Solution solution;
    for (std::size_t p = 0; p < primes.size(); ++p)
        if (essential[p]) {
            solution.terms.push_back(primes[p]);
            EachRow(RowsOf(primes[p], f.n), f.n, [&](std::uint64_t row) { owner[row] = 0; });
        }
    // The rows left, numbered from 1, and for each the other primes' columns.
    std::uint32_t left = 0;
    for (std::uint32_t &o : owner)
        if (o == Many) o = ++left;
    std::vector<std::vector<int>> rowColumns(left);
    std::vector<Term> columns;
    for (std::size_t p = 0; p < primes.size(); ++p) {
        if (essential[p]) continue;
        if (budget.Expired(RowSteps(primes[p], f.n))) throw GiveUp();
        bool used = false;
        EachRow(RowsOf(primes[p], f.n), f.n, [&](std::uint64_t row) {
            if (owner[row] == 0) return;
            rowColumns[owner[row] - 1].push_back(static_cast<int>(columns.size()));
            used = true;
        });
        if (used) columns.push_back(primes[p]);
    }
    owner = {};
    budget.Report("cover: " + std::to_string(solution.terms.size()) + " essential primes");
    std::vector<std::uint64_t> cost;
    for (const Term &term : columns) cost.push_back(Cost(term));
    const Choice choice = CheapestColumns(std::move(rowColumns), cost, budget, method);
    solution.proven = choice.proven;
    solution.bound = Cost(solution.terms) + choice.bound;
    for (int c : choice.columns) solution.terms.push_back(columns[static_cast<std::size_t>(c)]);
    return solution;
}

Choice CheapestColumns(std::vector<std::vector<int>> rowColumns, const std::vector<std::uint64_t> &cost, Budget &budget,
                       CoverMethod method)
{
    std::sort(rowColumns.begin(), rowColumns.end());
    rowColumns.erase(std::unique(rowColumns.begin(), rowColumns.end()), rowColumns.end());
    budget.Report("cover: " + std::to_string(rowColumns.size()) + " rows and " + std::to_string(cost.size()) + " columns left");
    Matrix matrix;
    matrix.columnRows.assign(cost.size(), Bitset(rowColumns.size()));
    matrix.cost = cost;
    for (std::size_t r = 0; r < rowColumns.size(); ++r) {
        matrix.rowColumns.emplace_back(cost.size());
        for (int c : rowColumns[r]) {
            matrix.rowColumns[r].Set(static_cast<std::size_t>(c));
            matrix.columnRows[static_cast<std::size_t>(c)].Set(r);
        }
    }
    Search search(matrix, budget);
    Choice choice;
    choice.proven = true;
    try {
        search.Run(method);
    } catch (const GiveUp &) {
        if (!search.Found()) throw;
        choice.proven = false;
    }
    choice.columns = search.Best();
    choice.bound = search.Bound();
    return choice;
}

} // namespace Minimise::Detail
