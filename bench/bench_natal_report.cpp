// The whole natal report: a Moscow chart of 1990 with every point shown, the shipped aspect
// page, the star and deep-sky catalogues at the chart's moment, and the shipped text bases.
// A base the program does not ship yet gets a stand-in of its full size (every key, paragraphs
// of Cyrillic text), so the figure holds for the finished program: the combination base of
// about 2 MB scanned for each point, the aspect base read whole for each point.
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/Aspects.h"
#include "core/AstroMath.h"
#include "core/Chart.h"
#include "core/Files.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "interp/ChartReports.h"
#include "interp/Report.h"
#include "interp/TextBases.h"

#include "StandInText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace qor;
using namespace qor::interp;
using bench::Paragraph;
namespace fs = std::filesystem;

// A program folder whose every entry is the shipped data's, the missing bases composed.
struct ReportFolder {
    fs::path root;
    // Builds a program folder of symbolic links to each shipped entry, with Txt made a real
    // directory. Composed bases can then be written beside the linked shipped ones without
    // touching the source tree.
    ReportFolder(const AspDefTable& page, const StarCatalogue& stars) {
        std::random_device rd;
        // The random suffix keeps two runs at once from sharing or deleting each other's folder.
        root = fs::temp_directory_path() / ("qor-bench-natal-" + std::to_string(rd()));
        const fs::path data = fs::path(QOR_SOURCE_DIR) / "data";
        fs::create_directories(root / "Txt");
        // Txt is skipped because it already exists as a real directory; a link there would send
        // the composed bases into the source data.
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != "Txt")
                fs::create_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(data / "Txt"))
            fs::create_symlink(e.path(), root / "Txt" / e.path().filename());

        int paragraphs = 0;
        // Each call passes the next number to Paragraph, starting at 1, so no two calls share an
        // argument.
        const auto text = [&paragraphs] { return Paragraph(++paragraphs); };
        std::string combin, aspect, sunAsc, ruler, star;
        // Combination keys are point.sign.house: 16 × 12 × 12 = 2304 sections, each with two
        // paragraphs.
        for (int p = 1; p <= 16; ++p)
            for (int z = 1; z <= 12; ++z)
                for (int h = 1; h <= 12; ++h)
                    combin += "[" + std::to_string(p) + "." + std::to_string(z) + "." +
                              std::to_string(h) + "] Title\r\n" + text() + text();
        // Aspect keys are lower point, aspect index on the page, higher point. Because q starts at
        // p + 1, each of the 120 pairs appears once for every aspect on the page.
        for (int p = 1; p <= 16; ++p)
            for (int q = p + 1; q <= 16; ++q)
                for (int a = 1; a <= page.AspCount; ++a)
                    aspect += "[" + std::to_string(p) + "." + std::to_string(a) + "." +
                              std::to_string(q) + "]\r\n" + text();
        for (int z = 1; z <= 12; ++z) {
            // A group line comes before signs 1, 4, 7 and 10, which makes four groups of three
            // signs.
            if (z % 3 == 1) sunAsc += "{Group}\r\n";
            for (int y = 1; y <= 12; ++y)
                sunAsc +=
                    "[" + std::to_string(z) + "." + std::to_string(y) + "] Title\r\n" + text();
        }
        for (int h = 1; h <= 12; ++h)
            for (int k = 1; k <= 12; ++k) {
                char header[48];
                // %2d pads single digits, so house 3 with house 11 gives "[H 3 H11]". The widest
                // header, "[H12 H12] Title" with CR LF, is 17 bytes and fits the buffer.
                std::snprintf(header, sizeof header, "[H%2d H%2d] Title\r\n", h, k);
                ruler += header + text();
            }
        // Stars are indexed from 1 to StarCount. Only stars with a nonzero NameOffset get a
        // section, keyed by their BS number.
        for (int i = 1; i <= stars.StarCount; ++i) {
            const YaleRec& y = stars.YaleStars[static_cast<std::size_t>(i)];
            if (y.NameOffset != 0) star += "[" + std::to_string(y.BS) + "] Title\r\n" + text();
        }
        const TextBaseSettings files = TextBaseSettings::Defaults(false);
        const std::pair<BaseId, const std::string*> composed[] = {{BaseId::Combin, &combin},
                                                                  {BaseId::Aspect, &aspect},
                                                                  {BaseId::SunAsc, &sunAsc},
                                                                  {BaseId::UD, &ruler},
                                                                  {BaseId::Stars, &star}};
        for (const auto& [id, bytes] : composed) {
            // The settings hold paths with backslashes; each is turned into a slash so fs::path
            // splits directories here, e.g. "Txt\big.txt" becomes "Txt/big.txt".
            std::string rel = files[id].file;
            for (char& c : rel)
                if (c == '\\') c = '/';
            const fs::path target = root / rel;
            // A base found at the target path is a linked shipped file and is kept; only absent
            // bases are composed.
            if (fs::exists(target)) continue;
            fs::create_directories(target.parent_path());
            SaveFileAtomic(target, *bytes);
        }
    }
    ~ReportFolder() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_NatalReport(benchmark::State& st) {
    ProgramState s;
    s.ProgramFolder = fs::path(QOR_SOURCE_DIR) / "data";
    for (int i = 0; i < kPlanetSeriesBodies; ++i) LoadPlanetTerms(s, i);
    StarCatalogue stars;
    DeepCatalogue deep;
    LoadYaleCatalogue(s, stars);
    LoadDeepObj(s, deep);
    AspDefTable page;
    std::vector<std::string> pageLines;
    // The aspect page is read while ProgramFolder still points at the shipped data.
    ReadTextLines(ResolvePath(s.ProgramFolder, "Aspects\\\xCD\xE0\xF2\xE0\xEB.asp"), pageLines);
    ReadAspectTable(page, pageLines);
    PrepareAspectWindows(page);

    // 1990-06-15 08:30 UT, Moscow.
    s.ChartLat = 55.75 * kDegToRad;
    s.ChartLong = 37.62 * kDegToRad;
    s.GeocLat = s.ChartLat;
    s.GeocRadius = 1;
    s.ChartJD = 2448057.8542;
    // The calendar fields give the local time 11:30, three hours ahead of the 08:30 UT that
    // ChartJD carries.
    s.ChartYear = 1990, s.ChartMonth = 6, s.ChartDay = 15, s.ChartHour = 11, s.ChartMinute = 30;
    CalcTimeScales(s);
    ChartOptions opt;
    GeneralOptions gen;
    CalcChart(s, opt, gen, 0);
    ComputeStarPositions(s, stars, &deep);

    ReportChart c;
    c.page = &page;
    AspectOptions aspOpt;
    aspOpt.AspectingMode = 'I';
    AspectMatrix m;
    // Aspects come from the natal longitudes and speeds; their matrix is copied into the report
    // chart.
    CalcAspects(page, aspOpt, {&s.PlanetLon, &s.PlanetSpeed}, m);
    c.aspects = m.AspMatrix;
    c.keyOf = TextKeys(s);
    // This is one mark for each of the 16 points the composed bases are keyed on.
    c.shown = std::string(16, '|');
    c.stars = &stars;
    c.deep = &deep;
    c.name = "Name";
    c.city = "Moscow";

    // The folder is built after the page and the star catalogue because its aspect and star bases
    // depend on them. ProgramFolder is then switched so the writer reads every base from it.
    const ReportFolder folder(page, stars);
    s.ProgramFolder = folder.root;
    std::size_t bytes = 0;
    ReportHooks hooks;
    // Records the size of the work file each run produces, and returns true.
    hooks.ShowWorkFile = [&](const fs::path& f) {
        bytes = fs::file_size(f);
        return true;
    };
    hooks.Tell = [](MsgKind, const std::string&) {}; // the degree bases are not shipped
    ReportWriter w(s, hooks);
    for (auto _ : st) w.Run([&] { ChartReports(w, c).Natal(); });
    // A report under 50,000 bytes means the bases were not read as expected, so the figure is
    // discarded.
    if (bytes < 50'000) st.SkipWithError("the report is shorter than the bases give");
    st.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NatalReport)->Unit(benchmark::kMillisecond);

} // namespace
