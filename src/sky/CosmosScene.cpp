/*
 * Draws one frame of the cosmos view into an offscreen bitmap and records on the CosmosView what
 * was placed where: screen stars, deep-sky screen places, mode bodies, satellite frames and centre
 * data. CosmosRedraw builds a CosmosPainter for a single Run. Run clears the bitmap, settles the
 * mode, and fixes scale and rotation in SetUp. It then draws the axes, the catalogue stars and
 * deep-sky objects, and either the star-centred view or the centre body with the other bodies,
 * satellites, orbits, rings and globes, and last the read-out. The painter writes into the
 * MatrixBank it shares with its inputs: SetViewMatrix, SetViewFrame and EquatorFrame each replace
 * bank_.OrbitMatrix. Each projection therefore needs the right frame reloaded just before it.
 */
#include "sky/CosmosScene.h"

#include "catalogue/BodyPoles.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/ProgramState.h"
#include "core/ShownTexts.h"
#include "core/Text.h"
#include "sky/StarMarks.h"
#include "sky/Surface.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Colours keep red in the low byte, as Darker reads them, so 0x00FFFF is red plus green (yellow)
// and 0xFFFF00 green plus blue.
constexpr ui::Colour kAqua = 0xFFFF00, kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kSilver = 0xC0C0C0,
                     kGrey = 0x808080, kBlack = 0;
constexpr ui::Colour kOrbitNear = 0xA8A8A8, kOrbitFar = 0x505050, kSchemeColour = 0x00B0B0,
                     kGridColour = 0x909090;
// Parsecs in a thousand light years (a parsec is 3.26156 light years): the deep-sky
// catalogue gives its distances in thousands of light years, the view places them in parsecs.
constexpr double kParsecsPerThousandLightYears = 1000 / 3.26156;
// Used when a body's table gives 0 rotation hours.
constexpr double kDefaultRotationHours = 23.93;

// Rejects NaN, infinite values and coordinates beyond kMaxScreenCoord before they are rounded to
// int and drawn.
bool Usable(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kMaxScreenCoord &&
           std::abs(y) <= kMaxScreenCoord;
}

int Round(double x) {
    return static_cast<int>(std::lround(x));
}

// The body-table slot of the satellites of each planet-centred mode follows the planet's.
int SatelliteSlot(int mode, int k) {
    // In the Sun view satellite k is mode k + 1's body; in a planet view it is the planet's slot
    // plus k.
    return mode == 1 ? CosmosModeSlot(k + 1) : CosmosModeSlot(mode) + k;
}

// Where a line from (x1, y1) to (x2, y2) enters and leaves the box; false when it misses it.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, double w, double h) {
    // Liang–Barsky clipping against the box from −1 to w and −1 to h. For (−10, 5)–(10, 5) with w
    // = 20, the first test gives t = −9 / −20 = 0.45, so the start moves to x = −1.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + 1, w - x1, y1 + 1, h - y1};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to an edge is dropped only if it lies wholly outside that edge.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The new start is kept aside because the end must still be computed from the unclipped x1,
    // y1.
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

class CosmosPainter {
public:
    // The bank is in.bodies.Bank, so matrices set here remain in the caller's data after the
    // frame.
    CosmosPainter(CosmosView& v, CosmosInputs& in, ui::OffscreenBitmap& bmp)
        : v_(v), in_(in), s_(in.s), b_(in.bodies), bank_(in.bodies.Bank), bmp_(bmp),
          cv_(bmp.canvas()) {}

    void Run() {
        ui::ClearBuffer(bmp_, kBlack);
        // An unknown mode falls back to the Sun view (mode 1).
        if (!IsViewMode(b_.CosmosMode)) b_.CosmosMode = 1;
        centreStar_ = StarIndexOfBS(in_.stars, b_.CosmosStarBS);
        // The star view (mode −1) needs a found star; index 0 means none, and the Sun view is used
        // instead.
        if (b_.CosmosMode == -1 && centreStar_ == 0) b_.CosmosMode = 1;
        if (b_.CosmosMode != -1) centreStar_ = 0;
        mode_ = b_.CosmosMode;
        SetUp();
        Axes();
        // The observer must be set before StarsAndDeepSky, whose SpacePoint subtracts it.
        if (centreStar_ > 0) v_.Observer = StarPlace(in_.stars, centreStar_);
        StarsAndDeepSky();
        if (centreStar_ > 0) {
            StarCentred();
        } else {
            PrepareCentre();
            if (mode_ != 1) ModeBodies();
            CentreAndSatellites();
        }
        ReadOut();
        // Hover text is drawn last so it lies above everything, 18 px over the hover point.
        if (!v_.CosmosHoverText.empty()) Text(v_.HoverX, v_.HoverY - 18, v_.CosmosHoverText, kAqua);
    }

private:
    // --- Set-up -------------------------------------------------------------------------
    void SetUp() {
        W_ = bmp_.Width();
        H_ = bmp_.Height();
        v_.DrawWidth = W_;
        v_.DrawHeight = H_;
        // When the mode has no chart point, CentrePoint keeps its earlier value.
        if (mode_ >= 0 && CosmosModePoint(mode_) >= 0) v_.CentrePoint = CosmosModePoint(mode_);
        // Pixels per AU are the width over the mode's scale: a width of 800 and a scale of 2 AU
        // give 400.
        v_.PixelsPerAu = W_ / NonZeroGuard(b_.CosmosScale(mode_));
        ppa_ = v_.PixelsPerAu;
        // The centre sits 5 px left of the middle.
        bank_.ScreenCX = W_ / 2 - 5;
        bank_.ScreenCY = H_ >> 1;
        cx_ = bank_.ScreenCX;
        cy_ = bank_.ScreenCY;
        SetRotationMatrixN(bank_, mode_);
        // view_ must be copied after SetRotationMatrixN has filled the bank for this mode.
        view_ = bank_.Mode(mode_);
        // Per-frame results are reset so nothing from the previous frame survives in the view.
        for (ModeBody& m : v_.ModeBodies) m = ModeBody{};
        for (SatFrame& f : v_.SatFrames) f = SatFrame{};
        v_.SatCount = 0;
        v_.SunShown = false;
        v_.CentreRadius = 0;
        v_.ShipPoint = 0;
    }

    // The turned position of a point given in view units relative to the centre, divided by
    // the perspective unless the projection is flat; false behind the eye.
    bool Project(double& x, double& y, double& z) {
        ApplyMatrix3(view_, x, y, z);
        if (!v_.FlatProjection) {
            // PerspectiveDivide sets bank_.InFront, which is read straight after.
            PerspectiveDivide(bank_, x, y, z, W_);
            if (!bank_.InFront) return false;
        }
        return true;
    }

    bool Inside(double sx, double sy) const { return sx >= 0 && sy >= 0 && sx < W_ && sy < H_; }
    bool OnCentreDisc(double sx, double sy) const {
        const double dx = sx - cx_, dy = sy - cy_;
        return dx * dx + dy * dy < double(v_.CentreRadius) * v_.CentreRadius;
    }

    void Line(double x1, double y1, double x2, double y2, ui::Colour c) {
        // Clipping first hands the canvas only endpoints near the bitmap.
        if (!ClipToBox(x1, y1, x2, y2, W_, H_)) return;
        cv_.SetPenColor(c);
        cv_.MoveTo(Round(x1), Round(y1));
        cv_.LineTo(Round(x2), Round(y2));
    }

    void Text(double x, double y, const std::string& text, ui::Colour c) {
        cv_.SetBrushStyle(ui::BrushStyle::Clear);
        // A clear brush keeps the text background transparent.
        ui::BufTextOutSans(bmp_, Round(x), Round(y), text, c);
    }

    void Disc(double x, double y, double r, ui::Colour c) {
        cv_.SetPenColor(c);
        cv_.SetBrushStyle(ui::BrushStyle::Solid);
        cv_.SetBrushColor(c);
        const int ix = Round(x), iy = Round(y), ir = Round(r);
        // The right and bottom get +1 so the disc spans 2r + 1 pixels centred on the point.
        cv_.Ellipse(ix - ir, iy - ir, ix + ir + 1, iy + ir + 1);
    }

    // --- Axes -------------------------------------------------------------------------------
    void Axes() {
        bool scheme = false;
        if (mode_ >= 0)
            for (int k = 0; k <= 19; ++k) scheme |= b_.OrbitSchemeFlags[mode_][k] != 0;
        double ox, oy, len;
        if (scheme) {
            ox = cx_;
            oy = cy_;
            len = H_ / 2 - 30;
        } else {
            ox = W_ - 70;
            oy = 60;
            len = 50;
        }
        const char* letters[3] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            double p[3] = {0, 0, 0};
            p[a] = len;
            ApplyMatrix3(view_, p[0], p[1], p[2]);
            // Screen x is flipped (ox − x) and y kept, as elsewhere; an axis with negative depth
            // is drawn in aqua.
            const ui::Colour c = p[2] < 0 ? kAqua : kWhite;
            Line(ox, oy, ox - p[0], oy + p[1], c);
            const double n = std::hypot(p[0], p[1]);
            // The letter is pushed 3 px beyond the axis tip along its direction.
            const double ex = n > 0 ? -p[0] / n * 3 : 0, ey = n > 0 ? p[1] / n * 3 : 0;
            Text(ox - p[0] + ex - 3, oy + p[1] + ey - 7, letters[a], c);
        }
    }

    // --- Stars and deep-sky objects ------------------------------------------------------------
    bool InConstellation(const std::string& code) const {
        // An empty selection lets every constellation through.
        return in_.options.SelectedSozv.empty() || Trim(code) == Trim(in_.options.SelectedSozv);
    }

    // A point of space (parsecs, from the Sun) on the screen; false when it is not drawn.
    bool SpacePoint(double lon, double lat, double pc, double& sx, double& sy) {
        double x = pc * std::cos(lat) * std::cos(lon), y = pc * std::cos(lat) * std::sin(lon),
               z = pc * std::sin(lat);
        if (centreStar_ > 0) {
            x -= v_.Observer.x;
            y -= v_.Observer.y;
            z -= v_.Observer.z;
        }
        // Parsecs to AU, then AU to pixels.
        const double k = kCosmosAuPerParsec * ppa_;
        x *= k;
        y *= k;
        z *= k;
        if (!Project(x, y, z)) return false;
        // in the solar system's views only the sky behind the picture is drawn
        if (centreStar_ == 0 ? z >= 0 : z >= W_) return false;
        sx = cx_ - x;
        sy = cy_ + y;
        return Usable(sx, sy) && Inside(sx, sy);
    }

    void StarsAndDeepSky() {
        StarCatalogue& c = in_.stars;
        ScreenStarTable& shown = v_.ScreenStars;
        shown.Count = 0;
        // Tables are 1-based, hence one extra entry.
        shown.X.resize(kMaxStars + 1);
        shown.Y.resize(kMaxStars + 1);
        shown.StarIndex.resize(kMaxStars + 1);
        const bool withoutDistance = centreStar_ == 0;
        // Stars without a longitude entry are not placed.
        const int placed = std::min<int>(c.StarCount, static_cast<int>(c.StarLon.size()) - 1);
        for (int i = 1; i <= placed; ++i) {
            const YaleRec& y = c.YaleStars[i];
            if (!InConstellation(y.ConstellationCode())) continue;
            if (i == centreStar_) continue;
            // Distance / 1000 gives parsecs here; a value below 1 counts as unknown. The star view
            // then skips the star, and the solar views put it at 100 pc as a backdrop.
            double pc = y.Distance / 1000.0;
            if (y.Distance < 1) {
                if (!withoutDistance) continue;
                pc = 100;
            }
            double sx, sy;
            if (!SpacePoint(c.StarLon[i], c.StarLat[i], pc, sx, sy)) continue;
            DrawStarMark(cv_, Round(sx), Round(sy), y.Mag);
            // Stars past kMaxStars are still drawn, but not recorded.
            if (shown.Count < kMaxStars) {
                ++shown.Count;
                shown.X[shown.Count] = Round(sx);
                shown.Y[shown.Count] = Round(sy);
                shown.StarIndex[shown.Count] = i;
            }
        }
        DeepCatalogue& d = in_.deep;
        for (int i = 1; i <= d.DeepCount && i < static_cast<int>(d.DeepObjs.size()); ++i) {
            DeepRec& o = d.DeepObjs[i];
            // Objects that end up undrawn keep screen place 0, 0.
            o.ScreenX = o.ScreenY = 0;
            if (!InConstellation(o.Constellation)) continue;
            double pc = StrToFloatHM(o.Distance) * kParsecsPerThousandLightYears;
            // The negated test also catches a NaN from an unreadable distance text.
            if (!(pc > 0)) {
                if (!withoutDistance) continue;
                pc = 100;
            }
            double sx, sy;
            if (!SpacePoint(o.Lon, o.Lat, pc, sx, sy)) continue;
            o.ScreenX = Round(sx);
            o.ScreenY = Round(sy);
            cv_.SetBrushStyle(ui::BrushStyle::Solid);
            cv_.SetBrushColor(kSilver);
            cv_.FillRect(o.ScreenX, o.ScreenY, o.ScreenX + 2, o.ScreenY + 2);
        }
    }

    // --- The star view ------------------------------------------------------------------------
    void StarCentred() {
        StarCatalogue& c = in_.stars;
        const YaleRec& y = c.YaleStars[centreStar_];
        const StarModel m = StarModelOf(y.Mag, y.Distance, y.Spectrum);
        // Star diameter is the Sun's (slot 1) times the model's radius factor, then converted km →
        // AU → px.
        v_.CentreDiameter = b_.PlanetsMdb[1].Diameter * m.radius;
        v_.CentreRadius = Round(v_.CentreDiameter / 2 / kCosmosKmPerAu * ppa_);
        v_.EyeDistance = W_ / ppa_;
        v_.CentreMagnitude = y.Mag;
        // the Sun and the line to it
        double x = -v_.Observer.x, yy = -v_.Observer.y, z = -v_.Observer.z;
        const double k = kCosmosAuPerParsec * ppa_;
        x *= k;
        yy *= k;
        z *= k;
        ApplyMatrix3(view_, x, yy, z);
        bool front = true;
        if (!v_.FlatProjection) {
            PerspectiveDivide(bank_, x, yy, z, W_);
            front = bank_.InFront;
        }
        v_.SunScreen = {x, yy, z};
        const double sx = cx_ - x, sy = cy_ + yy;
        const bool sunUsable = front && Usable(sx, sy);
        if (sunUsable) {
            // A darker line when the Sun lies behind the picture.
            const ui::Colour grey = z < 0 ? 0x6C6C6C : 0x9E9E9E;
            Line(cx_, cy_, sx, sy, grey);
        }
        if (v_.CentreRadius < 4) {
            // Under 4 px the star is a mark; radius 1 gets the brighter −10 mark.
            DrawStarMark(cv_, cx_, cy_, v_.CentreRadius == 1 ? -10 : -2);
        } else {
            Disc(cx_, cy_, v_.CentreRadius, StarDiscColour(y.Spectrum));
        }
        // The Sun's mark is left out when it lies behind the star's disc.
        if (sunUsable && !(z < 0 && OnCentreDisc(sx, sy))) {
            v_.SunShown = true;
            DrawStarMark(cv_, Round(sx), Round(sy), 3.5, StarColorsYellow());
        }
    }

    // --- The centre body ----------------------------------------------------------------------
    void PrepareCentre() {
        slot_ = std::max(0, CosmosModeSlot(mode_));
        PlnMdbRec& r = b_.PlanetsMdb[slot_];
        const std::string name = Trim(r.Name);
        // Only modes from 11 can be the ship, and its table diameter is set to 1 km, which stays
        // in the body table.
        ship_ = mode_ >= 11 && IsShipName(name);
        if (ship_) {
            v_.ShipPoint = mode_ + 4;
            r.Diameter = 1.0;
        }
        v_.CentreDiameter = r.Diameter;
        v_.CentreRadius = Round(v_.CentreDiameter / 2 / kCosmosKmPerAu * ppa_);
        SetChartName(s_, r.Name.substr(0, 12));
        // Modes 2, 3 and 4 ask BodyEquatorPole for 3, 4 and 0; other modes pass as they are.
        const int poleOf = mode_ == 2 ? 3 : mode_ == 3 ? 4 : mode_ == 4 ? 0 : mode_;
        const PoleDirection pole = BodyEquatorPole(s_, poleOf);
        // A pole at latitude π/2 gives inclination 0, and the node is set a quarter turn from the
        // pole's longitude.
        v_.EquatorIncl = AngleFromMinusPi(kPi / 2 - pole.lat);
        v_.EquatorNode = Angle0To2Pi(kPi / 2 + pole.lon);
        v_.EyeDistance = W_ / ppa_;
        v_.CentreMagnitude = BodyMagnitude(b_, slot_, b_.PlanetsMdb[slot_].Axis, v_.EyeDistance);
        // Uses the CentrePoint fixed in SetUp; satellite and mode-body places are measured from
        // it.
        centreHelio_ = HelioPosition(s_, v_.CentrePoint);
    }

    // The Sun and the planets around a centre that is not the Sun, as star marks.
    void ModeBodies() {
        // The Sun, nine planets and the extra bodies, capped at kMaxCosmosMode.
        const int last = std::min(kMaxCosmosMode, 10 + s_.NExtra);
        for (int k = 1; k <= last; ++k) {
            if (k == mode_) continue;
            const SpaceVector p = HelioPosition(s_, CosmosModePoint(k));
            double x = (p.x - centreHelio_.x) * ppa_, y = (p.y - centreHelio_.y) * ppa_,
                   z = (p.z - centreHelio_.z) * ppa_;
            const bool front = Project(x, y, z);
            // The Sun's screen place is stored even when behind the eye.
            if (k == 1) v_.SunScreen = {x, y, z};
            if (!front) continue;
            const double sx = cx_ - x, sy = cy_ + y;
            if (!Usable(sx, sy) || OnCentreDisc(sx, sy)) continue;
            ModeBody& m = v_.ModeBodies[k];
            m.shown = true;
            m.x = sx;
            m.y = sy;
            m.z = z;
            // Distance from the eye: W_ − z pixels, turned into AU.
            m.distance = (W_ - z) / ppa_;
            m.magnitude = ModeBodyMagnitude(b_, k, m.distance);
            if (k == 1) v_.SunShown = true;
            DrawStarMark(cv_, Round(sx), Round(sy), m.magnitude,
                         k == 1 ? StarColorsYellow() : StarColorsLight());
        }
    }

    void CentreAndSatellites() {
        CentreBody();
        v_.SatCount =
            std::min(21, SatelliteCount(std::max(mode_, 0)) + (mode_ == 1 ? s_.NExtra : 0));
        // All satellites are placed and their orbits drawn before the rings, and the bodies last,
        // so bodies sit above orbits and rings. OrbitRadiusPx 0 marks a satellite PlaceSatellite
        // left unplaced.
        for (int k = 1; k <= v_.SatCount; ++k) PlaceSatellite(k);
        if (mode_ == 7 && v_.CentreRadius >= 12) Rings();
        for (int k = 1; k <= v_.SatCount; ++k)
            if (v_.SatFrames[k].OrbitRadiusPx != 0) SatelliteBody(k);
    }

    void CentreBody() {
        if (v_.CentreRadius < 4) {
            DrawStarMark(cv_, cx_, cy_, v_.CentreMagnitude,
                         mode_ == 1 ? StarColorsYellow() : StarColorsLight());
            return;
        }
        if (ship_) {
            // DrawShip is optional; when it is empty nothing is drawn for the ship.
            if (in_.DrawShip) in_.DrawShip(cv_, cx_, cy_, 2.0 * v_.CentreRadius);
            return;
        }
        if (mode_ == 1) {
            Disc(cx_, cy_, v_.CentreRadius, kYellow);
            return;
        }
        ui::Colour light = kSilver;
        const SurfaceRegions* surface = nullptr;
        if (mode_ >= 2 && mode_ <= 10 && in_.Surface) {
            surface = in_.Surface(mode_);
            // The surface's record 0 gives the disc's base colour.
            if (surface) light = surface->Records[0].Fill;
        }
        const bool planet = mode_ >= 2 && mode_ <= 10;
        // Surface regions need ImageBox and the grid EqatorBox, and both only for planets 2..10.
        LitDisc(cx_, cy_, v_.CentreRadius, light, Darker(light), SunDirection(centreHelio_),
                planet && in_.options.ImageBox ? surface : nullptr,
                planet && in_.options.EqatorBox);
    }

    static ui::Colour Darker(ui::Colour c) {
        // Each channel is divided by 4: 0xC0C0C0 becomes 0x303030.
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return ui::Colour(r / 4) | ui::Colour(g / 4) << 8 | ui::Colour(b / 4) << 16;
    }

    // The direction from a body at heliocentric p to the Sun, in view axes.
    SpaceVector SunDirection(const SpaceVector& p) const {
        double x = -p.x, y = -p.y, z = -p.z;
        ApplyMatrix3(view_, x, y, z);
        const double n = std::sqrt(x * x + y * y + z * z);
        // A body at the Sun gets (0, 0, 1), which NightSide treats as fully lit.
        if (n == 0) return {0, 0, 1};
        return {x / n, y / n, z / n};
    }

    // --- Satellites -------------------------------------------------------------------------
    void PlaceSatellite(int k) {
        SatFrame& f = v_.SatFrames[k];
        f.Slot = SatelliteSlot(mode_, k);
        // In the Sun view and the Earth's mode the orbit comes from the chart's own record. Point
        // 2 occurs only in mode 4, where its raw record is the offset from the Earth at the
        // centre.
        if (mode_ == 1 || mode_ == 4) {
            const int point = mode_ == 1 ? SunViewPoint(k) : 2;
            f.Point = point;
            const BodyRec& body = s_.Bodies[point];
            bank_.OrbitIncl = body[kBodyInclination];
            bank_.OrbitNode = body[kBodyNode];
            bank_.OrbitPeri = body[kBodyPerihelion];
            SetViewMatrix(bank_);
            v_.OrbitE = body[kBodyEccentricity];
            v_.OrbitA = body[kBodySemiMajorAxis];
            // The body where the chart puts it: its place, taken into the orbit's plane.
            SpaceVector p =
                point == 2 ? SpaceVector{body[kBodyHelioX], body[kBodyHelioY], body[kBodyHelioZ]}
                       : HelioPosition(s_, point);
            const Matrix3& m = bank_.OrbitMatrix;
            // Multiplying by the matrix's transpose puts p in the orbit frame; the in-plane angle
            // is the anomaly, and the length includes any part out of the plane.
            const double u = m[0] * p.x + m[3] * p.y + m[6] * p.z;
            const double w = m[1] * p.x + m[4] * p.y + m[7] * p.z;
            const double along = m[2] * p.x + m[5] * p.y + m[8] * p.z;
            v_.OrbitR = std::sqrt(u * u + w * w + along * along);
            f.Anomaly = std::atan2(w, u);
            f.ChartPlace = true;
            f.Place = p;
            v_.OrbitLon = body[kBodyHelioLon];
        } else {
            const PlnMdbRec& r = b_.PlanetsMdb[f.Slot];
            v_.OrbitA = r.Axis;
            // Orbits under 10 px are left unplaced, so the satellite is not drawn.
            if (v_.OrbitA * ppa_ < 10) return;
            bank_.OrbitPeri = r.Peri;
            // Mode 10 uses each satellite's own node and inclination, tilted by the planet's
            // equator; other modes put every satellite in the centre's equator plane.
            if (mode_ == 10) {
                bank_.OrbitNode = r.Node;
                bank_.OrbitIncl = r.Incl + b_.PlanetsMdb[slot_].EquatorIncl;
            } else {
                bank_.OrbitNode = v_.EquatorNode;
                bank_.OrbitIncl = v_.EquatorIncl;
            }
            SetViewMatrix(bank_);
            v_.OrbitE = r.Ecc;
            const double M =
                Angle0To2Pi(r.MeanMotion * (s_.ChartJD - 2451545.5) + r.MeanLon - bank_.OrbitPeri);
            const EllipsePlace kep = PlaceOnEllipse(v_.OrbitA, v_.OrbitE, M);
            v_.OrbitLon = Angle0To2Pi(kep.trueAnomaly + bank_.OrbitPeri);
            v_.OrbitR = kep.r;
            // Measured from the periapsis, as ProjectPoint3D and OrbitPoint expect.
            f.Anomaly = v_.OrbitLon - bank_.OrbitPeri;
        }
        f.OrbitRadiusPx = v_.OrbitR * ppa_;
        // A satellite exactly at the centre still counts as placed.
        if (f.OrbitRadiusPx == 0) f.OrbitRadiusPx = 1e-9; // at the centre, still shown
        f.Longitude = v_.OrbitLon;
        f.A = v_.OrbitA;
        f.E = v_.OrbitE;
        f.OrbitMatrix = bank_.OrbitMatrix;
        // An orbit is drawn only when flagged and at least 16 px in semi-axis; the Earth's orbit
        // in the Sun view gets no node line.
        const bool flagged = mode_ >= 0 && b_.OrbitFlags[mode_][k] != 0;
        if (flagged && f.A * ppa_ >= 16)
            Orbit(f, mode_ >= 0 && b_.OrbitSchemeFlags[mode_][k] != 0,
                  !(mode_ == 1 && f.Point == 0));
    }

    // Projects the frame's point and keeps its rounded screen position.
    bool SetViewFrame(SatFrame& f, double& sx, double& sy, double& z) {
        // Later satellites have replaced the bank's matrix, so the frame's own matrix is restored
        // first.
        bank_.OrbitMatrix = f.OrbitMatrix;
        if (f.ChartPlace) {
            double x = f.Place.x * ppa_, y = f.Place.y * ppa_;
            z = f.Place.z * ppa_;
            ApplyMatrix3(view_, x, y, z);
            if (!v_.FlatProjection) PerspectiveDivide(bank_, x, y, z, W_);
            sx = cx_ - x;
            sy = cy_ + y;
        } else {
            ProjectPoint3D(bank_, mode_, !v_.FlatProjection, W_, f.Anomaly, f.OrbitRadiusPx, sx, sy,
                           z);
        }
        const bool usable = (v_.FlatProjection || bank_.InFront) && Usable(sx, sy);
        // −1 marks a frame with no usable screen place.
        f.ScreenX = usable ? Round(sx) : -1;
        f.ScreenY = usable ? Round(sy) : -1;
        f.ScreenZ = usable ? Round(z) : -1;
        return usable;
    }

    // A point of the orbit at true anomaly nu, on the screen.
    bool OrbitPoint(const SatFrame& f, double nu, double& sx, double& sy, double& z) {
        // r = a(1 − e²) / (1 + e·cosν) in pixels: a = 100 px and e = 0.5 give 50 px at ν = 0, the
        // periapsis.
        const double r = f.A * (1 - f.E * f.E) / (1 + f.E * std::cos(nu)) * ppa_;
        ProjectPoint3D(bank_, mode_, !v_.FlatProjection, W_, nu, r, sx, sy, z);
        return (v_.FlatProjection || bank_.InFront) && Usable(sx, sy);
    }

    // A point is hidden only when it is behind the centre (negative depth) and inside its disc.
    bool Hidden(double sx, double sy, double z) const { return z < 0 && OnCentreDisc(sx, sy); }

    // The part of the segment from a visible point P towards a hidden Q up to the disc's edge.
    void CutAtDisc(double px, double py, double& qx, double& qy) const {
        const double dx = qx - px, dy = qy - py, fx = px - cx_, fy = py - cy_;
        const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy);
        const double c = fx * fx + fy * fy - double(v_.CentreRadius) * v_.CentreRadius;
        const double disc = b * b - 4 * a * c;
        if (a == 0 || disc < 0) return;
        // The smaller root of |P + t(Q − P) − C|² = R² is where the segment first meets the disc,
        // going from P.
        const double t = std::clamp((-b - std::sqrt(disc)) / (2 * a), 0.0, 1.0);
        qx = px + t * dx;
        qy = py + t * dy;
    }

    void Orbit(SatFrame& f, bool scheme, bool nodes) {
        bank_.OrbitMatrix = f.OrbitMatrix;
        double px = 0, py = 0, pz = 0;
        bool havePrev = false;
        for (int step = 0; step <= 60; ++step) {
            // 61 points at 6° steps; the last is exactly 2π so the ellipse closes.
            const double nu = step == 60 ? 2 * kPi : step * 6 * kDegToRad;
            double sx, sy, z;
            // At the first unusable point the rest of the orbit is left undrawn.
            if (!OrbitPoint(f, nu, sx, sy, z)) break; // not drawable from here on
            if (havePrev) Segment(px, py, pz, sx, sy, z);
            px = sx;
            py = sy;
            pz = z;
            havePrev = true;
        }
        if (scheme) OrbitScheme(f, nodes);
    }

    void Segment(double x1, double y1, double z1, double x2, double y2, double z2) {
        const bool h1 = Hidden(x1, y1, z1), h2 = Hidden(x2, y2, z2);
        if (h1 && h2) return;
        if (h2) CutAtDisc(x1, y1, x2, y2);
        if (h1) CutAtDisc(x2, y2, x1, y1);
        // The lighter colour when the segment's mean depth is not negative.
        Line(x1, y1, x2, y2, (z1 + z2) >= 0 ? kOrbitNear : kOrbitFar);
    }

    void OrbitScheme(const SatFrame& f, bool nodes) {
        double x, y, z;
        if (OrbitPoint(f, 0, x, y, z)) {
            Line(cx_, cy_, x, y, kSchemeColour);
            Text(x + 4, y - 6, "P", kSchemeColour);
        }
        double ax, ay, az;
        if (OrbitPoint(f, kPi, ax, ay, az)) {
            cv_.SetPenColor(kSchemeColour);
            cv_.SetBrushStyle(ui::BrushStyle::Clear);
            // A small ring marks the apocentre (ν = π).
            cv_.Ellipse(Round(ax) - 3, Round(ay) - 3, Round(ax) + 4, Round(ay) + 4);
            // the ellipse's centre, a·e towards the apocentre
            const double ce = f.A * f.E * ppa_;
            double ex, ey, ez;
            // Projected without an InFront test; only Usable guards the cross.
            ProjectPoint3D(bank_, mode_, !v_.FlatProjection, W_, kPi, ce, ex, ey, ez);
            if (Usable(ex, ey)) {
                Line(ex - 3, ey, ex + 4, ey, kSchemeColour);
                Line(ex, ey - 3, ex, ey + 4, kSchemeColour);
            }
        }
        if (!nodes) return;
        const Matrix3& m = f.OrbitMatrix;
        // the node's direction in the orbit's plane: where the ecliptic z of the point is 0
        const double nu = std::atan2(-m[6], m[7]);
        double x1, y1, z1, x2, y2, z2;
        // The dotted line is drawn only when both nodes are usable.
        if (OrbitPoint(f, nu, x1, y1, z1) && OrbitPoint(f, nu + kPi, x2, y2, z2)) {
            cv_.SetPenStyle(ui::PenStyle::Dot);
            Line(x1, y1, x2, y2, kSchemeColour);
            cv_.SetPenStyle(ui::PenStyle::Solid);
        }
    }

    void SatelliteBody(int k) {
        SatFrame& f = v_.SatFrames[k];
        double sx, sy, z;
        f.Magnitude = 999;
        f.DiscRadiusPx = 0;
        // Skipped bodies keep magnitude 999 and disc radius 0.
        if (!SetViewFrame(f, sx, sy, z) || !Inside(sx, sy) || Hidden(sx, sy, z)) return;
        // The eye distance comes from the rounded depth.
        v_.EyeDistance = (W_ - f.ScreenZ) / ppa_;
        // In the Sun view each satellite's own axis is its distance from the Sun; in planet views
        // all share the planet's.
        const double sunAu = mode_ == 1 ? b_.PlanetsMdb[f.Slot].Axis : b_.PlanetsMdb[slot_].Axis;
        const PlnMdbRec& r = b_.PlanetsMdb[f.Slot];
        f.Magnitude = Round(BodyMagnitude(b_, f.Slot, sunAu, v_.EyeDistance));
        // Disc radius in px is W · (D/2) / (eye distance in km). For W = 800, D = 12 742 km and 1
        // AU this is about 0.034 px, so a star mark is drawn.
        f.DiscRadiusPx = W_ * r.Diameter / 2 / NonZeroGuard(v_.EyeDistance) / kCosmosKmPerAu;
        v_.BodyDiameterPx = 2 * f.DiscRadiusPx;
        // A radius rounding to 2 px or less is drawn as a star mark.
        if (Round(f.DiscRadiusPx) + 1 < 4) {
            DrawStarMark(cv_, f.ScreenX, f.ScreenY, f.Magnitude);
            // Names appear only in the Sun view, for flagged orbits over 16 px.
            if (mode_ == 1 && f.OrbitRadiusPx > 16 && b_.OrbitFlags[1][k] != 0)
                Text(f.ScreenX + 5, f.ScreenY - 7, Trim(r.Name), kWhite);
            return;
        }
        // the satellite's own place from the Sun: the centre's plus its offset
        SpaceVector off = f.Place;
        // Without a chart place, the point on the orbit plane is turned by the frame's matrix and
        // taken back from pixels to AU.
        if (!f.ChartPlace) {
            off = {f.OrbitRadiusPx * std::cos(f.Anomaly) / ppa_,
                   f.OrbitRadiusPx * std::sin(f.Anomaly) / ppa_, 0};
            ApplyMatrix3(f.OrbitMatrix, off.x, off.y, off.z);
        }
        const SpaceVector p = {centreHelio_.x + off.x, centreHelio_.y + off.y,
                               centreHelio_.z + off.z};
        LitDisc(f.ScreenX, f.ScreenY, f.DiscRadiusPx, kWhite, kGrey, SunDirection(p), nullptr,
                false);
    }

    // --- Globes -------------------------------------------------------------------------------
    // The frame of the centre's equator (x towards planetographic longitude 0 at rotation 0).
    void EquatorFrame() {
        bank_.OrbitPeri = 0;
        bank_.OrbitNode = v_.EquatorNode;
        bank_.OrbitIncl = v_.EquatorIncl;
        // Overwrites bank_.OrbitMatrix, so GlobePoint and the ring's frame read this equator
        // frame.
        SetViewMatrix(bank_);
    }

    // A point of the globe at planetographic longitude lon and latitude lat, radius g pixels,
    // around (gx, gy): its screen place and depth (no perspective).
    void GlobePoint(double gx, double gy, double g, double lon, double lat, double& sx, double& sy,
                    double& z) const {
        double x = g * std::cos(lat) * std::cos(lon), y = g * std::cos(lat) * std::sin(lon);
        z = g * std::sin(lat);
        // First into the equator frame, then into the view; there is no perspective.
        ApplyMatrix3(bank_.OrbitMatrix, x, y, z);
        ApplyMatrix3(view_, x, y, z);
        sx = gx - x;
        sy = gy + y;
    }

    double RotationAngle() const {
        // The Earth turns with the sidereal time; the others by their periods from 1950.
        if (mode_ == 4) return EarthGlobeTurn(s_.ChartJD, v_.EquatorNode, v_.EquatorIncl);
        double hours = b_.PlanetsMdb[slot_].RotationHours;
        if (hours == 0) hours = kDefaultRotationHours;
        // Radians per day: a 24 h period gives 2π a day.
        const double omega = 2 * kPi / (hours / 24);
        return Angle0To2Pi(omega * (s_.ChartJD - 2433282.5));
    }

    void LitDisc(double gx, double gy, double R, ui::Colour light, ui::Colour dark,
                 const SpaceVector& sun, const SurfaceRegions* surface, bool grid) {
        // Order matters: lit disc, surface regions, night half over them, then the grid on top.
        Disc(gx, gy, R, light);
        if (surface || grid) EquatorFrame();
        if (surface) Surface(gx, gy, R, *surface);
        NightSide(gx, gy, R, dark, sun);
        if (grid) Grid(gx, gy, R - 1);
    }

    void Surface(double gx, double gy, double R, const SurfaceRegions& r) {
        const double turn = RotationAngle();
        // Outlines (shape 1) are drawn first, and filled regions (shape 0) after them.
        for (int shape : {1, 0})
            for (int i = 1; i <= r.LastIndex; ++i) {
                const SurfaceRecord& rec = r.Records[i];
                if (rec.Shape != shape) continue;
                // A record's Radius gives its angular radius as atan(Radius / 100).
                const double rho = std::atan(rec.Radius / 100.0);
                const double l0 = rec.Lon * kDegToRad + turn, b0 = rec.Lat * kDegToRad;
                std::vector<QPoint> pts;
                bool allVisible = true;
                for (int t = 0; t <= 360; t += 36) {
                    const double b = b0 + rho * std::cos(t * kDegToRad);
                    // Dividing the longitude step by cos b keeps the circle's size away from the
                    // equator.
                    const double l = l0 + rho * std::sin(t * kDegToRad) / NonZeroGuard(std::cos(b));
                    double sx, sy, z;
                    GlobePoint(gx, gy, R, l, std::clamp(b, -kPi / 2, kPi / 2), sx, sy, z);
                    if (z > 0)
                        pts.emplace_back(Round(sx), Round(sy));
                    else
                        allVisible = false;
                }
                if (shape == 1) {
                    // An outline is drawn only when every point faces the eye; a filled region
                    // needs at least three facing points.
                    if (allVisible && pts.size() >= 2) {
                        cv_.SetPenColor(rec.Fill);
                        cv_.SetPenWidth(2);
                        cv_.MoveTo(pts[0].x(), pts[0].y());
                        for (std::size_t j = 1; j < pts.size(); ++j)
                            cv_.LineTo(pts[j].x(), pts[j].y());
                        cv_.SetPenWidth(1);
                    }
                } else if (pts.size() >= 3) {
                    ui::BufPolygon(bmp_, pts, rec.Fill, rec.Contour);
                }
                // Numbers only the region picked by the spin value.
                if (in_.options.ShowNumbBox && i == in_.options.NumSpinValue) {
                    double sx, sy, z;
                    GlobePoint(gx, gy, R, l0, b0, sx, sy, z);
                    if (z > 0) Text(sx - 4, sy - 7, std::to_string(i), kWhite);
                }
            }
    }

    // The half turned away from the Sun, bounded by the limb and the terminator (the great
    // circle square to the Sun's direction, seen as half an ellipse).
    void NightSide(double gx, double gy, double R, ui::Colour dark, const SpaceVector& s) {
        const double sxy = std::hypot(s.x, s.y);
        // The Sun behind the eye, nearly in line: the whole disc is lit.
        const double phase = std::acos(std::clamp(s.z, -1.0, 1.0));
        // With the Sun toward the eye and within 5° of the line of sight, no night side is drawn.
        if (s.z >= 0 && phase <= 5 * kDegToRad) return;
        // Sun straight along the line of sight: behind the body the whole disc is dark, in front
        // nothing is.
        if (sxy < 1e-9) {
            if (s.z < 0) Disc(gx, gy, R, dark);
            return;
        }
        // a: square to the Sun in the plane of the sky; b = s x a
        const double ax = -s.y / sxy, ay = s.x / sxy;
        // b's depth, s.x·ay − s.y·ax, equals sxy > 0, so t from 0 to π runs over the terminator
        // half facing the eye.
        const double bx = s.y * 0 - s.z * ay, by = s.z * ax - s.x * 0;
        std::vector<QPoint> pts;
        auto put = [&](double x, double y) {
            pts.emplace_back(Round(gx - x * R), Round(gy + y * R));
        };
        const int n = 60;
        for (int i = 0; i <= n; ++i) { // the terminator, from a to -a over the visible side
            const double t = kPi * i / n;
            put(std::cos(t) * ax + std::sin(t) * bx, std::cos(t) * ay + std::sin(t) * by);
        }
        const double dx = -s.x / sxy, dy = -s.y / sxy; // away from the Sun, in the sky's plane
        // Interior points only, since the terminator loop already holds both ends a and −a.
        for (int i = 1; i < n; ++i) {                  // the dark limb, from -a back to a
            const double t = kPi * i / n;
            put(-std::cos(t) * ax + std::sin(t) * dx, -std::cos(t) * ay + std::sin(t) * dy);
        }
        ui::BufPolygon(bmp_, pts, dark, dark);
    }

    void Grid(double gx, double gy, double g) {
        // Globes under 1 px get no grid.
        if (g < 1) return;
        const double turn = RotationAngle();
        cv_.SetPenColor(kGridColour);
        auto circle = [&](auto point) {
            double px = 0, py = 0, pz = 0;
            for (int step = 0; step <= 60; ++step) {
                double sx, sy, z;
                point(step * 6 * kDegToRad, sx, sy, z);
                // A segment is drawn only when both ends face the eye.
                if (step > 0 && z > 0 && pz > 0) Line(px, py, sx, sy, kGridColour);
                px = sx;
                py = sy;
                pz = z;
            }
        };
        // Parallels every 10° from −80° to 80°.
        for (int j = -8; j <= 8; ++j) {
            const double lat = j * 10 * kDegToRad;
            circle([&](double t, double& sx, double& sy, double& z) {
                GlobePoint(gx, gy, g, t, lat, sx, sy, z);
            });
        }
        // Each circle is a whole great circle through the poles, covering lon and lon + π, so 18
        // circles give all 36 half-meridians 10° apart.
        for (int j = 0; j < 18; ++j) {
            const double lon = j * 10 * kDegToRad + turn;
            circle([&](double t, double& sx, double& sy, double& z) {
                // a great circle through the poles: latitude runs round with t
                GlobePoint(gx, gy, g, t < kPi / 2 || t > 1.5 * kPi ? lon : lon + kPi,
                           std::asin(std::sin(t)), sx, sy, z);
            });
        }
        // Labels sit on the equator and only on the facing side.
        auto label = [&](double lon, const char* text) {
            double sx, sy, z;
            GlobePoint(gx, gy, g, lon + turn, 0, sx, sy, z);
            if (z > 0) Text(sx - 4, sy - 7, text, kWhite);
        };
        label(0, "0");
        label(kPi, "180");
        label(kPi / 2, "90");
        label(-kPi / 2, "-90");
    }

    // --- Saturn's rings ---------------------------------------------------------------------
    QPolygonF RingCircle(double km) {
        QPolygonF p;
        const double r = km / kCosmosKmPerAu * ppa_;
        for (int step = 0; step < 60; ++step) {
            double sx, sy, z;
            ProjectPoint3D(bank_, mode_, !v_.FlatProjection, W_, step * 6 * kDegToRad, r, sx, sy,
                           z);
            // Clamped rather than tested, so a ring is drawn even where projected points lie far
            // off screen.
            p << QPointF(std::clamp(sx, -1.0 * kMaxScreenCoord, 1.0 * kMaxScreenCoord),
                         std::clamp(sy, -1.0 * kMaxScreenCoord, 1.0 * kMaxScreenCoord));
        }
        return p;
    }

    void Rings() {
        EquatorFrame();
        // The part of the plane behind the planet: the side of the screen where the ring's
        // depth is negative, bounded by the line where it is 0.
        Matrix3 m = bank_.OrbitMatrix;
        double zx = 1, zy = 0, zz = 0, wx = 0, wy = 1, wz = 0;
        // The equator frame's x and y axes in view axes; zz and wz are their depths.
        ApplyMatrix3(m, zx, zy, zz);
        ApplyMatrix3(view_, zx, zy, zz);
        ApplyMatrix3(m, wx, wy, wz);
        ApplyMatrix3(view_, wx, wy, wz);
        // in-plane direction of zero depth and of falling depth
        const double lx = zz * wx - wz * zx, ly = zz * wy - wz * zy;
        const double fx = -(zz * zx + wz * wx), fy = -(zz * zy + wz * wy);
        QPainterPath far;
        const double big = 4.0 * kMaxScreenCoord;
        const double ln = std::hypot(lx, ly), fn = std::hypot(fx, fy);
        if (ln > 1e-12 && fn > 1e-12) {
            // screen directions: x flips, y stays
            const QPointF L(-lx / ln * big, ly / ln * big), F(-fx / fn * big, fy / fn * big);
            const QPointF c(cx_, cy_);
            far.addPolygon(QPolygonF({c - L, c + L, c + L + F, c - L + F}));
            far.closeSubpath();
        }
        QPainterPath disc;
        disc.addEllipse(QPointF(cx_, cy_), v_.CentreRadius, v_.CentreRadius);
        // Only ring parts lying over the planet disc and on the far side are removed; the rest is
        // painted over the planet.
        const QPainterPath hidden = far.isEmpty() ? QPainterPath() : disc.intersected(far);
        // Inner and outer radii in km of three bands; OddEvenFill between the two circles leaves
        // an annulus.
        const double bands[3][2] = {{120000, 138000}, {90500, 116000}, {72000, 88500}};
        QPainter& p = cv_.Painter();
        for (const auto& band : bands) {
            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addPolygon(RingCircle(band[1]));
            ring.closeSubpath();
            ring.addPolygon(RingCircle(band[0]));
            ring.closeSubpath();
            if (!hidden.isEmpty()) ring = ring.subtracted(hidden);
            p.fillPath(ring, ui::ToQColor(in_.options.SatRingColour));
        }
    }

    // --- Read-out ---------------------------------------------------------------------------
    void ReadOut() {
        const double scale = b_.CosmosScale(mode_);
        Text(3, 3, "L: " + DistanceText(s_, scale), kWhite);
        Text(3, 19, "R: " + DistanceText(s_, v_.CentreDiameter / 2 / kCosmosKmPerAu), kWhite);
        // Apparent size in degrees of the centre seen from the scale distance, shown only above
        // 0.1°.
        const double angle =
            std::atan(v_.CentreDiameter / kCosmosKmPerAu / NonZeroGuard(scale)) / kDegToRad;
        if (angle > 0.1)
            Text(3, 35, "D: " + Trim(ShownNumber(s_, 0, 1, angle)) + kDegreeSign, kWhite);
    }

    CosmosView& v_;
    CosmosInputs& in_;
    ProgramState& s_;
    CosmosBodies& b_;
    MatrixBank& bank_;
    ui::OffscreenBitmap& bmp_;
    ui::Canvas& cv_;
    Matrix3 view_{};
    // Defaults before Run; each Run sets these before use.
    int mode_ = 1, slot_ = 1, centreStar_ = 0;
    int W_ = 0, H_ = 0, cx_ = 0, cy_ = 0;
    double ppa_ = 1;
    bool ship_ = false;
    SpaceVector centreHelio_;
};

} // namespace

void CosmosRedraw(CosmosView& view, CosmosInputs& in, ui::OffscreenBitmap& bmp) {
    // When the inputs are not ready the bitmap is left untouched.
    if (!in.Ready) return;
    CosmosPainter(view, in, bmp).Run();
}

std::string CosmosViewLine(CosmosBodies& b) {
    const int mode = b.CosmosMode;
    // Gives "mode: scale angleX angleZ", each number trimmed and separated by one blank.
    return std::to_string(mode) + ": " + Trim(FloatToStrWD(0, 7, b.CosmosScale(mode))) + " " +
           Trim(FloatToStrWD(0, 3, b.ModeAngleX(mode))) + " " +
           Trim(FloatToStrWD(0, 3, b.ModeAngleZ(mode)));
}

} // namespace qor
