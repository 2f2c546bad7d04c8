/*
 * Shows the world map as the main window's screen "G". It draws the map into the program's
 * off-screen bitmap and turns mouse, key and pan-button input into changes of the map view, each
 * followed by a redraw through the program's screen drawing. Hovering finds the coordinates under
 * the pointer and the planet or city there, and shows a hint label above it. A mouse-transparent
 * overlay widget inverts pixels for the drag frame and the flash, so the bitmap itself is never
 * redrawn for them. RegisterGeoScreen wires everything into the program: the colour and coastline
 * start steps (the coastlines read ahead on a worker), the screen handlers, menu actions, the
 * atlas tick duty and the save duty, all sharing one GeoMapState.
 */
#include "geo/GeoScreen.h"

#include "core/StartLoads.h"

#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "geo/CitySize.h"
#include "geo/GeoSet.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace qor::geo {

using namespace ui;

namespace {

// Map units are tenths of an arc-minute, 600 per degree, so 180·600 units make π. For example, 90°
// is 54000 units, which becomes π/2.
constexpr double kUnitsToRad = 3.14159265358979323846 / (180.0 * 600.0);
constexpr int kFlashStepMs = 100;
constexpr int kFlashSteps = 10; // squares of half-side 5, 7, ... 13, twice

// FlashSteps counts down from 10 to 1, and (10 − step) % 5 runs 0..4 twice. Step 10 gives 5, step
// 6 gives 13, step 5 gives 5 again, and step 1 gives 13.
int FlashRadius(int step) {
    return 5 + 2 * ((kFlashSteps - step) % 5);
}

} // namespace

// Drawn over the picture, never into it: the zoom frame of a left drag and the flash of a
// shown place, both inverting what lies below, so the map's bitmap stays as it was drawn.
class GeoScreen::Overlay : public QWidget {
public:
    // Mouse events pass through to the paint box below. No system background is filled, so only
    // what paintEvent draws covers the picture.
    Overlay(QWidget* parent, GeoScreen& screen) : QWidget(parent), screen_(screen) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        // NotDestination inverts each pixel it touches whatever the pen colour, so the frame shows
        // on ocean and land alike.
        g.setCompositionMode(QPainter::RasterOp_NotDestination);
        g.setPen(QPen(Qt::black, 1));
        g.setBrush(Qt::NoBrush);
        if (!screen_.DragFrame.isEmpty()) g.drawRect(screen_.DragFrame);
        if (screen_.FlashSteps > 0) {
            const int r = FlashRadius(screen_.FlashSteps);
            // The square has side 2r and is centred on FlashAt.
            g.drawRect(screen_.FlashAt.x() - r, screen_.FlashAt.y() - r, 2 * r, 2 * r);
        }
    }

private:
    // Read on every paint, so the overlay always draws the screen's current DragFrame and
    // FlashSteps.
    GeoScreen& screen_;
};

GeoScreen::GeoScreen(shell::Program& p, Atlas& atlas, GeoMapState& map)
    : p_(p), atlas_(atlas), map_(map) {}

void GeoScreen::LoadColors() {
    LoadGeoColors(p_, map_);
}

void GeoScreen::InitGeoMap(std::optional<PreloadedCoast> read) {
    map_.namesOn = true;
    // Each init resets the view and turns city names back on.
    map_.view.Init();
    if (read) {
        map_.coast = std::move(read->coast);
        map_.land = std::move(read->land);
    } else if (OpenCoastFiles(p_.s, map_.coast)) {
        map_.land = DecodeLandPolygons(p_.s, map_.coast);
    }
    map_.landPicture = {}; // drawn from the coastlines read now
    // The map's menu gets the city size editor for the city under the mouse.
    if (shell::TForm1* main = p_.Form1; main && !main->N_CitySize) {
        // Made after the English texts were laid over the main window: it takes the language.
        TMenuItem* item = main->N_CitySize = main->AddMenuItem(
            "N_CitySize", Lang(p_.s, "Размер города"_cp, "City size"), p_.Form1->GeoMenu);
        item->OnClick = [this] {
            // Form1 is checked again at click time, because the lambda outlives this call.
            if (p_.Form1) p_.Form1->RunItem("N_CitySize");
        };
    }
}

GeoSky GeoScreen::Sky() const {
    const ProgramState& s = p_.s;
    GeoSky k;
    k.chartLat = s.ChartLat;
    k.chartLong = s.ChartLong;
    // One second of sidereal time is 15 arc-seconds. For example, 21600 s (6 h) gives 324000″,
    // which divided by kRadToArcSec is π/2.
    k.lstRad = s.SiderealTimeSec * 15 / kRadToArcSec;
    // Bodies 1 to 10 are copied at their own indices; index 0 of the arrays is not filled here.
    for (int i = 1; i <= 10; ++i) {
        const BodyRec& b = s.Bodies[static_cast<std::size_t>(i)];
        k.ra[static_cast<std::size_t>(i)] = b[kBodyRA];
        k.dec[static_cast<std::size_t>(i)] = b[kBodyDec];
        k.glyph[static_cast<std::size_t>(i)] = p_.Tech ? p_.Tech->PointLabel(i) : BodyName(s, i);
    }
    k.acg = AcgInputOf(s, p_.GeneralOpt.HorParallax);
    return k;
}

void GeoScreen::RedrawGeoMap() {
    // Nothing is drawn until the start-up is ready and the bitmap exists.
    if (!p_.Flags.Ready || !p_.BufBitmap) return;
    DrawGeoMap(p_.s, map_, ReadGeoOptions(p_), atlas_, Sky(), *p_.BufBitmap, p_.Font);
}

void GeoScreen::Show() {
    // When another screen is current, the map is left as it is and drawn when "G" is entered.
    if (p_.Flags.ScreenMode == 'G') p_.DrawScreen('G');
}

void GeoScreen::UpdateOverlay() {
    if (!p_.Form1) return;
    QWidget* box = p_.Form1->PaintBox;
    // The overlay is made lazily. QPointer turns null when the paint box deletes it, and a changed
    // paint box also gets a new overlay.
    if (!overlay_ || overlay_->parent() != box) overlay_ = new Overlay(box, *this);
    overlay_->setGeometry(box->rect());
    // Raised above the paint box's other children so the frame and flash stay on top.
    overlay_->raise();
    overlay_->update();
}

void GeoScreen::MouseDown(MouseButton b, Shift, int x, int y) {
    if (b != MouseButton::Left) return;
    leftHeld_ = true;
    // Starts the frame at once rather than on the first move.
    MouseMove(ssLeft, x, y);
}

void GeoScreen::MouseMove(Shift shift, int x, int y) {
    if (leftHeld_ && (shift & ssLeft)) {
        // The frame of the view a release here zooms into.
        const GeoMapView& v = map_.view;
        // The frame covers the visible map area divided by the zoom factor. For example, width
        // 800, margin 40 and zoom 2 give 760/2/2 = 190, so the frame is 380 pixels wide around the
        // pointer. Integer division drops remainders.
        const int hw = ((v.mapWidth - v.leftMargin) / v.zoomFactor) / 2;
        const int hh = ((v.mapHeight - v.topMargin) / v.zoomFactor) / 2;
        DragFrame = QRect(x - hw, y - hh, 2 * hw, 2 * hh);
        UpdateOverlay();
    }
    // The hover hint is updated on every move, while dragging too.
    GeoMapMouseMove(x, y);
}

void GeoScreen::MouseUp(MouseButton b, Shift, int x, int y) {
    if (b == MouseButton::Left) {
        leftHeld_ = false;
        DragFrame = QRect();
        UpdateOverlay();
        // The paint box height is used when the window exists, else the view's own map height.
        const int height = p_.Form1 ? p_.Form1->PaintBox->height() : map_.view.mapHeight;
        // A zoom the view ignores draws nothing.
        if (map_.view.ZoomAt(x, y, height) != GeoZoom::Ignored) Show();
    } else if (b == MouseButton::Right && p_.Form1) {
        PopupMenu(p_.Form1->PaintBoxToScreen(x, y));
    }
}

void GeoScreen::PopupMenu(QPoint screen) {
    shell::TForm1* f = p_.Form1;
    if (!f) return;
    // The level item (zoom out) needs level 2 or more. City size needs a hovered city, whose index
    // GeoMapMouseMove sets and otherwise resets to 0.
    if (f->N_GeoLevel) f->N_GeoLevel->setEnabled(map_.view.level >= 2);
    if (f->N_CitySize) f->N_CitySize->setEnabled(map_.mapCityIndex >= 1);
    f->GeoMenu->Popup(screen.x(), screen.y());
}

bool GeoScreen::NavKey(int key, Shift shift) {
    const bool alt = shift & ssAlt, ctrl = shift & ssCtrl;
    // Alt+C is the only Alt combination taken. Other Alt or Ctrl keys return false so other
    // handlers may take them.
    if (alt && !ctrl && key == 'C') return OpenCitySizeForHover();
    if (alt || ctrl) return false;
    const GeoMapView& v = map_.view;
    switch (key) {
    case vk::Left:
    // The numpad digits 4, 6, 8 and 2 work as the arrow keys.
    case vk::Numpad0 + 4:
        map_.view.Pan(GeoPanDirection::West, 2.0);
        break;
    case vk::Right:
    case vk::Numpad0 + 6:
        map_.view.Pan(GeoPanDirection::East, 2.0);
        break;
    case vk::Up:
    case vk::Numpad0 + 8:
        map_.view.Pan(GeoPanDirection::North, 2.0);
        break;
    case vk::Down:
    case vk::Numpad0 + 2:
        map_.view.Pan(GeoPanDirection::South, 2.0);
        break;
    case vk::Add:
    case vk::OemPlus:
        // Zooms in at the middle of the map. A handled key still returns true when the zoom
        // changes nothing, but skips the redraw.
        if (map_.view.ZoomAt(v.mapWidth / 2, v.mapHeight / 2, v.mapHeight) == GeoZoom::Ignored)
            return true;
        break;
    case vk::Subtract:
    case vk::OemMinus:
        if (!map_.view.ZoomOut()) return true;
        break;
    default:
        return false;
    }
    Show();
    return true;
}

void GeoScreen::PanButton(const std::string& button) {
    const GeoMapView& v = map_.view;
    if (button == "PanIn") {
        if (map_.view.ZoomAt(v.mapWidth / 2, v.mapHeight / 2, v.mapHeight) == GeoZoom::Ignored)
            return;
    } else if (button == "PanOut") {
        if (!map_.view.ZoomOut()) return;
    } else {
        // "DownPan", and any name not matched above, pans south.
        const GeoPanDirection d = button == "LeftPan"    ? GeoPanDirection::West
                                  : button == "RightPan" ? GeoPanDirection::East
                                  : button == "UpPan"    ? GeoPanDirection::North
                                                         : GeoPanDirection::South;
        map_.view.Pan(d, 4.0); // a held button repeats: smaller steps than a key
    }
    Show();
}

void GeoScreen::GeoMapMouseMove(int x, int y) {
    const GeoMapView& v = map_.view;
    // Until the view has scales, the hover changes nothing, not even the city index.
    if (v.scaleX == 0 || v.scaleY == 0) return;
    ProgramState& s = p_.s;
    // Reset first, so the city menu item stays disabled unless a city is found below.
    map_.mapCityIndex = 0;
    const auto [lonUnits, latUnits] = v.Unproject(x, y);
    PanelText =
        FormatLatitude(latUnits * kUnitsToRad) + "  " + FormatLongitude(lonUnits * kUnitsToRad);
    shell::TForm1* f = p_.Form1;
    if (f) f->GeoPanel->SetCaption(PanelText);

    HintText.clear();
    int objX = x, objY = y;
    const GeoHover h = GeoHoverAt(map_, atlas_, x, y);
    // A planet under the pointer wins over a city.
    if (h.planet) {
        HintText = Trim(BodyName(WithNames(s, false, s.ShortNames), h.planet));
        // The hint is anchored at the planet's sub-point rather than at the pointer.
        std::tie(objX, objY) = map_.subPoints[static_cast<std::size_t>(h.planet)];
    } else if (h.city) {
        const CityCoordRec& c = atlas_.coords[static_cast<std::size_t>(h.city) - 1];
        // City names are loaded on the first city hover and again whenever the atlas generation
        // changes. A failed load turns city names off and leaves the list empty, so the next hover
        // tries again.
        if (map_.names.empty() || map_.namesGeneration != atlas_.generation) {
            map_.names.clear();
            if (LoadAllCityNames(s, atlas_, map_.names))
                map_.namesGeneration = atlas_.generation;
            else
                map_.namesOn = false;
        }
        // nameIndex counts from 1. An index out of range shows no hint and leaves the city index
        // at 0.
        if (c.nameIndex >= 1 && c.nameIndex <= map_.names.size()) {
            const CityNameRec& n = map_.names[c.nameIndex - 1u];
            map_.mapCityIndex = h.city;
            map_.hoverCityName = CityLabelName(n);
            HintText = TrimRight(n.Name());
            const std::string code = Trim(n.Code());
            // Codes starting with 'L' get no region text.
            if (!code.empty() && code[0] != 'L') HintText += ", " + CodeRegionText(s, atlas_, code);
            // City coordinates are in arc-minutes; ×10 turns them into map units for Project.
            std::tie(objX, objY) = v.Project(int32_t(c.lon) * 10, int32_t(c.lat) * 10);
        }
    }
    if (f) {
        // The hint in the bitmap's font, black on white.
        TPanel* label = f->GeoNameLabel;
        if (p_.BufBitmap) {
            FontSpec font = p_.BufBitmap->canvas().Font();
            font.color = 0x000000;
            SetFontSpec(label, font);
        }
        SetColor(label, 0xFFFFFF);
        label->SetCaption(HintText);
        const QSize extent = TextExtent(label, HintText);
        // Adds 8 pixels of width and 2 of height around the text.
        const int w = extent.width() + 8, hh = extent.height() + 2;
        // The label's bottom edge sits 3 pixels above the object, mapped from paint-box
        // coordinates to the window's client area.
        const QPoint at = f->PaintBox->mapTo(f->Client(), QPoint(objX, objY - 3 - hh));
        ui::SetBounds(label, at.x(), at.y(), w, hh);
        // Shown only with some text and with the Prompt setting on; the caption is set even when
        // it is hidden.
        SetVisible(label, !HintText.empty() && p_.Own<shell::MapSettings>()->Prompt);
        if (!HintText.empty()) label->raise();
        if (!HintText.empty()) SetStatus(s, HintText);
        // The birth data takes the place under the pointer while the menu item is enabled.
        if (f->GetFromMap && f->GetFromMap->isEnabled() && p_.Svc.TakeGeoMapPlace)
            p_.Svc.TakeGeoMapPlace(f->GeoPanel->Caption(), h.city ? HintText : std::string());
    }
}

void GeoScreen::ShowPlaceOnGeoMap(int latArcmin, int lonArcmin) {
    GeoMapView& v = map_.view;
    // Arc-minutes ×10 give map units.
    const int32_t lon = lonArcmin * 10, lat = latArcmin * 10;
    auto [x, y] = v.Project(lon, lat);
    // The view moves only when the projected point falls outside the drawn area.
    if (x < v.leftMargin || x > v.mapWidth || y < v.topMargin || y > v.mapHeight) {
        // Once: a place nearer a pole than 80° stays at the view's edge.
        v.CentreOn(lon, std::clamp(lat, -kGeoMaxLatitude, kGeoMaxLatitude));
        v.FitScales();
        // Projected again after recentring. A latitude that was clamped lands at the view's edge
        // rather than its centre.
        std::tie(x, y) = v.Project(lon, lat);
    }
    Show();
    if (!p_.Form1) return;
    // The pointer onto the place (where the platform lets a program move it), and a flash of
    // growing squares from a timer: nothing waits.
    Screen().Cursor().SetPos(p_.Form1->PaintBoxToScreen(x, y));
    FlashAt = QPoint(x, y);
    FlashSteps = kFlashSteps;
    UpdateOverlay();
    // The timer is parented to the paint box, so it goes when the paint box goes.
    auto* timer = new QTimer(p_.Form1->PaintBox);
    timer->setInterval(kFlashStepMs);
    QObject::connect(timer, &QTimer::timeout, [this, timer] {
        // Each 100 ms tick shrinks FlashSteps. After ten ticks (one second) the timer stops and
        // deletes itself, and the last update clears the square.
        if (--FlashSteps <= 0) {
            FlashSteps = 0;
            timer->stop();
            timer->deleteLater();
        }
        UpdateOverlay();
    });
    timer->start();
}

bool GeoScreen::OpenCitySizeForHover() {
    return OpenCitySize(p_, atlas_, map_.mapCityIndex);
}

namespace {

// The coastlines read on the start-up's worker while the splash pauses.
struct CoastStartLoad {
    // Holds the worker's read until the InitGeoMap step takes it.
    Preloaded<PreloadedCoast> coast;
};

} // namespace

// The objects owned by the program outlive the lambdas stored below, which capture them by
// reference.
void RegisterGeoScreen(shell::Program& p, Atlas& atlas) {
    GeoMapState& map = p.Own<GeoMapState>();
    GeoScreen& screen = p.Own<GeoScreen>(p, atlas, map);
    shell::Services& svc = p.Svc;
    p.FormClasses.Register("GeoSet", [&p, &map] { return new TGeoSet(p, map); });

    svc.AddStartStep(shell::StartStage::Map, "LoadGeoColors", [&screen] { screen.LoadColors(); });
    // The coastlines are read on the start-up's worker while the splash pauses; a read that
    // had anything to say is read again at the step, where it says it.
    StartLoads& start = p.Own<StartLoads>();
    auto& coast = p.Own<CoastStartLoad>();
    start.Add(
        [&coast](const LoadPlace& at) {
            coast.coast.Run(at, [](ProgramState& s, PreloadedCoast& read) {
                if (OpenCoastFiles(s, read.coast)) read.land = DecodeLandPolygons(s, read.coast);
                // Always reports success; failure to open only leaves land empty.
                return true;
            });
        },
        static_cast<int>(shell::StartStage::Map));
    svc.AddStartStep(shell::StartStage::Map, "InitGeoMap", [&p, &screen, &start, &coast] {
        // Take hands over the worker's read. With none, InitGeoMap reads the files itself.
        screen.InitGeoMap(coast.coast.Take(start, p.s));
    });

    shell::ScreenHandler h;
    h.Draw = [&screen] { screen.RedrawGeoMap(); };
    h.MouseDown = [&screen](MouseButton b, Shift s, int x, int y) { screen.MouseDown(b, s, x, y); };
    h.MouseMove = [&screen](Shift s, int x, int y) { screen.MouseMove(s, x, y); };
    h.MouseUp = [&screen](MouseButton b, Shift s, int x, int y) { screen.MouseUp(b, s, x, y); };
    h.NavKey = [&screen](int key, Shift s) { return screen.NavKey(key, s); };
    h.Pan = [&screen](const std::string& button) { screen.PanButton(button); };
    h.SettingsKey = [&p, &screen](int x, int y) {
        if (p.Form1) screen.PopupMenu(p.Form1->mapToGlobal(QPoint(x, y)));
    };
    h.Background = [&p, &map]() -> uint32_t {
        // In contour mode the background is white; otherwise it is the ocean colour.
        return p.Own<shell::MapSettings>()->Contour ? 0xFFFFFF : map.colors.ocean;
    };
    h.Switch = [&p] {
        if (!p.Form1) return;
        p.Form1->EnterScreen('G', p.Own<shell::MapSettings>()->Contour ? 0xFFFFFF : 0x804000, 10,
                             500);
        p.DrawScreen('G');
    };
    // Every handler for screen "G" is registered under that one key.
    svc.Screens['G'] = h;

    svc.MenuActions["N_GeoLevel"] = [&screen, &map] {
        // Redrawn only when the zoom-out changed the view.
        if (map.view.ZoomOut()) screen.Show();
    };
    svc.MenuActions["N_CitySize"] = [&screen] { screen.OpenCitySizeForHover(); };
    svc.TickDuties["AtlasMapPending"] = [&screen, &atlas] {
        if (!atlas.AtlasMapPending) return;
        // Cleared before showing, so each hand-over is shown once.
        atlas.AtlasMapPending = 0;
        screen.ShowPlaceOnGeoMap(atlas.AtlasMapLat, atlas.AtlasMapLong);
    };
    svc.SaveDuties["GeoColors"] = [&p, &map] { StoreMapColours(p, map); };
}

} // namespace qor::geo
