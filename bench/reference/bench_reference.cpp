// The reference for the full chart: libswe's analytical (Moshier) mode, linked statically, asked
// for the core of a chart at BM_FullChart's moments (the apparent places of the Sun, the Moon
// and the planets with their speeds, the twelve Placidus cusps), so that the ratio of the two in
// one run says how the chart stands against it. Ours computes more (the lunar points, the
// horizontal and equatorial places, the aspect matrix); the reference's places are geocentric
// and without horizontal places, its lunar points left out: the library's topocentric mode gives
// up its cache of the planets' series and takes six times as long, its horizontal places take
// the time step again for each body, and its true node integrates the Moon's orbit; any of them
// would flatter ours.
#include <benchmark/benchmark.h>

#include <swephexp.h>

namespace {

// The Sun, the Moon, Mercury .. Pluto.
constexpr int kReferenceBodies[] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                                    SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};

void BM_ReferenceChart(benchmark::State& state) {
    const double lon = 37.62, lat = 55.75;
    const int32 flags = SEFLG_MOSEPH | SEFLG_SPEED;
    double jd = 2440000.5;
    char err[AS_MAXCH];
    for (auto _ : state) {
        if (jd > 2470000) jd = 2440000.5;
        jd += 1.37;
        double cusps[13], ascmc[10], sum = 0;
        for (int body : kReferenceBodies) {
            double xx[6];
            swe_calc_ut(jd, body, flags, xx, err);
            sum += xx[0] + xx[3];
        }
        swe_houses_ex(jd, SEFLG_MOSEPH, lat, lon, 'P', cusps, ascmc);
        sum += cusps[1] + ascmc[1];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReferenceChart);

} // namespace
