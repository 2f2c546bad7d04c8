/*
 * Provides three tool windows over one CosmosSky: a planet data window, a grid of the current
 * centre body's satellites, and a surface designer for the regions drawn on the current body. The
 * windows read the sky's bodies and program state and reach back through its callbacks
 * (PlanetInfo, FindOnScreen, Redraw, RefreshAll), each of which is checked before it is called.
 * RegisterCosmosTools registers a factory per form name; the Show functions create the form on
 * demand through Screen().Ensure, fill it, then show and raise it. The satellite and planet
 * windows free themselves on close, so a later show starts with a new instance.
 */
#include "sky/CosmosTools.h"

#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Text.h"
#include "sky/BodyTables.h"
#include "sky/SkySettings.h"

#include <QPainter>

namespace qor {

using namespace ui;

// --- Planet window ---------------------------------------------------------------------------

TPlnForm::TPlnForm(CosmosSky& sky) : TForm("PlnForm"), sky_(sky) {
    // The window keeps its settings under its own name and previews keys before its controls.
    SetHelpTopic("cosmos.html");
    SetCaption("Планета"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetStoresSettings(true);
    SetBounds(480, 120, 440, 260);
    // Each row pairs a caption label with a value label placed 106 pixels to its right.
    struct Row {
        const char* caption;
        int label, x, y;
    };
    // captions Label1.., values by their numbers
    const Row rows[] = {
        {"Долгота", 2, 10, 10},       {"Широта", 3, 10, 28},        {"Пр.восхожд.", 4, 10, 46},
        {"Склонение", 5, 10, 64},     {"Азимут", 6, 10, 82},        {"Высота", 7, 10, 100},
        {"Накл.орбиты", 20, 220, 10}, {"Эксцентр.", 21, 220, 28},   {"Б.полуось", 22, 220, 46},
        {"Долг.узла", 23, 220, 64},   {"Долг.периг.", 24, 220, 82}, {"Долг.в орб.", 25, 220, 100},
        {"От Солнца", 26, 10, 136},   {"От Земли", 28, 10, 154},    {"Восход", 31, 10, 190},
        {"Заход", 32, 10, 208},       {"Кульминация", 34, 10, 226}};
    // Caption labels are numbered from 40 up, and value labels by their row number (2..34), so the
    // two sets of names never collide. FillPlanetInfo reads indices 0..34 of Values.
    int n = 40;
    for (const Row& r : rows) {
        auto* c = Add<TLabel>("Label" + std::to_string(n++), {r.x, r.y, 104, 18});
        c->SetCaption(Cp(r.caption));
        Values[r.label] = Add<TLabel>("Label" + std::to_string(r.label), {r.x + 106, r.y, 105, 18});
    }
    // The form is deleted on close; ShowPlanetInfo creates it again through Ensure.
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TPlnForm::FillPlanetInfo() {
    PlanetInfoTexts t;
    // Leaves the window as it is when there is no callback or the callback reports failure.
    if (!sky_.PlanetInfo || !sky_.PlanetInfo(sky_.ClickedIndex, t)) return;
    SetCaption(t.Caption);
    // Only the indices that have a value label are written; the others in t.Label are ignored.
    for (int i = 0; i < 35; ++i)
        if (Values[i]) Values[i]->SetCaption(t.Label[i]);
}

void ShowPlanetInfo(CosmosSky& sky, int index) {
    // A negative index keeps the last clicked planet, so showing again refreshes the same one.
    if (index >= 0) sky.ClickedIndex = index;
    auto* f = Screen().Ensure<TPlnForm>("PlnForm");
    if (!f) return;
    f->FillPlanetInfo();
    f->show();
    f->raise();
}

// --- Satellites window -----------------------------------------------------------------------

TSatData::TSatData(CosmosSky& sky) : TForm("SatData"), sky_(sky) {
    SetCaption("Спутники"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("satellites.html");
    SetStoresSettings(true);
    SetBounds(60, 120, 1100, 400);
    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, 0, 1100, 400});
    DrawGrid->SetColCount(kSatColumns);
    DrawGrid->SetFixed(1, 1);
    Memo = Add<TMemo>("Memo", {0, 0, 10, 10});
    // The hidden memo holds the orbit flags as text lines. It starts from the defaults, takes the
    // bodies' flags on close, and ShowSatellites loads its lines back into the bodies.
    Memo->SetLines(DefaultSatelliteFlags());
    Memo->hide();
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    N1 = AddMenuItem("N1", "Найти"_cp, PopupMenu);
    N2 = AddMenuItem("N2", "Показывать орбиту"_cp, PopupMenu);
    N5 = AddMenuItem("N5", "Показывать схему"_cp, PopupMenu);
    N6 = AddMenuItem("N6", "Включить все орбиты"_cp, PopupMenu);
    N7 = AddMenuItem("N7", "Отключить все орбиты"_cp, PopupMenu);
    N3 = AddMenuItem("N3", "Корректировать"_cp, PopupMenu);
    N2->setCheckable(true);
    N5->setCheckable(true);
    N3->setEnabled(false);
    // N1, the find item, is the menu's default action.
    PopupMenu->setDefaultAction(N1);
    N1->OnClick = [this] { N1Click(); };
    N2->OnClick = [this] { N2Click(); };
    N5->OnClick = [this] { N5Click(); };
    N6->OnClick = [this] { SetAllOrbits(true); };
    N7->OnClick = [this] { SetAllOrbits(false); };
    // A header text is split at '/' into two lines, drawn one default row height apart. FillTable
    // makes row 0 twice the row height for them.
    DrawGrid->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rc, int) {
        if (row == 0) {
            const std::string h = SatelliteHeader(sky_.s, mode_, col);
            const std::size_t slash = h.find('/');
            const int line = DrawGrid->DefaultRowHeight();
            p.drawText(rc.adjusted(0, 0, 0, -line), Qt::AlignHCenter | Qt::AlignTop,
                       ToQ(h.substr(0, slash)));
            if (slash != std::string::npos)
                p.drawText(rc.adjusted(0, line, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                           ToQ(h.substr(slash + 1)));
            return;
        }
        p.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ToQ(SatelliteCell(sky_.s, sky_.bodies, mode_, row, col)));
    };
    // A click selects the clicked data row; column 0 keeps the current column. A right click on a
    // data row updates the menu's state first, then opens it at the pointer.
    DrawGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) {
        const auto [row, col] = DrawGrid->CellAt(x, y);
        if (row > 0 && col >= 0) {
            DrawGrid->SetRow(row);
            if (col > 0) DrawGrid->SetCol(col);
        }
        if (b == MouseButton::Right && row > 0) {
            PopupMenuPopup();
            const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
            PopupMenu->Popup(at.x(), at.y());
        }
    };
    // F12 opens the same menu at the window's middle. The key is zeroed so it goes no further.
    OnKeyDown = [this](int& key, Shift) {
        if (key == vk::F12 && CurrentRow() > 0) {
            PopupMenuPopup();
            const QPoint at = mapToGlobal(QPoint(width() / 2, height() / 2));
            PopupMenu->Popup(at.x(), at.y());
            key = 0;
        }
    };
    OnShow = [this] { FillTable(); };
    OnClose = [this](CloseAction& a) {
        Memo->SetLines(SaveSatelliteFlags(sky_.bodies));
        a = CloseAction::Free;
    };
}

// mode_ is fixed here, and every later menu action indexes the flag tables with it, so the table
// keeps acting on the mode it was filled for.
void TSatData::FillTable() {
    mode_ = sky_.bodies.CosmosMode;
    const int slot = CosmosModeSlot(mode_);
    const std::string centre = slot >= 0 ? TrimRight(sky_.bodies.PlanetsMdb[slot].Name) : "";
    SetCaption(Trim(centre) + Lang(sky_.s, Cp(" - спутники"), " - satellites"));
    // The row height is the font height plus 3.
    const int line = QFontMetrics(DrawGrid->font()).height() + 3;
    DrawGrid->SetDefaultRowHeight(line);
    DrawGrid->SetRowCount(SatelliteRows(mode_) + 1);
    DrawGrid->setRowHeight(0, 2 * line);
    // each column as wide as its widest header line or cell
    const QFontMetrics fm(DrawGrid->font());
    int total = 0;
    for (int c = 0; c < kSatColumns; ++c) {
        const std::string h = SatelliteHeader(sky_.s, mode_, c);
        const std::size_t slash = h.find('/');
        int w = std::max(
            fm.horizontalAdvance(ToQ(h.substr(0, slash))),
            slash == std::string::npos ? 0 : fm.horizontalAdvance(ToQ(h.substr(slash + 1))));
        // Column 0 is never narrower than a fixed sample name.
        if (c == 0) w = std::max(w, fm.horizontalAdvance(ToQ("ДездемонаXX"_cp)));
        for (int r = 1; r <= SatelliteRows(mode_); ++r)
            w = std::max(
                w, fm.horizontalAdvance(ToQ(SatelliteCell(sky_.s, sky_.bodies, mode_, r, c))));
        DrawGrid->SetColWidth(c, w + 12);
        // Each column counts one pixel more than its set width, which leaves room for the grid
        // lines.
        total += w + 13;
    }
    // The width is capped at 40 pixels under the screen width when that width is known.
    resize(std::min(total + 24, Screen().Width() > 0 ? Screen().Width() - 40 : total + 24),
           height());
    const int rows = DrawGrid->RowCount();
    // The height is 2·line plus (line + 1) for each row, header row included, plus 32.
    resize(width(), 2 * line + (line + 1) * rows + 32);
    DrawGrid->resize(width(), height());
    DrawGrid->Invalidate();
}

// 0 means no data row is selected; every menu action checks for it and stops.
int TSatData::CurrentRow() const {
    const int r = DrawGrid->Row();
    return r >= 1 && r <= SatelliteRows(mode_) ? r : 0;
}

void TSatData::PopupMenuPopup() {
    const int r = CurrentRow();
    if (r == 0) return;
    N2->SetChecked(sky_.bodies.OrbitFlags[mode_][r] != 0);
    N5->SetChecked(sky_.bodies.OrbitSchemeFlags[mode_][r] != 0);
    std::string name = SatelliteCell(sky_.s, sky_.bodies, mode_, r, 0);
    // Spaces are removed from the name so the menu caption matches the text passed to
    // FindOnScreen.
    std::erase(name, ' ');
    N1->SetCaption(Lang(sky_.s, Cp("Найти"), "Find") + " \"" + name + "\"");
}

void TSatData::N1Click() {
    const int r = CurrentRow();
    if (r == 0) return;
    std::string name = SatelliteCell(sky_.s, sky_.bodies, mode_, r, 0);
    std::erase(name, ' ');
    // The window closes before the search runs on the cosmos view.
    Close();
    if (sky_.FindOnScreen) sky_.FindOnScreen(name);
}

void TSatData::N2Click() {
    const int r = CurrentRow();
    if (r == 0) return;
    uint8_t& f = sky_.bodies.OrbitFlags[mode_][r];
    // Toggles between 0 and 1, then repaints the grid and the view.
    f = f ? 0 : 1;
    DrawGrid->Invalidate();
    if (sky_.Redraw) sky_.Redraw();
}

void TSatData::N5Click() {
    const int r = CurrentRow();
    if (r == 0) return;
    uint8_t& f = sky_.bodies.OrbitSchemeFlags[mode_][r];
    f = f ? 0 : 1;
    DrawGrid->Invalidate();
    if (sky_.Redraw) sky_.Redraw();
}

void TSatData::SetAllOrbits(bool on) {
    // A negative mode_ would index the flag table out of range.
    if (mode_ < 0) return;
    // Switches rows 1..21 whatever the current mode's satellite count is.
    for (int k = 1; k <= 21; ++k) sky_.bodies.OrbitFlags[mode_][k] = on ? 1 : 0;
    DrawGrid->Invalidate();
    if (sky_.Redraw) sky_.Redraw();
}

void ShowSatellites(CosmosSky& sky) {
    auto* f = Screen().Ensure<TSatData>("SatData");
    if (!f) return;
    // Flags are loaded before the show. The show runs FillTable through OnShow, and FillTable runs
    // again after it.
    LoadSatelliteFlags(sky.bodies, f->Memo->Lines());
    f->show();
    f->FillTable();
    f->raise();
}

// --- Surface designer ------------------------------------------------------------------------

TImgDes::TImgDes(CosmosSky& sky, SurfaceDesignSettings& design)
    : TForm("ImgDes"), sky_(sky), design_(design) {
    SetCaption("Дизайнер поверхности"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("surface_designer.html");
    SetStoresSettings(true);
    SetBounds(300, 140, 430, 330);
    PlnEdit = Add<TEdit>("PlnEdit", {10, 10, 200, 24});
    PlnEdit->setReadOnly(true);
    FileEdit = Add<TEdit>("FileEdit", {220, 10, 200, 24});
    FileEdit->setReadOnly(true);
    auto caption = [this](const char* name, const char* text, QRect r) {
        auto* l = Add<TLabel>(name, r);
        l->SetCaption(Cp(text));
        return l;
    };
    caption("Label1", "Номер", {10, 46, 80, 20});
    NumSpinEdit = Add<TSpinEdit>("NumSpinEdit", {100, 44, 70, 24});
    // Record 0 is the background record, so the spin edit counts from 0.
    NumSpinEdit->SetRange(0, kMaxSurfaceRecords - 1);
    ShowNumbBox = Add<TCheckBox>("ShowNumbBox", {180, 44, 90, 24});
    ShowNumbBox->SetCaption("Номер"_cp);
    caption("Label2", "Долгота", {10, 78, 80, 20});
    LEdit = Add<TEdit>("LEdit", {100, 76, 70, 24});
    caption("Label3", "Широта", {10, 108, 80, 20});
    BEdit = Add<TEdit>("BEdit", {100, 106, 70, 24});
    caption("Label4", "Радиус", {10, 138, 80, 20});
    REdit = Add<TEdit>("REdit", {100, 136, 70, 24});
    caption("Label5", "Форма", {10, 168, 80, 20});
    ComboBox1 = Add<TComboBox>("ComboBox1", {100, 166, 110, 24});
    // Item 0 is the circle and item 1 the ring; RingShape reads them back as 0 and 1.
    ComboBox1->SetItems({"Круг"_cp, "Кольцо"_cp});
    ComboBox1->SetItemIndex(0);
    ComboBox1->SetTypingAllowed(false);
    caption("Label6", "Название", {10, 198, 80, 20});
    NameEdit = Add<TEdit>("NameEdit", {100, 196, 180, 24});
    Panel2 = Add<TPanel>("Panel2", {290, 44, 130, 130});
    PaintBox = Add<TPaintBox>("PaintBox", {0, 0, 130, 130}, Panel2);
    PlnLabel = caption("PlnLabel", "Планета", {290, 180, 130, 18});
    RegLabel = caption("RegLabel", "Область", {290, 198, 130, 18});
    CntLabel = caption("CntLabel", "Контур", {290, 216, 130, 18});
    SatRingLabel = caption("SatRingLabel", "Кольца Сатурна", {10, 232, 120, 20});
    SatRingEdit = Add<TEdit>("SatRingEdit", {140, 230, 90, 24});
    SatRingEdit->setReadOnly(true);
    for (TLabel* l : {PlnLabel, RegLabel, CntLabel, SatRingLabel})
        l->setCursor(Qt::PointingHandCursor);
    CreateButton = Add<TButton>("CreateButton", {10, 280, 96, 28});
    CreateButton->SetCaption("Создать"_cp);
    ChangeButton = Add<TButton>("ChangeButton", {114, 280, 96, 28});
    ChangeButton->SetCaption("Изменить"_cp);
    DeleteButton = Add<TButton>("DeleteButton", {218, 280, 96, 28});
    DeleteButton->SetCaption("Удалить"_cp);
    MultButton = Add<TButton>("MultButton", {322, 280, 96, 28});
    MultButton->SetCaption("Размножить"_cp);

    // The values the cosmos picture draws with are the model's: the controls show them and
    // bind to them (the spin edit here, both ways).
    SatRingEdit->SetText(design_->RingColour);
    ShowNumbBox->SetChecked(design_->ShowNumber);
    NumSpinEdit->SetValue(design_->Region);
    // From here on, changes to the model reach the controls bound to it.
    design_.Bind(*this);

    // Draws uniformly from 0..n-1, so n must be at least 1. MultiplySurfaceRegion gets it as its
    // random source.
    Random = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); };
    // The value is clamped to the records that exist, and 0 becomes 1 whenever regions exist. For
    // example, with LastIndex 5 a typed 9 becomes 5. The value is then written to the model's
    // Region.
    NumSpinEdit->OnChange = [this] {
        int k = NumSpinEdit->Value();
        if (k > regions_.LastIndex) k = regions_.LastIndex;
        if (k == 0 && regions_.LastIndex > 0) k = 1;
        if (k != NumSpinEdit->Value()) NumSpinEdit->SetValue(k);
        design_.Set(&SurfaceDesignValues::Region, NumSpinEdit->Value());
        ShowSurfaceRegion(k);
    };
    // The listener captures `this`, so the destructor removes it before the form goes.
    regionListener_ = design_.Changed.Listen([this] {
        if (NumSpinEdit->Value() != design_->Region) NumSpinEdit->SetValue(design_->Region);
    });
    CreateButton->OnClick = [this] { CreateButtonClick(); };
    ChangeButton->OnClick = [this] { ChangeButtonClick(); };
    DeleteButton->OnClick = [this] { DeleteButtonClick(); };
    MultButton->OnClick = [this] { MultButtonClick(); };
    PlnLabel->OnClick = [this] { EditColour(0); };
    RegLabel->OnClick = [this] { EditColour(1); };
    CntLabel->OnClick = [this] { EditColour(2); };
    SatRingLabel->OnClick = [this] { EditColour(3); };
    ShowNumbBox->OnClick = [this] {
        if (sky_.RefreshAll) sky_.RefreshAll();
    };
    // The box is filled with record 0's colour, and the current record is drawn as an ellipse 10
    // pixels in from each side.
    PaintBox->OnPaint = [this](QPainter& p) {
        const int w = PaintBox->width(), h = PaintBox->height();
        if (w < 10 || h < 10) return;
        p.fillRect(0, 0, w, h, ToQColor(regions_.Records[0].Fill));
        const SurfaceRecord& r = regions_.Records[Current()];
        p.setBrush(ToQColor(r.Fill));
        p.setPen(ToQColor(r.Contour));
        p.drawEllipse(QRect(10, 10, w - 20, h - 20));
    };
    OnShow = [this] { LoadRegions(); };
}

TImgDes::~TImgDes() {
    design_.Changed.Unlisten(regionListener_);
}

uint8_t TImgDes::RingShape() const {
    return ComboBox1->IndexOf(ComboBox1->Text()) == 1 ? 1 : 0;
}

// A spin value out of range counts as record 0.
int TImgDes::Current() const {
    const int k = NumSpinEdit->Value();
    return k >= 0 && k <= regions_.LastIndex ? k : 0;
}

// Regions are read only for modes 2 and up; otherwise they stay empty, with slot 0 when the mode
// has none. The view then jumps to the last region.
void TImgDes::LoadRegions() {
    const int mode = sky_.bodies.CosmosMode;
    const int slot = CosmosModeSlot(mode);
    regions_ = SurfaceRegions{};
    regions_.Mode = mode;
    regions_.BodySlot = slot < 0 ? 0 : slot;
    if (mode >= 2) LoadSurfaceRegions(sky_.s, mode, slot, regions_);
    PlnEdit->SetText(slot >= 0 ? Trim(sky_.bodies.PlanetsMdb[slot].Name) : "");
    const std::string img = SurfaceImgName(mode), nme = SurfaceNamesFile(sky_.s, mode);
    // Each file name is shown after its first '\'. With no '\', find gives npos, and npos + 1
    // wraps to 0, so the whole name is shown.
    FileEdit->SetText(img.substr(img.find('\\') + 1) + ",  " + nme.substr(nme.find('\\') + 1));
    // The ring colour can be edited only in mode 7.
    SetEnabled(SatRingLabel, mode == 7);
    NumSpinEdit->SetValue(regions_.LastIndex);
    ShowSurfaceRegion(regions_.LastIndex);
}

void TImgDes::ShowSurfaceRegion(int k) {
    // An index out of range shows record 0, which sets only the shape and leaves the fields blank.
    if (k < 0 || k > regions_.LastIndex) k = 0;
    const SurfaceRecord& r = regions_.Records[k];
    ComboBox1->SetItemIndex(r.Shape == 1 ? 1 : 0);
    LEdit->SetText("");
    BEdit->SetText("");
    REdit->SetText("");
    NameEdit->SetText("");
    if (k != 0) {
        LEdit->SetText(std::to_string(r.Lon));
        BEdit->SetText(std::to_string(r.Lat));
        // The radius is stored in hundredths: a stored 255 shows as 2.55, the top of the range
        // named in TypedPlace's message.
        REdit->SetText(Trim(ShownNumber(sky_.s, 4, 2, r.Radius / 100.0)));
        if (r.NameNo >= 1 && r.NameNo <= regions_.NameCount)
            NameEdit->SetText(regions_.Names[r.NameNo]);
    }
    PaintBox->Invalidate();
}

// Repaints and refreshes the view even when the save fails; the caller gets the result.
bool TImgDes::Save() {
    const bool ok = SaveSurfaceRegions(sky_.s, regions_);
    PaintBox->Invalidate();
    if (sky_.RefreshAll) sky_.RefreshAll();
    return ok;
}

namespace {

// The typed place, or a message naming the fields' ranges.
std::optional<RegionPlace> TypedPlace(const Wording& s, TImgDes& d) {
    // When parsing fails, a warning names each field's range and nothing is returned.
    auto place = ParseRegionPlace(d.LEdit->Text(), d.BEdit->Text(), d.REdit->Text());
    if (!place)
        Screen().Dlg().Message(
            MsgKind::Warning,
            Lang(s, Cp("Долгота от -360 до 360, широта от -90 до 90, радиус от 0 до 2,55"),
                 "Longitude -360 to 360, latitude -90 to 90, radius 0 to 2.55"),
            MsgButtons::Ok);
    return place;
}

} // namespace

void TImgDes::CreateButtonClick() {
    // Nothing is created once the record table is full.
    if (regions_.LastIndex + 1 >= kMaxSurfaceRecords) return;
    const auto place = TypedPlace(sky_.s, *this);
    if (!place) return;
    // A new region takes the fill and contour of the current record, which is the background
    // record when none is selected.
    const SurfaceRecord& from = regions_.Records[Current()];
    const int k = CreateSurfaceRegion(regions_, RingShape(), *place, from.Fill, from.Contour,
                                      NameEdit->Text());
    // k == 0 means no region was created; the view and file stay as they are.
    if (k == 0) return;
    NumSpinEdit->SetValue(k);
    ShowSurfaceRegion(k);
    Save();
}

void TImgDes::ChangeButtonClick() {
    const int k = Current();
    // Needs at least one region, with a region rather than the background selected.
    if (regions_.LastIndex == 0 || k == 0) return;
    const auto place = TypedPlace(sky_.s, *this);
    if (!place) return;
    ChangeSurfaceRegion(regions_, k, RingShape(), *place, NameEdit->Text());
    ShowSurfaceRegion(k);
    Save();
}

void TImgDes::DeleteButtonClick() {
    if (regions_.LastIndex == 0) return;
    // With no region selected, record 1 is used; the index returned is the one shown next.
    const int k = DeleteSurfaceRegion(regions_, std::max(1, Current()));
    NumSpinEdit->SetValue(k);
    ShowSurfaceRegion(k);
    Save();
}

void TImgDes::MultButtonClick() {
    if (regions_.LastIndex == 0) return;
    // The selected record, or record 1, is what gets copied; Random places the copies.
    const int k = MultiplySurfaceRegion(regions_, std::max(1, Current()), Random);
    NumSpinEdit->SetValue(k);
    ShowSurfaceRegion(k);
    Save();
}

void TImgDes::EditColour(int which) {
    const int k = Current();
    // `which` is 0 for the background fill, 1 for a region's fill, 2 for its contour and 3 for the
    // ring colour. 1 and 2 need a selected region.
    if ((which == 1 || which == 2) && (regions_.LastIndex == 0 || k == 0)) return;
    if (which == 3) {
        if (sky_.bodies.CosmosMode != 7) return;
        // The ring colour is kept only as decimal text in its edit box and is not saved with the
        // regions.
        ui::Colour c = static_cast<ui::Colour>(StrToIntDef0(SatRingEdit->Text()));
        if (!Screen().Dlg().ChooseColor(c)) return;
        SatRingEdit->SetText(std::to_string(c));
        if (sky_.RefreshAll) sky_.RefreshAll();
        return;
    }
    SurfaceRecord& r = regions_.Records[which == 0 ? 0 : k];
    ui::Colour& c = which == 2 ? r.Contour : r.Fill;
    ui::Colour chosen = c;
    // A cancelled dialog leaves the colour and the file as they are.
    if (!Screen().Dlg().ChooseColor(chosen)) return;
    c = chosen;
    Save();
}

// Each factory keeps a copy of the shared pointer, so the sky lives as long as a registered
// factory. The design settings are held by reference and must outlive every surface designer.
void RegisterCosmosTools(std::shared_ptr<CosmosSky> sky, SurfaceDesignSettings& design) {
    FormScreen& screen = Screen();
    screen.RegisterFormClass("PlnForm", [sky] { return new TPlnForm(*sky); });
    screen.RegisterFormClass("SatData", [sky] { return new TSatData(*sky); });
    screen.RegisterFormClass("ImgDes", [sky, &design] { return new TImgDes(*sky, design); });
}

} // namespace qor
