/*
 * Turns a typed name into a body, star, deep-sky object or asteroid. Each finder makes a
 * BestByName for the text, offers candidate names in a fixed order through OfferSkyObjects (and,
 * on the strip, the asteroids), and returns the best one kept; a "*NNNN" text adds an exact BS
 * match outside the prefix rule. SearchKey is the normalised form both the text and every name are
 * compared in.
 */
#include "sky/ObjectSearch.h"

#include "catalogue/DeepSky.h"
#include "core/Text.h"

#include <algorithm>

namespace qor {

// Only the four characters after "*" count: "*  42" gives 42 after its blanks go, "*12a" gives 0,
// and a bare "*" gives 0 because no digits remain.
int SearchedBS(const std::string& name) {
    if (name.empty() || name[0] != '*') return -1;
    // leading blanks are no part of the number: the star table sends it right-aligned
    std::string digits = name.substr(1, 4);
    digits.erase(0, digits.find_first_not_of(' '));
    long long n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n >= 65536 ? -1 : static_cast<int>(n);
}

std::string SearchKey(std::string_view text) {
    std::string k = LowerCaseCp(text);
    k.erase(std::remove(k.begin(), k.end(), ' '), k.end());
    return k;
}

namespace {

void OfferSkyObjects(BestByName<FoundObject>& best, ProgramState& s, const StarCatalogue& c,
                     const DeepCatalogue& d, const std::string& name) {
    {
        const Wording words = WithNames(s, false, s.ShortNames);
        // Keep replaces only on a strictly better rank, so among equal ranks the first offered
        // wins; the order of these loops therefore decides ties within a group.
        for (int i = 1; i <= 10; ++i)
            best.Offer(kSearchBodies, BodyName(words, i), {FoundKind::Body, i});
        for (int i = 15; i <= 14 + s.NExtra && i < kBodyRecords; ++i)
            best.Offer(kSearchBodies, BodyName(words, i), {FoundKind::Body, i});
    }
    for (int i = 1; i <= c.StarCount; ++i)
        best.Offer(kSearchStars, StarName(c, i), {FoundKind::Star, i});
    // Each deep-sky object is offered twice, by its trimmed code and by its descriptive text.
    for (int i = 1; i <= d.DeepCount && i < static_cast<int>(d.DeepObjs.size()); ++i) {
        best.Offer(kSearchCatalogue, Trim(d.DeepObjs[i].Code), {FoundKind::Deep, i});
        best.Offer(kSearchCatalogue, DeepObjText(s, d, i, 0), {FoundKind::Deep, i});
    }
    // A -1 skips the loop; the exact match ranks as its group (2), beating every prefix match
    // (rank 3 or more) but not an exact body or star name.
    const int bs = SearchedBS(name);
    for (int i = 1; bs >= 0 && i <= c.StarCount; ++i)
        if (c.YaleStars[i].BS == bs) best.OfferExact(kSearchCatalogue, {FoundKind::Star, i});
}

} // namespace

FoundObject FindSkyObject(ProgramState& s, const StarCatalogue& c, const DeepCatalogue& d,
                          const std::string& name) {
    BestByName<FoundObject> best(name);
    OfferSkyObjects(best, s, c, d, name);
    return best.Best();
}

FoundObject FindStripObject(ProgramState& s, const StarCatalogue& c, const DeepCatalogue& d,
                            const AsteroidCatalogue& a, const std::string& name) {
    BestByName<FoundObject> best(name);
    OfferSkyObjects(best, s, c, d, name);
    for (int i = 1; i <= a.AstCount && i < static_cast<int>(a.AstCatalogue.size()); ++i) {
        // "10 Hygiea": by the whole entry and by the name after the number
        const std::string entry = GetCatalogueName(a, i);
        best.Offer(kSearchCatalogue, entry, {FoundKind::Asteroid, i});
        // "10 Hygiea" gives 3 and is also offered as "Hygiea"; an entry with no leading number (0)
        // or only digits and blanks (npos) is offered only whole.
        const std::size_t named = entry.find_first_not_of("0123456789 ");
        if (named > 0 && named != std::string::npos)
            best.Offer(kSearchCatalogue, std::string_view(entry).substr(named),
                       {FoundKind::Asteroid, i});
    }
    return best.Best();
}

std::string SearchText(std::string text) {
    // Only the first underscore changes: "a_b_c" becomes "a b_c".
    const std::size_t u = text.find('_');
    if (u != std::string::npos) text[u] = ' ';
    return text;
}

std::string SearchLine(const std::vector<std::string>& lines, int line) {
    // A negative or too-large line gives an empty text, which BestByName matches to nothing.
    if (line < 0 || line >= static_cast<int>(lines.size())) return {};
    return SearchText(lines[line]);
}

} // namespace qor
