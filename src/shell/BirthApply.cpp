/*
 * Changes the birth data held in ProgramState through SetBirthData and SetBackBirthData. Each
 * entry then calls its service hook when one is set and recomputes through Tech when it exists.
 * DatRec1Applied and DatRec2Applied are the copies RestoreAppliedBirthData returns to;
 * ApplyBackBirthData leaves them unchanged.
 */
#include "shell/BirthApply.h"

#include "shell/Program.h"
#include "shell/Tech.h"

namespace qor::shell {

void ApplyBirthData(Program& p, const BirthApply& a) {
    ProgramState& s = p.s;
    if (a.Method) s.DynMethod = a.Method;
    SetBirthData(s, a.Main);
    if (a.Back) SetBackBirthData(s, *a.Back);
    // The copies are taken after both sets are made, so they hold the records just written.
    s.DatRec1Applied = s.DatRec1;
    s.DatRec2Applied = s.DatRec2;
    if (p.Svc.BirthDataApplied) p.Svc.BirthDataApplied(a.ShowInWindow);
    if (p.Tech) p.Tech->RefreshAll();
}

void ApplyBackBirthData(Program& p, const BirthData& back) {
    SetBackBirthData(p.s, back);
    if (p.Svc.BackBirthDataApplied) p.Svc.BackBirthDataApplied();
    if (p.Tech) p.Tech->RefreshAll();
}

void RestoreAppliedBirthData(Program& p) {
    ProgramState& s = p.s;
    s.DatRec1 = s.DatRec1Applied;
    s.DatRec2 = s.DatRec2Applied;
    // The records are restored even when the first one does not parse; only the moment then stays
    // as it was.
    if (const BirthDataParse d = ParseBirthData(s, s.DatRec1))
        SetBirthData(s, *d.Data);
    else
        SetStatus(s, d.Problem);
    if (p.Svc.DatRecToDataForm) p.Svc.DatRecToDataForm();
    if (p.Tech) p.Tech->RefreshAll();
}

void ApplyStartBirthData(Program& p, const BirthData& d) {
    ProgramState& s = p.s;
    SetBirthData(s, d);
    SetBackBirthData(s, d);
    s.DatRec1Applied = s.DatRec1;
    s.DatRec2Applied = s.DatRec2;
    if (p.Svc.DatRecToDataForm) p.Svc.DatRecToDataForm();
}

} // namespace qor::shell
