/*
 * Turns a chart point number into its display name, trying an active Arabic part first, then the
 * caller's body table, then the built-in names.
 */
#include "core/PointNames.h"

#include "core/Parses.h"
#include "core/Text.h"

namespace qor {

std::string PointName(const ProgramState& s, int n, bool helioMode,
                      const std::function<std::string(int)>& bodyTableName) {
    if (helioMode && n == 1) n = 0;
    const Wording words = WithNames(s, false, false);
    if (n <= 14) return Trim(BodyName(words, n));
    if (n <= 26) {
        // Points past the extra bodies count Arabic parts from 1: with NExtra 1, point 17 is part
        // 2. k must also index ParsGlyphs.
        const int k = n - 14 - s.NExtra;
        if (k >= 1 && k <= s.ParsCount && k < static_cast<int>(s.ParsGlyphs.size())) {
            const std::string part = ParsFindByGlyph(s, s.ParsGlyphs[k]);
            if (!part.empty()) return Trim(part);
        }
        const std::string name = bodyTableName ? Trim(bodyTableName(n + 57)) : std::string();
        return name.empty() ? Trim(BodyName(words, n)) : name;
    }
    return Trim(CuspTitle(words, n - 26, true));
}

} // namespace qor
