/*
 * Connects the shell to the rest of the program. It fills the shell hooks with lambdas that reach
 * the service form (p.Tech) and the program flags, creates the chart engine if there is none, and
 * registers a factory for each shell form class so the screen can make each one by name. It also
 * sets the refresh handler of the parts window. Every lambda captures the Program by reference, so
 * the Program must outlive both the hooks and the factories. Each hook that uses p.Tech checks it
 * first, because the hooks can run before the service form exists.
 */
#include "shell/ShellWindows.h"

#include "core/Parses.h"
#include "shell/AstrCalc.h"
#include "shell/HelpWindow.h"
#include "shell/ParsWindow.h"
#include "shell/SetBase.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "shell/StartWindows.h"
#include "shell/Tech.h"

#include <QApplication>

namespace qor::shell {

using namespace ui;

void RegisterShellWindows(Program& p) {
    ShellHooks& h = p.Hooks;
    h.RefreshAll = [&p] {
        if (p.Tech) p.Tech->RefreshAll();
    };
    h.RefreshAllWithStars = [&p] {
        if (!p.Tech) return;
        // StarsRecalc is set only for this one RefreshAll, so only this pass recomputes the star
        // positions. Resetting it afterwards keeps ordinary refreshes from paying for the stars.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        p.Flags.StarsRecalc = true;
        p.Tech->RefreshAll();
        p.Flags.StarsRecalc = false;
        QApplication::restoreOverrideCursor();
    };
    h.Ready = [&p] { return p.Flags.Ready; };
    h.Closing = [&p] { return p.Flags.ClosingAll; };
    // With no service form yet, the font getters return a default FontSpec and the setters do
    // nothing.
    h.WindowFont = [&p] { return p.Tech ? p.Tech->Fonts.WindowFont : FontSpec{}; };
    h.TableFont = [&p] { return p.Tech ? p.Tech->Fonts.TableFont : FontSpec{}; };
    h.GraphFont = [&p] { return p.Tech ? p.Tech->Fonts.GraphFont : FontSpec{}; };
    h.SetWindowFont = [&p](const FontSpec& f) {
        if (p.Tech) p.Tech->Fonts.WindowFont = f;
    };
    h.SetTableFont = [&p](const FontSpec& f) {
        if (p.Tech) p.Tech->Fonts.TableFont = f;
    };
    h.SetGraphFont = [&p](const FontSpec& f) {
        if (p.Tech) p.Tech->Fonts.GraphFont = f;
    };
    h.SaveFontSetting = [&p] {
        if (p.Tech) p.Tech->Fonts.SaveFontSetting();
    };
    // The engine is made only once. The AstrCalc factory below dereferences it whenever it is
    // called.
    if (!p.Engine) p.Engine = std::make_unique<CurrentChart>(p.s, p.ChartOpt, p.GeneralOpt);

    ui::FormClasses& classes = p.FormClasses;
    classes.Register("GenSet", [&p] {
        auto* g = new TGenSet(p.s, p.Hooks);
        // The program's own GeneralSettings object is bound to each new dialog, so every GenSet
        // made shares that one settings object.
        p.Own<GeneralSettings>().Bind(*g);
        return g;
    });
    classes.Register("Colorf", [] { return new TColorf; });
    classes.Register("Paragr", [&p] {
        // The text control is looked up each time the dialog asks for it, not when the dialog is
        // made. A text window created later is therefore still found, and null is returned while
        // there is none.
        return new TParagr([&p]() -> QWidget* {
            return p.Svc.ReportTextControl ? p.Svc.ReportTextControl() : nullptr;
        });
    });
    classes.Register("Form2", [&p] { return new TForm2(p.s); });
    classes.Register("StartShow", [&p] { return new TStartShow(p.s); });
    classes.Register("AboutBox", [&p] { return new TAboutBox(p.s); });
    classes.Register("HelpWindow", [&p] { return new THelpWindow(p.s); });
    classes.Register("Pars", [&p] { return new TPars(p.s, p.Hooks); });
    classes.Register("SetBase", [] { return new TSetBase; });
    classes.Register("AstrCalc", [&p] { return new TAstrCalc(p.s, *p.Engine); });

    // After each recompute the open parts window shows the new values.
    p.Svc.RefreshWindow["Pars"] = [](TForm& f) {
        // The handler is keyed by form name and acts only when the form really is a TPars.
        if (auto* pars = dynamic_cast<TPars*>(&f)) pars->RefreshGrid();
    };
}

// Without an open interpretation window this returns early. Without a Paragr dialog found by name
// it does nothing either.
void ApplyParagraphSettings() {
    // A text window not made yet has nothing to format: it is formatted when it is made.
    if (!Screen().LiveForm("Interp")) return;
    if (auto* par = dynamic_cast<TParagr*>(Screen().FindForm("Paragr")))
        ApplyParagraphSettings(*par);
}

void RestoreActiveParts(Program& p) {
    // An open parts window restores its own active set. Otherwise ParsCountActive works on the
    // state alone.
    if (auto* pars = dynamic_cast<TPars*>(Screen().FindForm("Pars")))
        pars->RestoreActive();
    else
        ParsCountActive(p.s);
}

TStartShow* ShowDayInfo(Program& p) {
    // A fresh chart is built from the current options here; the shared p.Engine is not used.
    CurrentChart chart(p.s, p.ChartOpt, p.GeneralOpt);
    // The lunar day comes from the interpretation texts when they are built (Hooks.LunarDay).
    return ShowDayInfo(p.s, chart, p.GeneralOpt, p.Hooks);
}

} // namespace qor::shell
