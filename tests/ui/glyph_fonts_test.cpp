// The program's glyph font "qor.ttf": registered with Qt's font database, a glyph at every code
// of its table, nothing at the byte codes themselves.
#include "support/SourceDirs.h"
#include "ui/GlyphFonts.h"

#include "core/GlyphFaces.h"
#include "core/ProgramState.h"
#include "support/RecordingReport.h"
#include "support/TempDir.h"
#include "ui/Canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace qor::ui {
namespace {

// Test data sits in the source tree's data folder, which the registering tests use as the program
// folder so that RegisterGlyphFonts finds qor.ttf there.
const std::filesystem::path kDataDir = std::filesystem::path(qor::test::SourceDir()) / "data";

// Gathers every code the glyph face tables use; the set merges duplicates, so a code shared by two
// tables is checked once. Zero entries of points are skipped, while aspects and signs are taken as
// they stand.
std::set<int> ListedCodes() {
    std::set<int> codes{kQorGlyphFace.degreeGlyph};
    for (int k = 1; k <= 36; ++k)
        if (kQorGlyphFace.points[k]) codes.insert(kQorGlyphFace.points[k]);
    for (int n = 1; n <= 14; ++n) codes.insert(kQorGlyphFace.aspects[n]);
    for (int n = 1; n <= 12; ++n) codes.insert(kQorGlyphFace.signs[n]);
    for (unsigned char c : kQorCrossGlyphs) codes.insert(c);
    for (unsigned char c : kQorElementGlyphs) codes.insert(c);
    for (char c : std::string("0123456789'\"XR")) codes.insert(static_cast<unsigned char>(c));
    return codes;
}

TEST(GlyphFonts, QorFontRegistersAndHasAGlyphAtEveryListedCode) {
    ProgramState s;
    test::RecordingReport report;
    s.ProgramFolder = kDataDir;
    s.Report = &report;
    // A success must leave no report messages, and only after it is the family expected to be
    // found by name.
    ASSERT_TRUE(RegisterGlyphFonts(s));
    EXPECT_TRUE(report.messages.empty());
    ASSERT_TRUE(GlyphFaceAvailable("QOR511"));

    const QRawFont raw(QString::fromStdString((kDataDir / "qor.ttf").string()), 24);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), "QOR511");
    // Each code is looked up at 0xF000 plus the code, so code 65 sits at 0xF041.
    for (int code : ListedCodes()) {
        EXPECT_TRUE(raw.supportsCharacter(char32_t(0xF000 + code))) << code;
        // The glyph has ink (a blank outline would pass the cmap but print nothing).
        const QList<quint32> ids =
            raw.glyphIndexesForString(QString(QChar(char16_t(0xF000 + code))));
        ASSERT_EQ(ids.size(), 1);
        EXPECT_FALSE(raw.pathForGlyph(ids[0]).isEmpty()) << code;
    }
    // Code 240, at 0xF0F0, must have no glyph, so a font mapping the whole 0xF000 block would fail
    // here.
    EXPECT_FALSE(raw.supportsCharacter(char32_t(0xF000 + 240)));
}

TEST(GlyphFonts, GlyphCodesDrawThroughTheCanvasAsGlyphsNotBoxes) {
    ProgramState s;
    s.ProgramFolder = kDataDir;
    ASSERT_TRUE(RegisterGlyphFonts(s));
    // Draws text on a white 120 by 60 image; the inner block ends the canvas's life before the
    // image is returned.
    auto draw = [](std::string face, std::string text) {
        QImage img(120, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            Canvas canvas(img);
            canvas.SetBrushStyle(BrushStyle::Clear);
            canvas.SetFont(FontSpec{2, kBlack, face, 24, 0});
            canvas.TextOut(5, 5, text);
        }
        return img;
    };
    const QImage sun = draw("QOR511", "\x8D");
    const QImage moon = draw("QOR511", "\x8E");
    const QImage blank = draw("QOR511", " ");
    // An image equal to the blank one would mean nothing was drawn; unequal sun and moon images
    // show the two codes reach different glyphs.
    EXPECT_NE(sun, blank);
    EXPECT_NE(sun, moon);
    // The same code in another face is a different picture (the Cyrillic letter of code 141).
    EXPECT_NE(sun, draw("Arial", "\x8D"));
}

TEST(GlyphFonts, AbsentOutsideFaceIsReported) {
    ProgramState s;
    test::RecordingReport report;
    s.Report = &report;
    // No program folder is set here; the single message must name the face that was asked for.
    EXPECT_FALSE(CheckGlyphFace(s, "WinstarTT"));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_NE(report.messages[0].text.find("WinstarTT"), std::string::npos);
}

TEST(GlyphFonts, MissingFontFileIsReported) {
    test::TempDir dir;
    ProgramState s;
    test::RecordingReport report;
    s.ProgramFolder = dir.path();
    s.Report = &report;
    // The temporary folder is empty, so registration fails with exactly one message naming the
    // missing file.
    EXPECT_FALSE(RegisterGlyphFonts(s));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_NE(report.messages[0].text.find("qor.ttf"), std::string::npos);
}

} // namespace
} // namespace qor::ui
