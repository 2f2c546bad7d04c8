/*
 * Ties one form's named controls to fields of a values struct, keeps the two in step, and reads
 * and writes the fields as window-state lines. Each Declare records a pointer to a value, or for a
 * coded field a pair of text functions, under a component name. Load takes state entries into the
 * fields and pushes them into any bound controls, while Lines writes them out again. Bind hooks
 * each matching control's OnBound slot so that a user's change is pulled into its field. Load and
 * Bind emit Changed at most once per batch; single changes emit it at once. The concrete objects
 * only declare their fields, in the order their lines are written.
 */
#include "shell/Settings.h"

#include "core/Formats.h"
#include "core/Strings.h"
#include "ui/Components.h"
#include "ui/Forms.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace qor::shell {

using ui::Kind;

namespace {

// The slot of a control through which a bound settings object hears of every change of its
// value; none for a kind that carries no value.
std::function<void()>* OnBoundOf(const ui::Component& c) {
    // Returns the address of the control's own OnBound member, so the caller can install or clear
    // the handler there; any kind not listed yields null, and Bind then drops that field's link to
    // the control.
    switch (c.kind) {
    case Kind::CheckBox:
        return &c.as<ui::TCheckBox>()->OnBound;
    case Kind::RadioButton:
        return &c.as<ui::TRadioButton>()->OnBound;
    case Kind::RadioGroup:
        return &c.as<ui::TRadioGroup>()->OnBound;
    case Kind::Edit:
        return &c.as<ui::TEdit>()->OnBound;
    case Kind::ComboBox:
        return &c.as<ui::TComboBox>()->OnBound;
    case Kind::Memo:
        return &c.as<ui::TMemo>()->OnBound;
    case Kind::TrackBar:
        return &c.as<ui::TTrackBar>()->OnBound;
    case Kind::SpinEdit:
        return &c.as<ui::TSpinEdit>()->OnBound;
    case Kind::TabControl:
        return &c.as<ui::TTabControl>()->OnBound;
    default:
        return nullptr;
    }
}

} // namespace

// A control already destroyed is skipped; a live one loses its handler, which holds this object's
// pointer and would otherwise call into freed memory.
SettingsObject::~SettingsObject() {
    // The controls may outlive the object (a test's window): they call it no more.
    for (const Field& f : fields_) {
        if (f.control.isNull()) continue;
        if (std::function<void()>* slot = OnBoundOf({f.control.data(), f.kind})) *slot = nullptr;
    }
}

// The object keeps only the address, so the value must outlive it; bool, string and lines fields
// are always stored, while an int may be unstored: Bind still ties it to its control, but Load,
// Lines, FieldOf, Text and SetText ignore it.
void SettingsObject::Declare(std::string component, bool& value) {
    fields_.push_back({std::move(component), &value, true, {}, Kind::Other});
}
void SettingsObject::Declare(std::string component, int& value, bool stored) {
    fields_.push_back({std::move(component), &value, stored, {}, Kind::Other});
}
void SettingsObject::Declare(std::string component, std::string& value) {
    fields_.push_back({std::move(component), &value, true, {}, Kind::Other});
}
void SettingsObject::Declare(std::string component, std::vector<std::string>& lines) {
    fields_.push_back({std::move(component), &lines, true, {}, Kind::Other});
}
// The field pointer serves only as an identity, which Pushed matches; text and set carry the value
// to and from its state-line text.
void SettingsObject::DeclareCoded(std::string component, const void* field,
                                  std::function<std::string()> text,
                                  std::function<void(const std::string&)> set) {
    fields_.push_back({std::move(component),
                       Coded{field, std::move(text), std::move(set)},
                       true,
                       {},
                       Kind::Other});
}

// An unknown or unstored component is ignored; Changed fires only when the field's text differs
// afterwards, which covers text the control turned down on read-back.
void SettingsObject::SetText(const std::string& component, const std::string& text) {
    if (const Field* f = FieldOf(component)) {
        const std::string before = ValueText(*f);
        SetFromText(*f, text);
        if (ValueText(*f) != before) Changed.Emit();
    }
}

// An unknown or unstored component gives an empty string, as does a lines field.
std::string SettingsObject::Text(const std::string& component) const {
    const Field* f = FieldOf(component);
    return f ? ValueText(*f) : std::string();
}

// --- The state-line codec: the values as the window-state files write them ------------------

std::string SettingsObject::ValueText(const Field& f) const {
    // A lines field has no one-line text, so comparing texts never sees a change to it; Load and
    // Pull therefore compare the lines themselves.
    if (auto* b = std::get_if<bool*>(&f.value)) return **b ? "True" : "False";
    if (auto* i = std::get_if<int*>(&f.value)) return std::to_string(**i);
    if (auto* c = std::get_if<Coded>(&f.value)) return c->text();
    if (std::holds_alternative<std::vector<std::string>*>(f.value)) return {};
    return *std::get<std::string*>(f.value);
}

// Only the exact text "True" sets a bool, so any other text clears it; an int goes through
// StrToIntDef0, and a lines field is left untouched here.
void SettingsObject::SetFromText(const Field& f, const std::string& text) {
    const std::string before = ValueText(f);
    if (auto* b = std::get_if<bool*>(&f.value))
        **b = text == "True";
    else if (auto* i = std::get_if<int*>(&f.value))
        **i = StrToIntDef0(text);
    else if (auto* c = std::get_if<Coded>(&f.value))
        c->set(text);
    else if (auto* s = std::get_if<std::string*>(&f.value))
        **s = text;
    // The push comes before the comparison, so the change is judged on what the control accepted
    // and Push read back.
    Push(f);
    if (ValueText(f) != before) loadChanged_ = true;
}

// Entries of other forms are skipped; an entry updates every stored field whose name matches it.
// While loading_ is set, handlers that the pushes set off only mark loadChanged_, so Changed fires
// once at the end.
void SettingsObject::Load(const std::vector<ui::StateEntry>& entries) {
    loadChanged_ = false;
    loading_ = true;
    for (const ui::StateEntry& e : entries) {
        if (e.form != form_) continue;
        for (const Field& f : fields_) {
            if (!f.stored || f.component != e.component) continue;
            // A block entry fills the memo with its lines; a plain entry becomes one line. A
            // non-memo field given a block gets empty text.
            if (auto* lines = std::get_if<std::vector<std::string>*>(&f.value)) {
                // a memo's block; a plain value is one line
                const std::vector<std::string> before = **lines;
                **lines = e.block ? e.lines : std::vector<std::string>{e.value};
                Push(f);
                if (**lines != before) loadChanged_ = true;
            } else {
                SetFromText(f, e.block ? std::string() : e.value);
            }
        }
    }
    loading_ = false;
    if (loadChanged_) Changed.Emit();
}

// A memo is written as a block of lines and any other field as one value line, each through the ui
// state helpers.
std::vector<std::string> SettingsObject::OwnLines(const Field& f) const {
    if (auto* lines = std::get_if<std::vector<std::string>*>(&f.value))
        return ui::StateMemoLines(form_, f.component, **lines);
    return ui::StateValueLines(form_, f.component, ValueText(f));
}

// Unstored fields are skipped; the output follows the order of declaration.
std::vector<std::string> SettingsObject::Lines() const {
    std::vector<std::string> out;
    for (const Field& f : fields_) {
        if (!f.stored) continue;
        for (auto& l : OwnLines(f)) out.push_back(std::move(l));
    }
    return out;
}

// Returns the first stored field with that name, or null when there is none.
const SettingsObject::Field* SettingsObject::FieldOf(const std::string& component) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) {
        return f.stored && f.component == component;
    });
    return it == fields_.end() ? nullptr : &*it;
}

// --- The binding ------------------------------------------------------------------------------

void SettingsObject::Bind(ui::TForm& form) {
    // Every field is matched by its component name; one with no such component, or whose kind
    // carries no value, keeps a null control, so Pull and Push skip it.
    bound_ = &form;
    loading_ = true;
    loadChanged_ = false;
    for (Field& f : fields_) {
        const ui::Component* c = form.FindComponent(f.component);
        f.control = c ? c->object : nullptr;
        f.kind = c ? c->kind : Kind::Other;
        if (!c) continue;
        // The handler keeps the element's address inside fields_, so every field must be declared
        // before Bind; a later push_back may move the vector and leave it dangling.
        const Field* field = &f;
        auto pull = [this, field] { Pull(*field); };
        std::function<void()>* slot = OnBoundOf(*c);
        if (!slot) {
            f.control = nullptr;
            continue;
        }
        // The earlier handler runs first, so an int field and a string field declared on the same
        // combo box both take its new state.
        if (c->kind == Kind::ComboBox) {
            // A combo box may carry two fields (its item and its text): both follow it.
            *slot = [before = std::move(*slot), pull] {
                if (before) before();
                pull();
            };
        } else {
            *slot = pull;
        }
        // The field takes the control's current value at once (control to field, not the other
        // way), and a difference counts toward the single Changed below.
        Pull(f);
    }
    loading_ = false;
    if (loadChanged_) Changed.Emit();
}

namespace {

// A control's value as the state lines keep it, and such a text into the control.
std::string ControlText(const ui::Component& c) {
    // Tab captions are joined with a trailing separator, so tabs A and B give "A;B;"; a memo and
    // any unlisted kind give empty text.
    switch (c.kind) {
    case Kind::CheckBox:
        return c.as<ui::TCheckBox>()->Checked() ? "True" : "False";
    case Kind::RadioButton:
        return c.as<ui::TRadioButton>()->Checked() ? "True" : "False";
    case Kind::RadioGroup:
        return std::to_string(c.as<ui::TRadioGroup>()->ItemIndex());
    case Kind::ComboBox:
        return c.as<ui::TComboBox>()->Text();
    case Kind::Edit:
        return c.as<ui::TEdit>()->Text();
    case Kind::TrackBar:
        return std::to_string(c.as<ui::TTrackBar>()->Position());
    case Kind::SpinEdit:
        return std::to_string(c.as<ui::TSpinEdit>()->Value());
    case Kind::TabControl: {
        std::string v;
        for (const std::string& t : c.as<ui::TTabControl>()->Tabs()) v += t + ";";
        return v;
    }
    default:
        return {};
    }
}

// A radio button is only ever checked here: "False" does nothing, because unchecking is left to
// its group. A combo box that lists the text selects that item, and otherwise shows it as free
// text.
void SetControlText(const ui::Component& c, const std::string& text) {
    switch (c.kind) {
    case Kind::CheckBox:
        c.as<ui::TCheckBox>()->SetChecked(text == "True");
        break;
    case Kind::RadioButton:
        if (text == "True") c.as<ui::TRadioButton>()->SetChecked(true);
        break;
    case Kind::RadioGroup:
        c.as<ui::TRadioGroup>()->SetItemIndex(StrToIntDef0(text));
        break;
    case Kind::ComboBox: {
        // a box that lists the text shows it as its item
        auto* box = c.as<ui::TComboBox>();
        if (const int i = box->IndexOf(text); i >= 0)
            box->SetItemIndex(i);
        else
            box->SetText(text);
        break;
    }
    case Kind::Edit:
        c.as<ui::TEdit>()->SetText(text);
        break;
    case Kind::TrackBar:
        c.as<ui::TTrackBar>()->SetPosition(StrToIntDef0(text));
        break;
    case Kind::SpinEdit:
        c.as<ui::TSpinEdit>()->SetValue(StrToIntDef0(text));
        break;
    case Kind::TabControl:
        c.as<ui::TTabControl>()->SetTabs(NextFields(text, ';'));
        break;
    default:
        break;
    }
}

} // namespace

// The control's value into the field.
void SettingsObject::Pull(const Field& f) {
    // Memo lines are compared alongside the text, since a memo's text is always empty; outside a
    // load a difference emits Changed at once.
    if (f.control.isNull()) return;
    const auto* memo = std::get_if<std::vector<std::string>*>(&f.value);
    const std::vector<std::string> linesBefore = memo ? **memo : std::vector<std::string>{};
    const std::string before = ValueText(f);
    PullValue(f);
    if (ValueText(f) == before && (!memo || **memo == linesBefore)) return;
    if (loading_)
        loadChanged_ = true;
    else
        Changed.Emit();
}

// Each field type reads only the control kinds listed for it, so a bool bound to an edit, for
// example, keeps its value; a coded field takes the control's state-line text.
void SettingsObject::PullValue(const Field& f) {
    const ui::Component c{f.control.data(), f.kind};
    if (auto* b = std::get_if<bool*>(&f.value)) {
        if (f.kind == Kind::CheckBox) **b = c.as<ui::TCheckBox>()->Checked();
        if (f.kind == Kind::RadioButton) **b = c.as<ui::TRadioButton>()->Checked();
    } else if (auto* i = std::get_if<int*>(&f.value)) {
        if (f.kind == Kind::RadioGroup) **i = c.as<ui::TRadioGroup>()->ItemIndex();
        if (f.kind == Kind::ComboBox) **i = c.as<ui::TComboBox>()->ItemIndex();
        if (f.kind == Kind::TrackBar) **i = c.as<ui::TTrackBar>()->Position();
        if (f.kind == Kind::SpinEdit) **i = c.as<ui::TSpinEdit>()->Value();
    } else if (auto* coded = std::get_if<Coded>(&f.value)) {
        coded->set(ControlText(c));
    } else if (auto* lines = std::get_if<std::vector<std::string>*>(&f.value)) {
        if (f.kind == Kind::Memo) **lines = c.as<ui::TMemo>()->Lines();
    } else {
        auto* s = std::get<std::string*>(f.value);
        if (f.kind == Kind::Edit) *s = c.as<ui::TEdit>()->Text();
        if (f.kind == Kind::ComboBox) *s = c.as<ui::TComboBox>()->Text();
    }
}

// The field's value into the control (which runs its handler as a change in code does).
void SettingsObject::Push(const Field& f) {
    if (f.control.isNull()) return;
    const ui::Component c{f.control.data(), f.kind};
    if (auto* coded = std::get_if<Coded>(&f.value); coded && f.kind == Kind::RadioButton) {
        // One of the buttons of a choice: the chosen one is checked (and takes the value
        // through its own binding); the others are left to the radio group, which unchecks
        // them (reading them back now would give the value of the button checked so far).
        if (coded->text() == "True") c.as<ui::TRadioButton>()->SetChecked(true);
        return;
    }
    if (auto* b = std::get_if<bool*>(&f.value)) {
        const bool on = **b;
        if (f.kind == Kind::CheckBox) c.as<ui::TCheckBox>()->SetChecked(on);
        if (f.kind == Kind::RadioButton) c.as<ui::TRadioButton>()->SetChecked(on);
    } else if (auto* i = std::get_if<int*>(&f.value)) {
        if (f.kind == Kind::RadioGroup) c.as<ui::TRadioGroup>()->SetItemIndex(**i);
        if (f.kind == Kind::ComboBox) c.as<ui::TComboBox>()->SetItemIndex(**i);
        if (f.kind == Kind::TrackBar) c.as<ui::TTrackBar>()->SetPosition(**i);
        if (f.kind == Kind::SpinEdit) c.as<ui::TSpinEdit>()->SetValue(**i);
    } else if (auto* coded = std::get_if<Coded>(&f.value)) {
        SetControlText(c, coded->text());
    } else if (auto* lines = std::get_if<std::vector<std::string>*>(&f.value)) {
        if (f.kind == Kind::Memo) c.as<ui::TMemo>()->SetLines(**lines);
    } else {
        const std::string s = *std::get<std::string*>(f.value);
        if (f.kind == Kind::Edit) c.as<ui::TEdit>()->SetText(s);
        if (f.kind == Kind::ComboBox) c.as<ui::TComboBox>()->SetText(s);
    }
    // The control may refuse a value (a radio button is not unchecked by code, an index out
    // of range is none): the object holds what the control holds.
    PullValue(f);
}

// Called after code has written a value in place: every field with that address, or a coded field
// with that identity, is pushed into its control. Changed fires even when no field matches.
void SettingsObject::Pushed(const void* field) {
    for (const Field& f : fields_) {
        const bool same = std::visit(
            [field](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Coded>)
                    return v.field == field;
                else
                    return static_cast<const void*>(v) == field;
            },
            f.value);
        if (same) Push(f);
    }
    Changed.Emit();
}

// --- The objects ---------------------------------------------------------------------------------

GeneralSettings::GeneralSettings() : Settings("GenSet") {
    // GeneralSettings keeps its lines under the form name "GenSet", and the declaration order here
    // is the order the lines are written.
    Declare("LastChartRunBox", v_.LastChartRun);
    Declare("SoundCheckBox", v_.Sound);
    Declare("StartAsClock", v_.StartAsClock);
    Declare("BckRealStartBox", v_.BackRealStart);
    Declare("ToolCheckBox", v_.ToolPanelFloating);
    Declare("PrecessGroup", v_.Precession);
    Declare("PrinterFontRadioGroup", v_.PrinterFont);
    Declare("MoonParall", v_.MoonParallax);
    Declare("NodeCheckBox", v_.TrueNodes);
    Declare("EEBox", v_.UseEllipsoid);
    Declare("RiseGroup", v_.RiseGroup);
    Declare("LightSpeed", v_.LightSpeed);
}

// The five steps fill both halves of the array: out[0] and out[5] get the first step, and so on up
// to out[4] and out[9].
std::array<std::string, 10> MapDefaultGridSteps() {
    const char* steps[] = {"40°00'", "10°00'", " 5°00'", " 1°00'", " 0°10'"};
    std::array<std::string, 10> out;
    for (std::size_t i = 0; i < 5; ++i) out[i] = out[i + 5] = Cp(steps[i]);
    return out;
}

MapSettings::MapSettings() : Settings("GeoSet") {
    Declare("ConturBox", v_.Contour);
    Declare("GeoCoordBox", v_.CoordPanel);
    Declare("PromptCheckBox", v_.Prompt);
    Declare("dTBox", v_.ZoneOfLongitude);
    Declare("TimeBox", v_.ShiftTime);
    Declare("Memo", v_.ColourLines);
    Declare("GreedBox", v_.Grid);
    Declare("CityBox", v_.CityMarks);
    Declare("CityNameBox", v_.CityNames);
    Declare("SpinEdit1", v_.NameFontAdd);
    Declare("SunBox", v_.Planets);
    // The component names count from 1: PlanetShown[0] goes with "CheckBox1", and GridSteps[0]
    // with "Edit1".
    for (std::size_t i = 0; i < v_.PlanetShown.size(); ++i)
        Declare("CheckBox" + std::to_string(i + 1), v_.PlanetShown[i]);
    for (std::size_t i = 0; i < v_.GridSteps.size(); ++i)
        Declare("Edit" + std::to_string(i + 1), v_.GridSteps[i]);
    Declare("ACGBox", v_.Acg);
    Declare("CheckBox11", v_.AcgAscDsc);
    Declare("CheckBox12", v_.AcgMcIc);
    Declare("AspectsGroup", v_.AcgAspects);
    Declare("RealHouseBox", v_.AcgHouses);
}

// The place fields are kept under the form name "QorLoc".
OwnPlaceSettings::OwnPlaceSettings() : Settings("QorLoc") {
    Declare("astdT", v_.zone);
    Declare("astLat", v_.lat);
    Declare("astLong", v_.lon);
    Declare("astCity", v_.city);
    Declare("astCountry", v_.country);
    Declare("TimeCheckBox", v_.checkZoneAtStart);
}

namespace {

double DegreeOfText(std::string_view t) {
    return StrToFloatHM(t);
}
// Rounds to the nearest whole degree and pads it to three digits, so 7.6 gives 8, written with
// IntToStrZ at width 3.
std::string DegreeText(double d) {
    return IntToStrZ(static_cast<int>(std::lround(d)), 3);
}
double NumberOfText(std::string_view t) {
    return StrToFloatHM(t);
}
// With %.10g, 242.5 is written as "242.5" and 7.0 as "7", with no trailing zeros.
std::string NumberText(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}
// Empty text gives 242.5 here and 7.0 below, the same values declared as the defaults for SLng and
// SPeriod.
double SelenaLongitudeOfText(std::string_view t) {
    return t.empty() ? 242.5 : StrToFloatHM(t);
}
double SelenaPeriodOfText(std::string_view t) {
    return t.empty() ? 7.0 : StrToFloatHM(t);
}
// The history's length: a positive whole number (at most the largest int), else 100.
constexpr int kDefaultHistoryMax = 100;
// Text that is not a whole number, or is 0 or -5, gives 100; 3000000000 is clamped to INT_MAX.
int HistoryMaxOfText(std::string_view t) {
    const auto n = ParseWholeInteger(t);
    if (!n || *n <= 0) return kDefaultHistoryMax;
    return *n > INT_MAX ? INT_MAX : static_cast<int>(*n);
}
std::string HistoryMaxText(int n) {
    return std::to_string(n);
}

} // namespace

// houseText_ and coordText_ are filled from the default values before the coded fields that read
// them are declared.
NatalSettings::NatalSettings() : Settings("KartForm") {
    // "Главные", in the window's order of its controls (the mode switches first)
    houseText_ = HouseSystemText(v_.House, false);
    coordText_ = CoordColumnNames(false)[static_cast<std::size_t>(v_.CoordColumn)];
    Declare("HelioBox", v_.HelioBox);
    Declare("HorizontalBox", v_.HorizontalBox);
    Declare("InHsCheck", v_.InHsCheck);
    Declare("OutHsCheck", v_.OutHsCheck);
    DeclareCoded(
        "HouseComboBox", &v_.House,
        [this] {
            // Text that still names the current system is returned unchanged; after a change made
            // in code, the new system is named in English only when the old text was the English
            // name. So the English name of system A, followed by a change to B in code, gives the
            // English name of B.
            if (HouseSystemOfText(houseText_) == v_.House) return houseText_;
            // a system set in code: named in the language of the text it replaces
            const bool english = !houseText_.empty() &&
                                 HouseSystemText(HouseSystemOfText(houseText_), true) == houseText_;
            return HouseSystemText(v_.House, english);
        },
        [this](const std::string& t) {
            houseText_ = t;
            v_.House = HouseSystemOfText(t);
        });
    Declare("MajorCheck", v_.MajorCheck);
    Declare("MinorCheck", v_.MinorCheck);
    Declare("FromPlnCheck", v_.FromPlnCheck);
    Declare("FromHsCheck", v_.FromHsCheck);
    Declare("ToPlnCheck", v_.ToPlnCheck);
    Declare("ToHsCheck", v_.ToHsCheck);
    Declare("AspSimCheck", v_.AspSimCheck);
    Declare("AspectAccur", v_.AspectAccur);
    Declare("AccurAspCheck", v_.AccurAspCheck);
    DeclareChoice(v_.Start, {{"AscendButton", WheelStart::Ascendant},
                             {"BckAscButton", WheelStart::BackAscendant},
                             {"DegreeButton", WheelStart::Degree}});
    DeclareNumber("AscDegreeEdit", v_.StartDegree, "000", &DegreeOfText, &DegreeText);
    DeclareChoice(v_.Clockwise, {{"LeftDir", false}, {"RightDir", true}});
    DeclareChoice(v_.Background, {{"BlackButton", WheelBackground::Black},
                                  {"WhiteButton", WheelBackground::White},
                                  {"ColorButton", WheelBackground::Colour}});
    Declare("DataCheckBox", v_.DataCheckBox);
    Declare("XGroup", v_.XGroup);
    Declare("HintBox", v_.HintBox);
    Declare("SystemsBox", v_.SystemsBox);
    Declare("StarsCheck", v_.StarsCheck);
    Declare("AfetBox", v_.AfetBox);
    Declare("AccurBox", v_.AccurBox);
    Declare("RABox", v_.RABox);
    DeclareCoded(
        "ComboBox1", &v_.CoordColumn,
        [this] {
            if (CoordColumnOfText(coordText_) == v_.CoordColumn) return coordText_;
            const auto& en = CoordColumnNames(true);
            const bool english = std::find(en.begin(), en.end(), coordText_) != en.end();
            const auto& names = CoordColumnNames(english);
            return v_.CoordColumn >= 0 && v_.CoordColumn < static_cast<int>(names.size())
                       ? names[static_cast<std::size_t>(v_.CoordColumn)]
                       : coordText_;
        },
        [this](const std::string& t) {
            // The text is kept as given even when the box does not list it.
            coordText_ = t;
            // a text the box does not list keeps the latitude
            const int k = CoordColumnOfText(t);
            v_.CoordColumn = k >= 0 ? k : 1;
        });
    Declare("OrbBox", v_.OrbBox);
    // "Планеты", "Дома": the hidden flag edits
    Declare("Existing", v_.Existing);
    Declare("Aspecting", v_.Aspecting);
    Declare("TablAsp", v_.TablAsp);
    Declare("Elements", v_.Elements);
    Declare("Existing2", v_.Existing2);
    Declare("Aspecting2", v_.Aspecting2);
    Declare("TablAsp2", v_.TablAsp2);
    Declare("DomShow", v_.DomShow);
    Declare("DomAspecting", v_.DomAspecting);
    Declare("DomTablAsp", v_.DomTablAsp);
    // "Дополн."
    Declare("OstrelBox", v_.OstrelBox);
    Declare("FirnelBox", v_.FirnelBox);
    Declare("ObjectsBox", v_.ObjectsBox);
    DeclareChoice(v_.BlackMoonFocus, {{"SfocusButton", true}, {"ApogeaButton", false}});
    DeclareChoice(v_.ArtaButton, {{"ArtaButton", true}, {"SelenaButton", false}});
    DeclareNumber("SLng", v_.SLng, "242.5", &SelenaLongitudeOfText, &NumberText);
    DeclareNumber("SPeriod", v_.SPeriod, "7.0", &SelenaPeriodOfText, &NumberText);
    Declare("KoeffCheckBox", v_.KoeffCheckBox);
    DeclareNumber("KoeffEdit", v_.KoeffValue, "1.0", &NumberOfText, &NumberText);
    Declare("CoinsideBox", v_.CoinsideBox);
    Declare("SeptenerBox", v_.SeptenerBox);
    Declare("CoinsBox", v_.CoinsBox);
    Declare("DfOrbBox", v_.DfOrbBox);
    Declare("NatalTabEdit", v_.NatalTabEdit);
    Declare("TransTabEdit", v_.TransTabEdit);
    Declare("WheelBox", v_.WheelBox);
    Declare("AVCheckBox", v_.AVCheckBox);
    // "Размеры"
    Declare("TrackBarR1", v_.TrackBarR1);
    Declare("TrackBarR2", v_.TrackBarR2);
    Declare("TrackBarR3", v_.TrackBarR3);
    Declare("TrackBarR4", v_.TrackBarR4);
    Declare("XoTrackBar", v_.XoTrackBar);
    Declare("YoTrackBar", v_.YoTrackBar);
    Declare("Pln1TrackBar", v_.Pln1TrackBar);
    Declare("Pln2TrackBar", v_.Pln2TrackBar);
    Declare("MrkTrackBar", v_.MrkTrackBar);
    Declare("SizeTrackBar", v_.SizeTrackBar);
    Declare("BegTrackBar", v_.BegTrackBar);
    Declare("CLTrackBar", v_.CLTrackBar);
    Declare("SLTrackBar", v_.SLTrackBar);
    Declare("CRATrackBar", v_.CRATrackBar);
    Declare("SRATrackBar", v_.SRATrackBar);
    Declare("SymbolDoubleSizeBox", v_.SymbolDoubleSizeBox);
    DeclareNumber("HistListMax", v_.HistListMax, "100", &HistoryMaxOfText, &HistoryMaxText);
    // "Статус", "Цвет"
    Declare("StatusMemo", v_.StatusMemo);
    Declare("ColorMemo", v_.ColorMemo);
    // The off-Earth observer
    Declare("ExterrBox", v_.ExterrBox);
    DeclareChoice(v_.Observer, {{"ExMerButton", ObserverPlanet::Mercury},
                                {"ExVenButton", ObserverPlanet::Venus},
                                {"ExMarButton", ObserverPlanet::Mars}});
}

// Only text that is not a positive whole number is rewritten, from the current value. Text above
// INT_MAX stays as written while the value holds INT_MAX.
void NatalSettings::CorrectHistoryMax() {
    const auto n = ParseWholeInteger(Text("HistListMax"));
    if (!n || *n <= 0) SetText("HistListMax", std::to_string(v_.HistListMax));
}

// Derives Colors and Status from the two memo texts, the colours also taking the current Colors as
// input, so the decoded values follow whatever the memos last received.
void NatalSettings::DecodeMemos() {
    Set(&NatalValues::Colors, DecodeColorMemo(v_.ColorMemo, v_.Colors));
    Set(&NatalValues::Status, DecodeStatusMemo(v_.StatusMemo));
}

// Goes the other way: the status memo text is rebuilt from Status.
void NatalSettings::EncodeStatus() {
    Set(&NatalValues::StatusMemo, EncodeStatusMemo(v_.Status));
}

// The memos are decoded only when the file loaded without error.
IoResult NatalSettings::LoadSettingsFile(const fs::path& file) {
    const IoResult r = LoadFile(file);
    if (r.ok()) DecodeMemos();
    return r;
}

// The caller's window lines come first, followed by this object's stored lines in order of
// declaration.
IoResult NatalSettings::SaveSettingsFile(const fs::path& file,
                                         const std::vector<std::string>& windowLines) const {
    std::vector<std::string> own = windowLines;
    for (std::string& l : Lines()) own.push_back(std::move(l));
    return SaveLinesInto(file, own, UnheldLines::Added);
}

} // namespace qor::shell
