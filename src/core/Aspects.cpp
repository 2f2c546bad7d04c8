#include "core/Aspects.h"

#include "core/AstroMath.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <iterator>
#include <type_traits>

namespace qor {

namespace {

// Within the separation range 0..π; the upper end itself belongs to a window that reaches it,
// so that an exact opposition is found.
bool InWindow(double d, double lo, double hi) {
    return d >= lo && (d < hi || (hi >= kPi && d <= kPi));
}

// The angle between two longitudes, 0..π (any real inputs).
double Separation(double lon1, double lon2) {
    double d = std::fabs(lon2 - lon1);
    if (d >= kTwoPi) d = std::fmod(d, kTwoPi); // rare: a speed step past a full turn
    // min(d, 2π − d) by the processor's minimum, which the compiler would otherwise turn into
    // a branch on the chart; the same as std::min(d, 2π − d).
    const __m128d m = _mm_min_sd(_mm_set_sd(kTwoPi - d), _mm_set_sd(d));
    return std::fabs(_mm_cvtsd_f64(m));
}

// The separations of one longitude from a row of others, and of the same a step later, two at
// a time; the same as Separation one by one. A row of odd length takes one value past its end
// (the caller's arrays hold it).
void SeparationRows(double from, double fromLater, const double* to, const double* toLater, int n,
                    double* out, double* outLater) {
    const __m128d twoPi = _mm_set1_pd(kTwoPi), a = _mm_set1_pd(from);
    const __m128d a2 = _mm_set1_pd(fromLater);
    const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    for (int y = 0; y < n; y += 2) {
        const __m128d d = _mm_and_pd(_mm_sub_pd(_mm_loadu_pd(to + y), a), abs);
        const __m128d d2 = _mm_and_pd(_mm_sub_pd(_mm_loadu_pd(toLater + y), a2), abs);
        if (_mm_movemask_pd(_mm_or_pd(_mm_cmpge_pd(d, twoPi), _mm_cmpge_pd(d2, twoPi))) !=
            0) { // rare: past a full turn
            for (int i = y; i < y + 2; ++i) {
                out[i] = Separation(from, to[i]);
                outLater[i] = Separation(fromLater, toLater[i]);
            }
            continue;
        }
        _mm_storeu_pd(out + y, _mm_and_pd(_mm_min_pd(_mm_sub_pd(twoPi, d), d), abs));
        _mm_storeu_pd(outLater + y, _mm_and_pd(_mm_min_pd(_mm_sub_pd(twoPi, d2), d2), abs));
    }
}

// A change of |angle − separation| over the step below this counts as none: pairs that move
// together (the node axis, cusps of equal houses from a body) differ only by rounding there.
constexpr double kKeptThere = 1e-12; // radians

// Whether each separation d2 is as near the angle as d, nearer, or farther by less than
// kKeptThere, two at a time; the same as |angle − d2| − |angle − d| < kKeptThere one by one. A
// row of odd length takes one value past its end (the caller's arrays hold it).
void CloserRow(const double* angle, const double* d, const double* d2, int n, uint8_t* out) {
    const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d kept = _mm_set1_pd(kKeptThere);
    for (int y = 0; y < n; y += 2) {
        const __m128d a = _mm_loadu_pd(angle + y);
        const __m128d now = _mm_and_pd(_mm_sub_pd(a, _mm_loadu_pd(d + y)), abs);
        const __m128d later = _mm_and_pd(_mm_sub_pd(a, _mm_loadu_pd(d2 + y)), abs);
        const int bits = _mm_movemask_pd(_mm_cmplt_pd(_mm_sub_pd(later, now), kept));
        out[y] = static_cast<uint8_t>(bits & 1);
        out[y + 1] = static_cast<uint8_t>(bits >> 1);
    }
}

// The class whose orb decides a pair's window: the wider-orbed of the two (c1 on a tie),
// chosen without a branch.
int WiderClass(const AspDef& def, int c1, int c2) {
    return c1 + (c2 - c1) * static_cast<int>(def.Orb[c2] > def.Orb[c1]);
}

bool AspectOn(const AspDef& def, const AspectOptions& opt) {
    return (def.AspKind == ' ' && opt.MinorCheck) || (def.AspKind == 'M' && opt.MajorCheck);
}

// The first aspect in force whose window (of the wider-orbed class) holds the separation d.
int FirstMatch(const AspDefTable& table, const bool* on, int c1, int c2, double d) {
    for (int a = 1; a <= table.AspCount; ++a) {
        if (!on[a]) continue;
        const AspDef& def = table.Asp[a];
        const int c = WiderClass(def, c1, c2);
        if (InWindow(d, def.Limits[c][0], def.Limits[c][2])) return a;
    }
    return 0;
}

// The bin of a separation (whole degrees), without a branch: the processor's minimum answers
// its second operand when the first is NaN, so a point without a position (NaN) lands in the
// last bin, and its answer is masked by the caller.
int WindowBin(double d) {
    const __m128d m = _mm_min_sd(_mm_set_sd(d * (AspectWindows::kBinsPerDegree / kDegToRad)),
                                 _mm_set_sd(AspectWindows::kBins - 1));
    return static_cast<int>(_mm_cvtsd_f64(m));
}

// The aspect of an orb class's piece that holds the separation d (kNone for none). Most bins
// lie within one piece and answer in one look; in the others the search looks on from the
// first piece of d's bin, taking the table's most starts in a bin steps each time, without a
// branch on the separation: a step past d's piece stays (the starts rise, the last is +∞), and
// NaN stays in the first piece and is masked by the caller.
template <class Pieces> int PieceAspect(const Pieces& w, int bin, double d) {
    const int whole = w.binAspect[bin];
    if (whole != AspectWindows::kMixed) [[likely]]
        return whole;
    int k = w.firstPiece[bin];
    for (int step = 0; step < w.steps; ++step) k += d >= w.from[k + 1];
    return w.aspect[k];
}

// The window ends of class c of an aspect that fall between 0 and π (the callers add those).
void AddWindowEnds(std::vector<double>& ends, const AspDef& def, int c) {
    for (const double e : {def.Limits[c][0], def.Limits[c][2]})
        if (e > 0 && e < kPi) ends.push_back(e);
}

// Whether the window of the wider-orbed class holds the other's, for every pair of classes:
// the windows are tried at every end of this aspect's windows, between which they do not
// change.
bool WiderWindowHoldsNarrower(const AspDef& def) {
    std::vector<double> at{0, kPi};
    for (int c = 1; c <= kPointClasses; ++c) AddWindowEnds(at, def, c);
    const auto in = [&](double d, int c) {
        return InWindow(d, def.Limits[c][0], def.Limits[c][2]);
    };
    for (int c1 = 1; c1 <= kPointClasses; ++c1)
        for (int c2 = 1; c2 <= kPointClasses; ++c2) {
            const int c = WiderClass(def, c1, c2);
            for (const double d : at)
                if ((in(d, c1) || in(d, c2)) && !in(d, c)) return false;
        }
    return true;
}

// The pieces of one orb class c for the aspects in force, or of c and c2 together (the ends of
// both; a piece's aspect the first of the two classes' answers).
template <class Pieces>
void MakeClassPieces(const AspDefTable& table, const bool* on, int c, Pieces& w, int c2 = 0) {
    std::vector<double> from{0, kPi};
    for (int a = 1; a <= table.AspCount; ++a)
        if (on[a]) {
            AddWindowEnds(from, table.Asp[a], c);
            if (c2 != 0) AddWindowEnds(from, table.Asp[a], c2);
        }
    std::sort(from.begin(), from.end());
    from.erase(std::unique(from.begin(), from.end()), from.end());
    const int pieces = static_cast<int>(from.size());
    const auto first = [&](int cls, double d) {
        for (int a = 1; a <= table.AspCount; ++a) {
            const auto& lim = table.Asp[a].Limits[cls];
            if (on[a] && InWindow(d, lim[0], lim[2])) return static_cast<uint8_t>(a);
        }
        return AspectWindows::kNone;
    };
    for (int k = 0; k < pieces; ++k) {
        w.from[k] = from[k];
        w.aspect[k] = first(c, from[k]);
        if (c2 != 0) w.aspect[k] = std::min(w.aspect[k], first(c2, from[k]));
    }
    w.from[pieces] = HUGE_VAL;
    // A bin starts at its piece of the lowest separation it holds, less a margin for the
    // rounding of the bin's computation.
    constexpr double kMargin = 1e-9;
    constexpr double kBinWidth = kDegToRad / AspectWindows::kBinsPerDegree;
    int k = 0;
    w.steps = 0;
    for (int b = 0; b < AspectWindows::kBins; ++b) {
        const double lowest = b * kBinWidth - kMargin, highest = (b + 1) * kBinWidth + kMargin;
        while (k + 1 < pieces && from[k + 1] <= lowest) ++k;
        w.firstPiece[b] = static_cast<uint8_t>(k);
        int starts = 0;
        while (k + starts + 1 < pieces && from[k + starts + 1] < highest) ++starts;
        w.steps = std::max(w.steps, starts);
        w.binAspect[b] = starts == 0 ? w.aspect[k] : AspectWindows::kMixed;
    }
}

// The classes of the pairs of two bodies (the Sun .. Pluto) in the order the matrix takes them
// eight at a time; the places past the 45 pairs repeat the last one.
struct BodyPairClasses {
    std::array<int64_t, AspectWindows::kBodyPairPlaces> first{}, second{};
};
constexpr BodyPairClasses MakeBodyPairClasses() {
    BodyPairClasses pairs;
    int k = 0;
    for (int c1 = 1; c1 <= 10; ++c1)
        for (int c2 = c1 + 1; c2 <= 10; ++c2) {
            pairs.first[k] = c1;
            pairs.second[k] = c2;
            ++k;
        }
    for (; k < AspectWindows::kBodyPairPlaces; ++k) {
        pairs.first[k] = 9;
        pairs.second[k] = 10;
    }
    return pairs;
}
constexpr BodyPairClasses kBodyPairClasses = MakeBodyPairClasses();

// The windows of the aspects in force by pairs of classes, for the matrix's eight lanes.
void MakePairWindows(const AspDefTable& table, const bool* on, AspectWindows& w) {
    constexpr int kLanes = AspectWindows::kClassLanes;
    w.inForce = 0;
    for (int a = 1; a <= table.AspCount; ++a)
        if (on[a]) {
            ++w.inForce;
            w.slotAspect[w.inForce] = a;
            w.slotAngle[w.inForce] = table.Asp[a].AspAngle;
        }
    w.lowEnd.assign(static_cast<std::size_t>((kPointClasses + 1) * w.inForce * kLanes), HUGE_VAL);
    w.highEnd.assign(w.lowEnd.size(), -HUGE_VAL);
    for (int c1 = 1; c1 <= kPointClasses; ++c1)
        for (int k = 0; k < w.inForce; ++k) {
            const AspDef& def = table.Asp[w.slotAspect[k + 1]];
            const std::size_t at = static_cast<std::size_t>((c1 * w.inForce + k) * kLanes);
            for (int c2 = 1; c2 <= kPointClasses; ++c2) {
                const auto& lim = def.Limits[WiderClass(def, c1, c2)];
                // InWindow's d < hi, or d <= π where hi >= π, as one comparison: d never
                // exceeds π, and past π the end already holds it.
                w.lowEnd[at + c2] = lim[0];
                w.highEnd[at + c2] = lim[2] == kPi ? std::nextafter(kPi, HUGE_VAL) : lim[2];
            }
        }
    constexpr int kPairPlaces = AspectWindows::kBodyPairPlaces;
    w.bodyPairLow.assign(static_cast<std::size_t>(w.inForce * kPairPlaces), HUGE_VAL);
    w.bodyPairHigh.assign(w.bodyPairLow.size(), -HUGE_VAL);
    for (int k = 0; k < w.inForce; ++k)
        for (int i = 0; i < AspectWindows::kBodyPairs; ++i) {
            const auto c1 = kBodyPairClasses.first[i], c2 = kBodyPairClasses.second[i];
            w.bodyPairLow[k * kPairPlaces + i] = w.lowEnd[(c1 * w.inForce + k) * kLanes + c2];
            w.bodyPairHigh[k * kPairPlaces + i] = w.highEnd[(c1 * w.inForce + k) * kLanes + c2];
        }
    // The pieces with the last class: membership of a window changes only at its ends, so the
    // first aspect at a piece's start is that of the whole piece.
    w.lanePieces = true;
    for (int c1 = 1; c1 <= kPointClasses; ++c1) {
        const auto low = [&](int k) {
            return w.lowEnd[(c1 * w.inForce + k) * kLanes + kPointClasses];
        };
        const auto high = [&](int k) {
            return w.highEnd[(c1 * w.inForce + k) * kLanes + kPointClasses];
        };
        std::vector<double> from{-HUGE_VAL};
        for (int k = 0; k < w.inForce; ++k)
            for (const double e : {low(k), high(k)})
                if (e == e) from.push_back(e);
        std::sort(from.begin(), from.end());
        from.erase(std::unique(from.begin(), from.end()), from.end());
        if (from.size() > AspectWindows::kLanePieces) {
            w.lanePieces = false;
            continue;
        }
        auto& pieces = w.withLastLanes[c1];
        pieces.from.fill(HUGE_VAL);
        for (std::size_t i = 0; i < from.size(); ++i) {
            pieces.from[i] = from[i];
            for (int k = 0; k < w.inForce; ++k)
                if (from[i] >= low(k) && from[i] < high(k)) {
                    pieces.aspect[i] = w.slotAspect[k + 1];
                    pieces.angle[i] = w.slotAngle[k + 1];
                    break;
                }
        }
        for (int step = 8, at = 0; step >= 1; step /= 2, at += 8)
            for (int i = 0; step + 2 * step * i < AspectWindows::kLanePieces; ++i)
                pieces.halving[at + i] = pieces.from[step + 2 * step * i];
    }
}

} // namespace

void PrepareAspectWindows(AspDefTable& table) {
    for (int mode = 0; mode < 4; ++mode) {
        AspectOptions opt;
        opt.MajorCheck = (mode & 1) != 0;
        opt.MinorCheck = (mode & 2) != 0;
        bool on[kMaxAspects + 1] = {};
        bool usable = true;
        for (int a = 1; a <= table.AspCount; ++a) {
            on[a] = AspectOn(table.Asp[a], opt);
            usable = usable && (!on[a] || WiderWindowHoldsNarrower(table.Asp[a]));
        }
        table.Windows[mode].reset();
        if (!usable) continue;
        auto windows = std::make_shared<AspectWindows>();
        for (int c = 1; c <= kPointClasses; ++c) {
            MakeClassPieces(table, on, c, windows->classes[c]);
            MakeClassPieces(table, on, c, windows->withLast[c], kPointClasses);
        }
        MakePairWindows(table, on, *windows);
        table.Windows[mode] = std::move(windows);
    }
}

int MatchAspect(const AspDefTable& table, const AspectOptions& opt, int c1, int c2, double lon1,
                double lon2) {
    const double d = Separation(lon1, lon2);
    for (int a = 1; a <= table.AspCount; ++a) {
        const AspDef& def = table.Asp[a];
        const bool on =
            (def.AspKind == ' ' && opt.MinorCheck) || (def.AspKind == 'M' && opt.MajorCheck);
        if (!on) continue;
        const int c = WiderClass(def, c1, c2);
        if (InWindow(d, def.Limits[c][0], def.Limits[c][2])) return a;
    }
    return 0;
}

int AspectTestHit(const AspDefTable& table, int mode, double lon1, double lon2) {
    const double d = Separation(lon1, lon2);
    for (int a = 1; a <= table.AspCount; ++a) {
        const AspDef& def = table.Asp[a];
        if (mode == 1) {
            if (std::fabs(d - def.AspAngle) <= kDegToRad) return a;
        } else if (mode == 2) {
            const auto& lim = def.Limits[kPointClasses];
            if (d < lim[2] || (lim[2] >= kPi && d <= kPi)) return d < lim[0] ? 0 : a;
        }
    }
    return 0;
}

AspectCharts AspectChartsOf(const AstroDat& s, bool doubleChart, int exterrBody, bool helio,
                            bool horizontal) {
    AspectCharts ch;
    ch.lon = &s.PlanetLon;
    ch.speed = &s.PlanetSpeed;
    ch.lonBck = &s.PlanetLonBck;
    ch.speedBck = &s.PlanetSpeedBck;
    ch.doubleChart = doubleChart;
    ch.directions = s.DynMethod != ' ';
    ch.exterrBody = exterrBody;
    ch.nExtra = s.NExtra;
    ch.parsCount = helio || horizontal ? 0 : s.ParsCount;
    return ch;
}

namespace {

// The points of a matrix in force, bodies and parts first, then the cusps, with their
// longitudes now and a small step later; the arrays run to whole blocks of eight.
constexpr int kMatrixPlaces = 48;
struct MatrixPoints {
    int count = 0;
    int points[kMatrixPlaces];
    int64_t cls[kMatrixPlaces];
    double now1[kMatrixPlaces], later1[kMatrixPlaces];
    double now2[kMatrixPlaces], later2[kMatrixPlaces];
};

#define QOR_ASPECT_LANES __attribute__((target("arch=x86-64-v4")))
// GCC 12's AVX-512 headers start some conversions from an undefined register and warn of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

QOR_ASPECT_LANES void ZeroMatrix(PairMatrix& m) {
    static_assert(sizeof(PairMatrix) == 41 * 41);
    auto* bytes = reinterpret_cast<uint8_t*>(m.data());
    constexpr int kWhole = sizeof(PairMatrix) / 64;
    for (int k = 0; k < kWhole; ++k) _mm512_storeu_si512(bytes + 64 * k, _mm512_setzero_si512());
    _mm512_mask_storeu_epi8(bytes + 64 * kWhole, (1ull << (sizeof(PairMatrix) % 64)) - 1,
                            _mm512_setzero_si512());
}

// One step of the halving: on to the piece `step` further where the separation reaches its start.
QOR_ASPECT_LANES inline __m512i HalvingStep(__m512i piece, __m512d d, __m512d start, int step) {
    return _mm512_mask_add_epi64(piece, _mm512_cmp_pd_mask(d, start, _CMP_GE_OQ), piece,
                                 _mm512_set1_epi64(step));
}

// The first aspect whose window holds each of eight separations d, with its angle (0 for none),
// where the columns are of the last class: the piece of each separation by halving, the half
// chosen by the middle start, then four steps within it.
QOR_ASPECT_LANES inline void AspectsByPieces(const AspectWindows::LastClassPieces& pieces,
                                             __m512d d, __m512i& aspect, __m512d& angle) {
    const __mmask8 upper = _mm512_cmp_pd_mask(d, _mm512_set1_pd(pieces.from[16]), _CMP_GE_OQ);
    __m512i piece = _mm512_maskz_mov_epi64(upper, _mm512_set1_epi64(16));
    // Each step's starts by the piece so far: the piece shifted by the step's width (2 step).
    const double* halving = pieces.halving.data();
    piece = HalvingStep(
        piece, d, _mm512_permutexvar_pd(_mm512_srli_epi64(piece, 4), _mm512_loadu_pd(halving)), 8);
    piece = HalvingStep(
        piece, d, _mm512_permutexvar_pd(_mm512_srli_epi64(piece, 3), _mm512_loadu_pd(halving + 8)),
        4);
    piece = HalvingStep(
        piece, d, _mm512_permutexvar_pd(_mm512_srli_epi64(piece, 2), _mm512_loadu_pd(halving + 16)),
        2);
    piece = HalvingStep(piece, d,
                        _mm512_permutex2var_pd(_mm512_loadu_pd(halving + 24),
                                               _mm512_srli_epi64(piece, 1),
                                               _mm512_loadu_pd(halving + 32)),
                        1);
    const __m512i aspect0 = _mm512_permutex2var_epi64(_mm512_loadu_si512(&pieces.aspect[0]), piece,
                                                      _mm512_loadu_si512(&pieces.aspect[8]));
    const __m512i aspect1 = _mm512_permutex2var_epi64(_mm512_loadu_si512(&pieces.aspect[16]), piece,
                                                      _mm512_loadu_si512(&pieces.aspect[24]));
    // A separation without a position (NaN) has no aspect.
    aspect = _mm512_maskz_mov_epi64(_mm512_cmp_pd_mask(d, d, _CMP_ORD_Q),
                                    _mm512_mask_blend_epi64(upper, aspect0, aspect1));
    const __m512d angle0 = _mm512_permutex2var_pd(_mm512_loadu_pd(&pieces.angle[0]), piece,
                                                  _mm512_loadu_pd(&pieces.angle[8]));
    const __m512d angle1 = _mm512_permutex2var_pd(_mm512_loadu_pd(&pieces.angle[16]), piece,
                                                  _mm512_loadu_pd(&pieces.angle[24]));
    angle = _mm512_mask_blend_pd(upper, angle0, angle1);
}

// The aspect and angle of each slot (1..inForce, 0 for none).
QOR_ASPECT_LANES inline void SlotAspects(const AspectWindows& w, __m512i slot, __m512i& aspect,
                                         __m512d& angle) {
    if (w.inForce < 16) {
        aspect = _mm512_permutex2var_epi64(_mm512_loadu_si512(w.slotAspect.data()), slot,
                                           _mm512_loadu_si512(w.slotAspect.data() + 8));
        angle = _mm512_permutex2var_pd(_mm512_loadu_pd(w.slotAngle.data()), slot,
                                       _mm512_loadu_pd(w.slotAngle.data() + 8));
    } else {
        aspect = _mm512_i64gather_epi64(slot, w.slotAspect.data(), 8);
        angle = _mm512_i64gather_pd(slot, w.slotAngle.data(), 8);
    }
}

// The separations of eight pairs of longitudes, now (d) and a step later (d2), as Separation
// gives them.
QOR_ASPECT_LANES inline void SeparationsEight(__m512d from, __m512d fromLater, __m512d to,
                                              __m512d toLater, __m512d& d, __m512d& d2) {
    const __m512d twoPi = _mm512_set1_pd(kTwoPi);
    d = _mm512_abs_pd(_mm512_sub_pd(to, from));
    d2 = _mm512_abs_pd(_mm512_sub_pd(toLater, fromLater));
    if ((_mm512_cmp_pd_mask(d, twoPi, _CMP_GE_OQ) | _mm512_cmp_pd_mask(d2, twoPi, _CMP_GE_OQ)) !=
        0) { // rare: past a full turn
        alignas(64) double a[8], aLater[8], b[8], bLater[8], sep[8], sepLater[8];
        _mm512_store_pd(a, from);
        _mm512_store_pd(aLater, fromLater);
        _mm512_store_pd(b, to);
        _mm512_store_pd(bLater, toLater);
        for (int i = 0; i < 8; ++i) {
            sep[i] = Separation(a[i], b[i]);
            sepLater[i] = Separation(aLater[i], bLater[i]);
        }
        d = _mm512_load_pd(sep);
        d2 = _mm512_load_pd(sepLater);
    } else {
        d = _mm512_abs_pd(_mm512_min_pd(_mm512_sub_pd(twoPi, d), d));
        d2 = _mm512_abs_pd(_mm512_min_pd(_mm512_sub_pd(twoPi, d2), d2));
    }
}

// The cells of eight pairs: the aspect in the low byte, 1 in the high one where it applies (the
// step brings the separation nearer the angle, or keeps it there within kKeptThere) and the
// points move.
QOR_ASPECT_LANES inline __m512i CellsOf(__m512i aspect, __m512d angle, __m512d d, __m512d d2,
                                        bool moving) {
    const __m512d now = _mm512_abs_pd(_mm512_sub_pd(angle, d));
    const __m512d later = _mm512_abs_pd(_mm512_sub_pd(angle, d2));
    __mmask8 applying =
        _mm512_mask_cmp_pd_mask(_mm512_test_epi64_mask(aspect, aspect), _mm512_sub_pd(later, now),
                                _mm512_set1_pd(kKeptThere), _CMP_LT_OQ);
    applying &= moving ? 0xff : 0;
    return _mm512_mask_or_epi64(aspect, applying, aspect, _mm512_set1_epi64(0x100));
}

// The same for columns of any classes (cls), window by window from the last aspect to the
// first, a later match overwritten by an earlier one; lowRow and highRow are the windows of the
// row's class.
QOR_ASPECT_LANES inline void AspectsByWindows(const AspectWindows& w, const double* lowRow,
                                              const double* highRow, __m512i cls, bool allLast,
                                              __m512d d, __m512i& aspect, __m512d& angle) {
    constexpr std::size_t kLanes = AspectWindows::kClassLanes;
    const int n = w.inForce;
    __m512i slot = _mm512_setzero_si512(); // 1..n, 0 for none
    if (allLast) {                         // one window for the eight
        for (int k = n; k >= 1; --k) {
            const std::size_t at = (k - 1) * kLanes + kPointClasses;
            const __mmask8 in = _mm512_mask_cmp_pd_mask(
                _mm512_cmp_pd_mask(d, _mm512_set1_pd(lowRow[at]), _CMP_GE_OQ), d,
                _mm512_set1_pd(highRow[at]), _CMP_LT_OQ);
            slot = _mm512_mask_mov_epi64(slot, in, _mm512_set1_epi64(k));
        }
    } else {
        for (int k = n; k >= 1; --k) {
            const double* lo = lowRow + (k - 1) * kLanes;
            const double* hi = highRow + (k - 1) * kLanes;
            const __m512d low =
                _mm512_permutex2var_pd(_mm512_loadu_pd(lo), cls, _mm512_loadu_pd(lo + 8));
            const __m512d high =
                _mm512_permutex2var_pd(_mm512_loadu_pd(hi), cls, _mm512_loadu_pd(hi + 8));
            const __mmask8 in = _mm512_mask_cmp_pd_mask(_mm512_cmp_pd_mask(d, low, _CMP_GE_OQ), d,
                                                        high, _CMP_LT_OQ);
            slot = _mm512_mask_mov_epi64(slot, in, _mm512_set1_epi64(k));
        }
    }
    SlotAspects(w, slot, aspect, angle);
}

// The matrix eight pairs at a time: for each row, the separations now and a step later, the
// first aspect in force whose window holds each, and the applying flag as CloserRow decides it.
// The cells go to a compact table (aspect in the low byte, applying in the high one) whose rows
// are then written out in the matrix's two runs of points.
QOR_ASPECT_LANES void FillMatrixEight(const AspectWindows& w, const MatrixPoints& p, bool twoCharts,
                                      bool moving, AspectMatrix& out) {
    const int count = p.count;
    alignas(64) uint16_t cells[kMatrixPlaces][kMatrixPlaces];
    const __m512i last = _mm512_set1_epi64(kPointClasses);
    const std::size_t rowSize = w.inForce * AspectWindows::kClassLanes;
    // In a single chart the pairs of two bodies first, eight pairs at a time (in rows they would
    // take the slower windows of mixed classes); the body rows then start past the bodies.
    constexpr int kBodies = 10;
    const int firstPoint = p.points[0];
    const int pastBodies = kBodies + 1 - firstPoint;
    if (!twoCharts) {
        const __m512i shift = _mm512_set1_epi64(firstPoint);
        const __m512d now1a = _mm512_loadu_pd(p.now1), now1b = _mm512_loadu_pd(p.now1 + 8);
        const __m512d later1a = _mm512_loadu_pd(p.later1), later1b = _mm512_loadu_pd(p.later1 + 8);
        const __m512d now2a = _mm512_loadu_pd(p.now2), now2b = _mm512_loadu_pd(p.now2 + 8);
        const __m512d later2a = _mm512_loadu_pd(p.later2), later2b = _mm512_loadu_pd(p.later2 + 8);
        for (int b = 0; b < AspectWindows::kBodyPairs; b += 8) {
            const __m512i x =
                _mm512_sub_epi64(_mm512_loadu_si512(kBodyPairClasses.first.data() + b), shift);
            const __m512i y =
                _mm512_sub_epi64(_mm512_loadu_si512(kBodyPairClasses.second.data() + b), shift);
            __m512d d, d2;
            SeparationsEight(_mm512_permutex2var_pd(now1a, x, now1b),
                             _mm512_permutex2var_pd(later1a, x, later1b),
                             _mm512_permutex2var_pd(now2a, y, now2b),
                             _mm512_permutex2var_pd(later2a, y, later2b), d, d2);
            __m512i slot = _mm512_setzero_si512();
            for (int k = w.inForce; k >= 1; --k) {
                const std::size_t at = (k - 1) * AspectWindows::kBodyPairPlaces + b;
                const __mmask8 in = _mm512_mask_cmp_pd_mask(
                    _mm512_cmp_pd_mask(d, _mm512_loadu_pd(&w.bodyPairLow[at]), _CMP_GE_OQ), d,
                    _mm512_loadu_pd(&w.bodyPairHigh[at]), _CMP_LT_OQ);
                slot = _mm512_mask_mov_epi64(slot, in, _mm512_set1_epi64(k));
            }
            __m512i aspect;
            __m512d angle;
            SlotAspects(w, slot, aspect, angle);
            alignas(16) uint16_t cell[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(cell),
                            _mm512_cvtepi64_epi16(CellsOf(aspect, angle, d, d2, moving)));
            for (int i = 0; i < 8 && b + i < AspectWindows::kBodyPairs; ++i)
                cells[kBodyPairClasses.first[b + i] - firstPoint]
                     [kBodyPairClasses.second[b + i] - firstPoint] = cell[i];
        }
    }
    for (int x = 0; x < count; ++x) {
        const double* lowRow = w.lowEnd.data() + p.cls[x] * rowSize;
        const double* highRow = w.highEnd.data() + p.cls[x] * rowSize;
        const __m512d from = _mm512_set1_pd(p.now1[x]), fromLater = _mm512_set1_pd(p.later1[x]);
        const bool body = p.cls[x] <= kBodies;
        for (int y = twoCharts ? 0 : body ? pastBodies : x + 1; y < count; y += 8) {
            __m512d d, d2;
            SeparationsEight(from, fromLater, _mm512_loadu_pd(p.now2 + y),
                             _mm512_loadu_pd(p.later2 + y), d, d2);
            const __m512i cls = _mm512_loadu_si512(p.cls + y);
            const bool allLast = _mm512_cmpneq_epi64_mask(cls, last) == 0;
            __m512i aspect;
            __m512d angle;
            if (allLast && w.lanePieces) // the common case: columns of the last class
                AspectsByPieces(w.withLastLanes[p.cls[x]], d, aspect, angle);
            else
                AspectsByWindows(w, lowRow, highRow, cls, allLast, d, aspect, angle);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&cells[x][y]),
                             _mm512_cvtepi64_epi16(CellsOf(aspect, angle, d, d2, moving)));
        }
    }
    if (!twoCharts) // each pair once: the other half by symmetry
        for (int x = 0; x < count; ++x) {
            cells[x][x] = 0;
            for (int y = x + 1; y < count; ++y) cells[y][x] = cells[x][y];
        }

    // The rows out: the bodies and parts from the first point on, then the cusps 27..38.
    ZeroMatrix(out.AspMatrix);
    ZeroMatrix(out.AspApplying);
    constexpr int kCusps = 12;
    const int bodies = count - kCusps;
    const __mmask32 bodyMask = (1u << bodies) - 1;
    for (int x = 0; x < count; ++x) {
        const int i = p.points[x];
        const __m512i row = _mm512_loadu_si512(&cells[x][0]);
        _mm256_mask_storeu_epi8(&out.AspMatrix[i][firstPoint], bodyMask, _mm512_cvtepi16_epi8(row));
        _mm256_mask_storeu_epi8(&out.AspApplying[i][firstPoint], bodyMask,
                                _mm512_cvtepi16_epi8(_mm512_srli_epi16(row, 8)));
        const __m256i cusps =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&cells[x][bodies]));
        _mm_mask_storeu_epi8(&out.AspMatrix[i][27], (1u << kCusps) - 1,
                             _mm256_cvtepi16_epi8(cusps));
        _mm_mask_storeu_epi8(&out.AspApplying[i][27], (1u << kCusps) - 1,
                             _mm256_cvtepi16_epi8(_mm256_srli_epi16(cusps, 8)));
    }
}

#pragma GCC diagnostic pop

// The matrix two pairs at a time, where the processor has no wider lanes: the aspect of each
// pair from the windows' bins (or, without them, aspect by aspect), then the applying flags.
void FillMatrixTwo(const AspDefTable& table, const AspectWindows* w, const bool* on,
                   const double* angleOf, const MatrixPoints& p, bool twoCharts, bool moving,
                   AspectMatrix& out) {
    // Each pair once in a single chart, every ordered pair in a double one. Applying when the
    // step brings the separation nearer the aspect's angle (or keeps it there, within
    // kKeptThere); computed for every pair and masked, so that no branch depends on the chart.
    const int count = p.count;
    const int* const points = p.points;
    const int64_t* const cls = p.cls;
    const double *const now1 = p.now1, *const later1 = p.later1;
    const double *const now2 = p.now2, *const later2 = p.later2;
    double sepNow[kMatrixPlaces] = {}, sepLater[kMatrixPlaces] = {}, angle[kMatrixPlaces] = {};
    uint8_t aspect[kMatrixPlaces], closer[kMatrixPlaces];
    const auto fill = [&](auto aspectAt, auto twoCharts) {
        constexpr bool kTwo = decltype(twoCharts)::value;
        for (int x = 0; x < count; ++x) {
            const int i = points[x], c1 = static_cast<int>(cls[x]);
            uint8_t* rowAsp = out.AspMatrix[i].data();
            uint8_t* rowApp = out.AspApplying[i].data();
            const int y0 = kTwo ? 0 : x + 1;
            SeparationRows(now1[x], later1[x], now2 + y0, later2 + y0, count - y0, sepNow + y0,
                           sepLater + y0);
            for (int y = y0; y < count; ++y) {
                const int a = aspectAt(c1, static_cast<int>(cls[y]), sepNow[y]);
                aspect[y] = static_cast<uint8_t>(a);
                angle[y] = angleOf[a];
            }
            CloserRow(angle + y0, sepNow + y0, sepLater + y0, count - y0, closer + y0);
            for (int y = y0; y < count; ++y) {
                const int j = points[y], a = aspect[y];
                const uint8_t applying = static_cast<uint8_t>(closer[y] & (a != 0) & moving);
                rowAsp[j] = static_cast<uint8_t>(a);
                rowApp[j] = applying;
                if constexpr (!kTwo) {
                    out.AspMatrix[j][i] = static_cast<uint8_t>(a);
                    out.AspApplying[j][i] = applying;
                }
            }
        }
    };
    const auto fillFor = [&](auto aspectAt) {
        if (twoCharts)
            fill(aspectAt, std::true_type{});
        else
            fill(aspectAt, std::false_type{});
    };
    if (w) {
        fillFor([w](int c1, int c2, double d) {
            const int bin = WindowBin(d);
            // A pair with a point of the last class in one look, two classes of bodies in two.
            const int hit = c2 == kPointClasses   ? PieceAspect(w->withLast[c1], bin, d)
                            : c1 == kPointClasses ? PieceAspect(w->withLast[c2], bin, d)
                                                  : std::min(PieceAspect(w->classes[c1], bin, d),
                                                             PieceAspect(w->classes[c2], bin, d));
            // No aspect, or a point without a position (NaN).
            return hit * static_cast<int>((hit != AspectWindows::kNone) & (d == d));
        });
    } else {
        fillFor([&](int c1, int c2, double d) { return FirstMatch(table, on, c1, c2, d); });
    }
}

} // namespace

void CalcAspects(const AspDefTable& table, const AspectOptions& opt, const AspectCharts& ch,
                 AspectMatrix& out, VecLanes lanes) {
    if (!ch.lon || !ch.speed) {
        for (auto& row : out.AspMatrix) row.fill(0);
        for (auto& row : out.AspApplying) row.fill(0);
        return;
    }
    const bool dbl = ch.doubleChart && ch.lonBck && ch.speedBck;

    // Which points move while applying and separating are judged.
    bool move1 = true, move2 = true;
    if (dbl && opt.AspectingMode != 'I' && ch.directions) {
        move1 = move2 = false;
    } else if (dbl && opt.AspectingMode == 'X') {
        move1 = opt.CoinsideBox == 0;
        move2 = opt.CoinsideBox != 0;
    }
    const double step1 = move1 ? 1e-5 : 0, step2 = move2 ? 1e-5 : 0; // days
    const bool moving = move1 || move2;

    const int lastBody = std::min(26, 14 + ch.nExtra + ch.parsCount);
    const int first = ch.exterrBody != 0 ? 0 : 1;
    const bool across = dbl && opt.AspectingMode == 'X';
    const PointArray& lon1 = dbl && opt.AspectingMode == 'O' ? *ch.lonBck : *ch.lon;
    const PointArray& spd1 = dbl && opt.AspectingMode == 'O' ? *ch.speedBck : *ch.speed;
    const PointArray& lon2 = dbl && opt.AspectingMode != 'I' ? *ch.lonBck : *ch.lon;
    const PointArray& spd2 = dbl && opt.AspectingMode != 'I' ? *ch.speedBck : *ch.speed;

    // The points in force, bodies and parts first, then the cusps; their longitudes now and
    // a small step along their speeds later, side by side. The places past them (rows taken
    // two or eight at a time) hold points of the last class at 0°.
    MatrixPoints mp;
    int* const points = mp.points;
    double *const now1 = mp.now1, *const later1 = mp.later1;
    double *const now2 = mp.now2, *const later2 = mp.later2;
    int count = 0;
    for (int p = first; p <= 38; ++p) {
        if (p > lastBody && p < 27) continue;
        points[count] = p;
        mp.cls[count] = AspPointClass(p);
        now1[count] = lon1[p];
        later1[count] = lon1[p] + spd1[p] * step1;
        now2[count] = lon2[p];
        later2[count] = lon2[p] + spd2[p] * step2;
        ++count;
    }
    mp.count = count;
    for (int y = count; y < kMatrixPlaces; ++y) {
        points[y] = 0;
        mp.cls[y] = kPointClasses;
        now1[y] = later1[y] = now2[y] = later2[y] = 0;
    }

    const AspectWindows* w =
        table.Windows[(opt.MajorCheck ? 1 : 0) | (opt.MinorCheck ? 2 : 0)].get();
    if (w && (lanes == VecLanes::Eight || lanes == VecLanes::Best) &&
        VecLanesAvailable(VecLanes::Eight)) {
        FillMatrixEight(*w, mp, dbl, moving, out);
    } else {
        bool on[kMaxAspects + 1] = {};
        double angleOf[kMaxAspects + 1] = {};
        for (int a = 1; a <= table.AspCount; ++a) {
            on[a] = AspectOn(table.Asp[a], opt);
            angleOf[a] = table.Asp[a].AspAngle;
        }
        for (auto& row : out.AspMatrix) row.fill(0);
        for (auto& row : out.AspApplying) row.fill(0);
        FillMatrixTwo(table, w, on, angleOf, mp, dbl, moving, out);
    }

    // A point with itself only across two charts; opposite cusps of one chart never (they
    // are always opposite).
    if (!across) {
        for (int x = 0; x < count; ++x) {
            out.AspMatrix[points[x]][points[x]] = 0;
            out.AspApplying[points[x]][points[x]] = 0;
        }
        for (int c = 27; c <= 32; ++c)
            for (const auto& [i, j] : {std::pair{c, c + 6}, std::pair{c + 6, c}}) {
                out.AspMatrix[i][j] = 0;
                out.AspApplying[i][j] = 0;
            }
    }
}

} // namespace qor
