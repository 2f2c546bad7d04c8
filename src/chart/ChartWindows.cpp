/*
 * Plugs the birth-data window, the natal-chart settings window, the aspect window, the base window
 * and the history into the program: window classes by name, start steps and Services entries. Most
 * services look up the live window by name on each call and do nothing when it is not open, so no
 * window pointer is kept. TellUser and AskUser choose between a message box and the status line
 * depending on whether a link command is running.
 */
#include "chart/ChartWindows.h"

#include "chart/Base.h"
#include "chart/CHistory.h"
#include "chart/DataForm.h"
#include "chart/KartForm.h"
#include "chart/NewAsp.h"
#include "core/Formats.h"
#include "core/Stepping.h"
#include "core/Text.h"
#include "shell/AspectPageModel.h"
#include "shell/CommLink.h"
#include "shell/FlagScope.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

#include <algorithm>

namespace qor::chart {

TDataForm* DataFormOf() {
    // A null result when the window is not open or the found form is not of this class.
    return dynamic_cast<TDataForm*>(ui::Screen().FindForm("DataForm"));
}

TKartForm* KartFormOf() {
    return dynamic_cast<TKartForm*>(ui::Screen().FindForm("KartForm"));
}

void FollowAppliedBirthData(bool show) {
    // The aspecting that goes with the applied kind: across the two charts of a double chart,
    // the inner chart otherwise (no recompute of its own: the applying one follows).
    if (shell::Program* p = shell::TheProgram()) {
        // Ready is false only while the setting changes and comes back afterwards.
        const shell::FlagScope notReady(p->Flags.Ready, false);
        // Aspect group 2 for a double chart, 0 for any other kind.
        p->Own<shell::NatalSettings>().Set(&KartOptions::XGroup, p->Flags.DoubleChart ? 2 : 0);
    }
    if (TDataForm* d = DataFormOf(); d && show) d->ShowAppliedData();
}

void FollowAppliedChartKind() {
    if (TKartForm* k = KartFormOf()) k->ChartKindChanged();
}

void TellUser(shell::Program& p, MsgKind kind, const std::string& text, bool refusal) {
    // With no link command a modal box shows, whatever `refusal` is.
    if (!p.Flags.LinkCommand) {
        ui::Screen().Dlg().Message(kind, text, ui::MsgButtons::Ok);
        return;
    }
    // The status line always gets the text; only a refusal, and only with a link present, also
    // sends "Error;" and the text.
    SetStatus(p.s, text);
    if (refusal && p.Form1 && p.Form1->Link)
        p.Form1->Link->MsgWriteLine(shell::MsgFile::Send, "Error;" + text);
}

bool AskUser(shell::Program& p, const std::string& question) {
    if (p.Flags.LinkCommand) {
        // A question always counts as a refusal during a link command, so the link answers with an
        // error and the answer is no.
        TellUser(p, MsgKind::Confirmation,
                 question + Lang(p.s, " — ответить может только человек"_cp,
                                 " (only a person can answer)"),
                 true);
        return false;
    }
    // No is the default button.
    return ui::Screen().Dlg().Message(MsgKind::Confirmation, question,
                                      ui::MsgButtons::YesNoDefaultNo) == ui::MsgResult::Yes;
}

void RegisterChartWindows(shell::Program& p) {
    p.FormClasses.Register("DataForm", [&p] {
        auto* d = new TDataForm(p);
        // Every birth-data window made here adds applied charts to the history through this hook.
        d->AddChartHistory = [&p] { chart::AddChartHistory(p); };
        return d;
    });
    p.FormClasses.Register("KartForm", [&p] { return new TKartForm(p); });
    p.FormClasses.Register("NewAsp", [&p] { return new TNewAsp(p); });
    RegisterBaseWindow(p);
    RegisterHistory(p);
    shell::Services& svc = p.Svc;

    // Wraps a member function of the birth-data window into a service that calls it on the open
    // window, or does nothing.
    auto onData = [](void (TDataForm::*f)()) {
        return [f] {
            if (TDataForm* d = DataFormOf()) (d->*f)();
        };
    };
    svc.AddStartStep(shell::StartStage::Captions, "LoadDataCaptions",
                     onData(&TDataForm::LoadDataCaptions));
    svc.TakeBirthPlace = [](const shell::PlaceTexts& place) {
        if (TDataForm* d = DataFormOf()) d->TakePlace(place);
    };
    svc.TakeGeoMapPlace = [](const std::string& coordinates, const std::string& cityAndCountry) {
        if (TDataForm* d = DataFormOf()) d->TakeGeoMapPlace(coordinates, cityAndCountry);
    };
    svc.DatRecToDataForm = onData(&TDataForm::ShowAppliedData);
    svc.MomentToDataForm = onData(&TDataForm::MomentToDataForm);
    svc.MomentToDatRec = onData(&TDataForm::MomentToDatRec);
    svc.ApplyData = [] {
        TDataForm* d = DataFormOf();
        return d && d->ApplyData();
    };
    svc.CanApplyData = [] {
        const TDataForm* d = DataFormOf();
        // With no window nothing stands in the way of applying; otherwise the window's OK button
        // decides.
        return !d || d->OKBtn->isEnabled();
    };
    svc.EditedMomentTexts = []() -> std::optional<MomentTexts> {
        const TDataForm* d = DataFormOf();
        // No texts while the window is closed or hidden.
        if (!d || !d->isVisible()) return std::nullopt;
        return d->FieldTexts();
    };
    // The main window's base button opens the chart base as the birth-data window's does.
    svc.MenuActions["DBaseButton"] = [] {
        if (TDataForm* d = DataFormOf()) d->BaseBtnClick();
    };
    svc.BirthDataApplied = FollowAppliedBirthData;
    svc.ChartKindApplied = FollowAppliedChartKind;
    svc.BackBirthDataApplied = [] {
        if (TDataForm* d = DataFormOf(); d && d->ShowsBackSet()) d->ShowAppliedData();
    };
    // The aspect page the settings name (the built-in page is in force until then); the
    // settings window shows it.
    svc.AddStartStep(shell::StartStage::Views, "LoadAspectPage", [&p] {
        p.Own<shell::AspectPages>().Start(p.s, p.Own<shell::NatalSettings>());
    });
    svc.AddStartStep(shell::StartStage::Views, "SyncCoordColumnCombo", [] {
        if (TKartForm* k = KartFormOf()) k->SyncCoordColumnCombo();
    });
    svc.AddStartStep(shell::StartStage::Asteroids, "LoadStatusAndColors", [&p] {
        // Without the settings window the settings decode their memos themselves.
        if (TKartForm* k = KartFormOf())
            k->LoadStatusAndColors();
        else
            p.Own<shell::NatalSettings>().DecodeMemos();
    });
    svc.SetWheelLayout = [&p](int exactField, int coordStart, int size) {
        shell::NatalSettings& natal = p.Own<shell::NatalSettings>();
        // within the ranges of the window's track bars
        natal.Set(&KartOptions::CLTrackBar, std::clamp(exactField, -30, 30));
        natal.Set(&KartOptions::BegTrackBar, std::clamp(coordStart, -150, 150));
        natal.Set(&KartOptions::SizeTrackBar, std::clamp(size, -100, 100));
    };
    // The point grid shows the active Arabic parts.
    p.Hooks.ActivePartsChanged = [] {
        if (TKartForm* k = KartFormOf()) k->PlnGrid->Invalidate();
    };
    svc.SignRuledBy = [&p](int sign, int body) {
        // True when the sign is ruled by the body according to the rulership table of the natal
        // settings.
        return p.Own<shell::NatalSettings>()->Status.Has(kRulership, sign, body);
    };
}

} // namespace qor::chart
