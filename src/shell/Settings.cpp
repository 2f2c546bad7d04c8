#include "shell/Settings.h"

#include "core/Formats.h"
#include "ui/Components.h"
#include "ui/Forms.h"

#include <algorithm>

namespace qor::shell {

using ui::Kind;

SettingsObject::~SettingsObject() {
    // The controls may outlive the object (a test's window): they call it no more.
    for (const Field& f : fields_) {
        if (f.control.isNull()) continue;
        const ui::Component c{f.control.data(), f.kind};
        switch (f.kind) {
        case Kind::CheckBox:
            c.as<ui::TCheckBox>()->OnBound = nullptr;
            break;
        case Kind::RadioButton:
            c.as<ui::TRadioButton>()->OnBound = nullptr;
            break;
        case Kind::RadioGroup:
            c.as<ui::TRadioGroup>()->OnBound = nullptr;
            break;
        case Kind::Edit:
            c.as<ui::TEdit>()->OnBound = nullptr;
            break;
        case Kind::ComboBox:
            c.as<ui::TComboBox>()->OnBound = nullptr;
            break;
        default:
            break;
        }
    }
}

void SettingsObject::Declare(std::string component, bool& value) {
    fields_.push_back({std::move(component), &value, true, {}, Kind::Other});
}
void SettingsObject::Declare(std::string component, int& value, bool stored) {
    fields_.push_back({std::move(component), &value, stored, {}, Kind::Other});
}
void SettingsObject::Declare(std::string component, std::string& value) {
    fields_.push_back({std::move(component), &value, true, {}, Kind::Other});
}

// --- The state-line codec: the values as the window-state files write them ------------------

std::string SettingsObject::ValueText(const Field& f) const {
    if (auto* b = std::get_if<bool*>(&f.value)) return **b ? "True" : "False";
    if (auto* i = std::get_if<int*>(&f.value)) return std::to_string(**i);
    return *std::get<std::string*>(f.value);
}

void SettingsObject::SetFromText(const Field& f, const std::string& text) {
    const std::string before = ValueText(f);
    if (auto* b = std::get_if<bool*>(&f.value))
        **b = text == "True";
    else if (auto* i = std::get_if<int*>(&f.value))
        **i = StrToIntDef0(text);
    else
        *std::get<std::string*>(f.value) = text;
    Push(f);
    if (ValueText(f) != before) loadChanged_ = true;
}

void SettingsObject::Load(const std::vector<ui::StateEntry>& entries) {
    loadChanged_ = false;
    loading_ = true;
    for (const ui::StateEntry& e : entries) {
        if (e.form != form_) continue;
        for (const Field& f : fields_) {
            if (f.stored && f.component == e.component)
                SetFromText(f, e.block ? std::string() : e.value);
        }
    }
    loading_ = false;
    if (loadChanged_) Changed.Emit();
}

std::size_t ReplaceStateValues(
    std::vector<std::string>& lines, const std::string& form,
    const std::function<std::optional<std::string>(const std::string& component)>& valueOf) {
    const std::vector<ui::StateEntry> entries = ui::ParseStateLines(lines);
    std::size_t written = 0;
    // From the last entry back, so the places of the earlier ones hold.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->form != form) continue;
        const std::optional<std::string> value = valueOf(e->component);
        if (!value) continue;
        const auto own = ui::StateValueLines(form, e->component, *value);
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(e->first);
        lines.erase(at, at + static_cast<std::ptrdiff_t>(e->count));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(e->first), own.begin(), own.end());
        ++written;
    }
    return written;
}

IoResult LoadStateEntries(const fs::path& file,
                          const std::function<void(const std::vector<ui::StateEntry>&)>& load) {
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(file, lines);
    if (r.ok()) load(ui::ParseStateLines(lines));
    return r;
}

IoResult SaveStateValues(const fs::path& file,
                         const std::function<std::size_t(std::vector<std::string>&)>& saveInto,
                         const std::vector<std::string>& own) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (const IoResult r = ReadTextLines(file, lines); !r.ok()) return r;
        if (saveInto(lines) == 0) lines.insert(lines.end(), own.begin(), own.end());
    } else {
        lines = own;
    }
    return WriteTextFileAtomic(file, lines);
}

std::size_t SettingsObject::SaveInto(std::vector<std::string>& lines) const {
    return ReplaceStateValues(lines, form_, [this](const std::string& component) {
        const Field* f = FieldOf(component);
        return f ? std::optional<std::string>(ValueText(*f)) : std::nullopt;
    });
}

std::vector<std::string> SettingsObject::Lines() const {
    std::vector<std::string> out;
    for (const Field& f : fields_) {
        if (!f.stored) continue;
        for (auto& l : ui::StateValueLines(form_, f.component, ValueText(f)))
            out.push_back(std::move(l));
    }
    return out;
}

IoResult SettingsObject::LoadFile(const fs::path& file) {
    return LoadStateEntries(file, [this](const auto& entries) { Load(entries); });
}

IoResult SettingsObject::SaveFile(const fs::path& file) const {
    return SaveStateValues(
        file, [this](std::vector<std::string>& lines) { return SaveInto(lines); }, Lines());
}

const SettingsObject::Field* SettingsObject::FieldOf(const std::string& component) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) {
        return f.stored && f.component == component;
    });
    return it == fields_.end() ? nullptr : &*it;
}

// --- The binding ------------------------------------------------------------------------------

void SettingsObject::Bind(ui::TForm& form) {
    bound_ = &form;
    loading_ = true;
    loadChanged_ = false;
    for (Field& f : fields_) {
        const ui::Component* c = form.FindComponent(f.component);
        f.control = c ? c->object : nullptr;
        f.kind = c ? c->kind : Kind::Other;
        if (!c) continue;
        const Field* field = &f;
        auto pull = [this, field] { Pull(*field); };
        switch (c->kind) {
        case Kind::CheckBox:
            c->as<ui::TCheckBox>()->OnBound = pull;
            break;
        case Kind::RadioButton:
            c->as<ui::TRadioButton>()->OnBound = pull;
            break;
        case Kind::RadioGroup:
            c->as<ui::TRadioGroup>()->OnBound = pull;
            break;
        case Kind::Edit:
            c->as<ui::TEdit>()->OnBound = pull;
            break;
        case Kind::ComboBox: {
            // A combo box may carry two fields (its item and its text): both follow it.
            auto* box = c->as<ui::TComboBox>();
            auto before = std::move(box->OnBound);
            box->OnBound = [before, pull] {
                if (before) before();
                pull();
            };
            break;
        }
        default:
            f.control = nullptr;
            break;
        }
        Pull(f);
    }
    loading_ = false;
    if (loadChanged_) Changed.Emit();
}

// The control's value into the field.
void SettingsObject::Pull(const Field& f) {
    if (f.control.isNull()) return;
    const std::string before = ValueText(f);
    PullValue(f);
    if (ValueText(f) == before) return;
    if (loading_)
        loadChanged_ = true;
    else
        Changed.Emit();
}

void SettingsObject::PullValue(const Field& f) {
    const ui::Component c{f.control.data(), f.kind};
    if (auto* b = std::get_if<bool*>(&f.value)) {
        if (f.kind == Kind::CheckBox) **b = c.as<ui::TCheckBox>()->Checked();
        if (f.kind == Kind::RadioButton) **b = c.as<ui::TRadioButton>()->Checked();
    } else if (auto* i = std::get_if<int*>(&f.value)) {
        if (f.kind == Kind::RadioGroup) **i = c.as<ui::TRadioGroup>()->ItemIndex();
        if (f.kind == Kind::ComboBox) **i = c.as<ui::TComboBox>()->ItemIndex();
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
    if (auto* b = std::get_if<bool*>(&f.value)) {
        const bool on = **b;
        if (f.kind == Kind::CheckBox) c.as<ui::TCheckBox>()->SetChecked(on);
        if (f.kind == Kind::RadioButton) c.as<ui::TRadioButton>()->SetChecked(on);
    } else if (auto* i = std::get_if<int*>(&f.value)) {
        if (f.kind == Kind::RadioGroup) c.as<ui::TRadioGroup>()->SetItemIndex(**i);
        if (f.kind == Kind::ComboBox) c.as<ui::TComboBox>()->SetItemIndex(**i);
    } else {
        const std::string s = *std::get<std::string*>(f.value);
        if (f.kind == Kind::Edit) c.as<ui::TEdit>()->SetText(s);
        if (f.kind == Kind::ComboBox) c.as<ui::TComboBox>()->SetText(s);
    }
    // The control may refuse a value (a radio button is not unchecked by code, an index out
    // of range is none): the object holds what the control holds.
    PullValue(f);
}

ui::TComboBox* SettingsObject::BoundCombo(const std::string& component) const {
    for (const Field& f : fields_)
        if (f.component == component && f.kind == Kind::ComboBox && !f.control.isNull())
            return ui::Component{f.control.data(), f.kind}.as<ui::TComboBox>();
    return nullptr;
}

void SettingsObject::Pushed(const void* field) {
    for (const Field& f : fields_) {
        const bool same = std::visit([field](auto* v) { return v == field; }, f.value);
        if (same) Push(f);
    }
    Changed.Emit();
}

// --- The five objects ---------------------------------------------------------------------------

GeneralSettings::GeneralSettings() : Settings("GenSet") {
    Declare("LastChartRunBox", v_.LastChartRun);
    Declare("SoundCheckBox", v_.Sound);
    Declare("StartAsClock", v_.StartAsClock);
    Declare("BckRealStartBox", v_.BackRealStart);
    Declare("ToolCheckBox", v_.ToolPanelFloating);
    Declare("PrecessGroup", v_.Precession);
    Declare("PrinterFontRadioGroup", v_.PrinterFont);
    Declare("MoonParall", v_.MoonParallax);
}

MapSettings::MapSettings() : Settings("GeoSet") {
    Declare("ConturBox", v_.Contour);
    Declare("GeoCoordBox", v_.CoordPanel);
    Declare("PromptCheckBox", v_.Prompt);
    Declare("dTBox", v_.ZoneOfLongitude);
    Declare("TimeBox", v_.ShiftTime);
}

OwnPlaceSettings::OwnPlaceSettings() : Settings("QorLoc") {
    Declare("astdT", v_.zone);
    Declare("astLat", v_.lat);
    Declare("astLong", v_.lon);
    Declare("astCity", v_.city);
    Declare("astCountry", v_.country);
}

NatalSettings::NatalSettings() : Settings("KartForm") {
    Declare("HelioBox", v_.Helio);
    Declare("SfocusButton", v_.FocusBlackMoon);
    Declare("MajorCheck", v_.Major);
    Declare("MinorCheck", v_.Minor);
    Declare("Existing", v_.Shown);
    Declare("HistListMax", v_.HistoryMax);
}

} // namespace qor::shell
