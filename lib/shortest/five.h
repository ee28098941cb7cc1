// The exact search of the shortest formula of a function of five
// variables. Internal to the shortest-formula library.
//
// Every function of up to LibrarySize operators over five variables is
// found once per process and operator set, bottom-up by size over truth
// tables of 32 bits. A function F then has a formula of at most S operators
// when it is one of those, or F = G op H with G of a operators (a the
// smaller side, so G is in the library) and H of at most S-1-a: for "+" H
// is F^G, asked the same way; for "&" (and "|", ">" through "!") H meets
// F where G is true, found in the library, by the cofactor when G is a
// product of literals, or by trying the few rows where G is false. The
// lower bound (one more than a cofactor's exact minimum of four variables)
// cuts the sizes asked. The work is counted in steps; a question the
// search cannot settle within them, or at all, is left open and the answer
// is not proven.
#pragma once

#include "part.h"

#include <optional>

namespace Shortest {

// The library's size: four operators with all operators, five with
// and-or (whose functions are longer and fewer).
int LibrarySize(Operators operators);

struct FiveAnswer {
    std::optional<Part> shorter; // a shortest formula, when one has fewer operators than asked
    bool proven = false;         // SHORTER, or else the formula of BEST operators, is a shortest
};

// F has five positions, and depends on each; BEST: the operators of the
// formula found so far. The same F gives the same answer on every machine.
FiveAnswer SearchFive(const Function &f, int best, Operators operators, Work &work);

} // namespace Shortest
