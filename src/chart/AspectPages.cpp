// The aspect pages of the natal-chart settings window: the page tabs and their files, the
// automatic page by chart kind, the grid of the page's aspects with its in-place orb editor, and
// the pop-up menu's aspect and page commands.
#include "chart/AspectPages.h"

#include "chart/KartForm.h"
#include "shell/Settings.h"

#include "chart/ChartWindows.h"
#include "chart/NewAsp.h"
#include "core/Aspects.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/PageNames.h"
#include "core/Text.h"
#include "shell/SetBase.h"
#include "shell/SettingsDialogs.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace qor::chart {

using namespace ui;

namespace {

using shell::AspectPages;

bool SamePageName(const std::string& a, const std::string& b) {
    return AspectPages::SamePageName(a, b);
}

// Returns the index of the first tab whose name matches, or -1 when none does.
int TabOfName(const std::vector<std::string>& tabs, const std::string& name) {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (SamePageName(tabs[i], name)) return i;
    return -1;
}

} // namespace

// --- Pages ------------------------------------------------------------------------------------

KartAspectPages::KartAspectPages(TKartForm& form, shell::Program& p)
    : form_(form), p_(p), pages_(p.Own<shell::AspectPages>()) {}

KartAspectPages::~KartAspectPages() {
    // Drops the listener registered by WireAspectPages, so page changes no longer call
    // ShowPageInForce on this object.
    pages_.Changed.Unlisten(pagesListener_);
}

std::vector<std::string> KartAspectPages::DefaultAspectPages() const {
    return AspectPages::DefaultPages(p_.s.EnglishMode);
}

std::string KartAspectPages::AspectFileName() const {
    // AspectLetterEdit holds the name of the page now shown; the file name is derived from it.
    return qor::AspectFileName(AspectLetterEdit->Text());
}

int KartAspectPages::AspectPageTab(const std::string& name, int defaultIndex) const {
    return pages_.PageTab(p_.s.EnglishMode, name, defaultIndex);
}

void KartAspectPages::RefreshAspectGrid() {
    AspMemo->SetLines(pages_.PageLines());
    // One header row plus one row per aspect, but at least 2, so a page without aspects still
    // keeps one body row.
    AspectGrid->SetRowCount(std::max(pages_.Table().AspCount + 1, 2));
    AspectGrid->Invalidate();
}

void KartAspectPages::ShowPageInForce() {
    RefreshAspectGrid();
    // The grid is refreshed even for an unread page; the tab moves only when the page was read and
    // its name is among the tabs.
    if (!pages_.PageRead()) return;
    if (const int tab = TabOfName(AspTabControl->Tabs(), pages_.Page()); tab >= 0)
        AspTabControl->SetTabIndex(tab);
}

void KartAspectPages::SetAspectPageTabs(const std::vector<std::string>& tabs, int current) {
    AspTabControl->SetTabs(tabs);
    AspTabControl->SetTabIndex(current);
}

bool KartAspectPages::LoadAspectPage() {
    // The grid follows whatever the page set now holds, whether or not the read succeeded.
    const bool ok = pages_.LoadPage(p_.s);
    ShowPageInForce();
    return ok;
}

void KartAspectPages::StartAspectPage() {
    pages_.Start(p_.s, p_.Own<shell::NatalSettings>());
    ShowPageInForce();
}

bool KartAspectPages::SwitchAspectPage(const std::string& name) {
    const std::string before = AspectLetterEdit->Text();
    // A running orb edit is saved to the page it belongs to before the name changes.
    CommitOrbEdit(true);
    AspectLetterEdit->SetText(name);
    if (LoadAspectPage()) return true;
    // Not read (said why): the page shown before stays the current one.
    AspectLetterEdit->SetText(before);
    const int tab = TabOfName(AspTabControl->Tabs(), before);
    if (tab >= 0) AspTabControl->SetTabIndex(tab);
    return false;
}

void KartAspectPages::SelectAspectPageByKind(bool doubleChart) {
    const int tab =
        pages_.TabOfKind(p_.s.EnglishMode, p_.Own<shell::NatalSettings>().Get(), doubleChart);
    if (tab < 0) return;
    const std::string name = AspTabControl->Tabs()[tab];
    // Nothing to do when the page for this kind is already the tab and the page shown.
    if (tab == AspTabControl->TabIndex() && SamePageName(name, AspectLetterEdit->Text())) return;
    // A page that could not be read is not tried again at every drawing.
    if (SamePageName(name, pages_.FailedAutoPage)) return;
    const int before = AspTabControl->TabIndex();
    AspTabControl->SetTabIndex(tab);
    if (SwitchAspectPage(name)) return;
    // The failure is remembered and the user's tab comes back.
    pages_.FailedAutoPage = name;
    AspTabControl->SetTabIndex(before);
}

void KartAspectPages::AspTabControlChange() {
    const std::vector<std::string> tabs = AspTabControl->Tabs();
    const int i = AspTabControl->TabIndex();
    // Ignores a change that leaves no valid tab selected.
    if (i < 0 || i >= static_cast<int>(tabs.size())) return;
    // A hand choice first turns off choosing by kind; the chart is recomputed only when the new
    // page was read.
    PageChosenByHand();
    if (!SwitchAspectPage(tabs[i])) return;
    form_.Recompute();
}

void KartAspectPages::PageChosenByHand() {
    // the page chosen by chart kind would take the place of the user's page at the next drawing
    if (!form_.DfOrbBox->Checked()) return;
    form_.DfOrbBox->SetChecked(false);
    TellUser(p_, MsgKind::Information, GetMsgText(p_.s, 31), false);
}

bool KartAspectPages::SaveLines(std::vector<std::string> lines) {
    // An unread page still goes to pages_.SaveLines after the warning; that call's result is what
    // counts.
    if (!pages_.PageRead())
        TellUser(p_, MsgKind::Warning,
                 Lang(p_.s, "Страница аспектов \""_cp + AspectLetterEdit->Text() +
                                "\" не прочитана: изменение не сохранено"_cp,
                      "The aspect page \"" + AspectLetterEdit->Text() +
                          "\" was not read: the change is not saved"),
                 true);
    // Not saved (said why): the grid shows what the file holds.
    const bool saved = pages_.SaveLines(p_.s, std::move(lines));
    RefreshAspectGrid();
    return saved;
}

bool KartAspectPages::SaveAspectPage(const AspDefTable& table) {
    std::vector<std::string> lines;
    // Aspects are numbered from 1, and each one becomes one line of the page.
    for (int a = 1; a <= table.AspCount; ++a) lines.push_back(WriteAspectTable(table, a));
    return SaveLines(std::move(lines));
}

// --- The page-name dialog's commands ----------------------------------------------------------

void KartAspectPages::AddBeforePageClick() {
    AddAspectPage(false);
}

void KartAspectPages::AddAfterPageClick() {
    AddAspectPage(true);
}

void KartAspectPages::AddAspectPage(bool after) {
    // Returns false when the name is refused or the page cannot be read, which puts the old tabs
    // back, and true once the new tab is shown.
    shell::AskPageName(GetMsgText(p_.s, 32), "", [this, after](const std::string& name) {
        const std::vector<std::string> before = AspTabControl->Tabs();
        const int beforeTab = AspTabControl->TabIndex();
        if (const auto why = PageNameProblem(p_.s, name, before)) {
            TellUser(p_, MsgKind::Warning, *why, true);
            return false;
        }
        std::vector<std::string> tabs = before;
        // The new tab goes at the current index, or one past it for after; e.g. with 3 tabs and
        // tab 2 current, after gives index 3, the end.
        const int at =
            std::clamp(beforeTab + (after ? 1 : 0), 0, static_cast<int>(tabs.size()));
        tabs.insert(tabs.begin() + at, name);
        SetAspectPageTabs(tabs, at);
        // A page whose file exists (one whose tab was deleted) is read; a new one starts as a
        // copy of the page shown.
        if (!SwitchAspectPage(name)) {
            SetAspectPageTabs(before, beforeTab);
            return false;
        }
        PageChosenByHand(); // the new page stays the one shown
        form_.Redraw();
        return true;
    });
}

void KartAspectPages::RenamePageClick() {
    const int i = AspTabControl->TabIndex();
    if (i < 0 || i >= AspTabControl->TabCount()) return;
    const std::string old = AspTabControl->Tabs()[i];
    // The tab index and the old name are captured; if the tab has since changed or gone, or the
    // name is the same, nothing happens.
    shell::AskPageName(GetMsgText(p_.s, 33), old, [this, i, old](const std::string& name) {
        std::vector<std::string> tabs = AspTabControl->Tabs();
        if (i >= static_cast<int>(tabs.size()) || tabs[i] != old) return true; // gone meanwhile
        if (name == old) return true;
        // The running orb edit is saved before the page's file is renamed.
        CommitOrbEdit(true);
        // A bad name and the name of another page's file are refused (said why); the file
        // moves with the name.
        if (!qor::RenamePage(p_.s, tabs, static_cast<std::size_t>(i), name,
                        [](const std::string& page) { return qor::AspectFileName(page); }))
            return false;
        AspTabControl->SetTab(i, name);
        // Only when the renamed page is the one shown do the hidden name and the page set take the
        // new name.
        if (SamePageName(AspectLetterEdit->Text(), old)) {
            AspectLetterEdit->SetText(name);
            pages_.PageRenamed(old, name);
        }
        // The pages chosen by chart kind follow their page.
        for (TEdit* e : {form_.NatalTabEdit, form_.TransTabEdit})
            if (SamePageName(e->Text(), old)) e->SetText(name);
        return true;
    });
}

void KartAspectPages::DeletePageClick() {
    std::vector<std::string> tabs = AspTabControl->Tabs();
    const int i = AspTabControl->TabIndex();
    // The last tab left cannot be deleted.
    if (tabs.size() <= 1 || i < 0 || i >= static_cast<int>(tabs.size())) return;
    const std::string file = qor::AspectFileName(tabs[i]);
    std::error_code ec;
    const std::string arg =
        fs::exists(p_.s.DataPath(file), ec) ? GetMsgText(p_.s, 35, file) : file;
    if (!AskUser(p_, GetMsgText(p_.s, 34, arg))) return;
    const std::vector<std::string> before = tabs;
    tabs.erase(tabs.begin() + i);
    // The next tab stays at the same index or moves to the new last one; e.g. deleting index 2 of
    // 3 shows index 1.
    const int next = std::min(i, static_cast<int>(tabs.size()) - 1);
    SetAspectPageTabs(tabs, next);
    // The tab goes, the file stays.
    if (!SwitchAspectPage(tabs[next])) {
        // If the next page cannot be read, the deleted tab comes back and stays current.
        SetAspectPageTabs(before, i);
        return;
    }
    form_.Redraw();
}

// --- Aspects ----------------------------------------------------------------------------------

bool KartAspectPages::AddAspectRow(const std::string& line) {
    // A page holds at most kMaxAspects aspects; one more is refused with a warning.
    if (pages_.Table().AspCount >= kMaxAspects) {
        TellUser(p_, MsgKind::Warning,
                 Lang(p_.s, "На странице уже "_cp + std::to_string(kMaxAspects) +
                                " аспектов: больше не помещается"_cp,
                      "The page holds " + std::to_string(kMaxAspects) +
                          " aspects already: no more fit"),
                 true);
        return false;
    }
    // The new line is appended to the file's lines; once it is saved, the new last row is selected
    // and the chart is recomputed.
    CommitOrbEdit(true);
    std::vector<std::string> lines = pages_.PageLines();
    lines.push_back(line);
    if (!SaveLines(std::move(lines))) return false;
    AspectGrid->SetRow(pages_.Table().AspCount);
    form_.Recompute();
    return true;
}

bool KartAspectPages::ApplyAspectEdit(const std::string& line, int row) {
    // The edit applies only if its row is still the selected grid row and lies within both the
    // table and the page's lines; if the selection has moved, the edit is refused.
    if (row != AspectGrid->Row() || row < 1 || row > pages_.Table().AspCount ||
        row > static_cast<int>(pages_.PageLines().size()))
        return false;
    CommitOrbEdit(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> lines = pages_.PageLines();
    // Rows count from 1 and lines from 0.
    lines[static_cast<std::size_t>(row - 1)] = line;
    const bool saved = SaveLines(std::move(lines));
    if (saved) form_.Recompute();
    QApplication::restoreOverrideCursor();
    return saved;
}

void KartAspectPages::DeleteAspectRow() {
    const int r = AspectGrid->Row();
    if (r < 1 || r > pages_.Table().AspCount) return;
    // The first 14 aspects cannot be deleted; message 29 says so.
    if (r <= 14) {
        TellUser(p_, MsgKind::Information, GetMsgText(p_.s, 29), true);
        return;
    }
    if (!AskUser(p_, GetMsgText(p_.s, 30, AspectDisplayName(p_.s, pages_.Table().Asp[r].AspName)))) return;
    CommitOrbEdit(true);
    std::vector<std::string> lines = pages_.PageLines();
    // The line count is checked again after the orb edit is saved, since that save rewrites the
    // lines.
    if (r > static_cast<int>(lines.size())) return;
    lines.erase(lines.begin() + (r - 1));
    if (!SaveLines(std::move(lines))) return;
    // The selection stays on the same row index, or on the new last row when the deleted row was
    // last.
    AspectGrid->SetRow(std::min(r, pages_.Table().AspCount));
    form_.Recompute();
}

void KartAspectPages::DelAspectNClick() {
    DeleteAspectRow();
}

namespace {

// Reuses an open aspect dialog first, then one made from the registered form class, and only then
// constructs a new one.
TNewAsp* NewAspWindow(shell::Program& p) {
    if (auto* d = dynamic_cast<TNewAsp*>(Screen().FindForm("NewAsp"))) return d;
    if (Screen().HasFormClass("NewAsp")) return dynamic_cast<TNewAsp*>(Screen().Ensure("NewAsp"));
    return new TNewAsp(p);
}

} // namespace

void KartAspectPages::AddAspectNClick() {
    TNewAsp* d = NewAspWindow(p_);
    if (!d) return;
    d->NewAspEditMode = false;
    const int r = AspectGrid->Row();
    // The new-aspect dialog starts from the selected row's line when a row is selected.
    if (r >= 1 && r <= static_cast<int>(pages_.PageLines().size())) d->LoadAspectDialog(pages_.PageLines()[r - 1]);
    d->show();
    d->FormShow();
    d->raise();
}

void KartAspectPages::EditAspectNClick() {
    const int r = AspectGrid->Row();
    if (r < 1 || r > pages_.Table().AspCount || r > static_cast<int>(pages_.PageLines().size())) return;
    TNewAsp* d = NewAspWindow(p_);
    if (!d) return;
    d->NewAspEditMode = true;
    // The dialog remembers the row; ApplyAspectEdit later checks it against the selected row.
    d->NewAspRow = r;
    d->LoadAspectDialog(pages_.PageLines()[r - 1]);
    d->show();
    d->FormShow();
    d->raise();
}

// --- The grid ---------------------------------------------------------------------------------

void KartAspectPages::AspectGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    const AspDefTable& t = pages_.Table();
    const QPalette& pal = AspectGrid->palette();
    const bool selected = row >= 1 && row == AspectGrid->Row();
    // The selected body row gets a light blue tint.
    g.fillRect(r, row == 0 ? pal.button() : selected ? QBrush(QColor(0xDD, 0xE8, 0xF8)) : pal.base());
    g.setPen(pal.text().color());
    const int glyphY = r.y() + (r.height() - 16) / 2;
    const auto text = [&](const std::string& s, Qt::Alignment align) {
        g.drawText(r.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter, ToQ(s));
    };
    if (row == 0) {
        // Header columns 4 to 13 show the glyphs of bodies 1 to 10 (column minus 3); column 14
        // holds all other bodies.
        if (col >= 4 && col <= 13) {
            const int x = r.x() + (r.width() - kFont16Advance) / 2;
            PaintFont16Text(g, p_.Font, x, glyphY, std::string(1, BodyGlyph(col - 3)), kBlack);
        } else if (col == 14) {
            text(Lang(p_.s, "др."_cp, "other"), Qt::AlignHCenter);
        }
        return;
    }
    if (row > t.AspCount) return;
    const AspDef& a = t.Asp[row];
    switch (col) {
    case 0:
        PaintFont16Text(g, p_.Font, r.x() + 3, glyphY, std::string(1, t.AspGlyph[row]), kBlack);
        break;
    case 1:
        // Angles are stored in radians and shown in degrees.
        text(AspectAngleText(a.AspAngle / kDegToRad), Qt::AlignRight);
        break;
    case 2:
        text(std::string(1, a.AspKind), Qt::AlignHCenter);
        break;
    case 3: {
        const KartOptions& o = p_.Own<shell::NatalSettings>().Get();
        g.fillRect(r.adjusted(1, 1, -1, -1), ToQColor(o.PaperColor()));
        const uint32_t c = static_cast<uint32_t>(
            o.Background == WheelBackground::Black ? a.AspColorDark : a.AspColorLight);
        g.fillRect(QRect(r.x() + 4, r.center().y() - 1, r.width() - 8, 3), ToQColor(c & 0xFFFFFF));
        break;
    }
    default:
        // Columns 4 to 14 show orb entries 1 to 11.
        if (col >= 4 && col <= 14) text(a.AspOrbText[col - 3], Qt::AlignHCenter);
        break;
    }
}

void KartAspectPages::AspectGridClick(int col, int row) {
    if (row < 1 || row > pages_.Table().AspCount) return;
    // Edits a copy of the table, which reaches the page only through SaveAspectPage.
    AspDefTable t = pages_.Table();
    AspDef& a = t.Asp[row];
    if (col == 2) {
        // Column 2 toggles the kind between 'M' and a blank.
        a.AspKind = a.AspKind == 'M' ? ' ' : 'M';
        SaveAspectPage(t);
        form_.Redraw();
    } else if (col == 3) {
        // In link-command mode a colour click only asks the user; nothing is saved.
        if (p_.Flags.LinkCommand) {
            AskUser(p_, Lang(p_.s, "Цвет аспекта"_cp, "The aspect's colour"));
            return;
        }
        const bool black = form_.BlackButton->Checked();
        // The colour changed is the one for the background now chosen with the black button.
        int32_t& colour = black ? a.AspColorDark : a.AspColorLight;
        const std::optional<uint32_t> chosen =
            form_.AskColour ? form_.AskColour(static_cast<uint32_t>(colour)) : std::nullopt;
        // No colour chooser, or a cancelled choice, leaves the page as it is.
        if (!chosen) return;
        colour = static_cast<int32_t>(*chosen);
        SaveAspectPage(t);
        form_.Redraw();
    } else if (col >= 4 && col <= 14) {
        BeginOrbEdit(col, row);
    }
}

void KartAspectPages::AspectGridMouseDown(MouseButton b, Shift, int x, int y) {
    if (b != MouseButton::Right) return;
    const auto [row, col] = AspectGrid->CellAt(x, y);
    // A right press selects the row under the cursor so the menu acts on it.
    if (row >= 1 && col >= 0) AspectGrid->SetRow(row);
}

void KartAspectPages::AspectGridMouseUp(MouseButton b, Shift, int x, int y) {
    const auto [row, col] = AspectGrid->CellAt(x, y);
    if (b == MouseButton::Left) {
        if (row >= 1 && col >= 0) AspectGridClick(col, row);
        return;
    }
    if (b != MouseButton::Right) return;
    // A right release away from the body rows opens the menu without changing the selection.
    if (row >= 1) AspectGrid->SetRow(row);
    PopupMenu->Popup(AspectGrid->viewport()->mapToGlobal(QPoint(x, y)).x(),
                     AspectGrid->viewport()->mapToGlobal(QPoint(x, y)).y());
}

void KartAspectPages::AspectGridMouseMove(Shift shift, int x, int y) {
    const auto [row, col] = AspectGrid->CellAt(x, y);
    // While the right button is held, the selection follows the cursor.
    if ((shift & ssRight) && row >= 1) AspectGrid->SetRow(row);
    const AspDefTable& t = pages_.Table();
    const bool onGlyph = col == 0 && row >= 1 && row <= t.AspCount;
    // Over the glyph column the hint names the aspect; anywhere else it is cleared.
    SetHint(AspectGrid, onGlyph ? AspectDisplayName(p_.s, t.Asp[row].AspName) + " " : std::string());
}

void KartAspectPages::AspectGridKeyDown(int& key, Shift) {
    if (key != vk::Return) return;
    const int col = AspectGrid->Col(), row = AspectGrid->Row();
    // Enter starts an edit only on an orb column of a body row.
    if (col <= 3 || row <= 0) return;
    // After the key has gone: the editor does not take the Enter that opened it.
    QTimer::singleShot(100, &form_, [this, col, row] { BeginOrbEdit(col, row); });
}

// --- The in-place orb editor ------------------------------------------------------------------

bool KartAspectPages::OrbEditing() const {
    // A positive orbEditRow_ is the only sign that an edit is running.
    return orbEditRow_ > 0;
}

void KartAspectPages::BeginOrbEdit(int col, int row) {
    // Only orb cells of existing aspects can be edited; an edit already running is saved first, so
    // moving to another cell keeps the earlier value.
    if (col < 4 || col > 14 || row < 1 || row > pages_.Table().AspCount) return;
    CommitOrbEdit(true);
    orbEditCol_ = col;
    orbEditRow_ = row;
    AspectGrid->SetRow(row);
    AspectGrid->SetCol(col);
    const QRect cell = AspectGrid->visualRect(AspectGrid->model()->index(row, col));
    // Maps the cell from viewport coordinates to the panel that holds Edit1, and places the editor
    // over the cell.
    const QPoint at = AspectGrid->viewport()->mapTo(panel_, cell.topLeft());
    ui::SetBounds(Edit1, at.x() + 2, at.y() + 2, cell.width(), cell.height());
    Edit1->SetText(pages_.Table().Asp[row].AspOrbText[col - 3]);
    // Cleared after SetText, so loading the old value does not count as a change.
    OrbEditChanged = false;
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus();
    Edit1->selectAll();
}

void KartAspectPages::CancelOrbEdit() {
    if (!OrbEditing()) return;
    orbEditRow_ = 0; // first: the editor's losing the focus must not save it
    OrbEditChanged = false;
    Edit1->hide();
    AspectGrid->setFocus();
}

// Returns false only when no edit is running. A leaving call always closes the editor; a
// non-leaving call with text that is not an orb keeps it open and focused.
bool KartAspectPages::CommitOrbEdit(bool leaving) {
    if (!OrbEditing()) return false;
    // Orb columns 4 to 14 map to orb entries 1 to 11.
    const int row = orbEditRow_, cls = orbEditCol_ - 3;
    // An unchanged edit, or one whose row has since gone, just closes.
    if (OrbEditChanged && row <= pages_.Table().AspCount) {
        const std::optional<std::string> orb = OrbFieldText(Edit1->Text());
        if (!orb) {
            // Not an orb: the old one stays.
            SetStatus(p_.s, Lang(p_.s, " Ошибка! "_cp, " Error! "));
            PlayWav(p_.s, "Error.wav");
            if (!leaving) {
                Edit1->setFocus();
                return true;
            }
        } else {
            orbEditRow_ = 0; // the save below must not end this edit again
            AspDefTable t = pages_.Table();
            t.Asp[row].AspOrbText[cls] = *orb;
            SaveAspectPage(t);
            form_.Redraw();
        }
    }
    OrbEditChanged = false;
    orbEditRow_ = 0;
    Edit1->hide();
    if (!leaving) AspectGrid->setFocus();
    return true;
}

// --- Building ---------------------------------------------------------------------------------

void KartAspectPages::BuildAspectTab(TPanel* panel) {
    panel_ = panel;
    // Three tabs are there to start; the page set replaces them once it is bound.
    AspTabControl = form_.Add<TTabControl>("AspTabControl", {4, 4, 460, 24}, panel);
    AspTabControl->SetTabs({"Натал"_cp, "Транзит"_cp, "Хорар"_cp});
    SetTag(AspTabControl, 1); // the page list is kept with the window's state
    AspectGrid = form_.Add<TDrawGrid>("AspectGrid", {4, 30, 460, 356}, panel);
    // 15 columns (glyph, angle, kind, colour and 11 orb columns), no fixed column and one fixed
    // header row; RefreshAspectGrid sets the real row count.
    AspectGrid->SetColCount(15);
    AspectGrid->SetRowCount(15);
    AspectGrid->SetFixed(0, 1);
    AspectGrid->SetDefaultRowHeight(20);
    AspectGrid->setMouseTracking(true);
    {
        const int widths[] = {26, 40, 23, 38, 49, 50, 47, 38, 44, 26, 26, 26, 26, 26, 26};
        for (int c = 0; c < 15; ++c) AspectGrid->SetColWidth(c, widths[c]);
    }
    Edit1 = AddHiddenEdit(form_, "Edit1", "", panel);
    SetTag(Edit1, 1); // a running edit is not state
    AspectLetterEdit = AddHiddenEdit(form_, "AspectLetterEdit", "Натал"_cp, panel);
    AspMemo = form_.Add<TMemo>("AspMemo", {0, 0, 10, 10}, panel);
    AspMemo->hide();
    SetTag(AspMemo, 1); // the page's file holds the lines
    PopupMenu = form_.Add<TPopupMenu>("PopupMenu");
    BuildAspectMenu();
}

void KartAspectPages::WireAspectPages() {
    // Must run after BuildAspectTab and BuildAspectMenu, since it wires their widgets and menu
    // items.
    pages_.Bind(form_);
    // The token is kept so the destructor can remove this listener.
    pagesListener_ = pages_.Changed.Listen([this] { ShowPageInForce(); });
    AspTabControl->OnChange = [this] { AspTabControlChange(); };
    AspectGrid->OnDrawCell = [this](QPainter& g, int c, int r, const QRect& rc, int) {
        AspectGridDrawCell(g, c, r, rc);
    };
    AspectGrid->OnMouseDown = [this](MouseButton b, Shift sh, int x, int y) {
        AspectGridMouseDown(b, sh, x, y);
    };
    AspectGrid->OnMouseUp = [this](MouseButton b, Shift sh, int x, int y) {
        AspectGridMouseUp(b, sh, x, y);
    };
    AspectGrid->OnMouseMove = [this](Shift sh, int x, int y) { AspectGridMouseMove(sh, x, y); };
    AspectGrid->OnKeyDown = [this](int& key, Shift sh) { AspectGridKeyDown(key, sh); };
    // Every change to the editor's text marks the edit as changed, so a commit saves it.
    Edit1->OnChange = [this] { OrbEditChanged = true; };
    Edit1->OnClick = [this] { CommitOrbEdit(); };
    // Leaving the editor saves it and always closes it, even when the text is not an orb.
    Edit1->OnExit = [this] { CommitOrbEdit(true); };
    AddAspectN->OnClick = [this] { AddAspectNClick(); };
    EditAspectN->OnClick = [this] { EditAspectNClick(); };
    DelAspectN->OnClick = [this] { DelAspectNClick(); };
    AddBeforePage->OnClick = [this] { AddBeforePageClick(); };
    AddAfterPage->OnClick = [this] { AddAfterPageClick(); };
    RenamePage->OnClick = [this] { RenamePageClick(); };
    DeletePage->OnClick = [this] { DeletePageClick(); };
}

// --- Menu and messages ------------------------------------------------------------------------

void KartAspectPages::BuildAspectMenu() {
    AddAspectN = form_.AddMenuItem("AddAspectN", "Добавить аспект"_cp, PopupMenu);
    EditAspectN = form_.AddMenuItem("EditAspectN", "Корректировать аспект"_cp, PopupMenu);
    DelAspectN = form_.AddMenuItem("DelAspectN", "Удалить аспект"_cp, PopupMenu);
    PopupMenu->addSeparator();
    AddBeforePage = form_.AddMenuItem("AddBeforePage", "Добавить перед текущей"_cp, PopupMenu);
    AddAfterPage = form_.AddMenuItem("AddAfterPage", "Добавить после текущей"_cp, PopupMenu);
    RenamePage = form_.AddMenuItem("RenamePage", "Переименовать страницу"_cp, PopupMenu);
    DeletePage = form_.AddMenuItem("DeletePage", "Удалить страницу"_cp, PopupMenu);
    ImportAspN = form_.AddMenuItem("ImportAspN", "Импорт файла..."_cp, PopupMenu);
    ImportAspN->setVisible(false);
}

} // namespace qor::chart
