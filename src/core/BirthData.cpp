/*
 * Reads a chart record into birth data, writes birth data back as a record, and stores it as the
 * chart's main or background record. ParseBirthData reads the moment first and stops at its first
 * refused field. BirthRecordOf formats the moment and turns ";" in free fields into ",".
 * SetBirthData and SetBackBirthData keep the record and the first ten characters of its date text.
 */
#include "core/BirthData.h"

#include "core/BirthFields.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Text.h"

namespace qor {

BirthDataParse ParseBirthData(const Wording& s, const DatRec& rec) {
    BirthDataParse r;
    const MomentParse m = ParseChartMoment(s, rec);
    // When the moment is refused, no other field is read, so Data stays empty and the result tests
    // false.
    if (!m) {
        r.Refused = m.Refused;
        r.Problem = m.Problem;
        return r;
    }
    BirthData d;
    d.Name = rec[kRecName];
    // A code outside 0..2 reads as male; for example, "7" gives 0.
    const int sex = StrToIntDef0(rec[kRecSex]);
    d.Sex = sex >= kSexMale && sex <= kSexUnknown ? sex : kSexMale;
    d.Moment = *m.Moment;
    d.City = rec[kRecCity];
    d.Country = rec[kRecCountry];
    d.Comment = rec[kRecComment];
    r.Data = std::move(d);
    return r;
}

DatRec BirthRecordOf(const BirthData& d) {
    DatRec rec;
    rec[kRecName] = RecordSafeText(d.Name, true);
    // The same bounds on writing keep the record's code within 0..2.
    rec[kRecSex] = std::to_string(d.Sex >= kSexMale && d.Sex <= kSexUnknown ? d.Sex : kSexMale);
    rec[kRecDate] = MomentDateText(d.Moment);
    rec[kRecTime] = MomentTimeText(d.Moment);
    rec[kRecZone] = MomentZoneText(d.Moment.ChartZone);
    rec[kRecLat] = FormatLatitude(d.Moment.ChartLat);
    rec[kRecLong] = FormatLongitude(d.Moment.ChartLong);
    rec[kRecCity] = RecordSafeText(d.City, true);
    rec[kRecCountry] = RecordSafeText(d.Country, true);
    rec[kRecComment] = RecordSafeText(d.Comment, true);
    return rec;
}

void SetBirthData(ProgramState& s, const BirthData& d) {
    const std::string name = Trim(d.Name);
    SetChartName(s, name);
    s.Moment() = d.Moment;
    s.DatRec1 = BirthRecordOf(d);
    // If the date text is shorter than ten characters, substr keeps all of it.
    s.DateShort1 = s.DatRec1[kRecDate].substr(0, 10);
}

std::string AppliedChartName(const AstroDat& s) {
    return Trim(s.DatRec1Applied[kRecName]);
}

void SetBackBirthData(AstroDat& s, const BirthData& d) {
    s.DatRec2 = BirthRecordOf(d);
    s.DateShort2 = s.DatRec2[kRecDate].substr(0, 10);
}

} // namespace qor
