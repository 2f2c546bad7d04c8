/*
 * Builds the settings-file tab and runs its two buttons. Each button offers a file dialog in the
 * data folder's "wrk" subfolder, starting from the name in NchEdit, and passes the chosen path to
 * the window's SaveKartSettings or LoadKartSettings. Saving creates the folder when it is missing,
 * forces the ".nch" extension and asks before overwriting an existing file. Loading writes the
 * loaded file's name back into NchEdit and then recomputes, unless the program is closing
 * everything.
 */
#include "chart/KartFileTab.h"

#include "chart/KartForm.h"
#include "core/Files.h"
#include "core/Text.h"
#include "shell/FlagScope.h"

namespace qor::chart {

using namespace ui;

// The tab "S/R": the settings file's name and the buttons that save and restore it.
void KartFileTab::BuildFileTab(TPanel* panel) {
    form_.AddLabel("SRLabel", "Установки натальной карты:"_cp, {8, 8, 300, 16}, panel);
    SaveButton = form_.AddButton("SaveButton", "Сохранить ..."_cp, {8, 30, 150, 26}, panel);
    LoadButton = form_.AddButton("LoadButton", "Восстановить ..."_cp, {8, 62, 150, 26}, panel);
    NchEdit = form_.AddEdit("NchEdit", "default.nch", {164, 32, 150, 22}, panel);
    SaveButton->OnClick = [this] { SaveButtonClick(); };
    LoadButton->OnClick = [this] { LoadButtonClick(); };
}

void KartFileTab::SaveButtonClick() {
    ProgramState& s = p_.s;
    const fs::path folder = s.DataPath("wrk");
    std::error_code ec;
    // Errors from create_directories go into ec instead of being thrown; the is_directory check
    // below decides whether saving goes on.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        Screen().Dlg().Message(MsgKind::Warning, GetMsgText(s, 70, folder.string()),
                               MsgButtons::Ok);
        return;
    }
    fs::path chosen = folder / NchEdit->Text();
    const std::string filter = Lang(s, "Файлы установок"_cp, "Nat.Chart files") + " (*.nch)|*.NCH";
    if (!Screen().Dlg().SaveFile(form_.Caption(), filter, chosen)) return;
    // a settings file always ends in ".nch": Restore lists only those
    if (LowerCaseCp(chosen.extension().string()) != ".nch") chosen += ".nch";
    if (fs::exists(chosen)) {
        const MsgResult answer = Screen().Dlg().Message(
            MsgKind::Confirmation, GetMsgText(s, 69, chosen.filename().string()),
            MsgButtons::YesNoCancel);
        // No and Cancel both leave the existing file untouched.
        if (answer != MsgResult::Yes) return;
    }
    form_.SaveKartSettings(chosen);
}

void KartFileTab::LoadButtonClick() {
    ProgramState& s = p_.s;
    {
        // The enclosing block limits notReady's lifetime, so it ends before the Recompute call
        // below.
        const shell::FlagScope notReady(p_.Flags.Ready, false);
        const fs::path folder = s.DataPath("wrk");
        if (!fs::is_directory(folder)) {
            Screen().Dlg().Message(MsgKind::Warning, GetMsgText(s, 70, folder.string()),
                                   MsgButtons::Ok);
            return;
        }
        fs::path chosen = folder / NchEdit->Text();
        const std::string filter =
            Lang(s, "Файлы установок"_cp, "Natal Chart Setup") + " (*.nch)|*.NCH";
        if (!Screen().Dlg().OpenFile(form_.Caption(), filter, chosen)) return;
        // A failed load keeps the old name in NchEdit and skips the recompute.
        if (!form_.LoadKartSettings(chosen)) return;
        NchEdit->SetText(chosen.filename().string());
    }
    if (!p_.Flags.ClosingAll) form_.Recompute();
}

} // namespace qor::chart
