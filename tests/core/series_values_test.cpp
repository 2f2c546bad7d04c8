// The series' results at many moments against values stored from an earlier, plainer
// evaluation: every planet record (place and rates), Pluto's theory and the Moon (place and
// rates, and again 0.005 day later as the true node takes it). Every value must have the
// stored bits, except the planets summed for a chart: they may round differently, never by
// more than a rounding's worth, 1e-12 rad in a place. (The ephemeris files take the chart's
// path, not these values: their own fingerprints guard them.)
//
// The stored values are rewritten with QOR_WRITE_SERIES_VALUES=1 in the environment, only
// after a change that is meant to alter results, and the reason goes into the commit.
#include "core/AstroMath.h"
#include "core/Ephemeris.h"
#include "core/Planets.h"
#include "support/SourceDirs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

// 1600..2200 in 96 uneven steps, then dates far from J2000 where the powers of τ weigh most:
// 44 BC, AD 1000, 1200 and 2500.
std::vector<double> Moments() {
    std::vector<double> t;
    for (int k = 0; k < 96; ++k) t.push_back(-4.0 + k * 0.0631579 + (k * 37 % 11) * 0.000713);
    for (double far : {-20.4384, -10.0, -8.0, 5.0}) t.push_back(far);
    return t;
}

// What one moment gives, in a fixed order, with the unit each value is held to.
enum Unit { kRad, kAu, kKm, kRadRate, kAuRate, kKmRate };

struct Value {
    double v;
    Unit unit;
    std::string what;
};

std::vector<Value> ValuesAt(const PlanetSeries& series, double T, SeriesFit fit) {
    std::vector<Value> out;
    const auto planet = [&](const std::string& name, const Spherical& p, const Spherical& r) {
        out.push_back({p.lon, kRad, name + " lon"});
        out.push_back({p.lat, kRad, name + " lat"});
        out.push_back({p.r, kAu, name + " r"});
        out.push_back({r.lon, kRadRate, name + " lon rate"});
        out.push_back({r.lat, kRadRate, name + " lat rate"});
        out.push_back({r.r, kAuRate, name + " r rate"});
    };
    for (int i = 0; i < kPlanetSeriesBodies; ++i) {
        Spherical rate;
        const Spherical p = PlanetPositionVsopRate(series, i, T, rate, fit);
        planet("record " + std::to_string(i), p, rate);
    }
    Spherical plutoRate;
    const Spherical pluto = PlutoPositionRate(T, plutoRate);
    planet("Pluto", pluto, plutoRate);
    const auto moon = [&](const std::string& name, double t) {
        MoonPos rate;
        const MoonPos m = MoonPositionRate(t, rate);
        out.push_back({m.lon, kRad, name + " lon"});
        out.push_back({m.lat, kRad, name + " lat"});
        out.push_back({m.distKm, kKm, name + " distance"});
        out.push_back({rate.lon, kRadRate, name + " lon rate"});
        out.push_back({rate.lat, kRadRate, name + " lat rate"});
        out.push_back({rate.distKm, kKmRate, name + " distance rate"});
    };
    moon("Moon", T);
    moon("Moon later", T + 0.005 / 36525.0);
    return out;
}

// The allowance of each unit.
// - Places: 1e-12 rad. A radius turns a direction by dR/Δ at most, so 1e-12 AU (Δ >= 0.25
//   AU for a planet); the Moon's distance by its horizontal parallax, 6378 km/Δ², so 1e-6 km
//   moves it by 4e-14 rad.
// - Rates (per Julian century): a chart shows them per day, so 1e-12 rad per day is 3.65e-8
//   rad per century; the same for AU and, scaled as the distance, for km.
double Allowance(Unit u) {
    switch (u) {
    case kRad:
        return 1e-12;
    case kAu:
        return 1e-12;
    case kKm:
        return 1e-6;
    case kRadRate:
    case kAuRate:
        return 36525 * 1e-12;
    case kKmRate:
        return 36525 * 1e-6;
    }
    return 0;
}

std::string Hex(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

class SeriesValues : public ::testing::TestWithParam<SeriesFit> {};

TEST_P(SeriesValues, EveryBodyAtEveryMomentAsStored) {
    const SeriesFit fit = GetParam();
    ProgramState s;
    s.ProgramFolder = fs::path(qor::test::SourceDir()) / "data";
    for (int i = 0; i < kPlanetSeriesBodies; ++i) ASSERT_TRUE(LoadPlanetTerms(s, i).ok);

    const std::vector<double> moments = Moments();
    const fs::path stored = fs::path(qor::test::FixturesDir()) / "series_values.txt";
    if (std::getenv("QOR_WRITE_SERIES_VALUES")) {
        std::ofstream out(stored, std::ios::binary);
        for (double T : moments) {
            out << Hex(T);
            for (const Value& v : ValuesAt(s.Planets, T, SeriesFit::Exact))
                out << ' ' << Hex(v.v);
            out << '\n';
        }
        GTEST_SKIP() << "values written to " << stored;
    }
    std::ifstream in(stored, std::ios::binary);
    ASSERT_TRUE(in) << stored;
    int lines = 0, failures = 0;
    double worst[kKmRate + 1] = {}; // the largest difference in each unit, for the log
    for (std::string line; std::getline(in, line); ++lines) {
        std::istringstream words(line);
        std::vector<double> before;
        for (std::string w; words >> w;) before.push_back(std::strtod(w.c_str(), nullptr));
        ASSERT_LT(lines, static_cast<int>(moments.size()));
        ASSERT_FALSE(before.empty());
        const double T = moments[lines];
        ASSERT_EQ(before[0], T) << "line " << lines + 1;
        const std::vector<Value> now = ValuesAt(s.Planets, T, fit);
        ASSERT_EQ(before.size(), now.size() + 1) << "line " << lines + 1;
        for (std::size_t j = 0; j < now.size(); ++j) {
            double d = std::fabs(now[j].v - before[j + 1]);
            if (now[j].unit == kRad && now[j].what.find("lon") != std::string::npos)
                d = std::fabs(AngleFromMinusPi(now[j].v - before[j + 1]));
            worst[now[j].unit] = std::max(worst[now[j].unit], d);
            const bool planet = now[j].what.rfind("record", 0) == 0;
            const double allowed = planet && fit == SeriesFit::Chart ? Allowance(now[j].unit) : 0;
            if (d <= allowed || ++failures > 10) continue;
            ADD_FAILURE() << now[j].what << " at T " << T << ": " << now[j].v << " was "
                          << before[j + 1] << " (off by " << d << ")";
        }
    }
    EXPECT_EQ(lines, static_cast<int>(moments.size()));
    EXPECT_EQ(failures, 0);
    std::ostringstream log;
    for (double w : worst) log << w << ' ';
    RecordProperty("largest_differences", log.str());
}

INSTANTIATE_TEST_SUITE_P(BothFits, SeriesValues,
                         ::testing::Values(SeriesFit::Exact, SeriesFit::Chart),
                         [](const auto& info) {
                             return std::string(info.param == SeriesFit::Exact ? "Exact"
                                                                               : "Chart");
                         });

} // namespace
} // namespace qor
