/*
 * Turns one row of the atlas's filtered list into the texts a place form takes, hands a row's
 * coordinates to the map, and splits name texts and map codes into their parts. TakeAtlasPlace
 * reads the row's name record from the list and its cells through AtlasCellText, then derives dT
 * from the zone it looks up.
 */
#include "geo/AtlasPlace.h"

#include "core/Formats.h"
#include "core/Text.h"

#include <algorithm>

namespace qor {

std::pair<std::string, std::string> SplitCityCountry(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {std::string(text), {}};
    // Only the part after the comma is trimmed: "Paris, France" gives {"Paris", "France"}.
    return {std::string(text.substr(0, comma)), Trim(text.substr(comma + 1))};
}

AtlasPlace TakeAtlasPlace(ProgramState& s, const Atlas& a, int row, const ZoneMoment& m,
                          RegionTextCache* regions) {
    AtlasPlace p;
    if (row < 0 || static_cast<std::size_t>(row) >= a.list.size()) return p;
    // The country comes from the record's code whatever the grid shows: with a country filter
    // the grid holds the bare names.
    const CityNameRec& n = a.list[static_cast<std::size_t>(row)];
    p.city = TrimRight(n.Name());
    p.country = regions ? regions->Of(s, a, n.Code()) : CodeRegionText(s, a, n.Code());
    p.lat = AtlasCellText(s, a, 2, row);
    p.lon = AtlasCellText(s, a, 3, row);
    // The zone is looked up from the text of column 5, the longitude text and the row's own zone
    // name, all at moment m.
    p.zone = CityZone(s, m, AtlasCellText(s, a, 5, row), p.lon, AtlasRowZoneName(a, row));
    p.dT = CityZoneText(p.zone);
    return p;
}

bool SetAtlasMapPlace(Atlas& a, int row) {
    const CityCoordRec* c = AtlasRowCoord(a, row);
    // No coordinate record for the row: the map fields keep their earlier values.
    if (!c) return false;
    a.AtlasMapLat = c->lat;
    a.AtlasMapLong = c->lon;
    a.AtlasMapPending = 1;
    return true;
}

std::string CityShortName(std::string_view name) {
    // find_first_of gives npos when neither sign occurs, and min with the size then keeps the
    // whole name: "Springfield (IL), US" becomes "Springfield".
    return Trim(name.substr(0, std::min(name.find_first_of(",("), name.size())));
}

std::string CitySizeCode::Label() const {
    return IntToStrZ(Code(), 2);
}

CitySizeCode CitySizeOf(uint16_t mapCode) {
    CitySizeCode c;
    // Example: code 27 gives class 7 and side 2; code 40 gives class 0, which becomes 5, and side
    // 4, which becomes 3, so it reads back as 35.
    c.sizeClass = mapCode % 10;
    if (c.sizeClass < 1 || c.sizeClass > 9) c.sizeClass = 5;
    c.side = mapCode / 10;
    if (c.side > 3) c.side = 3;
    return c;
}

} // namespace qor
