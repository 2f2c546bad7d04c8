/*
 * Loads the deep-sky catalogue from its text file into records numbered from 1, taking a line only
 * when its right ascension and declination read, then swaps short names for whole ones from a
 * second file when that file is there. Loading sets the date position RA and Dec to the J2000
 * values; ComputeDeepHorizon turns that position into azimuth and altitude. DeepObjText and
 * DeepColumnTitle give the cells and titles of a 15-column table in the language in force, and
 * BrightestNear searches the records by their Lon and Mag fields.
 */
#include "catalogue/DeepSky.h"

#include "catalogue/SkyFiles.h"
#include "core/AstroMath.h"
#include "core/Ephemeris.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace qor {

namespace {

// Cuts a field to the width its record keeps; a shorter text, or a width past the end, leaves the
// text whole.
std::string Cut(const std::string& text, std::size_t width) {
    return text.substr(0, width);
}

// A decimal number with "." or "," as the point, a leading "+" allowed; 0 when it does not
// convert.
double ReadDecimal(std::string text) {
    // Trimming first lets a blank-padded field such as " +12.5 " read as 12.5 once the plus sign
    // is dropped.
    text = Trim(text);
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    return StrToFloatHM(text);
}

} // namespace

namespace {

// Whether an angle text reads as ParseDeepAngle takes it: degrees, "°", minutes, "'",
// seconds and an optional '"', or one decimal number of degrees; arc-seconds in `arcsec`.
bool DeepAngleReads(std::string_view input, double& arcsec) {
    // Uses the same split as ParseDeepAngle but refuses what would not read, so only lines that
    // fit become objects. For example, "12°30'" gives 12, 30 and empty seconds, which count as 0:
    // (12·60+30)·60 = 45000 arc-seconds.
    const std::string text = Trim(input);
    const std::size_t deg = text.find(kDegreeSign);
    const std::size_t min = deg == std::string::npos ? std::string::npos : text.find('\'', deg + 1);
    if (deg == std::string::npos || min == std::string::npos) {
        const auto v = ParseDecimalText(text);
        if (!v) return false;
        arcsec = *v * 3600;
        return true;
    }
    // The seconds run from the minute mark to the closing '"', or to the end of the text when
    // there is none.
    const std::size_t secEnd = text.find('"', min + 1);
    const auto d = ParseDecimalText(text.substr(0, deg));
    const auto m = ParseDecimalText(text.substr(deg + 1, min - deg - 1));
    const std::string secText =
        text.substr(min + 1, secEnd == std::string::npos ? std::string::npos : secEnd - min - 1);
    const auto sec = Trim(secText).empty() ? std::optional<double>(0) : ParseDecimalText(secText);
    // Minutes and seconds must each lie in 0..<60; a failed conversion of any part refuses the
    // whole angle.
    if (!d || !m || !sec || *m < 0 || *m >= 60 || *sec < 0 || *sec >= 60) return false;
    // Text after the closing '"' must be blank, so a line that has some other field glued to the
    // angle is refused.
    if (secEnd != std::string::npos && !Trim(text.substr(secEnd + 1)).empty()) return false;
    arcsec = (std::abs(*d) * 60 + *m) * 60 + *sec;
    return true;
}

// A line of the catalogue is an object when its right ascension (0..24 hours) and its
// declination (-90..90 degrees) read.
bool DeepObjectLine(std::string line) {
    // The line is taken by value because NextField consumes it. The two names and the code are
    // skipped so that the fourth and fifth fields, right ascension and declination, are the ones
    // checked.
    for (int k = 0; k < 3; ++k) NextField(line, ';');
    double ra = 0, dec = 0;
    return DeepAngleReads(NextField(line, ';'), ra) && ra <= 24 * 3600.0 &&
           DeepAngleReads(NextField(line, ';'), dec) && dec <= 90 * 3600.0;
}

// A number the catalogue writes as text ("6.5") with the separator of the language in force.
std::string ShownDecimals(const Wording& s, std::string text) {
    // Only the Russian mode changes the text, turning "6.5" into "6,5"; English keeps the
    // catalogue's point.
    if (!s.EnglishMode) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The whole names of the objects the catalogue's 15-character fields hold in short, from
// "Deepobj-names.txt" (one object a line: code; Russian name as the catalogue writes it; whole
// Russian name; English name as the catalogue writes it; whole English name). A name is taken
// only where the catalogue holds the short one, so a name changed in the catalogue stays; without
// the file (a folder of an older version) the short names stay.
void TakeWholeNames(const AstroDat& s, DeepCatalogue& d) {
    const fs::path path = s.DataPath("Deepobj-names.txt");
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::vector<std::string> lines;
    // A file that does not read, or is larger than the catalogue's own byte limit, leaves all the
    // short names in place without a message.
    if (!ReadTextLines(path, lines, kDeepObjMaxBytes).ok()) return;
    struct Whole {
        std::string shortRus, rus, shortEng, eng;
    };
    std::map<std::string, Whole> byCode;
    for (std::string line : lines) {
        const std::string code = Trim(NextField(line, ';'));
        Whole w;
        w.shortRus = Trim(NextField(line, ';'));
        w.rus = Trim(NextField(line, ';'));
        w.shortEng = Trim(NextField(line, ';'));
        w.eng = Trim(NextField(line, ';'));
        // emplace keeps the first line of a code, so a later duplicate code in the file is
        // ignored. Lines with an empty code are dropped.
        if (!code.empty()) byCode.emplace(code, std::move(w));
    }
    for (int n = 1; n <= d.DeepCount; ++n) {
        DeepRec& r = d.DeepObjs[static_cast<std::size_t>(n)];
        // Codes are matched trimmed, because the record's code may keep the blanks it had in the
        // fixed-width field.
        const auto it = byCode.find(Trim(r.Code));
        if (it == byCode.end()) continue;
        if (!it->second.rus.empty() && Trim(r.NameRus) == it->second.shortRus)
            r.NameRus = it->second.rus;
        if (!it->second.eng.empty() && Trim(r.NameEng) == it->second.shortEng)
            r.NameEng = it->second.eng;
    }
}

} // namespace

double ParseDeepAngle(std::string_view input) {
    std::string text = Trim(input);
    const std::size_t deg = text.find(kDegreeSign);
    const std::size_t min = deg == std::string::npos ? std::string::npos : text.find('\'', deg + 1);
    // Without both marks the text is read as decimal degrees, with "." or "," and a leading "+".
    if (deg == std::string::npos || min == std::string::npos) return ReadDecimal(text) * kDegToRad;
    // The sign is taken from the first character and the parts are read as magnitudes, so "-0°30'"
    // comes out negative even though its degree part is 0.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t secEnd = text.find('"', min + 1);
    const double d = std::abs(ReadDecimal(text.substr(0, deg)));
    const double m = std::abs(ReadDecimal(text.substr(deg + 1, min - deg - 1)));
    const double sec = std::abs(ReadDecimal(
        text.substr(min + 1, secEnd == std::string::npos ? std::string::npos : secEnd - min - 1)));
    const double arcsec = (d * 60 + m) * 60 + sec;
    return (negative ? -arcsec : arcsec) * kArcsecToRad;
}

// Fills records in file order. Lines are trimmed; empty lines are skipped without a report, lines
// that fail DeepObjectLine are counted, and object lines past kMaxDeepObjects are counted as well.
// Each count gets one message at the end.
bool LoadDeepObj(ProgramState& s, DeepCatalogue& d) {
    const std::string fileName = "Deepobj.txt";
    d.DeepCount = 0;
    // Slot 0 is an empty record, so the object numbered n sits at index n.
    d.DeepObjs.assign(1, {});
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(s.DataPath(fileName), lines, kDeepObjMaxBytes);
    // The oversized case is handled before IOCheck so that it gets its own message rather than a
    // general read failure.
    if (r.error == EFBIG) {
        ReportDataFault(s, fileName, "файл слишком велик для каталога; каталог не загружен",
                        "the file is too large for the catalogue; the catalogue was not loaded");
        return false;
    }
    if (IOCheck(s, r, fileName)) return false;
    long long beyond = 0, notObjects = 0;
    std::size_t firstNotObject = 0;
    for (std::size_t ln = 0; ln < lines.size(); ++ln) {
        std::string line = Trim(lines[ln]);
        if (line.empty()) continue;
        if (!DeepObjectLine(line)) {
            // The first bad line is kept with 1-based numbering for the message; the counter goes
            // up for every bad line.
            if (notObjects++ == 0) firstNotObject = ln + 1;
            continue;
        }
        if (d.DeepCount == kMaxDeepObjects) {
            ++beyond;
            continue;
        }
        DeepRec r;
        r.NameRus = Cut(NextField(line, ';'), 15);
        r.NameEng = Cut(NextField(line, ';'), 15);
        r.Code = Cut(NextField(line, ';'), 15);
        // Right ascension is written like an angle, in hours, minutes and seconds, so multiplying
        // by 15 turns hours into degrees. For example, "5°35'17"" is 20117 arc-seconds, times 15
        // gives 301755, which is about 83.82°.
        r.RA2000 = ParseDeepAngle(NextField(line, ';')) * 15;
        r.Dec2000 = ParseDeepAngle(NextField(line, ';'));
        r.Distance = Cut(NextField(line, ';'), 7);
        r.Size = Cut(NextField(line, ';'), 7);
        r.Mag = StrToFloatHM(NextField(line, ';'));
        r.Constellation = Cut(NextField(line, ';'), 3);
        r.Comment = Cut(NextField(line, ';'), 39);
        // Until something else moves them, the date position equals the J2000 one.
        r.RA = r.RA2000;
        r.Dec = r.Dec2000;
        d.DeepObjs.push_back(std::move(r));
        ++d.DeepCount;
    }
    if (notObjects > 0)
        ReportDataFault(
            s, fileName,
            "строк без прямого восхождения и склонения пропущено: " + std::to_string(notObjects) +
                " (первая: " + std::to_string(firstNotObject) + ")",
            "lines without a right ascension and declination left out: " +
                std::to_string(notObjects) + " (the first: line " + std::to_string(firstNotObject) +
                ")");
    if (beyond > 0) ReportRecordsBeyondLimit(s, fileName, beyond, kMaxDeepObjects);
    if (d.DeepCount == 0)
        ReportDataFault(s, fileName, "в каталоге нет ни одного объекта",
                        "the catalogue holds no object");
    // The whole names are applied after the counts have been reported, and they also apply when
    // the catalogue is empty, in which case they change nothing.
    TakeWholeNames(s, d);
    return d.DeepCount > 0;
}

void ComputeDeepHorizon(const AstroDat& s, DeepCatalogue& d) {
    // Sidereal time in seconds of time, times 15, gives arc-seconds; for example, 21600 s (6 h)
    // becomes 324000", which is 90°.
    const double lst = s.SiderealTimeSec * 15 * kArcsecToRad;
    for (int j = 1; j <= d.DeepCount; ++j) {
        DeepRec& r = d.DeepObjs[j];
        const HorPos h = EquToHorizon(s.ChartLat, lst, r.Dec, r.RA);
        r.Azimuth = h.az;
        r.Altitude = h.alt;
    }
}

namespace {

// The comment in English: the catalogue names the kind of object in Russian at its start.
std::string EnglishComment(const std::string& comment) {
    // The match is exact on the text before the first comma, so "Туманность" matches only a
    // comment whose kind is exactly that word, not "Планетарная туманность". The text after the
    // kind, comma included, is kept unchanged. A comment with no comma is compared as a whole.
    static const std::pair<std::string, std::string> kinds[] = {
        {Cp("Галактика"), "Galaxy"},
        {Cp("Пара галактик"), "Galaxy pair"},
        {Cp("Тройка галактик"), "Galaxy triplet"},
        {Cp("Группа галактик"), "Galaxy group"},
        {Cp("Рассеянное скопление"), "Open cluster"},
        {Cp("Шаровое скопление"), "Globular cluster"},
        {Cp("Скопление с туманностью"), "Cluster with nebula"},
        {Cp("Планетарная туманность"), "Planetary nebula"},
        {Cp("Область HII"), "HII region"},
        {Cp("Туманность"), "Nebula"},
        {Cp("Эмиссионная туманность"), "Emission nebula"},
        {Cp("Отражательная туманность"), "Reflection nebula"},
        {Cp("Остаток сверхновой"), "Supernova remnant"},
        {Cp("Тёмная туманность"), "Dark nebula"},
        {Cp("Звёздное облако"), "Star cloud"},
        {Cp("Двойная звезда"), "Double star"},
        {Cp("Звезда"), "Star"},
        {Cp("Астеризм"), "Asterism"}};
    const std::string kind = comment.substr(0, comment.find(','));
    for (const auto& [rus, eng] : kinds)
        if (kind == rus) return eng + comment.substr(kind.size());
    return comment;
}

} // namespace

std::string DeepObjText(ProgramState& s, const DeepCatalogue& d, int n, int column) {
    // An out-of-range n gives an empty text rather than reading past the list.
    if (n < 1 || n > d.DeepCount) return {};
    const DeepRec& r = d.DeepObjs[n];
    std::string text;
    auto declination = [&](double dec) {
        // Declinations are shown by FormatDMSAs with 0, not by FormatDMS with the program's
        // settings as the latitude is, after AngleFromMinusPi.
        text = FormatDMSAs(0, AngleFromMinusPi(dec) * kRadToArcSec);
    };
    switch (column) {
    case 0:
        text = s.EnglishMode ? r.NameEng : r.NameRus;
        break;
    case 1:
        text = r.Code;
        break;
    case 2:
        text = FormatZodiacDMS(WithNames(s, s.GlyphNames, true), r.Lon * kRadToArcSec);
        break;
    case 3:
        text = FormatDMS(s, AngleFromMinusPi(r.Lat) * kRadToArcSec);
        break;
    case 4:
        text = FormatHMSRad(true, r.RA);
        break;
    case 5:
        declination(r.Dec);
        break;
    case 6:
        text = FormatDMS(s, r.Azimuth * kRadToArcSec);
        break;
    case 7:
        text = FormatDMS(s, r.Altitude * kRadToArcSec);
        break;
    case 8:
        text = FormatHMSRad(true, r.RA2000);
        break;
    case 9:
        declination(r.Dec2000);
        break;
    case 10:
        // Distance and size are kept as the catalogue's texts; they are only re-punctuated and
        // right-fitted to 7 characters.
        text = FitTextRight(ShownDecimals(s, r.Distance), 7);
        break;
    case 11:
        text = FitTextRight(ShownDecimals(s, r.Size), 7);
        break;
    case 12:
        text = ShownNumber(s, 5, 1, r.Mag);
        break;
    case 13:
        text = FitTextRight(r.Constellation, 5);
        break;
    case 14:
        text = s.EnglishMode ? EnglishComment(r.Comment) : r.Comment;
        break;
    default:
        return {};
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string DeepColumnTitle(const Wording& s, int column) {
    static const char* const titles[15][2] = {{"Название", "Name"},
                                              {"Код", "Code"},
                                              {"Долгота", "Longitude"},
                                              {"Широта", "Latitude"},
                                              {"Прямое|восхождение", "Right|Ascension"},
                                              {"Склонение", "Declination"},
                                              {"Азимут", "Azimuth"},
                                              {"Высота", "Altitude"},
                                              {"RA|(2000.0)", "RA|(2000.0)"},
                                              {"Decl|(2000.0)", "Decl|(2000.0)"},
                                              {"Расстояние|(тыс.св.лет)", "Distance|(kly)"},
                                              {"Видимый|размер(')", "Dimension|(')"},
                                              {"Яркость", "Magnitude"},
                                              {"Созвездие", "Constellation"},
                                              {"Комментарий", "Comment"}};
    // Titles exist only for columns 0..14. The English literal is used as written, while the
    // Russian one goes through Cp.
    if (column < 0 || column > 14) return {};
    return s.EnglishMode ? std::string(titles[column][1]) : Cp(titles[column][0]);
}

int DeepCatalogue::BrightestNear(double lon, double limit, double brighterThan) const {
    int found = 0;
    double best = brighterThan;
    // The size check keeps the loop inside the vector even if DeepCount runs ahead of DeepObjs.
    for (int n = 1; n <= DeepCount && n < static_cast<int>(DeepObjs.size()); ++n) {
        const DeepRec& r = DeepObjs[n];
        // A record whose Lon is exactly 0 is passed over.
        if (r.Lon == 0) continue;
        // The distance is folded into -π..π, so the window wraps at 0°: with lon at 359° and limit
        // 2°, an object at 0.5° is counted. The strict "<" on Mag means that, of two equally
        // bright objects, the lower-numbered one is kept.
        if (std::fabs(AngleToPlusPi(r.Lon - lon)) < limit && r.Mag < best) {
            found = n;
            best = r.Mag;
        }
    }
    return found;
}

} // namespace qor
