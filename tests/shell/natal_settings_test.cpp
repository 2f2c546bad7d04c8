// The natal-chart settings as a model: the house box's texts in both languages, its files read
// and written without touching what is not its own, and each kind of control bound both ways.
#include "shell/Settings.h"

#include "core/Files.h"
#include "core/Houses.h"
#include "core/Text.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace qor::shell {
namespace {

using namespace ui;

class NatalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { test::QtApp(); }
    void TearDown() override {
        while (TForm* f = Screen().FindForm("KartForm")) delete f;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    test::TempDir dir;
};

// Every system by its Russian and its English text, as the state files of either language
// keep it; a text that names no system is Unknown (the computation says so), an empty box
// the first system.
TEST_F(NatalSettingsTest, TheHouseBoxTextsOfBothLanguages) {
    for (int h = 1; h <= kHouseSystemCount; ++h) {
        const auto system = static_cast<HouseSystem>(h);
        for (const bool english : {false, true}) {
            const std::string text = HouseSystemText(system, english);
            ASSERT_FALSE(text.empty()) << h;
            EXPECT_EQ(HouseSystemOfText(text), system) << text;
            NatalSettings natal;
            natal.SetText("HouseComboBox", text);
            EXPECT_EQ(natal->House, system) << text;
            EXPECT_EQ(natal.Text("HouseComboBox"), text); // kept as the file has it
        }
        // the languages name them apart, except where a name is the same word
        EXPECT_NE(HouseSystemText(system, false), HouseSystemText(system, true)) << h;
    }
    EXPECT_EQ(HouseSystemText(HouseSystem::Placidus, true), "Placidus");
    EXPECT_EQ(HouseSystemText(HouseSystem::Koch, false), "Кох"_cp);
    for (const char* odd : {"Nowhere", "*----", "placidus", " Placidus"})
        EXPECT_EQ(HouseSystemOfText(odd), HouseSystem::Unknown) << odd;
    EXPECT_EQ(HouseSystemOfText(""), HouseSystem::PolichPage);
    EXPECT_EQ(HouseSystemText(HouseSystem::Unknown, false), "");

    // Unknown reaches the computation as "none"; a system set in code is written in the
    // language of the text it replaces.
    NatalSettings natal;
    natal.SetText("HouseComboBox", "Nowhere");
    EXPECT_EQ(natal->House, HouseSystem::Unknown);
    natal.SetText("HouseComboBox", "Koch");
    natal.Set(&NatalValues::House, HouseSystem::Campanus);
    EXPECT_EQ(natal.Text("HouseComboBox"), "Campanus");
    natal.SetText("HouseComboBox", "Кох"_cp);
    natal.Set(&NatalValues::House, HouseSystem::Campanus);
    EXPECT_EQ(natal.Text("HouseComboBox"), "Кампанус"_cp);
}

// A natal-chart settings file as the window writes it, with lines of other windows, of
// components the settings do not hold, a damaged line and a memo among them.
std::vector<std::string> ForeignAndOwnLines() {
    return {"ScreenSize,1280,1024",
            "KartForm,Size,140;80;590;420;",
            "KartForm,HelioBox,False",
            "KartForm,HouseComboBox,Koch",
            "KartForm,PlnGrid,80;38;38;38;38;38;38;38;",
            "DataForm,NameEdit,not ours",
            "no commas here",
            "KartForm,AscDegreeEdit,045",
            "KartForm,DegreeButton,True",
            "KartForm,SizeTrackBar,-40",
            "KartForm,ColorMemo,",
            "HouseBelt:1",
            "ZodiacBelt:2;3;4;5;6",
            "BckGround:7",
            "Contur:8",
            "//",
            "KartForm,AspMemo,",
            "Conj;1;0",
            "//",
            "KartForm,KoeffEdit,1,50",
            "KartForm,HistListMax,abc"};
}

TEST_F(NatalSettingsTest, ASettingsFileAndTheStateFileKeepForeignLinesByteForByte) {
    const std::vector<std::string> lines = ForeignAndOwnLines();
    for (const char* name : {"mine.nch", "main.ini"}) {
        const fs::path file = dir.path() / name;
        ASSERT_TRUE(WriteTextFileAtomic(file, lines).ok());
        std::string before;
        ASSERT_TRUE(ReadFileBytes(file, before).ok());

        NatalSettings natal;
        ASSERT_TRUE(natal.LoadSettingsFile(file).ok());
        EXPECT_EQ(natal->House, HouseSystem::Koch);
        EXPECT_EQ(natal->Start, WheelStart::Degree);
        EXPECT_DOUBLE_EQ(natal->StartDegree, 45);
        EXPECT_EQ(natal->SizeTrackBar, -40);
        EXPECT_EQ(natal->Colors.HouseBelt, 1u);
        EXPECT_EQ(natal->Colors.HouseContour, 8u);
        EXPECT_DOUBLE_EQ(natal->KoeffValue, 1.5);
        EXPECT_EQ(natal->HistListMax, 100); // not a number: the default length

        // Unchanged, the file comes back as it was, each text as it was typed; a settings
        // file gets the settings it lacked at its end (it holds them all).
        const bool stateFile = std::string(name) == "main.ini";
        if (stateFile)
            ASSERT_TRUE(natal.SaveFile(file).ok());
        else
            ASSERT_TRUE(natal.SaveSettingsFile(file).ok());
        std::string after;
        ASSERT_TRUE(ReadFileBytes(file, after).ok());
        EXPECT_EQ(stateFile ? after : after.substr(0, before.size()), before) << name;
        if (!stateFile) EXPECT_NE(after.find("KartForm,ExMarButton,True\r\n"), std::string::npos);

        // A changed value changes its own line only; the settings' lines the file lacked go
        // to its end.
        natal.Set(&NatalValues::SizeTrackBar, 12);
        natal.Set(&NatalValues::House, HouseSystem::Placidus);
        ASSERT_TRUE(natal.SaveSettingsFile(file).ok());
        std::vector<std::string> written;
        ASSERT_TRUE(ReadTextLines(file, written).ok());
        std::vector<std::string> expected = lines;
        expected[3] = "KartForm,HouseComboBox,Placidus";
        expected[9] = "KartForm,SizeTrackBar,12";
        ASSERT_GE(written.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + expected.size()),
                  expected)
            << name;
        // ... and a fresh object reads every value back
        NatalSettings again;
        ASSERT_TRUE(again.LoadSettingsFile(file).ok());
        EXPECT_TRUE(again.Get() == natal.Get()) << name;
        EXPECT_EQ(again.Lines(), natal.Lines()) << name;
    }
}

TEST_F(NatalSettingsTest, AFailedSaveLeavesTheFileAsItWas) {
    const fs::path file = dir.path() / "mine.nch";
    ASSERT_TRUE(WriteTextFileAtomic(file, ForeignAndOwnLines()).ok());
    std::string before;
    ASSERT_TRUE(ReadFileBytes(file, before).ok());
    NatalSettings natal;
    natal.Set(&NatalValues::MinorCheck, true);
    // the temporary file cannot be made beside it
    fs::create_directory(dir.path() / "mine.nch.tmp");
    EXPECT_FALSE(natal.SaveSettingsFile(file).ok());
    EXPECT_FALSE(natal.SaveFile(file).ok());
    std::string after;
    ASSERT_TRUE(ReadFileBytes(file, after).ok());
    EXPECT_EQ(after, before);
    // a file that cannot be read is not written over either
    const fs::path folder = dir.path() / "folder.nch";
    fs::create_directory(folder);
    EXPECT_FALSE(natal.SaveSettingsFile(folder).ok());
    EXPECT_FALSE(natal.LoadSettingsFile(dir.path() / "missing.nch").ok());
}

// A stand-in of the settings window with one control of each kind the settings bind.
struct KindCase {
    const char* kind;
    // The user (or a command path) changes the control; then what the settings hold.
    std::function<void(TForm&)> changeControl;
    std::function<bool(const NatalValues&)> controlReached;
    // The settings change in code; then what the control shows.
    std::function<void(NatalSettings&)> setModel;
    std::function<bool(TForm&)> modelReached;
};

template <class T> T* C(TForm& f, const char* name) {
    return f.Find<T>(name);
}

TEST_F(NatalSettingsTest, EachKindOfControlReachesTheSettingsAndBack) {
    auto* f = new TForm("KartForm");
    f->Add<TCheckBox>("InHsCheck")->SetChecked(true);
    for (const char* b : {"AscendButton", "BckAscButton", "DegreeButton"}) f->Add<TRadioButton>(b);
    C<TRadioButton>(*f, "AscendButton")->SetChecked(true);
    auto* group = f->Add<TRadioGroup>("XGroup");
    group->SetItems({"I", "O", "X"});
    group->SetItemIndex(0);
    auto* houses = f->Add<TComboBox>("HouseComboBox");
    std::vector<std::string> names;
    for (int h = 1; h <= kHouseSystemCount; ++h)
        names.push_back(HouseSystemText(static_cast<HouseSystem>(h), true));
    houses->SetItems(names);
    houses->SetItemIndex(0);
    f->Add<TEdit>("AscDegreeEdit")->SetText("000");
    f->Add<TEdit>("Existing")->SetText(DefaultPointFlags(true));
    auto* bar = f->Add<TTrackBar>("SizeTrackBar");
    bar->SetRange(-100, 100);
    bar->SetPosition(0);
    f->Add<TMemo>("ColorMemo")->SetLines(DefaultColorMemo());

    NatalSettings natal;
    natal.Bind(*f);
    int changes = 0;
    natal.Changed.Listen([&] { ++changes; });
    const std::vector<std::string> memo = {"HouseBelt:9", "ZodiacBelt:1;2;3;4;5", "BckGround:6",
                                           "Contur:7"};
    const std::vector<KindCase> cases = {
        {"check box", [](TForm& w) { C<TCheckBox>(w, "InHsCheck")->click(); },
         [](const NatalValues& v) { return !v.InHsCheck; },
         [](NatalSettings& n) { n.Set(&NatalValues::InHsCheck, true); },
         [](TForm& w) { return C<TCheckBox>(w, "InHsCheck")->Checked(); }},
        // the button checked so far comes before the chosen one: it does not take the value
        // back while the choice is pushed
        {"radio buttons to an enum", [](TForm& w) { C<TRadioButton>(w, "BckAscButton")->click(); },
         [](const NatalValues& v) { return v.Start == WheelStart::BackAscendant; },
         [](NatalSettings& n) { n.Set(&NatalValues::Start, WheelStart::Degree); },
         [&natal](TForm& w) {
             return C<TRadioButton>(w, "DegreeButton")->Checked() &&
                    !C<TRadioButton>(w, "BckAscButton")->Checked() &&
                    natal->Start == WheelStart::Degree;
         }},
        {"radio group", [](TForm& w) { C<TRadioGroup>(w, "XGroup")->SetItemIndex(2); },
         [](const NatalValues& v) { return v.XGroup == 2 && v.AspectingMode() == 'X'; },
         [](NatalSettings& n) { n.Set(&NatalValues::XGroup, 1); },
         [](TForm& w) { return C<TRadioGroup>(w, "XGroup")->ItemIndex() == 1; }},
        {"combo box to the house system",
         [](TForm& w) { C<TComboBox>(w, "HouseComboBox")->SetItemIndex(2); },
         [](const NatalValues& v) { return v.House == HouseSystem::Koch; },
         [](NatalSettings& n) { n.Set(&NatalValues::House, HouseSystem::Morinus); },
         [](TForm& w) {
             auto* box = C<TComboBox>(w, "HouseComboBox");
             return box->ItemIndex() == 7 && box->Text() == "Morinus";
         }},
        {"number edit", [](TForm& w) { C<TEdit>(w, "AscDegreeEdit")->SetText("120"); },
         [](const NatalValues& v) { return v.StartDegree == 120; },
         [](NatalSettings& n) { n.Set(&NatalValues::StartDegree, 7.0); },
         [](TForm& w) { return C<TEdit>(w, "AscDegreeEdit")->Text() == "007"; }},
        {"flag string", [](TForm& w) { C<TEdit>(w, "Existing")->SetText("|\x97|"); },
         [](const NatalValues& v) { return !v.PointShown(2) && v.PointShown(3); },
         [](NatalSettings& n) { n.Set(&NatalValues::Existing, std::string("\x97")); },
         [](TForm& w) { return C<TEdit>(w, "Existing")->Text() == "\x97"; }},
        {"track bar", [](TForm& w) { C<TTrackBar>(w, "SizeTrackBar")->SetPosition(-55); },
         [](const NatalValues& v) { return v.SizeTrackBar == -55; },
         [](NatalSettings& n) { n.Set(&NatalValues::SizeTrackBar, 300); },
         // the bar's range holds: so does the value
         [&natal](TForm& w) {
             return C<TTrackBar>(w, "SizeTrackBar")->Position() == 100 &&
                    natal->SizeTrackBar == 100;
         }},
        {"memo", [memo](TForm& w) { C<TMemo>(w, "ColorMemo")->SetLines(memo); },
         [memo](const NatalValues& v) { return v.ColorMemo == memo; },
         [](NatalSettings& n) { n.Set(&NatalValues::ColorMemo, DefaultColorMemo()); },
         [](TForm& w) { return C<TMemo>(w, "ColorMemo")->Lines() == DefaultColorMemo(); }},
    };
    for (const KindCase& c : cases) {
        int before = changes;
        c.changeControl(*f);
        EXPECT_TRUE(c.controlReached(natal.Get())) << c.kind;
        EXPECT_GT(changes, before) << c.kind << ": no change signal";
        before = changes;
        c.setModel(natal);
        EXPECT_TRUE(c.modelReached(*f)) << c.kind;
        EXPECT_GT(changes, before) << c.kind << ": no change signal";
    }
    // The window goes; the settings keep what it last showed.
    delete f;
    EXPECT_FALSE(natal.Bound());
    EXPECT_EQ(natal->House, HouseSystem::Morinus);
    EXPECT_EQ(natal.Text("HouseComboBox"), "Morinus");
}

} // namespace
} // namespace qor::shell
