// The computation, the wheel, the tables and the natal report need no settings window: the
// program started with the natal-chart settings, birth-data and general settings windows left
// out (plain windows of their names stand in) computes and draws from its settings models what
// the program with the windows bound to the same models gives, to the byte.
#include "MainWindowFixture.h"

#include "chart/AspTablForm.h"
#include "chart/AstroForm.h"
#include "chart/KartForm.h"
#include "core/Text.h"
#include "interp/Interp.h"
#include "shell/BirthApply.h"
#include "shell/Settings.h"

#include <QCryptographicHash>

namespace qor::shell {
namespace {

struct Outcome {
    int houseSystem = 0; // the system the chart was computed in
    std::string wheel;   // the drawn screen's hash
    std::vector<std::string> astroTable, aspectTable, report;
};

class SettingsWithoutWindowsTest : public MainWindowTest {
protected:
    // Settings away from their defaults, the computation's and the drawing's among them.
    void Configure() {
        NatalSettings& natal = program->Own<NatalSettings>();
        natal.Set(&NatalValues::House, HouseSystem::Koch);
        natal.Set(&NatalValues::MinorCheck, true);
        natal.Set(&NatalValues::Background, WheelBackground::Colour);
        natal.Set(&NatalValues::StarsCheck, true);
        natal.Set(&NatalValues::AccurBox, false);
        natal.Set(&NatalValues::RABox, true);
        natal.Set(&NatalValues::CoordColumn, 3);
        natal.Set(&NatalValues::XoTrackBar, 20);
        natal.Set(&NatalValues::ToHsCheck, true);
        natal.Set(&NatalValues::Existing, std::string(26, '|').replace(5, 1, "\x97"));
        natal.Set(&NatalValues::TablAsp, std::string(26, '|'));
        natal.Set(&NatalValues::ArtaButton, false);
        natal.Set(&NatalValues::SLng, 250.0);
        program->Own<GeneralSettings>().Set(&GeneralValues::TrueNodes, false);
    }
    Outcome Run() {
        Configure();
        const std::string deg(1, '\xB0');
        const DatRec rec = {"Native",
                            "1",
                            "12.04.1961",
                            "09:07:00",
                            "+03:00",
                            "55" + deg + "45'N",
                            " 37" + deg + "37'E",
                            "Moscow",
                            "Russia",
                            ""};
        const BirthDataParse data = ParseBirthData(program->s, rec);
        EXPECT_TRUE(data) << data.Problem;
        if (!data) return {};
        form1->SwitchScreen('W');
        // the chart given, not the clock's (the general settings window starts in real time)
        program->Flags.RealTimeMode = false;
        ApplyBirthData(*program, BirthApply{*data.Data, std::nullopt, 0, true});

        Outcome o;
        o.houseSystem = program->s.HouseSystem;
        const QImage& image = program->BufBitmap->image();
        o.wheel = QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                           QCryptographicHash::Sha1)
                      .toHex()
                      .toStdString();
        if (auto* astro = dynamic_cast<chart::TAstroForm*>(Screen().Ensure("AstroForm")))
            o.astroTable = astro->BuildTextTable();
        if (auto* asp = dynamic_cast<chart::TAspTabl*>(Screen().Ensure("AspTabl"))) {
            asp->AspTableRebuild();
            for (int row = 0; row < asp->DrawGrid->RowCount(); ++row)
                for (int col = 0; col < asp->DrawGrid->ColCount(); ++col)
                    o.aspectTable.push_back(asp->CellText(col, row));
        }
        form1->RunItem("TextButton");
        program->Commands.RunUICommand("Interp,Nnatal", "");
        if (auto* w = dynamic_cast<interp::TInterp*>(Screen().FindForm("Interp")))
            o.report = w->Memo->Lines();
        return o;
    }
};

TEST_F(SettingsWithoutWindowsTest, TheChartItsWheelTablesAndReportNeedNoSettingsWindow) {
    // With the windows: the models are bound to their controls, which follow every change.
    auto* kart = dynamic_cast<chart::TKartForm*>(Screen().FindForm("KartForm"));
    ASSERT_NE(kart, nullptr);
    ASSERT_TRUE(program->Own<NatalSettings>().Bound());
    const Outcome withWindows = Run();
    EXPECT_EQ(kart->HouseComboBox->Text(), "Кох"_cp);
    EXPECT_TRUE(kart->ColorButton->Checked());
    EXPECT_EQ(kart->XoTrackBar->Position(), 20);
    Stop();

    // Without them: a fresh home, the three windows as plain windows of their names.
    test::TempDir home;
    ASSERT_TRUE(SeedProgramFolder(kShippedData, home.path()).ok());
    program = std::make_unique<Program>(home.path());
    app::RegisterSubsystems(*program);
    RegisterToolWindows(*program);
    for (const char* name : {"KartForm", "DataForm", "GenSet"})
        program->FormClasses.Register(name, [name] { return new PlaceholderForm(name, name); });
    EntryOptions options;
    options.runLoop = false;
    options.russianLocale = 1;
    ASSERT_EQ(ProgramEntry(*program, options), 0);
    form1 = program->Form1;
    ASSERT_TRUE(form1 && form1->Started);
    program->Tech->Clocks.MainClock->SetEnabled(false);
    EXPECT_EQ(dynamic_cast<chart::TKartForm*>(Screen().FindForm("KartForm")), nullptr);
    EXPECT_FALSE(program->Own<NatalSettings>().Bound());
    const Outcome withoutWindows = Run();

    EXPECT_EQ(withoutWindows.houseSystem, kHousesKoch);
    EXPECT_EQ(withoutWindows.houseSystem, withWindows.houseSystem);
    EXPECT_EQ(withoutWindows.wheel, withWindows.wheel);
    ASSERT_GT(withWindows.astroTable.size(), 10u);
    EXPECT_EQ(withoutWindows.astroTable, withWindows.astroTable);
    ASSERT_GT(withWindows.aspectTable.size(), 100u);
    EXPECT_EQ(withoutWindows.aspectTable, withWindows.aspectTable);
    ASSERT_GT(withWindows.report.size(), 100u);
    EXPECT_EQ(withoutWindows.report, withWindows.report);
    Stop();
}


// The printed page takes its glyph face from the general settings, with their window or without
// it: the outside face chosen (and not installed here) is named once a print, the own face never.
TEST_F(MainWindowTest, ThePrintedGlyphFaceIsTheGeneralSettingsChoice) {
    GeneralSettings& general = program->Own<GeneralSettings>();
    ASSERT_TRUE(general.Bound());
    ASSERT_TRUE(program->Svc.PrintPage);
    const auto printed = [&] {
        dialogs.asked.clear();
        QImage page(800, 600, QImage::Format_RGB32);
        program->Svc.PrintPage(page);
        int told = 0;
        for (const auto& a : dialogs.asked)
            if (a.text.find("WinstarTT") != std::string::npos) ++told;
        return told;
    };
    for (const bool window : {true, false}) {
        if (!window) {
            delete Screen().FindForm("GenSet");
            ASSERT_EQ(Screen().FindForm("GenSet"), nullptr);
            EXPECT_FALSE(general.Bound());
        }
        for (const int face : {1, 0, 1}) {
            general.Set(&GeneralValues::PrinterFont, face);
            EXPECT_EQ(printed(), face) << (window ? "window " : "no window ") << face;
        }
    }
}

} // namespace
} // namespace qor::shell
