/*
 * Builds the star and deep-sky catalogue windows as grids, plus a read-only text window for a
 * star's comment, and registers them and a start-up sort step with the program. Grid cells are
 * painted on demand from StarColumnTitle/StarCellShown and the deep-sky texts, so the windows keep
 * no copies of the catalogue. Sorting or reloading the shared catalogue changes star indices, so
 * RenumberHeldStars maps the indices held by the sphere and strip views through BS numbers
 * captured beforehand. BringToChart recomputes the places of date and the horizon for the chart's
 * moment before a window shows them.
 */
#include "sky/StarWindows.h"

#include "catalogue/DeepSky.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/StarsAtChart.h"
#include "shell/Tech.h"
#include "sky/BusyPointer.h"
#include "sky/SkyData.h"
#include "sky/SkyScreen.h"
#include "sky/SkyStartLoads.h"
#include "sky/StarTable.h"
#include "sky/StripScreen.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace qor {

using namespace ui;

namespace {

FontSpec TableFont(int points) {
    FontSpec f;
    f.name = "Courier New";
    f.size = points;
    return f;
}

// The width of a longitude of date in the grid's font.
int LongitudeWidth(const TDrawGrid& grid) {
    // A sample longitude of date, measured with 6 pixels of margin, sets the width of the four
    // date columns.
    return QFontMetrics(grid.font()).horizontalAdvance(ToQ(Cp("22°55'30\"Ari "))) + 6;
}

// A column at least 100 pixels wide and wide enough for its title's lines and for a sample of
// its widest cells.
int ColumnWidth(const TDrawGrid& grid, const std::string& title, const std::string& sample) {
    const QFontMetrics m(grid.font());
    // The minimum width is 100 pixels, with an 8-pixel margin on the sample and on each title
    // line, measured separately.
    int w = std::max(100, m.horizontalAdvance(ToQ(sample)) + 8);
    const std::size_t bar = title.find('|');
    w = std::max(w, m.horizontalAdvance(ToQ(title.substr(0, bar))) + 8);
    if (bar != std::string::npos)
        w = std::max(w, m.horizontalAdvance(ToQ(title.substr(bar + 1))) + 8);
    return w;
}

// Catalogue tables: every column wide enough for its title and its samples.
void FitColumns(TDrawGrid& grid, const std::vector<std::string>& titles,
                const std::vector<std::string>& samples) {
    // Columns beyond the titles are left as they are; a column with no sample is fitted to its
    // title alone.
    for (int c = 0; c < grid.ColCount() && c < static_cast<int>(titles.size()); ++c)
        grid.SetColWidth(c, ColumnWidth(grid, titles[c],
                                        c < static_cast<int>(samples.size()) ? samples[c] : ""));
}


} // namespace

std::vector<uint16_t> StarBSList(const StarCatalogue& c) {
    // Index 0 and any star beyond the loaded records stay 0; taken before a reorder, it maps each
    // old index to its BS number.
    std::vector<uint16_t> bs(static_cast<std::size_t>(c.StarCount) + 1, 0);
    for (int i = 1; i <= c.StarCount && i < static_cast<int>(c.YaleStars.size()); ++i)
        bs[i] = c.YaleStars[i].BS;
    return bs;
}

void RenumberHeldStars(SkyData& sky, const std::vector<uint16_t>& before) {
    const StarCatalogue& c = sky.Stars;
    // The index by BS number is made when a held star asks for it (none are held at the
    // start-up's sort).
    std::vector<int> indexOfBS;
    // Maps an old index to its BS number through before, then to the new index; an index out of
    // range, or a BS not found, gives 0.
    auto now = [&](int old) {
        if (!(old >= 1 && old < static_cast<int>(before.size()))) return 0;
        if (indexOfBS.empty()) {
            // Built only on the first lookup. The uint16_t BS number always fits 65536 entries;
            // filling from StarCount down means a repeated BS maps to its lowest index.
            indexOfBS.assign(65536, 0);
            for (int i = c.StarCount; i >= 1; --i)
                if (i < static_cast<int>(c.YaleStars.size())) indexOfBS[c.YaleStars[i].BS] = i;
        }
        return indexOfBS[before[old]];
    };
    auto table = [&](ScreenStarTable& t) {
        for (int k = 0; k < t.Count && k < static_cast<int>(t.StarIndex.size()); ++k)
            t.StarIndex[k] = now(t.StarIndex[k]);
    };
    if (sky.Sphere) {
        SkyView& v = sky.Sphere->view;
        // Picked is remapped only when it names a star, because otherwise it indexes another
        // catalogue.
        if (v.StarFound) v.Picked = now(v.Picked);
        table(v.ScreenStars);
    }
    if (sky.Strip) {
        StripView& v = sky.Strip->view;
        if (v.Found == StripPick::Star) v.Picked = now(v.Picked);
        table(v.ScreenStars);
    }
}

void SortSkyStars(shell::Program& p, SkyData& sky, const std::vector<int>& byName) {
    const std::vector<uint16_t> before = StarBSList(sky.Stars);
    // The name order read at start-up is used only for column 0, at least two stars, and a size of
    // exactly StarCount + 1; otherwise, for example with an empty byName, the catalogue is sorted
    // in full.
    if (sky.StarSortColumn == 0 && sky.Stars.StarCount >= 2 &&
        byName.size() == static_cast<std::size_t>(sky.Stars.StarCount) + 1)
        ReorderStars(sky.Stars, byName);
    else
        SortStarsAll(p.s, sky.Stars, sky.StarSortColumn);
    // before was captured prior to the reorder; the held indices are remapped only after it.
    RenumberHeldStars(sky, before);
}

void DrawCatalogueCell(QPainter& g, const QRect& rc, int lineHeight, const std::string& text,
                       bool header) {
    if (header) {
        // A header draws its two title lines each in one line height; FormShow makes row 0 two
        // lines tall.
        const std::size_t bar = text.find('|');
        const QRect first(rc.left(), rc.top(), rc.width(), lineHeight);
        g.drawText(first, Qt::AlignHCenter | Qt::AlignVCenter, ToQ(text.substr(0, bar)));
        if (bar != std::string::npos)
            g.drawText(first.translated(0, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                       ToQ(text.substr(bar + 1)));
        return;
    }
    // cut to the column: the last characters go while the text is wider
    const QFontMetrics m(g.font());
    QString q = ToQ(TrimRight(text));
    while (!q.isEmpty() && m.horizontalAdvance(q) > rc.width() - 3) q.chop(1);
    g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, q);
}

// --- The star table ----------------------------------------------------------------------------

TStar::TStar(shell::Program& p, SkyData& sky) : TForm("Star"), p_(p), sky_(sky) {
    baseCaption_ = Lang(p.s, "Каталог звёзд"_cp, "Star Catalog");
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("catalogue_of_stars.html");
    SetStoresSettings(true);
    SetBounds(60, 60, 1000, 560);
    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, 0, 1000, 560});
    SetFontSpec(DrawGrid, TableFont(10));
    DrawGrid->SetColCount(kStarColumns);
    DrawGrid->SetFixed(1, 1);
    for (int c = 0; c < kStarColumns; ++c) DrawGrid->SetColWidth(c, 100);
    DrawGrid->SetColSizing(true);
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    // The menu offers J2000 data, current data, find, writing Stars.txt, sort, a hidden
    // short-catalogue toggle and the comment, each wired below to its handler.
    N1 = AddMenuItem("N1", "Данные J2000"_cp, PopupMenu);
    N2 = AddMenuItem("N2", "Текущие данные"_cp, PopupMenu);
    N3 = AddMenuItem("N3", "Найти"_cp, PopupMenu);
    N4 = AddMenuItem("N4", "Создать Stars.txt"_cp, PopupMenu);
    Sort1 = AddMenuItem("Sort1", "Сортировать"_cp, PopupMenu);
    Nshort = AddMenuItem("Nshort", "Короткий каталог"_cp, PopupMenu);
    N5 = AddMenuItem("N5", "Комментарий..."_cp, PopupMenu);
    for (TMenuItem* m : {N1, N2, Nshort}) m->setCheckable(true);
    N1->SetChecked(true);
    Nshort->setVisible(false);
    PopupMenu->setDefaultAction(N3);
    N1->OnClick = [this] { N1Click(); };
    N2->OnClick = [this] { N2Click(); };
    N3->OnClick = [this] { N3Click(); };
    N4->OnClick = [this] { N4Click(); };
    N5->OnClick = [this] { N5Click(); };
    Sort1->OnClick = [this] { Sort1Click(); };
    Nshort->OnClick = [this] { NshortClick(); };

    // The row number is the star index, so cells always show the catalogue's current order.
    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        const bool header = row == 0;
        const std::string text = header ? StarColumnTitle(p_.s, col, J2000)
                                        : StarCellShown(p_.s, sky_.Stars, row, col, J2000);
        DrawCatalogueCell(g, rc, DrawGrid->DefaultRowHeight(), text, header);
    };
    DrawGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) { DrawGridMouseUp(b, x, y); };
    DrawGrid->OnDblClick = [this] {
        // A double click finds only when the last mouse-up was on a data row.
        if (StarSelRow > 0) N3Click();
    };
    // F12 opens the menu centred on the window and Return finds the current star; key = 0 consumes
    // the key.
    OnKeyDown = [this](int& key, Shift) {
        if (key == vk::F12) {
            PopupMenuPopup();
            const QPoint at = mapToGlobal(QPoint(width() / 2, height() / 2));
            PopupMenu->Popup(at.x(), at.y());
            key = 0;
        } else if (key == vk::Return) {
            N3Click();
            key = 0;
        }
    };
    OnResize = [this] { DrawGrid->setGeometry(0, 0, width(), height()); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction& a) {
        ShowColumnsOfDate(true);
        a = CloseAction::Free;
    };
    UpdateCaption();
}

void TStar::UpdateCaption() {
    SetCaption(baseCaption_ + " - [" + (J2000 ? N1 : N2)->Caption() + "]");
}

void TStar::ShowColumnsOfDate(bool shown) {
    // The date columns are narrowed to 1 pixel rather than removed, so every column keeps its
    // index.
    const int w = shown ? LongitudeWidth(*DrawGrid) : 1;
    for (int c : {8, 9, 12, 13}) DrawGrid->SetColWidth(c, w);
}

// The places of date and the horizon are the chart's, whatever the precession setting and
// whatever the sky screens drew last.
void TStar::BringToChart() {
    shell::StarsToChartMoment(p_);
    ComputeStarHorizon(p_.s, sky_.Stars);
}

void TStar::FormShow() {
    BringToChart();
    // Rows are one font height plus 3 pixels, and the header row is twice that.
    const int line = QFontMetrics(DrawGrid->font()).height() + 3;
    DrawGrid->SetDefaultRowHeight(line);
    DrawGrid->SetRowCount(sky_.Stars.StarCount + 1);
    DrawGrid->setRowHeight(0, 2 * line);
    std::vector<std::string> titles;
    for (int c = 0; c < kStarColumns; ++c) titles.push_back(StarColumnTitle(p_.s, c));
    // One sample per column in order 0..15; the date columns get their width from
    // ShowColumnsOfDate just after.
    FitColumns(*DrawGrid, titles,
               {std::string(22, 'X'), "99999", "9999999", "999 alf9 Cas", "", " K0IIIbCN",
                "9999.999", "-9.99", "", "-89\26059'59\"", "23h 59m 59,99s", "-89\26059'59\"", "",
                "", "-9.999", "-9.999"});
    ShowColumnsOfDate(!J2000);
    UpdateCaption();
}

int TStar::CurrentStar() const {
    // The header row, or any row past the catalogue, gives 0 for no star.
    const int r = DrawGrid->Row();
    return r >= 1 && r <= sky_.Stars.StarCount ? r : 0;
}

void TStar::DrawGridMouseUp(MouseButton b, int x, int y) {
    const auto [row, col] = DrawGrid->CellAt(x, y);
    if (row < 0 || col < 0) return;
    // Any click, header included, sets the sort column and the selected row; only the right button
    // goes on to the menu, and the current cell moves only for data cells.
    sky_.StarSortColumn = col;
    StarSelRow = row;
    if (b != MouseButton::Right) return;
    if (row >= 1 && col >= 1) {
        DrawGrid->SetRow(row);
        DrawGrid->SetCol(col);
    }
    PopupMenuPopup();
    const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
    PopupMenu->Popup(at.x(), at.y());
}

// Captions are refreshed before each popup: Find names the star, or its BS when it has no name,
// and Sort names the title's first line, adding "..." when the title has two.
void TStar::PopupMenuPopup() {
    ProgramState& s = p_.s;
    const int n = CurrentStar();
    std::string what;
    if (n > 0) {
        what = StarName(sky_.Stars, n);
        if (what.empty()) what = "BS" + std::to_string(sky_.Stars.YaleStars[n].BS);
    }
    N3->SetCaption(Lang(s, "Найти "_cp, "Find ") + what);
    const std::string title = StarColumnTitle(s, sky_.StarSortColumn);
    const std::size_t bar = title.find('|');
    std::string column = title.substr(0, bar);
    if (bar != std::string::npos) column += "...";
    Sort1->SetCaption(Lang(s, "Сортировать по "_cp, "Sort by ") + "\"" + column + "\"");
    Nshort->SetChecked(sky_.Stars.ShortStarCatalogue);
}

void TStar::N1Click() {
    N1->SetChecked(true);
    N2->SetChecked(false);
    // The check marks are set first, so they stay right even when the mode is already J2000.
    if (J2000) return;
    J2000 = true;
    UpdateCaption();
    ShowColumnsOfDate(false);
    DrawGrid->Invalidate();
}

void TStar::N2Click() {
    N1->SetChecked(false);
    N2->SetChecked(true);
    if (!J2000) return;
    J2000 = false;
    // The places of date are recomputed before the date columns are shown again.
    BringToChart();
    UpdateCaption();
    ShowColumnsOfDate(true);
    DrawGrid->Invalidate();
}

void TStar::N3Click() {
    const int n = CurrentStar();
    if (n == 0) return;
    const int bs = sky_.Stars.YaleStars[n].BS;
    const std::string name = StarName(sky_.Stars, n);
    // The window is minimised and events are processed before the screen switches. Off screen 'A'
    // the search goes to the timer as "*" plus the BS number, 500 ms later; on it a star without a
    // name gets message 108. The window closes in every case past a missing star.
    SetWindowState(WindowState::Minimized);
    QCoreApplication::processEvents();
    if (p_.Flags.ScreenMode == 'W' && p_.Form1) p_.Form1->SwitchScreen('A');
    if (p_.Flags.ScreenMode != 'A') {
        if (p_.Tech) {
            p_.Tech->Clocks.FindName = "*" + IntToStrW(bs, 4);
            p_.Tech->Clocks.FindTimer->SetInterval(500);
            p_.Tech->Clocks.FindTimer->SetEnabled(true);
        }
    } else if (name.empty()) {
        Screen().Dlg().Message(MsgKind::Information, GetMsgText(p_.s, 108), MsgButtons::Ok);
    } else if (sky_.Strip) {
        sky_.Strip->FindOnStarAstr(name);
    }
    Close();
}

bool TStar::N4Click() {
    BringToChart();
    StarsTxtMoment m;
    // Without Tech the moment's texts stay empty.
    if (p_.Tech)
        m = {p_.Tech->DateText, p_.Tech->TimeText, p_.Tech->ZoneText, p_.Tech->LatText,
             p_.Tech->LongText};
    {
        BusyPointer busy;
        // The busy pointer lasts only for the write; on failure nothing is shown and the answer is
        // false.
        if (!WriteStarsTxt(p_.s, sky_.Stars, J2000, m)) return false;
    }
    if (p_.Hooks.InterpShowFile) p_.Hooks.InterpShowFile(kStarsTxtFile);
    return true;
}

void TStar::N5Click() {
    const StarCatalogue& c = sky_.Stars;
    // Uses the row of the last mouse-up, not the grid's current row; English mode shows the name
    // entry, otherwise the comment cell.
    if (StarSelRow < 1 || StarSelRow > c.StarCount) return;
    const std::string text = p_.s.EnglishMode
                                 ? StarTextEntry(c.StarNames, c.YaleStars[StarSelRow].NameOffset)
                                 : StarCellText(p_.s, c, StarSelRow, 4, J2000);
    if (text.empty()) return;
    auto* form = dynamic_cast<TTextForm*>(Screen().Ensure("TextForm"));
    if (!form) return;
    if (form->State() == WindowState::Minimized) form->SetWindowState(WindowState::Normal);
    form->Memo->SetText(text);
    form->show();
    form->raise();
}

void TStar::Sort1Click() {
    {
        BusyPointer busy;
        // Without a name order, the catalogue is sorted in full by the last clicked column.
        SortSkyStars(p_, sky_);
    }
    DrawGrid->Invalidate();
}

void TStar::NshortClick() {
    StarCatalogue& c = sky_.Stars;
    const std::vector<uint16_t> before = StarBSList(c);
    c.ShortStarCatalogue = !c.ShortStarCatalogue;
    // The reload changes which stars exist and their indices, so positions and horizon are
    // recomputed, held stars are renumbered by BS, and the row count follows the new StarCount.
    LoadShortCatalogue(p_.s, c);
    if (p_.Svc.ComputeStarPositions) p_.Svc.ComputeStarPositions();
    ComputeStarHorizon(p_.s, c);
    RenumberHeldStars(sky_, before);
    DrawGrid->SetRowCount(c.StarCount + 1);
    DrawGrid->Invalidate();
}

TTextForm::TTextForm(shell::Program& p) : TForm("TextForm") {
    SetCaption(shell::ProductTitle(p.s));
    SetToolWindow(true);
    const int w = 560, h = 200;
    // Centred on the screen, and never placed at a negative coordinate.
    SetBounds(std::max(0, (Screen().Width() - w) / 2), std::max(0, (Screen().Height() - h) / 2), w,
              h);
    Memo = Add<TMemo>("Memo", {0, 0, w, h});
    SetFontSpec(Memo, TableFont(13));
    Memo->setReadOnly(true);
    OnResize = [this] { Memo->setGeometry(0, 0, width(), height()); };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

// --- The deep-sky table ------------------------------------------------------------------------

TDeep::TDeep(shell::Program& p, SkyData& sky) : TForm("Deep"), p_(p), sky_(sky) {
    SetCaption("Каталог туманностей"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetStoresSettings(true);
    SetBounds(80, 80, 1000, 520);
    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, 0, 1000, 520});
    SetFontSpec(DrawGrid, TableFont(10));
    DrawGrid->SetColCount(15);
    // No fixed column; only the header row is fixed.
    DrawGrid->SetFixed(0, 1);
    for (int c = 0; c < 15; ++c) DrawGrid->SetColWidth(c, 100);
    DrawGrid->SetColSizing(true);
    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        const bool header = row == 0;
        const std::string text =
            header ? DeepColumnTitle(p_.s, col) : DeepObjText(p_.s, sky_.Deep, row, col);
        DrawCatalogueCell(g, rc, DrawGrid->DefaultRowHeight(), text, header);
    };
    OnResize = [this] { DrawGrid->setGeometry(0, 0, width(), height()); };
    OnShow = [this] { FormShow(); };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TDeep::BringToChart() {
    shell::StarsToChartMoment(p_);
    ComputeDeepHorizon(p_.s, sky_.Deep);
}

void TDeep::FormShow() {
    BringToChart();
    const int line = QFontMetrics(DrawGrid->font()).height() + 3;
    DrawGrid->SetDefaultRowHeight(line);
    DrawGrid->SetRowCount(sky_.Deep.DeepCount + 1);
    DrawGrid->setRowHeight(0, 2 * line);
    std::vector<std::string> titles;
    for (int c = 0; c < 15; ++c) titles.push_back(DeepColumnTitle(p_.s, c));
    // The name column as wide as the longest name (whole names run past the 15 of the file).
    std::string longestName = "XXXXXXXXXXXXXXX";
    for (int n = 1; n <= sky_.Deep.DeepCount; ++n) {
        std::string name = DeepObjText(p_.s, sky_.Deep, n, 0);
        if (name.size() > longestName.size()) longestName = std::move(name);
    }
    FitColumns(*DrawGrid, titles,
               {longestName, "XXXXXXXXXXXX", "29\26059'59\"Sgr", "-89\26059'59\"",
                "23h59m59s", "-89\26059'", "359\26059'59\"", "-89\26059'59\"", "23h59m59s",
                "-89\26059'", "9999999", "9999999", "99.9", "  XXX", std::string(30, 'X')});
}

void RegisterStarWindows(shell::Program& p, SkyData& sky) {
    // The factories keep references to p and sky, which must outlive every form they create.
    p.FormClasses.Register("Star", [&p, &sky] { return new TStar(p, sky); });
    p.FormClasses.Register("Deep", [&p, &sky] { return new TDeep(p, sky); });
    p.FormClasses.Register("TextForm", [&p] { return new TTextForm(p); });
    // The stars' and the nebulae's altitudes follow the chart: their grids paint again.
    p.Svc.RefreshWindow["Star"] = [](TForm& f) {
        if (auto* w = dynamic_cast<TStar*>(&f)) {
            w->BringToChart();
            w->DrawGrid->viewport()->update();
        }
    };
    p.Svc.RefreshWindow["Deep"] = [](TForm& f) {
        if (auto* w = dynamic_cast<TDeep*>(&f)) {
            w->BringToChart();
            w->DrawGrid->viewport()->update();
        }
    };
    p.Svc.AddStartStep(shell::StartStage::FirstChart, "SortStarsAll", [&p, &sky] {
        // The order by name worked out as the catalogue was read at the
        // start-up, for the catalogue as read.
        std::vector<int> byName;
        // The start-up order is swapped out of the loads, so it is used once; without loads the
        // vector is empty and the catalogue is sorted in full.
        if (SkyStartLoads* loads = p.Find<SkyStartLoads>()) byName.swap(loads->starsByName);
        SortSkyStars(p, sky, byName);
    });
}

} // namespace qor
