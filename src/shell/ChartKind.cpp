/*
 * Holds the chosen and applied chart kinds. Choose is the one place the choice changes, and it
 * emits only on a real change. Apply copies the choice to the applied kind and always emits. Load
 * and Lines map the choice to DataForm state entries: the type by its button, the method by its
 * name in names_.
 */
#include "shell/ChartKind.h"

#include "core/BirthFields.h"

#include <algorithm>

namespace qor::shell {

namespace {

// Indexed by ChartType, so the order must stay Natal, Horary, Double.
constexpr const char* kTypeButtons[] = {"OneButton", "HorarButton", "TwoButton"};

} // namespace

ChartKind::ChartKind() : names_(MethodItems()) {}

void ChartKind::Choose(const ChartKindValue& v) {
    ChartKindValue next = v;
    // A method outside MethodItems keeps the method already chosen.
    if (next.Method < 0 || next.Method >= static_cast<int>(MethodItems().size()))
        next.Method = chosen_.Method;
    // No emit without a change, so a window bound both ways does not loop.
    if (next == chosen_) return;
    chosen_ = next;
    Changed.Emit(Change::Chosen);
}

void ChartKind::ChooseType(ChartType t) {
    Choose({t, chosen_.Method});
}

void ChartKind::ChooseMethod(int method) {
    Choose({chosen_.Type, method});
}

void ChartKind::Apply() {
    applied_ = chosen_;
    Changed.Emit(Change::Applied);
}

char ChartKind::MethodLetterToApply() const {
    return applied_.Double() ? MethodLetter(chosen_.Method) : 0;
}

void ChartKind::SetMethodNames(std::vector<std::string> names) {
    // A list of another length is ignored, so method indices stay valid for MethodText.
    if (names.size() == MethodItems().size()) names_ = std::move(names);
}

std::string ChartKind::MethodText() const {
    const auto i = static_cast<std::size_t>(chosen_.Method);
    return i < names_.size() ? names_[i] : std::string();
}

void ChartKind::Load(const std::vector<ui::StateEntry>& entries) {
    ChartKindValue v = chosen_;
    for (const ui::StateEntry& e : entries) {
        if (e.form != kForm || e.block) continue;
        for (int t = 0; t < 3; ++t)
            if (e.component == kTypeButtons[t] && e.value == "True")
                v.Type = static_cast<ChartType>(t);
        if (e.component == "ComboBox") {
            const auto at = std::find(names_.begin(), names_.end(), e.value);
            // A name no method has selects method 0.
            v.Method = at == names_.end() ? 0 : static_cast<int>(at - names_.begin());
        }
    }
    Choose(v);
}

std::vector<std::string> ChartKind::Lines() const {
    std::vector<std::string> out;
    for (int t = 0; t < 3; ++t)
        for (std::string& l : ui::StateValueLines(
                 kForm, kTypeButtons[t], static_cast<int>(chosen_.Type) == t ? "True" : "False"))
            out.push_back(std::move(l));
    for (std::string& l : ui::StateValueLines(kForm, "ComboBox", MethodText()))
        out.push_back(std::move(l));
    return out;
}

} // namespace qor::shell
