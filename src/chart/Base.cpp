/*
 * A database window that shows pages of chart records, one tab per page and one page file per tab,
 * in a draw grid whose row 0 holds the titles. Menu items, keys and the mouse add, replace,
 * delete, copy, paste, move, sort, mark and import records, and add, rename and delete pages; each
 * edit that goes through saves the page file. The shared state is rows_ for the page shown,
 * PageName, shownTab_, PageRows (one remembered row per tab, kept as text), CurRow and CurCol (the
 * cell last clicked or keyed), and readOnly_, which every change checks through MayChange. The
 * hidden Edit does two jobs: its text holds the page state, which FormShow parses and FormClose
 * writes back, and it is also the editor placed over a cell. Timer1 polls its caret so that the
 * arrow keys can move the editor from cell to cell.
 */
#include "chart/Base.h"

#include "chart/ChartWindows.h"
#include "chart/DataForm.h"
#include "core/BirthData.h"
#include "core/BirthFields.h"
#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/PageNames.h"
#include "core/Text.h"
#include "shell/BirthApply.h"
#include "shell/ChartKind.h"
#include "shell/SetBase.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qor::chart {

using namespace ui;

namespace {

// The Russian default tab names: four named pages followed by one page per letter.
constexpr const char* kPagesRu[] = {"Клиенты", "События", "Личности", "Моё", "А", "Б", "В",
                                    "Г",       "Д",       "Е",        "Ж",   "З", "И", "Й",
                                    "К",       "Л",       "М",        "Н",   "О", "П", "Р",
                                    "С",       "Т",       "У",        "Ф",   "Х", "Ц", "Ч",
                                    "Ш",       "Щ",       "Э",        "Ю",   "Я"};
// Pixel widths of the grid columns; column 0 is the narrow mark column.
constexpr int kColWidths[kBaseCols] = {12, 150, 92, 64, 54, 170, 70, 76, 34, 220};

// A stored row that is not a whole number from 1 to 999999999 gives 1. For example, "42" gives 42,
// while "0", "" and "x" give 1.
int RowNumber(const std::string& text) {
    const auto n = ParseWholeInteger(text);
    return n && *n > 0 && *n < 1000000000 ? static_cast<int>(*n) : 1;
}

} // namespace

// English gives Clients, Events, People and Mine, then A to Z, 30 pages in all.
std::vector<std::string> TBase::DefaultPages(bool english) {
    std::vector<std::string> pages;
    if (english) {
        for (const char* p : {"Clients", "Events", "People", "Mine"}) pages.emplace_back(p);
        for (char c = 'A'; c <= 'Z'; ++c) pages.emplace_back(1, c);
    } else {
        for (const char* p : kPagesRu) pages.push_back(Cp(p));
    }
    return pages;
}

TBase::TBase(shell::Program& p)
    : TForm("Base"), RecordClipboard(p.Own<BaseRecordClipboard>().Entries), p_(p) {
    SetCaption("Базы данных"_cp);
    SetToolWindow(true);
    SetHelpTopic("data_bases.html");
    SetStoresSettings(true);
    SetKeyPreview(true);
    // At the top left until the saved state places it.
    SetBounds(0, 0, 800, 440);

    TabControl = Add<TTabControl>("TabControl", {4, 4, 792, 24});
    // The default pages of the language (each language keeps its own window state).
    TabControl->SetTabs(DefaultPages(p.s.EnglishMode));
    SetTag(TabControl, 1); // the page list is part of the window's state
    StringGrid = Add<TDrawGrid>("StringGrid", {4, 30, 792, 406});
    StringGrid->SetColCount(kBaseCols);
    // Two rows: the fixed title row and one data row until a page is loaded.
    StringGrid->SetRowCount(2);
    StringGrid->SetFixed(1, 1);
    StringGrid->SetRowSelect(true);
    StringGrid->SetRowMoving(true);
    StringGrid->SetColSizing(true);
    for (int c = 0; c < kBaseCols; ++c) StringGrid->SetColWidth(c, kColWidths[c]);
    // The text "0;1" is the page state FormShow parses when no saved window state has replaced it.
    Edit = AddEdit("Edit", "0;1", {0, 0, 10, 10}, nullptr);
    Edit->hide();

    PopupMenu = Add<TPopupMenu>("PopupMenu");
    GetData = AddMenuItem("GetData", "Выбрать данные"_cp, PopupMenu);
    PopupMenu->setDefaultAction(GetData);
    QuickView = AddMenuItem("QuickView", "Быстрый просмотр"_cp, PopupMenu);
    QuickView->setCheckable(true);
    PopupMenu->addSeparator();
    AddRecord = AddMenuItem("AddRecord", "Добавить запись"_cp, PopupMenu);
    Replace = AddMenuItem("Replace", "Заменить"_cp, PopupMenu);
    NEdit = AddMenuItem("NEdit", "Корректировать"_cp, PopupMenu);
    DelRecord = AddMenuItem("DelRecord", "Удалить запись"_cp, PopupMenu);
    N7 = AddMenuItem("N7", "Копировать в буфер"_cp, PopupMenu);
    N8 = AddMenuItem("N8", "Вставить из буфера"_cp, PopupMenu);
    PopupMenu->addSeparator();
    Sort1 = AddMenuItem("Sort1", "Сортировать"_cp, PopupMenu);
    Sort2 = AddMenuItem("Sort2", "Сортировать по комментарию"_cp, PopupMenu);
    Sort2->setVisible(false);
    Nmark = AddMenuItem("Nmark", "Отметить"_cp, PopupMenu);
    Ncomp = AddMenuItem("Ncomp", "Построить композит"_cp, PopupMenu);
    PopupMenu->addSeparator();
    N3 = AddMenuItem("N3", "Добавить перед текущей"_cp, PopupMenu);
    N4 = AddMenuItem("N4", "Добавить после текущей"_cp, PopupMenu);
    N1 = AddMenuItem("N1", "Переименовать страницу"_cp, PopupMenu);
    N2 = AddMenuItem("N2", "Удалить страницу"_cp, PopupMenu);
    N6 = AddMenuItem("N6", "Искать новые файлы"_cp, PopupMenu);
    PopupMenu->addSeparator();
    Import = AddMenuItem("Import", "Импорт файла..."_cp, PopupMenu);

    Timer1 = Add<TTimer>("Timer1");
    // Every 100 ms, Timer1Timer checks whether an arrow key should move the cell editor.
    Timer1->SetInterval(100);
    Timer1->SetEnabled(true);

    GetData->OnClick = [this] { GetDataClick(); };
    // The tick flips once per choice, whether the menu ticked the item itself or not.
    QuickView->OnClick = [this] {
        quickView_ = !quickView_;
        QuickView->SetChecked(quickView_);
        QuickViewUpdate();
    };
    AddRecord->OnClick = [this] { InsertAppliedChart(); };
    Replace->OnClick = [this] { ReplaceClick(); };
    NEdit->OnClick = [this] {
        // The editor opens only on a data cell, not on the title row or the mark column.
        if (CurRow > 0 && CurCol > 0) BeginCellEdit();
    };
    DelRecord->OnClick = [this] { DeleteSelectedRecords(); };
    N7->OnClick = [this] { N7Click(); };
    N8->OnClick = [this] { N8Click(); };
    Nmark->OnClick = [this] { NmarkClick(); };
    Sort1->OnClick = [this] { SortPage(); };
    Ncomp->OnClick = [this] { NcompClick(); };
    N1->OnClick = [this] { RenamePageClick(); };
    N2->OnClick = [this] { DeletePageClick(); };
    N3->OnClick = [this] { AddPage(false); };
    N4->OnClick = [this] { AddPage(true); };
    N6->OnClick = [this] { ScanPageFiles(); };
    Import->OnClick = [this] { ImportClick(); };
    // The captions and enabled states are refreshed each time the menu opens.
    QObject::connect(PopupMenu, &QMenu::aboutToShow, [this] { PopupMenuPopup(); });
    Timer1->OnTimer = [this] { Timer1Timer(); };

    StringGrid->OnDrawCell = [this](QPainter& g, int c, int r, const QRect& rc, int state) {
        DrawCell(g, c, r, rc, state);
    };
    StringGrid->OnMouseDown = [this](MouseButton b, Shift sh, int x, int y) {
        StringGridMouseDown(b, sh, x, y);
    };
    StringGrid->OnMouseUp = [this](MouseButton b, Shift sh, int x, int y) {
        StringGridMouseUp(b, sh, x, y);
    };
    StringGrid->OnClick = [this] { QuickViewUpdate(); };
    StringGrid->OnDblClick = [this] {
        if (CurRow > 0) GetDataClick();
    };
    StringGrid->OnKeyDown = [this](int& key, Shift) {
        if (key == vk::Return) {
            // Setting key to 0 keeps Return from going any further once it has taken the record.
            key = 0;
            GetDataClick();
        }
    };
    StringGrid->OnRowMoved = [this](int from, int to) { StringGridRowMoved(from, to); };
    Edit->OnKeyDown = [this](int& key, Shift sh) { EditKeyDown(key, sh); };
    TabControl->OnChange = [this] { TabControlChange(); };
    OnKeyDown = [this](int& key, Shift sh) { FormKeyDown(key, sh); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction& a) {
        FormClose();
        // The window object is deleted on close; the factory in RegisterBaseWindow makes a new one
        // when it is needed.
        a = CloseAction::Free;
    };
    OnResize = [this] {
        const int w = Client()->width(), h = Client()->height();
        // The minimum of 40 keeps the controls from getting negative sizes in a very small window.
        ui::SetBounds(TabControl, 4, 4, std::max(w - 8, 40), 24);
        ui::SetBounds(StringGrid, 4, 30, std::max(w - 8, 40), std::max(h - 34, 40));
    };
    // The grid taking the focus ends a running cell edit.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == StringGrid && CellEditing()) EndCellEdit();
    });
}

// --- Drawing ----------------------------------------------------------------------------------

void TBase::DrawCell(QPainter& g, int col, int row, const QRect& r, int state) {
    // Fixed cells are drawn in the button colour, selected data rows in the highlight colour and
    // other cells in the base colour. The bottom and right lines draw the grid. A row past the end
    // of rows_ is drawn empty.
    const QPalette& pal = StringGrid->palette();
    const bool fixed = state & TDrawGrid::gdFixed;
    const bool selected = (state & TDrawGrid::gdSelected) && !fixed;
    g.fillRect(r, fixed ? pal.button() : selected ? pal.highlight() : pal.base());
    g.setPen(pal.mid().color());
    g.drawLine(r.bottomLeft(), r.bottomRight());
    g.drawLine(r.topRight(), r.bottomRight());
    std::string text;
    if (row == 0)
        text = ColumnTitle(p_.s, col);
    else if (row - 1 < static_cast<int>(rows_.size()) && col >= 0 && col < kBaseCols)
        text = rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
    g.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    g.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQ(text));
}

void TBase::ShowRows() {
    // One grid row for each record, plus the title row.
    StringGrid->SetRowCount(static_cast<int>(rows_.size()) + 1);
    StringGrid->Invalidate();
}

int TBase::CurrentRecord() const {
    // The result is a 1-based index into rows_. Callers index rows_[CurrentRecord() - 1], which
    // needs at least one row.
    return std::clamp(StringGrid->Row(), 1, static_cast<int>(rows_.size()));
}

// --- Pages ------------------------------------------------------------------------------------

void TBase::LoadBasePage() {
    // An unreadable file makes the page read-only, so no later save can overwrite it with the rows
    // shown here.
    BasePageLoad load = ReadBasePage(p_.s, PageName);
    rows_ = std::move(load.rows);
    readOnly_ = load.state == PageRead::Unreadable;
    ShowRows();
    if (readOnly_) {
        const std::string file = PageFileName(PageName);
        // A refused page name says why; a file that did not read, the system's reason.
        const std::string why = load.io.error == EINVAL && !load.io.message.empty()
                                    ? load.io.message
                                    : std::string(std::strerror(load.io.error));
        TellUser(p_, MsgKind::Warning,
                 Lang(p_.s,
                      "Страница \""_cp + PageName + "\" не прочитана ("_cp + file + ": " + why +
                          "). Она открыта только для чтения: изменения не сохраняются, пока "
                          "страница не прочитается."_cp,
                      "The page \"" + PageName + "\" could not be read (" + file + ": " + why +
                          "). It is open read-only: no change is saved until the page reads."),
                 false);
    }
    // Problems with single lines are reported, but the rows that did read are still shown.
    if (load.problems.Any())
        TellUser(p_, MsgKind::Warning,
                 PageLineProblemText(p_.s, PageFileName(PageName), load.problems), false);
    QuickViewUpdate();
    // Keeps the remembered row inside the page's rows.
    CurRow = std::clamp(CurRow, 1, static_cast<int>(rows_.size()));
    StringGrid->SetRow(CurRow);
    if (isVisible()) StringGrid->setFocus();
}

// Every editing action asks this first; on a read-only page it says why and refuses.
bool TBase::MayChange() {
    if (!readOnly_) return true;
    TellUser(p_, MsgKind::Warning,
             Lang(p_.s,
                  "Страница \""_cp + PageName +
                      "\" открыта только для чтения: её файл не прочитан. Изменение не "
                      "сделано."_cp,
                  "The page \"" + PageName +
                      "\" is open read-only: its file could not be read. Nothing was changed."),
             true);
    return false;
}

bool TBase::SaveBasePage() {
    // A read-only page is never written, so the file that failed to read stays untouched.
    if (readOnly_) return false;
    const IoResult r = WriteBasePage(p_.s, PageName, rows_);
    if (!r.ok()) {
        // The old file stays as it was; the grid keeps the rows.
        if (p_.Flags.LinkCommand)
            TellUser(p_, MsgKind::Warning,
                     Lang(p_.s, "Страница не сохранена: "_cp, "The page was not saved: ") +
                         PageFileName(PageName) + ": " + std::strerror(r.error),
                     true);
        else
            IOCheck(p_.s, r, PageFileName(PageName));
        return false;
    }
    return true;
}

void TBase::ScanPageFiles() {
    std::vector<std::string> tabs = TabControl->Tabs();
    const int current = TabControl->TabIndex();
    // New page files are added as tabs at the end, and the tab that was current stays current.
    for (const std::string& name : NewPageFiles(p_.s, tabs)) {
        // A name the tab list cannot keep (a ";", a bad character) is passed over.
        if (PageNameProblem(p_.s, name, tabs)) continue;
        tabs.push_back(name);
        // PageRows grows along with the tabs so that their indices stay in step; a new page starts
        // at row 1.
        PageRows.push_back("1");
    }
    TabControl->SetTabs(tabs);
    TabControl->SetTabIndex(current);
    TellUser(p_, MsgKind::Information, GetMsgText(p_.s, 10), false);
}

void TBase::RenamePageClick() {
    const int i = TabControl->TabIndex();
    if (i < 0 || i >= TabControl->TabCount()) return;
    const std::string old = TabControl->Tabs()[static_cast<std::size_t>(i)];
    // The index and the old name are captured so that the answer applies only if that tab still
    // has that name.
    shell::AskPageName(GetMsgText(p_.s, 33), old, [this, i, old](const std::string& name) {
        std::vector<std::string> tabs = TabControl->Tabs();
        if (i >= static_cast<int>(tabs.size()) || tabs[static_cast<std::size_t>(i)] != old)
            return true; // gone meanwhile
        if (name == old) return true;
        // A bad name and the name of another page's file are refused (said why); the file
        // moves with the name.
        if (!RenamePage(p_.s, tabs, static_cast<std::size_t>(i), name,
                        [](const std::string& page) { return PageFileName(page); }))
            return false;
        TabControl->SetTab(i, name);
        // PageName changes only when the renamed tab is the one shown.
        if (i == TabControl->TabIndex()) PageName = name;
        return true;
    });
}

void TBase::DeletePageClick() {
    std::vector<std::string> tabs = TabControl->Tabs();
    const int i = TabControl->TabIndex();
    // The last remaining page cannot be deleted.
    if (tabs.size() <= 1 || i < 0 || i >= static_cast<int>(tabs.size())) return;
    const std::string file = PageFileName(tabs[static_cast<std::size_t>(i)]);
    std::error_code ec;
    const std::string arg =
        fs::exists(p_.s.DataPath(file), ec) ? GetMsgText(p_.s, 35, file) : std::string();
    if (!AskUser(p_, GetMsgText(p_.s, 34, arg))) return;
    if (i < static_cast<int>(PageRows.size())) PageRows.erase(PageRows.begin() + i);
    tabs.erase(tabs.begin() + i);
    // The same index is kept, or the previous one when the last tab was deleted. For example,
    // deleting index 4 of 5 tabs shows index 3.
    const int next = std::min(i, static_cast<int>(tabs.size()) - 1);
    TabControl->SetTabs(tabs);
    TabControl->SetTabIndex(next);
    // RememberRow is not called here, because the deleted tab's remembered row is gone.
    shownTab_ = next;
    // The tab goes, the file stays.
    PageName = tabs[static_cast<std::size_t>(next)];
    CurRow = next < static_cast<int>(PageRows.size()) ? RowNumber(PageRows[next]) : 1;
    LoadBasePage();
    StringGrid->Invalidate();
}

void TBase::AddPage(bool after) {
    shell::AskPageName(GetMsgText(p_.s, 32), "", [this, after](const std::string& name) {
        std::vector<std::string> tabs = TabControl->Tabs();
        if (const auto why = PageNameProblem(p_.s, name, tabs)) {
            TellUser(p_, MsgKind::Warning, *why, true);
            return false;
        }
        const int cur = TabControl->TabIndex();
        // The row is stored for the tab being left, before shownTab_ changes.
        RememberRow();
        // The new page goes before the current tab or just after it. For example, with cur 2 and
        // after set, it goes at 3.
        const int at = std::clamp(cur + (after ? 1 : 0), 0, static_cast<int>(tabs.size()));
        tabs.insert(tabs.begin() + at, name);
        // PageRows is first padded with "1" up to the old tab count, so that inserting at `at`
        // lines up with the tabs.
        PageRows.resize(tabs.size() - 1, "1");
        PageRows.insert(PageRows.begin() + at, "1");
        TabControl->SetTabs(tabs);
        TabControl->SetTabIndex(at);
        shownTab_ = at;
        PageName = name;
        CurRow = 1;
        // A page file of that name that exists already (a page whose tab was deleted) is shown.
        LoadBasePage();
        StringGrid->Invalidate();
        return true;
    });
}

void TBase::TabControlChange() {
    const int now = TabControl->TabIndex();
    const std::vector<std::string> tabs = TabControl->Tabs();
    if (now < 0 || now >= static_cast<int>(tabs.size())) return;
    // A running edit is committed to the old page before the rows are replaced.
    if (CellEditing()) EndCellEdit();
    RememberRow();
    shownTab_ = now;
    PageName = tabs[static_cast<std::size_t>(now)];
    CurRow = now < static_cast<int>(PageRows.size()) ? RowNumber(PageRows[now]) : 1;
    LoadBasePage();
    StringGrid->Invalidate();
}

// The page shown keeps the row the user is on (the grid's current row, however it got there).
void TBase::RememberRow() {
    // A shownTab_ outside PageRows stores nothing.
    if (shownTab_ < 0 || shownTab_ >= static_cast<int>(PageRows.size())) return;
    CurRow = CurrentRecord();
    // Rows are stored as text and read back through RowNumber.
    PageRows[static_cast<std::size_t>(shownTab_)] = std::to_string(CurRow);
}

// --- Window life ------------------------------------------------------------------------------

void TBase::FormShow() {
    // This runs only on the first show; later shows keep the current state.
    if (shown_) return;
    shown_ = true;
    const QFontInfo fi(StringGrid->font());
    StringGrid->SetDefaultRowHeight(fi.pixelSize() + 6);
    PageStateFields st = ParsePageState(Edit->Text(), TabControl->TabCount());
    // The page list came from the window-state files: a name the page rule refuses (one that
    // would lead out of the base's folder, say) never names a file; its remembered row goes
    // with it.
    const PagesFromFile checked = CheckPagesFromFile(p_.s, TabControl->Tabs());
    // kept holds the original indices of the pages that passed, so the rows and the current tab
    // are remapped. For example, with pages A, B and C, B refused and tab 2 current, kept is {0,
    // 2} and the tab becomes 1. A refused current tab falls back to 0.
    if (!checked.problem.empty()) {
        std::vector<std::string> rows;
        int tab = 0;
        for (std::size_t k = 0; k < checked.kept.size(); ++k) {
            if (static_cast<int>(checked.kept[k]) == st.Tab) tab = static_cast<int>(k);
            rows.push_back(st.Rows[checked.kept[k]]);
        }
        std::vector<std::string> pages = checked.pages;
        // If every page was refused, the default pages are used, each starting at row 1.
        if (pages.empty()) {
            pages = DefaultPages(p_.s.EnglishMode);
            rows.assign(pages.size(), "1");
        }
        TabControl->SetTabs(pages);
        st.Tab = tab;
        st.Rows = std::move(rows);
        TellUser(p_, MsgKind::Warning, checked.problem, false);
    }
    PageRows = st.Rows;
    TabControl->SetTabIndex(st.Tab);
    shownTab_ = st.Tab;
    CurRow = st.Tab < static_cast<int>(PageRows.size()) ? RowNumber(PageRows[st.Tab]) : 1;
    PageName = TabControl->TabCount() > 0 ? TabControl->Tabs()[static_cast<std::size_t>(st.Tab)]
                                          : std::string();
    // The state has been read, so Edit is cleared to serve as the cell editor.
    Edit->SetText("");
    LoadBasePage();
}

void TBase::FormClose() {
    // A running edit is committed first, and the state is stored into Edit last, for the saved
    // window state to take.
    if (CellEditing()) EndCellEdit();
    Timer1->SetEnabled(false);
    Edit->hide();
    RememberRow();
    // When no tab is selected, 0 is written as the tab.
    Edit->SetText(FormatPageState(std::max(TabControl->TabIndex(), 0), PageRows));
    p_.Commands.RunUICommand("DataForm,", "SetFocus");
}

void TBase::FormKeyDown(int& key, Shift) {
    if (CellEditing()) {
        // While editing, Escape drops the edit unsaved, Return commits it, and the form ignores
        // all other keys.
        if (key == vk::Escape) {
            key = 0;
            Edit->hide();
            StringGrid->setFocus();
        } else if (key == vk::Return) {
            key = 0;
            EndCellEdit();
        }
        return;
    }
    if (key == vk::F12) {
        key = 0;
        // F12 opens the menu at the window's centre, as if column 1 of the current row had been
        // clicked.
        CurCol = 1;
        CurRow = StringGrid->Row();
        const QPoint c = mapToGlobal(QPoint(width() / 2, height() / 2));
        PopupAt(c.x(), c.y());
    }
}

void TBase::PopupAt(int x, int y) {
    PopupMenu->Popup(x, y);
}

// --- Records ----------------------------------------------------------------------------------

bool TBase::RowToDataForm(bool close) {
    TDataForm* d = DataFormOf();
    // Returns false when there is no data window or the page has no rows.
    if (!d || rows_.empty()) return false;
    // The data in the window's own forms; a record that does not read is shown as it stands,
    // so that the window refuses it by name and the chart stays.
    const DatRec rec = BaseRowRecord(rows_[static_cast<std::size_t>(CurrentRecord() - 1)]);
    const BirthDataParse data = ParseBirthData(p_.s, rec);
    // A record that parses is rebuilt from the parsed data; one that does not is shown raw.
    d->ShowRecord(data ? BirthRecordOf(*data.Data) : rec);
    if (close) Close();
    return true;
}

void TBase::GetDataClick() {
    TDataForm* d = DataFormOf();
    // If the data window is visible, its OK button gets the focus for the user to confirm. If it
    // is hidden, the data is applied at once with real-time mode off.
    if (!d || !RowToDataForm(true)) return;
    if (d->isVisible()) {
        d->OKBtn->setDefault(true);
        d->OKBtn->setFocus();
        return;
    }
    p_.Flags.RealTimeMode = false;
    d->OKBtnClick();
}

void TBase::QuickViewUpdate() {
    // This applies only while the menu item is ticked; each click or page load then applies the
    // current row to the chart.
    if (!quickView_) return;
    TDataForm* d = DataFormOf();
    if (!d) return;
    p_.Flags.RealTimeMode = false;
    if (d->ShowsBackSet()) d->TempBtnClick();
    if (rows_.empty()) return;
    const DatRec rec = BaseRowRecord(rows_[static_cast<std::size_t>(CurrentRecord() - 1)]);
    const BirthDataParse data = ParseBirthData(p_.s, rec);
    if (!data) {
        d->ShowRecord(rec);
        d->ApplyData(); // names the field it refuses
        return;
    }
    shell::BirthApply apply{*data.Data};
    // The chart method letter comes from ChartKind.
    apply.Method = p_.Own<shell::ChartKind>().MethodLetterToApply();
    shell::ApplyBirthData(p_, apply);
}

BaseRow TBase::RowOfAppliedChart() const {
    return RecordBaseRow(p_.s, p_.s.DatRec1Applied);
}

void TBase::InsertAppliedChart() {
    if (!MayChange()) return;
    // The applied chart goes into the row OpenRecordRow returns for the current record; the grid
    // row is that index plus one for the title row.
    const std::size_t at = OpenRecordRow(rows_, static_cast<std::size_t>(CurrentRecord() - 1));
    rows_[at] = RowOfAppliedChart();
    ShowRows();
    StringGrid->SetRow(static_cast<int>(at) + 1);
    SaveBasePage();
}

void TBase::ReplaceClick() {
    if (!MayChange()) return;
    BaseRow& row = rows_[static_cast<std::size_t>(CurrentRecord() - 1)];
    // The mark in column 0 survives the replacement.
    const std::string mark = row[0];
    row = RowOfAppliedChart();
    row[0] = mark;
    StringGrid->Invalidate();
    SaveBasePage();
}

void TBase::DeleteSelectedRecords() {
    // A page whose only row is empty has nothing to delete.
    if (rows_.size() == 1 && IsEmptyRow(rows_[0])) return;
    if (!MayChange()) return;
    auto [top, bottom] = StringGrid->Selection();
    const int last = static_cast<int>(rows_.size());
    // The selection is clamped to the record rows, so the title row is never counted.
    top = std::clamp(top, 1, last);
    bottom = std::clamp(bottom, 1, last);
    const std::string question =
        top == bottom ? GetMsgText(p_.s, 44, rows_[static_cast<std::size_t>(top - 1)][1])
                      : GetMsgText(p_.s, 45, std::to_string(bottom - top + 1));
    if (!AskUser(p_, question)) return;
    DeleteRecordRows(rows_, static_cast<std::size_t>(top - 1), static_cast<std::size_t>(bottom - 1));
    ShowRows();
    // The grid stays at the top of the deleted range, or on the last row if fewer rows remain.
    StringGrid->SetRow(std::min(top, static_cast<int>(rows_.size())));
    SaveBasePage();
}

void TBase::N7Click() {
    // Copying replaces the clipboard's contents; the loop starts at row 1 to skip the title row.
    RecordClipboard.clear();
    const auto [top, bottom] = StringGrid->Selection();
    for (int r = std::max(top, 1); r <= bottom && r <= static_cast<int>(rows_.size()); ++r)
        RecordClipboard.push_back(RowToClipboardEntry(rows_[static_cast<std::size_t>(r - 1)]));
}

void TBase::N8Click() {
    if (RecordClipboard.empty()) return;
    if (!MayChange()) return;
    const int at = CurrentRecord();
    // The clipboard rows are pasted at the current record.
    PasteRecordRows(rows_, static_cast<std::size_t>(at - 1), RecordClipboard);
    ShowRows();
    StringGrid->SetRow(std::min(at, static_cast<int>(rows_.size())));
    SaveBasePage();
}

void TBase::ImportClick() {
    if (!MayChange()) return;
    fs::path chosen = p_.s.DataPath("DBase");
    if (!Screen().Dlg().OpenFile(Lang(p_.s, "Импорт файла"_cp, "Import a file"),
                                 GetMsgText(p_.s, 49) + " QOR 5.07 (*.qbs)|*.QBS", chosen))
        return;
    ImportFile(chosen);
}

bool TBase::ImportFile(const fs::path& path) {
    if (!MayChange()) return false;
    const BasePageLoad load = ReadBaseFile(path);
    std::string name;
    // The file name is converted to code page 1251 for messages, or "?" if it cannot be.
    if (!Utf8ToCp1251(path.filename().string(), name)) name = "?";
    if (load.state == PageRead::Unreadable) {
        IOCheck(p_.s, load.io, name);
        return false;
    }
    if (load.problems.Any())
        TellUser(p_, MsgKind::Warning, PageLineProblemText(p_.s, name, load.problems), false);
    // The imported rows join the current page; the result is whether the save succeeded.
    ImportRecordRows(rows_, load.rows);
    ShowRows();
    return SaveBasePage();
}

void TBase::NmarkClick() {
    if (CurRow < 1 || CurRow > static_cast<int>(rows_.size())) return;
    std::string& mark = rows_[static_cast<std::size_t>(CurRow - 1)][0];
    // The mark toggles between "|" and empty; NcompClick and PopupMenuPopup look for "|".
    mark = mark.empty() ? "|" : "";
    StringGrid->Invalidate();
}

void TBase::StringGridRowMoved(int from, int to) {
    if (!MayChange()) return;
    // Grid rows are 1-based and rows_ indices are 0-based.
    MoveRecordRow(rows_, static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - 1));
    StringGrid->SetRow(to);
    StringGrid->Invalidate();
    SaveBasePage();
}

// --- The cell editor --------------------------------------------------------------------------

bool TBase::CellEditing() const {
    // The editor counts as open exactly while Edit is visible.
    return Edit->isVisible();
}

void TBase::BeginCellEdit() {
    // Only data cells in columns 1..kBaseCols − 1 can be edited; the mark column cannot.
    if (CurRow < 1 || CurRow > static_cast<int>(rows_.size()) || CurCol < 1 ||
        CurCol >= kBaseCols)
        return;
    if (readOnly_) {
        // Called only so the user is told why the page cannot be changed.
        MayChange();
        return;
    }
    StringGrid->SetRow(CurRow);
    StringGrid->SetCol(CurCol);
    // The grid scrolls first so that visualRect gives the cell's place on screen.
    StringGrid->scrollTo(StringGrid->model()->index(CurRow, CurCol));
    const QRect cell = StringGrid->visualRect(StringGrid->model()->index(CurRow, CurCol));
    const QPoint at = StringGrid->viewport()->mapTo(Client(), cell.topLeft());
    ui::SetBounds(Edit, at.x() + 2, at.y() + 2, cell.width(), cell.height());
    Edit->SetText(rows_[static_cast<std::size_t>(CurRow - 1)][static_cast<std::size_t>(CurCol)]);
    Edit->show();
    Edit->raise();
    Edit->setFocus();
    // Puts the caret at the end of the text without selecting it.
    Edit->end(false);
    EditMovePending = false;
    // This is the caret position that Timer1Timer compares against.
    EditLastCaretX = Edit->cursorPosition();
}

bool TBase::EndCellEdit() {
    if (!CellEditing()) return true;
    std::string text;
    // Text with a character outside code page 1251 keeps the editor open, and false is returned.
    if (!FromQ(Edit->text(), text)) {
        TellUser(p_, MsgKind::Warning,
                 Lang(p_.s, "В тексте есть знак, которого нет в кодировке 1251: исправьте его"_cp,
                      "The text holds a character code page 1251 does not have: mend it"),
                 true);
        Edit->setFocus();
        return false;
    }
    Edit->hide();
    StringGrid->setFocus();
    // The editor is already closed, so a cell that is gone, or a read-only page, returns true
    // without saving.
    if (CurRow < 1 || CurRow > static_cast<int>(rows_.size()) || CurCol < 1 ||
        CurCol >= kBaseCols || !MayChange())
        return true;
    // ";" separates the fields of the page file and of the copied rows.
    BaseRow& row = rows_[static_cast<std::size_t>(CurRow - 1)];
    std::string& cell = row[static_cast<std::size_t>(CurCol)];
    const std::string value = WithoutSemicolons(text);
    if (value != cell) {
        cell = value;
        // The user has changed the record: its fields are the record from now on.
        row.AsRead.clear();
    }
    StringGrid->Invalidate();
    SaveBasePage();
    return true;
}

void TBase::EditKeyDown(int& key, Shift) {
    // Remembered for Timer1Timer.
    EditLastKey = key;
    if (key == vk::Left) {
        // Left in column 1 has nowhere to go.
        if (CurCol > 1) EditMovePending = true;
    } else if (key == vk::Right) {
        EditMovePending = true;
    } else if (key == vk::Up || key == vk::Down) {
        // Up and Down move at once, within the rows. For example, Up on row 1 commits the edit and
        // reopens the same cell.
        const int row = std::clamp(CurRow + (key == vk::Up ? -1 : 1), 1,
                                   static_cast<int>(rows_.size()));
        key = 0;
        // If the commit fails, the editor stays where it is.
        if (!EndCellEdit()) return;
        CurRow = row;
        StringGrid->SetRow(CurRow);
        BeginCellEdit();
    }
}

void TBase::Timer1Timer() {
    Timer1->SetEnabled(false);
    // An arrow key sets EditMovePending. If the caret on the next tick is where it was before the
    // key, the caret was at the edge of the text, so the editor moves to the next column. For
    // example, with the caret at 0, Left leaves it at 0 and the editor goes to CurCol − 1.
    const int caret = Edit->cursorPosition();
    if (EditMovePending && CellEditing()) {
        EditMovePending = false;
        if (caret == EditLastCaretX && (EditLastKey == vk::Left || EditLastKey == vk::Right)) {
            // The editor stays within columns 1..kBaseCols − 1.
            const int col = EditLastKey == vk::Left ? std::max(CurCol - 1, 1)
                                                    : std::min(CurCol + 1, kBaseCols - 1);
            if (col != CurCol && EndCellEdit()) {
                CurCol = col;
                StringGrid->SetCol(CurCol);
                BeginCellEdit();
            }
        }
    }
    // The caret position is the baseline for the next key, after any move.
    EditLastCaretX = Edit->cursorPosition();
    Timer1->SetEnabled(true);
}

// --- Mouse and menu ---------------------------------------------------------------------------

void TBase::StringGridMouseDown(MouseButton b, Shift, int x, int y) {
    const auto [row, col] = StringGrid->CellAt(x, y);
    // CurRow and CurCol record the clicked cell for the menu, sorting and marking.
    CurCol = col;
    CurRow = row;
    if (CurRow <= 0) return;
    const auto [top, bottom] = StringGrid->Selection();
    // A click moves a single-row selection, but a selection of several rows is kept so that Delete
    // and Copy act on all of it.
    if (top == bottom) StringGrid->SetRow(CurRow);
    if (b == MouseButton::Right) {
        if (CurCol > 0) {
            const QPoint at = StringGrid->viewport()->mapToGlobal(QPoint(x, y));
            PopupAt(at.x(), at.y());
        } else if (CurCol == 0) {
            // A right click on the mark column toggles the mark.
            NmarkClick();
        }
    } else if (CurCol == 0) {
        // A left press on the mark column shows the vertical size cursor while rows are dragged;
        // MouseUp resets it.
        StringGrid->viewport()->setCursor(Qt::SizeVerCursor);
    }
}

void TBase::StringGridMouseUp(MouseButton b, Shift, int, int) {
    StringGrid->viewport()->unsetCursor();
    // A click on a column's title sorts the page by it.
    if (b == MouseButton::Left && CurRow == 0 && CurCol > 0) SortPage();
}

void TBase::SortPage() {
    // Only columns 1..8 sort, and a page needs at least two rows.
    if (CurCol < 1 || CurCol > 8 || rows_.size() < 2) return;
    if (!MayChange()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SortRecordRows(rows_, CurCol);
    StringGrid->Invalidate();
    SaveBasePage();
    QApplication::restoreOverrideCursor();
}

void TBase::NcompClick() {
    TDataForm* d = DataFormOf();
    if (!d) return;
    // The composite is built from the rows marked "|"; if it fails, the reason is shown and the
    // data window is left untouched.
    const CompositeChart c = CompositeOfMarked(p_.s, rows_);
    if (!c.Ok) {
        TellUser(p_, MsgKind::Warning, c.Problem, true);
        return;
    }
    if (d->ShowsBackSet()) d->TempBtnClick();
    const DateField date = MomentDateField(c.Moment);
    d->DateEdit->SetText(date.Text);
    d->EraCheckBox->SetChecked(date.BeforeEra);
    d->TimeEdit->SetText(MomentTimeText(c.Moment));
    // The composite's zone is 0.
    d->dTEdit->SetText(MomentZoneText(0));
    d->LatEdit->SetText(FormatLatitude(c.Moment.ChartLat));
    d->LongEdit->SetText(FormatLongitude(c.Moment.ChartLong));
    d->Memo->Clear();
    d->CityEdit->SetText("");
    d->CountryEdit->SetText("");
    d->NameEdit->SetText(Lang(p_.s, "Композит: "_cp, "Composite: ") + c.Names);
    d->SexGroup->SetItemIndex(2);
    d->show();
    d->raise();
}

void TBase::PopupMenuPopup() {
    const std::string title = ColumnTitle(p_.s, CurCol);
    Sort1->SetCaption(Lang(p_.s, "Сортировать по "_cp, "Sort by ") + "\"" +
                      title.substr(0, title.find(',')) + "\"");
    // Building a composite is offered only when some row carries the mark.
    Ncomp->setEnabled(std::any_of(rows_.begin(), rows_.end(),
                                  [](const BaseRow& r) { return r[0] == "|"; }));
    const TDataForm* d = DataFormOf();
    const bool dataShown = d && d->isVisible();
    // Adding and replacing are offered only while the data window is visible.
    AddRecord->setEnabled(dataShown);
    Replace->setEnabled(dataShown);
    N8->setEnabled(!RecordClipboard.empty());
}

void RegisterBaseWindow(shell::Program& p) {
    // Each time the window is needed, the factory makes a new TBase; OnClose frees it.
    p.FormClasses.Register("Base", [&p] { return new TBase(p); });
}

} // namespace qor::chart
