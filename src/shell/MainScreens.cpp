// The main window's controls, screens, keys, pan and zoom buttons, mouse dispatch and layout
// (the menus and tool buttons: MainMenu.cpp; the export of the screen: MainExport.cpp).
#include "shell/ClipForm.h"
#include "shell/CommLink.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/ShellWindows.h"
#include "shell/Tech.h"

#include "core/Aspects.h"
#include "core/ChartRecords.h"
#include "core/Files.h"
#include "core/Stepping.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace qor::shell {

using namespace ui;

namespace {

// Keys without Shift, Ctrl or Alt and the item or button each runs.
struct KeyRow {
    int key;
    const char* item;
};
// Looked up by RunMainKey only when none of Ctrl, Alt or Shift is held, and only after the fixed
// combinations. The first row whose key matches runs its item through RunItem, just as a click
// would, so the item is also recorded as the last one used. For example, R runs "Ncosmos", whose
// table action switches to screen 'S'.
const KeyRow kPlainKeys[] = {
    {'A', "Nsky"},
    {'B', "TextButton"},
    {'C', "HelpButton"},
    {'D', "DynButton"},
    {'E', "SetupButton"},
    {'F', "N66"},
    {'G', "N74"},
    {'H', "MiscButton"},
    {'J', "N84"},
    {'K', "N76"},
    {'L', "DataButton"},
    {'N', "TableButton"},
    {'P', "N68"},
    {'R', "Ncosmos"},
    {'U', "Ngeo"},
    {'V', "N65"},
    {'W', "PosButton"},
    {'X', "RealTime"},
    {'Y', "Nnatal"},
    {'Z', "N77"},
    {vk::Space, "Nvoid"},
    {vk::OemSemicolon, "N75"},
    {vk::OemOpenBracket, "HistButton"},
    {vk::OemComma, "DBaseButton"},
    {vk::OemQuote, "ScreenButton"},
};

// BuildMainControls wires each panel it finds under these names, and a name with no panel is
// skipped. The name itself is what the current screen's Pan handler receives, so each screen
// decides what every button does.
const char* const kPanNames[] = {"LeftPan", "RightPan", "UpPan", "DownPan", "PanIn", "PanOut"};

// Records the buttons and menu items the user releases the mouse on, in every window, as the
// last item used (what a script's "Wait" waits for).
class UseRecorder : public QObject {
public:
    // The parent owns the filter, so Qt deletes it together with the main window.
    UseRecorder(QObject* parent, std::function<void(const std::string&)> record)
        : QObject(parent), record_(std::move(record)) {}

protected:
    // The filter is installed on the whole application, so it sees events for every object. It
    // always returns false, so recording never keeps a release from reaching its target.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return false;
        if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
            // The release must land inside the enabled button, so a press dragged off the button
            // before release is not recorded. Unnamed buttons are ignored.
            if (b->isEnabled() && b->rect().contains(m->position().toPoint()) &&
                !b->objectName().isEmpty())
                record_(b->objectName().toStdString());
        } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
            // For a menu, the item recorded is the action under the release point; disabled and
            // unnamed actions are skipped.
            if (QAction* a = menu->actionAt(m->position().toPoint());
                a && a->isEnabled() && !a->objectName().isEmpty())
                record_(a->objectName().toStdString());
        }
        return false;
    }

private:
    std::function<void(const std::string&)> record_;
};

} // namespace

// --- Building -------------------------------------------------------------------------------

void TForm1::BuildMainControls() {
    // BuildItems must run first, because every Find below looks up items it creates.
    BuildItems();
    GetFromMap = Find<TMenuItem>("GetFromMap");
    // "GetFromMap" starts disabled, and its own action disables it again after use.
    if (GetFromMap) GetFromMap->setEnabled(false);
    if (auto* table = Find<TMenuItem>("NTablAsp")) ChartMenu->setDefaultAction(table);
    N54 = Find<TMenuItem>("N54");
    // Binds each member to its item by name. A name that is not found leaves the member null, so
    // code using these members has to check for null.
    const std::pair<TMenuItem**, const char*> screenItems[] = {{&N_Return, "N_Return"},
                                                               {&N_Orbites, "N_Orbites"},
                                                               {&N13, "N13"},
                                                               {&N53, "N53"},
                                                               {&N_GeoLevel, "N_GeoLevel"},
                                                               {&NPlnName, "NPlnName"},
                                                               {&Vel, "Vel"},
                                                               {&NTablAsp, "NTablAsp"},
                                                               {&NAstroData, "NAstroData"},
                                                               {&Npicture, "Npicture"},
                                                               {&MoonMovie, "MoonMovie"},
                                                               {&N56, "N56"},
                                                               {&N100, "N100"},
                                                               {&N101, "N101"},
                                                               {&N102, "N102"},
                                                               {&N103, "N103"}};
    for (const auto& [member, name] : screenItems) *member = Find<TMenuItem>(name);
    // a1 to a9 land at indices 1 to 9; index 0 is left untouched.
    for (int k = 1; k <= 9; ++k)
        AspectItems[static_cast<std::size_t>(k)] = Find<TMenuItem>("a" + std::to_string(k));
    // The check mark of N54 is the setting the stars screen reads, and it starts checked.
    if (N54) {
        N54->setCheckable(true);
        N54->SetChecked(true);
    }

    PanTimer = Add<TTimer>("PanTimer");
    // A held pan button gets one immediate step in PanPress, then one step about every 10 ms.
    PanTimer->SetInterval(10);
    PanTimer->OnTimer = [this] {
        // Re-checks PanHeld, so a tick that fires after release does nothing.
        if (PanHeld) PanStep(HeldPan);
    };
    for (const char* pan : kPanNames)
        if (auto* panel = Find<TPanel>(pan)) {
            const std::string name = pan;
            panel->OnMouseDown = [this, name](MouseButton, Shift, int, int) { PanPress(name); };
            panel->OnMouseUp = [this](MouseButton, Shift, int, int) { PanRelease(); };
        }
    PrecessPanel->OnMouseDown = [this](MouseButton, Shift, int, int) { PrecessBtnClick(); };
    PrecessPanel->OnMouseMove = [this](Shift, int, int) { PrecessPanelMouseMove(); };
    // Recorded as "Label1" so a script can wait for it, then toggles real-time mode.
    Label1->OnMouseDown = [this](MouseButton, Shift, int, int) {
        MItemClick("Label1");
        ToggleRealTime();
    };
    GeoNameLabel->OnMouseDown = [this](MouseButton, Shift, int, int) {
        SetVisible(GeoNameLabel, false);
    };
    GeoNameLabel->OnMouseMove = [this](Shift, int x, int y) {
        if (!(y < 8 && GeoNameLabel->height() - x < 8)) SetVisible(GeoNameLabel, false);
    };

    PaintBox->OnPaint = [this](QPainter& painter) { PaintBoxPaint(painter); };
    PaintBox->OnMouseDown = [this](MouseButton b, Shift sh, int x, int y) {
        PaintBoxMouseDown(b, sh, x, y);
    };
    PaintBox->OnMouseMove = [this](Shift sh, int x, int y) { PaintBoxMouseMove(sh, x, y); };
    // a hover hint belongs to the spot under the pointer: gone when the pointer leaves
    PaintBox->OnMouseLeave = [this] { SetVisible(GeoNameLabel, false); };
    PaintBox->OnMouseUp = [this](MouseButton b, Shift sh, int x, int y) {
        PaintBoxMouseUp(b, sh, x, y);
    };
    PaintBox->OnDblClick = [this] {
        const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
        if (screen && screen->DblClick) screen->DblClick();
    };
    // Tracking makes MouseMove arrive with no button held. The floating tool panel and the hover
    // hints depend on this.
    PaintBox->setMouseTracking(true);
    // A press held on a screen ends when the program loses the mouse (no release comes).
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                         // Only the program becoming inactive ends a held press; becoming active
                         // again does nothing.
                         if (state == Qt::ApplicationActive) return;
                         const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
                         if (screen && screen->MouseLost) screen->MouseLost();
                     });

    OnKeyDown = [this](int& key, Shift sh) { FormKeyDown(key, sh); };
    OnResize = [this] { FormResize(); };
    // Runs on every change of the general settings. FollowToolPanelSetting returns early unless
    // the floating flag actually changed.
    toolPanelListener_ =
        p_.Own<GeneralSettings>().Changed.Listen([this] { FollowToolPanelSetting(); });
    RealTimer->OnTimer = [this] { RealTimerTimer(); };
    RealTimer->SetEnabled(true);
    PaintTimer->OnTimer = [this] { PaintTimerTimer(); };
    MainClockTick = [this] { MainClockTickRun(); };

    Link = std::make_unique<CommLink>(p_);
    // Registers a factory under the name "ClipForm", so the window is created only when it is
    // first asked for.
    p_.FormClasses.Register("ClipForm", [] { return new TClipForm; });
    // On a desktop the glides move the real pointer (where the platform lets a program).
    if (QGuiApplication::platformName() != "offscreen") Screen().Cursor().MoveReal = true;
    // Every recorded release goes to MItemClick, which only stores the name in LastMenuItem.
    qApp->installEventFilter(
        new UseRecorder(this, [this](const std::string& name) { MItemClick(name); }));
}

// --- Screens --------------------------------------------------------------------------------

void TForm1::SwitchScreen(char mode) {
    // The empty screen has no subsystem and is handled here: a grey background and a repaint.
    // RedrawScreen likewise only repaints for 'V'.
    if (mode == 'V') {
        p_.Flags.ScreenMode = 'V';
        SetColor(0xC0C0C0);
        PaintBox->update();
        return;
    }
    // Other modes go to their screen's Switch. An unknown mode, or a screen without Switch, does
    // nothing and leaves ScreenMode unchanged.
    if (const ScreenHandler* h = p_.Svc.ScreenOf(mode); h && h->Switch) h->Switch();
}

void TForm1::BlankScreen(uint32_t bgr, int ms) {
    // The mode becomes ' ' before the pause, so during Delay no previous screen is current any
    // more.
    p_.Flags.ScreenMode = ' ';
    if (p_.BufBitmap) ClearBuffer(*p_.BufBitmap, Colour(bgr));
    SetColor(bgr);
    PaintBox->update();
    Delay(p_.s, ms);
}

// The new mode becomes current only after BlankScreen's pause. For example, EnterScreen('G', bgr,
// 300, ctx) shows the blank colour for 300 ms, then makes 'G' current.
void TForm1::EnterScreen(char mode, uint32_t bgr, int ms, int helpContext) {
    BlankScreen(bgr, ms);
    p_.Flags.ScreenMode = mode;
    HelpContext = helpContext;
}

void TForm1::RedrawNatal() {
    p_.DrawScreen('W');
}

void TForm1::RedrawScreen() {
    const char mode = p_.Flags.ScreenMode;
    if (mode == 'V')
        PaintBox->update();
    else
        p_.DrawScreen(mode);
}

// Modes without a topic, such as 'V' or the blank ' ', give an empty topic.
std::string TForm1::HelpTopicOfScreen(char mode) {
    switch (mode) {
    case 'W':
        return "natal_chart.html";
    case 'S':
        return "cosmos.html";
    case 'C':
        return "celestial_sphere.html";
    case 'G':
        return "geographical_map.html";
    case 'A':
        return "stars_and_asteroids.html";
    case 'M':
        return "movement_of_planets.html";
    default:
        return {};
    }
}

void TForm1::ShowScreenHelp() {
    if (p_.Tech) p_.Tech->Help.ShowHelpTopic(HelpTopicOfScreen(p_.Flags.ScreenMode));
}

// --- Keys -----------------------------------------------------------------------------------

void TForm1::FormKeyDown(int& key, Shift shift) {
    // a key the main window acts on goes no further: the focused button must not run too
    if (RunMainKey(key, shift)) key = 0;
}

bool TForm1::RunMainKey(int key, Shift shift) {
    AstroDat& s = p_.s;
    // A modifier key pressed alone returns false, so it passes on untouched.
    if (key == vk::ShiftKey || key == vk::Control || key == vk::Menu) return false;
    // This guards against reentry. While one key runs, any key arriving through a nested event
    // loop (Delay or a modal dialog) is refused. The Reenable destructor turns keys back on at
    // every return.
    if (!KeysEnabled) return false;
    KeysEnabled = false;
    struct Reenable {
        bool& on;
        ~Reenable() { on = true; }
    } reenable{KeysEnabled};
    const bool ctrl = shift & ssCtrl, alt = shift & ssAlt, sh = shift & ssShift;
    const char mode = p_.Flags.ScreenMode;

    // Escape closes the first visible window other than the main one, in Forms() order. It counts
    // as handled even when there is no such window.
    if (key == vk::Escape) {
        for (TForm* w : Screen().Forms())
            if (w->isVisible() && w->Name() != "Form1") {
                w->Close();
                break;
            }
        return true;
    }
    if (ctrl && alt && key == 'S') {
        ShowDayInfo(p_);
        return true;
    }
    if (key == vk::F1) {
        ShowScreenHelp();
        return true;
    }
    if (key == vk::F12) {
        // The centre of the window, moved down by the PaintBox's top so that it falls on the
        // drawing area.
        const QPoint centre(width() / 2, height() / 2 + PaintBox->y());
        const ScreenHandler* screen = p_.Svc.ScreenOf(mode);
        // The screen's own SettingsKey takes priority; the per-mode windows or menus below are
        // only fallbacks.
        if (screen && screen->SettingsKey) {
            screen->SettingsKey(centre.x(), centre.y());
        } else if (mode == 'W') {
            OpenToolWindow("KartForm");
        } else if (mode == 'C') {
            OpenToolWindow("sky");
        } else if (mode == 'G' || mode == 'S') {
            const QPoint at = mapToGlobal(centre);
            (mode == 'G' ? GeoMenu : OrbitesMenu)->Popup(at.x(), at.y());
        }
        return true;
    }
    if (ctrl && !alt && key == 'T') {
        if (p_.Tech) p_.Tech->show();
        return true;
    }
    if (ctrl && !alt && key == 'Z') {
        RestoreAppliedBirthData(p_);
        return true;
    }
    if (alt && !ctrl && key == 'M') {
        OpenToolWindow("mStar");
        return true;
    }
    if (alt && !ctrl && key == 'F') {
        auto* ed = Screen().Ensure("FontEd");
        // Fonts are refreshed only when the editor closes with OK.
        if (ed && ed->ShowModal() == mrOk && p_.Tech) p_.Tech->RefreshAll();
        return true;
    }
    if (alt && !ctrl && key == 'G') {
        CalcChart(s, p_.ChartOpt, p_.GeneralOpt, 0);
        RedrawNatal();
        return true;
    }
    if (alt && !ctrl && key == 'P') {
        // StarsRecalc is set only for the duration of RefreshAll, under a wait cursor.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        p_.Flags.StarsRecalc = true;
        if (p_.Tech) p_.Tech->RefreshAll();
        p_.Flags.StarsRecalc = false;
        QGuiApplication::restoreOverrideCursor();
        return true;
    }
    if (ctrl && !alt && key == 'C') {
        RunItem("N80");
        return true;
    }
    // Shift alone also bypasses the plain keys, and such a key falls through to the screen.
    if (!ctrl && !alt && !sh)
        for (const KeyRow& row : kPlainKeys)
            if (row.key == key) {
                RunItem(row.item);
                return true;
            }
    const ScreenHandler* screen = p_.Svc.ScreenOf(mode);
    // Whatever remains goes to the screen's NavKey. A false result lets the key continue to the
    // focused control.
    return screen && screen->NavKey && screen->NavKey(key, shift);
}

// --- Pan and zoom buttons -------------------------------------------------------------------

void TForm1::PanPress(const std::string& button) {
    // The pan button's name is recorded as the last item used, the same way a click is.
    MItemClick(button);
    PanHeld = true;
    HeldPan = button;
    PanStep(button);
    PanTimer->SetEnabled(true);
}

void TForm1::PanRelease() {
    PanHeld = false;
    // Stopping the timer and clearing PanHeld together make sure no further step runs.
    PanTimer->SetEnabled(false);
}

void TForm1::PanStep(const std::string& button) {
    const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
    if (screen && screen->Pan) screen->Pan(button);
}

// --- Mouse ----------------------------------------------------------------------------------

QPoint TForm1::PaintBoxToScreen(int x, int y) const {
    return PaintBox->mapToGlobal(QPoint(x, y));
}

void TForm1::PaintBoxMouseDown(MouseButton b, Shift shift, int x, int y) {
    const char mode = p_.Flags.ScreenMode;
    // Only a left press on the geographic map starts a drag.
    if (mode == 'G' && b == MouseButton::Left) GeoDragging = true;
    PaintBoxButtonDown = true;
    const ScreenHandler* screen = p_.Svc.ScreenOf(mode);
    if (screen && screen->MouseDown) screen->MouseDown(b, shift, x, y);
}

void TForm1::PaintBoxMouseMove(Shift shift, int x, int y) {
    // With a floating tool panel and no button held, the panel is shown only while the pointer is
    // within 27 pixels of the top.
    if (p_.Own<GeneralSettings>()->ToolPanelFloating && !(shift & (ssLeft | ssRight | ssMiddle)))
        SetVisible(ToolPanel, y <= 27);
    const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
    if (screen && screen->MouseMove) screen->MouseMove(shift, x, y);
}

void TForm1::PaintBoxMouseUp(MouseButton b, Shift shift, int x, int y) {
    const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
    if (screen && screen->MouseUp) screen->MouseUp(b, shift, x, y);
    // a press begun on another screen (the screen changed meanwhile) ends too
    for (const auto& [mode, other] : p_.Svc.Screens)
        if (mode != p_.Flags.ScreenMode && other.MouseLost) other.MouseLost();
    // Both flags are cleared after every handler has run, whichever screen received the press.
    GeoDragging = false;
    PaintBoxButtonDown = false;
}

// --- Layout ---------------------------------------------------------------------------------

void TForm1::FollowToolPanelSetting() {
    const bool floating = p_.Own<GeneralSettings>()->ToolPanelFloating;
    // Skips the relayout when the flag has not changed, since every change of the general settings
    // lands here.
    if (floating == ToolPanelFloating) return;
    ToolPanelFloating = floating;
    ToolPanel->setVisible(!floating);
    if (OnResize) OnResize();
}

void TForm1::FormResize(bool showSize) {
    // Does nothing until the window has started and the program is ready.
    if (!Started || !p_.Flags.Ready) return;
    ProgramState& s = p_.s;
    const int cw = Client()->width(), ch = Client()->height();
    // The tool panel is the client width minus 8, but never below 16. For example, 800 gives 792,
    // and 10 gives 16.
    ToolPanel->resize(std::max(cw - 8, 16), ToolPanel->height());
    const int top = ToolPanel->isVisible() ? ToolPanel->height() : 0;
    // The drawing area starts below the tool panel only while the panel is visible, and each side
    // is at least 16 pixels.
    ui::SetBounds(PaintBox, 0, top, std::max(cw, 16), std::max(ch - top, 16));
    // The geographic panel keeps its x and size but stays 4 pixels above the client's bottom.
    ui::SetBounds(GeoPanel, GeoPanel->x(), ch - GeoPanel->height() - 4, GeoPanel->width(),
                  GeoPanel->height());
    PlacePanButtons();
    if (p_.BufBitmap) {
        p_.BufBitmap->Resize(PaintBox->width(), PaintBox->height());
        ScrLeft = 0;
        ScrTop = 0;
        // For example, a buffer 800 pixels wide gives ScrWidth 795.
        ScrWidth = p_.BufBitmap->Width() - 5;
        ScrHeight = p_.BufBitmap->Height();
    }
    if (showSize)
        SetStatus(s, std::to_string(PaintBox->width()) + "x" + std::to_string(PaintBox->height()));
    // The timer is enabled so the resized buffer gets painted.
    PaintTimer->SetEnabled(true);
}

} // namespace qor::shell
