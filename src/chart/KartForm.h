// The natal-chart settings window "KartForm": every option of the natal chart lives in its
// controls (check boxes, radio buttons, combo boxes, track bars, hidden flag edits and
// memos). Options() copies them into the plain KartOptions that the wheel, printing and the
// tables read; ReadOptions() copies what the chart computation reads into the program's typed
// options (the window's option reader).
//
// Tabs: "Главные" the wheel and aspect switches, "Планеты" and "Дома" the point and house flag
// grids, "Аспекты" the aspect pages, "Дополн." further options, "Размеры" the wheel's sizes,
// "Статус" the dignity grid, "Цвет" the chart colours, "S/R" the settings files (wrk\*.nch).
#pragma once

#include "chart/AspectPages.h"
#include "chart/KartFlagTabs.h"
#include "chart/KartOptions.h"
#include "shell/Program.h"
#include "ui/Forms.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qor::chart {

class TKartForm : public ui::TForm, public KartFlagTabs, public KartAspectPages {
public:
    explicit TKartForm(shell::Program& p);
    ~TKartForm() override;

    ui::TTabControl* TabControl;
    ui::TPanel *MainPanel, *PlnPanel, *DomPanel, *AspectPanel, *AdditPanel, *SizePanel,
        *StatusPanel, *ColorPanel, *SRPanel, *ExterrPanel;

    // "Главные"
    ui::TCheckBox *HelioBox, *HorizontalBox;
    ui::TGroupBox *HouseGroup, *AspGroup, *StartGroup, *DirGroup, *BckGroup, *CoordGroup;
    ui::TCheckBox *InHsCheck, *OutHsCheck;
    ui::TComboBox* HouseComboBox;
    ui::TCheckBox *MajorCheck, *MinorCheck, *FromPlnCheck, *FromHsCheck, *ToPlnCheck, *ToHsCheck,
        *AspSimCheck, *AspectAccur, *AccurAspCheck;
    ui::TRadioButton *AscendButton, *BckAscButton, *DegreeButton;
    ui::TEdit* AscDegreeEdit;
    ui::TRadioButton *LeftDir, *RightDir;
    ui::TRadioButton *BlackButton, *WhiteButton, *ColorButton;
    ui::TCheckBox* DataCheckBox;
    ui::TRadioGroup* XGroup;
    ui::TCheckBox *HintBox, *SystemsBox, *StarsCheck, *AfetBox, *AccurBox, *RABox;
    ui::TComboBox* ComboBox1;
    ui::TCheckBox* OrbBox;

    // "Планеты", "Дома": KartFlagTabs

    // "Аспекты": KartAspectPages

    // "Дополн."
    ui::TGroupBox *DegreeGroup, *BlackMoonGroup, *WhiteMoonGroup, *KoeffGroup, *HorarGroup,
        *AspPageGroup;
    ui::TCheckBox *OstrelBox, *FirnelBox, *ObjectsBox;
    ui::TRadioButton *SfocusButton, *ApogeaButton, *ArtaButton, *SelenaButton;
    ui::TEdit *SLng, *SPeriod, *ALng, *APeriod;
    ui::TCheckBox* KoeffCheckBox;
    ui::TEdit* KoeffEdit;
    ui::TRadioGroup* CoinsideBox;
    ui::TCheckBox *SeptenerBox, *CoinsBox, *DfOrbBox;
    ui::TEdit *NatalTabEdit, *TransTabEdit;
    ui::TCheckBox *WheelBox, *AVCheckBox;

    // "Размеры"
    ui::TTrackBar *TrackBarR1, *TrackBarR2, *TrackBarR3, *TrackBarR4, *XoTrackBar, *YoTrackBar,
        *Pln1TrackBar, *Pln2TrackBar, *MrkTrackBar, *SizeTrackBar, *BegTrackBar, *CLTrackBar,
        *SLTrackBar, *CRATrackBar, *SRATrackBar;
    ui::TCheckBox* SymbolDoubleSizeBox;
    ui::TEdit* HistListMax;

    // "Статус", "Цвет", "S/R"
    ui::TDrawGrid* StatusGrid;
    ui::TMemo* StatusMemo;
    ui::TMemo* ColorMemo;
    ui::TButton *HouseColorButton, *HContourColor, *ZContourButton, *ZFireColor, *ZGroundColor,
        *ZAirColor, *ZWaterColor, *BckColorButton;
    ui::TButton *SaveButton, *LoadButton;
    ui::TEdit* NchEdit;

    // Off-Earth observer (no tab)
    ui::TCheckBox* ExterrBox;
    ui::TRadioButton *ExMerButton, *ExVenButton, *ExMarButton;

    // --- Decoded copies of the memos ---
    ChartColors Colors;
    Dignities PlnStatus;
    bool StatusChanged = false;
    int LastDegree = 0;
    // The wheel's hot spots, lines "x;y;text" (the wheel drawing rebuilds them).
    std::vector<std::string> KartSpots;

    // Every option as plain values.
    KartOptions Options() const;
    // The options of this window the chart computation reads, into the program's typed options
    // (the window's option reader, run by Program::ReadOptions).
    void ReadOptions() const;
    // The chart kind the birth-data window set (ShellFlags): a double chart is never
    // heliocentric; a natal chart may be again unless the chart is horizontal.
    void ChartKindChanged();
    // The aspecting that goes with an applied chart kind: across the two charts of a double
    // chart, the inner chart otherwise.
    void ChartKindApplied();

    // --- Handlers ---
    void Redraw();
    void Recompute();
    void HelioBoxClick();
    void HorizontalBoxClick();
    void HouseComboBoxChange();
    void ComboBox1Change();
    void SyncCoordColumnCombo();
    void XGroupClick();
    // The coefficient box: the directions coefficient of the core (1 when off or not a
    // positive number), then recompute.
    void Realiz();
    double DirectionsCoefficient() const;
    void BackgroundClick(); // Black, White, Colour buttons
    void DataCheckBoxClick();
    void ExterrBoxClick();
    void TabControlChange();
    void FormKeyPress(char& ch);
    void FormClose();
    void ClearLabelOffsets();
    // The wheel's layout for the screen's size: the exact-longitude field's, the coordinates'
    // start and the size bars' positions (each bar runs its handler when it moves).
    void SetWheelLayout(int exactField, int coordStart, int size);
    // The hover hint of the wheel at a point of the main window's paint box; true when a spot
    // is there.
    bool ShowChartHint(int x, int y);

    // --- The dignity grid ---
    void StatusGridDrawCell(QPainter& g, int col, int row, const QRect& r);
    void StatusGridMouseUp(ui::MouseButton b, int x, int y);
    // The action of a click on a cell (the mouse handler finds the cell and calls it).
    void StatusGridClick(int col, int row, int dx);

    // --- Colours, dignities, settings files ---
    void LoadStatusAndColors();
    void SaveStatusMemo();
    void SaveColorMemo();
    void ColorButtonClick(uint32_t ChartColors::*colour);
    bool SaveKartSettings(const fs::path& file);
    bool LoadKartSettings(const fs::path& file);
    void SaveButtonClick();
    void LoadButtonClick();

    // Plugged in by the wheel drawing: zeroes the offsets of its body labels.
    std::function<void()> OnClearLabelOffsets;

    // The colour dialog (tests answer it); by default the program's "Colorf".
    std::function<std::optional<uint32_t>(uint32_t)> AskColour;
    // The chart paper colour of the wheel's background choice.
    uint32_t KartPaperColor() const;

private:
    // The constructor's parts, one per tab.
    void BuildMainTab();
    void BuildMoreTab();
    void BuildSizeTab();
    void BuildStatusColourFileTabs();
    void BuildExterrPanel();
    void WireHandlers();
    // Axis options kept while heliocentric or horizontal mode is on: one entry per mode that
    // is on, in the order they were switched on.
    struct AxisSave {
        ui::TCheckBox* mode;
        std::array<bool, 11> states;
    };
    std::vector<AxisSave> axisSaves_;
    std::array<QObject*, 11> AxisControls() const;
    void SaveAxisOptions(ui::TCheckBox* mode);
    void RestoreAxisOptions(ui::TCheckBox* mode);
    void ApplyModeLocks();
    void ModeSwitched();
    shell::Program& p_;
};

// The items of the house-system box and of the coordinate-column box in Russian.
const std::vector<std::string>& HouseSystemItemsRu();
const std::vector<std::string>& CoordColumnItemsRu();

} // namespace qor::chart
