/*
 * The section editor over a text base: ShowIntText names the base, counts its sections and loads
 * section 1, and the scroll bar then pages through the sections, position p showing section p+1.
 * Every read (ReadBase) takes the whole file from disk again rather than keeping it, so loading,
 * saving and the star check each see the base as it is now. hasSection_ decides whether typing and
 * F2 are allowed. Leaving a modified section, by the bar or by closing, always goes through
 * OfferToSave. askingFor_ keeps the bar still while that question is open.
 */
#include "interp/Intxt.h"

#include "core/Files.h"
#include "core/Text.h"
#include "interp/Report.h"
#include "interp/SectionEditor.h"
#include "shell/CommLink.h"
#include "shell/MainForm.h"
#include "ui/Keys.h"
#include "ui/QtText.h"

#include <QTextBlock>

#include <cstring>

namespace qor::interp {

using namespace ui;

TIntxt::TIntxt(shell::Program& p, std::function<bool(const std::string&)> starKnown)
    : TForm("Intxt"), p_(p), starKnown_(std::move(starKnown)) {
    SetHelpTopic("text-files.html");
    SetCaption("Тексты"_cp);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetBounds(180, 140, 620, 420);
    Memo = Add<TMemo>("Memo");
    Memo->setFont(ToQFont({204, 0, "Courier New", 10, 0}));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetTag(Memo, 1); // the base's text is no setting
    Panel = Add<TPanel>("Panel");
    ScrollBar = Add<TScrollBar>("ScrollBar", Panel);
    ScrollBar->OnChange = [this] { ScrollBarScroll(); };
    OnResize = [this] { Layout(); };

    // Typing where no section is shown would write nowhere: refused.
    Memo->OnKeyPress = [this](char& ch) {
        // With no section shown, the key is swallowed (ch = 0) and the memo stays unchanged.
        if (hasSection_) return;
        ch = 0;
        Tell(MsgKind::Information, Lang(p_.s, "Здесь нет раздела базы: писать некуда"_cp,
                                        "No section of the base is shown: there is nowhere to "
                                        "write"));
    };
    OnKeyDown = [this](int& key, Shift) {
        if (key == vk::F1 + 1) {
            key = 0;
            SaveSection();
        } else if (key == vk::F1 + 4) {
            key = 0;
            if (StarBase) CheckStarNames();
        }
    };
    // Key preview lets the form's OnKeyDown see F2 and F5 before the memo takes them.
    SetKeyPreview(true);
    // Under the command link a modified section keeps the window open, because OfferToSave returns
    // false there.
    OnCloseQuery = [this](bool& canClose) { canClose = OfferToSave(); };
    Layout();
}

void TIntxt::Layout() {
    // The bar is 20 pixels wide and the memo never narrower than 10. For example, a client 300
    // wide gives a 280-wide memo, a panel at x = 280 and an 18-wide scroll bar.
    const int w = Client()->width(), h = Client()->height(), bar = 20;
    ui::SetBounds(Memo, 0, 0, std::max(w - bar, 10), h);
    ui::SetBounds(Panel, std::max(w - bar, 10), 0, bar, h);
    // the scroll bar fills the panel but for a pixel at either end
    ui::SetBounds(ScrollBar, 1, 1, bar - 2, std::max(h - 2, 1));
}

// Unattended, only the status line gets the text. Unlike Refuse, nothing is written on the link.
void TIntxt::Tell(MsgKind kind, const std::string& text) {
    if (Unattended()) {
        SetStatus(p_.s, text);
        return;
    }
    Screen().Dlg().Message(kind, text, MsgButtons::Ok);
}

void TIntxt::Refuse(const std::string& what) {
    const std::string text = "Intxt: " + what;
    SetStatus(p_.s, text);
    if (p_.Form1 && p_.Form1->Link) p_.Form1->Link->MsgWriteLine(shell::MsgFile::Send, "Error;" + text);
}

// True only when TextReadCheck reports no problem with reading at most kTextFileMaxBytes. The
// caller then has the whole file in `bytes`.
bool TIntxt::ReadBase(std::string& bytes) {
    const fs::path path = BasePath(p_.s, Trim(FileName));
    return !TextReadCheck(p_.s, ReadFileBytes(path, bytes, kTextFileMaxBytes), path.string());
}

void TIntxt::ShowIntText(const std::string& fileName) {
    if (State() == WindowState::Minimized) SetWindowState(WindowState::Normal);
    show();
    raise();
    FileName = fileName;
    SetCaption(fileName);
    Memo->document()->setModified(false);
    // These are reset before the read, so when it fails, typing and F2 are refused.
    hasSection_ = false;
    CurrentSection = 0;
    std::string bytes;
    if (!ReadBase(bytes)) return;
    const SectionCount c = CountSections(bytes);
    Sections = c.sections;
    StarBase = c.starBase;
    // Positions are zero-based: with section k shown, the bar stands at k - 1.
    ScrollBar->SetRange(0, Sections);
    if (StarBase) CheckStarNames();
    CurrentSection = 1;
    ScrollBar->PlacePosition(0);
    LoadSection(1);
}

void TIntxt::LoadSection(int k) {
    std::string bytes;
    if (!ReadBase(bytes)) return;
    Memo->hide();
    const std::vector<std::string> lines = SectionLines(bytes, k);
    // A section number the base lacks gives no lines. The memo is then read-only and the caption
    // is the bare file name.
    hasSection_ = !lines.empty();
    Memo->SetLines(lines);
    Memo->setReadOnly(!hasSection_);
    // The caption shows the section's first line, its heading, before the file name.
    SetCaption(hasSection_ ? lines.front() + " - " + FileName : FileName);
    // Cleared after SetLines, so loading a section counts as no edit.
    Memo->document()->setModified(false);
    Memo->show();
}

bool TIntxt::SaveSection() {
    if (!hasSection_) {
        Tell(MsgKind::Information,
             Lang(p_.s, "Здесь нет раздела базы: сохранять нечего"_cp,
                  "No section of the base is shown: there is nothing to save"));
        return false;
    }
    // The text as code page 1251: a character the code page lacks is refused, not garbled.
    std::vector<std::string> lines;
    // Each document block is one line. A single character code page 1251 lacks refuses the whole
    // save, and the base stays untouched.
    for (QTextBlock b = Memo->document()->begin(); b.isValid(); b = b.next()) {
        std::string line;
        if (!FromQ(b.text(), line)) {
            Tell(MsgKind::Warning,
                 Lang(p_.s, Cp("В строке есть знаки, которых нет в кодовой странице 1251: ") +
                                FromQLossy(b.text()),
                      "A line holds characters code page 1251 lacks: " + FromQLossy(b.text())));
            return false;
        }
        lines.push_back(std::move(line));
    }
    // An empty document still holds one empty block. Clearing the lines writes a section with no
    // lines rather than one blank line.
    if (Memo->document()->isEmpty()) lines.clear();
    std::string bytes;
    // The base is reread just before the replacement, so changes made on disk to other sections
    // since loading are kept.
    if (!ReadBase(bytes)) return false;
    const auto replaced = ReplaceSection(bytes, CurrentSection, lines);
    if (!replaced) {
        Tell(MsgKind::Warning, Lang(p_.s, Cp("В базе больше нет раздела ") +
                                              std::to_string(CurrentSection) + ": " + FileName,
                                    "The base no longer has section " +
                                        std::to_string(CurrentSection) + ": " + FileName));
        return false;
    }
    const fs::path path = BasePath(p_.s, Trim(FileName));
    // On a failed write the modified flag stays set, so closing or paging still asks.
    if (IOCheck(p_.s, SaveFileAtomic(path, *replaced), path.string())) return false;
    Memo->document()->setModified(false);
    // The recount is needed because the edited text may add or remove section headings or the star
    // header.
    const SectionCount c = CountSections(*replaced);
    Sections = c.sections;
    StarBase = c.starBase;
    ScrollBar->SetRange(0, Sections);
    return true;
}

bool TIntxt::OfferToSave() {
    // Either answer to the question lets the move go on; only an unattended run returns false.
    if (!Memo->document()->isModified()) return true;
    if (Unattended()) {
        Refuse(Lang(p_.s, "раздел изменён и не сохранён"_cp, "the section is changed and not saved"));
        return false;
    }
    if (Screen().Dlg().Message(MsgKind::Confirmation,
                               Lang(p_.s, "В текст были внесены изменения. Сохранить?"_cp,
                                    "The text has been changed. Save it?"),
                               MsgButtons::YesNo) == MsgResult::Yes)
        SaveSection();
    Memo->document()->setModified(false);
    return true;
}

void TIntxt::ScrollBarScroll() {
    // While the modal question is open, the bar can fire again. It is pinned to the section it
    // asked from, and nothing loads.
    if (askingFor_) {
        // The bar moved under the open question: it stays where the question was asked from.
        ScrollBar->PlacePosition(askingFor_ - 1);
        return;
    }
    const int wanted = ScrollBar->Position() + 1;
    if (wanted == CurrentSection) return;
    // The question takes the mouse away: an arrow held down would page on under it and ask
    // again for each step.
    ScrollBar->EndPress();
    askingFor_ = wanted;
    // askingFor_ is set only for the length of the question, so a nested ScrollBarScroll can see
    // it.
    const bool mayMove = OfferToSave();
    askingFor_ = 0;
    if (!mayMove) {
        // When the change must stay, the bar goes back to the section still shown.
        ScrollBar->PlacePosition(CurrentSection - 1);
        return;
    }
    // The bar and the section shown agree, whatever moved the bar meanwhile.
    ScrollBar->PlacePosition(wanted - 1);
    CurrentSection = wanted;
    LoadSection(CurrentSection);
}

void TIntxt::CheckStarNames() {
    std::string bytes;
    // Without a catalogue test nothing is checked. Each unknown title overwrites the caption and
    // rings.
    if (!ReadBase(bytes) || !starKnown_) return;
    for (const std::string& name : HeaderTitles(bytes)) {
        if (starKnown_(name)) continue;
        SetCaption(Lang(p_.s, "В базе данных нет звезды "_cp, "The catalogue has no star ") +
                   "\"" + name + "\"");
        PlayDing(p_.s);
    }
}

} // namespace qor::interp
