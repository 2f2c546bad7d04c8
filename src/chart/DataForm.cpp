/*
 * Builds and runs the birth-data window: name, sex, date, time, zone, place, comment and chart
 * kind, with buttons that load, clear, apply and swap data sets. The five masked edits check
 * themselves on exit through CheckField and MaskedExit. OK goes through FieldsToRec into a record
 * that ParseBirthData checks before ApplyBirthData makes it the chart. DatRec1 and DatRec2 in the
 * program state hold the main and background sets, and ShowsBackSet reads from the caption which
 * one the fields show, so the caption must change before the fields do. The kind buttons and
 * method box mirror the shared ChartKind model through listeners that the destructor removes.
 */
#include "chart/DataForm.h"

#include "chart/ChartWindows.h"
#include "core/AstroMath.h"
#include "core/BirthData.h"
#include "core/ChartRecords.h"
#include "core/ContextStack.h"
#include "core/Formats.h"
#include "core/Stepping.h"
#include "core/Text.h"
#include "shell/BirthApply.h"
#include "shell/ChartKind.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/OvertypeEdit.h"

#include <cstdlib>

namespace qor::chart {

using namespace ui;

// Lays out every control, wires the events, and fills the fields with the defaults of
// ClearBtnClick before binding the chart kind, so the first ShowChartKind works on finished
// controls.
TDataForm::TDataForm(shell::Program& p) : TForm("DataForm"), p_(p) {
    SetCaption("Данные"_cp);
    SetToolWindow(true);
    SetHelpTopic("birth_data.html");
    SetBorderStyle(BorderStyle::Single);
    SetBounds(120, 90, 452, 330);
    SetKeyPreview(true);

    auto label = [this](const char* name, const std::string& caption, int x, int y) {
        auto* l = Add<TLabel>(name, {x, y, 80, 16});
        l->SetCaption(caption);
        return l;
    };
    auto edit = [this](const char* name, QRect r) {
        auto* e = Add<TEdit>(name, r);
        SetTag(e, 9); // the window-state files never keep a chart's data
        return e;
    };
    NameLabel = label("NameLabel", "Имя"_cp, 8, 10);
    NameEdit = edit("NameEdit", {70, 8, 220, 22});
    // Item index 2, the third item, is also what ClearBtnClick restores.
    SexGroup = Add<TRadioGroup>("SexGroup", {292, 0, 140, 58});
    SexGroup->SetCaption("Пол"_cp);
    SexGroup->SetColumns(3);
    SexGroup->SetItems({"М"_cp, "Ж"_cp, " —"_cp});
    SexGroup->SetItemIndex(2);
    DateLabel = label("DateLabel", "Дата"_cp, 8, 40);
    DateEdit = edit("DateEdit", {70, 38, 90, 22});
    EraCheckBox = Add<TCheckBox>("EraCheckBox", {166, 40, 80, 18});
    EraCheckBox->SetCaption("до н.э."_cp);
    TimeLabel = label("TimeLabel", "Время"_cp, 8, 68);
    TimeEdit = edit("TimeEdit", {70, 66, 90, 22});
    ZoneLabel = label("ZoneLabel", "Пояс"_cp, 166, 68);
    dTEdit = edit("dTEdit", {206, 66, 70, 22});
    LatLabel = label("LatLabel", "Широта"_cp, 8, 96);
    LatEdit = edit("LatEdit", {70, 94, 90, 22});
    LongLabel = label("LongLabel", "Долгота"_cp, 166, 96);
    LongEdit = edit("LongEdit", {226, 94, 90, 22});
    GeoButton = Add<TSpeedButton>("GeoButton", {322, 94, 24, 22});
    GeoButton->SetCaption("@");
    CityLabel = label("CityLabel", "Город"_cp, 8, 124);
    CityEdit = edit("CityEdit", {70, 122, 150, 22});
    CountryLabel = label("CountryLabel", "Страна"_cp, 226, 124);
    CountryEdit = edit("CountryEdit", {280, 122, 152, 22});

    KindGroup = Add<TGroupBox>("KindGroup", {8, 150, 424, 70});
    OneButton = Add<TRadioButton>("OneButton", {8, 18, 80, 18}, KindGroup);
    OneButton->SetCaption("Натал"_cp);
    HorarButton = Add<TRadioButton>("HorarButton", {96, 18, 80, 18}, KindGroup);
    HorarButton->SetCaption("Хорар"_cp);
    TwoButton = Add<TRadioButton>("TwoButton", {184, 18, 90, 18}, KindGroup);
    TwoButton->SetCaption("Двойная"_cp);
    OneButton->SetChecked(true);
    // The box is enabled only while the double-chart button is checked (see the buttons' OnClick
    // below and FormShow); it starts disabled because the natal button starts checked.
    ComboBox = Add<TComboBox>("ComboBox", {8, 40, 408, 22}, KindGroup);
    ComboBox->SetItems(MethodItems());
    ComboBox->SetItemIndex(0);
    ComboBox->SetTypingAllowed(false);
    ComboBox->setEnabled(false);

    auto button = [this](const char* name, const std::string& caption, int x, int y) {
        auto* b = Add<TButton>(name, {x, y, 100, 26});
        b->SetCaption(caption);
        return b;
    };
    BaseBtn = button("BaseBtn", "&База"_cp, 8, 228);
    AtlasBtn = button("AtlasBtn", "&Атлас"_cp, 116, 228);
    RealBtn = button("RealBtn", "&Сейчас"_cp, 224, 228);
    ClearBtn = button("ClearBtn", "&Очистить"_cp, 332, 228);
    TempBtn = button("TempBtn", "&Исходные"_cp, 224, 258);
    BackBtn = button("BackBtn", "&Фоновые"_cp, 332, 258);
    CommentBtn = button("CommentBtn", "&Комментарий"_cp, 8, 258);
    OKBtn = button("OKBtn", "&Выполнить"_cp, 8, 290);
    CloseBtn = button("CloseBtn", "&Закрыть"_cp, 116, 290);
    // The comment memo sits right of the buttons at x 444 and starts hidden; FitWidthToMemo sizes
    // the window to show or hide it.
    Memo = Add<TMemo>("Memo", {444, 8, 240, 306});
    SetTag(Memo, 9);
    Memo->hide();
    // A one-shot timer: MaskedExit enables it after a refusal, and TimerTimer disables it on its
    // first tick, 100 ms later.
    Timer = Add<TTimer>("Timer");
    Timer->SetInterval(100);
    Timer->SetEnabled(false);

    OKBtn->OnClick = [this] { OKBtnClick(); };
    RealBtn->OnClick = [this] { RealBtnClick(); };
    BaseBtn->OnClick = [this] { BaseBtnClick(); };
    AtlasBtn->OnClick = [this] { AtlasBtnClick(); };
    BackBtn->OnClick = [this] { BackBtnClick(); };
    TempBtn->OnClick = [this] { TempBtnClick(); };
    CommentBtn->OnClick = [this] { CommentBtnClick(); };
    ClearBtn->OnClick = [this] { ClearBtnClick(); };
    CloseBtn->OnClick = [this] { Close(); };
    GeoButton->OnClick = [this] { GeoButtonClick(); };
    OneButton->OnClick = [this] { ComboBox->setEnabled(false); };
    HorarButton->OnClick = [this] { ComboBox->setEnabled(false); };
    TwoButton->OnClick = [this] { ComboBox->setEnabled(true); };
    // Every key in the method box is swallowed, so the method changes only by mouse or through
    // ShowChartKind.
    ComboBox->OnKeyDown = [](int& key, Shift) { key = 0; };
    Timer->OnTimer = [this] { TimerTimer(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction&) { FormClose(); };

    // The five moment fields share the one CaretPos and take their mask from ShapeOf; leaving any
    // of them runs MaskedExit.
    for (TEdit* e : {DateEdit, TimeEdit, dTEdit, LatEdit, LongEdit}) {
        ui::MakeOvertypeField(e, ShapeOf(e), CaretPos);
        e->OnExit = [this, e] { MaskedExit(e); };
    }
    // The field separator of the record files never enters a free field.
    for (TEdit* e : {NameEdit, CityEdit, CountryEdit})
        e->OnKeyPress = [](char& ch) {
            if (ch == ';') ch = ',';
        };
    // The memo text becomes the record's comment field, so it gets the same replacement.
    Memo->OnKeyPress = [](char& ch) {
        if (ch == ';') ch = ',';
    };
    // With key preview on, Return and Down move to the next control and Up to the previous one,
    // only while an edit has the focus; zeroing the key keeps the edit from handling it too.
    OnKeyDown = [this](int& key, Shift) {
        QWidget* w = focusWidget();
        const bool onEdit = dynamic_cast<TEdit*>(w) != nullptr;
        if (onEdit && (key == vk::Return || key == vk::Down)) {
            focusNextChild();
            key = 0;
        } else if (onEdit && key == vk::Up) {
            focusPreviousChild();
            key = 0;
        }
    };
    // A program whose chart windows are not registered (a window alone) follows applied data
    // all the same.
    if (!p_.Svc.BirthDataApplied) p_.Svc.BirthDataApplied = FollowAppliedBirthData;
    if (!p_.Svc.ChartKindApplied) p_.Svc.ChartKindApplied = FollowAppliedChartKind;
    // The default zone: the parsed longitude divided by kDegToRad gives degrees, over 15 gives
    // hours, RoundEven makes them whole, times 60 gives minutes. For example, 37.6 degrees gives
    // 2.51, then 3, then 180. An unparsable text gives nothing.
    ZoneOfLongitude = [](const std::string& text) -> std::optional<int> {
        const auto lon = ParseLongitude(text);
        if (!lon) return std::nullopt;
        return static_cast<int>(RoundEven(*lon / kDegToRad / 15)) * 60;
    };
    ClearBtnClick();
    BindChartKind();
    // A heliocentric chart is never double: the double button follows the natal settings.
    shell::NatalSettings& natal = p_.Own<shell::NatalSettings>();
    // natal is captured by reference and the listener is removed in the destructor; calling it
    // once now sets the button before any change arrives.
    const auto followHelio = [this, &natal] { TwoButton->setEnabled(!natal->HelioBox); };
    natalListener_ = natal.Changed.Listen(followHelio);
    followHelio();
}

// Removes both listeners, so no later change of kind or settings calls into a destroyed window.
TDataForm::~TDataForm() {
    p_.Own<shell::ChartKind>().Changed.Unlisten(kindListener_);
    p_.Own<shell::NatalSettings>().Changed.Unlisten(natalListener_);
}

// --- The chart kind -----------------------------------------------------------------------------

void TDataForm::BindChartKind() {
    // kind lives in the Program, so the handlers below capture it by reference.
    shell::ChartKind& kind = p_.Own<shell::ChartKind>();
    const std::pair<TRadioButton*, shell::ChartType> buttons[] = {
        {OneButton, shell::ChartType::Natal},
        {HorarButton, shell::ChartType::Horary},
        {TwoButton, shell::ChartType::Double}};
    // Only a checked button passes its type to ChooseType.
    for (const auto& [button, type] : buttons)
        button->OnBound = [&kind, button, type] {
            if (button->Checked()) kind.ChooseType(type);
        };
    // The list names the methods in the window's language (the English texts rename them);
    // a text that is no method's (the command link may send one) leaves the choice as it is.
    ComboBox->OnBound = [this, &kind] {
        kind.SetMethodNames(ComboBox->Items());
        if (const int i = ComboBox->IndexOf(ComboBox->Text()); i >= 0) kind.ChooseMethod(i);
    };
    // Only a Chosen change redraws the controls; other changes leave them as they are.
    kindListener_ = kind.Changed.Listen([this](shell::ChartKind::Change change) {
        if (change == shell::ChartKind::Change::Chosen) ShowChartKind();
    });
    // The model learns the method names before the first ShowChartKind reads Chosen().
    kind.SetMethodNames(ComboBox->Items());
    ShowChartKind();
}

void TDataForm::ShowChartKind() {
    // The box is reset when either its item index or the index of its text differs from the
    // method, so a text naming no method is replaced too. Any type other than Double or Horary
    // shows as natal.
    const shell::ChartKindValue& v = p_.Own<shell::ChartKind>().Chosen();
    // The method first: the double chart's button then finds it in the box.
    if (ComboBox->ItemIndex() != v.Method || ComboBox->IndexOf(ComboBox->Text()) != v.Method)
        ComboBox->SetItemIndex(v.Method);
    TRadioButton* button = v.Type == shell::ChartType::Double   ? TwoButton
                           : v.Type == shell::ChartType::Horary ? HorarButton
                                                                : OneButton;
    if (!button->Checked()) button->SetChecked(true);
}

// --- Masked edits -------------------------------------------------------------------------------

FieldShape TDataForm::ShapeOf(const TEdit* e) const {
    // The constructor passes only the five masked edits, so anything not matched here is the
    // longitude edit.
    if (e == DateEdit) return FieldShape::Date;
    if (e == TimeEdit) return FieldShape::Time;
    if (e == dTEdit) return FieldShape::Zone;
    if (e == LatEdit) return FieldShape::Latitude;
    return FieldShape::Longitude;
}

// Resets the shared CaretPos to 1 and the edit's cursor to its start.
void TDataForm::PlaceCaret(TEdit* e) {
    CaretPos = 1;
    e->setCursorPosition(0);
}

// On success, the checked text replaces the field's text only when it differs. The field's refusal
// record is dropped, so a later wrong value is told again.
bool TDataForm::MaskedExit(TEdit* e) {
    const FieldCheck c = CheckField(ShapeOf(e), e->Text(), EraCheckBox->Checked());
    // The status line is compared with this same string below, so both uses must stay one text.
    const std::string error = Lang(p_.s, " Ошибка! "_cp, " Error! ");
    if (c.ok) {
        if (c.text != e->Text()) e->SetText(c.text);
        PlaceCaret(e);
        RefusedText.erase(e);
        // The error of the caption stays only while some field is still wrong.
        if (p_.s.StatusText == error && !InvalidField()) SetStatus(p_.s, "");
        return true;
    }
    // A wrong value is said once and the field takes the focus back once; left again as it
    // stands, the focus goes where the person sends it (OK still refuses the data).
    auto told = RefusedText.find(e);
    // The same text refused before gives false with no message, sound or refocus.
    if (told != RefusedText.end() && told->second == e->Text()) return false;
    RefusedText[e] = e->Text();
    SetStatus(p_.s, error);
    PlayWav(p_.s, "Error.wav");
    // RefocusEdit carries the edit to TimerTimer, which sets the focus and caret once more when
    // the timer fires.
    RefocusEdit = e;
    if (isVisible()) e->setFocus();
    Timer->SetEnabled(true);
    return false;
}

// Runs once per refusal: it stops itself first, then refocuses and resets the caret only if
// RefocusEdit is still set.
void TDataForm::TimerTimer() {
    Timer->SetEnabled(false);
    if (RefocusEdit) {
        if (isVisible()) RefocusEdit->setFocus();
        PlaceCaret(RefocusEdit);
    }
    RefocusEdit = nullptr;
}

// The era travels as a trailing B on the date, the form RecToFields reads back: 15.03.0044 with
// the box checked becomes 15.03.0044B.
MomentTexts TDataForm::FieldTexts() const {
    return {DateEdit->Text() + (EraCheckBox->Checked() ? "B" : ""), TimeEdit->Text(),
            dTEdit->Text(), LatEdit->Text(), LongEdit->Text()};
}

// Parses all five texts with ParseChartMoment; on failure the Refused part picks the edit, and any
// part not listed maps to the longitude edit.
TEdit* TDataForm::InvalidField(std::string* why) const {
    const MomentParse m = ParseChartMoment(p_.s, FieldTexts());
    if (m) return nullptr;
    if (why) *why = m.Problem;
    switch (m.Refused) {
    case MomentField::Date:
        return DateEdit;
    case MomentField::Time:
        return TimeEdit;
    case MomentField::Zone:
        return dTEdit;
    case MomentField::Latitude:
        return LatEdit;
    default:
        return LongEdit;
    }
}

// --- Transfers ----------------------------------------------------------------------------------

// Each field that holds a valid value goes into the moment; a field that does not leaves its
// part of the moment as it was (never a day 0 or a zone of nothing).
bool TDataForm::DataFormToMoment() {
    ProgramState& s = p_.s;
    SetChartName(s, Trim(NameEdit->Text()));
    s.ChartName = Trim(NameEdit->Text());
    const MomentTexts t = FieldTexts();
    const auto date = ParseMomentDate(t.Date);
    if (date) {
        s.ChartDay = date->Day;
        s.ChartMonth = date->Month;
        s.ChartYear = date->Year;
    }
    const auto time = ParseMomentTime(t.Time);
    if (time) {
        s.ChartHour = time->Hour;
        s.ChartMinute = time->Minute;
        s.ChartSecond = time->Second;
    }
    const auto zone = ParseMomentZone(t.Zone);
    const auto lat = ParseLatitude(t.Lat);
    const auto lon = ParseLongitude(t.Long);
    if (zone) s.ChartZone = *zone;
    if (lat) s.ChartLat = *lat;
    if (lon) s.ChartLong = *lon;
    // True only when all five parse; the parts already written stay written either way.
    return date && time && zone && lat && lon;
}

void TDataForm::MomentToDataForm() {
    const bool source = p_.Flags.SourceData;
    if (ShowsBackSet() == source) return; // the window shows the set the steps do not move
    // Only the date, era, time, latitude and longitude are written; an impossible calendar date
    // leaves the date and era fields as they are.
    const ChartMoment m = p_.s.Moment();
    if (CalendarDateValid(m.ChartYear, m.ChartMonth, m.ChartDay)) {
        const DateField d = MomentDateField(m);
        DateEdit->SetText(d.Text);
        EraCheckBox->SetChecked(d.BeforeEra);
    }
    TimeEdit->SetText(MomentTimeText(m));
    LatEdit->SetText(FormatLatitude(m.ChartLat));
    LongEdit->SetText(FormatLongitude(m.ChartLong));
}

void TDataForm::FieldsToRec(DatRec& rec) const {
    // Free texts pass through RecordSafeText; the sex index is clamped to 0–2, so no selection
    // (-1) is stored as 0.
    rec[kRecName] = RecordSafeText(NameEdit->Text(), true);
    rec[kRecSex] = std::to_string(std::clamp(SexGroup->ItemIndex(), 0, 2));
    const MomentTexts moment = FieldTexts();
    rec[kRecDate] = moment.Date;
    rec[kRecTime] = moment.Time;
    rec[kRecZone] = moment.Zone;
    rec[kRecCity] = RecordSafeText(CityEdit->Text(), true);
    rec[kRecCountry] = RecordSafeText(CountryEdit->Text(), true);
    rec[kRecLat] = LatEdit->Text();
    rec[kRecLong] = LongEdit->Text();
    std::string comment;
    const std::vector<std::string> lines = Memo->Lines();
    // Lines are joined with CR LF between them and none after the last, so lines a and b give
    // a\r\nb.
    for (std::size_t k = 0; k < lines.size(); ++k) comment += (k ? "\r\n" : "") + lines[k];
    rec[kRecComment] = RecordSafeText(comment, true);
}

void TDataForm::RecToFields(const DatRec& rec) {
    NameEdit->SetText(rec[kRecName]);
    // A sex value outside 0–2 shows as item 0.
    const int sex = StrToIntDef0(rec[kRecSex]);
    SexGroup->SetItemIndex(sex >= 0 && sex <= 2 ? sex : 0);
    const std::string& date = rec[kRecDate];
    // Only the first ten characters go to the date edit; the era box is checked when the stored
    // date ends in B, matching FieldTexts.
    DateEdit->SetText(date.substr(0, 10));
    EraCheckBox->SetChecked(!date.empty() && date.back() == 'B');
    TimeEdit->SetText(rec[kRecTime]);
    dTEdit->SetText(rec[kRecZone]);
    CityEdit->SetText(rec[kRecCity]);
    CountryEdit->SetText(rec[kRecCountry]);
    LatEdit->SetText(rec[kRecLat]);
    LongEdit->SetText(rec[kRecLong]);
    Memo->SetText(rec[kRecComment]);
}

// DateShort1 keeps the date without its era letter.
void TDataForm::DataFormToDatRec() {
    FieldsToRec(p_.s.DatRec1);
    p_.s.DateShort1 = p_.s.DatRec1[kRecDate].substr(0, 10);
}

// DateShort2 likewise keeps the background date without its era letter.
void TDataForm::DataFormToBackRec() {
    FieldsToRec(p_.s.DatRec2);
    p_.s.DateShort2 = p_.s.DatRec2[kRecDate].substr(0, 10);
}

void TDataForm::DatRecToDataForm() {
    RecToFields(p_.s.DatRec1);
}

void TDataForm::BackRecToDataForm() {
    RecToFields(p_.s.DatRec2);
}

// Writes only date, time, latitude and longitude; the record's name, sex, zone, place and comment
// stay as they were.
void TDataForm::MomentToRec(DatRec& rec) const {
    const ChartMoment m = p_.s.Moment();
    rec[kRecDate] = MomentDateText(m);
    rec[kRecTime] = MomentTimeText(m);
    rec[kRecLat] = FormatLatitude(m.ChartLat);
    rec[kRecLong] = FormatLongitude(m.ChartLong);
}

void TDataForm::MomentToDatRec() {
    MomentToRec(p_.s.DatRec1);
}

// --- Chart kind and applying --------------------------------------------------------------------

void TDataForm::ShowAppliedData() {
    // ShowsBackSet picks the record, so this depends on the caption already being set.
    RecToFields(ShowsBackSet() ? p_.s.DatRec2 : p_.s.DatRec1);
}

bool TDataForm::ApplyData() {
    DatRec rec;
    FieldsToRec(rec);
    return ApplyRecord(rec);
}

bool TDataForm::ApplyRecord(const DatRec& rec) {
    // A disabled OK button blocks every apply, including the one OKBtnClick makes for the main
    // set.
    if (!OKBtn->isEnabled()) return false;
    const BirthDataParse data = ParseBirthData(p_.s, rec);
    if (!data) {
        // Real time applies the fields every second: it says so on the status line only.
        if (p_.Flags.RealTimeMode)
            SetStatus(p_.s, data.Problem);
        else
            ReportOf(p_.s).ShowMessage(MsgKind::Warning, data.Problem);
        return false;
    }
    // The parsed data is sent with the method letter from ChartKind, and ShowInWindow is set false
    // for this call.
    shell::BirthApply a{*data.Data};
    a.Method = p_.Own<shell::ChartKind>().MethodLetterToApply();
    a.ShowInWindow = false;
    shell::ApplyBirthData(p_, a);
    return true;
}

// Message texts 36 and 37 become the main and background captions; the window takes the main
// caption, so ShowsBackSet turns false.
void TDataForm::LoadDataCaptions() {
    MainCaption = GetMsgText(p_.s, 36);
    BackCaption = GetMsgText(p_.s, 37);
    SetCaption(MainCaption);
    ComboBox->setEnabled(false);
}

void TDataForm::OKBtnClick() {
    // The chosen kind is committed before any data is checked, so it stays committed even when the
    // data is refused.
    p_.Own<shell::ChartKind>().Apply();
    // With the background set on show, the edited background set is stored and the main set,
    // as it stands, applied with it; the background set stays on show.
    const bool back = ShowsBackSet();
    if (back) DataFormToBackRec();
    // StarsRecalc is forced true for this apply when Precession is 1, then put back to its earlier
    // value whether or not the apply succeeded.
    const bool stars = p_.Flags.StarsRecalc;
    if (p_.Own<shell::GeneralSettings>()->Precession == 1) p_.Flags.StarsRecalc = true;
    const bool applied = back ? ApplyRecord(p_.s.DatRec1) : ApplyData();
    p_.Flags.StarsRecalc = stars;
    if (!applied) return;
    // The history is recorded only after a successful apply; then the default button and focus
    // move to Close.
    if (AddChartHistory) AddChartHistory();
    if (isVisible()) {
        CloseBtn->setDefault(true);
        CloseBtn->setFocus();
    }
}

void TDataForm::RealBtnClick() {
    // The own place and the current UTC seconds make the record for now.
    DatRec rec = RealTimeRecord(p_.Own<shell::OwnPlaceSettings>().Get(), UtcSecondsNow());
    // The comment stays, and so does a place the own place does not name.
    DatRec shown;
    FieldsToRec(shown);
    rec[kRecComment] = shown[kRecComment];
    for (const int k : {kRecLat, kRecLong})
        if (rec[k].empty()) rec[k] = shown[k];
    RecToFields(rec);
}

void TDataForm::BaseBtnClick() {
    // Nothing happens when Screen().Ensure gives no window.
    if (TForm* f = Screen().Ensure("Base")) {
        f->SetWindowState(WindowState::Normal);
        f->show();
    }
}

void TDataForm::AtlasBtnClick() {
    if (p_.Svc.OpenAtlas) p_.Svc.OpenAtlas();
}

void TDataForm::BackBtnClick() {
    // The caption changes first so that ShowsBackSet reads true. The main fields go to DatRec1
    // before DatRec2 replaces them, and the buttons swap so only the way back stays enabled.
    SetCaption(BackCaption);
    DataFormToDatRec();
    BackRecToDataForm();
    BackBtn->setEnabled(false);
    TempBtn->setEnabled(true);
}

void TDataForm::TempBtnClick() {
    // The mirror of BackBtnClick: the background fields are saved to DatRec2 and DatRec1 is shown.
    SetCaption(MainCaption);
    DataFormToBackRec();
    DatRecToDataForm();
    TempBtn->setEnabled(false);
    BackBtn->setEnabled(true);
}

// The width shows the comment beside the fields, or ends at the buttons (the background-set
// button is the rightmost; the base button's left gives the margin).
void TDataForm::FitWidthToMemo() {
    // At the constructor's positions, the memo shown gives 444 + 240 + 10 = 694, and hidden gives
    // 332 + 100 + 8 + 10 = 450.
    const int w = Memo->isVisibleTo(this) ? Memo->x() + Memo->width() + 10
                                          : BackBtn->x() + BackBtn->width() + BaseBtn->x() + 10;
    SetBounds(Left(), Top(), w, Height());
}

void TDataForm::CommentBtnClick() {
    // isVisibleTo answers relative to the form, so the toggle works while the window itself is
    // hidden.
    Memo->setVisible(!Memo->isVisibleTo(this));
    FitWidthToMemo();
}

// The constructor calls this too, so these are the fields' first values.
void TDataForm::ClearBtnClick() {
    NameEdit->SetText("");
    Memo->Clear();
    DateEdit->SetText("01.01.2000");
    EraCheckBox->SetChecked(false);
    TimeEdit->SetText("00:00:00");
    dTEdit->SetText("+00:00");
    LatEdit->SetText("00"_cp + std::string(1, kDegreeSign) + "00'N");
    LongEdit->SetText("000" + std::string(1, kDegreeSign) + "00'E");
    CityEdit->SetText("");
    CountryEdit->SetText("");
    SexGroup->SetItemIndex(2);
}

void TDataForm::GeoButtonClick() {
    shell::TForm1* main = p_.Form1;
    if (!main) return;
    // GetFromMap is enabled here and disabled again in FormClose.
    main->RunItem("Ngeo");
    if (main->GetFromMap) main->GetFromMap->setEnabled(true);
}

// Showing the window ends real-time mode, and the two set buttons follow the caption.
void TDataForm::FormShow() {
    if (!Memo->isVisibleTo(this)) FitWidthToMemo();
    p_.Flags.RealTimeMode = false;
    TempBtn->setEnabled(ShowsBackSet());
    BackBtn->setEnabled(!ShowsBackSet());
    // What the window shows is the kind in force from here; closing without OK comes back to it.
    shell::ChartKind& kind = p_.Own<shell::ChartKind>();
    // Committing the chosen kind here makes it the one FormClose's Revert returns to.
    kind.Apply();
    ComboBox->setEnabled(kind.Applied().Double());
    BaseBtn->setDefault(true);
    BaseBtn->setFocus();
}

void TDataForm::FormClose() {
    // A window closed on the background set stores its edits in DatRec2 and returns to the main
    // set, so it opens on DatRec1 next time.
    if (ShowsBackSet()) {
        SetCaption(MainCaption);
        DataFormToBackRec();
        DatRecToDataForm();
    }
    if (p_.Form1 && p_.Form1->GetFromMap) p_.Form1->GetFromMap->setEnabled(false);
    // Leaving without OK undoes the choice of kind and method.
    shell::ChartKind& kind = p_.Own<shell::ChartKind>();
    // The method before Revert is kept so the natal picture is redrawn only when Revert changed
    // it.
    const int method = kind.Chosen().Method;
    kind.Revert();
    ComboBox->setEnabled(kind.Applied().Double());
    if (kind.Chosen().Method != method && p_.Tech) p_.Tech->RedrawIfNatal();
}

// --- Place from the map, zone shift -------------------------------------------------------------

void TDataForm::TakePlace(const shell::PlaceTexts& place) {
    // Ignored while the window is hidden; an empty zone leaves the zone edit as it is.
    if (!isVisible()) return;
    CityEdit->SetText(place.City);
    CountryEdit->SetText(place.Country);
    LatEdit->SetText(place.Lat);
    LongEdit->SetText(place.Long);
    if (!place.Zone.empty()) dTEdit->SetText(place.Zone);
}

void TDataForm::TakeGeoMapPlace(const std::string& coordinates, const std::string& cityAndCountry) {
    if (!isVisible()) return;
    // The panel text is fixed-width. In 48°51'N  002°21'E, with a one-byte degree sign, the
    // latitude takes characters 0–6, two blanks follow, and the longitude takes 9–16, so at least
    // 17 characters are needed.
    if (coordinates.size() >= 17) {
        LatEdit->SetText(coordinates.substr(0, 7));
        LongEdit->SetText(coordinates.substr(9, 8));
    }
    // The zone is derived only when the map settings ask for it and ZoneOfLongitude is set; the
    // time is shifted only if ShiftTime is on as well.
    if (p_.Own<shell::MapSettings>()->ZoneOfLongitude && ZoneOfLongitude) {
        if (const auto zone = ZoneOfLongitude(LongEdit->Text())) {
            dTEdit->SetText(MomentZoneText(*zone));
            if (p_.Own<shell::MapSettings>()->ShiftTime) ShiftTimeToZone(*zone);
        }
    }
    // The text before the first comma is the city and the trimmed rest is the country; without a
    // comma the country is cleared.
    const std::size_t comma = cityAndCountry.find(',');
    if (comma == std::string::npos) {
        CityEdit->SetText(RecordSafeText(cityAndCountry));
        CountryEdit->SetText("");
    } else {
        CityEdit->SetText(RecordSafeText(cityAndCountry.substr(0, comma)));
        CountryEdit->SetText(RecordSafeText(Trim(cityAndCountry.substr(comma + 1))));
    }
}

void TDataForm::ShiftTimeToZone(int zoneMinutes) {
    ProgramState& s = p_.s;
    // The guard object lives until this method returns, spanning every change made to s below.
    ChartContextGuard guard(s);
    // The date comes from UTDateText when it parses, and only the hour comes from the first two
    // characters of UTTimeText; the minutes and seconds in s stay as they are.
    if (const auto d = ParseMomentDate(s.UTDateText)) {
        s.ChartDay = d->Day;
        s.ChartMonth = d->Month;
        s.ChartYear = d->Year;
    }
    s.ChartHour =
        StrToIntDef0(Trim(s.UTTimeText.substr(0, std::min<std::size_t>(2, s.UTTimeText.size()))));
    // Integer division truncates toward zero, so half-hour zones lose their minutes: 330 gives 5
    // hours and -330 gives -5.
    const int hours = zoneMinutes / 60;
    if (hours > 0) IncHour(s, hours);
    if (hours < 0) DecHour(s, -hours);
    const ChartMoment m = s.Moment();
    if (CalendarDateValid(m.ChartYear, m.ChartMonth, m.ChartDay)) {
        const DateField d = MomentDateField(m);
        DateEdit->SetText(d.Text);
        EraCheckBox->SetChecked(d.BeforeEra);
    }
    // Each part is zero-padded to two digits by IntToStrZ.
    TimeEdit->SetText(IntToStrZ(s.ChartHour, 2) + ":" + IntToStrZ(s.ChartMinute, 2) + ":" +
                      IntToStrZ(s.ChartSecond, 2));
}

} // namespace qor::chart
