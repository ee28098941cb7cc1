// Counts as every window shows them: grouped as the locale groups them.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// 4611686018427387904 as "4,611,686,018,427,387,904" under an English locale.
inline QString Grouped(std::uint64_t number)
{
    return QLocale().toString(static_cast<qulonglong>(number));
}
