#include "core/ChironTable.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/PerturbedOrbit.h"
#include "core/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

namespace qor {

bool ReadChironTable(ProgramState& s, ChironTable& table) {
    const std::string fileName = "chiron.dat";
    table.Values = {};
    table.Loaded = false;
    auto refuse = [&](const char* russian, const char* english) {
        ReportOf(s).ShowMessage(MsgKind::Warning,
                                fileName + ": " +
                                    (s.EnglishMode ? std::string(english) : Cp(russian)));
        return false;
    };
    constexpr std::size_t kSize = kChironEntries * sizeof(double);
    std::string bytes;
    // A larger file is damaged as well: it is not read at all.
    const IoResult read = ReadFileBytes(s.DataPath(fileName), bytes, kSize);
    if (read.error != EFBIG && IOCheck(s, read, fileName)) return false;
    if (read.error == EFBIG || bytes.size() != kSize)
        return refuse(
            "файл повреждён: нужно 852 значения по 8 байт; поправки Хирона не применяются",
            "the file is damaged: 852 values of 8 bytes are needed; Chiron is not "
            "corrected");
    LeReader r(bytes);
    ChironTable loaded;
    for (double& v : loaded.Values) {
        v = r.f64();
        if (!std::isfinite(v) || std::abs(v) > 2 * 3.141592653589793)
            return refuse("файл повреждён: значение вне допустимых пределов; поправки Хирона не "
                          "применяются",
                          "the file is damaged: a value is out of range; Chiron is not corrected");
    }
    table.Values = loaded.Values;
    table.Loaded = true;
    return true;
}

double ChironCorrection(const ChironTable& table, int year, int month) {
    if (!table.Loaded || year < kChironFirstYear || year > kChironLastYear || month < 1 ||
        month > 12)
        return 0;
    return table.Values[(year - kChironFirstYear) * 12 + (month - 1)];
}

namespace {

double TableDayJD(int k) {
    DateTimeRec rec;
    rec.Year = kChironFirstYear + k / 12;
    rec.Month = k % 12 + 1;
    rec.Day = kChironTableDay;
    return JulianDayOf(rec);
}

} // namespace

double ChironCorrectionAt(const ChironTable& table, double jd) {
    if (!table.Loaded) return 0;
    const DateTimeRec date = CalendarFromJD(jd);
    if (date.Year < kChironFirstYear || date.Year > kChironLastYear) return 0;
    // The month whose table day is the last one not after jd.
    int k = (date.Year - kChironFirstYear) * 12 + (date.Month - 1);
    if (jd < TableDayJD(k)) --k;
    // Cubic through the table days k-1 .. k+2 (the window kept inside the table at its ends).
    const int first = std::clamp(k - 1, 0, kChironEntries - 4);
    double sum = 0;
    for (int i = first; i < first + 4; ++i) {
        double w = 1;
        for (int j = first; j < first + 4; ++j)
            if (j != i) w *= (jd - TableDayJD(j)) / (TableDayJD(i) - TableDayJD(j));
        sum += w * table.Values[i];
    }
    return sum;
}

OrbitElements ChironReferenceElements() {
    return EllipseElements(2448800.5, 13.751385, 0.384554, 334.49016 * kDegToRad,
                           339.15565 * kDegToRad, 209.39125 * kDegToRad, 6.927748 * kDegToRad);
}

bool IsChironName(const std::string& name) {
    std::string t = Trim(name);
    // the catalogue's number before the name
    std::size_t k = 0;
    while (k < t.size() && (std::isdigit(static_cast<unsigned char>(t[k])) || t[k] == ' ')) ++k;
    if (k > 0 && Trim(t.substr(0, k)) != "2060") return false;
    t = UpperCaseCp(t.substr(k));
    static const std::string russian = UpperCaseCp(Cp("Хирон"));
    return t == "CHIRON" || t == russian;
}

bool ChironTableServes(const ChironTable* table, double jd) {
    if (!table || !table->Loaded) return false;
    const int year = CalendarFromJD(jd).Year;
    return year >= kChironFirstYear && year <= kChironLastYear;
}

ChironState ChironSeenFrom(AstroDat& s, const ChironTable* table, double jd, const Turn3& toDate,
                           const Triple& earth, bool lightTime) {
    ChironState c;
    c.elements = ChironReferenceElements();
    if (!ChironTableServes(table, jd)) {
        // the reference orbit moved by the planets (the same orbit the table corrects, so the
        // place runs on across the table's ends)
        c.corrected = MinorBodyState(s, c.elements, true, jd, toDate, earth, lightTime, c.pos,
                                     c.vel, &c.elements);
        return c;
    }
    c.corrected = true;
    ElementBodyState(c.elements, jd, toDate, earth, lightTime, c.pos, c.vel);
    // The correction moves Chiron along its orbit, the Earth held where it is, until its
    // geocentric longitude is the corrected one: the latitude then follows the orbit's plane
    // (turning the vector about the ecliptic's pole would keep the latitude of a place ten
    // degrees away near the 1945 perihelion).
    const double corr = ChironCorrectionAt(*table, jd);
    auto geoLon = [&earth](const Triple& p) {
        return std::atan2(p[1] - earth[1], p[0] - earth[0]);
    };
    const double target = geoLon(c.pos) + corr;
    double shift = 0, ratePerDay = 0;
    for (int k = 0; k < 6; ++k) {
        const double gx = c.pos[0] - earth[0], gy = c.pos[1] - earth[1];
        // the geocentric longitude's rate from the body's own motion
        ratePerDay = (gx * c.vel[1] - gy * c.vel[0]) / NonZeroGuard(gx * gx + gy * gy);
        const double miss = AngleFromMinusPi(target - geoLon(c.pos));
        if (std::fabs(miss) < 1e-11 || ratePerDay == 0) break;
        shift += miss / ratePerDay;
        ElementBodyState(c.elements, jd + shift, toDate, earth, lightTime, c.pos, c.vel);
    }
    // The shift changes with time as the correction does: the motion scales with it.
    const double d1 = ChironTableServes(table, jd + 0.5) ? jd + 0.5 : jd;
    const double d0 = ChironTableServes(table, jd - 0.5) ? jd - 0.5 : jd;
    const double corrRate =
        (ChironCorrectionAt(*table, d1) - ChironCorrectionAt(*table, d0)) / (d1 - d0);
    if (ratePerDay != 0) {
        const double scale = 1 + corrRate / ratePerDay;
        for (double& v : c.vel) v *= scale;
    }
    return c;
}

bool ChironApproximateAt(const AstroDat& s, double T) {
    const double jd = JDFromCenturies(T);
    return s.ChironSlot >= 1 && s.ChironSlot <= s.NExtra && !ChironTableServes(s.Chiron, jd) &&
           !OrbitIntegratedAt(ChironReferenceElements().epoch, jd);
}

bool ChironApproximate(const AstroDat& s, int point, bool second) {
    if (s.ChironSlot < 1 || s.ChironSlot > s.NExtra || point != 14 + s.ChironSlot) return false;
    return second ? s.ChironApproximateBck : ChironApproximateAt(s, s.ChartT);
}

std::string ChironPlaceMark(const AstroDat& s, int point, bool second) {
    return ChironApproximate(s, point, second) ? std::string(1, kApproximateMark) : std::string();
}

std::string ChironApproximateNote(const Wording& s) {
    static const std::string russian =
        Cp("Хирон дан приближённо: его орбита рассчитана с учётом притяжения планет на 1800-2399 "
           "годы, а вне их ошибка может доходить до нескольких градусов.");
    return Lang(s, russian,
                "Chiron is approximate: its orbit is followed under the planets' pull for the "
                "years 1800-2399 only, and outside them it may be several degrees off.");
}

} // namespace qor
