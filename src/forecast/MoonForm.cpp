/*
 * The TMoon window builds year tables: the lunar-day log, sunrises and sunsets, lunar apogees and
 * perigees, and planet ingresses. Which one it builds is chosen by matching the window's caption
 * against the main menu captions. GoBtnClick checks the year and period. For the lunar-day log it
 * reads the annual ephemeris file, or, when that file is missing, requests its build and is run
 * again by the registered continuation. It then copies the program state and makes an engine on
 * the copy. A single-shot zero timer calls StepTable once per step, so the window keeps handling
 * events between steps. FinishTable writes the lines to a file and shows them. Cancelling or
 * closing the window frees the table, engine and copy, then restores the caption and cursor.
 * ReadBtnClick shows a saved table chosen in a file dialog filtered by the current kind.
 */
#include "forecast/MoonForm.h"

#include "core/ChartRecords.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "forecast/TabForm.h"
#include "shell/MainForm.h"

#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace qor::forecast {

using namespace ui;

namespace {

// The height of the button panel along the window's bottom; the memo takes the rest.
constexpr int kMoonPanelHeight = 44;
constexpr int kTableYearLimit = 9999;
// The most years an ingress log may cover.
constexpr int kPeriodLimit = 1000;

} // namespace

TMoon::TMoon(shell::Program& p, EphemerisJobs& jobs) : TForm("Moon"), p_(p), jobs_(jobs) {
    SetCaption("Луна"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("astrological_tables.html");
    SetStoresSettings(true);
    SetBounds(180, 120, 640, 460);

    Memo = Add<TMemo>("Memo");
    Memo->setReadOnly(true);
    // A table's line is never broken: its columns stand under their headings.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetTag(Memo, 8); // the table font
    Panel1 = Add<TPanel>("Panel1");
    GoBtn = Add<TButton>("GoBtn", {8, 8, 96, 28}, Panel1);
    GoBtn->SetCaption("Создать"_cp);
    ReadBtn = Add<TButton>("ReadBtn", {110, 8, 96, 28}, Panel1);
    ReadBtn->SetCaption("Прочитать"_cp);
    ClearBtn = Add<TButton>("ClearBtn", {212, 8, 96, 28}, Panel1);
    ClearBtn->SetCaption("Очистить"_cp);
    Label1 = Add<TLabel>("Label1", {326, 14, 56, 20}, Panel1);
    Label1->SetCaption("Начало"_cp);
    YearEdit = Add<TEdit>("YearEdit", {384, 10, 64, 24}, Panel1);
    // The window opens with the year 1999 and a period of 1.
    YearEdit->SetText("1999");
    Label2 = Add<TLabel>("Label2", {462, 14, 56, 20}, Panel1);
    Label2->SetCaption("Период"_cp);
    PeriodEdit = Add<TEdit>("PeriodEdit", {520, 10, 48, 24}, Panel1);
    PeriodEdit->SetText("1");
    OpenDialog = Add<TFileDialog>("OpenDialog");

    GoBtn->OnClick = [this] { GoBtnClick(); };
    ReadBtn->OnClick = [this] { ReadBtnClick(); };
    ClearBtn->OnClick = [this] { ClearBtnClick(); };
    // Single-shot, so the next step is scheduled only after the current one has finished.
    stepTimer_.setSingleShot(true);
    QObject::connect(&stepTimer_, &QTimer::timeout, [this] { StepTable(); });
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnKeyDown = [this](int& key, Shift sh) { FormKeyDown(key, sh); };
    OnClose = [this](CloseAction& a) { FormClose(a); };
    // Lays out the memo and panel at once, before the window is first shown.
    FormResize();
}

TMoon::~TMoon() {
    // Stops the timer so that no step can run on a window being destroyed.
    stepTimer_.stop();
}

void TMoon::FormShow() {
    // Fixed columns want a fixed-pitch face, whichever the table font's name finds.
    QFont f = Memo->font();
    // The style hint and fixed pitch ask for a monospace face, so the table's columns line up.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    Memo->setFont(f);
    FormResize();
}

void TMoon::FormResize() {
    const int w = Client()->width(), h = Client()->height();
    // Heights are clamped to 0 when the window is shorter than the panel.
    ui::SetBounds(Memo, 0, 0, w, std::max(0, h - kMoonPanelHeight));
    ui::SetBounds(Panel1, 0, std::max(0, h - kMoonPanelHeight), w, kMoonPanelHeight);
}

void TMoon::FormKeyDown(int& key, Shift) {
    // Esc stops a table being computed; otherwise it closes the window.
    if (key == vk::Escape && Running()) {
        CancelTable();
        // Setting the key to 0 consumes it, so this keypress goes no further.
        key = 0;
    }
}

void TMoon::FormClose(CloseAction& action) {
    if (Running()) {
        stepTimer_.stop();
        // Freed in dependency order: the table uses the engine and the state copy, and the engine
        // uses the copy. Each is freed before what it points to.
        table_.reset();
        engine_.reset();
        work_.reset();
        SetCaption(savedCaption_);
        unsetCursor();
    }
    // The window is freed on close.
    action = CloseAction::Free;
    // Gone at once: a later request makes a new window.
    Screen().Removed(this);
}

std::string TMoon::MenuCaption(const std::string& item) const {
    // The main window's menu caption comes first, so the match follows whatever that menu shows.
    // The fixed texts below are used only when there is no main window or no such item. Any other
    // item name gives an empty string.
    if (p_.Form1) {
        const shell::TForm1& f = *p_.Form1;
        const std::pair<const char*, const TMenuItem*> items[] = {
            {"N100", f.N100}, {"N101", f.N101}, {"N102", f.N102}, {"N103", f.N103}};
        for (const auto& [name, m] : items)
            if (m && item == name) return m->Caption();
    }
    const ProgramState& s = p_.s;
    if (item == "N100") return Lang(s, "Журнал Лунных дней"_cp, "Log of lunar days");
    if (item == "N101") return Lang(s, "Восходы и заходы Солнца"_cp, "Sunrises and sunsets");
    if (item == "N102") return Lang(s, "Ингрессии планеты"_cp, "Ingresses of a planet");
    if (item == "N103")
        return Lang(s, "Апогей и перигей Луны"_cp, "Apogee and perigee of the Moon");
    return {};
}

// An ingress caption is the menu text, one separator character, then the planet's name. For
// example, "Ingresses of a planet Mars" yields "Mars". At least one character must follow the
// separator, and an empty menu text never matches.
TMoon::Kind TMoon::KindOfCaption(const std::string& caption, std::string* planet) const {
    if (caption == MenuCaption("N100")) return Kind::MoonDays;
    if (caption == MenuCaption("N103")) return Kind::Apsides;
    const std::string ingress = MenuCaption("N102");
    if (!ingress.empty() && caption.size() > ingress.size() + 1 &&
        caption.compare(0, ingress.size(), ingress) == 0) {
        if (planet) *planet = caption.substr(ingress.size() + 1);
        return Kind::Ingresses;
    }
    if (caption == MenuCaption("N101")) return Kind::Sun;
    return Kind::None;
}

// Replaces the memo's contents with the single message and plays the error sound.
void TMoon::Refuse(const std::string& text) {
    Memo->SetLines({text});
    PlayWav(p_.s, "Error.wav");
}

YearTableInput TMoon::Input(int year) {
    const AstroDat& s = p_.s;
    YearTableInput in;
    in.year = year;
    // h0 is the altitude correction for the rise group chosen in the general options.
    in.h0 = RiseAltitudeCorrection(p_.GeneralOpt.RiseGroup, kUpperLimbWithRefraction);
    // The chart's place as applied; a field the record does not hold is the chart moment's.
    auto text = [&s](int field, std::string otherwise) {
        const std::string& t = s.DatRec1[static_cast<std::size_t>(field)];
        // A blank or whitespace field falls back to the chart moment's value; a non-blank field is
        // returned untrimmed.
        return Trim(t).empty() ? otherwise : t;
    };
    in.city = text(kRecCity, "");
    in.lat = text(kRecLat, FormatLatitude(s.ChartLat));
    in.lon = text(kRecLong, FormatLongitude(s.ChartLong));
    in.zone = text(kRecZone, FormatZoneOffset(s.ChartZone, true));
    return in;
}

void TMoon::GoBtnClick() {
    // A second click while a table is being computed is ignored.
    if (Running()) return;
    ProgramState& s = p_.s;
    std::string planetText;
    const Kind kind = KindOfCaption(Caption(), &planetText);
    if (kind == Kind::None) return;
    const std::string yearText = Trim(YearEdit->Text());
    const std::optional<long long> year = ParseWholeInteger(yearText);
    if (!year) {
        Refuse(Lang(s, "Год должен быть целым числом: "_cp, "The year must be a whole number: ") +
               yearText);
        return;
    }
    if (*year < -kTableYearLimit || *year > kTableYearLimit) {
        Refuse(Lang(s, "Таблицы строятся для лет от -9999 до 9999"_cp,
                    "Tables are made for the years -9999 to 9999"));
        return;
    }
    const int y = static_cast<int>(*year);
    int point = 0, period = 1;
    if (kind == Kind::Ingresses) {
        point = IngressPlanetOf(s, planetText);
        if (point == 0) {
            Refuse(Lang(s, "Нет такой планеты: "_cp, "No such planet: ") + Trim(planetText));
            return;
        }
        const std::string periodText = Trim(PeriodEdit->Text());
        const std::optional<long long> years = ParseWholeInteger(periodText);
        // Only the upper bound is refused. A negative period passes here and becomes 0 below, so
        // "-5" gives 0.
        if (!years || *years > kPeriodLimit) {
            Refuse(Lang(s, "Период должен быть целым числом лет, не больше 1000: "_cp,
                        "The period must be a whole number of years up to 1000: ") +
                   periodText);
            return;
        }
        period = static_cast<int>(std::max<long long>(*years, 0));
    }
    std::vector<EphemerisRecord> annual;
    if (kind == Kind::MoonDays) {
        const std::string tab = EphemerisFileName(EphemerisKind::Annual, y);
        if (!ProgramFileExists(s.ProgramFolder, tab)) {
            Memo->SetLines({Lang(s, "Строится файл эфемерид "_cp, "Building the ephemeris file ") +
                            tab +
                            Lang(s, "; затем журнал будет составлен."_cp, "; the log follows.")});
            // The click ends here. After the build, the continuation registered for kJobMoonLog
            // calls GoBtnClick again, and the file then exists.
            RequestEphemerisBuild(p_, jobs_, EphemerisKind::Annual, kJobMoonLog, y);
            return;
        }
        const IoResult r = ReadEphemerisFile(s.DataPath(tab), annual);
        if (!r.ok()) {
            // Message 52 reports the file name with the system's error text.
            Memo->SetLines({GetMsgText(s, 52, tab + ": " + std::strerror(r.error))});
            return;
        }
    }
    const YearTableInput in = Input(y);
    // The table runs on a copy of the chart state with the chart's options.
    work_ = std::make_unique<ProgramState>(s);
    engine_ = std::make_unique<CurrentChart>(*work_, p_.ChartOpt, p_.GeneralOpt);
    std::string progress;
    switch (kind) {
    case Kind::MoonDays:
        // The annual records are moved into the log.
        table_ = MakeMoonDayLog(*work_, *engine_, in, std::move(annual));
        file_ = MoonDayLogFileName(y);
        progress = Lang(s, "Расчет восходов и заходов Луны, новолуний и полнолуний ..."_cp,
                        "Moon rises and sets, new and full moons ...");
        break;
    case Kind::Sun:
        table_ = MakeSunRiseSetTable(*work_, *engine_, in);
        file_ = SunTableFileName(y);
        progress = Lang(s, "Расчет восходов и заходов Солнца ..."_cp, "Sunrises and sunsets ...");
        break;
    case Kind::Apsides:
        table_ = MakeMoonApsidesTable(*work_, *engine_, in);
        file_ = ApsidesTableFileName(y);
        progress =
            Lang(s, "Расчет апогеев и перигеев Луны ..."_cp, "Moon apogees and perigees ...");
        break;
    case Kind::Ingresses:
        table_ = MakePlanetIngressLog(*work_, *engine_, in, point, period, p_.ChartOpt.HelioBox);
        file_ = IngressLogFileName(point, y, period);
        progress = Lang(s, "Расчет ингрессий и стоянок ..."_cp, "Ingresses and stations ...");
        break;
    case Kind::None:
        return;
    }
    // Saved because each step overwrites the caption with its progress; finishing or cancelling
    // puts it back.
    savedCaption_ = Caption();
    Memo->SetLines({progress});
    setCursor(Qt::WaitCursor);
    // A zero delay runs the first step on the next pass of the event loop.
    stepTimer_.start(0);
}

void TMoon::StepTable() {
    if (!table_) return;
    table_->Step();
    SetCaption(table_->Reached());
    // Each step either finishes the table or schedules the next step.
    if (table_->Done())
        FinishTable();
    else
        stepTimer_.start(0);
}

void TMoon::FinishTable() {
    ProgramState& s = p_.s;
    // The lines are copied out before the table that holds them is freed.
    const std::vector<std::string> lines = table_->Lines();
    table_.reset();
    engine_.reset();
    work_.reset();
    SetCaption(savedCaption_);
    unsetCursor();
    const fs::path path = s.DataPath(file_);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // A failed write adds message 52 below the progress line. The table is then not shown and no
    // status is set.
    const IoResult r = WriteTextFileAtomic(path, lines);
    if (!r.ok()) {
        Memo->AddLine(GetMsgText(s, 52, file_ + ": " + std::strerror(r.error)));
        return;
    }
    ShowTable(lines);
    // On success, message 57 in the status bar names the written file.
    SetStatus(s, GetMsgText(s, 57, ShownFilePath(s, file_)));
}

void TMoon::ShowTable(const std::vector<std::string>& lines) {
    Memo->SetLines(lines);
    // The window grows, as far as its screen lets it, until the widest line is seen whole.
    const QFontMetrics fm(Memo->font());
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, fm.horizontalAdvance(ToQ(line)));
    // The room around the text is two frames, two document margins, the scroll bar and one average
    // character. For example, a widest line of 900 px, margins of 40 px and a memo 620 px wide
    // leave 320 px missing.
    const int margins = 2 * Memo->frameWidth() +
                        2 * static_cast<int>(Memo->document()->documentMargin()) +
                        Memo->verticalScrollBar()->sizeHint().width() + fm.averageCharWidth();
    const int missing = widest + margins - Memo->width();
    if (missing <= 0) return;
    int grown = width() + missing;
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        grown = std::min(grown, area.width());
        // moved left as far as the screen's right edge asks
        if (x() + grown > area.right() + 1) move(std::max(area.left(), area.right() + 1 - grown), y());
    }
    // The window only grows here, never shrinks.
    if (grown > width()) resize(grown, height());
}

void TMoon::CancelTable() {
    if (!Running()) return;
    stepTimer_.stop();
    table_.reset();
    engine_.reset();
    work_.reset();
    SetCaption(savedCaption_);
    unsetCursor();
    // Unlike closing, a cancel leaves a line in the memo saying no file was written.
    Memo->AddLine(Lang(p_.s, "Расчёт прерван, файл не записан"_cp, "Stopped; no file written"));
}

void TMoon::ClearBtnClick() {
    Memo->Clear();
}

void TMoon::ReadBtnClick() {
    ProgramState& s = p_.s;
    const std::optional<fs::path> wrk = WorkFolderForDialog(s);
    // No folder means no dialog.
    if (!wrk) return;
    // The saved files of each table: their description and the stem and extension of their
    // names, matched in the three usual spellings.
    auto filter = [&s](const char* russian, const char* english, const std::string& stem,
                       const std::string& ext) {
        const std::string upper = UpperCaseCp(stem + "*." + ext);
        const std::string lower = LowerCaseCp(stem + "*." + ext);
        // Each filter reads "description|pattern;UPPER;lower". Stem "Moon" with "wrk" gives
        // "Moon*.wrk;MOON*.WRK;moon*.wrk".
        return Lang(s, Cp(russian), english) + "|" + stem + "*." + ext + ";" + upper + ";" + lower;
    };
    const std::string moon = filter("Журналы Лунных дней", "Moon day logs", "Moon", "wrk");
    const std::string sun =
        filter("Журналы восходов Солнца", "Sunrise and sunset tables", "Sun", "wrk");
    const std::string apsides =
        filter("Журналы апогеев и перигеев Луны", "Moon apogee and perigee tables", "Map", "wrk");
    const std::string ingress = filter("Журналы ингрессий", "Ingress logs", "Ingres", "txt");
    switch (KindOfCaption(Caption())) {
    case Kind::MoonDays:
        OpenDialog->Filter = moon;
        break;
    case Kind::Apsides:
        OpenDialog->Filter = apsides;
        break;
    case Kind::Sun:
        OpenDialog->Filter = sun;
        break;
    case Kind::Ingresses:
        OpenDialog->Filter = ingress;
        break;
    case Kind::None:
        // With no kind matched, all four filters are offered together.
        OpenDialog->Filter = moon + "|" + sun + "|" + apsides + "|" + ingress;
        break;
    }
    OpenDialog->Title = Caption();
    // Joining an empty part gives a trailing separator, so the dialog opens inside the folder.
    OpenDialog->FileName = *wrk / "";
    if (!OpenDialog->Execute()) return;
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(OpenDialog->FileName, lines);
    std::string shown;
    // The file name is shown in the message as cp1251; it becomes "?" when it cannot be converted.
    if (!Utf8ToCp1251(OpenDialog->FileName.filename().string(), shown)) shown = "?";
    // A true result from IOCheck ends the read here, and the table is not shown.
    if (IOCheck(s, r, shown)) return;
    ShowTable(lines);
}

void TMoon::AskTable(const std::string& caption, bool periodEnabled) {
    // A new caption clears the memo; asking again for the same table keeps what is shown.
    if (Caption() != caption) {
        SetCaption(caption);
        Memo->SetLines({});
    }
    // Tables without a period always run with a period of 1.
    if (!periodEnabled) PeriodEdit->SetText("1");
    PeriodEdit->setEnabled(periodEnabled);
}

void RegisterYearTables(shell::Program& p, EphemerisJobs& jobs) {
    // Every "Moon" request gets a new window, which closes for good.
    Screen().RegisterFormClass("Moon", [&p, &jobs] { return new TMoon(p, jobs); });
    p.Svc.AskYearTable = [](TForm& w, const std::string& caption, bool periodEnabled) {
        // Calls to other window types are ignored.
        if (auto* moon = dynamic_cast<TMoon*>(&w)) moon->AskTable(caption, periodEnabled);
    };
    RegisterContinuation(jobs, kJobMoonLog, "Moon", [](TForm& f) {
        // Reruns the click once the lunar-day log's ephemeris file has been built.
        if (auto* moon = dynamic_cast<TMoon*>(&f)) moon->GoBtnClick();
    });
}

} // namespace qor::forecast
