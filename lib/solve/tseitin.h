// The Tseitin encoding of compiled programs as clauses, shared by the SAT
// method and the DIMACS writer: SAT variable i + 1 is list variable i, one
// more is constant true (an operand that is no variable, given a unit
// clause), and each binary step gets a gate variable with the clauses that
// make it equal to its operation. The clauses are kept flat, each ended by 0.
#pragma once

#include "table/table_engine.h"

#include <vector>

class TseitinEncoder {
public:
    explicit TseitinEncoder(int variables);

    int True() const { return n_ + 1; }
    int Variable(int i) const { return i + 1; }
    // How many SAT variables are in use.
    int Variables() const { return next_ - 1; }

    // The literal that is true exactly on the rows where the table is true.
    int Add(const TableEngine &table);
    // A new literal G with G == (A op B).
    int Gate(OpCode code, int a, int b);
    void Clause(std::initializer_list<int> literals);

    // The clauses added since the last call, flat, each ended by 0.
    std::vector<int> TakeClauses();

private:
    void Xor(int g, int a, int b);

    int n_;
    int next_;
    std::vector<int> clauses_;
};
