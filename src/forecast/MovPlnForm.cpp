/*
 * Runs the planet-motion window, where the user picks the period, harmonic, kind, month and year,
 * and toggles three cell pickers for working bodies, natal bodies and houses. A draw goes in three
 * steps: Button1Click arms Timer1, Timer1Timer switches the main window to screen 'M', and the 'M'
 * draw handler set up in RegisterMotionGraph calls DrawMovPlnGraph. DrawMovPlnGraph reads
 * Choices() and draws the chart-motion, decade or annual transit graph into the main buffer
 * bitmap. When a needed ephemeris file is absent, it requests a build whose continuation draws
 * screen 'M' again. Mouse events on screen 'M' drive an aspect cursor layer, and TAspList shows
 * the transit table text.
 */
#include "forecast/MovPlnForm.h"

#include "core/AstroMath.h"
#include "core/Files.h"
#include "core/Formats.h"
#include "core/PlutoTable.h"
#include "core/Strings.h"
#include "core/Text.h"
#include "forecast/TabForm.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/Tech.h"
#include "ui/OffscreenBitmap.h"
#include "ui/SymbolPainter.h"

#include <QPainter>

namespace qor::forecast {

using namespace ui;

namespace {

// Pixel width of one picker cell. A press at x falls in cell (x − 4) / 10 + 1, so x = 27 gives
// cell 3.
constexpr int kPickerCell = 10;

constexpr Colour kPanelSilver = 0xC0C0C0;
// One character per house in the house picker, shown in place of a glyph, with a letter at houses
// 1, 4, 7 and 10.
const char* const kHousePattern = "A**I**D**M**";

// The months as the window names them, in each language.
std::vector<std::string> MonthNames(const ProgramState& s) {
    // MonthOfEdit matches the month edit's text against exactly these strings, converted by Cp in
    // Russian mode.
    static const char* const ru[12] = {"Январь",   "Февраль", "Март",   "Апрель",
                                       "Май",      "Июнь",    "Июль",   "Август",
                                       "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    static const char* const en[12] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
    std::vector<std::string> names;
    for (int m = 0; m < 12; ++m) names.push_back(s.EnglishMode ? en[m] : Cp(ru[m]));
    return names;
}

// Makes a picker string exactly n characters long. A short string is filled with '.', a long one
// is cut, and every character except '*' becomes '.', so only the two picker states remain. For
// example, "*x" with n = 4 gives "*...".
std::string Padded(std::string text, std::size_t n) {
    if (text.size() < n) text.append(n - text.size(), '.');
    text.resize(n);
    for (char& c : text)
        if (c != '*') c = '.';
    return text;
}

} // namespace

TMovPln::TMovPln(shell::Program& p, EphemerisJobs& jobs) : TForm("MovPln"), p_(p), jobs_(jobs) {
    SetCaption("Движение планет"_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("movement_of_planets.html");
    SetStoresSettings(true);
    const QRect area = Screen().WorkArea();
    // Placed 400 pixels in from the right of the work area, or at its left edge when the area is
    // narrower than 400.
    SetBounds(area.x() + std::max(0, area.width() - 400), area.y() + 60, 372, 206);

    Label1 = AddLabel("Label1", "Период"_cp, {8, 10, 70, 20}, Client());
    PeriodBox = Add<TComboBox>("PeriodBox", {82, 6, 100, 26});
    PeriodBox->SetItems({"1 месяц"_cp, "1 год"_cp, "10 лет"_cp, "36 лет"_cp});
    PeriodBox->SetItemIndex(1);
    Label2 = AddLabel("Label2", "Гармоника"_cp, {192, 10, 80, 20}, Client());
    GarmBox = Add<TComboBox>("GarmBox", {276, 6, 86, 26});
    GarmBox->SetItems({"360\xB0", "90\xB0", "60\xB0", "45\xB0", "30\xB0"});
    GarmBox->SetItemIndex(0);
    Label3 = AddLabel("Label3", "Вид"_cp, {8, 42, 70, 20}, Client());
    TypeBox = Add<TComboBox>("TypeBox", {82, 38, 100, 26});
    TypeBox->SetItems({"Транзит"_cp, "Прогрессия"_cp, "Дирекция"_cp});
    TypeBox->SetItemIndex(0);
    for (TComboBox* b : {PeriodBox, GarmBox, TypeBox}) b->SetTypingAllowed(false);
    // Edit1 holds a month name and Edit2 a year. The small "<" and ">" panels beside them step
    // these values and redraw.
    Edit1 = AddEdit("Edit1", "Сентябрь"_cp, {192, 38, 96, 26}, Client());
    UpPan = Add<TPanel>("UpPan", {290, 38, 18, 13});
    DownPan = Add<TPanel>("DownPan", {290, 51, 18, 13});
    Edit2 = AddEdit("Edit2", "2000", {312, 38, 32, 26}, Client());
    Panel4 = Add<TPanel>("Panel4", {346, 38, 18, 13});
    Panel5 = Add<TPanel>("Panel5", {346, 51, 18, 13});
    for (TPanel* pan : {UpPan, Panel4}) pan->SetCaption("<");
    for (TPanel* pan : {DownPan, Panel5}) pan->SetCaption(">");

    Label4 = AddLabel("Label4", "Транзитные"_cp, {8, 76, 76, 20}, Client());
    Panel1 = Add<TPanel>("Panel1", {92, 72, 164, 22});
    WorkPaintBox = Add<TPaintBox>("WorkPaintBox", {2, 2, 160, 18}, Panel1);
    Label5 = AddLabel("Label5", "Натальные"_cp, {8, 104, 76, 20}, Client());
    Panel2 = Add<TPanel>("Panel2", {92, 100, 164, 22});
    NatPaintBox = Add<TPaintBox>("NatPaintBox", {2, 2, 160, 18}, Panel2);
    Label6 = AddLabel("Label6", "Дома"_cp, {8, 132, 76, 20}, Client());
    Panel3 = Add<TPanel>("Panel3", {92, 128, 130, 22});
    HousPaintBox = Add<TPaintBox>("HousPaintBox", {2, 2, 126, 18}, Panel3);

    Button1 = AddButton("Button1", "&График"_cp, {8, 166, 110, 30}, Client());
    TablButton = AddButton("TablButton", "&Табл.Транз."_cp, {124, 166, 120, 30}, Client());
    SetHint(TablButton, Lang(p_.s, "Таблица транзитов рабочей планеты"_cp,
                             "Transit table of the working planet"));
    Button2 = AddButton("Button2", "&Закрыть"_cp, {250, 166, 112, 30}, Client());
    // This hidden edit carries the three picker strings as "work;natal;houses;" from FormClose to
    // the next FormShow.
    Edit = AddEdit("Edit", "", {600, 0, 40, 20}, Client());
    Edit->hide();
    // The 1000 ms interval set here is replaced by 100 ms in Button1Click before the timer is
    // first enabled.
    Timer1 = Add<TTimer>("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);

    Button1->OnClick = [this] { Button1Click(); };
    TablButton->OnClick = [this] { TablButtonClick(); };
    Button2->OnClick = [this] { Close(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    TypeBox->OnChange = [this] { UpdateMovPlnKind(); };
    UpPan->OnMouseDown = [this](MouseButton, Shift, int, int) { StepMonth(-1); };
    DownPan->OnMouseDown = [this](MouseButton, Shift, int, int) { StepMonth(1); };
    Panel4->OnMouseDown = [this](MouseButton, Shift, int, int) { StepYear(-1); };
    Panel5->OnMouseDown = [this](MouseButton, Shift, int, int) { StepYear(1); };
    // Picker numbers 0, 1 and 2 follow the order of this list, and PickerOf and BoxOf use the same
    // numbering.
    int picker = 0;
    for (TPaintBox* box : {WorkPaintBox, NatPaintBox, HousPaintBox}) {
        box->setMouseTracking(false);
        box->OnPaint = [this, picker](QPainter& g) { PaintPicker(g, picker); };
        box->OnMouseDown = [this, picker](MouseButton b, Shift, int x, int) {
            if (b == MouseButton::Left) PickerPress(picker, x);
        };
        // Dragging with the left button down toggles each newly entered cell once.
        box->OnMouseMove = [this, picker](Shift sh, int x, int) {
            if (sh & ssLeft) PickerDrag(picker, x);
        };
        ++picker;
    }
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction& a) { FormClose(a); };
    monthNames_ = MonthNames(p_.s);
}

// AspMode adds 1 for major and 2 for minor aspects, so both checked gives 3; a value of 0 keeps
// the aspect cursor off. Missing picker fields come back from Padded as all '.'.
void TMovPln::FormShow() {
    const shell::NatalValues& natal = p_.Own<shell::NatalSettings>().Get();
    AspMode = (natal.MajorCheck ? 1 : 0) + (natal.MinorCheck ? 2 : 0);
    for (TComboBox* b : {PeriodBox, GarmBox, TypeBox}) shell::TTech::SyncComboIndex(*b);
    std::string rest = Edit->Text();
    WorkPicker = Padded(NextField(rest, ';'), 16);
    NatPicker = Padded(NextField(rest, ';'), 16);
    HousePicker = Padded(NextField(rest, ';'), 12);
    // Month names are rebuilt here so a language change made while the window was closed is picked
    // up.
    monthNames_ = MonthNames(p_.s);
    UpdateMovPlnKind();
}

// Outside screen 'M' the form is freed and removed from the screen list. While the graph is
// showing, the form is not freed, so the 'M' mouse handlers can still find it through FindForm.
void TMovPln::FormClose(CloseAction& action) {
    Edit->SetText(WorkPicker + ";" + NatPicker + ";" + HousePicker + ";");
    if (p_.Flags.ScreenMode != 'M') {
        action = CloseAction::Free;
        Screen().Removed(this);
    }
}

void TMovPln::UpdateMovPlnKind() {
    const int kind = TypeBox->ItemIndex();
    const ProgramState& s = p_.s;
    Label4->SetCaption(kind == 1   ? Lang(s, "Прогрессивные"_cp, "Progressive")
                       : kind == 2 ? Lang(s, "Директные"_cp, "Directive")
                                   : Lang(s, "Транзитные"_cp, "Transit"));
    // The transit table is offered only for the transit kind (index 0), or when no kind is
    // selected (index −1).
    TablButton->setEnabled(kind <= 0);
}

// Returns the 1-based position of the trimmed text in monthNames_, and 1 for any text that is not
// a month name.
int TMovPln::MonthOfEdit() const {
    const std::string text = Trim(Edit1->Text());
    for (std::size_t m = 0; m < monthNames_.size(); ++m)
        if (monthNames_[m] == text) return static_cast<int>(m) + 1;
    return 1;
}

int TMovPln::YearOfEdit() const {
    const auto y = ParseWholeInteger(Trim(Edit2->Text()));
    // Text that does not parse, or a year outside ±99999, gives 0. For example, "123456" gives 0.
    return y && *y >= -99999 && *y <= 99999 ? static_cast<int>(*y) : 0;
}

// Wraps across years: stepping forward from month 12 gives month 1 of the next year, and stepping
// back from month 1 gives month 12 of the previous year. Only the one-month period redraws at
// once.
void TMovPln::StepMonth(int delta) {
    int m = MonthOfEdit() + delta;
    if (m < 1) {
        m = 12;
        Edit2->SetText(std::to_string(YearOfEdit() - 1));
    } else if (m > 12) {
        m = 1;
        Edit2->SetText(std::to_string(YearOfEdit() + 1));
    }
    Edit1->SetText(monthNames_[static_cast<std::size_t>(m - 1)]);
    if (PeriodBox->ItemIndex() == 0) Button1Click();
}

void TMovPln::StepYear(int delta) {
    Edit2->SetText(std::to_string(YearOfEdit() + delta));
    Button1Click();
}

std::string& TMovPln::PickerOf(int picker) {
    return picker == 0 ? WorkPicker : picker == 1 ? NatPicker : HousePicker;
}

TPaintBox* TMovPln::BoxOf(int picker) {
    return picker == 0 ? WorkPaintBox : picker == 1 ? NatPaintBox : HousPaintBox;
}

void TMovPln::PickerPress(int picker, int x) {
    // C++ division truncates toward zero, so x from 0 to 13 all give cell 1. lastCell_ is recorded
    // even when the cell is out of range, so a later drag treats that cell as already visited.
    const int cell = (x - 4) / kPickerCell + 1;
    lastCell_ = cell;
    std::string& text = PickerOf(picker);
    // Body pickers expose 15 cells, although their strings hold 16 characters, so character 16 is
    // never toggled here.
    const int cells = picker == 2 ? 12 : 15;
    if (cell < 1 || cell > cells) return;
    char& c = text[static_cast<std::size_t>(cell - 1)];
    c = c == '.' ? '*' : '.';
    BoxOf(picker)->Invalidate();
}

void TMovPln::PickerDrag(int picker, int x) {
    const int cell = (x - 4) / kPickerCell + 1;
    const int cells = picker == 2 ? 12 : 15;
    // Toggles only on entering a new cell, so holding the button over one cell does not flip it
    // back and forth.
    if (cell < 1 || cell > cells || cell == lastCell_) return;
    PickerPress(picker, x);
}

void TMovPln::PaintPicker(QPainter& g, int picker) {
    const std::string& text = PickerOf(picker);
    // A cell set to '.' is drawn black and one set to '*' silver, for house letters and body
    // glyphs alike.
    if (picker == 2) {
        for (int h = 1; h <= 12; ++h) {
            g.setPen(text[static_cast<std::size_t>(h - 1)] == '.' ? Qt::black
                                                                  : QColor(192, 192, 192));
            g.drawText(QPoint(kPickerCell * (h - 1) + 8 - 6, 14),
                       QString(QChar(kHousePattern[h - 1])));
        }
        return;
    }
    for (int i = 1; i <= 15; ++i)
        PaintFont16Text(g, p_.Font, kPickerCell * (i - 1), 0, std::string(1, BodyGlyph(i)),
                        text[static_cast<std::size_t>(i - 1)] == '.' ? kBlack : kPanelSilver);
}

MotionChoices TMovPln::Choices() const {
    MotionChoices c;
    // ItemIndex is −1 when nothing is selected; it is raised to item 0.
    c.kind = std::max(0, TypeBox->ItemIndex());
    c.period = std::max(0, PeriodBox->ItemIndex());
    c.harmonic = std::max(0, GarmBox->ItemIndex());
    c.year = YearOfEdit();
    c.month = MonthOfEdit();
    c.work = WorkPicker;
    c.natal = NatPicker;
    c.houses = HousePicker;
    return c;
}

// Drawing is deferred to the timer, which runs after this click's event has returned. Dynamics and
// real-time mode are stopped first so they do not redraw over the graph.
void TMovPln::Button1Click() {
    if (p_.Tech) p_.Tech->StopDynamics();
    p_.Flags.RealTimeMode = false;
    Timer1->SetInterval(100);
    Timer1->SetEnabled(true);
}

void TMovPln::Timer1Timer() {
    // The timer is disabled first so that each arming draws exactly once.
    Timer1->SetEnabled(false);
    p_.Flags.ScreenMode = 'M';
    p_.DrawScreen('M');
}

void TMovPln::DrawMovPlnGraph() {
    if (!p_.BufBitmap) return;
    OffscreenBitmap& b = *p_.BufBitmap;
    ProgramState& s = p_.s;
    ClearBuffer(b, kWhite);
    Canvas& cv = b.canvas();
    cv.SetFontColor(kBlack);
    const MotionChoices c = Choices();
    // Clears the buffer and writes a single message line at (40, 40) in place of any graph.
    const auto say = [&](const std::string& text) {
        ClearBuffer(b, kWhite);
        cv.SetFontColor(kBlack);
        cv.TextOut(40, 40, text);
    };
    // A missing cache file is asked of the ephemeris window; its build draws the graph again.
    const auto wait = [&](EphemerisKind kind, int year) {
        // Only one build is requested at a time; while another continuation is pending, only the
        // waiting message is shown. The kJobMotionGraph continuation draws screen 'M' again once
        // the file exists.
        if (jobs_.EphemerisContinuation == kJobNone)
            RequestEphemerisBuild(p_, jobs_, kind, kJobMotionGraph, year);
        say(Lang(s, "Ждём файл эфемерид "_cp, "Waiting for the ephemeris file ") +
            EphemerisFileName(kind, year));
    };
    if (c.kind == 1 || c.kind == 2) {
        // Progressions and directions start from the current chart, so nothing is drawn until the
        // program reports Ready.
        if (!p_.Flags.Ready) return; // no chart to start from yet
        CurrentChart chart(s, p_.ChartOpt, p_.GeneralOpt);
        DrawChartMotionGraph(s, chart, cv, p_.Font, c, b.Height());
        return;
    }
    // Periods 2 and 3 (ten and thirty-six years) read the century files; one month and one year
    // read the annual file.
    const EphemerisKind kind = c.period >= 2 ? EphemerisKind::Century : EphemerisKind::Annual;
    if (!EphemerisYearFits(kind, c.year)) {
        say(Lang(s, "Год вне пределов: "_cp, "Year out of range: ") + std::to_string(c.year));
        return;
    }
    if (kind == EphemerisKind::Century) {
        // Reports Missing when the century file is absent and Unreadable when IOCheck reports a
        // read error; otherwise the file is Loaded.
        const CenturyLoader load = [&s](int century, std::vector<EphemerisRecord>& records) {
            const int year = CenturyFirstYear(century);
            const std::string file = EphemerisFileName(EphemerisKind::Century, year);
            if (!fs::exists(s.DataPath(file))) return FileLoad::Missing;
            return IOCheck(s, ReadEphemerisFile(s.DataPath(file), records), file)
                       ? FileLoad::Unreadable
                       : FileLoad::Loaded;
        };
        const MotionResult r = DrawDecadeTransitGraph(s, cv, p_.Font, c, load,
                                                      PlacedPoints(s, s.PlanetLon), b.Height());
        // requestYear names the century file to build; its continuation draws the graph again.
        if (r.missing) wait(EphemerisKind::Century, r.requestYear);
        return;
    }
    const std::string file = EphemerisFileName(EphemerisKind::Annual, c.year);
    if (!fs::exists(s.DataPath(file))) {
        wait(EphemerisKind::Annual, c.year);
        return;
    }
    std::vector<EphemerisRecord> records;
    // For an unreadable annual file, IOCheck reports the error and the buffer is left white.
    if (IOCheck(s, ReadEphemerisFile(s.DataPath(file), records), file)) return;
    DrawTransitGraph(s, cv, p_.Font, c, records, PlacedPoints(s, s.PlanetLon), b.Height());
}

void TMovPln::TablButtonClick() {
    ProgramState& s = p_.s;
    if (p_.Tech) p_.Tech->StopDynamics();
    p_.Flags.RealTimeMode = false;
    TransitTableInput in;
    in.table = p_.Snapshot.Page.get();
    in.aspMode = AspMode;
    in.natal = NatPicker;
    in.houses = HousePicker;
    in.natalLon = PlacedPoints(s, s.PlanetLon);
    in.leftOutNote = PlutoUnavailableText(s);
    in.glyphs =
        TransitGlyphTable(p_.Own<shell::GeneralSettings>()->PrinterFont != 0, *p_.Snapshot.Page);
    const int w = WorkingBody(WorkPicker);
    const int year = YearOfEdit(), month = MonthOfEdit();
    std::vector<std::string> lines;
    std::string caption;
    // The Moon's table is computed on a copy of the program state, so the chart of s is left
    // unchanged.
    if (w == 2) {
        // The Moon, computed every two hours, on a copy of the chart state.
        ProgramState work = s;
        CurrentChart chart(work, p_.ChartOpt, p_.GeneralOpt);
        lines = MoonTransitTable(work, chart, in, month, year);
        caption = GetMsgText(s, 66) + IntToStrZ(month, 2) + "." + IntToStrZ(year, 4);
    } else {
        // An out-of-range year returns with no message. A missing file requests a build whose
        // kJobTransitTable continuation calls this method again.
        if (!EphemerisYearFits(EphemerisKind::Annual, year)) return;
        const std::string file = EphemerisFileName(EphemerisKind::Annual, year);
        if (!fs::exists(s.DataPath(file))) {
            RequestEphemerisBuild(p_, jobs_, EphemerisKind::Annual, kJobTransitTable, year);
            return;
        }
        std::vector<EphemerisRecord> records;
        if (IOCheck(s, ReadEphemerisFile(s.DataPath(file), records), file)) return;
        lines = TransitTableLines(in, w, records);
        const Wording words = WithNames(s, false, false);
        std::string name = BodyName(words, w);
        // Spaces are removed from the body name before it goes into the caption.
        std::erase(name, ' ');
        caption = GetMsgText(s, 67, IntToStrW(year, 4)) + " " +
                  Lang(s, "Планета(н) - "_cp, "Planet(n) - ") + name + Lang(s, "(т)"_cp, "(t)");
    }
    // Ensure creates the list window when it is not open. Charset 0 selects the QOR511 face;
    // otherwise the table's own font name is used.
    auto* list = dynamic_cast<TAspList*>(Screen().Ensure("AspList"));
    if (!list) return;
    list->SetCaption(caption);
    list->SetTable(std::move(lines), in.glyphs.charset == 0 ? "QOR511" : in.glyphs.fontName);
    list->SetWindowState(WindowState::Normal);
    list->show();
}

// The layer over the main window's screen that shows the aspect cursor; the mouse goes through.
class CursorLayer : public QWidget {
public:
    // Transparent to the mouse, so presses still reach the main PaintBox, whose 'M' handlers move
    // the cursor. With no system background, only what paint_ draws covers the graph.
    CursorLayer(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        paint_(g);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Uses the 360° geometry (harmonic item 0), because the cursor works only with that harmonic. The
// height 600 and 365 days do not matter here, since only the division width and right edge are
// used. Each allowed aspect puts a tick at x plus its offset, and also at x minus it (except
// aspect 1), within the graph edges. Aspects other than 1 and 14 are also marked at 360° minus
// their angle.
std::vector<TMovPln::CursorMark> TMovPln::CursorMarks(int x) const {
    std::vector<CursorMark> marks;
    const MotionGeometry g =
        MakeMotionGeometry(p_.BufBitmap ? p_.BufBitmap->Width() : 800, 600, 0, 365);
    const int xR = g.XRight();
    const AspDefTable& table = *p_.Snapshot.Page;
    for (int a = 1; a <= table.AspCount; ++a) {
        if (!AspectAllowed(table, a, AspMode)) continue;
        const double deg = table.Asp[static_cast<std::size_t>(a)].AspAngle / kDegToRad;
        const auto place = [&](double angle) {
            // 30° spans one division, so with a division width of 60 an angle of 90° gives an
            // offset of RoundEven(180) = 180 pixels.
            const int off = static_cast<int>(RoundEven(angle / 30.0 * g.divisionWidth));
            if (x + off <= xR) marks.push_back({x + off, a});
            if (x - off >= kGraphLeftX && a != 1) marks.push_back({x - off, a});
        };
        place(deg);
        if (a != 1 && a != 14) place(360.0 - deg);
    }
    return marks;
}

bool TMovPln::CursorShown() const {
    return cursorLayer_ && cursorLayer_->isVisible();
}

void TMovPln::MovPlnCursorDown(int x, int y) {
    // The cursor appears only with the 360° harmonic, with some aspects enabled, and when the main
    // form exists. The layer is created once as a child of the main PaintBox and is scheduled for
    // deletion when this window is destroyed.
    if (GarmBox->ItemIndex() != 0 || AspMode == 0 || !p_.Form1) return;
    if (!cursorLayer_) {
        QWidget* box = p_.Form1->PaintBox;
        cursorLayer_ = new CursorLayer(box, [this](QPainter& g) {
            const MotionGeometry geo =
                MakeMotionGeometry(p_.BufBitmap ? p_.BufBitmap->Width() : 800, 600, 0, 365);
            const QColor navy(0, 0, 128);
            g.setPen(navy);
            // A line across the graph at the pointer's y, with 16-pixel ticks and the aspect glyph
            // 24 pixels above the line.
            g.drawLine(kGraphLeftX, cursorY_, geo.XRight(), cursorY_);
            for (const CursorMark& m : CursorMarks(cursorX_)) {
                g.drawLine(m.x, cursorY_ - 8, m.x, cursorY_ + 8);
                const char glyph = p_.Snapshot.Page->AspGlyph[static_cast<std::size_t>(m.aspect)];
                if (glyph != 0)
                    PaintFont16Text(g, p_.Font, m.x - 8, cursorY_ - 24, std::string(1, glyph),
                                    0x800000);
            }
        });
        QObject::connect(this, &QObject::destroyed, cursorLayer_, &QObject::deleteLater);
    }
    // The layer is resized on every press so it follows the PaintBox's current size.
    cursorLayer_->setGeometry(p_.Form1->PaintBox->rect());
    cursorX_ = x;
    cursorY_ = y;
    cursorLayer_->show();
    cursorLayer_->raise();
    cursorLayer_->update();
}

void TMovPln::MovPlnCursorMove(int x, int y) {
    // Moves the cursor only while the layer is visible, that is, between a press that showed it
    // and the release.
    if (!CursorShown()) return;
    cursorX_ = x;
    cursorY_ = y;
    cursorLayer_->update();
}

void TMovPln::MovPlnCursorUp() {
    if (cursorLayer_) cursorLayer_->hide();
}

// Holds the read-only, unwrapped transit table in a memo that fills the client area, and is freed
// on close.
TAspList::TAspList(shell::Program&) : TForm("AspList") {
    SetHelpTopic("movement_of_planets.html");
    SetCaption("Динамические аспекты"_cp);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetBounds(120, 120, 520, 420);
    Memo = Add<TMemo>("Memo");
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetTag(Memo, 1); // the table is no setting
    OnResize = [this] { ui::SetBounds(Memo, 0, 0, Client()->width(), Client()->height()); };
    OnClose = [this](CloseAction& a) {
        a = CloseAction::Free;
        Screen().Removed(this);
    };
}

// Keeps its own copy of the lines and shows them in a 15-pixel font of the given face.
void TAspList::SetTable(std::vector<std::string> lines, const std::string& face) {
    lines_ = std::move(lines);
    QFont font(FontFamilyFor(face));
    font.setPixelSize(15);
    Memo->setFont(font);
    Memo->SetFace(face);
    Memo->SetLines(lines_);
}

// The 'M' draw handler uses Ensure and so creates the motion window if it is not open. The mouse
// handlers use FindForm and act only when the window already exists.
void RegisterMotionGraph(shell::Program& p, EphemerisJobs& jobs) {
    p.FormClasses.Register("MovPln", [&p, &jobs] { return new TMovPln(p, jobs); });
    p.FormClasses.Register("AspList", [&p] { return new TAspList(p); });
    shell::ScreenHandler& screen = p.Svc.Screens['M'];
    screen.Draw = [] {
        if (auto* w = dynamic_cast<TMovPln*>(Screen().Ensure("MovPln"))) w->DrawMovPlnGraph();
    };
    const auto window = [] { return dynamic_cast<TMovPln*>(Screen().FindForm("MovPln")); };
    screen.MouseDown = [window](MouseButton b, Shift, int x, int y) {
        if (TMovPln* w = window(); w && b == MouseButton::Left) w->MovPlnCursorDown(x, y);
    };
    screen.MouseMove = [window](Shift, int x, int y) {
        if (TMovPln* w = window()) w->MovPlnCursorMove(x, y);
    };
    screen.MouseUp = [window](MouseButton, Shift, int, int) {
        if (TMovPln* w = window()) w->MovPlnCursorUp();
    };
    RegisterContinuation(jobs, kJobMotionGraph, "MovPln", [&p](TForm&) {
        p.Flags.ScreenMode = 'M';
        p.DrawScreen('M');
    });
    RegisterContinuation(jobs, kJobTransitTable, "MovPln",
                         [](TForm& f) { static_cast<TMovPln&>(f).TablButtonClick(); });
}

} // namespace qor::forecast
