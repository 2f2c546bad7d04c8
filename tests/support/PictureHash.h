// A picture's fingerprint for the tests that hold a drawing to its stored look: FNV-1a over
// the rows of a 32-bit image (four bytes a pixel), as 16 hex digits.
#pragma once

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <string>

namespace qor::test {

inline std::string PictureHash(const QImage& img) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        for (int i = 0; i < img.width() * 4; ++i) {
            h ^= row[i];
            h *= 1099511628211ull;
        }
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

} // namespace qor::test
