/*
 * Implements the service form. The constructor lays out the memo, the test paint box, the font
 * edits and the timers, and routes key presses to the diagnostic keys. The command-path methods
 * and the free UICommand and UIValue forward to the program's Commands. The helper routines label
 * points, match combo text, find picture files and switch dynamics on and off. Alt key
 * combinations fill the memo with window dumps, process memory figures, time-zone figures, screen
 * sizes or atlas place names. Delay and ProductTitle are free helpers beside the form.
 */
#include "shell/Tech.h"

#include "core/Formats.h"
#include "core/Houses.h"
#include "core/Stepping.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "core/TimeStep.h"
#include "shell/MainForm.h"

#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace qor::shell {

void Delay(AstroDat& s, int ms) {
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(ms);
    // The condition is tested before the first pass with elapsed zero, so ms 0 still processes
    // events once, and a negative ms processes none.
    for (auto elapsed = std::chrono::steady_clock::duration{}; elapsed <= limit;
         elapsed = std::chrono::steady_clock::now() - start) {
        ReportOf(s).ProcessEvents();
        // A millisecond at a time, the last step only up to the end (a whole one would run over).
        const auto left = limit - (std::chrono::steady_clock::now() - start);
        // The sleep is the time left plus one microsecond, held between zero and one millisecond.
        // With 0.4 ms left it sleeps 0.401 ms, so the next elapsed value passes the limit and the
        // loop ends.
        std::this_thread::sleep_for(std::clamp<std::chrono::steady_clock::duration>(
            left + std::chrono::microseconds(1), std::chrono::steady_clock::duration{},
            std::chrono::milliseconds(1)));
    }
}

using namespace ui;

std::string ProductTitle(const Wording& s) {
    return s.EnglishMode ? std::string("Astrology QOR") : Cp("Астрология QOR");
}

TTech::TTech(Program& p) : TForm("Tech"), Clocks(p), Help(p.s), p_(p) {
    SetCaption("Технология"_cp);
    SetBounds(200, 120, 520, 400);
    SetFormFont(FontSpec{204, 0, "Courier New", 10, 0});
    SetColor(0xFFFFFF);
    SetKeyPreview(true);
    SetToolWindow(true); // stays on top when shown for the diagnostic keys
    Memo = Add<TMemo>("Memo", {0, 0, 520, 400});
    SetTag(Memo, 1);
    Fonts.Build(*this);
    TestPaintBox = Add<TPaintBox>("TestPaintBox", {4, 82, 10, 10});
    Clocks.Build(*this);
    // FormKeyDown puts every key code into the caption, but acts only on Alt combinations.
    OnKeyDown = [this](int& key, Shift shift) { FormKeyDown(key, shift); };
}

// --- Command paths ---------------------------------------------------------------------

void TTech::RunUICommand(const std::string& target, const std::string& command) {
    // The three command-path methods forward to the program's Commands, so holders of the service
    // form need not reach Program.
    p_.Commands.RunUICommand(target, command);
}

std::string TTech::QueryUIValue(const std::string& target, const std::string& request) {
    return p_.Commands.QueryUIValue(target, request);
}

void TTech::PostUICommand(const std::string& target, const std::string& command) {
    p_.Commands.PostUICommand(target, command);
}

void UICommand(const std::string& target, const std::string& command) {
    // When TheProgram returns null the command is dropped, and UIValue returns an empty string.
    if (Program* p = TheProgram()) p->Commands.RunUICommand(target, command);
}

std::string UIValue(const std::string& target) {
    Program* p = TheProgram();
    return p ? p->Commands.QueryUIValue(target, {}) : std::string();
}

// --- Names, combos, pictures ----------------------------------------------------------

std::string TTech::PointLabel(int i) const {
    return PointLabel(i, p_.s);
}

std::string TTech::PointLabel(int i, const Wording& names) const {
    const ProgramState& s = p_.s;
    // Indices past the 14 fixed points and the NExtra user bodies are Arabic parts. With NExtra 3,
    // i = 18 gives k = 1, the first part. k must also index ParsGlyphs; a part without a glyph
    // falls back to BodyName.
    const int k = i - 14 - s.NExtra;
    if (k >= 1 && k <= s.ParsCount && k < static_cast<int>(s.ParsGlyphs.size()))
        return std::string(1, '\x12') + s.ParsGlyphs[k];
    return BodyName(names, i);
}

bool TTech::IsChironBody(int i) const {
    // i + 71 maps the accepted range −71..12 onto table rows 0..83. An unset BodyTableName service
    // gives false.
    if (i < -71 || i > 12 || !p_.Svc.BodyTableName) return false;
    const std::string name = Trim(p_.Svc.BodyTableName(i + 71));
    // The name is compared in the current language's wording.
    return name == Lang(p_.s, Cp("Хирон"), "Chiron");
}

void TTech::SyncComboIndex(TComboBox& combo) {
    // Text that is not in the list selects the first item. An empty combo keeps its index.
    const int i = combo.IndexOf(combo.Text());
    if (i >= 0) {
        combo.SetItemIndex(i);
    } else if (combo.count() > 0) {
        combo.SetItemIndex(0);
    }
}

bool TTech::FindPictureFile(const std::string& objectName) {
    AstroDat& s = p_.s;
    const std::string name = Trim(objectName);
    PictureFileName.clear();
    // JPG is tried before Pictures. An empty name skips both folders and goes straight to the
    // list.
    for (const char* folder : {"JPG\\", "Pictures\\"}) {
        const std::string candidate = folder + name + ".jpg";
        if (!name.empty() && ProgramFileExists(s.ProgramFolder, candidate)) {
            PictureFileName = candidate;
            return true;
        }
    }
    std::vector<std::string> lines;
    // Each line of pictures.txt maps a name, before the first ';', to a file stem in Pictures,
    // compared upper-cased. "CERES;ceres1" gives "Pictures\ceres1.jpg". The first matching line
    // decides the result.
    if (!ReadTextLines(s.DataPath("pictures.txt"), lines).ok()) return false;
    const std::string wanted = UpperCaseCp(name);
    for (const std::string& line : lines) {
        const auto semi = line.find(';');
        if (semi == std::string::npos) continue;
        if (UpperCaseCp(Trim(line.substr(0, semi))) != wanted) continue;
        PictureFileName = "Pictures\\" + Trim(line.substr(semi + 1)) + ".jpg";
        return ProgramFileExists(s.ProgramFolder, PictureFileName);
    }
    return false;
}

void TTech::SetDynamicsSource(bool source) {
    // Captions are refreshed only when the source actually changes.
    if (p_.Flags.SourceData == source) return;
    p_.Flags.SourceData = source;
    if (p_.Svc.SetDynamicsCaptions) p_.Svc.SetDynamicsCaptions();
}

void TTech::StopDynamics() {
    // The flag is cleared before the stepping service is told to stop.
    p_.Flags.DinamicRun = false;
    if (p_.Svc.StopTimeStepping) p_.Svc.StopTimeStepping();
}

// --- Diagnostic keys ----------------------------------------------------------------------

void TTech::FormKeyDown(int& key, Shift shift) {
    SetCaption("Key=" + std::to_string(key));
    if (!(shift & ssAlt)) return;
    AstroDat& s = p_.s;
    switch (key) {
    case 'C':
        DumpWindows(false);
        break;
    case 'A':
        DumpWindows(true);
        break;
    case 'G':
        Memo->Clear();
        // The memo stays empty when screen 'W' or its Spots is absent.
        if (const ScreenHandler* wheel = p_.Svc.ScreenOf('W'); wheel && wheel->Spots)
            Memo->SetLines(wheel->Spots());
        break;
    case 'M': {
        Memo->Clear();
        // No memory manager of our own: the process's figures from the system.
        long long total = 0, resident = 0;
        std::vector<std::string> st;
        // The first two fields of statm are the total and resident sizes in pages. A page is taken
        // as 4096 bytes, so 1000 pages shows 4096000. Without the file every figure is 0.
        if (ReadTextLines("/proc/self/statm", st).ok() && !st.empty()) {
            std::string line = st[0];
            total = std::atoll(NextField(line, ' ').c_str()) * 4096;
            resident = std::atoll(NextField(line, ' ').c_str()) * 4096;
        }
        Memo->AddLine("TotalAddrSpace    " + std::to_string(total));
        // Uncommitted is total minus resident, and the allocated figure repeats the committed one.
        Memo->AddLine("TotalUncommitted  " + std::to_string(total - resident));
        Memo->AddLine("TotalCommitted    " + std::to_string(resident));
        Memo->AddLine("TotalAllocated    " + std::to_string(resident));
        break;
    }
    case 'Z': {
        Memo->Clear();
        // The zone as the system keeps it: minutes to add to local (standard) time for
        // universal time, and the shift of daylight-saving time.
        const QDateTime local = QDateTime::currentDateTime();
        const QDateTime utc = local.toUTC();
        const QTimeZone zone = QTimeZone::systemTimeZone();
        // standardTimeOffset is in seconds east of UTC. Negated and divided by 60 it gives the
        // minutes to add to local time, so UTC+3 gives −180.
        const int bias = -zone.standardTimeOffset(local) / 60;
        const int stdBias = 0;
        // The standard bias is always 0. The daylight bias is −60 whenever the zone has daylight
        // time at all, whatever the date.
        const int dstBias = zone.hasDaylightTime() ? -60 : 0;
        auto stamp = [](const QDateTime& t) {
            return IntToStrW(t.date().day(), 2) + "." + IntToStrZ(t.date().month(), 2) + "." +
                   IntToStrZ(t.date().year(), 4) + "  " + IntToStrW(t.time().hour(), 2) + ":" +
                   IntToStrZ(t.time().minute(), 2) + ":" + IntToStrZ(t.time().second(), 2);
        };
        Memo->AddLine("Bias         " + std::to_string(bias));
        Memo->AddLine("StandardBias " + std::to_string(stdBias));
        Memo->AddLine("DaylightBias " + std::to_string(dstBias));
        Memo->AddLine("SystemDate   " + stamp(utc));
        Memo->AddLine("LocalDate    " + stamp(local));
        break;
    }
    case 'H': {
        Memo->Clear();
        const QRect work = Screen().WorkArea();
        Memo->AddLine(std::to_string(Screen().Width()) + " " + std::to_string(Screen().Height()));
        // The work area is written as left, top, right, bottom, with right being left+width and
        // bottom being top+height.
        Memo->AddLine(std::to_string(work.left()) + " " + std::to_string(work.top()) + " " +
                      std::to_string(work.left() + work.width()) + " " +
                      std::to_string(work.top() + work.height()));
        break;
    }
    case 'L':
        ListAtlasNames();
        break;
    default:
        break;
    }
    (void)s;
}

void TTech::DumpWindows(bool mainOnly) {
    Memo->hide();
    Memo->Clear();
    std::vector<TForm*> forms;
    for (TForm* f : Screen().Forms()) {
        // With mainOnly, only Form1 is dumped, visible or not. Otherwise every visible form except
        // Tech and Form1 is dumped.
        if (mainOnly ? f->Name() == "Form1"
                     : (f->isVisible() && f->Name() != "Tech" && f->Name() != "Form1"))
            forms.push_back(f);
    }
    Memo->SetLines(DumpForms(forms));
    Memo->show();
}

void TTech::ListAtlasNames() {
    ProgramState& s = p_.s;
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(s.DataPath("Wrk\\Atlas.txt"), lines);
    // A true IOCheck ends the listing with the memo as it was.
    if (IOCheck(s, r, "Wrk\\Atlas.txt")) return;
    // At most the first 700000 lines are looked at.
    if (lines.size() > 700000) lines.resize(700000);
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        // The name is the text after the first comma of the first field (up to ';'), trimmed.
        // "7,Moscow;..." gives "Moscow". Lines with no comma there are passed over, and only the
        // first occurrence of a name is kept.
        const std::string first = line.substr(0, line.find(';'));
        const auto comma = first.find(',');
        if (comma == std::string::npos) continue;
        std::string name = Trim(first.substr(comma + 1));
        if (seen.insert(name).second) names.push_back(name);
    }
    // Names are compared by unsigned byte values with blanks removed. "New York" and "NewYork"
    // therefore compare equal and keep their order of first appearance, and bytes above 127 sort
    // after ASCII.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string x = RemoveBlanks(a), y = RemoveBlanks(b);
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
                return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
            });
    });
    Memo->SetLines(names);
}

} // namespace qor::shell
