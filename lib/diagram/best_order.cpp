/*
 * Finds a variable order with the fewest internal BDD nodes from a truth table packed 64 rows to a
 * word. ExactBestOrder visits the sets of variables in rising numeric order and asks a Cofactors
 * object, for each set, how many nodes another variable would have directly below it; the choices
 * kept in last are then walked back into an order. InternalNodes counts one given order in the
 * same way, so the two results can be compared. Sets are 32-bit masks, so n must stay below 32.
 */
#include "best_order.h"

#include "diagram.h"

#include <bit>
#include <limits>
#include <string>
#include <unordered_set>

namespace Diagram::Detail {

namespace {

// Bit patterns of the indices whose bit P is clear, for P below 6.
constexpr std::uint64_t LowHalves[6] = {0x5555555555555555, 0x3333333333333333, 0x0F0F0F0F0F0F0F0F,
                                        0x00FF00FF00FF00FF, 0x0000FFFF0000FFFF, 0x00000000FFFFFFFF};

// BITS spread over the positions of MASK, the lowest bit first.
std::uint32_t Deposit(std::uint32_t bits, std::uint32_t mask)
{
    // mask & (~mask + 1) is the lowest bit left in mask, and mask &= mask - 1 drops it. Bits 101
    // over mask 11010 take its first and third positions: 10010.
    std::uint32_t result = 0;
    for (std::uint32_t position = 1; mask; mask &= mask - 1, position <<= 1)
        if (bits & position) result |= mask & (~mask + 1);
    return result;
}

// Every index that uses only bits of MASK; an empty mask gives the single index 0.
std::vector<std::uint32_t> Deposits(std::uint32_t mask)
{
    std::vector<std::uint32_t> all(std::size_t{1} << std::popcount(mask));
    for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = Deposit(i, mask);
    return all;
}

// The distinct subfunctions that the assignments to the variables of TOP
// leave: each a truth table over the other variables (ascending, the lowest
// one the lowest index bit), kept as its words.
class Cofactors {
public:
    // The raw bytes of each subfunction serve as its key. Unused high bits stay 0, so equal
    // functions have equal keys. The work is 2^n table reads whatever the size of TOP.
    Cofactors(const std::vector<std::uint64_t> &table, int n, std::uint32_t top)
        : rest_(((std::uint32_t{1} << n) - 1) & ~top), bits_(std::size_t{1} << std::popcount(rest_)),
          words_((bits_ + 63) / 64)
    {
        const std::vector<std::uint32_t> inTop = Deposits(top), inRest = Deposits(rest_);
        std::unordered_set<std::string> seen;
        std::vector<std::uint64_t> sub(words_);
        for (const std::uint32_t a : inTop) {
            std::fill(sub.begin(), sub.end(), 0);
            for (std::size_t r = 0; r < bits_; ++r) {
                const std::uint32_t x = a | inRest[r];
                if ((table[x / 64] >> (x % 64)) & 1) sub[r / 64] |= std::uint64_t{1} << (r % 64);
            }
            std::string key(reinterpret_cast<const char *>(sub.data()), words_ * sizeof(std::uint64_t));
            if (seen.insert(std::move(key)).second) distinct_.insert(distinct_.end(), sub.begin(), sub.end());
        }
    }

    // How many of the subfunctions depend on variable V (one not in TOP).
    std::size_t DependingOn(int v) const
    {
        // V's place among the remaining variables: with 0, 2 and 3 left, variable 3 has p = 2.
        const int p = std::popcount(rest_ & ((std::uint32_t{1} << v) - 1));
        std::size_t count = 0;
        for (std::size_t first = 0; first < distinct_.size(); first += words_)
            count += Depends(&distinct_[first], p);
        return count;
    }

private:
    bool Depends(const std::uint64_t *words, int p) const
    {
        // Here both halves lie in one word, and the shift lays the values for a set bit p over
        // those for a clear one. For p = 1 the word 0110 gives 0110 ^ 0001 = 0111; the mask 0011
        // leaves 0011, so the function depends on it.
        if (p < 6) {
            const std::uint64_t valid = bits_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits_) - 1;
            for (std::size_t j = 0; j < words_; ++j)
                if ((words[j] ^ (words[j] >> (1u << p))) & LowHalves[p] & valid) return true;
            return false;
        }
        // From 6 on the halves are whole words: p = 7 compares words 0 and 1 with 2 and 3.
        const std::size_t stride = std::size_t{1} << (p - 6);
        for (std::size_t j = 0; j < words_; ++j)
            if (!(j & stride) && words[j] != words[j + stride]) return true;
        return false;
    }

    // Declared in this order because members are initialised in it: bits_ is computed from rest_,
    // and words_ from bits_.
    std::uint32_t rest_;
    std::size_t bits_, words_;
    std::vector<std::uint64_t> distinct_;
};

// With a null STOP the search runs to its end.
void CheckStop(const std::atomic<bool> *stop)
{
    if (stop && stop->load(std::memory_order_relaxed)) throw Cancelled();
}

} // namespace

BestOrder ExactBestOrder(const std::vector<std::uint64_t> &table, int n, const std::atomic<bool> *stop)
{
    const std::uint32_t all = (std::uint32_t{1} << n) - 1;
    std::vector<std::size_t> cost(std::size_t{all} + 1, std::numeric_limits<std::size_t>::max());
    std::vector<signed char> last(std::size_t{all} + 1, -1); // the lowest variable of the best order of a set
    cost[0] = 0;
    for (std::uint32_t top = 0; top < all; ++top) { // a set's subsets come before it
        CheckStop(stop);
        const Cofactors cofactors(table, n, top);
        for (int v = 0; v < n; ++v) {
            const std::uint32_t grown = top | (std::uint32_t{1} << v);
            if (grown == top) continue;
            const std::size_t total = cost[top] + cofactors.DependingOn(v);
            // Strictly less keeps the first of equal costs. For the set {0, 1}, top = 1 comes
            // before top = 2, so a tie leaves variable 1 at the bottom.
            if (total < cost[grown]) {
                cost[grown] = total;
                last[grown] = static_cast<signed char>(v);
            }
        }
    }
    BestOrder best;
    best.internalNodes = cost[all];
    best.order.resize(static_cast<std::size_t>(n));
    // Fills the order from the bottom: if last is 1 for {0, 1, 2} and 2 for {0, 2}, the order is
    // 0, 2, 1.
    std::uint32_t set = all;
    for (int level = n - 1; level >= 0; --level) {
        best.order[static_cast<std::size_t>(level)] = last[set];
        set &= ~(std::uint32_t{1} << last[set]);
    }
    return best;
}

// ORDER must name each variable once, since DependingOn expects one that is not yet in top.
std::size_t InternalNodes(const std::vector<std::uint64_t> &table, int n, const std::vector<int> &order)
{
    std::size_t nodes = 0;
    std::uint32_t top = 0;
    for (const int v : order) {
        nodes += Cofactors(table, n, top).DependingOn(v);
        top |= std::uint32_t{1} << v;
    }
    return nodes;
}

} // namespace Diagram::Detail
