/*
 * Works on the cosmos view's shared state: CosmosBodies holds the centre mode with each mode's
 * scale and angles, and CosmosView holds what the last picture drew. CosmosHitTest turns a pointer
 * position into a pick code, and CosmosObjectCaption and CosmosClickOutcome both read that code,
 * so the three agree on its number ranges. TurnModeAngle, CosmosZoom and CosmosKey change only the
 * current mode's angles and scale. The command texts go through RestoreCosmosView, or through
 * ParseOrbitRun and then OrbitRunStep, which applies one parsed step.
 */
#include "sky/CosmosSteering.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "sky/StarInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qor {

namespace {

// CosmosZoom uses this as the scale floor when the view is centred on a ship.
constexpr double kShipLeastScale = 1.3368983957219251e-08; // 2 km in AU

// Uses the Manhattan distance in pixels: an offset of (3, 1) sums to 4 and counts as near, while
// (3, 2) sums to 5 and does not.
bool Near(double ax, double ay, int x, int y) {
    return std::abs(ax - x) + std::abs(ay - y) < 5;
}

} // namespace

// Every group except the stars returns on its first hit. Only the stars compete with each other
// through `best`, which starts at the same 999 as an empty pick's magnitude.
CosmosPick CosmosHitTest(const CosmosView& v, const CosmosBodies& b, StarCatalogue& stars,
                         const DeepCatalogue& deep, int x, int y) {
    CosmosPick p;
    double best = 999;
    const MatrixBank& bank = b.Bank;
    const bool starView = b.CosmosMode == -1 && b.CosmosStarBS != 0;
    // Records the pick with its screen point rounded to whole pixels and lowers `best` to its
    // magnitude.
    auto take = [&](PickKind kind, int code, double px, double py, double m) {
        p.kind = kind;
        p.code = code;
        p.x = static_cast<int>(std::lround(px));
        p.y = static_cast<int>(std::lround(py));
        p.magnitude = m;
        best = m;
    };
    // Uses the squared radius of the centre disc, at least 25, so a disc under 5 pixels can still
    // be hit within 5 pixels of the centre.
    const double r2 = std::max(25.0, double(v.CentreRadius) * v.CentreRadius);
    // The pointer's offset from the screen centre, shared by the centre-body test and the
    // centre-star test.
    const double dcx = bank.ScreenCX - x, dcy = bank.ScreenCY - y;
    if (!starView) {
        // 1. the satellites (in the Sun's view the planets and extra bodies)
        for (int k = 1; k <= v.SatCount && k < kSatFrames; ++k) {
            const SatFrame& f = v.SatFrames[k];
            // A frame with no orbit radius, or with the 999 magnitude, is skipped.
            if (f.OrbitRadiusPx == 0 || f.Magnitude >= 999) continue;
            const double dx = f.ScreenX - x, dy = f.ScreenY - y;
            // An offset of 999 pixels or more on either axis is skipped before squaring.
            if (std::abs(dx) >= 999 || std::abs(dy) >= 999) continue;
            // The hit radius is the disc's own, but never under √15 ≈ 3.9 pixels.
            if (dx * dx + dy * dy < std::max(15.0, f.DiscRadiusPx * f.DiscRadiusPx)) {
                take(PickKind::Satellite, k, f.ScreenX, f.ScreenY, f.Magnitude);
                return p;
            }
        }
        // 2. the centre body
        if (dcx * dcx + dcy * dcy <= r2 && v.CentreMagnitude < best) {
            take(PickKind::Centre, 0, bank.ScreenCX, bank.ScreenCY, v.CentreMagnitude);
            return p;
        }
        // 3. the centres of the other views, as drawn
        if (b.CosmosMode != 1)
            for (int j = 1; j <= kMaxCosmosMode; ++j) {
                const ModeBody& m = v.ModeBodies[j];
                if (!m.shown || !Near(m.x, m.y, x, y) || m.magnitude >= best) continue;
                take(PickKind::ModeBody, 100 + j, m.x, m.y, m.magnitude);
                return p;
            }
    } else {
        // 4. the Sun, 5. the centre star's disc
        const double sx = bank.ScreenCX - v.SunScreen.x, sy = bank.ScreenCY + v.SunScreen.y;
        // `best` is still 999 here, so this only needs the Sun to be shown and near; the pick gets
        // the fixed magnitude 4.
        if (v.SunShown && Near(sx, sy, x, y) && best > 4) {
            take(PickKind::Star, kPickStarBase, sx, sy, 4);
            return p;
        }
        // Only a positive index is taken as the centre star.
        const int centre = StarIndexOfBS(stars, b.CosmosStarBS);
        if (centre > 0 && dcx * dcx + dcy * dcy <= r2) {
            take(PickKind::Star, kPickStarBase + centre, bank.ScreenCX, bank.ScreenCY,
                 stars.YaleStars[centre].Mag);
            return p;
        }
    }
    // 6. the deep-sky objects drawn
    for (int i = 1; i <= deep.DeepCount && i < static_cast<int>(deep.DeepObjs.size()); ++i) {
        const DeepRec& o = deep.DeepObjs[i];
        // A screen x of 0 or less marks an object that was not drawn.
        if (o.ScreenX <= 0 || !Near(o.ScreenX, o.ScreenY, x, y)) continue;
        take(PickKind::Deep, kPickDeepBase + i, o.ScreenX, o.ScreenY, o.Mag);
        return p;
    }
    // 7. the stars drawn: the brightest, or a named one over a nameless one
    const ScreenStarTable& shown = v.ScreenStars;
    bool bestNamed = false;
    for (int i = 1; i <= shown.Count; ++i) {
        if (!Near(shown.X[i], shown.Y[i], x, y)) continue;
        const int s = shown.StarIndex[i];
        const YaleRec& star = stars.YaleStars[s];
        const bool named = star.NameOffset != 0;
        // The first near star is always taken. A later one replaces it when it is brighter, or
        // when it is named and the current one is not. This depends on order: a nameless star of
        // magnitude 3, then a named one of magnitude 5, then a nameless one of magnitude 2 ends on
        // the last.
        if (p.kind == PickKind::None || star.Mag < best || (!bestNamed && named)) {
            take(PickKind::Star, kPickStarBase + s, shown.X[i], shown.Y[i], star.Mag);
            bestNamed = named;
        }
    }
    return p;
}

// Besides building the text, this writes v.EyeDistance for centre and satellite picks, from the
// drawn width less the satellite's screen depth, over pixels per AU.
std::string CosmosObjectCaption(ProgramState& s, CosmosView& v, const CosmosBodies& b,
                                StarCatalogue& stars, const DeepCatalogue& deep,
                                const CosmosPick& pick) {
    const int code = pick.code;
    const int mode = b.CosmosMode;
    switch (pick.kind) {
    case PickKind::Centre:
    case PickKind::Satellite: {
        // In the Sun's view, code k means the centre of mode k + 1; for example, code 3 gives
        // CosmosModeSlot(4). In other modes it is the k-th slot after the mode's own.
        const int slot = mode == 1 ? CosmosModeSlot(1 + code) : CosmosModeSlot(mode) + code;
        if (slot < 0 || slot >= kPlanetsMdbSlots) return {};
        if (pick.kind == PickKind::Centre) {
            if (v.CentreRadius > 3) return {};
            v.EyeDistance = v.DrawWidth / NonZeroGuard(v.PixelsPerAu);
        } else {
            v.EyeDistance = (v.DrawWidth - v.SatFrames[code].ScreenZ) / NonZeroGuard(v.PixelsPerAu);
        }
        return Trim(b.PlanetsMdb[slot].Name) + " " + DistanceText(s, v.EyeDistance);
    }
    case PickKind::ModeBody: {
        const int k = code - 100;
        const int slot = CosmosModeSlot(k);
        if (slot < 0) return {};
        return Trim(b.PlanetsMdb[slot].Name) + " " + DistanceText(s, v.ModeBodies[k].distance);
    }
    case PickKind::Star:
        // Code 1000 exactly is the Sun of the star view.
        if (code == kPickStarBase) return Lang(s, Cp("Солнце"), "Sun");
        return Trim(StarDesignation(s, stars, code - kPickStarBase, false));
    case PickKind::Deep: {
        const int i = code - kPickDeepBase;
        const std::string name = Trim(DeepObjText(s, deep, i, 0));
        const std::string head = Trim(deep.DeepObjs[i].Code);
        // For example "head (name)", or the code alone when the object has no name.
        return name.empty() ? head : head + " (" + name + ")";
    }
    default:
        return {};
    }
}

// Code 0 returns unhandled. Codes 1..26 act only in mode 1: in mode 1, code 4 gives mode 5. A star
// without distance, or the star already centred, changes nothing. Code 1000 is not a star pick and
// falls to the last branch, which sets mode 1.
ClickOutcome CosmosClickOutcome(const CosmosBodies& b, const StarCatalogue& stars, int code) {
    ClickOutcome o;
    if (code == 0) return o;
    const int mode = b.CosmosMode;
    if (code >= 1 && code <= 26) {
        if (mode != 1 || code + 1 > kMaxCosmosMode) return o;
        o.newMode = code + 1;
    } else if (code >= 100 && code <= 110) {
        o.newMode = code - 100;
    } else if (IsStarPick(code)) {
        const int s = code - kPickStarBase;
        if (s > stars.StarCount) return o;
        if (stars.YaleStars[s].Distance < 1) {
            o.noDistance = true;
            return o;
        }
        if (mode == -1 && stars.YaleStars[s].BS == b.CosmosStarBS) return o;
        o.centreOnStar = s;
        o.newMode = -1;
    } else if (IsDeepPick(code)) {
        o.deepPicture = code - kPickDeepBase;
    } else if (code == -1) {
        o.newMode = 0;
    } else {
        o.newMode = 1; // 27..99, other negatives, the Sun of the star view, the free bodies
    }
    o.handled = true;
    // Star and deep-sky picks get the long sound. Otherwise the slot of the new mode, or of the
    // current mode when unchanged (1000), decides between the ship sound and the short sound.
    if (code > kPickStarBase) {
        o.sound = "Long.wav";
    } else {
        const int slot = CosmosModeSlot(o.newMode == 1000 ? mode : o.newMode);
        const bool ship = slot >= kFirstFreeSlot && IsShipName(b.PlanetsMdb[slot].Name);
        o.sound = ship ? "Ship.wav" : "Short.wav";
    }
    return o;
}

// Any axis other than 'X' or 'Z' turns the F angle. Degrees become radians before wrapping into
// 0..2π; for example, 0.1° adds about 0.001745.
void TurnModeAngle(CosmosBodies& b, char axis, double degrees) {
    const int mode = b.CosmosMode;
    if (!IsViewMode(mode)) return;
    double& a = axis == 'X'   ? b.ModeAngleX(mode)
                : axis == 'Z' ? b.ModeAngleZ(mode)
                              : b.ModeAngleF(mode);
    if (std::abs(a) > 4 * kPi) a = 0.001;
    a = Angle0To2Pi(NonZeroGuard(a + degrees * kPi / 180));
}

// Sizes are floored at 1. For example, a disc of radius 600 in a 400-pixel height makes the scale
// ×3 and the radius 200. This change stays even when the factor is 0.
void CosmosZoom(CosmosBodies& b, const CosmosView& v, double factor, bool shipCentre) {
    const int mode = b.CosmosMode;
    if (!IsViewMode(mode)) return;
    double& scale = b.CosmosScale(mode);
    double radius = v.CentreRadius;
    const double height = std::max(1, v.DrawHeight), width = std::max(1, v.DrawWidth);
    // a disc larger than the picture is first brought to half its height
    if (radius > height) {
        scale = scale * radius / (height / 2);
        radius = height / 2;
    }
    if (factor == 0) return;
    // When zooming in would make the disc as wide as the screen, the factor is replaced. For
    // example, radius 200, width 500 and factor 0.3 give 667 ≥ 500, so the factor becomes 200/400
    // = 0.5.
    if (factor < 1 && radius / factor >= width) factor = radius / height;
    // A negative factor leaves the scale as it is; the clamps that follow still apply.
    if (factor > 0) scale *= factor;
    if (shipCentre) scale = std::max(scale, kShipLeastScale);
    scale = std::min(scale, 1000 * kCosmosAuPerParsec);
    scale = std::max(scale, 1e-12);
}

// The zoom factors grow with the step: 'l' multiplies by about 1.0001·step and 'L' by 0.9999/step.
// Unknown keys do nothing.
void CosmosKey(CosmosBodies& b, const CosmosView& v, char key, double step, bool shipCentre) {
    if (step == 0) step = 1;
    switch (key) {
    case 'x':
        TurnModeAngle(b, 'X', 0.1 * step);
        break;
    case 'X':
        TurnModeAngle(b, 'X', -0.1 * step);
        break;
    case 'z':
        TurnModeAngle(b, 'Z', 0.1 * step);
        break;
    case 'Z':
        TurnModeAngle(b, 'Z', -0.1 * step);
        break;
    case 'l':
        CosmosZoom(b, v, 1.000100010001 * step, shipCentre);
        break;
    case 'L':
        CosmosZoom(b, v, 0.9999 / step, shipCentre);
        break;
    default:
        break;
    }
}

double ModeScaleFloor(int mode) {
    if (mode == 1) return 1.0;
    if (mode >= 2 && mode <= 10) return 0.001;
    return 1e-8;
}

// Fields are split at ';' and only the mode is checked. For example, "3;0.0001;0.5;1" gives mode
// 3, scale 0.001 (its floor) and angles 0.5 and 1, which are stored unwrapped.
bool RestoreCosmosView(CosmosBodies& b, const std::string& text, std::string& problem) {
    std::string rest = text;
    const std::string modeText = NextField(rest, ';');
    const int mode = StrToIntDef0(modeText);
    if (!IsViewMode(mode)) {
        problem = "SetOrbitPos: no view " + modeText;
        return false;
    }
    const double scale = StrToFloatHM(NextField(rest, ';'));
    const double ax = StrToFloatHM(NextField(rest, ';'));
    const double az = StrToFloatHM(NextField(rest, ';'));
    b.CosmosMode = mode;
    b.CosmosScale(mode) = std::max(scale, ModeScaleFloor(mode));
    b.ModeAngleX(mode) = ax;
    b.ModeAngleZ(mode) = az;
    return true;
}

// The count is clamped to -1..10001 before it is stored, so "D;0.5;20000" leaves count 10001 and
// returns false. A missing op letter becomes a space, which does nothing.
bool ParseOrbitRun(const std::string& text, OrbitRun& run, std::string& problem) {
    std::string rest = text;
    const std::string op = NextField(rest, ';');
    run.op = op.empty() ? ' ' : op[0];
    run.amount = StrToFloatHM(NextField(rest, ';'));
    const auto count = ParseWholeInteger(Trim(rest));
    const long long n = count ? *count : 0; // a count that is no number runs nothing
    run.count = static_cast<int>(std::clamp<long long>(n, -1, 10001));
    if (n < 0 || n > 10000) {
        problem = "RunOrbitPos: the count must be 0..10000";
        return false;
    }
    return true;
}

// Applies one step; tilt and turn are added without wrapping.
void OrbitRunStep(CosmosBodies& b, const OrbitRun& run) {
    const int mode = b.CosmosMode;
    if (!IsViewMode(mode)) return;
    switch (run.op) {
    case 'D':
        b.CosmosScale(mode) = std::max(b.CosmosScale(mode) + run.amount, ModeScaleFloor(mode));
        break;
    case 'Q':
        b.ModeAngleX(mode) += run.amount;
        break;
    case 'V':
        b.ModeAngleZ(mode) += run.amount;
        break;
    default:
        break;
    }
}

} // namespace qor
