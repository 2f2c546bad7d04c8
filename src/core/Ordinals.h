// English ordinal numbers for the program's English texts ("the 1st house", "the 22nd day").
#pragma once

#include <cstdlib>
#include <string>

namespace qor {

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "112th"
inline std::string EnglishOrdinal(int n) {
    const int lastTwo = std::abs(n) % 100, last = std::abs(n) % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

} // namespace qor
