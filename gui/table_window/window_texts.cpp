/*
 * Turns table sizes, verdicts and rows into text, and a typed row number back into an index; rows
 * count from 0 in code and from 1 in text, so RowText adds the one that RowOfNumber takes off.
 */
#include "window_texts.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

QString SizeText(std::uint64_t bytes)
{
    static const char *const Units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1000) return QStringLiteral("%1 bytes").arg(Grouped(bytes));
    double size = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // The bound is 999.95, not 1000, because one decimal is shown: 999,950 bytes would round to
    // 1000.0 KB, so it moves on to 1.0 MB.
    while (size >= 999.95 && unit + 1 < std::size(Units)) {
        size /= 1000;
        ++unit;
    }
    return QStringLiteral("%1 %2 (%3 bytes)")
        .arg(QLocale().toString(size, 'f', 1), QLatin1String(Units[unit]), Grouped(bytes));
}

QString VerdictText(const Solve::Verdict &verdict)
{
    if (!verdict.firstFalse) return QStringLiteral("Tautology");
    if (!verdict.firstTrue) return QStringLiteral("Contradiction");
    if (!verdict.trueRows) return QStringLiteral("True in an unknown number of the %1 rows").arg(Grouped(verdict.rows));
    return QStringLiteral("True in %1 of %2 rows").arg(Grouped(*verdict.trueRows), Grouped(verdict.rows));
}

QString RowText(const TableEngine &engine, std::uint64_t row)
{
    QString values;
    const int n = engine.VariableCount();
    for (int i = 0; i < n; ++i) {
        if (i > 0) values += QLatin1Char(' ');
        values += QLatin1Char(engine.VariableList()[static_cast<std::size_t>(i)]);
        // The first variable is the highest bit and a set bit means false: over a, b, c, row 6
        // (binary 110) gives "7 (a=F b=F c=T)".
        values += (row >> (n - 1 - i)) & 1 ? QStringLiteral("=F") : QStringLiteral("=T");
    }
    return QStringLiteral("%1 (%2)").arg(Grouped(row + 1), values);
}

std::optional<std::uint64_t> RowOfNumber(const QString &typed, std::uint64_t rows)
{
    QString digits = typed.trimmed();
    digits.remove(QLocale().groupSeparator());
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const qulonglong number = QLocale::c().toULongLong(digits, &ok);
    // Overflow clears ok, and 0 is refused before the subtraction, which would wrap.
    if (!ok || number == 0 || number > rows) return std::nullopt;
    return number - 1;
}
