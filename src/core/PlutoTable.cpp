/*
 * Loads Pluto's place table from the data folder, interpolates it, and chooses by date between the
 * table and the compiled theory. LoadPlutoTable checks the file's size and every place before it
 * replaces s.Planets.Pluto, so the table ends up either whole or unloaded. PlutoTableAt fits a
 * degree-7 Lagrange polynomial through eight places to get position and velocity. PlutoHelioRate
 * turns that into longitude, latitude, radius and their rates. PlutoAvailable and
 * PlutoUnavailableText follow the same Loaded flag, so they agree with it.
 */
#include "core/PlutoTable.h"

#include "core/Files.h"
#include "core/Text.h"

#include <cerrno>
#include <cmath>

namespace qor {

PlanetLoadResult LoadPlutoTable(ProgramState& s) {
    const std::string fileName = "pluto.dat";
    PlutoTable& table = s.Planets.Pluto;
    // The table is cleared first, so any refusal below leaves it unloaded and the theory in use.
    table = PlutoTable{};
    // Every refusal is only a warning: it returns ok with an empty message, so the start goes on.
    auto refuse = [&](const char* russian, const char* english) {
        ReportOf(s).ShowMessage(MsgKind::Warning,
                                fileName + ": " + Lang(s, Cp(russian), english) +
                                    Lang(s, Cp("; Плутон есть только в 1885–2099 гг."),
                                         "; Pluto is there for 1885-2099 only"));
        return PlanetLoadResult{true, {}};
    };
    constexpr std::size_t kSize = static_cast<std::size_t>(kPlutoTableEntries) * 3 * sizeof(double);
    std::string bytes;
    // A larger file is damaged as well: it is not read at all.
    const IoResult read = ReadFileBytes(s.DataPath(fileName), bytes, kSize);
    // EFBIG is tested before the general failure, so an oversized file is called damaged rather
    // than missing; a readable file of the wrong size is damaged as well.
    if (read.error == EFBIG || (read.ok() && bytes.size() != kSize))
        return refuse("файл повреждён", "the file is damaged");
    if (!read.ok()) return refuse("файл не найден", "the file is not there");
    LeReader r(bytes);
    // The places are filled apart from the state's table and moved in only after every one passes,
    // so a bad place late in the file leaves nothing half loaded.
    PlutoTable loaded;
    loaded.XYZ.resize(static_cast<std::size_t>(kPlutoTableEntries) * 3);
    for (std::size_t k = 0; k < loaded.XYZ.size(); k += 3) {
        const double x = r.f64(), y = r.f64(), z = r.f64();
        const double d = std::sqrt(x * x + y * y + z * z);
        // Pluto keeps between 29.6 and 49.4 AU from the Sun; NaN fails the test as well.
        if (!(d >= 25 && d <= 55)) return refuse("файл повреждён", "the file is damaged");
        loaded.XYZ[k] = x;
        loaded.XYZ[k + 1] = y;
        loaded.XYZ[k + 2] = z;
    }
    loaded.Loaded = true;
    table = std::move(loaded);
    return {true, {}};
}

std::optional<PlutoTablePlace> PlutoTableAt(const PlutoTable& table, double jd) {
    if (!table.Loaded || !(jd >= kPlutoAvailableFirstJd && jd < kPlutoAvailableEndJd))
        return std::nullopt;
    // The window of eight places around jd: four on each side.
    const double u = (jd - kPlutoTableFirstJd) / kPlutoTableStepDays;
    // The window runs from floor(u) − 3 to floor(u) + 4, so x falls in [3, 4). For example, 100
    // days after kPlutoTableFirstJd gives u = 5, first = 2, x = 3. The available years keep the
    // window inside the table: 1600 Jan 1 gives first = 0, and 2401 Jan 1 gives first = 14628,
    // whose last place is 14635.
    const int first = static_cast<int>(std::floor(u)) - (kPlutoTableWindow / 2 - 1);
    if (first < 0 || first + kPlutoTableWindow > kPlutoTableEntries) return std::nullopt;
    const double x = u - first; // in steps from the window's first place
    // Lagrange weights of the eight places and their derivatives in x.
    double w[kPlutoTableWindow], dw[kPlutoTableWindow];
    for (int i = 0; i < kPlutoTableWindow; ++i) {
        // num/den is the basis polynomial that is 1 at place i and 0 at the other seven; dnum/den
        // is its derivative by x.
        double num = 1, den = 1, dnum = 0;
        for (int j = 0; j < kPlutoTableWindow; ++j) {
            if (j == i) continue;
            dnum = dnum * (x - j) + num; // product rule over the factors so far
            num *= x - j;
            den *= i - j;
        }
        w[i] = num / den;
        dw[i] = dnum / den;
    }
    PlutoTablePlace p{};
    for (int i = 0; i < kPlutoTableWindow; ++i) {
        const double* q = &table.XYZ[static_cast<std::size_t>(first + i) * 3];
        p.r.x += w[i] * q[0];
        p.r.y += w[i] * q[1];
        p.r.z += w[i] * q[2];
        p.v.x += dw[i] * q[0];
        p.v.y += dw[i] * q[1];
        p.v.z += dw[i] * q[2];
    }
    // The derivative is per table step; dividing by the step gives AU per day.
    p.v = {p.v.x / kPlutoTableStepDays, p.v.y / kPlutoTableStepDays, p.v.z / kPlutoTableStepDays};
    return p;
}

std::optional<Spherical> PlutoHelioRate(const PlanetSeries& series, double T, Spherical& rate) {
    const double jd = JDFromCenturies(T);
    // The theory serves only while the table is unloaded; once the table is loaded, dates it does
    // not reach give nullopt even within 1885..2099.
    if (!series.Pluto.Loaded && jd >= kPlutoTheoryFirstJd && jd < kPlutoTheoryEndJd)
        return PlutoPositionRate(T, rate);
    const std::optional<PlutoTablePlace> p = PlutoTableAt(series.Pluto, jd);
    if (!p) {
        rate = {};
        return std::nullopt;
    }
    const Vec3& r = p->r;
    const Vec3& v = p->v;
    const double rho2 = r.x * r.x + r.y * r.y;
    const double d2 = rho2 + r.z * r.z;
    const double d = std::sqrt(d2), rho = std::sqrt(rho2);
    // ρ is the distance in the ecliptic plane, so dL/dt = (x·vy − y·vx)/ρ², dB/dt = (vz·ρ² −
    // z·(x·vx + y·vy))/(d²·ρ) and dR/dt = r·v/d; the factor 36525 turns per day into per Julian
    // century.
    rate.lon = (r.x * v.y - r.y * v.x) / rho2 * 36525.0;
    rate.lat = (v.z * rho2 - r.z * (r.x * v.x + r.y * v.y)) / (d2 * rho) * 36525.0;
    rate.r = (r.x * v.x + r.y * v.y + r.z * v.z) / d * 36525.0;
    Spherical out = RectToSph(r.x, r.y, r.z);
    out.lon = Angle0To2Pi(out.lon);
    return out;
}

bool PlutoAvailable(const PlanetSeries& series, double T) {
    Spherical rate;
    // The rate is computed and dropped: availability is whatever PlutoHelioRate answers.
    return PlutoHelioRate(series, T, rate).has_value();
}

std::string PlutoUnavailableText(const ProgramState& s) {
    return s.Planets.Pluto.Loaded
               ? Lang(s, Cp("Плутон рассчитывается только для 1600–2400 гг."),
                      "Pluto is available for the years 1600-2400 only")
               : Lang(s, Cp("Плутон рассчитывается только для 1885–2099 гг. (нет pluto.dat)"),
                      "Pluto is available for the years 1885-2099 only (no pluto.dat)");
}

} // namespace qor
