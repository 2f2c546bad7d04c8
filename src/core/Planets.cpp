#include "core/Planets.h"

#include "core/PlutoTable.h"
#include "core/SeriesLanes.h"

#include "core/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qor {

// --- Loading ------------------------------------------------------------------------------------

namespace {

// What a term of a VSOP87-type series can hold; anything beyond is a damaged file, not a
// series (a finite but absurd amplitude overflows the sums into infinities and NaN):
// - amplitude: the largest of all VSOP87 series is Mercury's mean motion in L1, 26 088
//   radians per millennium; radius amplitudes stay below 31 AU;
// - phase: an angle, 0..2π in the published series (either sign accepted);
// - frequency: the fastest terms (harmonics of Mercury) stay below 5e5 radians per
//   millennium; 1e6 is a period of 2.3 days, which no planetary term has.
constexpr double kMaxTermAmplitude = 1e5;
constexpr double kMaxTermPhase = kTwoPi + 1e-9;
constexpr double kMaxTermFrequency = 1e6;

bool TermWithinSeries(double a, double b, double c) {
    // Written so that NaN fails every comparison.
    return std::fabs(a) <= kMaxTermAmplitude && std::fabs(b) <= kMaxTermPhase &&
           std::fabs(c) <= kMaxTermFrequency;
}

PlanetLoadResult Fail(ProgramState& s, PlanetBodyTerms& body, std::string text) {
    body = PlanetBodyTerms{};
    ReportOf(s).ShowMessage(MsgKind::Error, text);
    return {false, std::move(text)};
}

const std::string kIndexFile = "PLANETS.NDX", kTermsFile = "PLANETS.DAT";
// The index holds exactly one record per body; the terms file no more than the 16-bit index
// can address.
constexpr std::size_t kIndexFileBytes =
    static_cast<std::size_t>(kPlanetIndexRecordSize) * kPlanetSeriesBodies;
constexpr std::size_t kTermsFileMaxBytes =
    (std::size_t{65535} + kMaxTermsPerBody) * kPlanetTermSize;

// The two files as read for one loading: each at most once.
struct SeriesFiles {
    std::string ndx, dat;
    bool ndxRead = false, datRead = false;
    IoResult ndxResult, datResult;
};

const IoResult& ReadOnce(ProgramState& s, const std::string& name, std::size_t maxBytes,
                         std::string& bytes, bool& read, IoResult& result) {
    if (!read) {
        result = ReadFileBytes(s.DataPath(name), bytes, maxBytes);
        read = true;
    }
    return result;
}

// Which blocks of each series take the shorter sine and cosine polynomials. A block does when
// no amplitude from it to the end of its series exceeds a bound, weighed by 4^p for power p
// of τ (whose sums grow by |τ|^p, up to 4 millennia away). An odd quadrant swaps sine and
// cosine, so a term's value and rate each take the larger error of the two polynomials: at most
// 1e-2·2.4e-12 for a short block and 1e-6·1.8e-9 for a small one. Summed over the shipped
// series' terms as classified, with |τ|^p up to 5^p, that is at most 1.8e-13 rad (or AU) in a
// coordinate and 1e-14 rad per day in a rate; over 1600..2200, 1e-13 rad.
// The terms of zero frequency are not among them: the longitude's secular part is summed apart,
// exactly (SecularLongitude). The whole series of the Earth of J2000 (`allFull`), which no chart
// sums, keeps the full evaluation. The Earth of date takes the shorter polynomials like the
// planets: the pairs that stay at exact separations from the Sun (the cusps of equal houses from
// it) keep their applying flags whatever its last bits.
bool KeepsEveryBit(int record) {
    return record == 0; // the Earth of J2000
}

void ClassifyBlocks(PlanetBodyTerms& body, bool allFull) {
    constexpr double kShortBound = 1e-2, kSmallBound = 1e-6;
    std::size_t start = 0; // the series' first term
    for (int k = 0; k < 18; ++k) {
        const int blocks = body.blocks[k];
        int full = blocks, small = 0;
        if (!allFull) {
            const double weight = std::pow(4.0, k % 6);
            double largest = 0; // from the block on to the series' end
            for (int j = blocks - 1; j >= 0; --j) {
                for (int l = 0; l < kLanes; ++l)
                    largest = std::max(largest, std::fabs(body.A[start + j * kLanes + l]) * weight);
                if (largest <= kSmallBound) ++small;
                if (largest <= kShortBound) --full;
            }
        }
        body.fullBlocks[k] = static_cast<uint16_t>(full);
        body.smallBlocks[k] = static_cast<uint16_t>(small);
        start += static_cast<std::size_t>(blocks) * kLanes;
    }
}

PlanetLoadResult LoadBody(ProgramState& s, int i, SeriesFiles& f) {
    PlanetBodyTerms& body = s.Planets.bodies[static_cast<std::size_t>(i)];
    const std::string damagedNdx = Lang(s, Cp("Файл индекса планетных рядов повреждён: "),
                                        "The planetary index file is damaged: ") +
                                   kIndexFile;
    const IoResult& rn = ReadOnce(s, kIndexFile, kIndexFileBytes, f.ndx, f.ndxRead, f.ndxResult);
    if (rn.error == EFBIG) return Fail(s, body, damagedNdx);
    if (!rn.ok()) return Fail(s, body, "Index file not found !!!");
    if (f.ndx.size() != kIndexFileBytes) return Fail(s, body, damagedNdx);

    PlanetIndexRecord rec;
    LeReader r(f.ndx);
    r.seek(static_cast<std::size_t>(kPlanetIndexRecordSize) * i);
    for (int k = 0; k < 18; ++k) {
        rec.first[k] = r.u16();
        rec.count[k] = r.u16();
    }
    if (!r.ok()) return Fail(s, body, damagedNdx);
    // The series of a body lie one after the other in coordinate-then-power order.
    std::size_t total = 0;
    for (int k = 0; k < 18; ++k) {
        if (rec.first[k] != rec.first[0] + total) return Fail(s, body, damagedNdx);
        total += rec.count[k];
    }
    if (total > static_cast<std::size_t>(kMaxTermsPerBody))
        return Fail(
            s, body,
            Lang(s, Cp("Слишком много членов планетного ряда: "), "Too many planetary terms: ") +
                std::to_string(total) + " > " + std::to_string(kMaxTermsPerBody) + " (" +
                kIndexFile + ", " + std::to_string(i) + ")");

    const std::string damagedDat =
        Lang(s, Cp("Файл планетных рядов повреждён: "), "The planetary terms file is damaged: ") +
        kTermsFile;
    const IoResult& rd = ReadOnce(s, kTermsFile, kTermsFileMaxBytes, f.dat, f.datRead, f.datResult);
    if (rd.error == EFBIG) return Fail(s, body, damagedDat);
    if (!rd.ok()) return Fail(s, body, "Planetary terms file not found !!!");
    const std::string& dat = f.dat;
    const std::size_t start = static_cast<std::size_t>(rec.first[0]) * kPlanetTermSize;
    if (dat.size() % kPlanetTermSize != 0 || start + total * kPlanetTermSize > dat.size())
        return Fail(s, body, damagedDat);

    // Each series padded with zero terms to whole blocks of eight, for the vector evaluation;
    // the longitude's terms of zero frequency go to the secular polynomial instead.
    PlanetBodyTerms loaded;
    loaded.index = rec;
    LeReader t(dat);
    t.seek(start);
    for (int k = 0; k < 18; ++k) {
        const std::size_t first = loaded.A.size();
        for (int j = 0; j < rec.count[k]; ++j) {
            const double a = t.f64(), b = t.f64(), c = t.f64();
            if (!TermWithinSeries(a, b, c))
                return Fail(s, body,
                            damagedDat + Lang(s, Cp(", член "), ", term ") +
                                std::to_string(t.pos() / kPlanetTermSize - 1));
            if (k < 6 && c == 0) {
                loaded.secular[k] += a * std::cos(b);
                continue;
            }
            loaded.A.push_back(a);
            loaded.B.push_back(b);
            loaded.C.push_back(c);
            loaded.AC.push_back(a * c);
        }
        const std::size_t n = loaded.A.size() - first;
        const std::size_t blocks = (n + kLanes - 1) / kLanes;
        loaded.blocks[k] = static_cast<uint16_t>(blocks);
        loaded.A.resize(first + blocks * kLanes);
        loaded.B.resize(first + blocks * kLanes);
        loaded.C.resize(first + blocks * kLanes);
        loaded.AC.resize(first + blocks * kLanes);
    }
    if (!t.ok()) return Fail(s, body, damagedDat);
    ClassifyBlocks(loaded, KeepsEveryBit(i));
    loaded.loaded = true;
    body = std::move(loaded);
    return {true, {}};
}

} // namespace

PlanetLoadResult LoadPlanetTerms(ProgramState& s, int i) {
    if (i < 0 || i >= kPlanetSeriesBodies) return {true, {}};
    SeriesFiles f;
    return LoadBody(s, i, f);
}

PlanetLoadResult LoadPlanetSeries(ProgramState& s) {
    SeriesFiles f;
    for (int i = 0; i < kPlanetSeriesBodies; ++i) {
        const PlanetLoadResult r = LoadBody(s, i, f);
        if (!r.ok) return r;
    }
    return LoadPlutoTable(s);
}

namespace {

// 2π in three parts, four times those of π/2 above: the first two of 23 and 21 bits, so that
// each times a turn count below 2^29 is exact, the third the rest to about 1e-30.
constexpr double kTwoPiHi = 4 * kPio2Hi, kTwoPiMid = 4 * kPio2Mid, kTwoPiLo = 4 * kPio2Lo;
constexpr double kTurnsPerRadian = 0.15915494309189533577; // 1/(2π)

// a·b as the exact sum hi + lo of two doubles (Dekker's product over Veltkamp's halves of 26
// bits; the operands far from overflow), without a fused multiply-add, which the base
// instruction set this is built for lacks (std::fma would be a library call).
void ExactProduct(double a, double b, double& hi, double& lo) {
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const auto split = [](double x, double& high, double& low) {
        const double t = kSplitter * x;
        high = t - (t - x);
        low = x - high;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    hi = a * b;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// The longitude's secular polynomial s0 + s1·τ + ... + s5·τ^5 less whole turns, and its
// derivative by τ. The mean motion s1·τ reaches tens of thousands of radians far from J2000,
// where one rounding of it is 1e-12 rad and more: it is taken as the exact sum hi + lo of two
// doubles, hi less the nearest whole turns (rounded by the magic constant) by the three parts
// of 2π (Cody-Waite: far from J2000 the first subtraction is exact, the others round within a
// turn), and lo added after. The result lies within a turn of [0, 2π) and within a few units of
// the last place of an angle of that size.
double SecularLongitude(const std::array<double, 6>& s, double tau, double& rate) {
    double hi, lo;
    ExactProduct(s[1], tau, hi, lo);
    const double turns = ((hi + s[0]) * kTurnsPerRadian + kRoundMagic) - kRoundMagic;
    const double within = ((hi - turns * kTwoPiHi) - turns * kTwoPiMid) - turns * kTwoPiLo;
    double rest = 0, power = tau * tau, dpower = 2 * tau; // τ^p and p·τ^(p−1) from p = 2
    rate = s[1];
    for (int p = 2; p < 6; ++p) {
        rest += s[p] * power;
        rate += s[p] * dpower;
        dpower = (p + 1) * power;
        power *= tau;
    }
    return (within + s[0]) + (lo + rest);
}

// The three coordinate sums at τ and, when asked, their derivatives by τ; the longitude with
// whole turns taken off (within a turn of [0, 2π)).
void SeriesSums(const PlanetBodyTerms& b, SeriesFit fit, double tau, double out[3],
                double* dOut) {
    double sums[18] = {}, rates[18] = {};
    if (!b.A.empty()) SeriesKernel(b, fit, tau, sums, dOut ? rates : nullptr);
    for (int c = 0; c < 3; ++c) {
        double sum = 0, dsum = 0, power = 1, dpower = 0; // τ^p and p·τ^(p−1)
        for (int p = 0; p < 6; ++p) {
            sum += sums[6 * c + p] * power;
            dsum += rates[6 * c + p] * power + sums[6 * c + p] * dpower;
            dpower = (p + 1) * power;
            power *= tau;
        }
        out[c] = sum;
        if (dOut) dOut[c] = dsum;
    }
    double secularRate = 0;
    out[0] += SecularLongitude(b.secular, tau, secularRate);
    if (dOut) dOut[0] += secularRate;
}

// What the FK5 correction takes: the sine and cosine of λ' (the longitude less the precession
// since J2000, as Meeus 32.3 has it), the tangent and cosine of the latitude.
struct Fk5Turn {
    double sl, cl, tb, cb;
};

double Fk5Longitude(const Spherical& p, double T) {
    return p.lon - (1.397 * T + 0.00031 * T * T) * kDegToRad;
}

// The FK5 correction (Meeus 32.3) from its sines and cosines and, when asked, its effect on
// the rates (per century).
void ApplyFK5(Spherical& p, double T, Spherical* rate, const Fk5Turn& t) {
    const double k0 = -0.09033 * kArcsecToRad, k1 = 0.03916 * kArcsecToRad;
    const double cl = t.cl, sl = t.sl, cb = t.cb, tb = t.tb;
    if (rate) {
        const double dLp = rate->lon - (1.397 + 0.00062 * T) * kDegToRad;
        const double dL = k1 * ((cl - sl) * dLp * tb + (cl + sl) * rate->lat / (cb * cb));
        const double dB = k1 * (-sl - cl) * dLp;
        rate->lon += dL;
        rate->lat += dB;
    }
    p.lon += k0 + k1 * (cl + sl) * tb;
    p.lat += k1 * (cl - sl);
}

// The FK5 correction of one place. `close`: the sines and cosines from the series' own
// polynomials instead of the library, both angles at once; they stay within an ulp of the
// library's, and as the correction is below 1e-6 rad what that changes is far below a place's
// last bit.
void ToFK5(Spherical& p, double T, Spherical* rate, bool close) {
    const double Lp = Fk5Longitude(p, T);
    if (close) {
        Lanes4 sv, cv;
        SinCosLanes<Lanes4, Lanes4i>(Lanes4{Lp, p.lat, 0, 0}, sv, cv);
        ApplyFK5(p, T, rate, {sv[0], cv[0], sv[1] / cv[1], cv[1]});
        return;
    }
    ApplyFK5(p, T, rate,
             {std::sin(Lp), std::cos(Lp), std::tan(p.lat), rate ? std::cos(p.lat) : 1.0});
}

#if !defined(__clang__)
// The FK5 sines and cosines of the eight planets at once: the same operations as ToFK5's four
// lanes (no fused multiply-adds), so the same bits, in two passes instead of eight.
__attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off"))) void
Fk5TurnsWide(const double* lp, const double* lat, Fk5Turn* out) {
    Lanes8 sl, cl, sb, cb;
    SinCosLanes<Lanes8, Lanes8i>(LoadLanes<Lanes8>(lp), sl, cl);
    SinCosLanes<Lanes8, Lanes8i>(LoadLanes<Lanes8>(lat), sb, cb);
    for (int i = 0; i < 8; ++i) out[i] = {sl[i], cl[i], sb[i] / cb[i], cb[i]};
}
#endif

// Series record i at T before the FK5 correction: the longitude in [0, 2π) and, when asked,
// the rates per century.
Spherical VsopSums(const PlanetSeries& series, int i, double T, Spherical* rate, SeriesFit fit) {
    Spherical p;
    const PlanetBodyTerms& b = series.bodies[static_cast<std::size_t>(i)];
    const double tau = T / 10.0;
    double v[3], d[3];
    SeriesSums(b, fit, tau, v, rate ? d : nullptr);
    p.lon = Angle0To2Pi(v[0]);
    p.lat = v[1];
    p.r = v[2];
    if (rate) {
        // Derivatives by τ (millennia) to per century.
        rate->lon = d[0] / 10.0;
        rate->lat = d[1] / 10.0;
        rate->r = d[2] / 10.0;
    }
    return p;
}

Spherical VsopPosition(const PlanetSeries& series, int i, double T, Spherical* rate,
                       SeriesFit fit) {
    if (i < 0 || i >= kPlanetSeriesBodies) return {};
    Spherical p = VsopSums(series, i, T, rate, fit);
    ToFK5(p, T, rate, fit == SeriesFit::Chart && !KeepsEveryBit(i));
    return p;
}

} // namespace

Spherical PlanetSeriesSums(const PlanetSeries& p, int i, double T) {
    Spherical out;
    if (i < 0 || i >= kPlanetSeriesBodies) return out;
    double v[3];
    SeriesSums(p.bodies[static_cast<std::size_t>(i)], SeriesFit::Exact, T / 10.0, v, nullptr);
    out.lon = v[0];
    out.lat = v[1];
    out.r = v[2];
    return out;
}

Spherical PlanetPositionVsop(const PlanetSeries& series, int i, double T) {
    return VsopPosition(series, i, T, nullptr, SeriesFit::Exact);
}

Spherical PlanetPositionVsopRate(const PlanetSeries& series, int i, double T, Spherical& rate,
                                 SeriesFit fit) {
    return VsopPosition(series, i, T, &rate, fit);
}

Spherical PlanetHelio(const PlanetSeries& series, int i, double T) {
    Spherical rate;
    if (i == 9) return PlutoHelioRate(series, T, rate).value_or(Spherical{});
    if (i >= 1 && i <= 8) return PlanetPositionVsop(series, i, T);
    return {};
}

Spherical PlanetHelioRate(const PlanetSeries& series, int i, double T, Spherical& rate,
                          SeriesFit fit) {
    if (i == 9) return PlutoHelioRate(series, T, rate).value_or(Spherical{});
    if (i >= 1 && i <= 8) return PlanetPositionVsopRate(series, i, T, rate, fit);
    rate = {};
    return {};
}

void PlanetsHelioRate(const PlanetSeries& series, double T, Spherical* places, Spherical* rates) {
    for (int i = 1; i <= 8; ++i) places[i] = VsopSums(series, i, T, &rates[i], SeriesFit::Chart);
#if !defined(__clang__)
    if (WideLanes()) {
        double lp[8], lat[8];
        for (int i = 1; i <= 8; ++i) {
            lp[i - 1] = Fk5Longitude(places[i], T);
            lat[i - 1] = places[i].lat;
        }
        Fk5Turn turns[8];
        Fk5TurnsWide(lp, lat, turns);
        for (int i = 1; i <= 8; ++i) ApplyFK5(places[i], T, &rates[i], turns[i - 1]);
        return;
    }
#endif
    for (int i = 1; i <= 8; ++i) ToFK5(places[i], T, &rates[i], true);
}

// --- Pluto --------------------------------------------------------------------------------------

namespace {

// Meeus, Astronomical Algorithms (1st edition, 1991), Table 36.A: multipliers of J, S, P.
constexpr int32_t PlutoArgs[43][3] = {
    {0, 0, 1},  {0, 0, 2},  {0, 0, 3},  {0, 0, 4},  {0, 0, 5},  {0, 0, 6}, {0, 1, -1}, {0, 1, 0},
    {0, 1, 1},  {0, 1, 2},  {0, 1, 3},  {0, 2, -2}, {0, 2, -1}, {0, 2, 0}, {1, -1, 0}, {1, -1, 1},
    {1, 0, -3}, {1, 0, -2}, {1, 0, -1}, {1, 0, 0},  {1, 0, 1},  {1, 0, 2}, {1, 0, 3},  {1, 0, 4},
    {1, 1, -3}, {1, 1, -2}, {1, 1, -1}, {1, 1, 0},  {1, 1, 1},  {1, 1, 3}, {2, 0, -6}, {2, 0, -5},
    {2, 0, -4}, {2, 0, -3}, {2, 0, -2}, {2, 0, -1}, {2, 0, 0},  {2, 0, 1}, {2, 0, 2},  {2, 0, 3},
    {3, 0, -2}, {3, 0, -1}, {3, 0, 0}};

// The same table: sine and cosine coefficients of longitude and latitude (1e-6 degree) and of
// the radius vector (1e-7 AU).
constexpr double PlutoCoefs[43][6] = {
    {-19798886, 19848454, -5453098, -14974876, 66867334, 68955876},
    {897499, -4955707, 3527363, 1672673, -11826086, -333765},
    {610820, 1210521, -1050939, 327763, 1593657, -1439953},
    {-341639, -189719, 178691, -291925, -18948, 482443},
    {129027, -34863, 18763, 100448, -66634, -85576},
    {-38215, 31061, -30594, -25838, 30841, -5765},
    {20349, -9886, 4965, 11263, -6140, 22254},
    {-4045, -4904, 310, -132, 4434, 4443},
    {-5885, -3238, 2036, -947, -1518, 641},
    {-3812, 3011, -2, -674, -5, 792},
    {-601, 3468, -329, -563, 518, 518},
    {1237, 463, -64, 39, -13, -221},
    {1086, -911, -94, 210, 837, -494},
    {595, -1229, -8, -160, -281, 616},
    {2484, -485, -177, 259, 260, -395},
    {839, -1414, 17, 234, -191, -396},
    {-964, 1059, 582, -285, -3218, 370},
    {-2303, -1038, -298, 692, 8019, -7869},
    {7049, 747, 157, 201, 105, 45637},
    {1179, -358, 304, 825, 8623, 8444},
    {393, -63, -124, -29, -896, -801},
    {111, -268, 15, 8, 208, -122},
    {-52, -154, 7, 15, -133, 65},
    {-78, -30, 2, 2, -16, 1},
    {-34, -26, 4, 2, -22, 7},
    {-43, 1, 3, 0, -8, 16},
    {-15, 21, 1, -1, 2, 9},
    {-1, 15, 0, -2, 12, 5},
    {4, 7, 1, 0, 1, -3},
    {1, 5, 1, -1, 1, 0},
    {8, 3, -2, -3, 9, 5},
    {-3, 6, 1, 2, 2, -1},
    {6, -13, -8, 2, 14, 10},
    {10, 22, 10, -7, -65, 12},
    {-57, -32, 0, 21, 126, -233},
    {157, -46, 8, 5, 270, 1068},
    {12, -18, 13, 16, 254, 155},
    {-4, 8, -2, -3, -26, -2},
    {-5, 0, 0, 0, 7, 0},
    {3, 4, 0, 1, -11, 4},
    {-1, -1, 0, 1, 4, -14},
    {6, -3, 0, 0, 18, 35},
    {-1, -2, 0, 1, 13, 3}};

// Mean longitudes of Jupiter, Saturn and Pluto, degrees and degrees per century.
constexpr double kPlutoJ0 = 34.35, kPlutoJ1 = 3034.9057;
constexpr double kPlutoS0 = 50.08, kPlutoS1 = 1222.1138;
constexpr double kPlutoP0 = 238.96, kPlutoP1 = 144.96;

// The place and, when asked, the rates from the sums of the rows.
Spherical PlutoFromSums(double T, const double* sum, const double* dsum, Spherical* rate) {
    Spherical p;
    p.lon = Angle0To2Pi((1e-6 * sum[0] + 238.956785 + 144.96 * T) * kDegToRad);
    p.lat = (1e-6 * sum[1] - 3.908202) * kDegToRad;
    p.r = 1e-7 * sum[2] + 40.7247248;
    if (rate) {
        rate->lon = (1e-6 * dsum[0] + 144.96) * kDegToRad;
        rate->lat = 1e-6 * dsum[1] * kDegToRad;
        rate->r = 1e-7 * dsum[2];
    }
    return p;
}

#if !defined(__clang__)
// Pluto's rows eight at a time, with AVX-512: each row's sine and cosine from the tabulated
// multiples of J, S and P by the same products and sums as the one-row loop below, in the same
// order and without fused multiply-adds, so every share is the same to the bit (a zero multiple
// takes sin 0 = 0 and cos 0 = 1, which leave the angle as it is). The shares are summed row by
// row afterwards, as the loop does.
constexpr int kPlutoRowGroups = 6; // 43 rows in 6 groups of 8, the last five lanes empty

struct PlutoRowLanes {
    // Per lane: the multiples of J, S, P as indices into the tables of their sines and
    // cosines (J: 0..3, S: 1 + (−1..2), P: 6 + (−6..6)), the coefficients of the three
    // coordinates and the rate of the row's angle.
    Lanes8i j, s, p;
    Lanes8 sinCoef[3], cosCoef[3], dAlpha;
};

std::array<PlutoRowLanes, kPlutoRowGroups> PlutoRowGroups() {
    std::array<PlutoRowLanes, kPlutoRowGroups> g{};
    for (int i = 0; i < 8 * kPlutoRowGroups; ++i) {
        PlutoRowLanes& l = g[static_cast<std::size_t>(i / 8)];
        const int lane = i % 8;
        const bool row = i < 43;
        const int32_t* m = PlutoArgs[row ? i : 0];
        l.j[lane] = row ? static_cast<uint64_t>(m[0]) : 0;
        l.s[lane] = static_cast<uint64_t>(row ? 1 + m[1] : 1);
        l.p[lane] = static_cast<uint64_t>(row ? 6 + m[2] : 6);
        for (int c = 0; c < 3; ++c) {
            l.sinCoef[c][lane] = row ? PlutoCoefs[i][2 * c] : 0;
            l.cosCoef[c][lane] = row ? PlutoCoefs[i][2 * c + 1] : 0;
        }
        l.dAlpha[lane] =
            row ? (m[0] * kPlutoJ1 + m[1] * kPlutoS1 + m[2] * kPlutoP1) * kDegToRad : 0;
    }
    return g;
}

// Each row's shares of the three sums, share[c][row] = a·sin + b·cos, and of their rates.
__attribute__((target("arch=x86-64-v4"), optimize("fp-contract=off"))) void
PlutoRowSharesWide(const std::array<PlutoRowLanes, kPlutoRowGroups>& groups, const double* SJ,
                   const double* CJ, const double* SS, const double* CS, const double* SP,
                   const double* CP, bool rates, double (*share)[8 * kPlutoRowGroups],
                   double (*dShare)[8 * kPlutoRowGroups]) {
    // sin and cos of −6..6 times P at 6 + m (and 13..15 unused), of −1..2 times S at 1 + m.
    Lanes8 sinJ{}, cosJ{}, sinS{}, cosS{}, sinPLo, cosPLo, sinPHi{}, cosPHi{};
    for (int m = 0; m <= 3; ++m) {
        sinJ[m] = m == 0 ? 0.0 : SJ[m];
        cosJ[m] = m == 0 ? 1.0 : CJ[m];
    }
    for (int m = -1; m <= 2; ++m) {
        const int a = m < 0 ? -m : m;
        sinS[1 + m] = m < 0 ? -SS[a] : m == 0 ? 0.0 : SS[a];
        cosS[1 + m] = m == 0 ? 1.0 : CS[a];
    }
    for (int m = -6; m <= 6; ++m) {
        const int a = m < 0 ? -m : m;
        const double sm = m < 0 ? -SP[a] : m == 0 ? 0.0 : SP[a], cm = m == 0 ? 1.0 : CP[a];
        if (6 + m < 8) {
            sinPLo[6 + m] = sm;
            cosPLo[6 + m] = cm;
        } else {
            sinPHi[6 + m - 8] = sm;
            cosPHi[6 + m - 8] = cm;
        }
    }
    for (int g = 0; g < kPlutoRowGroups; ++g) {
        const PlutoRowLanes& l = groups[static_cast<std::size_t>(g)];
        Lanes8 s = {}, c = {1, 1, 1, 1, 1, 1, 1, 1};
        const auto fold = [&](Lanes8 sm, Lanes8 cm) {
            const Lanes8 ns = s * cm + c * sm;
            c = c * cm - s * sm;
            s = ns;
        };
        fold(__builtin_shuffle(sinJ, l.j), __builtin_shuffle(cosJ, l.j));
        fold(__builtin_shuffle(sinS, l.s), __builtin_shuffle(cosS, l.s));
        fold(__builtin_shuffle(sinPLo, sinPHi, l.p), __builtin_shuffle(cosPLo, cosPHi, l.p));
        for (int k = 0; k < 3; ++k) {
            const Lanes8 part = l.sinCoef[k] * s + l.cosCoef[k] * c;
            std::memcpy(share[k] + 8 * g, &part, sizeof part);
            if (!rates) continue;
            const Lanes8 dPart = (l.sinCoef[k] * c - l.cosCoef[k] * s) * l.dAlpha;
            std::memcpy(dShare[k] + 8 * g, &dPart, sizeof dPart);
        }
    }
}
#endif

Spherical PlutoSeries(double T, Spherical* rate) {
    const double J = (kPlutoJ0 + kPlutoJ1 * T) * kDegToRad;
    const double S = (kPlutoS0 + kPlutoS1 * T) * kDegToRad;
    const double P = (kPlutoP0 + kPlutoP1 * T) * kDegToRad;
    double SJ[4], CJ[4], SS[3], CS[3], SP[7], CP[7];
    SinCosMultiples(3, SJ, CJ, J);
    SinCosMultiples(2, SS, CS, S);
    SinCosMultiples(6, SP, CP, P);
    double sum[3] = {0, 0, 0}, dsum[3] = {0, 0, 0};
#if !defined(__clang__)
    if (__builtin_cpu_supports("x86-64-v4")) {
        static const auto groups = PlutoRowGroups();
        double share[3][8 * kPlutoRowGroups], dShare[3][8 * kPlutoRowGroups];
        PlutoRowSharesWide(groups, SJ, CJ, SS, CS, SP, CP, rate != nullptr, share, dShare);
        for (int row = 0; row < 43; ++row)
            for (int c = 0; c < 3; ++c) sum[c] += share[c][row];
        if (rate)
            for (int row = 0; row < 43; ++row)
                for (int c = 0; c < 3; ++c) dsum[c] += dShare[c][row];
        return PlutoFromSums(T, sum, dsum, rate);
    }
#endif
    const auto fold = [](double& s, double& c, int m, const double* Sm, const double* Cm) {
        if (m == 0) return;
        const int k = m < 0 ? -m : m;
        const double sm = m < 0 ? -Sm[k] : Sm[k];
        const double ns = s * Cm[k] + c * sm;
        c = c * Cm[k] - s * sm;
        s = ns;
    };
    for (int row = 0; row < 43; ++row) {
        const int32_t* m = PlutoArgs[row];
        double sa = 0, ca = 1;
        fold(sa, ca, m[0], SJ, CJ);
        fold(sa, ca, m[1], SS, CS);
        fold(sa, ca, m[2], SP, CP);
        const double dAlpha = (m[0] * kPlutoJ1 + m[1] * kPlutoS1 + m[2] * kPlutoP1) * kDegToRad;
        for (int c = 0; c < 3; ++c) {
            const double a = PlutoCoefs[row][2 * c], b = PlutoCoefs[row][2 * c + 1];
            sum[c] += a * sa + b * ca;
            dsum[c] += (a * ca - b * sa) * dAlpha;
        }
    }
    return PlutoFromSums(T, sum, dsum, rate);
}

} // namespace

Spherical PlutoPosition(double T) {
    return PlutoSeries(T, nullptr);
}

Spherical PlutoPositionRate(double T, Spherical& rate) {
    return PlutoSeries(T, &rate);
}

} // namespace qor
