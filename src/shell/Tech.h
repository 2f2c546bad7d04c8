// The service form "Tech": a hidden window that lives for the whole run and carries what
// belongs to no visible window: the recompute hub (RefreshAll, Recompute.cpp), a few small
// chart routines and the diagnostic keys. It holds, as parts of their own, the clocks
// (TechClocks.h), the three user-chosen fonts (TechFonts.h) and the help-topic opener
// (HelpWindow.h), whose controls and timers are the form's components; the default layout of
// the main window is MainLayout.h.
#pragma once

#include "core/Wording.h"
#include "shell/HelpWindow.h"
#include "shell/Program.h"
#include "shell/TechClocks.h"
#include "shell/TechFonts.h"
#include "ui/Forms.h"

#include <string>

namespace qor::shell {

// Keeps the user interface's events processed until more than ms milliseconds have passed
// (measured on a monotonic clock): the pauses of the start-up, the layout and the screen
// changes, during which the windows must stay alive.
void Delay(AstroDat& s, int ms);

class TTech : public ui::TForm {
public:
    explicit TTech(Program& p);

    ui::TMemo* Memo;
    ui::TPaintBox* TestPaintBox;
    ProgramFonts Fonts;
    ServiceClocks Clocks;
    HelpTopics Help;

    bool TitleHasPlace = false; // the last title carries latitude and longitude

    // Display texts of the current moment and place, rebuilt by every recompute.
    std::string DateText, TimeText, ZoneText, LatText, LongText;

    // How many recomputes ran to their end (for the start-up log and the checks).
    int RefreshCount = 0;

    // --- Recompute hub ---
    void RefreshAll();
    void SetMainTitle();
    void RedrawIfNatal();
    bool FormExists(const std::string& name) const;

    // --- Command paths ("Form,Component") ---
    void RunUICommand(const std::string& target, const std::string& command);
    std::string QueryUIValue(const std::string& target, const std::string& request = {});
    void PostUICommand(const std::string& target, const std::string& command);

    // --- Names, combos, pictures ---
    // Point i's label: an Arabic part's glyph, else its body name in `names` (the program's
    // wording when not given).
    std::string PointLabel(int i) const;
    std::string PointLabel(int i, const Wording& names) const;
    bool IsChironBody(int i) const;
    static void SyncComboIndex(ui::TComboBox& combo);
    // The found file in PictureFileName (empty when none).
    bool FindPictureFile(const std::string& objectName);
    std::string PictureFileName;
    // The picture viewer's caption for that file.
    std::string PictureCaption;
    void SetDynamicsSource(bool source);
    void StopDynamics();

    // --- Diagnostic keys ---
    void FormKeyDown(int& key, ui::Shift shift);
    void DumpWindows(bool mainOnly);
    void ListAtlasNames();

private:
    void RefreshPass();
    void RefreshToolWindows();
    void ReplayWheelHover();
    Program& p_;
    bool pending_ = false;
};

// The shortcuts over the command paths of the running program's service form.
void UICommand(const std::string& target, const std::string& command);
std::string UIValue(const std::string& target);

// The recompute hub listens to the settings models the program owns (Recompute.cpp): every
// change of the natal-chart or the general settings goes into the options the computation
// reads, and a change made with no window bound recomputes the chart (a bound window's own
// handlers do that); the applied chart kind sets the shell's flags and the subsystems follow
// it (Services::ChartKindApplied). The program connects it once, when it is made.
void ListenToSettingsModels(Program& p);

// The product title of the current language.
std::string ProductTitle(const Wording& s);

} // namespace qor::shell
