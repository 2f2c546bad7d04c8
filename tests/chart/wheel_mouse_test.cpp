// The mouse on the wheel, on the geometry alone and on a drawn wheel without the main window:
// the hit tests, the time steps of the drags, the body pick, the degree marker and the
// protractor, and pointers far away or at the centre.
#include "WheelScreenFixture.h"

#include "chart/ChartWindows.h"
#include "chart/SabGrad.h"
#include "chart/WheelMouse.h"
#include "core/AstroMath.h"
#include "core/DegreeTexts.h"

#include <cmath>
#include <limits>

namespace qor::chart {
namespace {

using ui::MouseButton;
using ui::ssAlt;
using ui::ssCtrl;
using ui::ssLeft;
using ui::ssShift;

// Only the centre (500, 400) and the four radii are set; every other field keeps its default, and
// the hit tests below read nothing else.
TKart Wheel(int r1, int r2, int r3, int r4) {
    TKart k;
    k.CentreX = 500;
    k.CentreY = 400;
    k.R1 = r1, k.R2 = r2, k.R3 = r3, k.R4 = r4;
    return k;
}

// For R4 = 499 the zodiac rim reaches 999 either side of R4^2 in squared distance but not 1000;
// for R4 = 3 the cases expect d2 = 10 to count and d2 = 8 not to.
TEST(WheelHitTest, RingsByTheSquaredDistance) {
    struct Case {
        int r4, dx, dy;
        bool onRim;
        const char* what;
    };
    // R4 = 499: R4^2 = 249001
    const Case cases[] = {
        {499, 499, 0, true, "d2 = R4^2"},         {499, 500, 0, true, "d2 = R4^2 + 999"},
        {499, 129, 481, true, "d2 = R4^2 - 999"}, {499, 500, 1, false, "d2 = R4^2 + 1000"},
        {499, 0, 0, false, "the centre"},         {3, 2, 2, false, "d2 = 8 < 10 beside a tiny rim"},
        {3, 3, 1, true, "d2 = 10 on a tiny rim"},
    };
    for (const Case& c : cases) {
        const TKart k = Wheel(100, 200, 300, c.r4);
        // Screen y grows downward, so dy is subtracted to count upward from the centre.
        EXPECT_EQ(OnZodiacRing(k, k.CentreX + c.dx, k.CentreY - c.dy), c.onRim) << c.what;
        // The same offset turned a quarter turn, (dx, dy) to (-dy, dx), keeps the squared
        // distance, so each case must give the same answer in a second direction.
        EXPECT_EQ(OnZodiacRing(k, k.CentreX - c.dy, k.CentreY + c.dx), c.onRim) << c.what;
    }
    // the house ring: R2 always, R3 only in a double chart; the ring a drag begins on
    const TKart k = Wheel(100, 200, 300, 400);
    struct Ring {
        int r;
        bool dbl;
        bool onHouse;
        int ring;
    };
    // R2 is the house ring in either chart and RingAt gives 1 there; R3 counts, as ring 2, only
    // when the chart is double; 250 lies between the rings and 0 is the centre, both ring 0.
    const Ring rings[] = {{200, false, true, 1}, {200, true, true, 1},  {300, false, false, 0},
                          {300, true, true, 2},  {250, true, false, 0}, {0, true, false, 0}};
    for (const Ring& r : rings) {
        // Each radius is probed straight below the centre for OnHouseRing and straight left of it
        // for RingAt.
        EXPECT_EQ(OnHouseRing(k, r.dbl, k.CentreX, k.CentreY + r.r), r.onHouse) << r.r;
        EXPECT_EQ(RingAt(k, r.dbl, k.CentreX - r.r, k.CentreY), r.ring) << r.r;
    }
    // far points cannot overflow; the centre has no direction
    for (const int far : {100000000, -100000000, std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min()}) {
        // Adding the centre to int limits would leave the int range, yet the calls must still
        // answer false.
        EXPECT_FALSE(OnZodiacRing(k, far, far));
        // ~far is -far - 1, so for far = INT_MAX this probes INT_MIN on the y axis.
        EXPECT_FALSE(OnHouseRing(k, true, far, ~far)); // the far opposite corner
        // Even a point at the int limits still has a direction.
        EXPECT_TRUE(PointerAngle(k, far, far).has_value());
    }
    EXPECT_FALSE(PointerAngle(k, k.CentreX, k.CentreY));
    // An offset of (1, -2), d2 = 5, is still too close to the centre to give a direction.
    EXPECT_FALSE(PointerAngle(k, k.CentreX + 1, k.CentreY - 2));
    // Angles run anticlockwise from the right with y taken upward, so straight up is pi/2 and
    // straight down 3 pi/2, within [0, 2 pi).
    EXPECT_NEAR(*PointerAngle(k, k.CentreX, k.CentreY - 50), kPi / 2, 1e-12); // up
    EXPECT_NEAR(*PointerAngle(k, k.CentreX, k.CentreY + 50), 3 * kPi / 2, 1e-12);
}

// A clockwise turn (the angle falls) gives positive seconds: pi/2 rad is 324000 arc seconds, and
// 324000 / 15 = 21600 s. Twenty degrees is 72000 / 15 = 4800 s, and the wrap takes the short way
// across 0. With Shift, Ctrl or Alt a turn below 0.1 rad gives nullopt, and a 0.2 rad turn moves a
// single step of 1, 60 or 3600 s.
TEST(WheelDrag, RingStepsAreFifteenArcSecondsOfTurnASecond) {
    const double deg = kDegToRad;
    struct Case {
        double last, now;
        unsigned shift;
        std::optional<long long> seconds;
        const char* what;
    };
    const Case cases[] = {
        {kPi / 2, 0, 0, 21600, "a quarter turn clockwise"},
        {0, kPi / 2, 0, -21600, "a quarter turn anticlockwise"},
        {10 * deg, 350 * deg, 0, 4800, "20 degrees clockwise across the seam"},
        {350 * deg, 10 * deg, 0, -4800, "20 degrees anticlockwise across the seam"},
        {kPi, kPi, 0, 0, "no turn"},
        {1.0, 0.95, ssShift, std::nullopt, "Shift: under 0.1 rad waits"},
        {1.0, 0.8, ssShift, 1, "Shift: one second"},
        {0.8, 1.0, ssShift, -1, "Shift: back one second"},
        {1.0, 0.8, ssCtrl, 60, "Ctrl: a minute"},
        {0.05, 6.2, ssAlt, 3600, "Alt: an hour, across the seam"},
        {0.05, 6.25, ssAlt, std::nullopt, "Alt: 0.083 rad across the seam waits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RingDragSeconds(c.last, c.now, c.shift), c.seconds) << c.what;
}

TEST(WheelDrag, BodyStepsAreGuardedAndClamped) {
    const double sun = 0.0172; // about a degree a day
    struct Case {
        double target, body, speed;
        std::optional<long long> seconds;
        const char* what;
    };
    const double arcmin = 60 * kArcsecToRad;
    const Case cases[] = {
        {1.0172, 1.0, sun, 86400, "a day ahead"},
        {0.9828, 1.0, sun, -86400, "a day back"},
        {0.9828, 1.0, -sun, 86400, "retrograde: a day ahead"},
        {1.0 + 0.9 * arcmin, 1.0, sun, std::nullopt, "within an arc-minute"},
        {0.1, 2 * kPi - 0.1, sun, 1004651, "across 0 Aries the short way"},
        {1.0, 0.0, 0.0, std::nullopt, "a body that stands"},
        {1.0, 0.0, 5e-8, std::nullopt, "slower than the drag follows"},
        {1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), std::nullopt, "no speed at all"},
        {1.0, 0.0, 7e-5, kMaxDragStep, "a slow heliocentric body: a year at most"},
        {-1.0, 0.0, 7e-5, -kMaxDragStep, "and back"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BodyDragSeconds(c.target, c.body, c.speed), c.seconds) << c.what;
}

TEST(WheelDrag, StepsStayWithinTheDatesAFieldCanHold) {
    AstroDat s;
    s.ChartYear = 9999, s.ChartMonth = 12, s.ChartDay = 31;
    s.ChartHour = 23, s.ChartMinute = 0, s.ChartSecond = 0;
    // Only 3599 s of the hour remain at 9999-12-31 23:00:00, so the forward step ends at 23:59:59;
    // a step back is not cut.
    EXPECT_EQ(StepWithinServedDates(s, kMaxDragStep), 3599);
    EXPECT_EQ(StepWithinServedDates(s, -kMaxDragStep), -kMaxDragStep);
    s.ChartYear = -9998, s.ChartMonth = 1, s.ChartDay = 1, s.ChartHour = 0;
    // At 00:00 on the first day of year -9998 no step back is left, while a day forward passes
    // whole.
    EXPECT_EQ(StepWithinServedDates(s, -86400), 0);
    EXPECT_EQ(StepWithinServedDates(s, 86400), 86400);
    // Only the year changes, so this is the first moment of 2024, far from both limits.
    s.ChartYear = 2024;
    EXPECT_EQ(StepWithinServedDates(s, -kMaxDragStep), -kMaxDragStep);
}

TEST(WheelPick, TheLowerPointAndTheInnerChartWin) {
    NatalWheel w;
    w.KartFirstPln = 1;
    w.KartLastPln = 14;
    w.KartSecondReady = true;
    // Every point from 1 to 14 gets a row of its own.
    for (int i = 1; i <= 14; ++i) w.PointRow[i] = static_cast<uint8_t>(i);
    TRing& in = w.KartWheel.Inner;
    TRing& out = w.KartWheel.Outer;
    // Both rings share the same existing-point flags.
    in.ExistingFlags = out.ExistingFlags = DefaultPointFlags(true);
    // The last two numbers of an entry are the label centre: point 5 at (100, 100), point 3 at
    // (103, 101), outer point 1 at (101, 100).
    in.Entries[5] = {0, 0, 100, 100};
    in.Entries[3] = {0, 0, 103, 101};
    out.Entries[1] = {0, 0, 101, 100};
    out.Entries[7] = {0, 0, 300, 300};
    struct Case {
        int x, y;
        bool dbl;
        int exterr;
        int point;
        bool inner;
        const char* what;
    };
    // At (101, 100) the outer label 1 is exact, yet inner point 3 at d2 = 5 wins over inner point
    // 5 at d2 = 1. From (96, 100) point 5 is at d2 = 16 and point 3 at d2 = 50. Excluding point 3
    // through the last argument leaves point 5.
    const Case cases[] = {
        {101, 100, true, 0, 3, true, "two inner labels: the lower point; inner before outer"},
        {96, 100, false, 0, 5, true, "only the fifth within reach"},
        {101, 100, true, 3, 5, true, "the observer's planet is no label"},
        {300, 302, true, 0, 7, false, "an outer label"},
        {300, 302, false, 0, -1, true, "no outer labels in a single chart"},
        {106, 106, true, 0, -1, true, "d2 = 33 is off the label"},
        {100000000, -100000000, true, 0, -1, true, "far away"},
    };
    for (const Case& c : cases) {
        const BodyPick pick = PickChartBody(w, c.dbl, c.exterr, c.x, c.y);
        EXPECT_EQ(pick.Point, c.point) << c.what;
        // A miss returns -1, and the ring flag is checked only when a point was found.
        if (pick.Point > 0) {
            EXPECT_EQ(pick.Inner, c.inner) << c.what;
        }
    }
    // the offset from the label's centre, and the label's own offset counts
    in.Offsets[3] = {4, -2};
    // The offset moves the centre of label 3 to (107, 99), so a pointer at (108, 99) gives DX 1
    // and DY 0 from that moved centre.
    const BodyPick moved = PickChartBody(w, false, 0, 108, 99);
    EXPECT_EQ(moved.Point, 3);
    EXPECT_EQ(moved.DX, 1);
    EXPECT_EQ(moved.DY, 0);
}

class WheelMouseTest : public WheelScreenTest {
protected:
    void SetUp() override {
        WheelScreenTest::SetUp();
        // The degree window is registered before the first draw, so its state can show the degree
        // a marker points at.
        RegisterDegreeWindow(*p, wheel);
        Draw();
        mouse = p->Find<WheelMouse>();
        ASSERT_NE(mouse, nullptr);
        ASSERT_TRUE(mouse->Active());
    }
    void TearDown() override {
        // A Sabian form is deleted if a test left one open, so none outlives the fixture.
        if (ui::TForm* sab = ui::Screen().FindForm("Sabian")) delete sab;
        WheelScreenTest::TearDown();
    }
    // A deep copy of the buffer, so a snapshot keeps its pixels while later drawing goes on.
    QImage Image() const { return p->BufBitmap->image().copy(); }
    WheelMouse* mouse = nullptr;
};

// Every pair of direction and start angle is tried, and the pointer is placed on R4 through
// ScreenAngle. Each click must draw a marker naming the degree of that longitude. The second call
// must restore the image pixel for pixel.
TEST_F(WheelMouseTest, TheMarkerErasesItselfAndShowsTheDegreeUnderThePointer) {
    const QImage before = Image();
    for (const bool counterClock : {true, false})
        for (const double startDeg : {0.0, 97.25, 210.0, 333.3}) {
            wheel->KartCounterClock = counterClock;
            wheel->KartStartAngle = startDeg * kDegToRad;
            // Each longitude sits half a degree past a whole degree, away from the boundary
            // between two degrees.
            for (const double lonDeg : {0.5, 45.5, 123.5, 181.5, 270.5, 359.5}) {
                const double lon = lonDeg * kDegToRad;
                const QPoint at = wheel->PointAt(wheel->KartWheel.R4, wheel->ScreenAngle(lon));
                mouse->ChartClick(at.x(), at.y(), true);
                ASSERT_TRUE(mouse->MarkerDrawn);
                EXPECT_NE(Image(), before);
                EXPECT_EQ(p->Own<DegreeWindowState>().LastDegree, DegreeOfLongitude(lon))
                    << lonDeg << " start " << startDeg << " ccw " << counterClock;
                mouse->ChartClick(at.x(), at.y(), false);
                EXPECT_FALSE(mouse->MarkerDrawn);
                EXPECT_EQ(Image(), before) << lonDeg;
            }
        }
    // inside the rim no marker begins; the centre gives no direction
    const TKart& k = wheel->KartWheel;
    // R2 lies inside the zodiac rim, so no marker begins there.
    mouse->ChartClick(k.CentreX + k.R2, k.CentreY, true);
    mouse->ChartClick(k.CentreX, k.CentreY, true);
    EXPECT_FALSE(mouse->MarkerDrawn);
    EXPECT_EQ(Image(), before);
}

TEST_F(WheelMouseTest, TheProtractorHoldsTheChartUntilTheRelease) {
    const TKart& k = wheel->KartWheel;
    const QImage before = Image();
    const auto& screen = p->Svc.Screens['W'];
    // on an aspect-free spot of the disc
    int x = k.CentreX + k.R1 / 3, y = k.CentreY + k.R1 / 5;
    // The spot must carry no code, so the press starts the protractor and nothing else.
    ASSERT_TRUE(mouse->SpotCodeAt(x, y).empty());
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    EXPECT_TRUE(mouse->ChartHold);
    EXPECT_TRUE(screen.Held());
    EXPECT_NE(Image(), before);
    const QImage held = Image();
    screen.MouseMove(ssLeft, x + 20, y); // the protractor stays while the button is held
    EXPECT_EQ(Image(), held);
    screen.MouseUp(MouseButton::Left, 0, x + 20, y);
    EXPECT_FALSE(mouse->ChartHold);
    EXPECT_FALSE(screen.Held());
    EXPECT_EQ(Image(), before); // redrawn without it
    // a release that never came: the next move without the button ends the hold
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    ASSERT_TRUE(screen.Held());
    // A move whose shift state has no button bit ends a hold whose release was missed.
    screen.MouseMove(0, x, y);
    EXPECT_FALSE(screen.Held());
    // and so does a release on another screen
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    ASSERT_TRUE(screen.Held());
    // Losing the mouse to another screen ends the hold as well.
    screen.MouseLost();
    EXPECT_FALSE(screen.Held());
}

TEST_F(WheelMouseTest, NothingActsWithoutTheBoxOrOnAnotherScreen) {
    const TKart& k = wheel->KartWheel;
    const auto& screen = p->Svc.Screens['W'];
    const int x = k.CentreX + k.R1 / 3, y = k.CentreY + k.R1 / 5;
    // With the wheel box unchecked, or with a screen mode other than 'W', a press starts no hold.
    kart->WheelBox->SetChecked(false);
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    EXPECT_FALSE(screen.Held());
    kart->WheelBox->SetChecked(true);
    p->Flags.ScreenMode = 'V';
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    EXPECT_FALSE(screen.Held());
    p->Flags.ScreenMode = 'W';
    screen.MouseDown(MouseButton::Left, ssLeft, x, y);
    EXPECT_TRUE(screen.Held());
    // The release leaves no hold behind for the teardown.
    screen.MouseUp(MouseButton::Left, 0, x, y);
}

TEST_F(WheelMouseTest, FarPointsAndTheCentreChangeNothing) {
    const AstroDat before = p->s;
    const QImage image = Image();
    const TKart& k = wheel->KartWheel;
    const auto& screen = p->Svc.Screens['W'];
    const std::pair<int, int> points[] = {
        {100000000, 100000000},
        {-100000000, 100000000},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {k.CentreX, k.CentreY}};
    for (const auto& [x, y] : points) {
        // Each far point and the centre get the whole round of move, press, drag, release, double
        // click and right release, once with no modifier and once each with Shift, Ctrl and Alt.
        for (const unsigned sh : {0u, unsigned(ssShift), unsigned(ssCtrl), unsigned(ssAlt)}) {
            screen.MouseMove(sh, x, y);
            screen.MouseDown(MouseButton::Left, sh | ssLeft, x, y);
            screen.MouseMove(sh | ssLeft, x, y);
            screen.MouseMove(sh | ssLeft, -x / 2, y / 3);
            screen.MouseUp(MouseButton::Left, sh, x, y);
            screen.DblClick();
            screen.MouseUp(MouseButton::Right, sh, x, y);
        }
        EXPECT_FALSE(screen.Held());
        EXPECT_FALSE(mouse->MarkerDrawn);
    }
    // Year, hour and second are checked, and together with the image they show that no drag step
    // reached the chart moment.
    EXPECT_EQ(p->s.ChartYear, before.ChartYear);
    EXPECT_EQ(p->s.ChartHour, before.ChartHour);
    EXPECT_EQ(p->s.ChartSecond, before.ChartSecond);
    EXPECT_EQ(Image(), image);
}

} // namespace
} // namespace qor::chart
