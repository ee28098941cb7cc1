// The variable order of fewest BDD nodes, found exactly by dynamic
// programming over sets of variables: the nodes of the variable placed just
// below a set S of variables are the distinct subfunctions left by the
// assignments to S that depend on it, whatever the order within S; so the
// fewest nodes of S on top, cost(S), is the least cost(S - v) + nodes(S - v, v).
// Time and memory grow as 4^n: meant for up to BestExactVariables.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Diagram::Detail {

struct BestOrder {
    std::vector<int> order;         // variable indices, the top row first
    std::size_t internalNodes = 0;  // the diagram's nodes, terminals left out
};

// TABLE holds 2^N bits: bit x is the function's value where variable i has
// the value of bit i of x. Raises Cancelled once *STOP is set.
BestOrder ExactBestOrder(const std::vector<std::uint64_t> &table, int n, const std::atomic<bool> *stop);

// The internal nodes of the diagram of TABLE in ORDER, counted the same way.
std::size_t InternalNodes(const std::vector<std::uint64_t> &table, int n, const std::vector<int> &order);

} // namespace Diagram::Detail
