// Minor bodies moved by the planets: the first use of an orbit far from its elements' epoch
// (the integration from 2022 and the planets' grid it reads), a chart with four catalogue
// asteroids and Chiron on a warm cache against the same chart with their plain ellipses, and
// the whole asteroid catalogue's first use in another year and its recomputes there.
#include "SkyState.h"

#include "catalogue/Asteroids.h"
#include "core/Chart.h"
#include "core/ChironTable.h"
#include "core/PerturbedOrbit.h"
#include "core/TimeStep.h"
#include "sky/StarStrip.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qor;

// Ceres of the catalogue (2022 August 9)
OrbitElements Ceres() {
    return EllipseElements(2459800.5, 2.7666190447, 0.0786357569, 334.32716990 * kDegToRad,
                           73.53162523 * kDegToRad, 80.26643611 * kDegToRad,
                           10.58679512 * kDegToRad);
}

double JanuaryFirst(int year) {
    DateTimeRec r;
    r.Year = year;
    r.Month = 1;
    r.Day = 1;
    return JulianDayOf(r);
}

// The argument: the year asked. A fresh cache each time: the planets' grid and Ceres's table
// from 2022 to that year.
void BM_MinorBodyFirstUse(benchmark::State& state) {
    const ProgramState& s = bench::LoadedState();
    const double jd = JanuaryFirst(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        OrbitCache cache;
        Triple pos, vel;
        cache.State(s.Planets, Ceres(), jd, pos, vel);
        benchmark::DoNotOptimize(pos);
        bytes = cache.Bytes();
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_MinorBodyFirstUse)->Arg(2000)->Arg(1950)->Arg(1900)->Arg(2100)->Arg(1800)
    ->Unit(benchmark::kMillisecond);

// One chart a day on from 1 January 1960 with Proserpine, Chiron and Ceres, Pallas, Juno and
// Vesta as extra bodies: argument 1 moved by the planets (their tables already made), 0 on
// their ellipses as before.
void BM_ChartWithMinorBodies(benchmark::State& state) {
    ProgramState s = bench::LoadedState();
    NullReport quiet;
    s.Report = &quiet;
    s.ProgramFolder = fs::path(QOR_SOURCE_DIR) / "data";
    AsteroidCatalogue cat;
    LoadAsteroidCatalogue(s, cat);
    ChironTable table;
    ReadChironTable(s, table);
    s.Chiron = &table;
    std::vector<std::string> lines = DefaultUserBodies();
    for (int i = 1; i <= 4; ++i) AddAsteroidFromCatalogue(lines, cat, i);
    for (int r = 12; r <= static_cast<int>(lines.size()); ++r)
        SetAstField(lines, 0, r, std::string(1, kAstEnabledMark));
    const UserBodySlots bodies = EnabledUserBodies(s, lines, 0);
    for (int k = 1; k <= bodies.NExtra; ++k) {
        const auto& f = bodies.Slots[k].Fields;
        ParseOrbitElementsLine(s, k, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        s.FictPerturbed[k] = state.range(0) == 1 && !IsHypotheticalBodyName(bodies.Slots[k].Name);
        if (IsChironName(bodies.Slots[k].Name)) s.ChironSlot = k;
    }
    s.NExtra = bodies.NExtra;
    ChartOptions opt;
    GeneralOptions gen;
    s.ChartYear = 1960;
    s.ChartLat = 55.75 * kDegToRad;
    s.ChartLong = 37.62 * kDegToRad;
    // the tables made before the timing, from 1955 to 2022
    for (int y = 1955; y <= 2022; ++y) {
        s.ChartYear = y;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
    }
    s.ChartYear = 1960;
    int day = 0;
    for (auto _ : state) {
        s.ChartDay = 1 + day % 28;
        s.ChartMonth = 1 + (day / 28) % 12;
        ++day;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
        benchmark::DoNotOptimize(s.PlanetLon);
    }
    state.counters["extra"] = s.NExtra;
}
BENCHMARK(BM_ChartWithMinorBodies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole catalogue in a year: argument the year. "first": the list's first computation there
// (every orbit integrated from its epoch, on a fresh cache); the timed loop: the recomputes on
// the days after it.
void BM_AsteroidCatalogueInYear(benchmark::State& state) {
    StarCatalogue stars;
    DeepCatalogue deep;
    const int year = static_cast<int>(state.range(0));
    double firstSeconds = 0;
    std::size_t bytes = 0;
    ProgramState s = bench::SkyChartState(stars, deep, year, 3, 20);
    s.Orbits.reset();
    AsteroidCatalogue asteroids;
    LoadAsteroidCatalogue(s, asteroids);
    GeneralOptions gen;
    ChartOptions opt;
    {
        const auto t0 = std::chrono::steady_clock::now();
        CalcCatalogueAsteroids(s, gen, asteroids);
        firstSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bytes = OrbitsOf(s).Bytes();
    }
    int day = 0;
    for (auto _ : state) {
        s.ChartDay = 1 + day++ % 28;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
        CalcCatalogueAsteroids(s, gen, asteroids);
    }
    state.counters["first_s"] = firstSeconds;
    state.counters["MB"] = static_cast<double>(bytes) / (1024 * 1024);
    state.counters["asteroids"] = asteroids.AstCount;
}
BENCHMARK(BM_AsteroidCatalogueInYear)->Arg(2024)->Arg(1950)->Arg(1900)->Unit(benchmark::kMillisecond);

} // namespace
