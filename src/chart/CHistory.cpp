/*
 * Keeps the chart history: each applied chart becomes a line of the history file, the window lists
 * those lines newest first, and running an entry applies its birth data again. AddChartHistory,
 * RunChartHistory and DeleteSelectedHistory each read the whole file into a vector of lines,
 * change it and write it back in one save; a read failure stops them before any write. Grid row 1
 * shows the last line of the file, so grid rows run in reverse file order. HistRow holds the row
 * last clicked or chosen with Return, and the menu, Return and a double click run that row.
 */
#include "chart/CHistory.h"

#include "chart/ChartWindows.h"
#include "chart/DataForm.h"
#include "chart/HistoryFile.h"
#include "chart/KartForm.h"
#include "core/BirthData.h"
#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/Text.h"
#include "shell/BirthApply.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"
#include "ui/QtText.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qor::chart {

using namespace ui;

namespace {

// Pixel widths of the eight grid columns, column 0 being the narrow fixed one; FillHistoryGrid
// widens columns 1..7 further when a title or sample date or time needs more.
constexpr int kHistoryColWidths[8] = {8, 132, 129, 70, 69, 34, 68, 72};

// The open history window found by its name, or nullptr when none is open.
TCHist* HistoryWindow() {
    return dynamic_cast<TCHist*>(Screen().FindForm("CHist"));
}

// With no open window nothing happens; the next window fills itself from the file when it is made.
void RefreshHistoryWindow() {
    if (TCHist* w = HistoryWindow()) w->FillHistoryGrid();
}

// A file that could not be read or written: the user is told, nothing else changes.
void TellFileProblem(shell::Program& p, const IoResult& r, bool saving) {
    // The wording tells a failed save from a failed read; the reason is the system's text for the
    // error number when one is set, else the result's own message.
    const std::string what =
        saving
            ? Lang(p.s, "История расчётов не сохранена: "_cp, "The chart history was not saved: ")
            : Lang(p.s, "История расчётов не прочитана: "_cp, "The chart history was not read: ");
    TellUser(p, MsgKind::Warning,
             what + kHistoryFileName + ": " + (r.error ? std::strerror(r.error) : r.message), true);
}

// The words that start every refusal of an entry.
std::string EntryRefused(shell::Program& p, int row) {
    // `row` is the grid row as the user saw it, 1 being the newest entry.
    return Lang(p.s, "Запись истории "_cp, "History entry ") + std::to_string(row) +
           Lang(p.s, " не выполнена: "_cp, " was not run: ");
}

// The entry of the chart just applied.
HistoryEntry AppliedEntry(shell::Program& p) {
    HistoryEntry e;
    // A double chart records the method of the chosen chart kind and its background set; a natal
    // or horary entry carries -1 as its method.
    if (p.Flags.DoubleChart) {
        e.Kind = {HistoryKind::Double, p.Own<shell::ChartKind>().Chosen().Method};
        e.HasBack = true;
    } else {
        e.Kind = {p.Flags.HoraryChart ? HistoryKind::Horary : HistoryKind::Natal, -1};
    }
    e.Main = p.s.DatRec1Applied;
    e.Back = p.s.DatRec2Applied;
    return e;
}

// The maximum of the settings; a text that is no positive number is put right there.
int HistoryListMax(shell::Program& p) {
    shell::NatalSettings& natal = p.Own<shell::NatalSettings>();
    natal.CorrectHistoryMax();
    return natal->HistListMax;
}

} // namespace

bool AddChartHistory(shell::Program& p) {
    const HistoryEntry e = AppliedEntry(p);
    // An applied chart without a name is not recorded, and the file is not even read.
    if (HistoryField(e.Main[kRecName]).empty()) return false;
    const int max = HistoryListMax(p);
    std::vector<std::string> lines;
    if (const IoResult r = ReadHistory(p.s, lines); !r.ok()) {
        // Never write over a history that could not be read.
        TellFileProblem(p, r, false);
        return false;
    }
    // The new line goes at the end, which makes it the newest, and the settings' maximum is handed
    // along with it.
    AppendHistoryLine(lines, FormatHistoryLine(p.s, e), max);
    if (const IoResult r = WriteHistory(p.s, lines); !r.ok()) {
        TellFileProblem(p, r, true);
        return false;
    }
    RefreshHistoryWindow();
    return true;
}

// False when the file cannot be read, the row is outside the list or blank, or a field is refused;
// true once the data is applied, even if the save that follows fails.
bool RunChartHistory(shell::Program& p, int row, bool keepBackground) {
    std::vector<std::string> lines;
    if (const IoResult r = ReadHistory(p.s, lines); !r.ok()) {
        TellFileProblem(p, r, false);
        return false;
    }
    // Maps the grid row (newest first) to an index into the lines; no index for a row outside the
    // list.
    const auto at = HistoryIndexOfRow(lines.size(), row);
    if (!at || lines[*at].empty()) return false;
    const HistoryFields f = SplitHistoryLine(lines[*at]);

    // Everything is checked before anything changes.
    const auto kind = ReadHistoryKind(f[0], EnglishMethodItems(p.s));
    if (!kind) {
        TellUser(p, MsgKind::Warning,
                 EntryRefused(p, row) +
                     Lang(p.s, "неизвестный тип карты "_cp, "an unknown chart type ") + "\"" +
                     f[0] + "\"",
                 true);
        return false;
    }
    // Double charts of method 1 always take the entry's background, whatever the caller asked.
    if (kind->Kind == HistoryKind::Double && kind->Method == 1) keepBackground = false;
    // The main record is read from the fields starting at index 1, the background from those
    // starting at 11.
    const BirthDataParse main = ParseBirthData(p.s, HistoryFieldsToRec(f, 1));
    if (!main) {
        TellUser(p, MsgKind::Warning, EntryRefused(p, row) + main.Problem, true);
        return false;
    }
    shell::BirthApply apply{*main.Data};
    // When the background is kept, or the entry has none, apply.Back is left as it is.
    if (!keepBackground && HasBackFields(f)) {
        const BirthDataParse back = ParseBirthData(p.s, HistoryFieldsToRec(f, 11));
        if (!back) {
            TellUser(p, MsgKind::Warning,
                     EntryRefused(p, row) + Lang(p.s, "фоновые данные: "_cp, "background data: ") +
                         back.Problem,
                     true);
            return false;
        }
        apply.Back = *back.Data;
    }

    // The main data set on show; real time stops.
    if (TDataForm* d = DataFormOf(); d && d->ShowsBackSet()) d->TempBtnClick();
    p.Flags.RealTimeMode = false;

    // The entry's kind is the chart's; the birth-data window, where there is one, shows it.
    shell::ChartKind& chartKind = p.Own<shell::ChartKind>();
    // Natal and horary keep the method now chosen; only a double chart takes the method stored in
    // the entry.
    switch (kind->Kind) {
    case HistoryKind::Natal:
        chartKind.Set({shell::ChartType::Natal, chartKind.Chosen().Method});
        break;
    case HistoryKind::Horary:
        chartKind.Set({shell::ChartType::Horary, chartKind.Chosen().Method});
        break;
    case HistoryKind::Double:
        chartKind.Set({shell::ChartType::Double, kind->Method});
        break;
    }
    apply.Method = chartKind.MethodLetterToApply();
    // With precession setting 1 the stars are recomputed for this apply only; the flag is restored
    // afterwards, so its value outside this call does not change.
    const bool stars = p.Flags.StarsRecalc;
    if (p.Own<shell::GeneralSettings>()->Precession == 1) p.Flags.StarsRecalc = true;
    shell::ApplyBirthData(p, apply);
    p.Flags.StarsRecalc = stars;

    // The entry becomes the newest, rebuilt from the data applied; one save, so a failure
    // leaves the list as it was.
    const HistoryEntry e = AppliedEntry(p);
    if (!HistoryField(e.Main[kRecName]).empty()) {
        // A copy, as DeleteHistoryRow takes the row by reference. The old line is removed and the
        // rebuilt one appended, so running an entry moves it to grid row 1.
        int r = row;
        DeleteHistoryRow(lines, r);
        AppendHistoryLine(lines, FormatHistoryLine(p.s, e), HistoryListMax(p));
        if (const IoResult w = WriteHistory(p.s, lines); !w.ok()) TellFileProblem(p, w, true);
    }
    RefreshHistoryWindow();
    return true;
}

// --- The window ---------------------------------------------------------------------------------

TCHist::TCHist(shell::Program& p) : TForm("CHist"), p_(p) {
    SetHelpTopic("chart_history.html");
    SetCaption("История расчётов"_cp);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetKeyPreview(true);
    StringGrid = Add<TDrawGrid>("StringGrid", {0, 0, 600, 300});
    StringGrid->SetColCount(8);
    // One fixed row for the titles and one fixed column that stays blank.
    StringGrid->SetFixed(1, 1);
    StringGrid->SetRowSelect(true);
    StringGrid->SetColSizing(true);
    for (int c = 0; c < 8; ++c) StringGrid->SetColWidth(c, kHistoryColWidths[c]);

    PopupMenu = Add<TPopupMenu>("PopupMenu");
    NCalc = AddMenuItem("NCalc", "Выполнить"_cp, PopupMenu);
    PopupMenu->setDefaultAction(NCalc);
    NDel = AddMenuItem("NDel", "Удалить"_cp, PopupMenu);

    NCalc->OnClick = [this] { NCalcClick(); };
    NDel->OnClick = [this] { DeleteSelectedHistory(); };
    StringGrid->OnMouseDown = [this](MouseButton b, Shift sh, int x, int y) {
        StringGridMouseDown(b, sh, x, y);
    };
    StringGrid->OnDblClick = [this] { StringGridDblClick(); };
    // The command link's keys reach the grid; the window's own come first (key preview).
    StringGrid->OnKeyDown = [this](int& key, Shift sh) { FormKeyDown(key, sh); };
    OnKeyDown = [this](int& key, Shift sh) { FormKeyDown(key, sh); };
    OnShow = [this] { FormShow(); };
    // The window is destroyed on close, after which HistoryWindow finds none and refreshes stop.
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
    // The grid fills the client area but never shrinks below 40 by 40 pixels.
    OnResize = [this] {
        ui::SetBounds(StringGrid, 0, 0, std::max(Client()->width(), 40),
                      std::max(Client()->height(), 40));
    };

    FillHistoryGrid();
    // Set after filling, so that Return or the menu before any click runs row 1, the newest entry.
    HistRow = 1;
    // Wide enough for every column until the saved state places the window.
    int width = 0;
    // One extra pixel per column for the grid line, 24 more for the window frame.
    for (int c = 0; c < 8; ++c) width += StringGrid->ColWidth(c) + 1;
    SetBounds(160, 120, width + 24, 300);
}

void TCHist::FillHistoryGrid() {
    std::vector<std::string> lines;
    // A read failure is told, yet the grid is still built from whatever lines the read left.
    if (const IoResult r = ReadHistory(p_.s, lines); !r.ok()) TellFileProblem(p_, r, false);
    const std::vector<std::string> english = EnglishMethodItems(p_.s);
    const int count = static_cast<int>(lines.size());
    // One row for each line, plus the title row 0.
    StringGrid->SetRowCount(count + 1);
    static const std::pair<const char*, const char*> kTitles[7] = {{"Тип карты", "Chart Type"},
                                                                   {"Имя", "Name"},
                                                                   {"Дата", "Date"},
                                                                   {"Время", "Time"},
                                                                   {"Имя(Фон)", "Name(Back)"},
                                                                   {"Дата(Фон)", "Date(Back)"},
                                                                   {"Время(Фон)", "Time(Back)"}};
    // Every title, date and time whole: a column never narrower than they are.
    static const char* const kWidest[7] = {
        "", "", "00.00.0000B", "00:00:00", "", "00.00.0000B", "00:00:00"};
    const QFontMetrics fm(StringGrid->font());
    for (int c = 1; c <= 7; ++c) {
        const std::string title = Lang(p_.s, Cp(kTitles[c - 1].first), kTitles[c - 1].second);
        StringGrid->SetCell(c, 0, title);
        // Each column needs the wider of its title and its sample text, plus 10 pixels; a column
        // is only ever widened here, never narrowed.
        const int need = std::max(fm.horizontalAdvance(ToQ(title)),
                                  fm.horizontalAdvance(QString::fromLatin1(kWidest[c - 1]))) +
                         10;
        if (StringGrid->ColWidth(c) < need) StringGrid->SetColWidth(c, need);
    }
    for (int r = 0; r < count; ++r) {
        std::array<std::string, 7> cells =
            HistoryGridCells(lines[static_cast<std::size_t>(count - 1 - r)]);
        // The stored kind text becomes its caption in the current language.
        cells[0] = HistoryKindCaption(p_.s, cells[0], english);
        for (int c = 1; c <= 7; ++c)
            StringGrid->SetCell(c, r + 1, cells[static_cast<std::size_t>(c - 1)]);
    }
    StringGrid->Invalidate();
}

void TCHist::DeleteSelectedHistory() {
    std::vector<std::string> lines;
    if (const IoResult r = ReadHistory(p_.s, lines); !r.ok()) {
        TellFileProblem(p_, r, false);
        return;
    }
    const auto [top, bottom] = StringGrid->Selection();
    bool changed = false;
    // The loop runs once per selected row and always deletes at `top`; with top 2 and bottom 4 it
    // deletes row 2 three times.
    for (int k = top; k <= bottom; ++k) {
        int row = top; // each deletion moves the next selected entry into this row
        changed |= DeleteHistoryRow(lines, row);
    }
    // The file is written only when something was deleted; the grid is refilled either way.
    if (changed)
        if (const IoResult w = WriteHistory(p_.s, lines); !w.ok()) TellFileProblem(p_, w, true);
    FillHistoryGrid();
}

void TCHist::NCalcClick() {
    // Zero or less (the title row, or no row) runs nothing; background data is never kept from
    // here.
    if (HistRow > 0) RunChartHistory(p_, HistRow, false);
}

void TCHist::FormShow() {
    const double points = font().pointSizeF() > 0 ? font().pointSizeF() : 8.0;
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Row height is the font size turned into pixels at the window's dpi, plus 6: 8 points at 96
    // dpi gives 8*96/72 = 10.67, rounded to 11, then 17.
    StringGrid->SetDefaultRowHeight(static_cast<int>(std::lround(points * dpi / 72.0)) + 6);
}

void TCHist::FormKeyDown(int& key, Shift) {
    if (key == vk::Escape) {
        // Setting key to 0 marks it handled.
        key = 0;
        Close();
    } else if (key == vk::Return) {
        key = 0;
        // Return runs the grid's current row, not the one last clicked.
        HistRow = StringGrid->Row();
        NCalcClick();
    }
}

void TCHist::StringGridMouseDown(MouseButton b, Shift, int x, int y) {
    const auto [row, col] = StringGrid->CellAt(x, y);
    // Any click sets HistRow, a left click too; a click on the title row gives 0, which runs
    // nothing.
    HistRow = row;
    if (b != MouseButton::Right || row < 1) return;
    const auto [top, bottom] = StringGrid->Selection();
    // A single-row selection follows the right-click so the menu acts on that row; a selection of
    // several rows is kept for deleting them.
    if (top == bottom) StringGrid->SetRow(row);
    const QPoint at = StringGrid->viewport()->mapToGlobal(QPoint(x, y));
    PopupMenu->Popup(at.x(), at.y());
}

void TCHist::StringGridDblClick() {
    if (HistRow <= 0) return;
    RunChartHistory(p_, HistRow, false);
    // Back to row 1, where the entry just run appears once it has been saved.
    HistRow = 1;
    if (StringGrid->RowCount() > 1) StringGrid->SetSelection(1, 1);
}

// --- Registration -------------------------------------------------------------------------------

void RegisterHistory(shell::Program& p) {
    p.FormClasses.Register("CHist", [&p] { return new TCHist(p); });
    // Later reads find the file.
    p.Svc.AddStartStep(shell::StartStage::Captions, "EnsureHistoryFile",
                       [&p] { EnsureHistoryFile(p.s); });
    // The service the link and other code call; keepBackground is passed through unchanged.
    p.Svc.RunChartHistory = [&p](int row, bool keepBackground) {
        return RunChartHistory(p, row, keepBackground);
    };
}

} // namespace qor::chart
