// A function as its whole truth table, for the searches past four variables:
// bit m of bits is the value where the variable at position p (vars[p]) has
// the value of bit p of m. Internal to the shortest-formula library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Shortest {

struct Function {
    std::string vars;                // the variable at each position
    std::vector<std::uint64_t> bits; // 2^n bits, at least one word; bits past 2^n are zero

    int Count() const { return static_cast<int>(vars.size()); }
    bool Bit(std::uint64_t m) const { return bits[m >> 6] >> (m & 63) & 1; }
    bool Constant(bool value) const;
    // The function with position P fixed to VALUE and left out.
    Function Cofactor(int p, bool value) const;
    // The complement.
    Function Not() const;
    // The function with the variable at position P negated.
    Function Flipped(int p) const;
    // The rows where both functions are true (or, with XOR, differ).
    Function And(const Function &other) const;
    Function Xor(const Function &other) const;
    // The function without the positions it does not depend on.
    Function Reduced() const;
    friend bool operator==(const Function &, const Function &) = default;
};

// The positions of F in groups such that F is the exclusive or of functions
// of each group (and perhaps true): two positions are in one group when
// flipping both changes F differently from flipping each alone. Each group in
// increasing order, the groups by their first position.
std::vector<std::vector<int>> ExclusiveGroups(const Function &f);

// An empty function over N variables (N at most 62; its table must fit).
Function EmptyFunction(std::string vars);

} // namespace Shortest
