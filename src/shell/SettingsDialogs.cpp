/*
 * Builds the general-settings, colour and paragraph dialogs and the conversions they use. The
 * general window sets its controls' defaults first and attaches handlers afterwards; the handlers
 * write into ProgramState or call the shell hooks, which refresh the charts and fonts. The colour
 * dialog edits one static colour value: ChooseColorValue writes it, the spin edits and track bars
 * change it, and the caller reads it back after OK. The paragraph dialog turns indents in
 * millimetres into pixels for the text control its callback returns, and keeps the last indents as
 * "left;right;first" text in a hidden edit.
 */
#include "shell/SettingsDialogs.h"

#include "core/Formats.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "ui/RichEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>

namespace qor::shell {

using namespace ui;

// --- General settings -------------------------------------------------------------------

TGenSet::TGenSet(ProgramState& s, ShellHooks& hooks) : TForm("GenSet"), s_(s), hooks_(hooks) {
    SetCaption("Общие установки"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("general_setup.html");
    SetStoresSettings(true);
    SetBounds(220, 140, 430, 420);

    // Both panels take the same rectangle under the tabs; TabControlChange shows one and hides the
    // other, and the font panel starts hidden.
    TabControl = Add<TTabControl>("TabControl", {4, 4, 420, 410});
    TabControl->SetTabs({"Общие"_cp, "Шрифты"_cp});
    Panel = Add<TPanel>("Panel", {8, 32, 410, 372});
    FontPanel = Add<TPanel>("FontPanel", {8, 32, 410, 372});

    // Makes a check box on the general panel at height y, already checked or not; no handler is
    // attached yet, so setting the state here runs none.
    auto check = [this](const char* name, const std::string& caption, int y, bool on) {
        TCheckBox* c = Add<TCheckBox>(name, {10, y, 390, 22}, Panel);
        c->SetCaption(caption);
        c->SetChecked(on);
        return c;
    };
    LightSpeed = check("LightSpeed", "Учитывать время распространения света"_cp, 8, true);
    MoonParall = check("MoonParall", "Суточный параллакс Луны"_cp, 30, true);
    SoundCheckBox = check("SoundCheckBox", "Звук"_cp, 52, true);
    EEBox = check("EEBox", "Земля - эллипсоид"_cp, 74, false);
    NodeCheckBox = check("NodeCheckBox", "Истинные узлы Луны"_cp, 96, true);
    ToolCheckBox = check("ToolCheckBox", "Всплывающая панель инструментов"_cp, 118, false);
    StartAsClock = check("StartAsClock", "Запуск в режиме часов"_cp, 140, true);
    LastChartRunBox =
        check("LastChartRunBox", "Запуск с последней двойной картой из истории"_cp, 162, false);
    BckRealStartBox = check("BckRealStartBox", "Текущее время во второй карте"_cp, 184, true);
    RiseGroup = Add<TRadioGroup>("RiseGroup", {10, 210, 390, 78}, Panel);
    RiseGroup->SetCaption("Восход и заход"_cp);
    RiseGroup->SetItems(
        {"Верхний край диска + рефракция"_cp, "Центр диска + рефракция"_cp, "Центр диска"_cp});
    RiseGroup->SetItemIndex(0);
    PrecessGroup = Add<TRadioGroup>("PrecessGroup", {10, 290, 390, 78}, Panel);
    PrecessGroup->SetCaption("Прецессия каталога звёзд"_cp);
    PrecessGroup->SetItems({"Не вычислять"_cp, "При установке даты"_cp, "В динамике"_cp});
    PrecessGroup->SetItemIndex(0);

    FontButton = Add<TButton>("FontButton", {10, 12, 180, 26}, FontPanel);
    FontButton->SetCaption("Шрифт окон..."_cp);
    CourierButton = Add<TButton>("CourierButton", {10, 46, 180, 26}, FontPanel);
    CourierButton->SetCaption("Шрифт таблиц..."_cp);
    GraphButton = Add<TButton>("GraphButton", {10, 80, 180, 26}, FontPanel);
    GraphButton->SetCaption("Шрифт графики..."_cp);
    PrinterFontRadioGroup =
        Add<TRadioGroup>("PrinterFontRadioGroup", {10, 120, 180, 70}, FontPanel);
    PrinterFontRadioGroup->SetCaption("Символы при печати"_cp);
    PrinterFontRadioGroup->SetItems({"QOR", "WinStar"});
    PrinterFontRadioGroup->SetItemIndex(0);
    FontPanel->hide();

    // The handlers come after the defaults, so that building the window changes nothing.
    TabControl->OnChange = [this] { TabControlChange(); };
    // Keeps the light-time choice in the program state, then recomputes. While the shell is
    // closing, or when no star-refresh hook is set, only the plain Refresh runs.
    LightSpeed->OnClick = [this] {
        s_.UseLightTime = LightSpeed->Checked();
        if (hooks_.IsClosing() || !hooks_.RefreshAllWithStars)
            hooks_.Refresh();
        else
            hooks_.RefreshAllWithStars();
    };
    // These four options only trigger a recomputation here; their values are read back later
    // through CopyTo.
    MoonParall->OnClick = [this] { Changed(); };
    EEBox->OnClick = [this] { Changed(); };
    NodeCheckBox->OnClick = [this] { Changed(); };
    RiseGroup->OnClick = [this] { Changed(); };
    // The sound is played only when sound was just switched on and the hooks report ready, so
    // switching it off stays silent.
    SoundCheckBox->OnClick = [this] {
        s_.SoundOn = SoundCheckBox->Checked();
        if (hooks_.IsReady() && s_.SoundOn) PlayWav(s_, "Yes.wav");
    };
    // Starts the font dialog from the current window font, or from a default FontSpec without that
    // hook; a cancelled dialog changes and saves nothing, and each missing hook is skipped.
    FontButton->OnClick = [this] {
        FontSpec f = hooks_.WindowFont ? hooks_.WindowFont() : FontSpec{};
        if (!Screen().Dlg().ChooseFont(f)) return;
        if (hooks_.SetWindowFont) hooks_.SetWindowFont(f);
        if (hooks_.SaveFontSetting) hooks_.SaveFontSetting();
    };
    CourierButton->OnClick = [this] { ChooseTableFont(); };
    // Same steps as the window font, plus a Refresh so the graphics are redrawn with the new face.
    GraphButton->OnClick = [this] {
        FontSpec f = hooks_.GraphFont ? hooks_.GraphFont() : FontSpec{};
        if (!Screen().Dlg().ChooseFont(f)) return;
        if (hooks_.SetGraphFont) hooks_.SetGraphFont(f);
        if (hooks_.SaveFontSetting) hooks_.SaveFontSetting();
        hooks_.Refresh();
    };
    SetHints();
}

void TGenSet::SetHints() {
    // Message 149 comes from the program's message texts, so the hint is set only once the program
    // folder is known.
    if (!s_.ProgramFolder.empty()) SetHint(BckRealStartBox, GetMsgText(s_, 149));
}

void TGenSet::Changed() {
    // Let the control show its new state before the recomputation.
    QApplication::processEvents();
    hooks_.Refresh();
}

void TGenSet::TabControlChange() {
    // Tab 1 shows the font panel; every other index, including none selected, shows the general
    // panel. The front one is raised because both share one rectangle.
    TPanel* front = TabControl->TabIndex() == 1 ? FontPanel : Panel;
    TPanel* back = front == Panel ? FontPanel : Panel;
    back->hide();
    front->show();
    front->raise();
}

void TGenSet::ChooseTableFont() {
    FontSpec f;
    if (hooks_.TableFont) f = hooks_.TableFont();
    if (!Screen().Dlg().ChooseFont(f)) return;
    // Tables need a fixed-pitch face; a proportional choice gets error message 164 with the font's
    // name and is neither applied nor saved.
    if (!IsFixedPitchFont(f)) {
        Screen().Dlg().Message(MsgKind::Error, GetMsgText(s_, 164, f.name), MsgButtons::Ok);
        return;
    }
    if (hooks_.SetTableFont) hooks_.SetTableFont(f);
    if (hooks_.SaveFontSetting) hooks_.SaveFontSetting();
}

void TGenSet::CopyTo(GeneralOptions& opt) const {
    opt.HorParallax = MoonParall->Checked();
    opt.TrueNodes = NodeCheckBox->Checked();
    opt.UseEllipsoid = EEBox->Checked();
    // A radio group with nothing selected gives -1, which is taken as 0.
    opt.RiseGroup = std::max(0, RiseGroup->ItemIndex());
}

StarPrecession TGenSet::Precession() const {
    // The clamp maps -1 (nothing selected) to 0 and any index above 2 to 2.
    return static_cast<StarPrecession>(std::clamp(PrecessGroup->ItemIndex(), 0, 2));
}

PrinterGlyphFont TGenSet::PrinterFont() const {
    // Only index 1 chooses WinStar; nothing selected falls back to Qor.
    return PrinterFontRadioGroup->ItemIndex() == 1 ? PrinterGlyphFont::WinStar
                                                   : PrinterGlyphFont::Qor;
}

bool IsFixedPitchFont(const FontSpec& font) {
    // A narrow '.' and a wide 'W' have different advances in a proportional face; equal advances
    // are taken as fixed pitch.
    const QFontMetrics m(ToQFont(font));
    return m.horizontalAdvance(QChar('.')) == m.horizontalAdvance(QChar('W'));
}

// --- Colour dialog ----------------------------------------------------------------------

uint32_t TColorf::ColorValue = 0;
// Both values are static, so they outlive each dialog: ColorValue is the colour being edited,
// SavedColor the one the S button stored for the R button.
uint32_t TColorf::SavedColor = 0;

// The low byte is red, the next green, the third blue; any higher byte is dropped. Example:
// 0xFF8040 gives red 64, green 128, blue 255.
RgbParts SplitColorValue(uint32_t v) {
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>((v >> 16) & 0xFF)};
}

uint32_t JoinColorValue(const RgbParts& c) {
    // The inverse of SplitColorValue, each part masked to 0..255 first (256 becomes 0). Example:
    // red 64, green 128, blue 255 gives (255*256+128)*256+64 = 0xFF8040.
    return (static_cast<uint32_t>(c.blue & 0xFF) * 256 + static_cast<uint32_t>(c.green & 0xFF)) *
               256 +
           static_cast<uint32_t>(c.red & 0xFF);
}

TColorf::TColorf() : TForm("Colorf") {
    SetHelpTopic("general_setup.html");
    SetCaption("Выбор цвета"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetStoresSettings(true);
    SetBounds(0, 0, 330, 190);
    const QRect area = Screen().WorkArea();
    // 165 and 95 are half the 330 by 190 size, so the dialog is centred on the screen's work area.
    move(area.center() - QPoint(165, 95));

    const std::string labels[] = {"Красный"_cp, "Зелёный"_cp, "Синий"_cp};
    TLabel* lab[3];
    TSpinEdit* spins[3];
    TTrackBar* bars[3];
    // One row per colour part, 34 pixels apart: a caption, a spin edit and a track bar, both
    // limited to 0..255.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        lab[i] = Add<TLabel>("Label" + n, {8, 12 + 34 * i, 40, 20});
        lab[i]->SetCaption(labels[i]);
        spins[i] = Add<TSpinEdit>("SpinEdit" + n, {50, 8 + 34 * i, 56, 24});
        spins[i]->SetRange(0, 255);
        bars[i] = Add<TTrackBar>("TrackBar" + n, {112, 8 + 34 * i, 130, 26});
        bars[i]->SetRange(0, 255);
        SetTag(bars[i], 1);
    }
    Label1 = lab[0], Label2 = lab[1], Label3 = lab[2];
    SpinEdit1 = spins[0], SpinEdit2 = spins[1], SpinEdit3 = spins[2];
    TrackBar1 = bars[0], TrackBar2 = bars[1], TrackBar3 = bars[2];
    PaintBox1 = Add<TPaintBox>("PaintBox1", {250, 8, 70, 94});
    Button1 = Add<TButton>("Button1", {250, 112, 70, 26});
    // Moves the spins and bars to the right of the widest caption; it runs again on every show.
    LayOut();
    Button1->SetCaption("Этот"_cp);
    Button1->ModalResult = mrOk;
    SaveButton = Add<TSpeedButton>("SaveButton", {8, 112, 26, 26});
    SaveButton->SetCaption("S");
    SetHint(SaveButton, "Запомнить цвет"_cp);
    ResButton = Add<TSpeedButton>("ResButton", {38, 112, 26, 26});
    ResButton->SetCaption("R");
    SetHint(ResButton, "Установить запомненный"_cp);
    Timer1 = Add<TTimer>("Timer1");
    Timer1->SetInterval(500);

    for (int i = 0; i < 3; ++i) {
        TSpinEdit* spin = spins[i];
        TTrackBar* bar = bars[i];
        spin->OnChange = [this, spin, bar] { SpinChanged(spin, bar); };
        // A track bar only writes its position into its spin edit; the bar and the colour are
        // moved from the spin's side.
        bar->OnChange = [spin, bar] { spin->SetValue(bar->Position()); };
    }
    PaintBox1->OnPaint = [this](QPainter& p) {
        p.setPen(Qt::white);
        p.setBrush(ToQColor(ColorValue));
        p.drawRect(PaintBox1->rect().adjusted(0, 0, -1, -1));
    };
    SaveButton->OnClick = [] { SavedColor = ColorValue; };
    // R brings back the stored colour and reloads the controls so they show it.
    ResButton->OnClick = [this] {
        ColorValue = SavedColor;
        LoadControls();
    };
    Timer1->OnTimer = [this] {
        // The timer fires once, 500 ms after a show, and turns itself off before taking the colour
        // from the spins.
        Timer1->SetEnabled(false);
        RecomputeColor();
    };
    // Each show loads the controls from ColorValue, which ChooseColorValue has set just before,
    // and restarts the one-shot timer.
    OnShow = [this] {
        LayOut();
        LoadControls();
        Timer1->SetInterval(500);
        Timer1->SetEnabled(true);
    };
    // Closing frees the form, so a later CreateColorForm makes a new one unless the screen still
    // holds one.
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TColorf::LayOut() {
    int captions = 0;
    for (const TLabel* l : {Label1, Label2, Label3})
        captions = std::max(captions, l->sizeHint().width());
    const int x = 8 + captions + 6;
    TSpinEdit* spins[] = {SpinEdit1, SpinEdit2, SpinEdit3};
    TTrackBar* bars[] = {TrackBar1, TrackBar2, TrackBar3};
    for (int i = 0; i < 3; ++i) {
        spins[i]->move(x, 8 + 34 * i);
        bars[i]->move(x + 62, 8 + 34 * i);
    }
    PaintBox1->move(x + 200, 8);
    Button1->move(x + 200, 112);
    SetBounds(Left(), Top(), x + 280, Height());
}

void TColorf::LoadControls() {
    const RgbParts c = SplitColorValue(ColorValue);
    // While loading_ is set, SpinChanged ignores the spin changes made here, so they neither move
    // the bars nor rewrite ColorValue from partly updated spins; the bars are set directly below.
    loading_ = true;
    SpinEdit1->SetValue(c.red);
    SpinEdit2->SetValue(c.green);
    SpinEdit3->SetValue(c.blue);
    TrackBar1->SetPosition(c.red);
    TrackBar2->SetPosition(c.green);
    TrackBar3->SetPosition(c.blue);
    loading_ = false;
    PaintBox1->Invalidate();
}

void TColorf::RecomputeColor() {
    ColorValue = JoinColorValue({SpinEdit1->Value(), SpinEdit2->Value(), SpinEdit3->Value()});
    PaintBox1->Invalidate();
}

void TColorf::SpinChanged(TSpinEdit* spin, TTrackBar* bar) {
    if (loading_) return;
    bar->SetPosition(spin->Value());
    RecomputeColor();
}

TColorf* CreateColorForm() {
    // Reuses an open Colorf form, then one from a registered form class, and only otherwise makes
    // a new TColorf.
    if (auto* f = dynamic_cast<TColorf*>(Screen().FindForm("Colorf"))) return f;
    if (Screen().HasFormClass("Colorf")) return Screen().Ensure<TColorf>("Colorf");
    return new TColorf;
}

std::optional<uint32_t> ChooseColorValue(uint32_t color) {
    // Must be set before the form is shown, because OnShow loads the controls from it.
    TColorf::ColorValue = color;
    TColorf* f = CreateColorForm();
    // Only closing with the "Этот" button, whose ModalResult is mrOk, returns a colour; any other
    // close returns nullopt.
    if (f->ShowModal() != mrOk) return std::nullopt;
    return TColorf::ColorValue;
}

// --- Paragraph dialog -------------------------------------------------------------------

ParagraphIndents ParseIndentText(const std::string& text) {
    // field(i) cuts i+1 pieces at semicolons; past the last semicolon a piece is empty. The
    // trimmed piece is converted with StrToIntDef0. Example: "20;10;10" gives 20, 10, 10.
    auto field = [&](int i) {
        std::string rest = text;
        std::string f;
        for (int k = 0; k <= i; ++k) {
            const std::size_t p = rest.find(';');
            f = rest.substr(0, p);
            rest = p == std::string::npos ? std::string() : rest.substr(p + 1);
        }
        return StrToIntDef0(Trim(f));
    };
    return {field(0), field(1), field(2)};
}

std::string IndentText(const ParagraphIndents& mm) {
    // The inverse of ParseIndentText: {20, 10, 10} gives "20;10;10".
    return std::to_string(mm.left) + ";" + std::to_string(mm.right) + ";" +
           std::to_string(mm.first);
}

int MillimetresToPixels(int mm, double dpi) {
    // 25.4 mm per inch; example: 20 mm at 96 dpi is 75.59, which rounds to 76 pixels.
    return static_cast<int>(RoundEven(mm * dpi / 25.4));
}

ParagraphPixels ParagraphPixelsOf(const ParagraphIndents& mm, bool wrap, double dpi) {
    // Without word wrap the indents are dropped and a default ParagraphPixels is returned.
    if (!wrap) return {};
    return {MillimetresToPixels(mm.left, dpi), MillimetresToPixels(mm.right, dpi),
            MillimetresToPixels(mm.first, dpi), true};
}

namespace {

QTextDocument* DocumentOf(QWidget* w) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->document();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->document();
    return nullptr;
}

} // namespace

// Sets the wrap mode, then merges the margins and first-line indent into every block through a
// cursor over the whole document; merging keeps the blocks' other format properties.
void ApplyParagraphFormat(QWidget* w, const ParagraphPixels& px) {
    // A rich memo gives the format to the texts it shows later too.
    if (auto* r = dynamic_cast<TRichEdit*>(w)) {
        r->SetDefaultParagraph({px.left, px.right, px.first}, false);
        r->DefaultWordWrap = px.wrap;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setLineWrapMode(px.wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setLineWrapMode(px.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QTextDocument* doc = DocumentOf(w);
    if (!doc) return;
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setLeftMargin(px.left);
    f.setRightMargin(px.right);
    f.setTextIndent(px.first);
    c.mergeBlockFormat(f);
}

ParagraphPixels ParagraphFormatOf(QWidget* w) {
    ParagraphPixels px;
    px.wrap = WordWrapOf(w);
    if (QTextDocument* doc = DocumentOf(w)) {
        // Only the first block is read, and its margins are truncated to whole pixels.
        const QTextBlockFormat f = doc->firstBlock().blockFormat();
        px.left = static_cast<int>(f.leftMargin());
        px.right = static_cast<int>(f.rightMargin());
        px.first = static_cast<int>(f.textIndent());
    }
    return px;
}

bool WordWrapOf(QWidget* w) {
    // Any wrap mode other than NoWrap counts as wrapping; any other kind of widget counts as not
    // wrapping.
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->lineWrapMode() != QTextEdit::NoWrap;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->lineWrapMode() != QPlainTextEdit::NoWrap;
    return false;
}

TParagr::TParagr(std::function<QWidget*()> textControl)
    : TForm("Paragr"), textControl_(std::move(textControl)) {
    SetHelpTopic("general_setup.html");
    SetCaption("Абзац"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetBounds(260, 200, 250, 200);
    GroupBox1 = Add<TGroupBox>("GroupBox1", {8, 8, 234, 96});
    GroupBox1->SetCaption("Отступ (мм)"_cp);
    Label1 = Add<TLabel>("Label1", {10, 24, 70, 20}, GroupBox1);
    Label1->SetCaption("Слева"_cp);
    Label2 = Add<TLabel>("Label2", {84, 24, 70, 20}, GroupBox1);
    Label2->SetCaption("Справа"_cp);
    Label3 = Add<TLabel>("Label3", {158, 24, 70, 20}, GroupBox1);
    Label3->SetCaption("Строка"_cp);
    LeftSpin = Add<TSpinEdit>("LeftSpin", {10, 48, 64, 24}, GroupBox1);
    RightSpin = Add<TSpinEdit>("RightSpin", {84, 48, 64, 24}, GroupBox1);
    FirstSpin = Add<TSpinEdit>("FirstSpin", {158, 48, 64, 24}, GroupBox1);
    // Indents are limited to 0..200 mm.
    for (TSpinEdit* sp : {LeftSpin, RightSpin, FirstSpin}) sp->SetRange(0, 200);
    WrapBox = Add<TCheckBox>("WrapBox", {12, 112, 220, 22});
    WrapBox->SetCaption("Перенос по словам"_cp);
    Button1 = Add<TButton>("Button1", {40, 146, 90, 26});
    Button1->SetCaption("Да"_cp);
    Button2 = Add<TButton>("Button2", {140, 146, 90, 26});
    Button2->SetCaption("Отменить"_cp);
    Edit = Add<TEdit>("Edit", {8, 176, 100, 20});
    // The hidden edit remembers the indents in millimetres as "left;right;first", starting at
    // 20;10;10.
    Edit->SetText("20;10;10");
    SetVisible(Edit, false);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    WrapBox->OnClick = [this] { WrapBoxClick(); };
}

QWidget* TParagr::TextControl() const {
    return textControl_ ? textControl_() : nullptr;
}

ParagraphIndents TParagr::Spins() const {
    return {LeftSpin->Value(), RightSpin->Value(), FirstSpin->Value()};
}

double TParagr::DpiOf(QWidget* text) const {
    // A positive Dpi set on the dialog wins; otherwise the text control's horizontal logical dpi
    // is used, or 96 when there is no control.
    if (Dpi > 0) return Dpi;
    return text ? text->logicalDpiX() : 96.0;
}

void TParagr::Button1Click() {
    Close();
    QWidget* text = TextControl();
    // The indents are remembered only while wrap is checked, so closing with wrap off keeps the
    // last ones for the next time wrap is turned on.
    if (WrapBox->Checked()) Edit->SetText(IndentText(Spins()));
    if (!text) return;
    ApplyParagraphFormat(text, ParagraphPixelsOf(Spins(), WrapBox->Checked(), DpiOf(text)));
    text->setFocus();
    if (auto* t = qobject_cast<QTextEdit*>(text)) t->moveCursor(QTextCursor::Start);
    if (auto* t = qobject_cast<QPlainTextEdit*>(text)) t->moveCursor(QTextCursor::Start);
}

void TParagr::Button2Click() {
    // Cancel only returns focus to the text control; nothing is applied.
    if (QWidget* text = TextControl()) text->setFocus();
    Close();
}

void TParagr::WrapBoxClick() {
    // Turning wrap on loads the remembered indents into the spins; turning it off fills them from
    // an empty ParagraphIndents.
    const ParagraphIndents mm =
        WrapBox->Checked() ? ParseIndentText(Edit->Text()) : ParagraphIndents{};
    LeftSpin->SetValue(mm.left);
    RightSpin->SetValue(mm.right);
    FirstSpin->SetValue(mm.first);
}

void ApplyParagraphSettings(TParagr& p) {
    QWidget* text = p.TextControl();
    // With no text control, wrap counts as off.
    const bool wrap = text && WordWrapOf(text);
    // The check box follows the text control without running its handler.
    const auto handler = std::move(p.WrapBox->OnClick);
    p.WrapBox->OnClick = nullptr;
    p.WrapBox->SetChecked(wrap);
    p.WrapBox->OnClick = handler;
    // The spins take the remembered indents only when the control wraps, and the same values are
    // applied to the control again.
    const ParagraphIndents mm = wrap ? ParseIndentText(p.Edit->Text()) : ParagraphIndents{};
    p.LeftSpin->SetValue(mm.left);
    p.RightSpin->SetValue(mm.right);
    p.FirstSpin->SetValue(mm.first);
    if (text) ApplyParagraphFormat(text, ParagraphPixelsOf(mm, wrap, p.DpiOf(text)));
}

} // namespace qor::shell
