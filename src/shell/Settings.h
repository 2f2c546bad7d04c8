// The settings objects: the options of a settings window that the rest of the program reads or
// sets, as one typed object owned through Program::Own<T>(). Nothing outside the window reads its
// controls; it reads the object.
//
//   - The window binds its controls to the object when it is made (BindSettings): from then on a
//     change of a control is the object's at once, before the control's handler runs (OnBound of
//     the forms layer), and a change of the object (Set) is put into the control, which runs its
//     handler as any change made in code does. The command link's paths set the controls and so
//     land on the same object.
//   - Without its window (tests that make none, or after it is gone) the object keeps its values:
//     at first the defaults that hold when the window is missing.
//   - The object reads and writes its values as the window-state lines "Form,Component,Value"
//     (ui/WindowState.h), so a state file it rewrites keeps every byte of what it does not change.
#pragma once

#include "core/Files.h"
#include "core/Stepping.h"
#include "shell/ChangeSignal.h"
#include "shell/NatalOptions.h"
#include "shell/StateLines.h"
#include "ui/Components.h"
#include "ui/WindowState.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qor::ui {
class TForm;
}

namespace qor::shell {

class Program;

// What every settings object shares: its window's name, its values by component name, the
// binding and the state-line codec. The typed objects below declare their fields.
class SettingsObject : public StateLinesModel {
public:
    // Emitted after a value changed, from the window's side or through Set or Load (once for
    // a Load or a Bind that changed any).
    ChangeSignal<> Changed;

    explicit SettingsObject(std::string form) : form_(std::move(form)) {}
    virtual ~SettingsObject();
    SettingsObject(const SettingsObject&) = delete;
    SettingsObject& operator=(const SettingsObject&) = delete;

    const std::string& Form() const { return form_; }

    // Takes the values of its components from state lines; what the lines do not name keeps
    // its value. A bound window's controls follow. (SaveInto, LoadFile and SaveFile:
    // StateLines.h.)
    void Load(const std::vector<ui::StateEntry>& entries) override;
    // Its own value lines, in the order the fields are declared.
    std::vector<std::string> Lines() const override;

    // A component's value as the state lines keep it ("True", "12", a text); empty for none.
    std::string Text(const std::string& component) const;
    bool Declares(const std::string& component) const { return FieldOf(component) != nullptr; }
    // Sets a component's value from such a text (its control follows).
    void SetText(const std::string& component, const std::string& text);

    // Binds the controls of `form` that carry its components (a missing one is left out); the
    // object takes their values now. A control that is gone is unbound by itself.
    void Bind(ui::TForm& form);
    bool Bound() const { return !bound_.isNull(); }

protected:
    // The fields, by the component that shows them. `stored`: the value is the one the state
    // files keep for that component (a combo box keeps its text, not its item index).
    void Declare(std::string component, bool& value);
    void Declare(std::string component, int& value, bool stored = true);
    void Declare(std::string component, std::string& value);
    // The lines of a memo.
    void Declare(std::string component, std::vector<std::string>& lines);
    // A number typed in an edit: `parse` reads it from the text, which is kept as it was typed
    // (the files keep "000" as "000"); a number set in code is written by `format`.
    template <class N>
    void DeclareNumber(std::string component, N& value, std::string text,
                       N (*parse)(std::string_view), std::string (*format)(N)) {
        auto kept = std::make_shared<std::string>(std::move(text));
        value = parse(*kept);
        DeclareCoded(
            std::move(component), &value,
            [&value, kept, parse, format] { return parse(*kept) == value ? *kept : format(value); },
            [&value, kept, parse](const std::string& t) {
                *kept = t;
                value = parse(t);
            });
    }
    // Radio buttons that choose one value of `value` together: each button's line says whether
    // its value is the chosen one.
    template <class E>
    void DeclareChoice(E& value, std::vector<std::pair<std::string, E>> buttons) {
        for (auto& [button, code] : buttons)
            DeclareCoded(
                std::move(button), &value,
                [&value, code] { return value == code ? "True" : "False"; },
                [&value, code](const std::string& t) {
                    if (t == "True") value = code;
                });
    }
    // Any other field: its text form as the state lines and its control hold it.
    void DeclareCoded(std::string component, const void* field, std::function<std::string()> text,
                      std::function<void(const std::string&)> set);
    // Called after a field changed through Set: puts it into its control.
    void Pushed(const void* field);

private:
    // A field with a text form of its own (numbers typed in edits, enums, codes): its value as
    // the state lines keep it, and the value from such a text.
    struct Coded {
        const void* field;
        std::function<std::string()> text;
        std::function<void(const std::string&)> set;
    };
    struct Field {
        std::string component;
        std::variant<bool*, int*, std::string*, std::vector<std::string>*, Coded> value;
        bool stored = true;
        QPointer<QObject> control; // while bound
        ui::Kind kind = ui::Kind::Other;
    };
    std::string ValueText(const Field& f) const;
    std::vector<std::string> OwnLines(const Field& f) const;
    void SetFromText(const Field& f, const std::string& text);
    // The control's value into the field; Changed follows a change (or waits, while loading).
    void Pull(const Field& f);
    void PullValue(const Field& f);
    void Push(const Field& f);
    const Field* FieldOf(const std::string& component) const;
    std::string form_;
    std::vector<Field> fields_;
    QPointer<ui::TForm> bound_;
    // While Load or Bind takes many values: Changed waits and comes once at the end.
    bool loading_ = false, loadChanged_ = false;
};

// A settings object over a plain struct of values: read with Get() (or ->), change with Set.
template <class V> class Settings : public SettingsObject {
public:
    using SettingsObject::SettingsObject;
    const V& Get() const { return v_; }
    const V* operator->() const { return &v_; }
    // Changes one value; the bound control follows (and runs its handler) when it changed.
    template <class T, class U> void Set(T V::*field, U&& value) {
        T& f = v_.*field;
        if (f == value) return;
        f = std::forward<U>(value);
        Pushed(&f);
    }

protected:
    V v_;
};

// --- The general settings ("GenSet") --------------------------------------------------------
struct GeneralValues {
    bool LastChartRun = false;      // LastChartRunBox: start with the last chart's kind
    bool Sound = false;             // SoundCheckBox
    bool StartAsClock = false;      // StartAsClock: start in real time
    bool BackRealStart = false;     // BckRealStartBox: the history's background at start
    bool ToolPanelFloating = false; // ToolCheckBox
    int Precession = -1;            // PrecessGroup: 0 none, 1 on each new chart, 2 always
    int PrinterFont = 0;            // PrinterFontRadioGroup: 0 the own face, 1 the outside one
    bool MoonParallax = true;       // MoonParall: the topocentric Moon
    bool TrueNodes = true;          // NodeCheckBox: the true lunar nodes
    bool UseEllipsoid = false;      // EEBox: the Earth as an ellipsoid
    int RiseGroup = 0;              // RiseGroup: 0 upper limb with refraction, 1 centre, 2 none
    bool LightSpeed = true;         // LightSpeed: the light time
};
class GeneralSettings : public Settings<GeneralValues> {
public:
    GeneralSettings();
};

// --- The map settings ("GeoSet") ------------------------------------------------------------
// The map's grid steps as the map settings start: lines, then labels, of zoom levels 1..5.
std::array<std::string, 10> MapDefaultGridSteps();
struct MapValues {
    bool Contour = false;         // ConturBox: the land as contours on white
    bool CoordPanel = false;      // GeoCoordBox: the coordinates panel follows the pointer
    bool Prompt = true;           // PromptCheckBox: the map's hints
    bool ZoneOfLongitude = false; // dTBox: a place from the map takes its longitude's zone
    bool ShiftTime = false;       // TimeBox: ... and the time moves with it
    // Memo: the map's six colours as decimal lines (ocean, land, grid, frame, A*C*G, labels);
    // a missing or unreadable line stands for that colour's default.
    std::vector<std::string> ColourLines;
    bool Grid = true;        // GreedBox
    bool CityMarks = true;   // CityBox
    bool CityNames = false;  // CityNameBox
    int NameFontAdd = 0;     // SpinEdit1: added to the city names' size
    bool Planets = true;     // SunBox: the planets overhead
    // CheckBox1..10: planets 1..10 drawn (the Sun and the Moon at first)
    std::array<bool, 10> PlanetShown = {true, true, false, false, false,
                                        false, false, false, false, false};
    // Edit1..10: grid line steps of zoom levels 1..5, then label steps, as "DD°MM'"
    std::array<std::string, 10> GridSteps = MapDefaultGridSteps();
    bool Acg = false;        // ACGBox: astro-carto-graphy
    bool AcgAscDsc = false;  // CheckBox11: rising and setting curves
    bool AcgMcIc = false;    // CheckBox12: meridians
    int AcgAspects = 0;      // AspectsGroup: 0 the conjunction, 1 the major aspects
    bool AcgHouses = false;  // RealHouseBox: house curves
};
class MapSettings : public Settings<MapValues> {
public:
    MapSettings();
};

// --- The own place ("QorLoc") ---------------------------------------------------------------
// The texts as the window keeps them (core/Stepping.h): astdT, astLat, astLong, astCity,
// astCountry; TimeCheckBox: the start checks the computer's zone.
class OwnPlaceSettings : public Settings<OwnPlace> {
public:
    OwnPlaceSettings();
};

// --- The natal-chart settings ("KartForm") -----------------------------------------------------
// Every option of the natal chart (NatalOptions.h). The settings window binds its controls to
// it; the computation, the wheel, printing, the tables and the reports read it, with the window
// or without.
using NatalValues = KartOptions;
class NatalSettings : public Settings<NatalValues> {
public:
    NatalSettings();
    // The colours and dignities from their memos (at the start and after a settings file).
    void DecodeMemos();
    // The dignities changed in the grid go into their memo.
    void EncodeStatus();
    // A history length that is no positive whole number is written as the one it stands for.
    void CorrectHistoryMax();
    // A settings file "wrk\*.nch": the window's state lines, its memos with their blocks. The
    // save keeps the lines of the file it does not write; a failed save leaves the file as it
    // was.
    // `windowLines`: the lines of the window's other components (its grids' columns, the
    // aspect page), written too.
    IoResult LoadSettingsFile(const fs::path& file);
    IoResult SaveSettingsFile(const fs::path& file,
                              const std::vector<std::string>& windowLines = {}) const;

private:
    std::string houseText_; // the house box's text as the files keep it
    std::string coordText_; // the coordinate column box's text
};

} // namespace qor::shell
