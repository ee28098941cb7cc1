/*
 * Encodes the table's formula as clauses, asserts its output, and writes comment lines, the
 * problem line and then the clauses as text.
 */
#include "dimacs.h"

#include "tseitin.h"

#include <algorithm>

std::string DimacsText(const TableEngine &table)
{
    const int n = table.VariableCount();
    TseitinEncoder encoder(n);
    const int output = encoder.Add(table);
    encoder.Clause({output});
    // Taken only after the unit clause is added, so that it is among them.
    const std::vector<int> clauses = encoder.TakeClauses();
    // A 0 ends each clause, so the zeros count the clauses: 1 -2 0 3 0 holds two, written below as
    // "1 -2 0" and "3 0".
    const auto count = std::count(clauses.begin(), clauses.end(), 0);

    std::string text;
    for (int i = 0; i < n; ++i)
        text += "c variable " + std::to_string(i + 1) + " is " + table.VariableList()[static_cast<std::size_t>(i)] + "\n";
    text += "c variable " + std::to_string(encoder.True()) + " is constant true\n";
    if (encoder.Variables() > encoder.True())
        text += "c variables " + std::to_string(encoder.True() + 1) + " to " + std::to_string(encoder.Variables())
                + " are the formula's operations\n";
    text += "p cnf " + std::to_string(encoder.Variables()) + " " + std::to_string(count) + "\n";
    bool lineStart = true;
    for (int literal : clauses) {
        if (!lineStart) text += ' ';
        text += std::to_string(literal);
        lineStart = literal == 0;
        if (lineStart) text += '\n';
    }
    return text;
}
