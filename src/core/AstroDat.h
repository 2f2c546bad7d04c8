// The chart's computation state: the current chart moment and place, the calendar state of the
// last Julian-day conversion, the time step, the planet series and the minor bodies' orbits,
// the chart points, the context stack, the birth records and the second chart, and the Arabic
// parts' state. The words the program shows (Wording.h), the status line (StatusLine.h), the
// message texts (MessageTexts.h) and the sound switch (Sound.h) are parts of their own; the
// program's one state is all of them together (ProgramState.h). Tests make their own.
//
// A routine that computes takes this part alone, so it cannot reach the language or the status
// line; what it has to tell the user it tells as a ChartNotice, which the program words.
#pragma once

#include "core/ChartMoment.h"
#include "core/ChartState.h"
#include "core/Files.h"
#include "core/PlanetSeries.h"
#include "core/UserReport.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qor {

class OrbitCache; // PerturbedOrbit.h

constexpr int kContextStackDepth = 6;

// The calendar of the chart moment as the time step found it (later date conversions change
// GregorianCal and ChartLeapYear; the astronomical data window shows these).
struct TimeStepCalendar {
    bool LeapYear = false;
    bool Gregorian = true;
};

struct ContextSlot {
    ChartMoment context;
    int february = 28;
};

// What the computation has to tell the user, as a fact: the program's state words it and puts
// it on the status line (ProgramState); a bare chart state tells no one.
struct ChartNotice {
    enum Kind {
        InternalError,      // the context stack over- or underflowed
        UnknownHouseSystem, // the default system taken instead
        HighLatitudeHouses, // `houseSystem` does not work beyond 65° of latitude
        SunArcsMissing,     // the Sun does not rise or set: houses by Porphyry
        PlutoUnavailable,   // no place of Pluto at the chart moment
        PartFormulaError,   // an Arabic part's `formula` could not be evaluated
    };
    ChartNotice(Kind k, int system = 0, std::string partFormula = {})
        : kind(k), houseSystem(system), formula(std::move(partFormula)) {}
    Kind kind;
    int houseSystem;
    std::string formula;
};

// The chart's moment and place (ChartYear .. ChartLong) are its ChartMoment base.
struct AstroDat : ChartMoment, ChartPoints {
    ChartMoment& Moment() { return *this; }
    const ChartMoment& Moment() const { return *this; }

    // Tells what the computation has to say (nothing here; the program's state words it).
    virtual void TellChartNotice(const ChartNotice& notice) { (void)notice; }

    bool UseLightTime = true;

    // Calendar state of the last Julian-day conversion (and of the year steppers).
    bool GregorianCal = true;
    bool ChartLeapYear = false;
    int ChartWeekDay = 0; // 0 = Sunday
    std::array<int, 13> MonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // The time step of the chart (CalcAstroTime, CalcTimeScales); angles in radians.
    double ChartJD = 2451545.0;           // Julian day (UT) of the chart moment
    double ChartT = 0;                    // centuries from J2000.0 of dynamical time (TT)
    double DeltaTSec = 0;                 // TT − UT, seconds
    double UtHours = 12;                  // universal time in hours, not reduced to 0..24
    double NutPsi = 0;                    // nutation in longitude
    double NutEps = 0;                    // nutation in obliquity
    double EpsMean = 0.40909280420293637; // mean obliquity (J2000 until the first time step);
                                          // the true one is EpsMean + NutEps
    double SinEps = 0.39777715572793088, CosEps = 0.91748206215761929; // of the true obliquity
    double SiderealTimeSec = 0; // local apparent sidereal time, seconds of time in [0, 86400)
    TimeStepCalendar StepCalendar;

    // The planet series, loaded once at start-up (LoadPlanetSeries).
    PlanetSeries Planets;
    // The minor bodies' orbits integrated on them so far (PerturbedOrbit.h, OrbitsOf).
    std::shared_ptr<OrbitCache> Orbits;

    // The observer on the Earth ellipsoid (set by ObserverGeocentric).
    double GeocLat = 0;
    double GeocRadius = 1.0; // equatorial radii

    // The context stack.
    std::array<ContextSlot, kContextStackDepth> ContextStack{};
    int ContextDepth = 0;

    // Where the data files are, and where the user hears of things: here because the
    // computation loads its data files (the planet series, the tables) through them.
    fs::path ProgramFolder;
    UserReport* Report = nullptr; // none: nothing is reported

    // The two charts' data and the second chart of a double chart (ChartRecords.h,
    // Directions.h).
    DatRec DatRec1{}, DatRec2{}, DatRecStart{}, DatRec1Applied{}, DatRec2Applied{};
    std::string DateShort1, DateShort2;
    char DynMethod = ' ';  // method of the second chart: blank transit or synastry
    char DynMethod2 = ' '; // the method kept with the other data set
    double DirCoef = 1.0;  // coefficient of directions and progressions
    double DirAge = 0;     // days from the birth to the event
    double DirAge2 = 0;
    PointArray PlanetLonBck{}, PlanetLatBck{}, PlanetSpeedBck{}, PlanetLonSavedBck{};
    double SiderealTimeSecBck = 0;
    // The moment (Julian day, UT) of the return the second chart shows: the solar, lunar or
    // phase return found from the moment typed; 0 for the other methods.
    double ReturnJDBck = 0;
    // the second chart's Chiron is placed by an ellipse alone (ChironTable.h)
    bool ChironApproximateBck = false;

    // Arabic parts (Parses.h): the active list (line 0 the page name in double quotes, then
    // the part lines), their glyphs and whether each formula gave a value; the last result,
    // its calculation trace and the unknown-code mark of the evaluator.
    std::vector<std::string> ParsActive;
    // The ruling body of each sign 1..12 (0: none) from the rulership table of the dignities,
    // for the "D" terms of the formulas; the classical rulers until the settings say more.
    std::array<int, 13> SignRuler = {0, 5, 4, 3, 2, 1, 3, 4, 5, 6, 7, 7, 6};
    std::array<char, 10> ParsGlyphs{};
    std::array<bool, 10> ParsValid{};
    double ParsResult = 0;
    std::string ParsTrace;
    bool ParsError = false;

    fs::path DataPath(std::string_view programName) const {
        return ResolvePath(ProgramFolder, programName);
    }
};

// The report of the state, or one that reports nowhere.
UserReport& ReportOf(const AstroDat& s);

// The file a program name ("Wrk\Tab2026.wrk") stands for, as a message names it: its whole
// path under the program folder, in code page 1251 (the program name when the path has a
// character the code page lacks).
std::string ShownFilePath(const AstroDat& s, std::string_view programName);

// Reports a failed file operation (the system's text for the error, ": ", the file name) as a
// warning and returns true; returns false and says nothing for error 0. (The form that takes an
// IoResult, which words a read-only file, is ProgramState's.)
bool IOCheck(const AstroDat& s, int error, const std::string& fileName);

} // namespace qor
