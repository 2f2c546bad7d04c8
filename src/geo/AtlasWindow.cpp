/*
 * Builds and runs the atlas window: a panel with three buttons, a search edit and a filter
 * drop-down above a six-column grid that draws its own cells from the atlas's filtered list.
 * Typing or a new filter rebuilds a_.list through FilterAtlas, moves the current row to the first
 * name matching the typed text and sets chosen_; painting highlights the current row only while
 * chosen_ holds. Take, the zone button and the map button each read the grid's current row, and
 * the pop-up menu exports or imports the atlas text. Closing frees the list's memory and the
 * window itself.
 */
#include "geo/AtlasWindow.h"

#include "core/ChartMoment.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "geo/AtlasPlace.h"
#include "geo/AtlasText.h"
#include "geo/QorLoc.h"
#include "geo/ZoneWindow.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"

#include <QApplication>
#include <QScrollBar>

#include <cmath>

namespace qor::geo {

using namespace ui;

namespace {

// Height in pixels of the panel above the grid; the grid starts below it.
constexpr int kPanelHeight = 30;
// Grid columns: size mark, name and region, latitude, longitude, code, zone region.
constexpr int kColWidths[6] = {28, 300, 62, 70, 42, 28};

bool FormVisible(const char* name) {
    // FindForm gives nullptr when no form of that name exists.
    const TForm* f = Screen().FindForm(name);
    return f && f->isVisible();
}

} // namespace

std::string AtlasTakeTarget() {
    // The own-place window is tried first, so it wins when both windows are visible.
    if (FormVisible("QorLoc")) return "QorLoc";
    if (FormVisible("DataForm")) return "DataForm";
    return {};
}

ZoneMoment MomentOf(const QDateTime& t) {
    // Seconds are dropped; the moment has minute precision.
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute()};
}

ZoneMoment BirthDataMoment(const shell::Program& p) {
    const std::optional<MomentTexts> edited =
        p.Svc.EditedMomentTexts ? p.Svc.EditedMomentTexts() : std::nullopt;
    const MomentTexts t = edited ? *edited : MomentTextsOf(p.s.DatRec1);
    // Texts that do not form a moment fall back to the computer's current local time.
    if (const auto m = ZoneMomentFromTexts(t.Date, t.Time)) return *m;
    return MomentOf(QDateTime::currentDateTime());
}

TCities::TCities(shell::Program& p, Atlas& atlas) : TForm("Cities"), p_(p), a_(atlas) {
    SetCaption("Атлас"_cp);
    SetToolWindow(true);
    SetHelpTopic("atlas_of_cities.html");
    SetStoresSettings(true);
    SetBounds(180, 110, 580, 440);
    Tag = 2000; // help context

    // Makes a 26x24 button at x on the panel, 3 pixels from its top.
    auto speed = [this](const char* name, char32_t symbol, const std::string& hint, int x) {
        auto* b = Add<TSpeedButton>(name, {x, 3, 26, 24});
        b->SetSymbol(symbol);
        SetHint(b, hint);
        return b;
    };
    GetBtn = speed("GetBtn", U'\u2714', "Выбрать"_cp, 4);
    TimeBtn = speed("TimeBtn", U'\u25F7', "Временная зона"_cp, 32);
    MapBtn = speed("MapBtn", U'\u2295', "Карта мира"_cp, 60);
    CityEdit = Add<TEdit>("CityEdit", {94, 4, 200, 22});
    ComboBox = Add<TComboBox>("ComboBox", {300, 4, 200, 22});
    ComboBox->SetTypingAllowed(false);
    ComboBox->SetItems(AtlasFilterChoices(p_.s, a_));
    // The first choice is the starting filter; FormShow sets the items again and applies the text.
    ComboBox->SetItemIndex(0);
    DrawGrid = Add<TDrawGrid>("DrawGrid");
    // No fixed rows or columns; Refilter sets the row count.
    DrawGrid->SetFixed(0, 0);
    DrawGrid->SetColCount(6);
    DrawGrid->SetRowCount(0);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DrawGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 6; ++c) DrawGrid->SetColWidth(c, kColWidths[c]);
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    NGetCity = AddMenuItem("NGetCity", "Выбрать"_cp, PopupMenu);
    N1 = AddMenuItem("N1", "-", PopupMenu);
    NCreate = AddMenuItem("NCreate", "Создать Atlas.txt"_cp, PopupMenu);
    NLoad = AddMenuItem("NLoad", "Загрузить Atlas.txt"_cp, PopupMenu);

    GetBtn->OnClick = [this] { GetBtnClick(); };
    TimeBtn->OnClick = [this] { TimeBtnClick(); };
    MapBtn->OnClick = [this] { MapBtnClick(); };
    NGetCity->OnClick = [this] { GetBtnClick(); };
    NCreate->OnClick = [this] { NCreateClick(); };
    NLoad->OnClick = [this] { NLoadClick(); };
    CityEdit->OnChange = [this] { CityEditChange(); };
    ComboBox->OnChange = [this] { ComboBoxChange(); };
    DrawGrid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& r, int state) {
        DrawGridDrawCell(painter, col, row, r, state);
    };
    DrawGrid->OnDblClick = [this] { GetBtnClick(); };
    // A row the user moves to is chosen, whatever the typed text found.
    DrawGrid->OnSelectCell = [this](int, int, bool&) { chosen_ = true; };
    DrawGrid->OnKeyDown = [this](int& key, Shift) {
        if (key == vk::Return) {
            // Setting key to 0 consumes it, so the grid does not also act on Return or F12.
            key = 0;
            GetBtnClick();
        } else if (key == vk::F12) {
            key = 0;
            ShowPopup(mapToGlobal(QPoint(width() / 2, height() / 2)));
        }
    };
    DrawGrid->OnMouseDown = [this](MouseButton b, Shift, int x, int y) {
        if (b != MouseButton::Right) return;
        // A click below the last row gives a negative row: the current row and chosen_ stay as
        // they were.
        if (const int row = DrawGrid->CellAt(x, y).first; row >= 0) {
            DrawGrid->SetRow(row);
            chosen_ = true;
        }
        // The menu opens even when the click hit no row.
        ShowPopup(DrawGrid->viewport()->mapToGlobal(QPoint(x, y)));
    };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { LayoutControls(); };
    OnClose = [this](CloseAction& action) {
        FormClose();
        // The window is freed on close, not hidden.
        action = CloseAction::Free;
    };
    LayoutControls();
}

void TCities::LayoutControls() {
    const QWidget* client = Client();
    const int w = client->width(), h = client->height();
    // The drop-down stretches to 4 pixels from the right edge, never narrower than 80.
    ComboBox->setGeometry(ComboBox->x(), ComboBox->y(), std::max(w - ComboBox->x() - 4, 80), 22);
    DrawGrid->setGeometry(0, kPanelHeight, w, std::max(h - kPanelHeight, 20));
    // The name column takes what the other columns leave.
    int others = 0;
    for (int c = 0; c < 6; ++c)
        if (c != 1) others += DrawGrid->ColWidth(c);
    // The vertical scroll bar is always shown, so its width plus 4 pixels is reserved.
    const int scroll = DrawGrid->verticalScrollBar()->sizeHint().width() + 4;
    // Example: width 580, other columns 28+62+70+42+28 = 230, scroll 17+4 = 21, so the name column
    // gets 329; below 300 it stays 300.
    DrawGrid->SetColWidth(1, std::max(w - others - scroll, kColWidths[1]));
}

void TCities::FormShow() {
    const QFont f = DrawGrid->font();
    const double dpi = DrawGrid->logicalDpiY();
    // A font set in pixels has no point size (pointSizeF is not positive), so pixels are
    // converted: 16 px at 96 dpi is 12 pt.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / dpi;
    // Back to pixels plus 6 for padding: 12 pt at 96 dpi gives 16 + 6 = 22.
    DrawGrid->SetDefaultRowHeight(static_cast<int>(std::lround(points * dpi / 72)) + 6);
    // The edition's own choices (the English texts name the Russian ones); the text stays.
    ComboBox->SetItems(AtlasFilterChoices(p_.s, a_));
    SetAtlasFilter(p_.s, a_, ComboBox->Text());
    // Refilters and repeats the search for whatever text the edit already holds.
    CityEditChange();
}

void TCities::FormClose() {
    // The list and its capacity are released; FilterAtlas rebuilds it the next time the window is
    // shown.
    a_.list.clear();
    a_.list.shrink_to_fit();
    DrawGrid->SetRowCount(0);
    // Focus goes back to the birth-data window through a UI command.
    p_.Commands.RunUICommand("DataForm,", "SetFocus");
}

void TCities::Refilter() {
    FilterAtlas(p_.s, a_);
    // AtlasCaption builds the title from the current caption and the list's count.
    SetCaption(AtlasCaption(Caption(), a_.list.size()));
    DrawGrid->SetRowCount(static_cast<int>(a_.list.size()));
    DrawGrid->Invalidate();
}

void TCities::CityEditChange() {
    // Nothing is filtered until the atlas has been loaded.
    if (!a_.ready) return;
    Refilter();
    // Start at the top, so a search that finds nothing leaves the list at its first row.
    DrawGrid->SetRow(0);
    DrawGrid->SetTopRow(0);
    const auto row = FindAtlasRow(p_.s, a_, CityEdit->Text());
    if (row) {
        DrawGrid->SetRow(static_cast<int>(*row));
        DrawGrid->SetTopRow(static_cast<int>(*row));
    }
    // A typed name that matches nothing leaves no row chosen: the first row is only where the
    // list starts.
    chosen_ = row || CityEdit->Text().empty();
    DrawGrid->Invalidate();
}

void TCities::ComboBoxChange() {
    // A new filter keeps the typed search: the first match in the new list becomes current.
    SetAtlasFilter(p_.s, a_, ComboBox->Text());
    CityEditChange();
}

std::string TCities::CellText(int col, int row) {
    // regions_ keeps region texts between cells so each code is turned into text once.
    return AtlasCellText(p_.s, a_, col, row, &regions_);
}

void TCities::DrawGridDrawCell(QPainter& painter, int col, int row, const QRect& r, int state) {
    const QPalette& pal = DrawGrid->palette();
    // With chosen_ false no row is highlighted, although the grid's current row is 0.
    const bool selected = chosen_ && row == DrawGrid->Row();
    painter.fillRect(r, selected ? pal.highlight() : pal.base());
    painter.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    // Text starts 3 pixels from the cell's left edge; state is not used.
    painter.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQ(CellText(col, row)));
}

std::string NothingChosenText(const Wording& s, const std::string& typed) {
    // Empty text always leaves chosen_ true, so reaching this case means the row was out of range,
    // that is, the list was empty.
    if (typed.empty())
        return Lang(s, "Список атласа пуст: место не выбрано."_cp,
                    "The atlas list is empty: no place was taken.");
    return Lang(s,
                "В списке атласа нет места, название которого начинается с «"_cp + typed +
                    "»: место не выбрано."_cp,
                "No place in the atlas list begins with \"" + typed + "\": no place was taken.");
}

TCities* OpenAtlas(bool take) {
    // nullptr when the form cannot be made or is not a TCities.
    auto* w = dynamic_cast<TCities*>(Screen().Ensure("Cities"));
    if (!w) return nullptr;
    w->OfferTake(take);
    if (w->State() == WindowState::Minimized) w->SetWindowState(WindowState::Normal);
    w->show();
    w->raise();
    return w;
}

void TCities::OfferTake(bool take) {
    GetBtn->setEnabled(take);
    // The map is offered for every caller.
    MapBtn->setEnabled(true);
}

void TCities::GetBtnClick() {
    const std::string target = AtlasTakeTarget();
    const int row = DrawGrid->Row();
    // With no target window visible nothing happens and no message is shown.
    if (target.empty()) return;
    if (!chosen_ || row < 0 || static_cast<std::size_t>(row) >= a_.list.size()) {
        // Nothing is handed on, and the user hears why (a command of the link gets it as its
        // refusal); the atlas stays open for another name.
        ReportOf(p_.s).ShowMessage(MsgKind::Warning, NothingChosenText(p_.s, CityEdit->Text()));
        return;
    }
    AtlasPlace place;
    if (target == "QorLoc") {
        // The own place's dT is today's: the zone at the city's local time now.
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        place = TakeAtlasPlace(p_.s, a_, row, MomentOf(utc), &regions_);
        if (place.zone.ok)
            place = TakeAtlasPlace(p_.s, a_, row, MomentOf(utc.addSecs(place.zone.dT() * 60LL)),
                                   &regions_);
    } else {
        // The birth data's zone is the one in force at the birth moment.
        place = TakeAtlasPlace(p_.s, a_, row, BirthDataMoment(p_), &regions_);
    }
    // A zone that could not be found (already reported) leaves the field as it was.
    const shell::PlaceTexts texts{place.city, place.country, place.lat, place.lon, place.dT};
    if (target == "QorLoc") {
        // The place reaches the own-place window only if that form still exists as a TQorLoc.
        if (auto* home = dynamic_cast<TQorLoc*>(Screen().FindForm("QorLoc")))
            home->TakePlace(texts);
    } else if (p_.Svc.TakeBirthPlace) {
        p_.Svc.TakeBirthPlace(texts);
    }
    // The atlas closes after a take even when no hook was set.
    Close();
}

void TCities::TimeBtnClick() {
    const int row = DrawGrid->Row();
    if (row < 0 || static_cast<std::size_t>(row) >= a_.list.size()) return;
    auto* zone = dynamic_cast<TZone*>(Screen().Ensure("Zone"));
    if (!zone) return;
    if (zone->State() == WindowState::Minimized) zone->SetWindowState(WindowState::Normal);
    zone->show();
    // The zone shown is always the one at the birth-data moment, whichever window would take the
    // place.
    zone->ShowZone(TakeAtlasPlace(p_.s, a_, row, BirthDataMoment(p_), &regions_).zone);
}

void TCities::MapBtnClick() {
    // The main clock shows the pending place on the map and clears the flag.
    if (!SetAtlasMapPlace(a_, DrawGrid->Row())) return;
    Close();
    // The birth-data window is closed too, so the map is not covered.
    if (TForm* data = Screen().FindForm("DataForm"); data && data->isVisible()) data->Close();
    // Unless ScreenMode is already 'G', the main form runs its "Ngeo" item.
    if (p_.Flags.ScreenMode != 'G' && p_.Form1) p_.Form1->RunItem("Ngeo");
}

void TCities::PopupMenuPopup() {
    // Take is offered only while a target window is visible.
    NGetCity->setEnabled(!AtlasTakeTarget().empty());
    NCreate->setEnabled(true);
    // Load is offered only when ProgramFileExists finds the edition's text file.
    NLoad->setEnabled(ProgramFileExists(p_.s.ProgramFolder, a_.files.text));
}

void TCities::ShowPopup(QPoint screenPoint) {
    // The items are enabled again before each pop-up, since the visible windows and the files may
    // have changed.
    PopupMenuPopup();
    PopupMenu->Popup(screenPoint.x(), screenPoint.y());
}

void TCities::NCreateClick() {
    SetStatus(p_.s, Lang(p_.s, "Подождите..."_cp, "Wait..."));
    // Lets the status text paint before the export runs, without handling clicks or keys in
    // between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ExportAtlasTxt(p_.s, a_);
}

void TCities::NLoadClick() {
    // A failed import leaves the files and the atlas as they were.
    if (!ImportAtlasTxt(p_.s, a_)) return;
    // Codes and regions may have changed with the import, so the cached region texts are dropped.
    regions_ = RegionTextCache();
    Refilter();
    // Other windows that show atlas data are refreshed, when that service exists.
    if (p_.Tech) p_.Tech->RefreshAll();
}

} // namespace qor::geo
