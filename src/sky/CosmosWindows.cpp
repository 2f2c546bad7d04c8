/*
 * Builds the cosmos view's settings window, star-mark legend and two star windows, plus the
 * functions that open them and centre the star view. The settings window and the legend hold no
 * sky data: the check boxes only call the sky's RefreshAll, and the legend draws a fixed table of
 * marks while its hidden memo carries the view states. The two star windows get their star through
 * CosmosSky::InfoStar, ask StarInfo for ready-made texts and copy them into labels. ShowStarForm
 * and ShowDeepStar set that star first and then get the window by its class name, so
 * RegisterCosmosWindows must have registered the classes before either is called.
 */
#include "sky/CosmosWindows.h"

#include "catalogue/StarCatalogue.h"
#include "core/Text.h"
#include "sky/StarInfo.h"
#include "sky/SkySettings.h"
#include "sky/StarMarks.h"

#include <QImage>
#include <QPainter>

namespace qor {

using namespace ui;

// The index is looked up again from the stored BS number on every call, so it follows the star
// through a re-sorted catalogue; callers treat 0 as "no star".
int CosmosSky::InfoStar() const {
    return StarIndexOfBS(stars, InfoStarBS);
}

// Any index outside 1..StarCount (for example 0 or StarCount+1) clears the choice to BS 0 instead
// of storing a bad number.
void CosmosSky::SetInfoStar(int index) {
    InfoStarBS = index >= 1 && index <= stars.StarCount ? stars.YaleStars[index].BS : 0;
}

// --- Settings window -------------------------------------------------------------------------

TOrbitSet::TOrbitSet(CosmosSky& sky, CosmosSettings& settings) : TForm("OrbitSet"), sky_(sky) {
    SetCaption("Космос"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("cosmos_setup.html");
    SetStoresSettings(true);
    SetBounds(240, 160, 400, 96);
    Panel1 = Add<TPanel>("Panel1", {4, 4, 392, 88});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    EqatorBox = Add<TCheckBox>("EqatorBox", {10, 12, 374, 24}, Panel1);
    EqatorBox->SetCaption("Показывать сетку планетографических координат"_cp);
    ImageBox = Add<TCheckBox>("ImageBox", {10, 48, 374, 24}, Panel1);
    ImageBox->SetCaption("Показывать рисунок поверхности"_cp);
    ImageBox->SetChecked(true);
    // The callback may be unset, so it is checked before the call; both boxes share this lambda,
    // so a change to either recomputes the whole view.
    auto refresh = [this] {
        if (sky_.RefreshAll) sky_.RefreshAll();
    };
    EqatorBox->OnClick = refresh;
    ImageBox->OnClick = refresh;
    settings.Bind(*this);
}

// --- Legend ----------------------------------------------------------------------------------

TmStar::TmStar(CosmosViewStates& states) : TForm("mStar") {
    SetHelpTopic("cosmos.html");
    SetCaption("m");
    SetBorderStyle(BorderStyle::Single);
    SetToolWindow(true);
    SetBounds(300, 200, 120, 168);
    SetColor(0);
    PaintBox = Add<TPaintBox>("PaintBox", {0, 0, 120, 168});
    // The memo is created with the default view states and then hidden; it is never meant to be
    // seen and only carries the states as text lines.
    OrbitMemo = Add<TMemo>("OrbitMemo", {0, 0, 10, 10});
    OrbitMemo->SetLines(DefaultOrbitMemo());
    OrbitMemo->hide();
    // Painting goes through an off-screen black RGB32 image of the paint box's size, copied with
    // one drawImage; the Canvas lives in its own block so it is gone before the image is copied.
    PaintBox->OnPaint = [this](QPainter& p) {
        QImage image(PaintBox->width(), PaintBox->height(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            Canvas canvas(image);
            DrawLegend(canvas);
        }
        p.drawImage(0, 0, image);
    };
    // A click with any mouse button anywhere on the legend closes it.
    PaintBox->OnMouseDown = [this](MouseButton, Shift, int, int) { Close(); };
    // The memo shows the view states the program holds, once the start has read them.
    if (!states->OrbitMemo.empty()) OrbitMemo->SetLines(states->OrbitMemo);
    states.Bind(*this);
}

void TmStar::DrawLegend(Canvas& canvas) {
    canvas.SetFontName("MS Sans Serif");
    canvas.SetFontSize(8);
    canvas.SetFontColor(0xFFFFFF);
    canvas.SetBrushStyle(BrushStyle::Clear);
    // Nine rows 16 px apart: for m = -2 the row offset is 0, the mark sits at y 16 and the text
    // "-2...<-1" at y 8; for m = 6 the offset is 128, the mark at y 144 and "6...<7" at y 136,
    // still inside the 168-px box.
    for (int m = -2; m <= 6; ++m) {
        const int row = 16 * (m + 2);
        DrawStarMark(canvas, 24, 16 + row, m, StarColorsLight());
        canvas.TextOut(40, 8 + row, std::to_string(m) + "...<" + std::to_string(m + 1));
    }
}

// --- Star windows ----------------------------------------------------------------------------

namespace {

// A caption at the left and a value beside it.
TLabel* Row(TForm& f, const char* captionName, const std::string& caption, const char* valueName,
            int x, int y, int valueX) {
    // The caption is as wide as the gap to the value less 4 px (x 10, valueX 120 gives 106); only
    // the value label is returned, the caption stays owned by the form without a pointer.
    TLabel* c = f.Add<TLabel>(captionName, {x, y, valueX - x - 4, 18});
    c->SetCaption(caption);
    TLabel* v = f.Add<TLabel>(valueName, {valueX, y, 150, 18});
    return v;
}

void SetText(TLabel* l, const std::string& text) {
    l->SetCaption(text);
}

} // namespace

TStarForm::TStarForm(CosmosSky& sky) : TForm("StarForm"), sky_(sky) {
    SetHelpTopic("cosmos.html");
    SetCaption("Звезда"_cp);
    SetBorderStyle(BorderStyle::Single);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetStoresSettings(true);
    SetBounds(500, 120, 300, 290);
    DesignLabel = Add<TLabel>("DesignLabel", {10, 8, 280, 18});
    DesignLabel->setStyleSheet("font-weight: bold");
    NameLabel = Add<TLabel>("NameLabel", {10, 28, 280, 18});
    const int x = 10, vx = 120;
    LonLabel = Row(*this, "Label1", "Долгота"_cp, "LonLabel", x, 56, vx);
    LatLabel = Row(*this, "Label2", "Широта"_cp, "LatLabel", x, 74, vx);
    RALabel = Row(*this, "Label3", "Пр.восхожд."_cp, "RALabel", x, 92, vx);
    DecLabel = Row(*this, "Label4", "Склонение"_cp, "DecLabel", x, 110, vx);
    AzLabel = Row(*this, "Label5", "Азимут"_cp, "AzLabel", x, 128, vx);
    AltLabel = Row(*this, "Label6", "Высота"_cp, "AltLabel", x, 146, vx);
    MagLabel = Row(*this, "Label7", "Яркость"_cp, "MagLabel", x, 174, vx);
    DistLabel = Row(*this, "Label8", "Расстояние"_cp, "DistLabel", x, 192, vx);
    SpecLabel = Row(*this, "Label9", "Спектр"_cp, "SpecLabel", x, 210, vx);
    BSLabel = Row(*this, "Label10", "BS", "BSLabel", x, 238, vx);
    HDLabel = Row(*this, "Label11", "HD", "HDLabel", x, 256, vx);
    // Closing frees the window rather than hiding it.
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TStarForm::FillStarForm() {
    // With no star chosen the labels keep whatever they showed before.
    const int n = sky_.InfoStar();
    if (n == 0) return;
    // The star places are brought to the chart's moment before the texts are computed, so the
    // figures are the chart's and not those of whatever screen drew last.
    if (sky_.StarsToChart) sky_.StarsToChart();
    const StarFormTexts t = qor::FillStarForm(sky_.s, sky_.stars, n);
    SetText(DesignLabel, t.Designation);
    SetText(NameLabel, t.Name);
    SetText(LonLabel, t.Longitude);
    SetText(LatLabel, t.Latitude);
    SetText(RALabel, t.RA);
    SetText(DecLabel, t.Dec);
    SetText(AzLabel, t.Azimuth);
    SetText(AltLabel, t.Altitude);
    SetText(MagLabel, t.Magnitude);
    SetText(DistLabel, t.Distance);
    SetText(SpecLabel, t.Spectrum);
    SetText(BSLabel, t.BS);
    SetText(HDLabel, t.HD);
}

TDeepStar::TDeepStar(CosmosSky& sky) : TForm("DeepStar"), sky_(sky) {
    SetHelpTopic("cosmos.html");
    SetCaption("Звезда в пространстве"_cp);
    SetBorderStyle(BorderStyle::Single);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetStoresSettings(true);
    SetBounds(520, 140, 500, 300);
    DesignLabel = Add<TLabel>("DesignLabel", {10, 8, 450, 18});
    DesignLabel->setStyleSheet("font-weight: bold");
    NameLabel = Add<TLabel>("NameLabel", {10, 28, 450, 18});
    // the star itself, at the left
    const int x = 10, vx = 120;
    AbsMagLabel = Row(*this, "Label1", "Абс. величина"_cp, "AbsMagLabel", x, 56, vx);
    LumLabel = Row(*this, "Label2", "Светимость"_cp, "LumLabel", x, 74, vx);
    SpecLabel = Row(*this, "Label3", "Спектр"_cp, "SpecLabel", x, 92, vx);
    TempLabel = Row(*this, "Label4", "Температура"_cp, "TempLabel", x, 110, vx);
    RadiusLabel = Row(*this, "Label5", "Радиус"_cp, "RadiusLabel", x, 128, vx);
    SunDistLabel = Row(*this, "Label6", "от Солнца"_cp, "SunDistLabel", x, 156, vx);
    // Built by hand rather than with Row because its caption is kept in CentreTitle, whose text
    // FillDeepStarInfo replaces for each star.
    CentreTitle = Add<TLabel>("CentreTitle", {x, 174, vx - x - 4, 18});
    CentreTitle->SetCaption("от центр.звезды"_cp);
    CentreLabel = Add<TLabel>("CentreLabel", {vx, 174, 120, 18});
    ObsLabel = Row(*this, "Label7", "от наблюдателя"_cp, "ObsLabel", x, 192, vx);
    LonLabel = Row(*this, "Label8", "Долгота"_cp, "LonLabel", x, 220, vx);
    LatLabel = Row(*this, "Label9", "Широта"_cp, "LatLabel", x, 238, vx);
    // where it stands, at the right: from the Sun, from the centre star, on the screen
    const int cx = 250, cw = 82;
    auto head = [&](const char* name, const std::string& caption, int col) {
        TLabel* l = Add<TLabel>(name, {cx + col * cw, 56, cw, 18});
        l->SetCaption(caption);
        return l;
    };
    head("Label10", "гелиоц."_cp, 0);
    FrameTitle = head("FrameTitle", "астроцентр."_cp, 1);
    head("Label11", "экран"_cp, 2);
    auto axis = [&](const char* name, const char* caption, int y) {
        TLabel* l = Add<TLabel>(name, {cx - 20, y, 18, 18});
        l->SetCaption(caption);
    };
    axis("Label12", "X", 74);
    axis("Label13", "Y", 92);
    axis("Label14", "Z", 110);
    auto value = [&](const char* name, int col, int y) {
        return Add<TLabel>(name, {cx + col * cw, y, cw, 18});
    };
    HXLabel = value("HXLabel", 0, 74);
    HYLabel = value("HYLabel", 0, 92);
    HZLabel = value("HZLabel", 0, 110);
    FXLabel = value("FXLabel", 1, 74);
    FYLabel = value("FYLabel", 1, 92);
    FZLabel = value("FZLabel", 1, 110);
    SXLabel = value("SXLabel", 2, 74);
    SYLabel = value("SYLabel", 2, 92);
    SZLabel = value("SZLabel", 2, 110);
    // The frame longitude and latitude go in the middle column on the same rows as the left-hand
    // Lon/Lat rows, at y 220 and 238.
    FLonLabel = value("FLonLabel", 1, 220);
    FLatLabel = value("FLatLabel", 1, 238);
    Timer1 = Add<TTimer>("Timer1");
    Timer1->SetEnabled(false);
    // A one-shot timer: it turns itself off before handing focus back to the main window, and
    // FillDeepStarInfo arms it again after each filling.
    Timer1->OnTimer = [this] {
        Timer1->SetEnabled(false);
        if (sky_.FocusMain) sky_.FocusMain();
    };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TDeepStar::FillDeepStarInfo() {
    const int n = sky_.InfoStar();
    if (n == 0) return;
    DeepStarView v;
    // Only the star view (mode -1) has a centre star; in any other mode the index is forced to 0.
    v.CosmosStar = StarIndexOfBS(sky_.stars, sky_.bodies.CosmosStarBS);
    if (sky_.bodies.CosmosMode != -1) v.CosmosStar = 0;
    v.Observer = sky_.view.Observer;
    v.ScaleAu = sky_.bodies.CosmosScale(sky_.bodies.CosmosMode);
    // For a view mode the mode's rotation matrix is set in Bank first, so the screen coordinates
    // are computed with its current angles.
    if (IsViewMode(sky_.bodies.CosmosMode)) {
        SetRotationMatrixN(sky_.bodies.Bank, sky_.bodies.CosmosMode);
        v.View = &sky_.bodies.Bank.Mode(sky_.bodies.CosmosMode);
    }
    const DeepStarTexts t = qor::FillDeepStarInfo(sky_.s, sky_.stars, n, v);
    SetText(DesignLabel, t.Designation);
    SetText(NameLabel, t.Name);
    // When the texts are not physical only the designation and name change; every other label
    // keeps its earlier value, and so does ObserverDistance.
    if (t.Physical) {
        SetText(AbsMagLabel, t.AbsMag);
        SetText(LumLabel, t.Luminosity);
        SetText(SpecLabel, t.Spectrum);
        SetText(TempLabel, t.Temperature);
        SetText(RadiusLabel, t.Radius);
        SetText(SunDistLabel, t.SunDistance);
        SetText(CentreTitle, t.CentreCaption);
        SetText(CentreLabel, t.CentreValue);
        SetText(LonLabel, t.Longitude);
        SetText(LatLabel, t.Latitude);
        SetText(HXLabel, t.HelioX);
        SetText(HYLabel, t.HelioY);
        SetText(HZLabel, t.HelioZ);
        SetText(FrameTitle, t.FrameTitle);
        SetText(FXLabel, t.FrameX);
        SetText(FYLabel, t.FrameY);
        SetText(FZLabel, t.FrameZ);
        SetText(FLonLabel, t.FrameLongitude);
        SetText(FLatLabel, t.FrameLatitude);
        SetText(SXLabel, t.ScreenX);
        SetText(SYLabel, t.ScreenY);
        SetText(SZLabel, t.ScreenZ);
        SetText(ObsLabel, t.ObserverDistance);
        ObserverDistance = t.ObserverParsecs;
    }
    // Focus goes back to the main window 100 ms after each filling, through Timer1's handler.
    Timer1->SetInterval(100);
    Timer1->SetEnabled(true);
}

void ShowStarForm(CosmosSky& sky, int star) {
    // A positive star replaces the shown one; 0 or less keeps the last, so after star 5 a call
    // with 0 reopens star 5, and with no star kept nothing opens.
    if (star > 0) sky.SetInfoStar(star);
    if (sky.InfoStar() == 0) return;
    // A null window means none could be had for the name, and the call ends without showing
    // anything.
    auto* f = Screen().Ensure<TStarForm>("StarForm");
    if (!f) return;
    f->FillStarForm();
    f->show();
    f->raise();
}

void ShowDeepStar(CosmosSky& sky, int star) {
    if (star > 0) sky.SetInfoStar(star);
    if (sky.InfoStar() == 0) return;
    auto* f = Screen().Ensure<TDeepStar>("DeepStar");
    if (!f) return;
    f->FillDeepStarInfo();
    f->show();
    f->raise();
}

void CentreOnStar(CosmosSky& sky, int s) {
    // An index outside 1..StarCount is ignored and the view is left unchanged.
    if (s < 1 || s > sky.stars.StarCount) return;
    CosmosBodies& b = sky.bodies;
    sky.view.Observer = StarPlace(sky.stars, s);
    // The star view's scale is reset to 3 on every centring.
    b.CosmosScale(-1) = 3;
    // Only when no star has been centred yet (BS 0) does the star view copy angles X, Z and F from
    // mode 1; later centrings keep the star view's own angles.
    if (b.CosmosStarBS == 0) {
        b.ModeAngleX(-1) = b.ModeAngleX(1);
        b.ModeAngleZ(-1) = b.ModeAngleZ(1);
        b.ModeAngleF(-1) = b.ModeAngleF(1);
    }
    // The new BS is stored only after the check above, because that check reads the previous
    // value.
    b.CosmosStarBS = sky.stars.YaleStars[s].BS;
    b.CosmosMode = -1;
    SetChartName(sky.s, StarDesignation(sky.s, sky.stars, s, false));
    // An open star-in-space window is closed, since its figures were computed for the previous
    // observer and centre.
    if (TForm* deep = Screen().FindForm("DeepStar")) deep->Close();
}

void RegisterCosmosWindows(FormClasses& classes, std::shared_ptr<CosmosSky> sky,
                           CosmosSettings& settings, CosmosViewStates& states) {
    // The factories copy the shared_ptr, so each window made later keeps the sky alive; settings
    // and states are captured by reference and must outlive the registered classes.
    classes.Register("OrbitSet", [sky, &settings] { return new TOrbitSet(*sky, settings); });
    classes.Register("mStar", [&states] { return new TmStar(states); });
    classes.Register("StarForm", [sky] { return new TStarForm(*sky); });
    classes.Register("DeepStar", [sky] { return new TDeepStar(*sky); });
}

} // namespace qor
