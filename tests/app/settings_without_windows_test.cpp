// The computation, the wheel, the tables and the natal report need no settings window: the
// program started with the natal-chart settings, birth-data and general settings windows left
// out (plain windows of their names stand in) computes and draws from its settings models, the
// aspect pages among them, what the program with the windows bound to the same models gives, to
// the byte; and what those models hold outlives the session without their windows.
#include "MainWindowFixture.h"

#include "chart/AspTablForm.h"
#include "chart/AstroForm.h"
#include "chart/KartForm.h"
#include "core/Text.h"
#include "interp/Interp.h"
#include "shell/AspectPageModel.h"
#include "shell/BirthApply.h"
#include "shell/Settings.h"

#include <QCryptographicHash>

#include <algorithm>

namespace qor::shell {
namespace {

struct Outcome {
    int houseSystem = 0; // the system the chart was computed in
    std::string wheel;   // the drawn screen's hash
    std::vector<std::string> astroTable, aspectTable, report;
    // The lines of the page the snapshot took and of the page in force.
    std::vector<std::string> snapshotPage, pageInForce;
};

std::vector<std::string> PageLines(const AspDefTable& t) {
    std::vector<std::string> out;
    for (int a = 1; a <= t.AspCount; ++a) out.push_back(WriteAspectTable(t, a));
    return out;
}

// The page's lines with the orb of aspect `a` for point class `cls` (1..11) made `orb`.
std::vector<std::string> WithOrb(std::vector<std::string> lines, int a, int cls,
                                 const std::string& orb) {
    AspDefTable t;
    ReadAspectTable(t, lines);
    t.Asp[a].AspOrbText[cls] = orb;
    return PageLines(t);
}

// A page of its own for the single chart: the trine's orbs of the Sun and the Moon wide.
const char kOwnPage[] = "Wide";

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

        // The aspect pages: an orb of the page in force, and a page of its own that the chart
        // kind chooses for the single chart.
        AspectPages& pages = program->Own<AspectPages>();
        const std::vector<std::string> natalPage = WithOrb(pages.PageLines(), 5, 2, "9");
        EXPECT_TRUE(pages.SaveLines(program->s, natalPage));
        EXPECT_TRUE(SaveAspectPage(program->s, kOwnPage,
                                   WithOrb(WithOrb(natalPage, 5, 1, "12"), 4, 1, "11")));
        std::vector<std::string> tabs = pages.Tabs();
        tabs.push_back(kOwnPage);
        pages.SetTabs(tabs);
        natal.Set(&NatalValues::DfOrbBox, true);
        natal.Set(&NatalValues::NatalTabEdit, std::string(kOwnPage));
    }
    // The program with the three settings windows as plain windows of their names.
    void StartWithoutWindows(const fs::path& home) {
        Stop();
        program = std::make_unique<Program>(home);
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
        EXPECT_FALSE(program->Own<AspectPages>().Bound());
    }
    fs::path MainIni() const { return program->s.DataPath(program->StateFiles.MainIniName()); }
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
        o.snapshotPage = PageLines(*program->Snapshot.Page);
        o.pageInForce = program->Own<AspectPages>().PageLines();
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
    // the window shows the pages as the model holds them: the tabs, the page in force
    EXPECT_EQ(kart->AspTabControl->Tabs(), program->Own<AspectPages>().Tabs());
    EXPECT_EQ(kart->AspTabControl->Tabs().back(), kOwnPage);
    EXPECT_EQ(kart->NatalTabEdit->Text(), kOwnPage);
    EXPECT_EQ(kart->AspectLetterEdit->Text(), "Натал"_cp);
    EXPECT_EQ(kart->AspMemo->Lines(), withWindows.pageInForce);
    Stop();

    // Without them: a fresh home, the three windows as plain windows of their names.
    test::TempDir home;
    ASSERT_TRUE(SeedProgramFolder(kShippedData, home.path()).ok());
    StartWithoutWindows(home.path());
    const Outcome withoutWindows = Run();

    EXPECT_EQ(withoutWindows.houseSystem, kHousesKoch);
    // the chart took the page of its kind, the page in force kept its own orb
    std::vector<std::string> own;
    ASSERT_TRUE(ReadTextLines(home.path() / "Aspects" / "Wide.asp", own).ok());
    EXPECT_EQ(withoutWindows.snapshotPage, own);
    AspDefTable inForce;
    std::vector<std::string> inForceLines = withoutWindows.pageInForce;
    ReadAspectTable(inForce, inForceLines);
    EXPECT_EQ(inForce.Asp[5].AspOrbText[2], "9");
    EXPECT_EQ(withWindows.snapshotPage, withoutWindows.snapshotPage);
    EXPECT_EQ(withWindows.pageInForce, withoutWindows.pageInForce);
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

// With no window bound, the session's end writes the natal settings and the aspect pages into
// the state file themselves, each value once, the lines of a window not made as they were; the
// next start without the windows reads them back equal.
TEST_F(SettingsWithoutWindowsTest, TheModelsOutliveTheSessionWithoutTheirWindows) {
    StartWithoutWindows(dir.path());
    Configure();
    const fs::path ini = MainIni();
    const NatalValues natal = program->Own<NatalSettings>().Get();
    const std::vector<std::string> natalState = program->Own<NatalSettings>().Lines();
    const std::vector<std::string> pagesState = program->Own<AspectPages>().Lines();
    Stop();

    const auto once = [&](const std::vector<std::string>& file) {
        for (const std::vector<std::string>* state : {&natalState, &pagesState})
            for (const std::string& line : *state)
                if (line.rfind("KartForm,", 0) == 0)
                    EXPECT_EQ(std::count(file.begin(), file.end(), line), 1) << line;
    };
    std::vector<std::string> file;
    ASSERT_TRUE(ReadTextLines(ini, file).ok());
    once(file);
    // a line of a window made on first use only, which this session does not make
    const std::string foreign = "ImgDes,NoSuchControl,kept; as typed;";
    file.insert(file.begin() + 1, foreign);
    ASSERT_TRUE(WriteTextFileAtomic(ini, file).ok());

    StartWithoutWindows(dir.path());
    EXPECT_TRUE(program->Own<NatalSettings>().Get() == natal);
    EXPECT_EQ(program->Own<NatalSettings>().Lines(), natalState);
    EXPECT_EQ(program->Own<AspectPages>().Lines(), pagesState);
    // the first chart took them: its house system, the page of its kind
    EXPECT_EQ(program->s.HouseSystem, kHousesKoch);
    std::vector<std::string> own;
    ASSERT_TRUE(ReadTextLines(dir.path() / "Aspects" / "Wide.asp", own).ok());
    EXPECT_EQ(PageLines(*program->Snapshot.Page), own);
    Stop();

    ASSERT_TRUE(ReadTextLines(ini, file).ok());
    once(file);
    EXPECT_EQ(std::count(file.begin(), file.end(), foreign), 1);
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
