// Counts in messages, grouped by thousands: "5,000 nodes".
#pragma once

#include <cstddef>
#include <string>

inline std::string GroupedCount(std::size_t count)
{
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 5000 has three left at i = 1,
        // giving "5,000".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}
