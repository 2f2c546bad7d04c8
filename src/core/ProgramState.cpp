/*
 * Words the program's chart notices and file errors in the program's language and sends the status
 * routines to the state's report. The three status wrappers pass ReportOf(p) to the overloads that
 * take a report. ChartNoticeText builds the text for each notice kind, and TellChartNotice shows
 * it on the status line.
 */
#include "core/ProgramState.h"

#include "core/Houses.h"
#include "core/PlutoTable.h"
#include "core/Text.h"

namespace qor {

void SetStatus(ProgramState& p, const std::string& text) {
    SetStatus(p, ReportOf(p), text);
}

void UpdateMainCaption(ProgramState& p) {
    UpdateMainCaption(p, ReportOf(p));
}

void SetChartName(ProgramState& p, const std::string& text) {
    SetChartName(p, ReportOf(p), text);
}

std::string ChartNoticeText(ProgramState& p, const ChartNotice& notice) {
    switch (notice.kind) {
    case ChartNotice::InternalError:
        return "Internal Error";
    case ChartNotice::UnknownHouseSystem: {
        // The static converts the Russian text by Cp only once, the first time this case runs.
        static const std::string ru = Cp("Неизвестная система домов, взята система");
        return Lang(p, ru, "Unknown house system, using") + " \"" +
               HouseSystemName(kDefaultHouseSystem, p.EnglishMode) + "\"";
    }
    case ChartNotice::HighLatitudeHouses: {
        static const std::string ru1 = Cp("Система"), ru2 = Cp("не работает на высоких широтах");
        const std::string name = "\"" + HouseSystemName(notice.houseSystem, p.EnglishMode) + "\"";
        return p.EnglishMode ? "The " + name + " system does not work at high latitudes"
                             : ru1 + " " + name + " " + ru2;
    }
    case ChartNotice::SunArcsMissing: {
        static const std::string ru = Cp("Солнце не восходит или не заходит: дома по");
        return Lang(p, ru, "The Sun does not rise or set: houses by") + " \"" +
               HouseSystemName(kHousesPorphyry, p.EnglishMode) + "\"";
    }
    case ChartNotice::PlutoUnavailable:
        return PlutoUnavailableText(p);
    case ChartNotice::PartFormulaError:
        // Message 52 of the message texts is filled in with the formula that failed.
        return GetMsgText(p, 52, notice.formula);
    }
    // A notice kind that no case handles gives an empty status text.
    return {};
}

void ProgramState::TellChartNotice(const ChartNotice& notice) {
    SetStatus(*this, ChartNoticeText(*this, notice));
}

bool IOCheck(ProgramState& p, const IoResult& r, const std::string& fileName) {
    // Anything other than a refused read-only save falls back to the check of the plain error.
    if (!r.readOnly) return IOCheck(p, r.error, fileName);
    ReportOf(p).ShowMessage(
        MsgKind::Warning,
        Lang(p, Cp("Файл ") + fileName + Cp(" только для чтения"), fileName + " is read-only"));
    // The read-only case shows only a warning, so this reports true.
    return true;
}

} // namespace qor
