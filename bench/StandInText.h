// Stand-in text for the benchmarks of the reports on bases the program does not ship yet.
#pragma once

#include <string>

namespace qor::bench {

// Paragraph n of stand-in text: 3 lines of 120 Cyrillic letters and blanks after its number
// and the line's, CR LF each. Each line is its own: a report leaves out a line it has told.
inline std::string Paragraph(int n) {
    std::string letters;
    for (int i = 0; i < 120; ++i) letters += i % 9 == 8 ? ' ' : static_cast<char>('\xE0' + i % 32);
    std::string out;
    for (int k = 1; k <= 3; ++k)
        out += std::to_string(n) + "." + std::to_string(k) + " " + letters + "\r\n";
    return out;
}

} // namespace qor::bench
