/*
 * Turns mouse input on the natal wheel screen into actions. It hit-tests rings, bodies and text
 * spots, steps the chart's time by dragging a ring or a body, and draws a protractor and a marker
 * line into the off-screen bitmap. It also opens the degree window and prepares the right-click
 * menus. RegisterWheelMouse has the Program hold one WheelMouse and binds screen 'W''s mouse
 * handlers and menu actions to it by reference. A press sets one of the states RingDrag,
 * DragTimeBody, ChartHold or MarkerDrawn; MouseMove reads them to decide what a drag does, and
 * EndPress clears them on release or when a release was lost.
 */
#include "chart/WheelMouse.h"

#include "chart/AspTablForm.h"
#include "chart/ChartWindows.h"
#include "chart/DegreeWindow.h"
#include "chart/ExctAspForm.h"
#include "chart/KartForm.h"
#include "chart/SabGrad.h"
#include "core/AstrClcs.h"
#include "core/AstroMath.h"
#include "core/BodyMotion.h"
#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/PointNames.h"
#include "core/ShownTexts.h"
#include "core/Stepping.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"

#include <algorithm>
#include <cmath>

namespace qor::chart {

using namespace ui;

// --- Geometry ---------------------------------------------------------------------------------

long long SquaredDistance(long long x1, long long y1, long long x2, long long y2) {
    // Screen coordinates are ints, so the differences fit; a distance beyond 2^30 pixels is
    // "far" and no square of it is taken.
    const long long dx = x1 - x2, dy = y1 - y2;
    // Each coordinate difference is at most 2^30 when it passes, so the largest real result is
    // 2^61. The far value 2^62 exceeds it and still fits in a long long.
    constexpr long long kFar = 1LL << 30;
    if (dx > kFar || dx < -kFar || dy > kFar || dy < -kFar) return kFar * kFar * 4;
    return dx * dx + dy * dy;
}

namespace {

long long CentreDistance(const TKart& k, int x, int y) {
    return SquaredDistance(k.CentreX, k.CentreY, x, y);
}

bool OnCircle(long long d2, int r) {
    // The tolerance is in squared pixels, so the band narrows as the radius grows: d2 - r2 is
    // about 2r(d - r), so |d - r| must be under kRingTolerance / (2r).
    const long long r2 = static_cast<long long>(r) * r;
    return std::llabs(d2 - r2) < kRingTolerance;
}

} // namespace

bool OnZodiacRing(const TKart& k, int x, int y) {
    const long long d2 = CentreDistance(k, x, y);
    // Points in the centre zone never count as the zodiac ring, even if R4 is small.
    return d2 >= kCentreZone && OnCircle(d2, k.R4);
}

bool OnHouseRing(const TKart& k, bool doubleChart, int x, int y) {
    const long long d2 = CentreDistance(k, x, y);
    return OnCircle(d2, k.R2) || (doubleChart && OnCircle(d2, k.R3));
}

int RingAt(const TKart& k, bool doubleChart, int x, int y) {
    const long long d2 = CentreDistance(k, x, y);
    // R2 is tested first, so where the two rings' bands overlap the inner chart wins. The result 2
    // means the outer chart, as MoveChartSeconds reads it.
    if (OnCircle(d2, k.R2)) return 1;
    if (doubleChart && OnCircle(d2, k.R3)) return 2;
    return 0;
}

std::optional<double> PointerAngle(const TKart& k, int x, int y) {
    if (CentreDistance(k, x, y) < kCentreZone) return std::nullopt;
    // The y difference is flipped so angles run counterclockwise from the right. A point straight
    // above the centre gives atan2(positive, 0) = pi/2.
    const double a =
        std::atan2(static_cast<double>(k.CentreY) - y, static_cast<double>(x) - k.CentreX);
    return Angle0To2Pi(a);
}

BodyPick PickChartBody(const NatalWheel& w, bool doubleChart, int exterrBody, int x, int y) {
    const auto search = [&](const TRing& ring, bool inner) {
        BodyPick pick;
        for (int i = w.KartFirstPln; i <= w.KartLastPln; ++i) {
            // Indices outside 1..26 are skipped, whatever range KartFirstPln and KartLastPln give.
            if (i < 1 || i > 26 || w.PointRow[i] == 0) continue;
            if (!FlagAt(ring.ExistingFlags, i, true) || i == exterrBody) continue;
            const RingEntry& e = ring.Entries[i];
            const int cx = e.X + ring.Offsets[i].DX, cy = e.Y + ring.Offsets[i].DY;
            // A squared distance under 33 means within about 5.7 pixels. The first body in index
            // order that qualifies wins, not the nearest one.
            if (SquaredDistance(x, y, cx, cy) >= 33) continue;
            pick.Point = i;
            pick.Inner = inner;
            // within sqrt(33) pixels, so the offsets are small
            pick.DX = static_cast<int>(static_cast<long long>(x) - cx);
            pick.DY = static_cast<int>(static_cast<long long>(y) - cy);
            return pick;
        }
        return pick;
    };
    BodyPick pick = search(w.KartWheel.Inner, true);
    // The outer ring is searched only when the inner one found nothing and the second chart is
    // ready.
    if (pick.Point < 0 && doubleChart && w.KartSecondReady) pick = search(w.KartWheel.Outer, false);
    return pick;
}

// --- Time steps -------------------------------------------------------------------------------

std::optional<long long> RingDragSeconds(double last, double now, Shift shift) {
    // Wrapping keeps a pass across angle 0 from becoming almost a full turn. A positive delta
    // means the angle decreased, which is a clockwise turn on screen.
    const double delta = AngleToPlusPi(last - now);
    // If several modifiers are held, Shift takes 1 second, Ctrl 60 and Alt 3600, in that priority.
    const int fixed = (shift & ssShift) ? 1 : (shift & ssCtrl) ? 60 : (shift & ssAlt) ? 3600 : 0;
    if (fixed) {
        // No step is returned until the turn exceeds 0.1 radian. DragChartTime keeps the old angle
        // meanwhile, so small moves add up.
        if (std::fabs(delta) <= 0.1) return std::nullopt;
        return delta > 0 ? fixed : -fixed;
    }
    // Without modifiers the step follows the turn: a 1 degree turn is 3600 arcseconds, which
    // divides by 15 to 240 seconds.
    return static_cast<long long>(RoundEven(delta * kRadToArcSec / 15));
}

std::optional<long long> BodyDragSeconds(double lonTarget, double lonBody, double speed) {
    const double delta = AngleFromMinusPi(lonTarget - lonBody);
    // A target less than 60 arcseconds away gives no step.
    if (std::fabs(delta) < 60 * kArcsecToRad) return std::nullopt;
    if (!std::isfinite(speed) || std::fabs(speed) < kMinDragSpeed) return std::nullopt;
    // Speed is in radians a day. For a delta of 0.01 and a speed of 0.2, that is 0.05 day, or 4320
    // seconds. A negative speed reverses the sign, and the result is clamped to plus or minus
    // kMaxDragStep.
    const double t = std::clamp(delta / speed * 86400.0, -static_cast<double>(kMaxDragStep),
                                static_cast<double>(kMaxDragStep));
    return static_cast<long long>(RoundEven(t));
}

long long LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    DateTimeRec midnight{};
    midnight.Year = year;
    midnight.Month = month;
    midnight.Day = day;
    // the Julian day of a midnight is a whole number and a half: the day count is exact
    const long long days = std::llround(JulianDayOf(midnight) + 0.5);
    // Counts seconds of local wall time on a continuous day scale; no time zone is applied.
    return days * 86400 + hour * 3600LL + minute * 60LL + second;
}

long long StepWithinServedDates(const AstroDat& s, long long seconds) {
    const long long now = LocalSeconds(s.ChartYear, s.ChartMonth, s.ChartDay, s.ChartHour,
                                       s.ChartMinute, s.ChartSecond);
    const long long first = LocalSeconds(-9998, 1, 1, 0, 0, 0);
    const long long last = LocalSeconds(9999, 12, 31, 23, 59, 59);
    // The clamp range always contains 0. With the chart 10 seconds before the last served second,
    // any larger forward step is cut to 10. A chart already outside the range cannot move further
    // out.
    return std::clamp(seconds, std::min(0LL, first - now), std::max(0LL, last - now));
}

// --- The mouse --------------------------------------------------------------------------------

WheelMouse::WheelMouse(shell::Program& p, std::shared_ptr<NatalWheel> wheel)
    : p_(p), w_(std::move(wheel)) {}

bool WheelMouse::Active() const {
    // Active only on screen 'W' with a ready wheel and the WheelBox setting on.
    if (p_.Flags.ScreenMode != 'W' || !w_ || !w_->KartReady) return false;
    return p_.Own<shell::NatalSettings>()->WheelBox;
}

bool WheelMouse::Held() const {
    // Held stays true while any press mode is open; the screen's Held service reports it.
    return ChartHold || RingDrag != 0 || DragTimeBody > 0;
}

bool WheelMouse::DoubleAcross() const {
    // Across-chart work needs a double chart whose aspecting mode is not 'I'.
    return p_.Flags.DoubleChart && p_.Own<shell::NatalSettings>()->AspectingMode() != 'I';
}

bool WheelMouse::MethodAcross() const {
    return DoubleAcross() && p_.Snapshot.SecondChart.Method != ' ';
}

void WheelMouse::SetCursor(int shape) {
    if (!p_.Form1) return;
    // A negative shape restores the default cursor.
    if (shape < 0)
        p_.Form1->PaintBox->unsetCursor();
    else
        p_.Form1->PaintBox->setCursor(static_cast<Qt::CursorShape>(shape));
}

void WheelMouse::Show() {
    if (p_.Form1) p_.Form1->PaintBox->update();
}

void WheelMouse::Missing(const std::string& window) {
    SetStatus(p_.s, shell::WindowMissingText(p_.s, window));
}

std::string WheelMouse::SpotCodeAt(int x, int y) const {
    // Each spot line holds x;y;text;code. The first spot within 4 pixels on both axes wins.
    for (const std::string& line : w_->KartSpots) {
        std::string rest = line;
        const int sx = StrToIntDef0(NextField(rest, ';'));
        const int sy = StrToIntDef0(NextField(rest, ';'));
        if (std::abs(static_cast<long long>(sx) - x) >= 5 ||
            std::abs(static_cast<long long>(sy) - y) >= 5)
            continue;
        // the shown text, then the object's code (the hint reads the first such spot)
        const std::size_t c = rest.find(';');
        // Returns everything after the third separator, or an empty string when there is none.
        return c == std::string::npos ? std::string() : rest.substr(c + 1);
    }
    return {};
}

// --- Hover and the buttons --------------------------------------------------------------------

bool ShowChartHint(shell::Program& p, int x, int y) {
    shell::TForm1* main = p.Form1;
    // Spots come through the screen service, so hints work from the spot list alone. Returns true
    // when a hint was shown.
    const shell::ScreenHandler* wheel = p.Svc.ScreenOf('W');
    const std::vector<std::string> spots =
        wheel && wheel->Spots ? wheel->Spots() : std::vector<std::string>{};
    for (const std::string& line : spots) {
        std::string rest = line;
        const std::size_t a = rest.find(';');
        if (a == std::string::npos) continue;
        const std::size_t b = rest.find(';', a + 1);
        const int sx = StrToIntDef0(rest.substr(0, a));
        const int sy = StrToIntDef0(
            rest.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
        // the third field is what the user reads; a fourth, the object's code, is not shown
        std::string text = b == std::string::npos ? std::string() : rest.substr(b + 1);
        std::string code;
        if (const std::size_t c = text.find(';'); c != std::string::npos) {
            code = text.substr(c + 1);
            text.resize(c);
        }
        if (std::abs(sx - x) >= 5 || std::abs(sy - y) >= 5) continue;
        // A text such as "#12" is replaced by message text number 12.
        if (text.size() > 1 && text[0] == '#')
            text = GetMsgText(p.s, StrToIntDef0(text.substr(1)));
        if (main) {
            // A three-character code, or the text when there is no code, gets the hand cursor.
            // Codes of that length open menus on a click.
            if ((code.empty() ? text : code).size() == 3)
                main->PaintBox->setCursor(Qt::PointingHandCursor);
            TPanel* label = main->GeoNameLabel;
            label->SetCaption(text);
            const QFontMetrics fm(label->font());
            const int h = fm.height() + 2;
            const int w = fm.horizontalAdvance(ToQ(text)) + 8;
            // The label sits just above the spot, shifted by the paint box's top within the main
            // form.
            ui::SetBounds(label, sx, sy - h - 2 + main->PaintBox->y(), w, h);
            // HintBox only decides whether the label is visible; its caption and the status line
            // are set regardless.
            label->setVisible(p.Own<shell::NatalSettings>()->HintBox);
        }
        SetStatus(p.s, text);
        return true;
    }
    if (main) {
        main->GeoNameLabel->hide();
        main->PaintBox->unsetCursor();
    }
    // With no spot under the pointer, the label, the cursor and the status line are all cleared.
    SetStatus(p.s, "");
    return false;
}

void WheelMouse::MouseMove(Shift shift, int x, int y) {
    // The position is kept for MouseLost and DblClick, which receive no coordinates.
    lastX_ = x;
    lastY_ = y;
    if (shift & ssLeft) {
        // Drags are ignored while the protractor holds the wheel.
        if (!Active() || ChartHold) return;
        // The priority is a body drag, then a ring drag, and otherwise the marker follows the
        // pointer.
        if (DragTimeBody > 0)
            DragBodyTime(x, y, DragTimeBody);
        else if (RingDrag != 0)
            DragChartTime(x, y, shift);
        else
            ChartClick(x, y, true);
        return;
    }
    // A move without the button while a press is still open: its release went elsewhere.
    if (Held() || MarkerDrawn) MouseLost();
    // A hint takes precedence over the body and ring cursors.
    if (ShowChartHint(p_, x, y)) return;
    const bool active = Active();
    if (active && PickChartBody(*w_, p_.Flags.DoubleChart, p_.Flags.ExterrBody, x, y).Point > 0) {
        SetCursor(Qt::PointingHandCursor);
        return;
    }
    // When the wheel drops a pending note, the screen is redrawn, except during a dynamic run.
    if (w_->DropPendingNote() && !p_.Flags.DinamicRun) p_.DrawScreen('W');
    if (!active) return;
    const TKart& k = w_->KartWheel;
    if (OnHouseRing(k, p_.Flags.DoubleChart, x, y))
        SetCursor(Qt::SizeHorCursor);
    else if (OnZodiacRing(k, x, y))
        SetCursor(Qt::DragMoveCursor);
    else
        SetCursor(-1);
}

void WheelMouse::MouseDown(MouseButton b, Shift shift, int x, int y) {
    lastX_ = x;
    lastY_ = y;
    if (!Active()) {
        SetCursor(-1);
        return;
    }
    if (b != MouseButton::Left) return;
    // Called first so a press on a house ring sets RingDrag and its status message. Later moves
    // then step the time.
    DragChartTime(x, y, shift);
    const BodyPick pick = PickChartBody(*w_, p_.Flags.DoubleChart, p_.Flags.ExterrBody, x, y);
    if (pick.Point > 0) {
        PickDX = pick.DX;
        PickDY = pick.DY;
        // The wheel's start angle at the moment of the press is stored along with the grab offset.
        w_->KartHeldStart = w_->KartStartAngle;
        PickInner = pick.Inner;
    }
    const bool keys = (shift & (ssShift | ssCtrl | ssAlt)) != 0;
    // A body drag starts only without modifier keys, and only for points 1 and 2, or for any body
    // in helio mode.
    if (!keys && pick.Point > 0 && (pick.Point <= 2 || p_.Flags.HelioMode)) {
        SetStatus(p_.s, GetMsgText(p_.s, pick.Inner ? 2 : 3));
        if (p_.Form1) SetVisible(p_.Form1->GeoNameLabel, false);
        DragTimeBody = pick.Point;
        SetCursor(Qt::SizeHorCursor);
    } else if (RingDrag == 0) {
        const std::string code = SpotCodeAt(x, y);
        if (code.size() == 6 && code[0] != '*') {
            if (!MethodAcross())
                if (auto* w = Screen().Ensure<TExctAsp>("ExctAsp")) w->ExctAspOpen(code);
        } else {
            DrawDegreePointer(x, y);
        }
    }
    // Resetting the marker first makes ChartClick draw a new marker rather than erase an old one.
    // A new marker needs the zodiac ring.
    MarkerDrawn = false;
    MarkerX = MarkerY = 0;
    ChartClick(x, y, true);
}

void WheelMouse::MouseUp(MouseButton b, Shift, int x, int y) {
    lastX_ = x;
    lastY_ = y;
    if (b == MouseButton::Left) {
        // Any left release ends the press. Active() is passed so that nothing is drawn into a
        // bitmap that now shows another screen.
        EndPress(x, y, Active());
        return;
    }
    if (b == MouseButton::Right && Active()) RightClick(x, y);
}

void WheelMouse::MouseLost() {
    EndPress(lastX_, lastY_, Active());
}

void WheelMouse::EndPress(int x, int y, bool onWheel) {
    if (RingDrag != 0) {
        SetStatus(p_.s, "");
        RingDrag = 0;
    }
    ringStarted_ = false;
    if (ChartHold) {
        ChartHold = false;
    } else if (DragTimeBody > 0) {
        SetStatus(p_.s, "");
        DragTimeBody = 0;
    } else if (MarkerDrawn && onWheel) {
        // ChartClick with down false erases the marker with a second NotXor line and closes the
        // degree window.
        ChartClick(x, y, false);
    } else if (MarkerDrawn) {
        // the bitmap shows another screen by now: only the window goes
        MarkerDrawn = false;
        MarkerX = MarkerY = 0;
        if (ui::TForm* sab = Screen().FindForm("Sabian")) sab->Close();
    }
    // the redraw takes the protractor away and turns the wheel back after a body drag
    if (onWheel) p_.DrawScreen('W');
}

void WheelMouse::DblClick() {
    if (!Active()) return;
    const int x = lastX_, y = lastY_;
    const std::string code = SpotCodeAt(x, y);
    int point = -1;
    bool inner = true;
    if (code.size() == 3 && code[0] != '*' && code[0] != 'p') {
        // A cusp code is two digits plus an inner/outer flag: "050" gives point 31 on the inner
        // chart.
        point = StrToIntDef0(code.substr(0, 2)) + 26;
        inner = code[2] == '0';
    } else {
        const BodyPick pick = PickChartBody(*w_, p_.Flags.DoubleChart, p_.Flags.ExterrBody, x, y);
        point = pick.Point;
        inner = pick.Inner;
    }
    // Only points 1..48 have aspect tables.
    if (point < 1 || point > 48) return;
    PickInner = inner;
    if (AspTableAllowed(point, inner)) ShowAspTable(p_, point, inner);
}

bool WheelMouse::AspTableAllowed(int point, bool inner) const {
    const KartOptions& o = p_.Own<shell::NatalSettings>().Get();
    // Bodies 1..26 use TablAsp; points 27..48 use DomTablAsp at point - 26, so point 31 reads flag
    // 5.
    const bool flag = point >= 1 && point <= 26    ? FlagAt(o.TablAsp, point, false)
                      : point >= 27 && point <= 48 ? FlagAt(o.DomTablAsp, point - 26, false)
                                                   : false;
    if (!flag) return false;
    if (!p_.Flags.DoubleChart) return true;
    const char mode = o.AspectingMode();
    // In a double chart, mode 'O' forbids inner tables and mode 'I' forbids outer ones.
    if (inner && mode == 'O') return false;
    if (!inner && mode == 'I') return false;
    return true;
}

// --- Drags ------------------------------------------------------------------------------------

void WheelMouse::MoveChartSeconds(bool outer, long long seconds) {
    ProgramState& s = p_.s;
    shell::TTech* tech = p_.Tech;
    if (tech) tech->SetDynamicsSource(!outer);
    // The outer chart is stepped by swapping it into the first place, so StepSeconds always moves
    // the first chart. The swap is undone after the data form and record are updated.
    if (outer) {
        // both records must read, or the exchange back could not be made
        if (!ParseChartMoment(s, s.DatRec2) || !ParseChartMoment(s, s.DatRec1)) return;
        if (!SwapCharts(s)) return;
    }
    // The clamp uses the moment of the chart actually being moved, which is the swapped one for
    // the outer ring.
    seconds = StepWithinServedDates(s, seconds);
    StepSeconds(s, seconds);
    if (p_.Svc.MomentToDataForm) p_.Svc.MomentToDataForm();
    if (p_.Svc.MomentToDatRec) p_.Svc.MomentToDatRec();
    if (outer) SwapCharts(s);
    if (tech) tech->RefreshAll();
}

void WheelMouse::DragChartTime(int x, int y, Shift shift) {
    // Time drags run only while the program is idle.
    if (!p_.Flags.ProgramIdle) return;
    const TKart& k = w_->KartWheel;
    if (RingDrag == 0) {
        // The ring is chosen once per press; later moves keep it even when the pointer leaves the
        // ring.
        RingDrag = RingAt(k, p_.Flags.DoubleChart && w_->KartSecondReady, x, y);
        if (RingDrag == 0) return;
        SetStatus(p_.s, GetMsgText(p_.s, RingDrag == 1 ? 27 : 28));
        ringStarted_ = false;
    }
    const std::optional<double> a = PointerAngle(k, x, y);
    if (!a) return;
    // The first usable angle only sets the reference; no time moves yet.
    if (!ringStarted_) {
        ringStarted_ = true;
        LastRingAngle = *a;
        return;
    }
    const std::optional<long long> sec = RingDragSeconds(LastRingAngle, *a, shift);
    if (!sec) return; // a fixed step waits for a turn of 0.1 radian
    // The reference advances only when a step was returned, so sub-threshold fixed-step turns
    // accumulate.
    LastRingAngle = *a;
    if (*sec != 0) MoveChartSeconds(RingDrag == 2, *sec);
}

bool WheelMouse::DragBodyToLongitude(int point, bool inner, double lon) {
    if (point < 1 || point > 26) return false;
    const AstroDat& s = p_.s;
    // The inner chart reads the current positions; the outer chart reads the Bck arrays.
    const double body = inner ? s.PlanetLon[point] : s.PlanetLonBck[point];
    const double speed = inner ? s.PlanetSpeed[point] : s.PlanetSpeedBck[point];
    const std::optional<long long> t = BodyDragSeconds(lon, body, speed);
    // Returns false when no step is due or when it rounds to zero seconds.
    if (!t || *t == 0) return false;
    MoveChartSeconds(!inner, *t);
    return true;
}

bool WheelMouse::DragBodyTime(int x, int y, int point) {
    const TKart& k = w_->KartWheel;
    // Subtracting the grab offset aims the body's centre, not the pointer, at the target
    // longitude.
    const long long px = static_cast<long long>(x) - PickDX,
                    py = static_cast<long long>(y) - PickDY;
    // The centre zone gives no usable direction.
    if (SquaredDistance(px, py, k.CentreX, k.CentreY) < kCentreZone) return false;
    const double lon =
        PointerLongitude(static_cast<double>(px - k.CentreX), static_cast<double>(k.CentreY - py),
                         w_->KartStartAngle, w_->KartCounterClock);
    return DragBodyToLongitude(point, PickInner, lon);
}

// --- Protractor and marker --------------------------------------------------------------------

void WheelMouse::DrawDegreePointer(int x, int y) {
    if (ChartHold || !p_.BufBitmap) return;
    const TKart& k = w_->KartWheel;
    const long long d2 = SquaredDistance(x, y, k.CentreX, k.CentreY);
    // Drawn only for presses inside R1.
    if (d2 >= static_cast<long long>(k.R1) * k.R1) return;
    const std::optional<double> start = PointerAngle(k, x, y);
    // The scale's zero sits at the pointer's angle; a press in the centre zone uses angle 0.
    const double a0 = start.value_or(0);
    OffscreenBitmap& b = *p_.BufBitmap;
    Canvas& cv = b.canvas();
    cv.SetPenColor(w_->KartInnerColor);
    // A disk of radius R1 - 4 is cleared in the paper colour before the scale is drawn.
    BufFillWith(b, k.CentreX, k.CentreY, k.R1 - 4, BrushStyle::Solid, w_->KartPaperColor);
    for (int deg = 0; deg < 360; ++deg) {
        const double a = a0 + deg * kDegToRad;
        if (deg % 2 == 0) {
            // Ticks every 2 degrees: long ones from R1 - 14 every 10 degrees, short ones from R1 -
            // 8 otherwise.
            const int inner = deg % 10 == 0 ? k.R1 - 14 : k.R1 - 8;
            const QPoint p1 = w_->PointAt(inner, a), p2 = w_->PointAt(k.R1 - 4, a);
            BufLine(b, p1.x(), p1.y(), p2.x(), p2.y());
        }
        if (deg % 20 == 0) {
            // Labels every 20 degrees show the distance either way from zero, so degree 300 reads
            // "60".
            const std::string label = std::to_string(deg <= 180 ? deg : 360 - deg);
            const QPoint c = w_->PointAt(k.R1 - 24, a);
            BufTextOut(b, c.x() - cv.TextWidth(label) / 2, c.y() - cv.TextHeight(label) / 2, label,
                       w_->KartInnerColor);
        }
    }
    // ChartHold blocks drags until EndPress; the redraw there removes the protractor.
    ChartHold = true;
    Show();
}

void WheelMouse::MarkerLine(int ex, int ey) {
    if (!p_.BufBitmap) return;
    Canvas& cv = p_.BufBitmap->canvas();
    // The pen's mode and colour are restored afterwards, so later drawing is unaffected.
    const PenMode mode = cv.GetPenMode();
    const Colour colour = cv.PenColor();
    cv.SetPenColor(0xFF0000); // blue ($00BBGGRR)
    // Under NotXor, drawing the same line twice restores the pixels. ChartClick relies on this to
    // erase the marker at MarkerX, MarkerY.
    cv.SetPenMode(PenMode::NotXor);
    BufLine(*p_.BufBitmap, w_->KartWheel.CentreX, w_->KartWheel.CentreY, ex, ey);
    cv.SetPenMode(mode);
    cv.SetPenColor(colour);
}

void WheelMouse::ChartClick(int x, int y, bool down) {
    const TKart& k = w_->KartWheel;
    const long long d2 = SquaredDistance(x, y, k.CentreX, k.CentreY);
    if (d2 < kCentreZone) return;
    // A new marker starts only on the zodiac ring; an existing one follows the pointer anywhere
    // outside the centre zone.
    if (!MarkerDrawn && !OnZodiacRing(k, x, y)) return;
    if (MarkerDrawn) {
        MarkerLine(MarkerX, MarkerY);
        MarkerDrawn = false;
    }
    if (down) {
        const double d = std::sqrt(static_cast<double>(d2));
        // The line reaches at least R4. With R4 200 and the pointer at offset (60, 80), distance
        // 100, the end is at offset (120, 160).
        const double r = std::max(d, static_cast<double>(k.R4));
        const double dx = static_cast<double>(x) - k.CentreX,
                     dy = static_cast<double>(y) - k.CentreY;
        MarkerX = k.CentreX + static_cast<int>(RoundEven(dx * r / d));
        MarkerY = k.CentreY + static_cast<int>(RoundEven(dy * r / d));
        MarkerLine(MarkerX, MarkerY);
        MarkerDrawn = true;
        // dy is negated because ShowDegreeWindow expects y pointing up.
        ShowDegreeWindow(p_, dx, -dy);
    } else {
        if (ui::TForm* sab = Screen().FindForm("Sabian")) sab->Close();
        MarkerX = MarkerY = 0;
    }
    Show();
}

// --- Right click and the menus ----------------------------------------------------------------

void WheelMouse::PopupAt(TPopupMenu* menu, int x, int y) {
    if (!menu || !p_.Form1) return;
    // a script's command never waits on an open menu
    if (p_.Flags.LinkCommand) return;
    const QPoint at = p_.Form1->PaintBoxToScreen(x, y);
    menu->Popup(at.x(), at.y());
}

void WheelMouse::RightClick(int x, int y) {
    const std::string code = SpotCodeAt(x, y);
    shell::Services& svc = p_.Svc;
    // Star codes are "*n"; deep-sky codes are "**n".
    if (code.size() >= 2 && code[0] == '*') {
        const bool deep = code.size() >= 3 && code[1] == '*';
        const int n = StrToIntDef0(code.substr(deep ? 2 : 1));
        const auto& show = deep ? svc.IntDeepSkyText : svc.IntStarText;
        if (show)
            show(n);
        else
            Missing("Interp");
        return;
    }
    // A three-character code not starting with 'p' is a cusp, read as in DblClick.
    if (code.size() == 3 && code[0] != 'p') {
        ClickedIndex = StrToIntDef0(code.substr(0, 2)) + 26;
        PickInner = code[2] == '0';
        ChartMenuPopup();
        if (p_.Form1) PopupAt(p_.Form1->ChartMenu, x, y);
        return;
    }
    if (code.size() == 2) {
        ClickedIndex = StrToIntDef0(code);
        ChartZnakMenuPopup();
        if (p_.Form1) PopupAt(p_.Form1->ChartZnakMenu, x, y);
        return;
    }
    // Aspect codes use the row-aspect-column layout that ChartMenuPopup builds; the middle two
    // characters are skipped here.
    if (code.size() == 6) {
        if (DoubleAcross()) return;
        p_.Flags.InterpPoint = 0;
        if (svc.IntAspectText)
            svc.IntAspectText(StrToIntDef0(code.substr(0, 2)), StrToIntDef0(code.substr(4, 2)));
        else
            Missing("Interp");
        return;
    }
    const BodyPick pick = PickChartBody(*w_, p_.Flags.DoubleChart, p_.Flags.ExterrBody, x, y);
    // With nothing under the pointer, the chart settings window opens instead of a menu.
    if (pick.Point < 0) {
        if (p_.Form1) p_.Form1->OpenToolWindow("KartForm");
        return;
    }
    ClickedIndex = pick.Point;
    PickInner = pick.Inner;
    ChartMenuPopup();
    if (p_.Form1) PopupAt(p_.Form1->ChartMenu, x, y);
}

void WheelMouse::ChartMenuPopup() {
    ProgramState& s = p_.s;
    if (!p_.Form1) return;
    const KartOptions& o = p_.Own<shell::NatalSettings>().Get();
    const int i = ClickedIndex;
    // Only points 1..40 get this menu.
    if (i < 1 || i > 40) return;
    const bool inner = PickInner, helio = p_.Flags.HelioMode;
    const bool dbl = p_.Flags.DoubleChart && w_->KartSecondReady;
    const Wording words = WithNames(s, false, false);
    const auto name = [&](int n) { return PointName(s, n, helio, p_.Svc.BodyTableName); };

    if (TMenuItem* item = p_.Form1->NPlnName) {
        const double lon = PlacesOf(p_.Snapshot, !inner).LonSaved[i];
        item->SetCaption(name(i) + "  " + FormatZodiacDMS(words, lon * kRadToArcSec));
    }
    if (TMenuItem* vel = p_.Form1->Vel) {
        const bool hidden =
            !inner && dbl && p_.Snapshot.SecondChart.Method != ' ' && o.AspectingMode() != 'I';
        vel->setVisible(!hidden);
        const double v = PlacesOf(p_.Snapshot, !inner).Speed[i]; // radians a day
        std::string text;
        // Points past NExtra + 14 show their speed per minute, the daily value divided by 24 and
        // 60.
        if (i > p_.Snapshot.NExtra + 14)
            text = "V:" + Trim(FormatDMS(s, v / 24 / 60 * kRadToArcSec)) +
                   Lang(s, " в минуту"_cp, " / minute");
        else
            text = "V:" + Trim(FormatDMS(s, v * kRadToArcSec)) + Lang(s, " в день"_cp, " / day");
        // Points 1..10 also show a share of their maximum speed: v 0.1 with max 0.2 reads 50%.
        if (i >= 1 && i <= 10) {
            const double max = StrToAngle(MaxSpeedText(i));
            if (max > 0)
                text += "  (" + Trim(ShownNumber(s, 8, 1, std::fabs(v) / max * 100)) + "%)";
        }
        vel->SetCaption(text);
    }
    if (TMenuItem* table = p_.Form1->NTablAsp) table->setEnabled(AspTableAllowed(i, inner));
    if (TMenuItem* data = p_.Form1->NAstroData)
        data->setEnabled(inner && i <= p_.Snapshot.NExtra + 14);

    // The aspects of the point with the points shown and the cusps.
    for (int k = 1; k <= 9; ++k) {
        // All nine aspect items are cleared and hidden before refilling.
        AspCodes[k].clear();
        if (TMenuItem* a = p_.Form1->AspectItems[static_cast<std::size_t>(k)]) a->setVisible(false);
    }
    // A single chart always counts as mode 'I'.
    const char mode = dbl ? o.AspectingMode() : 'I';
    // Longitudes of the row and the column point: across the charts the row is inner.
    const ChartSnapshot& snap = p_.Snapshot;
    const PointArray& rowLon = mode == 'O' ? snap.Second.Lon : snap.First.Lon;
    const PointArray& colLon = mode == 'I' ? snap.First.Lon : snap.Second.Lon;
    const TRing& partnerRing = mode == 'I' ? w_->KartWheel.Inner : w_->KartWheel.Outer;
    int found = 0;
    // At most nine aspects are listed. j 1..26 are bodies; 27..38 are cusps shown by HouseShown(j
    // - 26), skipped in helio mode.
    for (int j = 1; j <= 38 && found < 9; ++j) {
        if (j <= 26) {
            if (j > w_->KartLastPln || w_->PointRow[j] == 0 || !FlagAt(o.Existing, j, true))
                continue;
            if (!FlagAt(partnerRing.ExistingFlags, j, true)) continue;
        } else {
            if (!o.HouseShown(j - 26) || helio) continue;
        }
        if ((i == 11 && j == 12) || (i == 12 && j == 11)) continue;
        // For the inner chart the clicked point is the row; for the outer chart it is the column.
        const int row = inner ? i : j, col = inner ? j : i;
        // In mode 'I', a point has no aspect with itself.
        if (mode == 'I' && row == col) continue;
        const int asp = snap.Aspects.AspMatrix[row][col];
        if (asp < 1 || asp > snap.Page->AspCount) continue;
        ++found;
        const AspDef& def = snap.Page->Asp[asp];
        // Row 3, aspect 1 and column 5 give "030105", which RightClick and NAspect read back.
        AspCodes[found] = IntToStrZ(row, 2) + IntToStrZ(asp, 2) + IntToStrZ(col, 2);
        double x = std::fabs(AngleToPlusPi(rowLon[row] - colLon[col]));
        // With OrbBox on, the caption shows the distance from the exact aspect angle instead of
        // the separation.
        if (o.OrbBox) x = std::fabs(AngleToPlusPi(def.AspAngle - x));
        const bool applying = snap.Aspects.AspApplying[row][col] != 0;
        const std::string aspName = AspectDisplayName(s, def.AspName);
        // ">x<" marks an applying aspect; "<x>" marks a separating one.
        const std::string caption = aspName + " " + name(row) + "-" + name(col) + "  " +
                                    (applying ? ">" : "<") + Trim(FormatDMS(s, x * kRadToArcSec)) +
                                    (applying ? "<" : ">");
        if (TMenuItem* a = p_.Form1->AspectItems[static_cast<std::size_t>(found)]) {
            a->SetCaption(caption);
            a->setVisible(true);
        }
    }

    if (TMenuItem* pic = p_.Form1->Npicture)
        pic->setEnabled(i < 15 && p_.Tech &&
                        p_.Tech->FindPictureFile("Planet" + std::to_string(i)));
    if (TMenuItem* movie = p_.Form1->MoonMovie) movie->setVisible(i == 2);
}

void WheelMouse::ChartZnakMenuPopup() {
    ProgramState& s = p_.s;
    if (!p_.Form1) return;
    SetVisible(p_.Form1->GeoNameLabel, false);
    if (ClickedIndex < 1 || ClickedIndex > 12) return;
    const bool english = s.EnglishMode;
    // The sign's name is read in English to look up its picture file, then the language flag is
    // restored.
    s.EnglishMode = true;
    const std::string sign = Trim(SignNameWord(s, ClickedIndex));
    s.EnglishMode = english;
    if (TMenuItem* pic = p_.Form1->N56) pic->setEnabled(p_.Tech && p_.Tech->FindPictureFile(sign));
}

void WheelMouse::NTablAspClick() {
    if (ClickedIndex >= 0) ShowAspTable(p_, ClickedIndex, PickInner);
}

void WheelMouse::NAspect(int k) {
    if (k < 1 || k > 9 || AspCodes[k].empty()) return;
    // When the charts are compared with a method, the exact-aspect window is not opened.
    if (MethodAcross()) return;
    if (auto* w = Screen().Ensure<TExctAsp>("ExctAsp")) w->ExctAspOpen(AspCodes[k]);
}

void WheelMouse::N57Click() {
    // InterpPoint is set before the service runs.
    p_.Flags.InterpPoint = ClickedIndex;
    if (p_.Svc.N57Click)
        p_.Svc.N57Click(ClickedIndex);
    else
        Missing("Interp");
}

void WheelMouse::NpictureClick() {
    // Real-time mode and dynamics stop before the picture window opens.
    p_.Flags.RealTimeMode = false;
    if (p_.Tech) p_.Tech->StopDynamics();
    if (p_.Form1) p_.Form1->OpenToolWindow("Picture");
}

void WheelMouse::MoonMovieClick() {
    p_.Flags.RealTimeMode = false;
    if (p_.Tech) p_.Tech->StopDynamics();
    if (p_.Svc.MoonMovie)
        p_.Svc.MoonMovie();
    else
        Missing("Picture");
}

void WheelMouse::NAstroDataClick() {
    if (p_.Svc.ShowPlanetInfo)
        p_.Svc.ShowPlanetInfo(ClickedIndex);
    else
        Missing("PlnForm");
}

void WheelMouse::N55Click() {
    if (p_.Svc.IntSignText)
        p_.Svc.IntSignText(ClickedIndex);
    else
        Missing("Interp");
}

void WheelMouse::N56Click() {
    NpictureClick();
}

// --- Registration -----------------------------------------------------------------------------

WheelMouse& RegisterWheelMouse(shell::Program& p, std::shared_ptr<NatalWheel> wheel) {
    // The handlers capture the WheelMouse by reference, so it must live as long as the screen's
    // handlers and menu actions.
    WheelMouse& m = p.Own<WheelMouse>(p, wheel);
    shell::ScreenHandler& screen = p.Svc.Screens['W'];
    screen.MouseMove = [&m](Shift sh, int x, int y) { m.MouseMove(sh, x, y); };
    screen.MouseDown = [&m](MouseButton b, Shift sh, int x, int y) { m.MouseDown(b, sh, x, y); };
    screen.MouseUp = [&m](MouseButton b, Shift sh, int x, int y) { m.MouseUp(b, sh, x, y); };
    screen.DblClick = [&m] { m.DblClick(); };
    screen.Held = [&m] { return m.Held(); };
    screen.MouseLost = [&m] { m.MouseLost(); };
    auto& act = p.Svc.MenuActions;
    act["NTablAsp"] = [&m] { m.NTablAspClick(); };
    // Menu actions "a1".."a9" open the matching aspect item's code.
    for (int k = 1; k <= 9; ++k) act["a" + std::to_string(k)] = [&m, k] { m.NAspect(k); };
    act["N57"] = [&m] { m.N57Click(); };
    act["Npicture"] = [&m] { m.NpictureClick(); };
    act["MoonMovie"] = [&m] { m.MoonMovieClick(); };
    act["NAstroData"] = [&m] { m.NAstroDataClick(); };
    act["N55"] = [&m] { m.N55Click(); };
    act["N56"] = [&m] { m.N56Click(); };
    // The name and speed items only carry captions, so clicking them does nothing.
    act["NPlnName"] = [] {};
    act["Vel"] = [] {};
    return m;
}

} // namespace qor::chart
