// Finding a sky object by name on the celestial sphere and on the stars-and-asteroids strip:
// which object a text names on each screen (exact names, "*" and a BS number, the asteroid
// name's beginning on the strip only), and the line of the search window's memo to search.
#pragma once

#include "catalogue/Asteroids.h"
#include "catalogue/StarCatalogue.h"
#include "core/ProgramState.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct DeepCatalogue;

enum class FoundKind { None, Body, Deep, Star, Asteroid };

struct FoundObject {
    FoundKind kind = FoundKind::None;
    int index = 0; // body 1..10, deep-sky object, star or asteroid record
};

// The one rule of every box that looks a sky object up by name: case does not count (Latin and
// Cyrillic alike), nor do blanks; a name equal to the text beats one that only begins with it;
// among equals, and then among beginnings, bodies come first, then named stars, then catalogue
// objects, each group in its own order.
enum SearchGroup { kSearchBodies = 0, kSearchStars = 1, kSearchCatalogue = 2 };

// Lower case without blanks: the form names are compared in.
std::string SearchKey(std::string_view text);

template <class T> class BestByName {
public:
    explicit BestByName(std::string_view text) : key_(SearchKey(text)) {}
    // A candidate's name in its group; the first of the best rank is kept.
    void Offer(SearchGroup group, std::string_view name, const T& what) {
        if (key_.empty() || rank_ == 0) return;
        const std::string k = SearchKey(name);
        if (k.compare(0, key_.size(), key_) != 0) return;
        Keep((k.size() == key_.size() ? 0 : 3) + group, what);
    }
    // A candidate named by an exact form of the text (a catalogue code, "*" and a number).
    void OfferExact(SearchGroup group, const T& what) { Keep(group, what); }
    bool Found() const { return rank_ < kNone; }
    const T& Best() const { return best_; }

private:
    static constexpr int kNone = 1000;
    void Keep(int rank, const T& what) {
        if (rank >= rank_) return;
        rank_ = rank;
        best_ = what;
    }
    std::string key_;
    int rank_ = kNone;
    T best_{};
};

// The BS number of a text "*NNNN" (its characters 2..5; not a number: 0), or -1 when the text
// does not start with "*" or the number is 65536 or more.
int SearchedBS(const std::string& name);

// On the sphere, by the search rule: the bodies 1..10 and the extra bodies in use, the named
// stars, then deep-sky objects by code or name and a star by "*" and its BS number. An empty
// text finds nothing.
FoundObject FindSkyObject(ProgramState& s, const StarCatalogue& c, const DeepCatalogue& d,
                          const std::string& name);
// On the strip: the same, the catalogue asteroids among the catalogue objects.
FoundObject FindStripObject(ProgramState& s, const StarCatalogue& c, const DeepCatalogue& d,
                            const AsteroidCatalogue& a, const std::string& name);

// The search window's text for the memo line `line` (0-based): the whole line with its first
// "_" turned into a blank; empty when there is no such line or it is empty.
std::string SearchLine(const std::vector<std::string>& lines, int line);
// A double-clicked word the same way.
std::string SearchText(std::string text);

} // namespace qor
