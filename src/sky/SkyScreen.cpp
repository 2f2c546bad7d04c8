/*
 * Carries out the celestial sphere screen "C" on the program. SkySphere holds the view and the
 * coordinate system and circles last read from SkySettings, and it turns mouse, key and pan input
 * into view changes and redraws. It also opens the star, planet and picture windows. Tsky is the
 * settings window bound to the SkySettings model. TSozv lists the constellations; a double click
 * there sets SkyData::SelectedSozv, which the sky screens then draw alone. RegisterSkySphere makes
 * the sphere, registers both window classes, a start step that reads the saved view, a save duty
 * that writes it back, and the handlers of screen "C".
 */
#include "sky/SkyScreen.h"

#include "catalogue/StarCatalogue.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"
#include "sky/CosmosTools.h"
#include "sky/SkyData.h"
#include "sky/SkySettings.h"
#include "ui/QtText.h"

#include <QPainter>

namespace qor {

using namespace ui;

// --- The sphere in the program --------------------------------------------------------------

SkyOptions SkySphere::Options() const {
    // Everything comes live from the model except the system and the two great circles. Those are
    // replaced by the copies ReadSkySettings last took, so a change to them in the model shows
    // only after ReadSkySettings runs again.
    SkyOptions o = p.Own<SkySettings>().Options();
    o.System = SkySystem;
    o.Equator = Equator;
    o.Ecliptic = Ecliptic;
    return o;
}

void SkySphere::InitSkyView() {
    // These are the values the view starts from before the saved text is parsed. Without a main
    // window, the built-in default text is read instead of SkyEdit.
    view.BodySpots = {};
    view.PixelsPerDegree = 3;
    view.FixedSun = false;
    view.SunFixX = view.SunFixY = 0;
    ReadSkyEdit(view, p.Form1 ? p.Form1->SkyEdit->Text() : std::string(kSkyEditDefault));
}

void SkySphere::ReadSkySettings() {
    // Copies the system, equator and ecliptic into the sphere's own fields, which Options hands to
    // drawing. This runs at the Views start step and on clicks on those three controls in the
    // settings window.
    const SkyOptions o = p.Own<SkySettings>().Options();
    SkySystem = o.System;
    Ecliptic = o.Ecliptic;
    Equator = o.Equator;
}

void SkySphere::SaveSkyView() {
    // SkyEdit keeps the view between runs; without a main window nothing is written.
    if (p.Form1) p.Form1->SkyEdit->SetText(SkyEditText(view));
}

void SkySphere::RedrawSky() {
    p.DrawScreen('C');
}

void SkySphere::RedrawSkyIfShown() {
    // Redraws only while screen "C" is the current mode, so settings changes made under another
    // screen cost no drawing.
    if (p.Flags.ScreenMode == 'C') RedrawSky();
}

void SkySphere::RedrawUnlessRunning() {
    // While p.Flags.DinamicRun is set, the view still changes but no redraw is asked for here.
    if (!p.Flags.DinamicRun) RedrawSkyIfShown();
}

void SkySphere::ShowHover(const std::string& before) {
    // The status line and the redraw are touched only when the hover text changed, so moving
    // within the same object does nothing.
    if (view.HoverText == before) return;
    SetStatus(p.s, view.HoverText);
    RedrawUnlessRunning(); // the drawing writes the label
}

bool SkySphere::SkyMouseHover(int kind, int x, int y) {
    const std::string before = view.HoverText;
    // The hit test is given the view; the found flags and Picked that are read below, and in
    // SkyClickAction, come from it. Stars are tested as Options().Stars says.
    const bool found = SkyHitTest(view, p.s, data.Stars, data.Deep, Options().Stars, x, y);
    ShowHover(before);
    // Only a right release (kind 1) over an object opens a window. Moves and left releases only
    // report whether something is under the pointer.
    if (!found || kind != 1) return found;
    // A star opens the star window and a body opens the planet window. A deep-sky object found
    // here opens nothing.
    if (view.StarFound) {
        ShowStarForm(*cosmos, view.Picked);
    } else if (view.BodyFound) {
        ShowPlanetInfo(*cosmos, view.Picked);
    }
    return found;
}

void SkySphere::SkyClickAction() {
    // Runs after a left release that found an object. A Pleiades star or a deep-sky object plays a
    // sound and, when a picture file exists for it, opens the picture window with a caption.
    if (view.StarFound) {
        const int star = view.Picked;
        // Picked indexes YaleStars from 1; a value outside 1..StarCount is ignored.
        if (star < 1 || star > data.Stars.StarCount) return;
        // Only stars of the Pleiades react; any other star does nothing on a left click.
        if (!IsPleiadesStar(data.Stars.YaleStars[star].BS)) return;
        PlayWav(p.s, "Long.wav");
        const std::string caption = "M45 " + Lang(p.s, "Плеяды"_cp, "Pleiades");
        // The viewer needs the Tech part, a picture file named M45 and the main window. If
        // OpenToolWindow gives nothing, the caption is skipped.
        if (p.Tech && p.Tech->FindPictureFile("M45") && p.Form1)
            if (TForm* viewer = p.Form1->OpenToolWindow("Picture")) viewer->SetCaption(caption);
    } else if (view.DeepFound) {
        const int i = view.Picked;
        // Deep objects are indexed from 1 as well, 1..DeepCount.
        if (i < 1 || i > data.Deep.DeepCount) return;
        PlayWav(p.s, "Long.wav");
        const DeepRec& d = data.Deep.DeepObjs[i];
        const std::string code = Trim(d.Code);
        const std::string caption = code + " " + Trim(Lang(p.s, d.NameRus, d.NameEng)) + " (" +
                                    DeepObjText(p.s, data.Deep, i, 0) + ")";
        // The picture is looked up by the trimmed code alone, while the caption also carries the
        // name in the program's language and DeepObjText's description in brackets.
        if (p.Tech && p.Tech->FindPictureFile(code) && p.Form1)
            if (TForm* viewer = p.Form1->OpenToolWindow("Picture")) viewer->SetCaption(caption);
    }
}

void SkySphere::SkyFixSunBox() {
    SkySettings& settings = p.Own<SkySettings>();
    // A true result from SkyFixSun leaves the setting as it stands.
    if (SkyFixSun(view, settings->FixSun)) return;
    // The Sun is not on the screen: the mode is not entered. Over the command link nothing
    // may wait on a person, so the text goes to the status line there.
    const std::string text = GetMsgText(p.s, 73, "");
    if (p.Flags.LinkCommand)
        SetStatus(p.s, text);
    else
        Screen().Dlg().Message(MsgKind::Information, text, MsgButtons::Ok);
    // Clearing the switch in the model keeps the check box and the setting from claiming a fixed
    // Sun that the view does not have.
    settings.Set(&SkyValues::FixSun, false);
}

void SkySphere::Rotate(char sign, double step) {
    // Rotate, Tilt and Zoom redraw only when their view helper reports true.
    if (RotateSkyLon(view, SkySystem, sign, step)) RedrawUnlessRunning();
}

void SkySphere::Tilt(char sign, double step) {
    if (TiltSky(view, sign, step)) RedrawUnlessRunning();
}

void SkySphere::Zoom(int num, int den) {
    if (ZoomSky(view, num, den)) RedrawUnlessRunning();
}

bool SkySphere::NavKey(int key, Shift shift) {
    const bool ctrl = shift & ssCtrl;
    // With Ctrl the step is ten times larger: 1.0 instead of 0.1.
    const double step = ctrl ? 1.0 : 0.1;
    switch (key) {
    // Numpad 4 and 6 rotate and 8 and 2 tilt. Numpad 7 and 1 zoom with PanIn's 10/9 and PanOut's
    // 9/10, or with 3/2 and 2/3 under Ctrl. Any other key returns false so the screen can pass it
    // on.
    case vk::Numpad0 + 4:
        Rotate('+', step);
        return true;
    case vk::Numpad0 + 6:
        Rotate('-', step);
        return true;
    case vk::Numpad0 + 8:
        Tilt('+', step);
        return true;
    case vk::Numpad0 + 2:
        Tilt('-', step);
        return true;
    case vk::Numpad0 + 1:
        ctrl ? Zoom(2, 3) : Zoom(9, 10);
        return true;
    case vk::Numpad0 + 7:
        ctrl ? Zoom(3, 2) : Zoom(10, 9);
        return true;
    default:
        return false;
    }
}

void SkySphere::Pan(const std::string& button) {
    // Each pan button moves by the plain numpad step; an unknown name changes nothing.
    if (button == "RightPan") Rotate('-', 0.1);
    if (button == "LeftPan") Rotate('+', 0.1);
    if (button == "UpPan") Tilt('+', 0.1);
    if (button == "DownPan") Tilt('-', 0.1);
    if (button == "PanIn") Zoom(10, 9);
    if (button == "PanOut") Zoom(9, 10);
}

// --- Settings window --------------------------------------------------------------------------

Tsky::Tsky(SkySphere& sphere) : TForm("sky"), sphere_(sphere) {
    SetCaption("Небесная сфера"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("setup_of_celestial_sphere.html");
    SetStoresSettings(true);
    SetBounds(260, 140, 372, 346);
    TabControl = Add<TTabControl>("TabControl", {4, 4, 364, 338});
    TabControl->SetTabs({"Главная"_cp, "Оси планет"_cp});
    // Both panels take the same rectangle; TabControl's OnChange shows one and hides the other.
    // AxesPanel starts hidden because tab 0 comes first.
    MainPanel = Add<TPanel>("MainPanel", {8, 34, 356, 304});
    AxesPanel = Add<TPanel>("AxesPanel", {8, 34, 356, 304});
    AxesPanel->hide();

    // Control names match the names SkySettings declares, which is how Bind below ties each
    // control to its field. The starting item indices match the SkyValues defaults.
    SystemRadioGroup = Add<TRadioGroup>("SystemRadioGroup", {6, 4, 196, 98}, MainPanel);
    SystemRadioGroup->SetCaption(" Система координат  "_cp);
    SystemRadioGroup->SetItems({"Горизонтальная"_cp, "Экваториальная"_cp, "Эклиптикальная"_cp});
    SystemRadioGroup->SetItemIndex(0);
    ViewGroup = Add<TRadioGroup>("ViewGroup", {208, 4, 142, 74}, MainPanel);
    ViewGroup->SetCaption("Вид"_cp);
    ViewGroup->SetItems({"Изнутри"_cp, "Снаружи"_cp});
    ViewGroup->SetItemIndex(1);

    DrawBox = Add<TGroupBox>("DrawBox", {6, 106, 196, 190}, MainPanel);
    DrawBox->SetCaption(" Рисовать "_cp);
    // Makes one check box in DrawBox at height y with its starting state; the rows are 20 pixels
    // apart.
    const auto box = [this](const char* name, const std::string& caption, int y, bool on) {
        TCheckBox* b = Add<TCheckBox>(name, {10, y, 180, 20}, DrawBox);
        b->SetCaption(caption);
        b->SetChecked(on);
        return b;
    };
    EquatCheckBox = box("EquatCheckBox", "Экватор"_cp, 20, true);
    EcliptCheckBox = box("EcliptCheckBox", "Эклиптику"_cp, 40, true);
    HorizonBox = box("HorizonBox", "Горизонт"_cp, 60, true);
    AxesBox = box("AxesBox", "Оси горизонта"_cp, 80, false);
    StarBox = box("StarBox", "Звёзды"_cp, 100, false);
    PlanetBox = box("PlanetBox", "Планеты"_cp, 120, true);
    ZodiakBox = box("ZodiakBox", "Зодиак"_cp, 140, false);
    HousBox = box("HousBox", "Дома"_cp, 160, false);

    BackBox = Add<TGroupBox>("BackBox", {208, 84, 142, 72}, MainPanel);
    BackBox->SetCaption("Фон"_cp);
    BlackButton = Add<TRadioButton>("BlackButton", {10, 20, 124, 20}, BackBox);
    BlackButton->SetCaption("Черный"_cp);
    BlackButton->SetChecked(true);
    WhiteButton = Add<TRadioButton>("WhiteButton", {10, 44, 124, 20}, BackBox);
    WhiteButton->SetCaption("Белый"_cp);

    MagnLabel = Add<TLabel>("MagnLabel", {212, 168, 20, 22}, MainPanel);
    MagnLabel->SetCaption("m");
    Magn = Add<TSpinEdit>("Magn", {236, 166, 60, 24}, MainPanel);
    // The 0..7 range matches the magnitude range that SkyValues gives.
    Magn->SetRange(0, 7);
    Magn->SetValue(7);
    SunBox = Add<TCheckBox>("SunBox", {200, 202, 154, 40}, MainPanel);
    SunBox->SetCaption("Фиксировать Солнце"_cp);
    FindButton = Add<TButton>("FindButton", {236, 256, 100, 30}, MainPanel);
    FindButton->SetCaption("Найти"_cp);

    AxesGroup = Add<TRadioGroup>("AxesGroup", {6, 4, 344, 290}, AxesPanel);
    AxesGroup->SetCaption("Оси планет"_cp);
    AxesGroup->SetItems({"Не выдавать"_cp, "Солнце"_cp, "Луна"_cp, "Меркурий"_cp, "Венера"_cp,
                         "Марс"_cp, "Юпитер"_cp, "Сатурн"_cp, "Уран"_cp, "Нептун"_cp});
    AxesGroup->SetItemIndex(0);

    // The system and the two circles reach drawing only through ReadSkySettings, so their controls
    // reread the model before redrawing. The other controls feed Options directly and only redraw.
    const auto settings = [this] {
        sphere_.ReadSkySettings();
        sphere_.RedrawSkyIfShown();
    };
    SystemRadioGroup->OnClick = settings;
    EquatCheckBox->OnClick = settings;
    EcliptCheckBox->OnClick = settings;
    const auto redraw = [this] { sphere_.RedrawSkyIfShown(); };
    for (TCheckBox* b : {HorizonBox, StarBox, PlanetBox, ZodiakBox, HousBox, AxesBox})
        b->OnClick = redraw;
    ViewGroup->OnClick = redraw;
    AxesGroup->OnClick = redraw;
    BlackButton->OnClick = redraw;
    WhiteButton->OnClick = redraw;
    // The Sun box goes through SkyFixSunBox, which may refuse and clear the setting when the Sun
    // is off screen.
    SunBox->OnClick = [this] { sphere_.SkyFixSunBox(); };
    // The panel of the chosen tab in front (also when the saved state chose the tab).
    TabControl->OnChange = [this] {
        const bool axes = TabControl->TabIndex() == 1;
        MainPanel->setVisible(!axes);
        AxesPanel->setVisible(axes);
    };
    OnShow = [this] { TabControl->OnChange(); };
    FindButton->OnClick = [this] {
        // This window closes before the Find tool window opens.
        Close();
        if (sphere_.p.Form1) sphere_.p.Form1->OpenToolWindow("Find");
    };
    // The controls are the model's; the spin edit is bound here, both ways.
    SkySettings& model = sphere_.p.Own<SkySettings>();
    model.Bind(*this);
    // Bind leaves the spin edit out, so its value is copied in here and its OnChange below writes
    // it back.
    Magn->SetValue(model->Magnitude);
    Magn->OnChange = [this, &model, redraw] {
        model.Set(&SkyValues::Magnitude, Magn->Value());
        redraw();
    };
    // Keeps the spin edit in step with changes made elsewhere. The listener id is kept for the
    // destructor.
    magnListener_ = model.Changed.Listen([this, &model] { Magn->SetValue(model->Magnitude); });
}

Tsky::~Tsky() {
    // The model is owned by the program and stays after this window goes. Unlistening stops later
    // changes from reaching the destroyed form.
    sphere_.p.Own<SkySettings>().Changed.Unlisten(magnListener_);
}

// --- Constellations window ------------------------------------------------------------------

TSozv::TSozv(shell::Program& p, SkyData& data)
    : TForm("Sozv"), Rows(Constellations()), p_(p), data_(data) {
    SetCaption("Созвездия"_cp);
    SetBorderStyle(BorderStyle::Sizeable);
    SetToolWindow(true);
    SetHelpTopic("constellations.html");
    SetStoresSettings(true);
    SetBounds(200, 120, 760, 520);
    const bool english = p.s.EnglishMode;
    FontSpec courier;
    courier.name = "Courier New";
    courier.size = 10;
    // Column 0 holds the mark of the chosen constellation, column 1 the code, column 2 the Russian
    // name and column 3 the Latin name. The 89 rows are the header plus the rows 1..88.
    DrawGrid1 = Add<TDrawGrid>("DrawGrid1", {4, 4, 500, 512});
    DrawGrid1->SetColCount(4);
    DrawGrid1->SetRowCount(89);
    DrawGrid1->SetFixed(1, 1);
    SetFontSpec(DrawGrid1, courier);
    DrawGrid1->SetColWidth(0, 16);
    DrawGrid1->SetColWidth(1, 56);
    // In English mode the Russian-name column shrinks to 7 pixels and the Latin column widens to
    // 390. The total stays near the Russian layout's 200 + 196.
    DrawGrid1->SetColWidth(2, english ? 7 : 200);
    DrawGrid1->SetColWidth(3, english ? 390 : 196);
    // The Greek alphabet grid has a header row plus 24 letter rows, numbered 1..24 for
    // GreekLetterName.
    DrawGrid2 = Add<TDrawGrid>("DrawGrid2", {508, 4, 248, 512});
    DrawGrid2->SetColCount(2);
    DrawGrid2->SetRowCount(25);
    DrawGrid2->SetFixed(1, 1);
    SetFontSpec(DrawGrid2, courier);
    DrawGrid2->SetColWidth(0, 10);
    DrawGrid2->SetColWidth(1, 216);
    // Row height follows the font: the text height of "Wg" plus 3 pixels.
    const int rowHeight = TextExtent(DrawGrid1, "Wg").height() + 3;
    DrawGrid1->SetDefaultRowHeight(rowHeight);
    DrawGrid2->SetDefaultRowHeight(rowHeight);
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    Npicture = AddMenuItem("Npicture", "Смотреть..."_cp, PopupMenu);

    DrawGrid1->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        const bool eng = p_.s.EnglishMode;
        std::string text;
        if (row == 0) {
            if (col == 1) text = Lang(p_.s, "Код"_cp, "Code");
            if (col == 2 && !eng) text = " Название"_cp;
            if (col == 3) text = Lang(p_.s, "Астрон. название"_cp, "Astronomical Name");
        } else if (row <= static_cast<int>(Rows.size())) {
            const std::string& r = Rows[row - 1];
            if (col == 0) {
                // The mark goes only into the row whose code equals SelectedSozv.
                if (r.substr(0, 3) == data_.SelectedSozv)
                    g.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter, ToQ("\xBB"));
                return;
            }
            if (col == 1) text = r.substr(0, 3);
            if (col == 2 && !eng) text = Trim(r.substr(4, 19));
            if (col == 3) text = r.size() > 23 ? Trim(r.substr(23)) : std::string();
        }
        g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQ(text));
    };
    DrawGrid2->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        if (col != 1) return;
        if (row == 0) {
            g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQ(Lang(p_.s, "Греческий алфавит"_cp, "Greek Alphabet")));
            return;
        }
        // The first character, lowercased, is drawn in the Symbol font. The rest of the text
        // starts at offset 14 in English mode or 5 otherwise and is drawn 17 pixels in, after the
        // letter.
        const std::string& t = GreekLetterName(row);
        const std::string letter(1,
                                 static_cast<char>(std::tolower(static_cast<unsigned char>(t[0]))));
        g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   FontTextFor("Symbol", letter));
        const std::string rest = p_.s.EnglishMode ? (t.size() > 14 ? t.substr(14) : std::string())
                                                  : (t.size() > 5 ? t.substr(5) : std::string());
        g.drawText(rc.adjusted(17, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQ(rest));
    };
    // The pressed cell is kept so the release can make it current. A press on the code or
    // Russian-name header sorts by that column at once.
    DrawGrid1->OnMouseDown = [this](MouseButton, Shift, int x, int y) {
        const auto [row, col] = DrawGrid1->CellAt(x, y);
        clickedRow_ = row;
        clickedCol_ = col;
        if (row == 0 && (col == 1 || col == 2)) SortBy(col);
    };
    DrawGrid1->OnMouseUp = [this](MouseButton b, Shift, int x, int y) {
        // The header row and the marker column are never made current.
        if (clickedRow_ >= 1 && clickedCol_ >= 1) {
            DrawGrid1->SetRow(clickedRow_);
            DrawGrid1->SetCol(clickedCol_);
        }
        // A right release refreshes the menu item first, then opens the menu at the pointer in
        // screen coordinates.
        if (b == MouseButton::Right) {
            PopupMenuPopup();
            const QPoint at = DrawGrid1->viewport()->mapToGlobal(QPoint(x, y));
            PopupMenu->Popup(at.x(), at.y());
        }
    };
    DrawGrid1->OnDblClick = [this] { ToggleRow(DrawGrid1->Row()); };
    DrawGrid1->OnKeyDown = [this](int& key, Shift) {
        if (key == vk::Escape) Close();
    };
    // The item is refreshed also when the menu opens other than through the right release.
    PopupMenu->connect(PopupMenu, &QMenu::aboutToShow, [this] { PopupMenuPopup(); });
    Npicture->OnClick = [this] {
        const int r = DrawGrid1->Row();
        // Nothing happens without a row in range or without the main window. The Latin name is
        // used as the picture's name.
        if (r < 1 || r > static_cast<int>(Rows.size()) || !p_.Form1) return;
        const std::string latin = Trim(Rows[r - 1].substr(23));
        p_.Form1->ShowPictureByName(latin);
    };
}

void TSozv::PopupMenuPopup() {
    const int r = DrawGrid1->Row();
    // Outside 1..Rows.size() the item is only disabled and keeps its last caption.
    if (r < 1 || r > static_cast<int>(Rows.size())) {
        Npicture->setEnabled(false);
        return;
    }
    const std::string latin = Trim(Rows[r - 1].substr(23));
    Npicture->SetCaption(Lang(p_.s, "Смотреть: "_cp, "Look: ") + latin);
    // The item is enabled only when the Tech part finds a picture file under the Latin name.
    Npicture->setEnabled(p_.Tech && p_.Tech->FindPictureFile(latin));
}

void TSozv::ToggleRow(int r) {
    if (r < 1 || r > static_cast<int>(Rows.size())) return;
    const std::string code = Rows[r - 1].substr(0, 3);
    // Choosing the chosen code again clears it, so two double clicks on the same row bring back
    // every star.
    data_.SelectedSozv = code == data_.SelectedSozv ? std::string() : code;
    // The grid redraws to move the mark, and the Tech part, when present, refreshes everything as
    // well.
    DrawGrid1->Invalidate();
    if (p_.Tech) p_.Tech->RefreshAll();
}

void TSozv::SortBy(int column) {
    // Sorts the whole list, indices 0..size-1, by the clicked header column: 1 for the code, 2 for
    // the Russian name.
    SozvSort(Rows, 0, static_cast<int>(Rows.size()) - 1, column);
    DrawGrid1->Invalidate();
}

// --- Registration -----------------------------------------------------------------------------

std::shared_ptr<SkySphere> RegisterSkySphere(shell::Program& p, SkyData& data) {
    // The sphere copies data.CosmosView now, so RegisterCosmos must fill it before this call, as
    // Register does. A CosmosView set later would not be seen.
    auto sphere = std::make_shared<SkySphere>(p, data, data.CosmosView);
    // The handlers capture only the raw pointer. The sphere lives as long as the returned
    // shared_ptr, which Register keeps in SkyData::Sphere.
    SkySphere* self = sphere.get();
    p.FormClasses.Register("sky", [self] { return new Tsky(*self); });
    p.FormClasses.Register("Sozv", [&p, &data] { return new TSozv(p, data); });
    p.Svc.AddStartStep(shell::StartStage::Views, "InitSkyView", [self] {
        // At the Views stage the view is parsed from the main window's edit, and then the system
        // and circle copies are taken.
        self->InitSkyView();
        self->ReadSkySettings();
    });
    p.Svc.SaveDuties["SkyView"] = [self] { self->SaveSkyView(); };

    shell::ScreenHandler& screen = p.Svc.Screens['C'];
    screen.Draw = [&p, self] {
        // Nothing is drawn without the main window's buffer bitmap.
        if (!p.BufBitmap) return;
        SkyInputs in{p.s,
                     self->data.Stars,
                     self->data.Deep,
                     self->Options(),
                     self->data.SelectedSozv,
                     p.Flags.ExterrBody,
                     p.Flags.Ready,
                     Screen().Height(),
                     &p.Font};
        // This callback is what RedrawSky calls for too many stars: a status message and a ding.
        qor::RedrawSky(self->view, in, *p.BufBitmap, [&p] {
            SetStatus(p.s, "Too many stars on screen");
            PlayDing(p.s);
        });
    };
    // A move passes kind 2, which never opens a window.
    screen.MouseMove = [self](Shift, int x, int y) { self->SkyMouseHover(2, x, y); };
    screen.MouseUp = [&p, self](MouseButton b, Shift, int x, int y) {
        // Middle and other buttons are ignored. A right release over an object opens its window
        // inside SkyMouseHover; over empty sky it opens the settings window "sky".
        if (b != MouseButton::Left && b != MouseButton::Right) return;
        const bool found = self->SkyMouseHover(b == MouseButton::Left ? 0 : 1, x, y);
        if (b == MouseButton::Left && found) {
            self->SkyClickAction();
        } else if (b == MouseButton::Right && !found && p.Form1) {
            p.Form1->OpenToolWindow("sky");
        }
    };
    screen.NavKey = [self](int key, Shift shift) { return self->NavKey(key, shift); };
    screen.Pan = [self](const std::string& button) { self->Pan(button); };
    // On the way in the fixed Sun is left.
    screen.Switch = [&p] {
        if (!p.Form1) return;
        p.Form1->EnterScreen('C', 0, 100, 400);
        p.Own<SkySettings>().Set(&SkyValues::FixSun, false);
        p.DrawScreen('C');
    };
    // The Sun's switch set with no window bound: the sphere takes it as the box's click would
    // (a bound box's handler does that itself).
    SkySettings& settings = p.Own<SkySettings>();
    settings.Changed.Listen([self, &settings] {
        if (!settings.Bound() && settings->FixSun != self->view.FixedSun) self->SkyFixSunBox();
    });
    // Tells the shell whether the sphere shows horizontal coordinates, judged from the copy
    // ReadSkySettings took.
    screen.Horizontal = [self] { return self->SkySystem == kSkyHorizontal; };
    return sphere;
}

} // namespace qor
