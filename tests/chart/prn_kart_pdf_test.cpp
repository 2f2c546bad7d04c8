// The printed page through the printer's PDF output for computed charts (single, double,
// heliocentric, horary), read back with poppler-utils: one landscape page, the header line,
// the stamp, one row per shown point with the core's position text, the cusps, the dignity
// letters of both languages, the star names, the embedded glyph face and no picture.
#include "KartTestSupport.h"

#include "catalogue/StarCatalogue.h"
#include "chart/PrnKart.h"
#include "core/Chart.h"
#include "core/Formats.h"
#include "core/Planets.h"
#include "core/Text.h"
#include "ui/GlyphFonts.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <cstdio>
#include <regex>
#include <sstream>

namespace qor::chart {
namespace {

using test::KartFixture;

// Output of a poppler tool on the file (stdout only); `tail` follows the file's name.
std::string RunTool(const std::string& tool, const std::filesystem::path& pdf,
                    const std::string& options = "", const std::string& tail = "") {
    // The file name is put in single quotes so a path with blanks stays one argument, and stderr
    // is dropped so only the tool's stdout is collected.
    const std::string cmd =
        tool + " " + options + " '" + pdf.string() + "' " + tail + " 2>/dev/null";
    std::string out;
    // When popen fails the result stays empty, so every later find on it fails instead of the
    // process stopping.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        // Reads in 4096-byte chunks until fread returns 0, at end of output or on error.
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}
// pdfinfo's summary, from which the cases read the "Pages:" and "Page size:" lines.
std::string Info(const std::filesystem::path& pdf) {
    return RunTool("pdfinfo", pdf);
}

// The page's text with the glyph face's codes above 127 (which come back as the characters
// U+0080..U+00FF of the same numbers) written "<code>", the degree glyph as "°". The header's
// texts in the text face hold no such characters but "°".
std::string PageText(const std::filesystem::path& pdf) {
    // "-layout" keeps each printed row on one text line with its columns in order, and "-" sends
    // the text to stdout.
    const std::string utf8 = RunTool("pdftotext", pdf, "-layout -enc UTF-8", "-");
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Lead bytes 0xC2 and 0xC3 with one continuation byte are the UTF-8 forms of
        // U+0080..U+00FF, decoded as (lead & 0x1F) << 6 | (next & 0x3F): C3 B9 gives 192 + 57 =
        // 249, written "<249>", and C2 B0 gives 128 + 48 = 176. Other multi-byte letters, such as
        // Cyrillic, are copied byte by byte, and a lone lead byte at the very end is copied as it
        // is.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const unsigned code =
                ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            // The glyph face's degree code and U+00B0 from the text face both become "°", so
            // positions compare alike whichever face drew them.
            if (code == kQorGlyphFace.degreeGlyph || code == 0xB0)
                out += "°";
            else
                out += "<" + std::to_string(code) + ">";
            i += 2;
            continue;
        }
        out += utf8[i++];
    }
    return out;
}

// Shrinks each run of blanks to one, so the header check does not depend on how much padding the
// layout mode put between fields; tabs are left alone.
std::string Collapse(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// Splits on newlines; a trailing newline adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The core's text of a zodiac position without the sign: "12°34'56\"".
std::string CorePosition(ProgramState& s, double lon) {
    // Formats the longitude in arcseconds with the core's own formatter and converts it from
    // CP1251 to UTF-8, then keeps the text up to and including the first seconds mark, dropping
    // the sign that follows it.
    const Wording words = WithNames(s, false, true);
    const std::string t = Cp1251ToUtf8(FormatZodiacDMS(words, lon * kRadToArcSec));
    return t.substr(0, t.find('"') + 1);
}

// Each case builds its own fixture, so options and body positions set by one case never reach the
// next.
struct PdfFixture : KartFixture {
    qor::test::TempDir dir;
    // dir is declared before pdf, so it is initialised first and the path can be built from it.
    std::filesystem::path pdf = dir / "chart.pdf";
    ChartOptions opt;
    GeneralOptions gen;

    PdfFixture() {
        // The glyph fonts are registered so that the printer can embed the glyph face, which the
        // font check below expects; the terms of points 0..9 are loaded as well.
        EXPECT_TRUE(ui::RegisterGlyphFonts(s));
        for (int i = 0; i <= 9; ++i) EXPECT_TRUE(LoadPlanetTerms(s, i).ok);
        Compute(1985, 6, 12, 10, 30);
        s.ChartName = Cp("Мария Петрова");
        chart.DateText = "12.06.1985";
        chart.TimeText = "10:30:00";
        // The single-byte 0xB0 is the degree sign in the core's encoding, and it comes back as
        // "°". The leading blank of LongText merges with the separator once Collapse runs, giving
        // "55°45'N 37°37'E".
        chart.LatText = "55" + std::string(1, '\xB0') + "45'N";
        chart.LongText = " 37" + std::string(1, '\xB0') + "37'E";
        o.DataCheckBox = true;
    }
    // The coordinates are always latitude 55.75 and longitude 37.62; a zone of 180 shows up in the
    // header as "+3:00", that is 180 / 60 hours.
    void Compute(int y, int mo, int d, int h, int mi) {
        s.ChartYear = y;
        s.ChartMonth = mo;
        s.ChartDay = d;
        s.ChartHour = h;
        s.ChartMinute = mi;
        s.ChartSecond = 0;
        s.ChartLat = 55.75 * kDegToRad;
        s.ChartLong = 37.62 * kDegToRad;
        s.ChartZone = 180;
        CalcAstroTime(s, TimeOptionsFor(opt, gen));
        CalcChart(s, opt, gen, 0);
    }
    // The 2026 chart is computed first and its longitudes, speeds and latitudes are copied into
    // the Bck arrays. The 1985 chart is then computed again, so the main arrays hold the first
    // chart while the copies keep the second; in the other order the second compute would
    // overwrite the first.
    void SecondChart() {
        Compute(2026, 12, 10, 12, 0);
        s.PlanetLonBck = s.PlanetLon;
        s.PlanetSpeedBck = s.PlanetSpeed;
        s.PlanetLatBck = s.PlanetLat;
        Compute(1985, 6, 12, 10, 30);
        chart.DoubleChart = true;
    }
    // Prints one landscape high-resolution PDF to pdf and returns PrintKart's result; the snapshot
    // has to be taken after every option and body change the case makes.
    bool Print(const GlyphFaceTable& face = kQorGlyphFace) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageOrientation(QPageLayout::Landscape);
        TakeSnapshot(); // the chart as the recompute pass leaves it
        return PrintKart(s, o, chart, services, face, printer);
    }
};

// Four chart kinds; each one gets a fresh fixture, a print and a read-back of its PDF.
TEST(PrnKartPdf, FixtureChartsPrintOneLandscapePageOfTextAndVectors) {
    struct Case {
        const char* name;
        void (*set)(PdfFixture&);
        // Indices into PlanetLon, in the order the rows must appear on the page.
        std::vector<int> points; // rows of the table
        bool houses;
    };
    const Case cases[] = {
        {"single", [](PdfFixture&) {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, true},
        {"double",
         [](PdfFixture& f) { f.SecondChart(); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         true},
        {"heliocentric",
         [](PdfFixture& f) {
             // The heliocentric case expects no points 2 and 11..14 and no house rows at all.
             f.chart.HelioMode = true;
             f.o.HelioBox = true;
             f.o.InHsCheck = false;
         },
         {1, 3, 4, 5, 6, 7, 8, 9, 10},
         false},
        {"horary",
         [](PdfFixture& f) {
             // The horary case expects points 1..7, 11 and 12, and the cusps.
             f.chart.HoraryChart = true;
             f.o.SeptenerBox = true;
         },
         {1, 2, 3, 4, 5, 6, 7, 11, 12},
         true},
    };
    for (const Case& c : cases) {
        PdfFixture f;
        c.set(f);
        // An ASSERT inside the loop ends the whole test at the first case that fails.
        ASSERT_TRUE(f.Print()) << c.name;
        const std::string info = Info(f.pdf);
        // The match includes the padding and the newline, so a count such as 10 does not pass as
        // 1.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << c.name << info;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)")))
            << info;
        // A page that is wider than it is tall is landscape.
        EXPECT_GT(std::stod(m[1]), std::stod(m[2])) << c.name; // landscape

        const std::string text = PageText(f.pdf);
        const std::string flat = Collapse(text);
        // the header line: name, date, time, zone, coordinates
        EXPECT_NE(flat.find("Мария Петрова 12.06.1985 10:30:00 +3:00 55°45'N 37°37'E"),
                  std::string::npos)
            << c.name << "\n"
            << text;
        // The stamp is searched in the raw text, blanks and all.
        EXPECT_NE(text.find("QOR 5.12"), std::string::npos) << c.name;
        // one row per shown point with the core's position text, in the order of the rows
        std::size_t at = 0;
        for (int k : c.points) {
            const std::string pos = CorePosition(f.s, f.s.PlanetLon[k]);
            const std::size_t found = text.find(pos, at);
            ASSERT_NE(found, std::string::npos) << c.name << " point " << k << " " << pos;
            at = found + pos.size();
        }
        if (c.houses) {
            for (const char* title : {"Asc", "IC", "Dsc", "MC"})
                EXPECT_NE(text.find(title), std::string::npos) << c.name << " " << title;
            for (int h = 1; h <= 12; ++h) {
                // The house cusps sit at PlanetLon[27..38]; for example, house 1 is index 27.
                const std::string pos = CorePosition(f.s, f.s.PlanetLon[26 + h]);
                EXPECT_NE(text.find(pos), std::string::npos) << c.name << " house " << h;
            }
        } else {
            // Without houses no "Asc" may appear anywhere on the page.
            EXPECT_EQ(text.find("Asc"), std::string::npos) << c.name;
        }
        if (std::string(c.name) == "double") {
            // the second chart's positions stand on the rows of the first
            for (int k : c.points) {
                // The second chart's positions are checked only for presence, not for order.
                const std::string pos = CorePosition(f.s, f.s.PlanetLonBck[k]);
                EXPECT_NE(text.find(pos), std::string::npos) << "second chart point " << k;
            }
        }
        // the glyph face is embedded; the page holds no picture
        const std::string fonts = RunTool("pdffonts", f.pdf);
        std::smatch fm;
        // The line of the glyph face in pdffonts must carry a "yes" column, which marks it as
        // embedded.
        EXPECT_TRUE(std::regex_search(fonts, fm, std::regex("QOR511[^\n]* yes "))) << c.name << "\n"
                                                                                   << fonts;
        const std::string images = RunTool("pdfimages", f.pdf, "-list");
        // pdfimages -list prints two heading lines, so exactly two lines means no image is listed.
        EXPECT_EQ(Lines(images).size(), 2u) << c.name << "\n" << images; // the heading only
    }
}

TEST(PrnKartPdf, DignityLettersAndStarNamesStandOnTheirRows) {
    struct Case {
        bool english;
        double mercury; // degrees
        const char* letter;
    };
    // 165°, 345°, 75° and 255° fall in Virgo, Pisces, Gemini and Sagittarius, each of them a
    // mutable sign; each longitude is checked in both languages.
    const Case cases[] = {
        {true, 165, "E"}, {true, 345, "F"}, {false, 165, "э"}, {false, 345, "п"},
        {true, 75, "R"},  {true, 255, "D"}, {false, 75, "О"},  {false, 255, "И"},
    };
    for (const Case& c : cases) {
        PdfFixture f;
        f.s.EnglishMode = c.english;
        f.o.AfetBox = true;
        f.o.StarsCheck = true;
        f.SetBody(3, c.mercury, 0.01);
        // one named star half a degree from Jupiter
        StarCatalogue stars;
        // Index 0 of the catalogue is left unused, and star 1's name starts at offset 1 of
        // StarNames, after the length byte 7 that counts the seven letters of "Regulus".
        stars.StarCount = 1;
        stars.YaleStars.resize(2);
        stars.YaleStars[1].NameOffset = 1;
        stars.YaleStars[1].Mag = 1.3f;
        stars.StarNames = "\x07Regulus"; // length-prefixed
        // The star is placed 0.5° past point 6, so only that row should list it.
        stars.StarLon = {0, f.s.PlanetLon[6] + 0.5 * kDegToRad};
        // stars lives until the end of the iteration, so the pointer stays valid through Print.
        f.services.Stars = &stars;
        ASSERT_TRUE(f.Print());
        const std::vector<std::string> lines = Lines(PageText(f.pdf));
        // Returns the first page line that holds point k's position text, or an empty string when
        // no line does.
        auto rowOf = [&](int k) {
            const std::string pos = CorePosition(f.s, f.s.PlanetLon[k]);
            for (const std::string& l : lines)
                if (l.find(pos) != std::string::npos) return l;
            return std::string();
        };
        const std::string mercury = rowOf(3);
        ASSERT_FALSE(mercury.empty()) << c.letter;
        // the letter stands just before the cross glyph (mutable signs all four)
        const std::size_t cross = mercury.find("<249>");
        ASSERT_NE(cross, std::string::npos) << mercury;
        std::string before = mercury.substr(0, cross);
        while (!before.empty() && before.back() == ' ') before.pop_back();
        const std::size_t space = before.rfind(' ');
        EXPECT_EQ(before.substr(space == std::string::npos ? 0 : space + 1), c.letter) << mercury;
        const std::string jupiter = rowOf(6);
        EXPECT_NE(jupiter.find("Regulus"), std::string::npos) << jupiter;
        // Point 7's row must not show the star, which lies close only to point 6.
        EXPECT_EQ(rowOf(7).find("Regulus"), std::string::npos);
    }
}

// Every word pdftotext finds on the page with its box, in PDF points.
struct Word {
    // The word's box, with corners taken from xMin, yMin, xMax and yMax.
    double x0, y0, x1, y1;
    std::string text;
};
// Reads pdftotext's bounding-box HTML. The page size is left at 0 when no page tag matches, and
// word text keeps any HTML entities undecoded.
std::vector<Word> Words(const std::filesystem::path& pdf, double& width, double& height) {
    const std::string html = RunTool("pdftotext", pdf, "-bbox -enc UTF-8", "-");
    std::smatch m;
    width = height = 0;
    if (std::regex_search(html, m, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")))
        width = std::stod(m[1]), height = std::stod(m[2]);
    std::vector<Word> words;
    // The attributes must come in the order xMin, yMin, xMax, yMax for a word to be picked up.
    const std::regex word("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                          "yMax=\"([-0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), (*it)[5]});
    return words;
}

// An angle as the table's second column writes it: degrees, the degree glyph, minutes,
// seconds.
std::string ColumnAngle(double rad, bool accurate) {
    // Joins degrees, "°", minutes, "'" and seconds, adding the closing mark only when seconds is
    // non-empty, then removes every blank: degrees " 5", minutes "07" and seconds "" give "5°07'".
    const DMSTexts t = SplitDMSAs(accurate ? 1 : 0, rad * kRadToArcSec);
    std::string out = Cp1251ToUtf8(t.degrees) + "°" + t.minutes + "'" + t.seconds;
    if (!t.seconds.empty()) out += "\"";
    std::string trimmed;
    for (char c : out)
        if (c != ' ') trimmed += c;
    return trimmed;
}

TEST(PrnKartPdf, DoubleChartWithEveryColumnOptionKeepsBothChartsOnThePage) {
    struct Case {
        bool accurate;
        int column; // -1: no second column
        bool parts; // seven Arabic parts below the bodies
        bool stars;
    };
    std::vector<Case> cases;
    // Seven cases for the second column (-1 means none, then 0..5), plus three more: short text
    // with column 0, short text with latitude and parts but no stars, and accurate text with
    // latitude, parts and stars.
    for (int column = -1; column <= 5; ++column) cases.push_back({true, column, false, true});
    cases.push_back({false, 0, false, true});
    cases.push_back({false, 1, true, false});
    cases.push_back({true, 1, true, true});
    for (const Case& c : cases) {
        const std::string label = "accurate " + std::to_string(c.accurate) + " column " +
                                  std::to_string(c.column) + " parts " + std::to_string(c.parts);
        PdfFixture f;
        f.SecondChart();
        f.o.AccurBox = c.accurate;
        // For column -1 the second column is switched off, and CoordColumn falls back to 0.
        f.o.RABox = c.column >= 0;
        f.o.CoordColumn = std::max(c.column, 0);
        f.o.AfetBox = true;
        f.o.StarsCheck = c.stars;
        std::vector<int> points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        if (c.parts) {
            // Points 15 and 16 are extra bodies and 17..23 are the seven parts, whose glyphs go
            // into ParsGlyphs[1..7] as 'A'..'G'. Point 15, for example, gets 11.5 * 15 + 0.123 =
            // 172.623° in the first chart and 7.25 * 15 + 3.456 = 112.206° in the second.
            f.s.NExtra = 2;
            f.s.ParsCount = 7;
            for (int k = 15; k <= 23; ++k) {
                if (k >= 17) f.s.ParsGlyphs[k - 16] = static_cast<char>('A' + k - 17);
                f.s.PlanetLon[k] = f.s.Bodies[k][kBodyLon] = (11.5 * k + 0.123) * kDegToRad;
                f.s.PlanetLonBck[k] = (7.25 * k + 3.456) * kDegToRad;
                f.s.Bodies[k][kBodyLat] = 0.01 * k * kDegToRad;
                points.push_back(k);
            }
        }
        PrintedPage rec;
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(f.pdf.string()));
            printer.setPageOrientation(QPageLayout::Landscape);
            f.TakeSnapshot();
            ASSERT_TRUE(PrintKart(f.s, f.o, f.chart, f.services, kQorGlyphFace, printer, &rec))
                << label;
        }
        // the table's box stands inside the page's frame
        EXPECT_GE(rec.TableBox.left(), 0) << label;
        EXPECT_LE(rec.TableBox.right(), rec.Width) << label;
        EXPECT_LE(rec.TableBox.bottom(), rec.Height) << label;
        // One row per point plus the twelve cusps: 26 rows, or 35 with the parts.
        EXPECT_EQ(rec.Rows.size(), points.size() + 12) << label;

        double width = 0, height = 0;
        const std::vector<Word> words = Words(f.pdf, width, height);
        ASSERT_GT(width, height) << label;
        for (const Word& w : words)
            EXPECT_TRUE(w.x0 >= 0 && w.y0 >= 0 && w.x1 <= width && w.y1 <= height)
                << label << " off the page: " << w.text << " at " << w.x0 << "," << w.y0;

        // the table's texts on one line never run into each other
        const double toPt = width / rec.Width;
        for (const Word& a : words) {
            // Only words starting at or to the right of the table's left edge are checked. Two
            // words share a line when their centres differ by less than 0.3 of the smaller height,
            // and they overlap when the right-hand one starts more than 0.5 pt before the left one
            // ends.
            if (a.x0 < rec.TableBox.left() * toPt) continue;
            for (const Word& b : words) {
                if (&a == &b || b.x0 < a.x0) continue;
                const double h = std::min(a.y1 - a.y0, b.y1 - b.y0);
                const bool sameLine = std::fabs((a.y0 + a.y1) - (b.y0 + b.y1)) / 2 < 0.3 * h;
                EXPECT_FALSE(sameLine && b.x0 < a.x1 - 0.5)
                    << label << " overlapping: " << a.text << " and " << b.text;
            }
        }

        const std::string text = PageText(f.pdf);
        // Both the page and the expected value lose every blank, so column padding and pdftotext's
        // word breaks cannot hide a match.
        std::string bare; // without blanks: the padded columns and the word breaks
        for (char ch : text)
            if (ch != ' ') bare += ch;
        auto expectOn = [&](const std::string& value, const std::string& what) {
            std::string v;
            for (char ch : value)
                if (ch != ' ') v += ch;
            EXPECT_NE(bare.find(v), std::string::npos) << label << " " << what << " " << v << "\n"
                                                       << text;
        };
        // A zodiac position as printed: accurate "12°34'56\"", short "12<sign>35".
        auto position = [&](double lon) {
            // Short text is degrees, then the sign's glyph code taken from the face table at sign
            // + 1, then minutes. A code below 128 is kept as a character, and any other code is
            // written "<code>", as PageText writes it.
            if (c.accurate) return CorePosition(f.s, lon);
            const ZodiacParts z = SplitZodiacMinutes(lon * kRadToArcSec);
            // pdftotext reads the code 133 (U+0085, a line break) as a blank
            const unsigned char sign = kQorGlyphFace.signs[z.sign + 1];
            return std::to_string(z.deg) +
                   (sign == 133  ? std::string()
                    : sign < 128 ? std::string(1, static_cast<char>(sign))
                                 : "<" + std::to_string(sign) + ">") +
                   std::to_string(z.min);
        };
        for (int k : points) {
            const std::string n = std::to_string(k);
            expectOn(position(f.s.PlanetLon[k]), "first chart point " + n);
            expectOn(position(f.s.PlanetLonBck[k]), "second chart point " + n);
            // Points past 14 + NExtra are parts; for them only the first chart's column value is
            // checked.
            const bool part = k > 14 + f.s.NExtra;
            const double lon2 = f.s.PlanetLonBck[k], lat2 = f.s.PlanetLatBck[k];
            // The second chart's equatorial values are computed from its ecliptic latitude and
            // longitude, while the first chart's come from Bodies.
            const EquPos e2 = EclToEquOfDate(f.s, lat2, lon2);
            switch (c.column) {
            // Column 0 is checked as a zodiac position. Columns 4 and 5 are checked for the first
            // chart only.
            case 0:
                expectOn(position(f.s.Bodies[k][kBodyLon]), "first longitude " + n);
                break;
            case 1:
                expectOn(ColumnAngle(f.s.Bodies[k][kBodyLat], c.accurate), "first latitude " + n);
                if (!part) expectOn(ColumnAngle(lat2, c.accurate), "second latitude " + n);
                break;
            case 2:
                expectOn(ColumnAngle(f.s.Bodies[k][kBodyRA], c.accurate), "first RA " + n);
                if (!part) expectOn(ColumnAngle(e2.ra, c.accurate), "second RA " + n);
                break;
            case 3:
                expectOn(ColumnAngle(f.s.Bodies[k][kBodyDec], c.accurate),
                         "first declination " + n);
                if (!part) expectOn(ColumnAngle(e2.dec, c.accurate), "second declination " + n);
                break;
            case 4:
                expectOn(ColumnAngle(f.s.Bodies[k][kBodyAzimuth], c.accurate), "azimuth " + n);
                break;
            case 5:
                expectOn(ColumnAngle(f.s.Bodies[k][kBodyAltitude], c.accurate), "altitude " + n);
                break;
            default:
                break;
            }
        }
        for (int h = 1; h <= 12; ++h) {
            const std::string n = "house " + std::to_string(h);
            // Both charts' cusps must be on the page.
            expectOn(position(f.s.PlanetLon[26 + h]), "first cusp " + n);
            expectOn(position(f.s.PlanetLonBck[26 + h]), "second cusp " + n);
        }
    }
}

TEST(PrnKartPdf, LongStarNamesStayInsideTheFrameAndASmallTableIsNotShrunk) {
    PdfFixture f;
    f.o.StarsCheck = true;
    f.o.RABox = true;
    f.o.AccurBox = true;
    StarCatalogue stars;
    stars.StarCount = 1;
    stars.YaleStars.resize(2);
    stars.YaleStars[1].NameOffset = 1;
    stars.YaleStars[1].Mag = 1.3f;
    const std::string name = "Lucida Anseris Superioris Borealis";
    // The length byte is built from the name's size, 34, giving the same length-prefixed form as
    // the short name above.
    stars.StarNames = std::string(1, static_cast<char>(name.size())) + name;
    stars.StarLon = {0, f.s.PlanetLon[6] + 0.5 * kDegToRad};
    f.services.Stars = &stars;
    PrintedPage rec;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(f.pdf.string()));
        printer.setPageOrientation(QPageLayout::Landscape);
        f.TakeSnapshot();
        ASSERT_TRUE(PrintKart(f.s, f.o, f.chart, f.services, kQorGlyphFace, printer, &rec));
    }
    double width = 0, height = 0;
    const std::vector<Word> words = Words(f.pdf, width, height);
    bool seen = false;
    for (const Word& w : words) {
        // The last word of the long name must be on the page, and no word's right edge may pass
        // the page width.
        seen = seen || w.text == "Borealis";
        EXPECT_LE(w.x1, width) << w.text;
    }
    EXPECT_TRUE(seen);
    EXPECT_LE(rec.TableBox.right(), rec.Width);

    // Without the star the same table fits as it is: drawn at its own size.
    PdfFixture plain;
    PrintedPage small;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(plain.pdf.string()));
    printer.setPageOrientation(QPageLayout::Landscape);
    plain.TakeSnapshot();
    ASSERT_TRUE(
        PrintKart(plain.s, plain.o, plain.chart, plain.services, kQorGlyphFace, printer, &small));
    EXPECT_EQ(small.TableScale, 1);
}

} // namespace
} // namespace qor::chart
