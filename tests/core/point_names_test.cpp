// Point names in words and the guard that keeps the whole chart across a search.
#include "core/PointNames.h"

#include "core/ContextStack.h"
#include "core/Text.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Extra bodies are looked up through the table with 57 added to the point number, so point 15 asks
// for record 72; point 17 follows the two extra bodies and takes the active part's name.
TEST(PointNames, WordsForBodiesPartsExtraBodiesAndCusps) {
    ProgramState s;
    s.NExtra = 2;
    s.ParsCount = 1;
    s.ParsActive = {"\"Test\"", "S;Spirit;H1+[Sun-Lun]"};
    s.ParsGlyphs[1] = 'S';
    // Only record 72 has a name, padded with spaces to show that PointName trims it; an empty
    // result falls back to the built-in body name.
    const auto table = [](int record) { return record == 15 + 57 ? std::string("  Ceres  ") : ""; };
    s.GlyphNames = true;
    s.ShortNames = true;
    s.EnglishMode = true;
    EXPECT_EQ(PointName(s, 1, false, table), "Sun");
    EXPECT_EQ(PointName(s, 1, true, table), "Earth");
    EXPECT_EQ(PointName(s, 2, false, table), "Moon");
    EXPECT_EQ(PointName(s, 15, false, table), "Ceres");
    // The expected name is BodyName with glyph names off, trimmed; the flag is set back at once so
    // the check on the caller's flags below still means something.
    EXPECT_EQ(PointName(s, 16, false, table), Trim(([&] {
                  s.GlyphNames = false;
                  const std::string n = BodyName(s, 16);
                  s.GlyphNames = true;
                  return n;
              })()));
    EXPECT_EQ(PointName(s, 17, false, table), "Spirit");
    EXPECT_EQ(PointName(s, 27, false, table), "Ascendant");
    EXPECT_EQ(PointName(s, 30, false, table), "Imum Coeli");
    EXPECT_EQ(PointName(s, 29, false, table), "Cusp of the 3rd house");
    EXPECT_TRUE(s.GlyphNames); // the caller's flags stay
    EXPECT_TRUE(s.ShortNames);
    s.EnglishMode = false;
    // With EnglishMode off the names come out in Russian, and no table is passed.
    EXPECT_EQ(PointName(s, 1, false), "Солнце"_cp);
    EXPECT_EQ(PointName(s, 36, false), "Медиум Цели"_cp);
}

TEST(ChartStateGuardTest, PutsBackPointsTimeStepAndCalendarOnEveryWayOut) {
    AstroDat s;
    s.ChartYear = 1990;
    s.PlanetLon[3] = 1.25;
    s.PlanetSpeed[3] = -0.01;
    s.Bodies[4][13] = 2.5;
    s.ChartJD = 2447000.5;
    s.SiderealTimeSec = 1234.5;
    s.StepCalendar = {true, false};
    s.MonthDays[2] = 28;
    s.ParsTrace = "kept";
    // A full copy is kept, so every restored field can be compared with its value before the
    // guard.
    const AstroDat before = s;
    try {
        ChartStateGuard keep(s);
        s.ChartYear = 2024;
        s.PlanetLon[3] = 0;
        s.PlanetSpeed[3] = 0.02;
        s.Bodies[4][13] = 0;
        s.ChartJD = 0;
        s.SiderealTimeSec = 0;
        s.StepCalendar = {false, true};
        s.MonthDays[2] = 29;
        s.ParsTrace.clear();
        // Leaving the scope by an exception checks that the guard's destructor restores the state
        // on that path too, not only on a normal return.
        throw 1;
    } catch (int) {}
    EXPECT_EQ(s.ChartYear, 1990);
    EXPECT_EQ(s.PlanetLon, before.PlanetLon);
    EXPECT_EQ(s.PlanetSpeed, before.PlanetSpeed);
    EXPECT_EQ(s.Bodies, before.Bodies);
    EXPECT_EQ(s.ChartJD, before.ChartJD);
    EXPECT_EQ(s.SiderealTimeSec, before.SiderealTimeSec);
    EXPECT_TRUE(s.StepCalendar.LeapYear);
    EXPECT_FALSE(s.StepCalendar.Gregorian);
    EXPECT_EQ(s.MonthDays, before.MonthDays);
    EXPECT_EQ(s.ParsTrace, "kept");
    EXPECT_EQ(s.ContextDepth, 0);
}

} // namespace
} // namespace qor
