/*
 * Hosts the yearly calendar forecast window: a button panel above a second panel that holds a
 * paint box with a bar graph of the days and a hidden grid listing each day's aspects by house.
 * CreateCalendar asks for confirmation, checks the year and whether its annual ephemeris file
 * exists, or requests a build and returns. It then reads the file and stores BuildCalendar's
 * result in forecast_, which the graph, the grid cells, the mouse-over caption and the text file
 * export all read. RegisterCalendar registers the form class and a continuation under kJobCalendar
 * that calls CreateCalendar on the Calend form.
 */
#include "forecast/CalendForm.h"

#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "forecast/TabForm.h"
#include "shell/MainForm.h"
#include "shell/ChartKind.h"
#include "shell/Settings.h"
#include "ui/SymbolPainter.h"

#include <QPainter>

namespace qor::forecast {

using namespace ui;

namespace {

constexpr int kPanelHeight = 34;
constexpr int kRowHeight = 16;
constexpr int kDayColWidth = 52;
constexpr int kHouseColWidth = 132;
// A cell's aspects side by side: three glyphs each and a gap.
constexpr int kAspectAdvance = 3 * kFont16Advance + 8;
// The image spans the plot up to kGraphRight plus a 10-pixel margin, and 366 rows below kGraphTop
// plus 10, with one pixel row per day.
constexpr int kGraphWidth = kGraphRight + 10;
constexpr int kGraphHeight = kGraphTop + 366 + 10;

// A path relative to the data directory, resolved through s.DataPath when the file is written.
const char* const kCalendarFile = "Wrk\\Calendar.txt";

} // namespace

TCalend::TCalend(shell::Program& p, EphemerisJobs& jobs) : TForm("Calend"), p_(p), jobs_(jobs) {
    SetCaption("Календарь - прогноз"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("calendar_forecast.html");
    SetStoresSettings(true);
    SetBounds(160, 90, 560, 470);

    Panel1 = Add<TPanel>("Panel1");
    Button1 = AddButton("Button1", "Создать"_cp, {6, 3, 100, 28}, Panel1);
    Button2 = AddButton("Button2", "Аспекты"_cp, {110, 3, 100, 28}, Panel1);
    Button3 = AddButton("Button3", "Графика"_cp, {214, 3, 100, 28}, Panel1);
    FileButton = AddButton("FileButton", "Файл"_cp, {318, 3, 100, 28}, Panel1);
    SetHint(FileButton, Lang(p_.s, "Записать Calendar.txt"_cp, "Write Calendar.txt"));
    Panel2 = Add<TPanel>("Panel2");
    PaintBox = Add<TPaintBox>("PaintBox", Panel2);
    PaintBox->setMouseTracking(true);
    DrawGrid = Add<TDrawGrid>("DrawGrid", Panel2);
    DrawGrid->SetColCount(kGridCols);
    DrawGrid->SetRowCount(kGridRows);
    // One fixed row for house numbers and one fixed column for day labels, matching DrawCell's row
    // 0 and column 0.
    DrawGrid->SetFixed(1, 1);
    DrawGrid->SetDefaultRowHeight(kRowHeight);
    DrawGrid->SetColWidth(0, kDayColWidth);
    for (int c = 1; c < kGridCols; ++c) DrawGrid->SetColWidth(c, kHouseColWidth);
    DrawGrid->SetColSizing(true);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(15);
    DrawGrid->setFont(courier);
    // The grid starts hidden so the graph shows; Button2 raises the grid over it and Button3 hides
    // it again.
    DrawGrid->hide();

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    FileButton->OnClick = [this] { FileButtonClick(); };
    // Painting only copies graph_. All drawing goes into the image, so the paint box needs
    // Invalidate after the image changes.
    PaintBox->OnPaint = [this](QPainter& g) { g.drawImage(0, 0, graph_); };
    PaintBox->OnMouseMove = [this](Shift, int x, int y) { PaintBoxMouseMove(x, y); };
    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& r, int) {
        DrawCell(g, col, row, r);
    };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnClose = [this](CloseAction& a) { FormClose(a); };
    // graph_ must exist before the first paint, and FormResize lays out the panels for the
    // starting bounds.
    ClearGraph();
    FormResize();
}

void TCalend::FormShow() {
    // Captured on each show, so the mouse-over day label is appended to the plain caption and not
    // to an earlier label.
    SavedCaption = Caption();
    const QFontMetrics m(DrawGrid->font());
    // Rows grow to fit the Courier font plus 3 pixels, but never go below kRowHeight.
    DrawGrid->SetDefaultRowHeight(std::max(kRowHeight, m.height() + 3));
    FormResize();
}

void TCalend::FormResize() {
    const int w = Client()->width(), h = Client()->height();
    ui::SetBounds(Panel1, 0, 0, w, kPanelHeight);
    // Heights are clamped at zero when the window is shorter than the panel.
    ui::SetBounds(Panel2, 0, kPanelHeight, w, std::max(0, h - kPanelHeight));
    ui::SetBounds(PaintBox, 0, 0, w, std::max(0, h - kPanelHeight));
    ui::SetBounds(DrawGrid, 0, 0, w, std::max(0, h - kPanelHeight));
}

void TCalend::FormClose(CloseAction& action) {
    // Free destroys the form on close, and Screen() is told that it is gone.
    action = CloseAction::Free;
    Screen().Removed(this);
}

void TCalend::ClearGraph() {
    graph_ = QImage(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    graph_.fill(palette().color(QPalette::Base));
    PaintBox->Invalidate();
}

void TCalend::Button1Click() {
    ClearGraph();
    CreateCalendar();
}

void TCalend::Button2Click() {
    DrawGrid->show();
    DrawGrid->raise();
    DrawGrid->Invalidate();
}

void TCalend::Button3Click() {
    DrawGrid->hide();
}

void TCalend::CreateCalendar() {
    ProgramState& s = p_.s;
    // Cleared first, so a run that stops early (bad date, declined, missing file) leaves an empty
    // grid and graph instead of the previous result.
    forecast_ = {};
    ClearGraph();
    DrawGrid->Invalidate();

    // The forecast year: the date of the second data set.
    const MomentParse second = ParseChartMoment(s, s.DatRec2);
    if (!second) {
        ReportOf(s).ShowMessage(MsgKind::Warning, second.Problem);
        return;
    }
    const int year = second.Moment->ChartYear;
    std::string name = Trim(s.DatRec1[kRecName]);
    if (name.empty()) name = Lang(s, "без имени"_cp, "unnamed");
    const std::string question =
        Lang(s, "Календарь на "_cp + std::to_string(year) + " год для:"_cp,
             "Calendar of " + std::to_string(year) + " for:") +
        "\r\n" + name + "\r\n" + Trim(s.DatRec1[kRecDate]) + "  " + Trim(s.DatRec1[kRecTime]) +
        "  " + Trim(s.DatRec1[kRecZone]) + "\r\n" + Trim(s.DatRec1[kRecLat]) + "  " +
        Trim(s.DatRec1[kRecLong]) + "\r\n" + Lang(s, "Создать?"_cp, "Create with these data?");
    const MsgResult answer =
        Screen().Dlg().Message(MsgKind::Confirmation, question, MsgButtons::YesNoCancel);
    // Cancel closes the window. No opens the data form and chooses a double chart so another
    // forecast date can be entered, then returns without building.
    if (answer == MsgResult::Cancel) {
        Close();
        return;
    }
    if (answer == MsgResult::No) {
        // The forecast date goes in as the second data set of a transit chart.
        if (!p_.Form1 || !p_.Form1->OpenToolWindow("DataForm")) return;
        p_.Own<shell::ChartKind>().Choose({shell::ChartType::Double, 0});
        return;
    }

    if (!EphemerisYearFits(EphemerisKind::Annual, year)) {
        ReportOf(s).ShowMessage(MsgKind::Warning,
                                Lang(s, "Год вне пределов: "_cp, "Year out of range: ") +
                                    std::to_string(year));
        return;
    }
    const std::string file = EphemerisFileName(EphemerisKind::Annual, year);
    const fs::path path = s.DataPath(file);
    // A missing file starts a build job tagged kJobCalendar and returns; RegisterCalendar's
    // continuation for that tag calls CreateCalendar on this form again.
    if (!fs::exists(path)) {
        RequestEphemerisBuild(p_, jobs_, EphemerisKind::Annual, kJobCalendar, year);
        return;
    }
    std::vector<EphemerisRecord> records;
    // A true IOCheck ends the run, with forecast_ still cleared.
    if (IOCheck(s, ReadEphemerisFile(path, records), file)) return;
    // Significators come from the natal longitudes in s.PlanetLon and are recomputed on each run.
    const HouseSignificators sig = HouseRulerTable(s.PlanetLon, p_.Svc.SignRuledBy);
    forecast_ = BuildCalendar(year, records, PlacedPoints(s, s.PlanetLon), sig, *p_.Snapshot.Page);
    yearText_ = IntToStrW(year, 4);
    // Each day draws its own pixel row, and day 1 also draws the house-number header.
    for (int n = 1; n <= CalendarCount(); ++n) DrawCalendarGraph(graph_, forecast_, n);
    PaintBox->Invalidate();
    DrawGrid->Invalidate();
}

void TCalend::FileButtonClick() {
    ProgramState& s = p_.s;
    // Message 74 is shown when there is nothing to write.
    if (CalendarCount() == 0) {
        Screen().Dlg().Message(MsgKind::Information, GetMsgText(s, 74), MsgButtons::Ok);
        return;
    }
    CalendarHeader h;
    h.Name = Trim(s.DatRec1[kRecName]);
    h.Date = Trim(s.DatRec1[kRecDate]);
    h.Time = Trim(s.DatRec1[kRecTime]);
    h.Zone = Trim(s.DatRec1[kRecZone]);
    h.City = Trim(s.DatRec1[kRecCity]);
    const std::vector<std::string> lines = CalendarFileLines(s, forecast_, h);
    // Written atomically to the fixed Calendar.txt; message 57 gives the path as it is shown to
    // the user.
    if (IOCheck(s, WriteTextFileAtomic(s.DataPath(kCalendarFile), lines), kCalendarFile)) return;
    Screen().Dlg().Message(MsgKind::Information, GetMsgText(s, 57, ShownFilePath(s, kCalendarFile)),
                           MsgButtons::Ok);
}

void TCalend::PaintBoxMouseMove(int, int y) {
    // The inverse of DrawCalendarGraph's y = n + kGraphTop: the pointer's row gives day n, whose
    // label and year go into the caption, so y = kGraphTop + 32 names the 32nd record. Outside the
    // days, the saved caption comes back.
    const int n = y - kGraphTop;
    if (n >= 1 && n <= CalendarCount())
        SetCaption(SavedCaption + ":    " +
                   CalendarDayLabel(forecast_.Days[static_cast<std::size_t>(n - 1)]) + "." +
                   yearText_);
    else
        SetCaption(SavedCaption);
}

void TCalend::DrawCell(QPainter& g, int col, int row, const QRect& r) {
    if (row == 0 && col == 0) return;
    g.setPen(Qt::black);
    const int baseline = r.top() + QFontMetrics(g.font()).ascent();
    if (row == 0) {
        // Header row: the house number, set 23 pixels into the cell.
        g.drawText(r.left() + 23, baseline, QString::number(col));
        return;
    }
    // Rows beyond the forecast's days stay blank.
    if (row > CalendarCount()) return;
    const CalendarDay& d = forecast_.Days[static_cast<std::size_t>(row - 1)];
    if (col == 0) {
        g.drawText(r.left() + 6, baseline, ToQ(CalendarDayLabel(d)));
        return;
    }
    if (col > kCalendarHouses) return;
    const std::vector<std::string> texts =
        CalendarAspectTexts(p_.s, *p_.Snapshot.Page, d.Aspects[static_cast<std::size_t>(col - 1)]);
    // Each text is one significator, the aspect glyph and the body, drawn in the symbol font and
    // spaced kAspectAdvance apart.
    int x = r.left() + 6;
    for (const std::string& t : texts) {
        PaintFont16Text(g, p_.Font, x, r.top(), t, kBlack);
        x += kAspectAdvance;
    }
}

void RegisterCalendar(shell::Program& p, EphemerisJobs& jobs) {
    // The factory captures p and jobs by reference, so both must outlive every form it creates.
    p.FormClasses.Register("Calend", [&p, &jobs] { return new TCalend(p, jobs); });
    RegisterContinuation(jobs, kJobCalendar, "Calend",
                         [](TForm& f) { static_cast<TCalend&>(f).CreateCalendar(); });
}

} // namespace qor::forecast
