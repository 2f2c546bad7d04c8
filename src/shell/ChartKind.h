// The chart kind: a single chart (natal or horary) or a double chart with the method that
// makes its second chart. One model owned by the program (Program::Own<ChartKind>()).
//
// It holds two values. The chosen kind is what the birth-data window's buttons and method box
// show (the window binds to it both ways; the state file keeps it). The applied kind is the one
// the chart is computed with: OK in the birth-data window, the chart history and the start
// apply the chosen kind; leaving the window without OK takes the choice back (Revert).
// Every change emits Changed; the recompute hub listens (the shell's flags follow the applied
// kind) and so does the window.
#pragma once

#include "core/Files.h"
#include "shell/ChangeSignal.h"
#include "shell/StateLines.h"

#include <optional>
#include <string>
#include <vector>

namespace qor::shell {

enum class ChartType { Natal, Horary, Double };

struct ChartKindValue {
    ChartType Type = ChartType::Natal;
    // The double chart's method: its index in the one method list (MethodItems of
    // core/BirthFields.h, 0 transit, 1 synastry ... 13; MethodLetter gives its letter).
    int Method = 0;
    bool Double() const { return Type == ChartType::Double; }
    bool operator==(const ChartKindValue&) const = default;
};

class ChartKind : public StateLinesModel {
public:
    enum class Change { Chosen, Applied };

    ChartKind();

    const ChartKindValue& Chosen() const { return chosen_; }
    const ChartKindValue& Applied() const { return applied_; }

    void Choose(const ChartKindValue& v);
    void ChooseType(ChartType t);
    // A method outside the list is refused (the choice stays).
    void ChooseMethod(int method);
    // The chosen kind becomes the applied one; Changed(Applied) even when it was already
    // (whoever follows the kind looks again: the natal settings' heliocentric switch).
    void Apply();
    // The choice goes back to the applied kind.
    void Revert() { Choose(applied_); }
    // Chosen and applied at once (the chart history's entry, the start's natal chart).
    void Set(const ChartKindValue& v) {
        Choose(v);
        Apply();
    }
    // The letter of the method the next applying takes: the chosen one while the applied
    // chart is double (0 for a single chart: the letter in force stays).
    char MethodLetterToApply() const;

    // The names of the methods as the birth-data window lists them (its language); the state
    // files keep the name. Russian until a window gives its own.
    void SetMethodNames(std::vector<std::string> names);
    const std::vector<std::string>& MethodNames() const { return names_; }
    // The chosen method's name.
    std::string MethodText() const;

    ChangeSignal<Change> Changed;

    // The state lines of the birth-data window that keep the kind: "DataForm,OneButton",
    // "HorarButton", "TwoButton" (True for the kind chosen) and "DataForm,ComboBox" (the
    // method's name). Load takes the choice from them (what they do not name stays; a name no
    // method has is the first method); Lines are its own lines. Saving them into lines and
    // files ("main.ini"): StateLines.h.
    static constexpr const char* kForm = "DataForm";
    std::string Form() const { return kForm; }
    void Load(const std::vector<ui::StateEntry>& entries) override;
    std::vector<std::string> Lines() const override;

private:
    ChartKindValue chosen_, applied_;
    std::vector<std::string> names_;
};

} // namespace qor::shell
