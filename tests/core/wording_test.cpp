// The program's wording and the parts of its state: naming through a copy of the wording, and
// the computation's notices worded by the program's state.
#include "core/ProgramState.h"
#include "support/RecordingReport.h"
#include "support/SourceDirs.h"

#include "core/Chart.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

void ExpectSameWording(const Wording& a, const Wording& b) {
    EXPECT_EQ(a.EnglishMode, b.EnglishMode);
    EXPECT_EQ(a.GlyphNames, b.GlyphNames);
    EXPECT_EQ(a.ShortNames, b.ShortNames);
    EXPECT_EQ(a.DMSFormat, b.DMSFormat);
}

// Sign and body names through a copy with other flags: the words of the name tables, the
// abbreviation before the glyph, the symbol-font character; the program's own flags (set to the
// opposite of the copy's) stay as they were.
TEST(Wording, NamesThroughACopyAsItsFlagsSayAndTheProgramsFlagsStay) {
    enum What { Sign, Body };
    struct Case {
        What what;
        int n;
        bool english, glyph, shortNames;
        std::string want;
    };
    const Case cases[] = {
        {Sign, 1, false, false, false, " Овен    "_cp},
        {Sign, 1, true, false, false, " Aries   "},
        {Sign, 9, true, false, false, " Sagittarius"},
        {Sign, 12, false, false, false, " Рыбы    "_cp},
        {Sign, 1, false, false, true, "Ari"},
        {Sign, 1, true, true, true, "Ari"}, // the abbreviation before the glyph
        {Sign, 4, true, false, true, "Cnc"},
        {Sign, 1, false, true, false, "@"},
        {Sign, 12, true, true, false, "K"},
        {Sign, 13, true, true, false, "@"}, // out of range is taken as Aries
        {Body, 1, true, false, false, "Sun       "},
        {Body, 2, false, false, false, "Луна      "_cp},
        {Body, 16, true, false, true, "Chiron    "},
        {Body, 16, false, false, false, "Хирон     "_cp},
        {Body, 0, true, true, false, "\x10"},
        {Body, 1, false, true, true, " "}, // short names are for signs only
        {Body, 2, true, true, false, "!"},
        {Body, 40, true, true, false, "5"}, // the cusp mark beyond the points
    };
    for (const Case& c : cases) {
        ProgramState p;
        p.EnglishMode = c.english;
        p.GlyphNames = !c.glyph;
        p.ShortNames = !c.shortNames;
        p.DMSFormat = 3;
        const Wording before = p;
        const Wording copy = WithNames(p, c.glyph, c.shortNames);
        EXPECT_EQ(copy.EnglishMode, c.english);
        EXPECT_EQ(copy.DMSFormat, 3);
        const std::string got = c.what == Sign ? SignName(copy, c.n) : BodyName(copy, c.n);
        EXPECT_EQ(got, c.want) << c.what << " " << c.n << " english " << c.english << " glyph "
                               << c.glyph << " short " << c.shortNames;
        ExpectSameWording(p, before);
    }
}

// Every sign, body and cusp text and every zodiac position a copy gives is what the program's
// wording gives once its own flags say the same (as a switch of the program's flags did), in
// both languages, with glyphs, abbreviations and words, in every angle format.
TEST(Wording, ACopyNamesLikeTheProgramsWordingWithTheSameFlags) {
    for (const bool english : {false, true})
        for (const bool glyph : {false, true})
            for (const bool shortNames : {false, true})
                for (int dms = 0; dms <= 3; ++dms) {
                    ProgramState p;
                    p.EnglishMode = english;
                    p.DMSFormat = dms;
                    const Wording copy = WithNames(p, glyph, shortNames);
                    Wording set = p;
                    set.GlyphNames = glyph;
                    set.ShortNames = shortNames;
                    for (int n = 0; n <= 13; ++n) EXPECT_EQ(SignName(copy, n), SignName(set, n));
                    for (int n = 0; n <= 40; ++n) EXPECT_EQ(BodyName(copy, n), BodyName(set, n));
                    for (int h = 1; h <= 12; ++h)
                        for (const bool longForm : {false, true})
                            EXPECT_EQ(CuspTitle(copy, h, longForm), CuspTitle(set, h, longForm));
                    // a place near the end of every sign and one just below a boundary
                    for (int k = 0; k < 12; ++k)
                        for (const double arcsec :
                             {k * 108000.0 + 107999.6, k * 108000.0 + 45296.0}) {
                            EXPECT_EQ(FormatZodiacDMS(copy, arcsec), FormatZodiacDMS(set, arcsec));
                            EXPECT_EQ(FormatZodiacDegMin(copy, arcsec),
                                      FormatZodiacDegMin(set, arcsec));
                        }
                    EXPECT_EQ(p.GlyphNames, Wording{}.GlyphNames);
                    EXPECT_EQ(p.ShortNames, Wording{}.ShortNames);
                }
}

// The computation's notices as the status line shows them, in each language; the formula's
// error is message 52 of the language's message file.
TEST(ProgramState, ChartNoticesInTheProgramsLanguage) {
    struct Case {
        ChartNotice notice;
        std::string russian, english;
    };
    const Case cases[] = {
        {{ChartNotice::InternalError}, "Internal Error", "Internal Error"},
        {{ChartNotice::UnknownHouseSystem},
         "Неизвестная система домов, взята система \"Полих-Пейдж\""_cp,
         "Unknown house system, using \"Polich-Page\""},
        {{ChartNotice::HighLatitudeHouses, kHousesPlacidus},
         "Система \"Плацидус\" не работает на высоких широтах"_cp,
         "The \"Placidus\" system does not work at high latitudes"},
        {{ChartNotice::HighLatitudeHouses, 3},
         "Система \"Кох\" не работает на высоких широтах"_cp,
         "The \"Koch\" system does not work at high latitudes"},
        {{ChartNotice::SunArcsMissing},
         "Солнце не восходит или не заходит: дома по \"Порфирий\""_cp,
         "The Sun does not rise or set: houses by \"Porphyry\""},
        {{ChartNotice::PartFormulaError, 0, "H14+Sun"}, "Ошибка: H14+Sun"_cp, "Error: H14+Sun"},
    };
    for (const Case& c : cases)
        for (const bool english : {false, true}) {
            test::RecordingReport report;
            ProgramState p;
            p.ProgramFolder = fs::path(test::SourceDir()) / "data";
            p.Report = &report;
            p.EnglishMode = english;
            p.MainTitle = "Title";
            const std::string want = english ? c.english : c.russian;
            EXPECT_EQ(ChartNoticeText(p, c.notice), want) << c.notice.kind;
            // told through the chart state, it is on the status line and in the caption at once
            AstroDat& chart = p;
            chart.TellChartNotice(c.notice);
            EXPECT_EQ(p.StatusText, want);
            ASSERT_FALSE(report.captions.empty());
            EXPECT_EQ(report.captions.back(), want + "   Title");
        }
}

// A chart state of its own (a copy the computation works on, a test's) tells no one: the
// overflow of its context stack leaves the program's status line and caption alone.
TEST(ProgramState, ABareChartStateTellsNoOne) {
    test::RecordingReport report;
    ProgramState p;
    p.Report = &report;
    p.StatusText = "kept";
    AstroDat copy = p;
    for (int i = 0; i <= kContextStackDepth; ++i) PushChartContext(copy);
    EXPECT_EQ(copy.ContextDepth, kContextStackDepth);
    EXPECT_EQ(p.StatusText, "kept");
    EXPECT_TRUE(report.captions.empty());
    // the program's own state says so
    for (int i = 0; i <= kContextStackDepth; ++i) PushChartContext(p);
    EXPECT_EQ(p.StatusText, "Internal Error");
    EXPECT_EQ(report.captions.size(), 1u);
}

} // namespace
} // namespace qor
