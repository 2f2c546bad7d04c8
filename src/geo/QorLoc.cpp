/*
 * Builds and runs the own-place window: five fields for the home place, a frame with the
 * computer's clock that is refreshed once a second while the window is shown, and up to three
 * warnings. Latitude, longitude and dT are overtype fields that share one caret counter. Each
 * field keeps its last good value in accepted_; entering a valid value, leaving it or showing the
 * window updates that value, and FieldExit puts it back when a value is refused. The timer,
 * FormShow, UserLocationLines and the start-up's zone check all go through CheckComputerZone.
 * LogUserLocation writes to the start log only when the window already exists.
 */
#include "geo/QorLoc.h"

#include "core/Formats.h"
#include "core/Text.h"
#include "geo/AtlasWindow.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/OvertypeEdit.h"

#include <QTimer>

namespace qor::geo {

using namespace ui;

namespace {
// The warning panel's background while the home dT and the computer's zone disagree.
constexpr uint32_t kWarningColor = 0xFFFFFF;
}

TQorLoc::TQorLoc(shell::Program& p) : TForm("QorLoc"), p_(p) {
    SetCaption("Установите Ваше местоположение и временную зону"_cp);
    SetToolWindow(true);
    SetHelpTopic("your_location.html");
    SetBorderStyle(BorderStyle::Single);
    SetStoresSettings(true);
    SetBounds(200, 120, 440, 392);
    // The frames, the warnings and the buttons span the window, which is as wide as its title.
    const int w = width();

    // A label given a parent goes into that frame instead of the window itself.
    auto label = [this](const char* name, const std::string& caption, QRect r,
                        QWidget* parent = nullptr) {
        auto* l = Add<TLabel>(name, r, parent);
        l->SetCaption(caption);
        return l;
    };
    auto edit = [this](const char* name, const std::string& text, QRect r) {
        auto* e = Add<TEdit>(name, r);
        e->SetText(text);
        return e;
    };
    Label1 = label("Label1", "Город"_cp, {10, 14, 70, 16});
    astCity = edit("astCity", Lang(p_.s, "Москва"_cp, "Moscow"), {86, 10, 200, 22});
    Label2 = label("Label2", "Страна"_cp, {10, 42, 70, 16});
    astCountry =
        edit("astCountry", Lang(p_.s, "Россия"_cp, "Russian Federation"), {86, 38, 200, 22});
    Label3 = label("Label3", "Широта"_cp, {10, 70, 70, 16});
    astLat = edit("astLat", "55°45'N"_cp, {86, 66, 80, 22});
    Label4 = label("Label4", "Долгота"_cp, {180, 70, 60, 16});
    astLong = edit("astLong", "037°35'E"_cp, {248, 66, 86, 22});
    Label5 = label("Label5", "dT"_cp, {10, 98, 70, 16});
    astdT = edit("astdT", "+03:00", {86, 94, 64, 22});

    GroupBox1 = Add<TGroupBox>("GroupBox1", {10, 126, w - 20, 116});
    GroupBox1->SetCaption(" Компьютер "_cp);
    Label6 = label("Label6", "Местное время"_cp, {10, 24, 130, 16}, GroupBox1);
    Label10 = label("Label10", "", {150, 24, 180, 16}, GroupBox1);
    Label7 = label("Label7", "UTC", {10, 46, 130, 16}, GroupBox1);
    Label13 = label("Label13", "", {150, 46, 180, 16}, GroupBox1);
    Label8 = label("Label8", "Часовой пояс"_cp, {10, 68, 130, 16}, GroupBox1);
    Label11 = label("Label11", "", {150, 68, 180, 16}, GroupBox1);
    Label9 = label("Label9", "Летнее время"_cp, {10, 90, 130, 16}, GroupBox1);
    Label12 = label("Label12", "", {150, 90, 180, 16}, GroupBox1);
    // The four value labels use a monospaced family, in which every digit takes the same width.
    for (TLabel* l : {Label10, Label11, Label12, Label13}) {
        QFont mono = l->font();
        mono.setFamily("DejaVu Sans Mono");
        l->setFont(mono);
    }

    Panel1 = Add<TPanel>("Panel1", {10, 250, w - 20, 68});
    Panel1->setFrameShape(QFrame::Panel);
    // The warnings take their message texts when they are shown.
    ErrTLabel = label("ErrTLabel", "", {8, 4, w - 36, 18}, Panel1);
    ErrFLabel = label("ErrFLabel", "", {8, 24, w - 36, 18}, Panel1);
    ErrCLabel = label("ErrCLabel", "", {8, 44, w - 36, 18}, Panel1);
    // With AutoSize off, each warning keeps the full panel width whatever its message; each stays
    // hidden until CheckComputerZone finds a reason to show it.
    for (TLabel* l : {ErrTLabel, ErrFLabel, ErrCLabel}) {
        l->AutoSize = false;
        l->resize(w - 36, 18);
        l->hide();
    }

    TimeCheckBox = Add<TCheckBox>("TimeCheckBox", {10, 326, w - 20, 20});
    TimeCheckBox->SetCaption("Проверять временную зону при запуске QOR"_cp);
    TimeCheckBox->SetChecked(true);
    Button1 = Add<TButton>("Button1", {10, 354, 100, 28});
    Button1->SetCaption("Атлас"_cp);
    Button2 = Add<TButton>("Button2", {w - 220, 354, 100, 28});
    Button2->SetCaption("Помощь"_cp);
    Button3 = Add<TButton>("Button3", {w - 110, 354, 100, 28});
    Button3->SetCaption("ОК"_cp);
    // Enabled only from FormShow until the window closes, when it calls CheckComputerZone once a
    // second.
    Timer1 = Add<TTimer>("Timer1");
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Close(); };
    Timer1->OnTimer = [this] { CheckComputerZone(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction&) { Timer1->SetEnabled(false); };

    for (TEdit* e : {astLat, astLong, astdT}) {
        accepted_[e] = e->Text();
        ui::MakeOvertypeField(e, ShapeOf(e), caret_);
        // Keeps the handler already on the field and runs it after recording: a valid text set
        // while the field was not being edited (by the settings or by TakePlace) becomes the
        // fallback.
        e->OnEnter = [this, e, toStart = e->OnEnter] {
            if (CheckField(ShapeOf(e), e->Text()).ok) accepted_[e] = e->Text();
            toStart();
        };
        e->OnExit = [this, e] { FieldExit(e); };
    }
    // The field separator of the chart records never enters the place's names.
    for (TEdit* e : {astCity, astCountry})
        e->OnKeyPress = [](char& ch) {
            if (ch == ';') ch = ',';
        };
    p_.Own<shell::OwnPlaceSettings>().Bind(*this);
}

// Only the three checked fields come here; any edit other than astLat and astLong counts as the
// zone.
FieldShape TQorLoc::ShapeOf(const TEdit* e) const {
    if (e == astLat) return FieldShape::Latitude;
    if (e == astLong) return FieldShape::Longitude;
    return FieldShape::Zone;
}

void TQorLoc::TakePlace(const shell::PlaceTexts& place) {
    if (!isVisible()) return;
    astCity->SetText(place.City);
    astCountry->SetText(place.Country);
    astLat->SetText(place.Lat);
    astLong->SetText(place.Long);
    if (!place.Zone.empty()) astdT->SetText(place.Zone);
}

void TQorLoc::PlaceCaret(TEdit* e) {
    caret_ = 1;
    e->setCursorPosition(0);
}

// A good value is stored in the form CheckField returns, and that form becomes the field's
// fallback.
bool TQorLoc::FieldExit(TEdit* e) {
    const FieldCheck c = CheckField(ShapeOf(e), e->Text());
    if (c.ok) {
        if (c.text != e->Text()) e->SetText(c.text);
        accepted_[e] = e->Text();
        PlaceCaret(e);
        return true;
    }
    const char* ru = e == astLat ? "Широта" : e == astLong ? "Долгота" : "dT";
    const char* en = e == astLat ? "latitude" : e == astLong ? "longitude" : "dT";
    SetStatus(p_.s, Lang(p_.s, " Ошибка! "_cp + Cp(ru) + " \""_cp + e->Text() + "\" не принята"_cp,
                         std::string(" Error! The ") + en + " \"" + e->Text() + "\" is refused"));
    PlayWav(p_.s, "Error.wav");
    // The field is restored only after the message is built, because the message quotes the
    // refused text.
    e->SetText(accepted_[e]);
    PlaceCaret(e);
    // Focus is given back on the event loop's next turn, after the focus move that caused the exit
    // has finished; a hidden window leaves the focus alone.
    if (isVisible()) QTimer::singleShot(0, e, [e] { e->setFocus(); });
    return false;
}

// Texts loaded while the window was hidden become the fallbacks before any editing; an invalid
// text keeps the older fallback.
void TQorLoc::FormShow() {
    for (TEdit* e : {astLat, astLong, astdT})
        if (CheckField(ShapeOf(e), e->Text()).ok) accepted_[e] = e->Text();
    CheckComputerZone();
    Timer1->SetEnabled(true);
}

bool TQorLoc::CheckComputerZone() {
    const ComputerClock c = ReadComputerClock(Clock(), ComputerZone());
    Label13->SetCaption(ClockText(c.utc));
    Label10->SetCaption(ClockText(c.local));
    Label11->SetCaption(PanelOffsetText(c.standardMinutes));
    Label12->SetCaption(PanelOffsetText(c.shiftMinutes));
    // The shift is dimmed when summer time is not in force; UserLocationLines reads this state as
    // ON or OFF.
    Label12->setEnabled(c.shiftInForce);

    // A warning's text is fetched the first time the warning is shown and then stays in its
    // caption.
    auto warn = [this](TLabel* l, bool on, int message) {
        if (on && l->Caption().empty()) l->SetCaption(GetMsgText(p_.s, message));
        l->setVisible(on);
    };
    const bool zoneDiffers = !HomeZoneAgrees(astdT->Text(), c);
    // When the home dT disagrees, the panel sinks and takes the warning colour; once they agree
    // again, the frame is raised and the default palette returns.
    warn(ErrTLabel, zoneDiffers, 26);
    Panel1->setFrameShadow(zoneDiffers ? QFrame::Sunken : QFrame::Raised);
    Panel1->setAutoFillBackground(zoneDiffers);
    if (zoneDiffers)
        ui::SetColor(Panel1, kWarningColor);
    else
        Panel1->setPalette(QPalette());
    // A system font too large for the window: the captions run into the fields, the clock out
    // of its frame.
    const int label4Right = Label4->x() + Label4->sizeHint().width();
    warn(ErrFLabel, label4Right > astLong->x(), 165);
    const int label10Right = Label10->x() + Label10->sizeHint().width();
    warn(ErrCLabel, label10Right > GroupBox1->width(), 166);
    // isVisibleTo(this) reads each warning's own shown state relative to the window, so the answer
    // holds even while the window itself is hidden, as at start-up.
    return !ErrTLabel->isVisibleTo(this) && !ErrFLabel->isVisibleTo(this) &&
           !ErrCLabel->isVisibleTo(this);
}

std::vector<std::string> TQorLoc::UserLocationLines() {
    // Refreshed first, so the clock lines are of this moment and not of the last timer tick.
    CheckComputerZone();
    return {"City " + astCity->Text(),
            "Lat   " + astLat->Text(),
            "Long " + astLong->Text(),
            "dT   " + astdT->Text(),
            "LT  " + Label10->Caption(),
            "Zone " + Trim(Label11->Caption()),
            "DLB  " + Trim(Label12->Caption() + (Label12->isEnabled() ? " ON" : " OFF")),
            "UTC " + Label13->Caption()};
}

void TQorLoc::Button1Click() {
    // Opens the atlas in the place-taking mode that the birth-data window's OpenAtlas service also
    // uses.
    OpenAtlas(true);
}

void TQorLoc::Button2Click() {
    // No help is shown when the program has no Tech object.
    if (p_.Tech) p_.Tech->Help.ShowHelpTopic("your_location.html");
}

void LogUserLocation(shell::Program& p) {
    // The window is looked up, never created, so a program that never made it logs nothing.
    if (!p.Form1 || p.Form1->LogFailed) return;
    auto* w = dynamic_cast<TQorLoc*>(Screen().FindForm("QorLoc"));
    if (!w) return;
    p.Form1->AppendStartLog(w->UserLocationLines());
}

} // namespace qor::geo
