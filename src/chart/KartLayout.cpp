// What the screen's wheel and the printed page share: the switches of what is drawn, the
// longitude at the wheel's start, the snapshot's rules for the chart kind, the aspects shown
// and their chords, the wheel's size, its rings and where the body labels go.
#include "chart/Kart.h"

#include "chart/KartPainter.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/ChartRecords.h"
#include "core/ChironTable.h"
#include "core/Formats.h"
#include "core/Parses.h"
#include "core/PointNames.h"
#include "core/ShownTexts.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>
namespace qor::chart {

using painting::Round;

// --- Shared by the screen and the printed page ---------------------------------------------

KartSwitches ComputeKartSwitches(const KartOptions& o, bool doubleChart) {
    KartSwitches sw;
    // Two-bit codes: bit 0 is the major/inner/planets option and bit 1 the minor/outer/houses one;
    // with both majors and minors on, AspKinds is 3.
    sw.AspKinds = 2 * o.MinorCheck + o.MajorCheck;
    sw.Houses = 2 * o.OutHsCheck + o.InHsCheck;
    // A single chart has no outer ring, so the outer-house bit is dropped.
    if (!doubleChart) sw.Houses &= 1;
    sw.AspFromMask = 2 * o.FromHsCheck + o.FromPlnCheck;
    sw.AspToMask = 2 * o.ToHsCheck + o.ToPlnCheck;
    // With no houses shown, the house bit leaves both aspect masks, so aspects join planets only.
    if (sw.Houses == 0) {
        sw.AspFromMask &= 1;
        sw.AspToMask &= 1;
    }
    // An empty "from" side empties the "to" side as well, so no aspects are drawn.
    if (sw.AspFromMask == 0) sw.AspToMask = 0;
    return sw;
}

double KartStartLongitude(const ChartSnapshot& snap, const KartOptions& o) {
    switch (o.Start) {
    case WheelStart::BackAscendant:
        // BackAscendant takes the second chart's ascendant, Degree converts the option's degrees
        // to radians, and Ascendant (or anything else) takes the first chart's ascendant.
        return snap.Second.Lon[kAscendantPoint];
    case WheelStart::Degree:
        return o.StartDegree * kDegToRad;
    case WheelStart::Ascendant:
        break;
    }
    return snap.First.Lon[kAscendantPoint];
}

SnapshotRules ReadyKartSnapshot(const KartOptions& o, const KartChartState& c,
                                const std::function<void(bool doubleChart)>& selectPage,
                                const std::function<bool()>& computeSecond) {
    SnapshotRules r;
    r.Options.MajorCheck = o.MajorCheck;
    r.Options.MinorCheck = o.MinorCheck;
    r.Options.AspectingMode = o.AspectingMode();
    r.Options.CoinsideBox = o.CoinsideBox;
    r.Horizontal = o.HorizontalBox;
    // Until the chart is ready, only the options are copied; page selection and the second
    // computation wait.
    if (!c.Ready) return r;
    if (o.DfOrbBox && selectPage) selectPage(c.DoubleChart);
    // SecondComputed is set for any double, non-helio chart, even when no computeSecond callback
    // is given.
    if (!c.HelioMode && c.DoubleChart) {
        r.SecondComputed = true;
        if (computeSecond) computeSecond();
    }
    return r;
}

void ForEachShownAspect(const KartOptions& o, const KartChartState& c, const AspDefTable& t,
                        const AspectMatrix& m, const AspectPairRange& r,
                        const std::function<void(int i, int j, int n)>& f) {
    // A single chart always aspects inner to inner.
    const char mode = c.DoubleChart ? o.AspectingMode() : 'I';
    auto range = [&](int mask, int& lo, int& hi) {
        // Mask 2 spans houses only (27..38, houses 1..12), mask 1 spans planets only
        // (FirstPln..LastPln), and mask 3 spans FirstPln..38.
        lo = mask == 2 ? 27 : r.FirstPln;
        hi = mask == 1 ? r.LastPln : 38;
    };
    int i0, i1, j0, j1;
    range(r.AspFromMask, i0, i1);
    range(r.AspToMask, j0, j1);
    // Houses leave the from side when inner houses are hidden in modes 'I' and 'O', and the to
    // side when inner houses are hidden in 'I' or 'X', or outer houses in 'O' or 'X'.
    if (i1 == 38 && !o.InHsCheck && (mode == 'I' || mode == 'O')) i1 = r.LastPln;
    if (j1 == 38 && !o.InHsCheck && (mode == 'I' || mode == 'X')) j1 = r.LastPln;
    if (j1 == 38 && !o.OutHsCheck && (mode == 'O' || mode == 'X')) j1 = r.LastPln;
    // Mode 'O' reads both sides from the outer ring, 'I' both from the inner ring, and 'X' goes
    // from inner to outer.
    const TRing& fromRing = mode == 'O' ? *r.Outer : *r.Inner;
    const TRing& toRing = mode == 'I' ? *r.Inner : *r.Outer;
    auto passes = [&](int p, const TRing& ring) {
        // Index p maps to house p−26, so 27 is house 1; a point must be in 1..LastPln, aspecting
        // and existing on its ring, and have a grid row.
        if (p >= 27) return o.HouseAspected(p - 26);
        return p >= 1 && p <= r.LastPln && FlagAt(ring.AspectingFlags, p, true) &&
               FlagAt(ring.ExistingFlags, p, true) && (*r.PointRow)[p] != 0;
    };
    for (int i = i0; i <= i1; ++i) {
        if (!passes(i, fromRing)) continue;
        // Except in 'X', where the sides are different charts, each pair is taken once: with i=5
        // and j0=1, j starts at 6.
        const int jStart = mode != 'X' && j0 <= i ? i + 1 : j0;
        for (int j = jStart; j <= j1; ++j) {
            if (!passes(j, toRing)) continue;
            if (i == 11 && j == 12) continue;
            const int a = m.AspMatrix[i][j];
            if (a < 1 || a > 20 || a > t.AspCount) continue;
            const char kind = t.Asp[a].AspKind;
            // AspKinds 1 shows kind 'M', 2 shows kind ' ', 3 shows anything but '-', and 0 shows
            // nothing.
            const bool shown = (r.AspKinds == 1 && kind == 'M') ||
                               (r.AspKinds == 2 && kind == ' ') || (r.AspKinds == 3 && kind != '-');
            if (shown) f(i, j, a);
        }
    }
}

AspectChord KartAspectChord(const ChartSnapshot& snap, const KartOptions& o,
                            const KartChartState& c, const AspDef& def, const AspectMatrix& m,
                            int i, int j, const std::function<double(double)>& angleOf) {
    AspectChord ch;
    // In a horary chart with CoinsBox set, only applying aspects are returned as shown.
    if (c.HoraryChart && o.CoinsBox && m.AspApplying[i][j] == 0) return ch;
    const char mode = c.DoubleChart ? o.AspectingMode() : 'I';
    // Each side's longitude comes from the chart its ring belongs to, as in ForEachShownAspect.
    const double li = mode == 'O' ? snap.Second.Lon[i] : snap.First.Lon[i];
    const double lj = mode == 'I' ? snap.First.Lon[j] : snap.Second.Lon[j];
    ch.A1 = Angle0To2Pi(angleOf(li));
    ch.A2 = Angle0To2Pi(angleOf(lj));
    // the separation folded into 0..π before the aspect's angle is taken off it, so an
    // arc of more than 180° counts as its complement
    ch.Separation = std::fabs(AngleToPlusPi(ch.A1 - ch.A2));
    // The orb is the distance from the aspect's angle: a 118° separation against a 120° aspect
    // gives 2°.
    ch.Orb = std::fabs(AngleToPlusPi(def.AspAngle - ch.Separation));
    const bool minor = def.AspKind == ' ';
    // With AspectAccur set, only near-exact aspects are shown: within 0.5° for minor ones, 1° for
    // major ones, so an orb of 2° is hidden.
    if (o.AspectAccur && ch.Orb > (minor ? 0.5 : 1.0) * kDegToRad) return ch;
    ch.Thick = o.AccurAspCheck && !o.AspectAccur && ch.Orb <= kDegToRad && !minor;
    ch.Shown = true;
    return ch;
}

// --- Geometry -----------------------------------------------------------------------------

int WheelGlyphCell(int outerRadius, bool doubleSize) {
    // The glyph cell scales with the radius relative to kGlyphNativeRadius and never drops below
    // 16 pixels before doubling.
    const int cell = std::max(16, Round(outerRadius * 16.0 / kGlyphNativeRadius));
    return doubleSize ? 2 * cell : cell;
}


KartLayout ComputeKartLayout(const KartOptions& o, const KartScreen& scr, int bitmapHeight) {
    KartLayout g;
    g.Half = (scr.ScrHeight - scr.ScrTop) >> 1;
    g.CentreX = g.Half + o.XoTrackBar;
    g.CentreY = g.Half + o.YoTrackBar;
    g.Scale = scr.ScreenWidth / 820.0;
    // The max(1, …) keeps a zero screen height from dividing by zero.
    g.Ratio = (bitmapHeight + 52) / static_cast<double>(std::max(1, scr.ScreenHeight));
    constexpr double kShrink = 0.95;
    auto ring = [&](double inset) {
        // Example: with Half 300, Ratio 1 and Scale 1, ring(60) = (300 − 100) × 0.95 = 190, and R4
        // is (300 − 40) × 0.95 = 247 before the track bars are added.
        return Round((g.Half - (inset * g.Ratio + 40) * g.Scale) * kShrink);
    };
    g.R1 = ring(90) + o.TrackBarR1 + o.SizeTrackBar;
    g.R2 = ring(60) + o.TrackBarR2 + o.SizeTrackBar;
    g.R3 = ring(30) + o.TrackBarR3 + o.SizeTrackBar;
    g.R4 = Round((g.Half - 40 * g.Scale) * kShrink) + o.TrackBarR4 + o.SizeTrackBar;
    // The label start radii sit 10 scaled units outside R1 and R3, and the ticks 3 units inside
    // R1.
    g.InnerStart = Round(g.R1 + 10 * g.Scale * kShrink) + o.Pln1TrackBar;
    g.OuterStart = Round(g.R3 + 10 * g.Scale * kShrink) + o.Pln2TrackBar;
    g.Tick = Round(g.R1 - 3 * g.Scale * kShrink) + o.MrkTrackBar;
    return g;
}

void InitRing(TRing& ring, int startRadius, int tickRadius, int boxHalf, int centreX, int centreY,
              Colour colour) {
    ring.StartRadius = startRadius;
    ring.TickRadius = tickRadius;
    ring.BoxHalf = boxHalf;
    ring.CentreX = centreX;
    ring.CentreY = centreY;
    ring.LabelColour = colour;
}

void PlaceLabels(TRing& ring, const std::array<double, 37>& angles, const std::vector<int>& order,
                 const std::function<bool(int)>& obstacle) {
    // Only labels that count as obstacles go into placed, so later labels avoid those and may
    // overlap the others.
    std::vector<int> placed;
    const int box = ring.BoxHalf;
    for (int i : order) {
        const double a = angles[i];
        const double ca = std::cos(a), sa = std::sin(a);
        int r = ring.StartRadius;
        int x = 0, y = 0;
        for (;;) {
            x = ring.CentreX + Round(r * ca);
            y = ring.CentreY - Round(r * sa);
            bool free = true;
            for (int j : placed) {
                const RingEntry& e = ring.Entries[j];
                // The strict test asks whether a placed label's centre lies within ±BoxHalf of the
                // candidate position.
                if (x - box < e.X && e.X < x + box && y - box < e.Y && e.Y < y + box) {
                    free = false;
                    break;
                }
            }
            if (free) break;
            // There is no limit here: the radius grows one pixel at a time until the box is clear.
            ++r;
        }
        ring.Entries[i] = RingEntry{a, r, x, y};
        if (obstacle(i)) placed.push_back(i);
    }
}

} // namespace qor::chart
