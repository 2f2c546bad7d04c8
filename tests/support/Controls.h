// The tests' hands on the windows: a control found by window and component name is read or
// set as a person (or the command link) would, running its handler. The program itself reads
// the settings objects (shell/Settings.h), never a control by name.
#pragma once

#include "ui/Components.h"
#include "ui/Forms.h"

#include <string>

namespace qor::test {

inline const ui::Component* ControlOf(const std::string& form, const std::string& name) {
    const ui::TForm* f = ui::Screen().FindForm(form);
    return f ? f->FindComponent(name) : nullptr;
}

// The check state of a check box, radio button, speed button or menu item; `otherwise` when
// the window or the control is missing.
inline bool ControlChecked(const std::string& form, const std::string& box,
                           bool otherwise = false) {
    const ui::Component* c = ControlOf(form, box);
    if (!c) return otherwise;
    switch (c->kind) {
    case ui::Kind::CheckBox:
        return c->as<ui::TCheckBox>()->Checked();
    case ui::Kind::RadioButton:
        return c->as<ui::TRadioButton>()->Checked();
    case ui::Kind::SpeedButton:
        return c->as<ui::TSpeedButton>()->Down();
    case ui::Kind::MenuItem:
        return c->as<ui::TMenuItem>()->Checked();
    default:
        return otherwise;
    }
}

inline void SetControlChecked(const std::string& form, const std::string& box, bool on) {
    const ui::Component* c = ControlOf(form, box);
    if (!c) return;
    if (c->kind == ui::Kind::CheckBox) c->as<ui::TCheckBox>()->SetChecked(on);
    if (c->kind == ui::Kind::RadioButton) c->as<ui::TRadioButton>()->SetChecked(on);
    if (c->kind == ui::Kind::MenuItem) c->as<ui::TMenuItem>()->SetChecked(on);
}

// The text of an edit or combo box, else empty.
inline std::string ControlText(const std::string& form, const std::string& name) {
    const ui::Component* c = ControlOf(form, name);
    if (!c) return {};
    if (c->kind == ui::Kind::Edit) return c->as<ui::TEdit>()->Text();
    if (c->kind == ui::Kind::ComboBox) return c->as<ui::TComboBox>()->Text();
    return {};
}

// The item index of a radio group or combo box, else `otherwise`.
inline int ControlItemIndex(const std::string& form, const std::string& name, int otherwise = -1) {
    const ui::Component* c = ControlOf(form, name);
    if (!c) return otherwise;
    if (c->kind == ui::Kind::RadioGroup) return c->as<ui::TRadioGroup>()->ItemIndex();
    if (c->kind == ui::Kind::ComboBox) return c->as<ui::TComboBox>()->ItemIndex();
    return otherwise;
}

} // namespace qor::test
