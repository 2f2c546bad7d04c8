/*
 * Runs the strip screen 'A'. It redraws, drags, pans and zooms the strip, shows the pointer's
 * coordinates and the hovered object's text, and finds a named object on the strip, on the sky
 * sphere (screen 'C') or in the cosmos view (screen 'S'). A found object gets the mouse pointer
 * moved onto it and circles flashed over it. RegisterStripScreen fills the program's screen
 * handlers and menu actions with lambdas that hold a raw StripScreen pointer and references to the
 * program and data, so those must outlive the handlers. StripHitTest fills the view's HoverText,
 * FoundLon and Picked, which the mouse handlers then read. TFind does not search itself: it hands
 * the text to the find timer.
 */
#include "sky/StripScreen.h"

#include "catalogue/DeepSky.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"
#include "sky/CosmosSearch.h"
#include "sky/SkyData.h"
#include "sky/SkyScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace qor {

using namespace ui;

namespace {

// Circles growing about a point for 0.9 s and shrinking away for 0.9 s, drawn over the paint
// box by a transparent layer of their own that goes when they are done: the program goes on
// meanwhile.
class FlashLayer : public QWidget {
public:
    // Covers the whole of `over` and lets the mouse through, and its parent owns it until
    // deleteLater. A tick comes every 100 ms, and the layer deletes itself at tick 18, so it lasts
    // 1.8 s.
    FlashLayer(QWidget* over, QPoint at) : QWidget(over), at_(at) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(over->rect());
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            // Tick 18 is never painted: the layer is deleted instead of updated.
            if (++tick_ >= 18) {
                deleteLater();
                return;
            }
            update();
        });
        timer_.start();
        show();
        raise();
    }
    int Tick() const { return tick_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // ticks 0..8: circles of 5..5 + tick; ticks 9..17: the same taken away again
        const int shown = tick_ < 9 ? tick_ + 1 : 17 - tick_;
        QPainter g(this);
        g.setPen(QColor(255, 255, 0));
        // Tick 3 draws 4 circles of radius 5 to 8, tick 8 draws 9 (5 to 13), tick 9 draws 8 and
        // tick 17 none.
        for (int k = 0; k < shown; ++k) g.drawEllipse(at_, 5 + k, 5 + k);
    }

private:
    QPoint at_;
    QTimer timer_;
    int tick_ = 0;
};

// A double click inside a memo's page.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> run)
        : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            QTimer::singleShot(0, this, [this] { run_(); }); // after the word is selected
        }
        // The event is not consumed, so the memo still selects the word before run_ is called.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> run_;
};

} // namespace

// --- The strip in the program ---------------------------------------------------------------

void StripScreen::Redraw() {
    // Drawing happens only while the strip is the current screen; otherwise the call does nothing.
    if (p.Flags.ScreenMode == 'A') p.DrawScreen('A');
}

void StripScreen::CenterStarAstr(double lon) {
    view.CentreLon = lon;
    Redraw();
}

void StripScreen::ShowCoordinates(int x, int y) {
    if (!p.Form1) return;
    double lon, lat;
    // Turns the pixel back into ecliptic longitude and latitude in radians; the latitude is shown
    // as degrees, minutes and seconds.
    StripInverse(view, x, y, lon, lat);
    p.Form1->GeoPanel->SetCaption(FormatZodiacAbbr(false, lon) + "  " +
                                  FormatDMSAs(1, lat * kRadToArcSec));
}

void StripScreen::StarAstrMouseDown(int x, int y) {
    // A press on an object starts no drag, so the release can act on the object.
    if (StripHitTest(view, p.s, data.Stars, data.Deep, data.Asteroids, x, y) != StripPick::None)
        return;
    view.DragStart = x;
    if (p.Form1) p.Form1->PaintBox->setCursor(Qt::SizeHorCursor);
}

// `kind` is 0 for a left release, 1 for a right release and 2 for a move. Returns true when the
// pointer is over an object.
bool StripScreen::StarAstrMouse(int kind, int x, int y) {
    if (kind == 2) {
        if (view.DragStart >= 0) {
            // The pixel shift over pixels per radian gives the turn in radians: 50 px at 100 px
            // per radian moves the centre by 0.5 rad. A scale of 0 is treated as 1.
            const double scale = StripPixelsPerRadian(view) * view.Zoom;
            view.CentreLon =
                AngleFromMinusPi((x - view.DragStart) / (scale > 0 ? scale : 1) + view.CentreLon);
            // DragStart moves along with the pointer, so each move adds only its own step.
            view.DragStart = x;
            Redraw();
        }
    } else {
        view.DragStart = -1;
        if (p.Form1) p.Form1->PaintBox->unsetCursor();
    }
    ShowCoordinates(x, y);
    // The hit test below may rewrite HoverText, so the old text is kept to see whether the status
    // needs changing.
    const std::string before = view.HoverText;
    const StripPick found = StripHitTest(view, p.s, data.Stars, data.Deep, data.Asteroids, x, y);
    if (found == StripPick::None) {
        // Leaving an object clears the status and redraws only if something was hovered before. A
        // dynamic run redraws on its own, so no redraw happens then.
        if (!before.empty()) {
            SetStatus(p.s, "");
            if (!p.Flags.DinamicRun) Redraw();
        }
        return false;
    }
    if (kind == 0) {
        // A left click on an object zooms fully in and centres on it. The pointer then goes to the
        // box's middle column at the same height, where the object now lies.
        view.Zoom = kStripZoomMax;
        view.CentreLon = view.FoundLon;
        Redraw();
        if (p.Form1) {
            const QPoint at =
                p.Form1->PaintBox->mapToGlobal(QPoint(p.Form1->PaintBox->width() / 2, y));
            Screen().Cursor().SetPos(at);
        }
    } else if (kind == 1) {
        shell::Services& svc = p.Svc;
        // A right click opens the text of the picked object through whichever service is set for
        // its kind.
        if (found == StripPick::Star && svc.IntStarText) svc.IntStarText(view.Picked);
        if (found == StripPick::Deep && svc.IntDeepSkyText) svc.IntDeepSkyText(view.Picked);
        if (found == StripPick::Body && svc.IntPlanetText) svc.IntPlanetText(view.Picked);
    }
    if (view.HoverText != before) {
        SetStatus(p.s, view.HoverText);
        if (!p.Flags.DinamicRun) Redraw();
    }
    return true;
}

void StripScreen::Pan(const std::string& button) {
    // UpPan and DownPan change nothing and so skip the redraw; any other name, even an unknown
    // one, redraws.
    if (button == "RightPan") StarAstrPan(view, -0.1);
    if (button == "LeftPan") StarAstrPan(view, 0.1);
    if (button == "PanIn") StarAstrZoom(view, 1.3);
    if (button == "PanOut") StarAstrZoom(view, 0.7);
    if (button != "UpPan" && button != "DownPan") Redraw();
}

void StripScreen::NotFound(const std::string& name) {
    const std::string text = GetMsgText(p.s, 107, name);
    // Inside a link command the message goes to the status line instead of a modal box.
    if (p.Flags.LinkCommand)
        SetStatus(p.s, text);
    else
        Screen().Dlg().Message(MsgKind::Information, text, MsgButtons::Ok);
}

bool StripScreen::FindOnStarAstr(const std::string& name) {
    const FoundObject f = FindStripObject(p.s, data.Stars, data.Deep, data.Asteroids, name);
    double lon = 0, lat = 0;
    switch (f.kind) {
    case FoundKind::Body:
        lon = p.s.Bodies[f.index][kBodyLon];
        lat = p.s.Bodies[f.index][kBodyLat];
        break;
    case FoundKind::Deep:
        lon = data.Deep.DeepObjs[f.index].Lon;
        lat = data.Deep.DeepObjs[f.index].Lat;
        break;
    case FoundKind::Star:
        lon = data.Stars.StarLon[f.index];
        lat = data.Stars.StarLat[f.index];
        break;
    case FoundKind::Asteroid:
        lon = data.Asteroids.AstCatalogue[f.index].Lon;
        lat = data.Asteroids.AstCatalogue[f.index].Lat;
        break;
    case FoundKind::None:
        NotFound(name);
        return false;
    }
    // Centring redraws first, so the pointer lands on the object's new place in the middle column
    // view.cx.
    CenterStarAstr(lon);
    PointAtScreenXY(view.cx, StripY(view, lat));
    return true;
}

bool StripScreen::FindOnSky(const std::string& name) {
    SkySphere* sphere = data.Sphere.get();
    // Without a sphere the search fails silently, with no message.
    if (!sphere) return false;
    const FoundObject f = FindSkyObject(p.s, data.Stars, data.Deep, name);
    const int system = sphere->SkySystem;
    double lon = 0, lat = 0;
    switch (f.kind) {
    case FoundKind::Body:
        SkyBodyCoord(p.s, system, f.index, lon, lat);
        break;
    case FoundKind::Deep:
        // In the horizontal system, star and deep-sky places need the horizon coordinates computed
        // first.
        if (system == kSkyHorizontal) SkyEnsureHorizon(sphere->view, p.s, data.Stars, data.Deep);
        SkyDeepCoord(data.Deep, system, f.index, lon, lat);
        break;
    case FoundKind::Star:
        if (system == kSkyHorizontal) SkyEnsureHorizon(sphere->view, p.s, data.Stars, data.Deep);
        SkyStarCoord(data.Stars, system, f.index, lon, lat);
        break;
    default:
        NotFound(name);
        return false;
    }
    SkyView& v = sphere->view;
    v.CentreLon = Angle0To2Pi(lon);
    // The view turns to the object: longitude normalised to 0..2π, tilt limited to ±π/2. The
    // redraw comes before projecting, so the projected point matches what is drawn.
    v.Tilt = std::clamp(lat, -kPi / 2, kPi / 2);
    sphere->RedrawSkyIfShown();
    const SkyPoint at = SkyProject(v, SkyRelativeLon(v, system, lon), lat);
    PointAtScreenXY(at.X, at.Y);
    return true;
}

bool StripScreen::FindOnCosmos(const std::string& name) {
    CosmosSky* sky = data.CosmosView.get();
    if (!sky) return false;
    CosmosBodies& b = data.Cosmos;
    const CosmosTarget target = FindCosmosObject(p.s, b, data.Stars, data.Deep, name);
    if (target.kind == CosmosTargetKind::None) {
        NotFound(name);
        return false;
    }
    // The aim draws on screen 'S', so that screen becomes the current one first.
    if (p.Flags.ScreenMode != 'S' && p.Form1) p.Form1->SwitchScreen('S');
    // The passes run to their end before anything else: a search or a recompute that arrives
    // meanwhile waits.
    const AimOutcome aim = AimCosmosAt(p.s, sky->view, b, data.Stars, data.Deep, target,
                                       [this] { p.DrawScreen('S'); });
    // Clears whatever the passes left on the status line.
    SetStatus(p.s, "");
    if (!aim.found) {
        NotFound(name);
        return false;
    }
    const double x = aim.x, y = aim.y;
    PointAtScreenXY(static_cast<int>(std::lround(x)) + 1, static_cast<int>(std::lround(y)) + 1);
    return true;
}

void StripScreen::PointAtScreenXY(int x, int y) {
    // The point is stored even when there is no main form to move the pointer on.
    PointedX = x;
    PointedY = y;
    if (!p.Form1) return;
    QWidget* box = p.Form1->PaintBox;
    Screen().Cursor().SetPos(box->mapToGlobal(QPoint(x, y)));
    // Not kept: the layer belongs to the paint box and deletes itself.
    new FlashLayer(box, QPoint(x, y));
}

// --- Search window ----------------------------------------------------------------------------

TFind::TFind(shell::Program& p) : TForm("Find"), p_(p) {
    SetCaption("Найти объект:"_cp);
    SetBorderStyle(BorderStyle::Single);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("search_of_object.html");
    SetStoresSettings(true);
    SetBounds(300, 200, 220, 260);
    // the list and the button's panel span the window, which is as wide as its title
    Memo = Add<TMemo>("Memo", {0, 0, width(), 216});
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Sample names in the program's language, one per line.
    if (p.s.EnglishMode)
        Memo->SetLines({"Jupiter", "Io", "Antares"});
    else
        Memo->SetLines({"Юпитер"_cp, "Ио"_cp, "Антарес"_cp});
    Panel1 = Add<TPanel>("Panel1", {0, 216, width(), 44});
    Button1 = Add<TButton>("Button1", {(width() - 100) / 2, 8, 100, 28}, Panel1);
    Button1->SetCaption("Найти"_cp);
    Button1->OnClick = [this] { Button1Click(); };
    // The filter watches the viewport, which is what receives a plain text edit's mouse events,
    // and the memo owns it.
    Memo->viewport()->installEventFilter(new DoubleClickFilter(Memo, [this] { MemoDblClick(); }));
}

void TFind::FindObject(const std::string& text) {
    // The text is queued for the find timer, which fires after 500 ms. Without Tech nothing is
    // queued, and the window still closes.
    if (p_.Tech) {
        p_.Tech->Clocks.FindName = SearchText(text);
        p_.Tech->Clocks.FindTimer->SetInterval(500);
        p_.Tech->Clocks.FindTimer->SetEnabled(true);
    }
    Close();
}

void TFind::Button1Click() {
    // The whole line of the caret.
    const std::string line = SearchLine(Memo->Lines(), Memo->textCursor().blockNumber());
    // A blank caret line gets message 133 instead of a search.
    if (Trim(line).empty()) {
        Screen().Dlg().Message(MsgKind::Information, GetMsgText(p_.s, 133, ""), MsgButtons::Ok);
        return;
    }
    FindObject(line);
}

void TFind::MemoDblClick() {
    const std::string word = FromQLossy(Memo->textCursor().selectedText());
    if (!Trim(word).empty()) FindObject(word);
}

// --- Registration -----------------------------------------------------------------------------

std::shared_ptr<StripScreen> RegisterStripScreen(shell::Program& p, SkyData& data) {
    // Every handler below uses `self`, so the returned pointer has to be kept alive while they can
    // be called.
    auto strip = std::make_shared<StripScreen>(p, data);
    StripScreen* self = strip.get();
    p.FormClasses.Register("Find", [&p] { return new TFind(p); });
    shell::ScreenHandler& screen = p.Svc.Screens['A'];
    screen.Switch = [&p] {
        if (!p.Form1) return;
        p.Form1->EnterScreen('A', 0xFFFFFF, 100, 0);
        if (p.Tech) p.Tech->RefreshAll();
    };
    // After a recompute the asteroid places are worked out again for the strip.
    screen.Recomputed = [&p, &data] { CalcCatalogueAsteroids(p.s, p.GeneralOpt, data.Asteroids); };
    screen.Draw = [&p, self] {
        if (!p.BufBitmap) return;
        // The N54 item's check decides whether every name is drawn.
        if (p.Form1 && p.Form1->N54) self->view.AllNames = p.Form1->N54->Checked();
        StripInputs in{p.s,           self->data.Stars, self->data.Deep, self->data.Asteroids,
                       p.Flags.Ready, &p.Font};
        // Called when the strip would draw too many stars: a status message and a sound.
        RedrawStarAstr(self->view, in, *p.BufBitmap, [&p] {
            SetStatus(p.s, "Too many stars on screen");
            PlayDing(p.s);
        });
    };
    screen.MouseDown = [self](MouseButton b, Shift, int x, int y) {
        if (b == MouseButton::Left) self->StarAstrMouseDown(x, y);
    };
    screen.MouseMove = [self](Shift, int x, int y) { self->StarAstrMouse(2, x, y); };
    screen.MouseUp = [&p, self](MouseButton b, Shift, int x, int y) {
        if (b != MouseButton::Left && b != MouseButton::Right) return;
        // A left release counts as kind 0 and a right release as kind 1. A right release away from
        // any object opens the strip menu, with N53 and N54 enabled only at full zoom.
        const bool found = self->StarAstrMouse(b == MouseButton::Left ? 0 : 1, x, y);
        if (!found && b == MouseButton::Right && p.Form1) {
            const bool full = self->view.Zoom >= kStripZoomMax;
            for (TMenuItem* m : {p.Form1->N53, p.Form1->N54})
                if (m) m->setEnabled(full);
            const QPoint at = p.Form1->PaintBox->mapToGlobal(QPoint(x, y));
            p.Form1->StarAstrMenu->Popup(at.x(), at.y());
        }
    };
    screen.Pan = [self](const std::string& button) { self->Pan(button); };
    screen.Find = [self](const std::string& name) { self->FindOnStarAstr(name); };
    p.Svc.MenuActions["N53"] = [self] {
        // N53 returns the strip to zoom 1.
        self->view.Zoom = 1;
        self->Redraw();
    };
    // Searches on the sky sphere and in the cosmos view are handled here too.
    p.Svc.Screens['C'].Find = [self](const std::string& name) { self->FindOnSky(name); };
    p.Svc.Screens['S'].Find = [self](const std::string& name) { self->FindOnCosmos(name); };
    return strip;
}

} // namespace qor
