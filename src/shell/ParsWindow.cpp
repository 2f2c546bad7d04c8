/*
 * A tool window that shows one page of parts at a time in a five-column grid and lets the user
 * edit, add and delete lines and pages. The hidden Memo holds the current page's raw lines and is
 * what the grid is rebuilt from. Edits change Memo, then RefreshGrid re-evaluates each line and
 * rewrites the cells. ParsPage names the page whose file Memo came from, and ParsModified marks
 * unsaved changes. Switching tabs, closing, adding and renaming pages save first through
 * ParsSaveIfModified. The hidden Active memo mirrors the active parts for the caption. In-place
 * editing lays the hidden Edit box over a cell, and Timer1 defers moves between columns.
 */
#include "shell/ParsWindow.h"

#include "shell/SetBase.h"

#include "core/Files.h"
#include "core/PageNames.h"
#include "core/Text.h"

#include <QApplication>
#include <QHeaderView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qor::shell {

using namespace ui;

namespace {

// Pixel widths of the glyph, value, name, formula and calculation columns, in the order LineCells
// fills the cells.
constexpr int kColumnWidths[5] = {24, 128, 221, 185, 363};
// Relative to the data folder through DataPath. The same relative text is shown in the status line
// and passed to the file hook.
const char* const kExportFile = "Wrk\\Pars.txt";

} // namespace

TPars::TPars(ProgramState& s, ShellHooks& hooks) : TForm("Pars"), s_(s), hooks_(hooks) {
    SetCaption("Арабские части"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("parses.html");
    SetStoresSettings(true);
    SetBounds(120, 120, 760, 360);

    TabControl = Add<TTabControl>("TabControl", {0, 0, 760, 360});
    TabControl->SetTabs(ParsDefaultPages());
    DrawGrid = Add<TDrawGrid>("DrawGrid", {4, 30, 752, 326});
    DrawGrid->SetColCount(5);
    DrawGrid->SetFixed(0, 1);
    // Two rows is the smallest the grid gets: the header row and one row. RefreshGrid keeps that
    // floor, so the second row is blank when the page has no lines.
    DrawGrid->SetRowCount(2);
    DrawGrid->SetDefaultRowHeight(18);
    for (int c = 0; c < 5; ++c) DrawGrid->SetColWidth(c, kColumnWidths[c]);
    // Memo and Active are hidden and serve as line stores: Memo for the page being edited, Active
    // for the active parts.
    Memo = Add<TMemo>("Memo", {0, 0, 10, 10});
    SetVisible(Memo, false);
    Active = Add<TMemo>("Active", {0, 0, 10, 10});
    SetVisible(Active, false);
    Edit = Add<TEdit>("Edit", {0, 0, 100, 18});
    SetVisible(Edit, false);

    ParsMenu = Add<TPopupMenu>("ParsMenu");
    CorrItem = AddMenuItem("CorrItem", "Корректировать"_cp, ParsMenu);
    ParsMenu->setDefaultAction(CorrItem);
    DelItem = AddMenuItem("DelItem", "Удалить Парс"_cp, ParsMenu);
    AddItem = AddMenuItem("AddItem", "Добавить Парс"_cp, ParsMenu);
    ParsMenu->addSeparator();
    SaveChanges = AddMenuItem("SaveChanges", "Сохранить изменения"_cp, ParsMenu);
    ParsMenu->addSeparator();
    RenamePage = AddMenuItem("RenamePage", "Переименовать страницу"_cp, ParsMenu);
    DeletePage = AddMenuItem("DeletePage", "Удалить страницу"_cp, ParsMenu);
    AddPageBefor = AddMenuItem("AddPageBefor", "Добавить перед текущей"_cp, ParsMenu);
    AddPageAfter = AddMenuItem("AddPageAfter", "Добавить после текущей"_cp, ParsMenu);
    ParsMenu->addSeparator();
    SetActiveParses = AddMenuItem("SetActiveParses", "Установить активные Парсы"_cp, ParsMenu);
    NParstxt = AddMenuItem("NParstxt", "Создать Pars.txt"_cp, ParsMenu);
    // Left and Right in the editor enable Timer1, and Timer1Timer disables it on its first tick,
    // so it acts as a one-shot 100 ms delay after the key.
    Timer1 = Add<TTimer>("Timer1");
    Timer1->SetInterval(100);

    CorrItem->OnClick = [this] { CorrItemClick(); };
    DelItem->OnClick = [this] { DelItemClick(); };
    AddItem->OnClick = [this] { AddItemClick(); };
    SaveChanges->OnClick = [this] { ParsSaveIfModified(); };
    RenamePage->OnClick = [this] { RenamePageClick(); };
    DeletePage->OnClick = [this] { DeletePageClick(); };
    AddPageBefor->OnClick = [this] { ParsAddPage(false); };
    AddPageAfter->OnClick = [this] { ParsAddPage(true); };
    SetActiveParses->OnClick = [this] { SetActiveParsesClick(); };
    NParstxt->OnClick = [this] { NParstxtClick(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    TabControl->OnChange = [this] { TabControlChange(); };
    // Any button records the clicked cell as the edit target. A right click also moves the grid's
    // selection there before showing the menu at the pointer, with the row and column raised to at
    // least 1.
    DrawGrid->OnMouseDown = [this](MouseButton b, ui::Shift, int x, int y) {
        const QModelIndex i = DrawGrid->indexAt(QPoint(x, y));
        if (!i.isValid()) return;
        EditCol = i.column();
        EditRow = i.row();
        if (b == MouseButton::Right) {
            SelectCell(std::max(1, EditCol), std::max(1, EditRow));
            const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
            ParsMenu->Popup(at.x(), at.y());
        }
    };
    DrawGrid->OnDblClick = [this] { CorrItemClick(); };
    // Leaving the editor commits its text instead of losing it. If a commit is already running,
    // CommitEdit's committing_ flag makes this call return at once.
    Edit->OnExit = [this] {
        if (Editing()) CommitEdit();
    };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](int& key, ui::Shift sh) { FormKeyDown(key, sh); };
    // Closing commits an open edit and saves an unsaved page without asking.
    OnClose = [this](CloseAction&) { ParsSaveIfModified(); };
}

ParsInputs TPars::Inputs() const {
    ParsInputs in;
    in.SunAltitude = s_.Bodies[1][kBodyAltitude];
    in.NExtra = s_.NExtra;
    in.SignRuler = s_.SignRuler;
    return in;
}

std::vector<std::string> TPars::PageNames() const {
    return TabControl->Tabs();
}

namespace {

// The five texts of one page line: glyph, value, name, formula, calculation. The formula is
// evaluated once for both the value and its trace.
std::array<std::string, 5> LineCells(ProgramState& s, const std::string& line,
                                     const ParsInputs& in) {
    // A comment line keeps its glyph, name and formula texts but gets no value and no calculation.
    // ParsTrace is read right after ParsEvalFormula because that is where the evaluation leaves
    // its trace. An empty formula gets an empty calculation cell.
    const ParsLine p = ParsSplitLine(line);
    std::array<std::string, 5> cells{p.glyph, {}, p.name, p.formula, {}};
    if (!p.comment) {
        cells[1] = ParsEvalFormula(s, p.formula, s.PlanetLon, in);
        if (!p.formula.empty()) cells[4] = s.ParsTrace;
    }
    return cells;
}

} // namespace

// All five cells of the line are built to return one, so each call evaluates the formula again.
// The header row, rows past the page and columns outside 0..4 give an empty text.
std::string TPars::ParsCellText(int col, int row) {
    const std::vector<std::string> lines = Memo->Lines();
    if (row < 1 || row > static_cast<int>(lines.size()) || col < 0 || col > 4) return {};
    return LineCells(s_, lines[row - 1], Inputs())[static_cast<std::size_t>(col)];
}

void TPars::RefreshGrid() {
    // The page is read from the memo once per refresh, not once per cell.
    const std::vector<std::string> lines = Memo->Lines();
    const int count = static_cast<int>(lines.size());
    // One header row plus one row per line, never fewer than two rows, so an empty page still
    // shows one blank row.
    DrawGrid->SetRowCount(std::max(2, count + 1));
    DrawGrid->SetCell(0, 0, "");
    for (int c = 1; c <= 4; ++c) DrawGrid->SetCell(c, 0, GetMsgText(s_, 52 + c));
    const ParsInputs in = Inputs();
    // Rows past the page's lines are filled with empty cells, so no text from a longer earlier
    // page remains.
    for (int r = 1; r < DrawGrid->RowCount(); ++r) {
        const std::array<std::string, 5> cells =
            r <= count ? LineCells(s_, lines[r - 1], in) : std::array<std::string, 5>{};
        for (int c = 0; c < 5; ++c) DrawGrid->SetCell(c, r, cells[static_cast<std::size_t>(c)]);
    }
    DrawGrid->Invalidate();
}

void TPars::ParsLoadPage() {
    std::vector<std::string> lines;
    const IoResult r = ReadParsPage(s_, ParsPage, lines);
    // A page not yet saved has no file: it is empty.
    if (!r.ok() && fs::exists(s_.DataPath(ParsPageFile(s_, ParsPage))))
        IOCheck(s_, r, ParsPageFile(s_, ParsPage));
    Memo->SetLines(lines);
    RefreshGrid();
    DrawGrid->setFocus();
    // Loading clears the unsaved flag. For that reason TabControlChange and ParsAddPage save
    // before calling this, and DeletePageClick clears the flag itself.
    ParsModified = false;
}

bool TPars::ParsSavePage() {
    const IoResult r = WriteParsPage(s_, ParsPage, Memo->Lines());
    // A true result from IOCheck means failure. ParsModified then stays set, so a later save tries
    // again, and false goes back to the caller.
    if (IOCheck(s_, r, ParsPageFile(s_, ParsPage))) return false;
    ParsModified = false;
    return true;
}

void TPars::ParsSaveIfModified() {
    // A cell still open in the editor is committed first, so its text is part of the save.
    if (Editing()) CommitEdit();
    if (ParsModified) ParsSavePage();
}

// Columns 1 (value) and 4 (calculation) are computed and ignored here. Only glyph, name and
// formula are written back, by splitting and rejoining the raw line. Rows outside the page change
// nothing.
void TPars::ParsSetCell(int col, int row, const std::string& text) {
    std::vector<std::string> lines = Memo->Lines();
    if (row < 1 || row > static_cast<int>(lines.size())) return;
    ParsLine p = ParsSplitLine(lines[row - 1]);
    if (col == 0) p.glyph = text;
    if (col == 2) p.name = text;
    if (col == 3) p.formula = text;
    lines[row - 1] = ParsJoinLine(p);
    Memo->SetLines(lines);
}

std::string TPars::ParsCaption() {
    const std::vector<std::string> active = Active->Lines();
    // With no active lines, message 47 takes the place of the count and of the first active line.
    if (active.empty()) return GetMsgText(s_, 46) + GetMsgText(s_, 47);
    return GetMsgText(s_, 46) + std::to_string(s_.ParsCount) + GetMsgText(s_, 48, active[0]);
}

void TPars::RestoreActive() {
    // Copies the Active lines back into the program's active list and recounts, so the caption's
    // count matches them.
    s_.ParsActive = Active->Lines();
    ParsCountActive(s_);
    SetCaption(ParsCaption());
}

void TPars::FormShow() {
    const double points = font().pointSizeF() > 0 ? font().pointSizeF() : 8.0;
    // The row height follows the font: points times vertical DPI over 72, plus 3. At 8 pt and 96
    // DPI that is 11 + 3 = 14. A font without a point size counts as 8 pt.
    DrawGrid->SetDefaultRowHeight(static_cast<int>(std::lround(points * logicalDpiY() / 72.0)) + 3);
    // A page list from the window-state files: a name the page rule refuses (one that would
    // lead out of the pages' folder, say) never names a file.
    const PagesFromFile checked = CheckPagesFromFile(s_, PageNames());
    // On a problem, the checked list replaces the tabs, or the default pages if none pass. The
    // page that was shown stays selected if it survived. Otherwise the first tab is selected and
    // ParsPage is cleared, so the branch below loads that first page.
    if (!checked.problem.empty()) {
        const std::string shown = ParsPage;
        TabControl->SetTabs(checked.pages.empty() ? ParsDefaultPages() : checked.pages);
        const std::vector<std::string> pages = PageNames();
        const auto at = std::find(pages.begin(), pages.end(), shown);
        if (at == pages.end()) ParsPage.clear();
        TabControl->SetTabIndex(at == pages.end() ? 0 : static_cast<int>(at - pages.begin()));
        Screen().Dlg().Message(MsgKind::Warning, checked.problem, MsgButtons::Ok);
    }
    // An empty ParsPage means no page has been loaded yet, so the first page is loaded. Otherwise
    // the memo still holds the page, and only the values are re-evaluated against the current
    // inputs.
    if (ParsPage.empty()) {
        const std::vector<std::string> pages = PageNames();
        if (!pages.empty()) {
            TabControl->SetTabIndex(0);
            ParsPage = pages[0];
        }
        ParsLoadPage();
    } else {
        RefreshGrid();
    }
    SetCaption(ParsCaption());
}

void TPars::TabControlChange() {
    // The page being left is saved before ParsPage changes, because ParsSavePage writes whichever
    // page ParsPage names.
    ParsSaveIfModified();
    const std::vector<std::string> pages = PageNames();
    const int i = TabControl->TabIndex();
    if (i < 0 || i >= static_cast<int>(pages.size())) return;
    ParsPage = pages[i];
    ParsLoadPage();
}

// --- In-place editing ---------------------------------------------------------------------

bool TPars::Editing() const {
    // The editor's visibility is the only record that an edit is open.
    return IsVisible(Edit);
}

void TPars::SelectCell(int col, int row) {
    DrawGrid->SetCol(col);
    DrawGrid->SetRow(row);
}

void TPars::CorrItemClick() {
    // Column 1 shows a computed value, so editing it opens the glyph cell instead. The calculation
    // column and the header row cannot be edited.
    if (EditCol == 1) EditCol = 0; // the value is edited as the glyph
    if (EditRow <= 0 || EditRow >= DrawGrid->RowCount() || EditCol == 4) return;
    const QRect cell = DrawGrid->visualRect(DrawGrid->model()->index(EditRow, EditCol));
    // The cell's rectangle is mapped from the grid's viewport into the client area, so the editor
    // lies exactly over the cell.
    const QPoint at = DrawGrid->viewport()->mapTo(Client(), cell.topLeft());
    ui::SetBounds(Edit, at.x(), at.y(), cell.width(), cell.height());
    Edit->SetText(ParsCellText(EditCol, EditRow));
    SetVisible(Edit, true);
    Edit->raise();
    Edit->setFocus();
    Edit->setCursorPosition(static_cast<int>(Edit->text().size()));
    // The caret starts at the end of the text. Timer1Timer compares the caret with lastCaret_ to
    // tell whether Left or Right moved it.
    lastCaret_ = Edit->cursorPosition();
    if (EditCol == 0) SetStatus(s_, GetMsgText(s_, 50));
}

void TPars::CommitEdit() {
    // A call made while a commit is running returns at once. An unchanged text leaves the page
    // unmodified. A changed glyph also runs ActivateAndRecompute.
    if (committing_ || !Editing()) return;
    committing_ = true;
    const std::string text = Edit->Text();
    SetVisible(Edit, false);
    if (text != ParsCellText(EditCol, EditRow)) {
        ParsModified = true;
        ParsSetCell(EditCol, EditRow, text);
        RefreshGrid();
        if (EditCol == 0) ActivateAndRecompute();
    }
    committing_ = false;
}

void TPars::CancelEdit() {
    // committing_ is raised around hiding, so a commit started by the editor losing focus returns
    // at once. The text is reset first, so nothing changed is left to commit.
    committing_ = true;
    Edit->SetText(ParsCellText(EditCol, EditRow));
    SetVisible(Edit, false);
    committing_ = false;
    DrawGrid->setFocus();
}

void TPars::EditKeyDown(int& key, ui::Shift) {
    switch (key) {
    case vk::Return:
        CommitEdit();
        DrawGrid->setFocus();
        key = 0;
        break;
    case vk::Escape:
        CancelEdit();
        key = 0;
        break;
    case vk::Up:
    case vk::Down: {
        CommitEdit();
        // Up and Down commit, then reopen the editor one row away in the same column. At the first
        // or last row the editor reopens on the same row.
        const int row = EditRow + (key == vk::Up ? -1 : 1);
        if (row >= 1 && row < DrawGrid->RowCount()) EditRow = row;
        SelectCell(EditCol, EditRow);
        CorrItemClick();
        key = 0;
        break;
    }
    case vk::Left:
        if (EditCol > 1) {
            // The key is not consumed, so the editor still moves the caret. Timer1 later checks
            // whether the caret actually moved. Left acts only from columns 2 and 3, Right only
            // from columns 0 and 2.
            pendingMove_ = -1;
            lastCaret_ = Edit->cursorPosition();
            Timer1->SetEnabled(true);
        }
        break;
    case vk::Right:
        if (EditCol < 3) {
            pendingMove_ = 1;
            lastCaret_ = Edit->cursorPosition();
            Timer1->SetEnabled(true);
        }
        break;
    default:
        break;
    }
}

// A Left or Right key that did not move the caret (it stood at the edge of the text) moves
// the editor to the next column of the part.
void TPars::Timer1Timer() {
    Timer1->SetEnabled(false);
    const int move = pendingMove_;
    pendingMove_ = 0;
    if (!move || !Editing() || Edit->cursorPosition() != lastCaret_) return;
    CommitEdit();
    // The editable columns are 0, 2 and 3, so moves skip the value column: Left goes 3 to 2 and 2
    // to 0, and Right goes 0 to 2 and 2 to 3.
    if (move < 0)
        EditCol = EditCol == 2 ? 0 : 2;
    else
        EditCol = EditCol == 0 ? 2 : 3;
    SelectCell(EditCol, EditRow);
    CorrItemClick();
}

void TPars::FormKeyDown(int& key, ui::Shift shift) {
    // W without Ctrl or Alt saves the page first, even while the editor is open, and the key is
    // not consumed.
    if (key == 'W' && !(shift & (ssCtrl | ssAlt))) ParsSavePage();
    if (Editing()) {
        EditKeyDown(key, shift);
        return;
    }
    switch (key) {
    case vk::Return:
        EditCol = DrawGrid->Col();
        EditRow = DrawGrid->Row();
        CorrItemClick();
        key = 0;
        break;
    // F12 opens the part menu at the window's centre, giving the keyboard the commands the right
    // click offers.
    case vk::F12: {
        const QPoint c = mapToGlobal(rect().center());
        ParsMenu->Popup(c.x(), c.y());
        key = 0;
        break;
    }
    default:
        break;
    }
}

// --- Lines and pages ------------------------------------------------------------------------

void TPars::DelItemClick() {
    const int row = DrawGrid->Row();
    std::vector<std::string> lines = Memo->Lines();
    if (row < 1 || row > static_cast<int>(lines.size())) return;
    // The name is read before the question, so the confirmation names the line that will be
    // deleted.
    const std::string name = ParsCellText(2, row);
    if (Screen().Dlg().Message(MsgKind::Confirmation, GetMsgText(s_, 44, name),
                               MsgButtons::YesNoDefaultNo) != MsgResult::Yes)
        return;
    lines.erase(lines.begin() + (row - 1));
    Memo->SetLines(lines);
    RefreshGrid();
    ParsModified = true;
}

void TPars::AddItemClick() {
    std::vector<std::string> lines = Memo->Lines();
    // Row r shows line r - 1, so inserting at index r puts the blank line after the selected line.
    // A header-row selection puts it first, and the clamp keeps a larger row at the end.
    const int row = std::clamp(DrawGrid->Row(), 0, static_cast<int>(lines.size()));
    lines.insert(lines.begin() + row, std::string());
    Memo->SetLines(lines);
    RefreshGrid();
    ParsModified = true;
}

void TPars::ParsAddPage(bool after) {
    ParsSaveIfModified();
    // The callback returns false after a warning to refuse the name, and true once the page is
    // added.
    AskPageName(GetMsgText(s_, 32), "", [this, after](const std::string& name) {
        std::vector<std::string> pages = PageNames();
        if (const auto why = PageNameProblem(s_, name, pages)) {
            Screen().Dlg().Message(MsgKind::Warning, *why, MsgButtons::Ok);
            return false;
        }
        // Before inserts at the current index, after at the next one. With tab 2 selected, before
        // gives index 2 and after gives 3, clamped to the list's end. The new page is then loaded
        // and starts empty when it has no file.
        const int at =
            std::clamp(TabControl->TabIndex() + (after ? 1 : 0), 0, static_cast<int>(pages.size()));
        pages.insert(pages.begin() + at, name);
        TabControl->SetTabs(pages);
        TabControl->SetTabIndex(at);
        ParsPage = name;
        ParsLoadPage();
        return true;
    });
}

void TPars::RenamePageClick() {
    ParsSaveIfModified();
    const int i = TabControl->TabIndex();
    if (i < 0 || i >= TabControl->TabCount()) return;
    AskPageName(GetMsgText(s_, 33), PageNames()[i], [this, i](const std::string& name) {
        std::vector<std::string> pages = PageNames();
        // The list is read again inside the callback, because the callback runs after the question
        // and the tabs may have changed since it was asked.
        if (i >= static_cast<int>(pages.size())) return true; // the page is gone meanwhile
        if (name == pages[i]) return true;
        // A bad name or the name of another page's file is refused with a message.
        if (!RenameParsPage(s_, pages, static_cast<std::size_t>(i), name)) return false;
        TabControl->SetTab(i, name);
        // ParsPage follows the new name only if the renamed tab is still current, so later saves
        // go to the renamed page's file.
        if (TabControl->TabIndex() == i) ParsPage = name;
        return true;
    });
}

void TPars::DeletePageClick() {
    std::vector<std::string> pages = PageNames();
    const int i = TabControl->TabIndex();
    // The last remaining page cannot be deleted, so there is always a page to select afterwards.
    if (pages.size() <= 1 || i < 0 || i >= static_cast<int>(pages.size())) return;
    const std::string file = ParsPageFile(s_, pages[i]);
    const std::string arg = fs::exists(s_.DataPath(file)) ? GetMsgText(s_, 35, file) : file;
    if (Screen().Dlg().Message(MsgKind::Confirmation, GetMsgText(s_, 34, arg),
                               MsgButtons::YesNoDefaultNo) != MsgResult::Yes)
        return;
    ParsModified = false; // the page leaves the list; its file stays as last saved
    pages.erase(pages.begin() + i);
    TabControl->SetTabs(pages);
    // The tab that takes the deleted one's place is selected, or the new last tab. Deleting index
    // 2 of 3 pages selects index 1.
    const int next = std::min(i, static_cast<int>(pages.size()) - 1);
    TabControl->SetTabIndex(next);
    ParsPage = pages[next];
    ParsLoadPage();
}

void TPars::ActivateAndRecompute() {
    // ParsSetActive takes the page's raw lines. Active then mirrors the program's resulting list,
    // the optional hook is told, and the caption and the program are refreshed.
    ParsSetActive(s_, ParsPage, Memo->Lines(), s_.NExtra);
    Active->SetLines(s_.ParsActive);
    if (hooks_.ActivePartsChanged) hooks_.ActivePartsChanged();
    SetCaption(ParsCaption());
    hooks_.Refresh();
}

void TPars::SetActiveParsesClick() {
    ActivateAndRecompute();
    RefreshGrid();
}

void TPars::NParstxtClick() {
    // The grid is rebuilt first, so the export reflects the current memo and inputs. The header
    // row is exported too, and each row joins value, name and formula with "; ".
    RefreshGrid();
    std::vector<std::string> out;
    for (int r = 0; r < DrawGrid->RowCount(); ++r)
        out.push_back(DrawGrid->Cell(1, r) + "; " + DrawGrid->Cell(2, r) + "; " +
                      DrawGrid->Cell(3, r));
    const fs::path path = s_.DataPath(kExportFile);
    std::error_code ec;
    // Errors from creating the folder are kept in ec and not acted on. Only the write's result
    // decides success.
    fs::create_directories(path.parent_path(), ec);
    if (const IoResult r = WriteTextFileAtomic(path, out); !r.ok()) {
        // A warning, so that a command of the link that asked for it is answered "Error;...".
        const std::string why = r.readOnly
                                    ? Lang(s_, "файл только для чтения"_cp, "the file is read-only")
                                    : std::string(std::strerror(r.error));
        ReportOf(s_).ShowMessage(MsgKind::Warning, Lang(s_, "Арабские части не выгружены: "_cp,
                                                        "The Arabic parts were not exported: ") +
                                                       kExportFile + ": " + why);
        return;
    }
    SetStatus(s_, GetMsgText(s_, 57, ShownFilePath(s_, kExportFile)));
    if (hooks_.InterpShowFile) hooks_.InterpShowFile(kExportFile);
}

} // namespace qor::shell
