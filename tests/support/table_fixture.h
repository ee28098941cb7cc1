// Helpers for driving the All Combinations window in tests: show it for a
// formula, wait for its table, and read rows back as "True,T,F" lines.
#pragma once

#include "formula/alphabet.h"
#include "table_window/combination_box.h"
#include "table_window/result_list.h"

#include <QAction>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <string>

inline ResultModel &Model(const TCombinationBox &box)
{
    return *box.ResultList()->Model();
}

// Shows the window for Formula with its own variable list, as All Values does.
inline void ShowFor(TCombinationBox &box, const std::string &formula)
{
    box.Formula = formula;
    box.VariableList = VariableList(formula);
    box.show();
}

// Waits until every row of the table is in the model.
inline bool WaitForWholeTable(const TCombinationBox &box, int timeoutMs = 10000)
{
    const auto &engine = Model(box).Engine();
    return engine && QTest::qWaitFor([&] { return Model(box).ComputedRows() == engine->RowCount(); },
                                     timeoutMs);
}

// A model row as a CSV data line: caption, then one cell per variable.
inline QString RowLine(const ResultModel &model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(row, c).data().toString();
    return cells.join(QLatin1Char(','));
}

inline QStringList RowLines(const ResultModel &model)
{
    QStringList lines;
    for (int r = 0; r < model.rowCount(); ++r) lines << RowLine(model, r);
    return lines;
}

// The line that table row Row must show, worked out from the row index and
// the plain evaluator: variable i is false when bit n-1-i of Row is set.
inline QString ExpectedLine(const TableEngine &engine, std::uint64_t row)
{
    QString line = engine.RowValue(row) ? QStringLiteral("True") : QStringLiteral("False");
    const int n = engine.VariableCount();
    for (int i = 0; i < n; ++i) line += (row >> (n - 1 - i)) & 1 ? QStringLiteral(",F") : QStringLiteral(",T");
    return line;
}

// A formula over Count distinct variables (at most 62) whose value changes
// from row to row: the operators cycle through "+", "|" and "&".
inline std::string ManyVariables(int count)
{
    static const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static const std::string operators = "+|&";
    std::string formula(1, names[0]);
    for (std::size_t i = 1; i < static_cast<std::size_t>(count); ++i) {
        formula += operators[i % 3];
        formula += names[i];
    }
    return formula;
}

// The same variables in a formula Repeats times as long, so that each row
// costs that much more: a stopped table then stays small enough to save.
inline std::string HeavyFormula(int count, int repeats)
{
    std::string one(1, '(');
    one += ManyVariables(count);
    one += ')';
    std::string formula = one;
    for (int i = 1; i < repeats; ++i) {
        formula += i % 2 ? '+' : '|';
        formula += one;
    }
    return formula;
}
