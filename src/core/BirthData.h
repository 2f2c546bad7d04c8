// A chart's birth data as one value: name, sex, the moment and place (ChartMoment: the civil
// date and time of the zone, the zone, latitude and longitude), city, country and comment. The
// birth-data window edits a copy of it; the command link, the chart history, the chart base and
// real time make one and hand it to the one routine that applies it (shell: ApplyBirthData).
//
// The one text codec: a chart record (DatRec, ChartRecords.h) reads into the value through the
// moment's parser (ParseChartMoment), which refuses with the same words everywhere, and the
// value writes its record in the window's own forms (" 5.03.1990", "14:30:00", "+03:00",
// "55°45'N", " 37°37'E").
#pragma once

#include "core/ChartMoment.h"
#include "core/ProgramState.h"

#include <optional>
#include <string>

namespace qor {

// The sex as the window's three items and the record's code: "0" male, "1" female, "2" not
// given.
enum BirthSex { kSexMale = 0, kSexFemale = 1, kSexUnknown = 2 };

struct BirthData {
    std::string Name;
    int Sex = kSexUnknown;
    ChartMoment Moment; // date, time, zone, latitude and longitude
    std::string City, Country;
    std::string Comment; // lines separated by CR LF
    bool operator==(const BirthData&) const = default;
};

// A record read: the data, or the first field refused and the words that say so.
struct BirthDataParse {
    std::optional<BirthData> Data;
    MomentField Refused = MomentField::None;
    std::string Problem;
    explicit operator bool() const { return Data.has_value(); }
};
// The data of a record. A sex code other than 0..2 reads as male (0), as the window's radio
// group has always taken it.
BirthDataParse ParseBirthData(const Wording& s, const DatRec& rec);
// The record of the data: the moment in the window's forms; ";" in a free field becomes ","
// (it separates the fields of the record files), the comment keeps its line breaks.
DatRec BirthRecordOf(const BirthData& d);

// The data as the chart's: its name, its moment and place, the main record DatRec1 and the
// date's short text. The applied copies and the recompute are the caller's.
void SetBirthData(ProgramState& s, const BirthData& d);
// The background record DatRec2 and its date's short text.
void SetBackBirthData(AstroDat& s, const BirthData& d);
// The name of the chart as last applied (DatRec1Applied), blanks around it left out.
std::string AppliedChartName(const AstroDat& s);

} // namespace qor
