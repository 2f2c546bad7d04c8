#include "shell/MainForm.h"

#include "core/AstroMath.h"
#include "core/BirthData.h"
#include "core/ChironTable.h"
#include "core/ChartMoment.h"
#include "core/ChartRecords.h"
#include "core/DamagedFiles.h"
#include "core/Formats.h"
#include "core/Parses.h"
#include "core/Planets.h"
#include "core/ProgramFolder.h"
#include "core/StartLoads.h"
#include "core/Stepping.h"
#include "core/SymbolFont.h"
#include "core/Text.h"
#include "shell/BirthApply.h"
#include "shell/CommLink.h"
#include "shell/MainLayout.h"
#include "shell/ScreenSaver.h"
#include "shell/SessionEnd.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/Sound.h"
#include "shell/StartFailure.h"
#include "shell/Tech.h"
#include "ui/GlyphFonts.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSessionManager>
#include <QSettings>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace qor::shell {

using namespace ui;

namespace {
constexpr uint32_t kDefaultOceanColor = 0x804000; // the map's sea until the map says otherwise

// The planet series files a failed load names in its message; both when it names neither.
std::vector<std::string> SeriesFilesNamed(const std::string& message) {
    std::vector<std::string> named;
    for (const char* file : {"PLANETS.NDX", "PLANETS.DAT"})
        if (message.find(file) != std::string::npos) named.push_back(file);
    if (named.empty()) named = {"PLANETS.NDX", "PLANETS.DAT"};
    return named;
}
} // namespace

bool ChooseEnglishMode(const std::vector<std::string>& args, bool russianLocale) {
    bool e = false, r = false;
    for (const std::string& a : args) {
        e = e || a == "/e";
        r = r || a == "/r";
    }
    if (e) return true;
    if (r) return false;
    return !russianLocale;
}

TForm1::TForm1(Program& p) : TForm("Form1"), p_(p) {
    SetCaption("QOR 5.12");
    SetBounds(124, 75, 804, 548);
    SetKeyPreview(true);
    ToolPanel = Add<TPanel>("ToolPanel", {0, 0, 804, 30});
    auto button = [&](const char* name, int x) {
        return Add<TSpeedButton>(name, {x, 2, 26, 26}, ToolPanel);
    };
    HistButton = button("HistButton", 2);
    ScreenButton = button("ScreenButton", 30);
    DataButton = button("DataButton", 58);
    TextButton = button("TextButton", 86);
    TableButton = button("TableButton", 114);
    MiscButton = button("MiscButton", 142);
    DynButton = button("DynButton", 170);
    SetupButton = button("SetupButton", 198);
    HelpButton = button("HelpButton", 226);
    ExitButton = button("ExitButton", 254);
    DBaseButton = button("DBaseButton", 282);
    const std::pair<TSpeedButton*, char32_t> pictures[] = {
        {HistButton, U'\u21B6'}, {ScreenButton, U'\u25A3'}, {DataButton, U'\u270E'},
        {TextButton, U'\u00B6'}, {TableButton, U'\u25A6'},  {MiscButton, U'\u2630'},
        {DynButton, U'\u27F3'},  {SetupButton, U'\u2699'},  {HelpButton, U'?'},
        {ExitButton, U'\u2715'}, {DBaseButton, U'\u2637'}};
    for (const auto& [b, code] : pictures) {
        b->SetSymbol(code);
        b->setIconSize(QSize(22, 22));
    }
    auto panel = [&](const char* name, int x, int h = 13) {
        return Add<TPanel>(name, {x, 1, 22, h}, ToolPanel);
    };
    PanIn = panel("PanIn", 600);
    PanOut = panel("PanOut", 623);
    LeftPan = panel("LeftPan", 646, 27);
    UpPan = panel("UpPan", 669);
    DownPan = panel("DownPan", 669);
    RightPan = panel("RightPan", 692, 27);
    for (auto [pan, mark] :
         {std::pair{PanIn, "+"}, std::pair{PanOut, "-"}, std::pair{LeftPan, "<"},
          std::pair{UpPan, "^"}, std::pair{DownPan, "v"}, std::pair{RightPan, ">"}})
        pan->SetCaption(mark);
    PrecessPanel = panel("PrecessPanel", 320, 22);
    Panel2 = panel("Panel2", 344, 22);
    Label1 = Add<TLabel>("Label1", {2, 2, 16, 16}, Panel2);
    PaintBox = Add<TPaintBox>("PaintBox", {0, 30, 804, 518});
    MediaPlayer = Add<TMediaPlayer>("MediaPlayer");
    GeoNameLabel = Add<TPanel>("GeoNameLabel", {4, 34, 200, 20});
    Prefer = Add<TEdit>("Prefer", {0, 0, 60, 20});
    Memo = Add<TMemo>("Memo", {0, 0, 100, 40});
    SkyEdit = Add<TEdit>("SkyEdit", {0, 0, 100, 20});
    SkyEdit->SetText("0.28376;0.64535;240");
    GeoPanel = Add<TPanel>("GeoPanel", {4, 34, 220, 24});
    // the pointer's coordinates sit over the screen: on a plain ground, not over its dots
    GeoPanel->setAutoFillBackground(true);
    for (QWidget* w : {static_cast<QWidget*>(GeoNameLabel), static_cast<QWidget*>(Prefer),
                       static_cast<QWidget*>(Memo), static_cast<QWidget*>(SkyEdit),
                       static_cast<QWidget*>(GeoPanel)})
        SetVisible(w, false);
    OrbitesMenu = Add<TPopupMenu>("OrbitesMenu");
    GeoMenu = Add<TPopupMenu>("GeoMenu");
    ChartMenu = Add<TPopupMenu>("ChartMenu");
    StarAstrMenu = Add<TPopupMenu>("StarAstrMenu");
    ChartZnakMenu = Add<TPopupMenu>("ChartZnakMenu");
    ScreensMenu = Add<TPopupMenu>("ScreensMenu");
    TablMenu = Add<TPopupMenu>("TablMenu");
    MiscMenu = Add<TPopupMenu>("MiscMenu");
    SetupMenu = Add<TPopupMenu>("SetupMenu");
    HelpMenu = Add<TPopupMenu>("HelpMenu");
    N94 = AddMenuItem("N94", "Астрологический словарь"_cp, HelpMenu);
    SaveDialog = Add<TFileDialog>("SaveDialog");
    SaveDialog->Save = true;
    RealTimer = Add<TTimer>("RealTimer");
    RealTimer->SetInterval(1000);
    PaintTimer = Add<TTimer>("PaintTimer");
    PaintTimer->SetInterval(100);
    PrecessMark = new QLabel(PrecessPanel);
    PrecessMark->setGeometry(0, 0, 22, 22);
    PrecessMark->setAlignment(Qt::AlignCenter);
    PrecessMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    BuildMainControls();
    OnShow = [this] { FormShow(); };
    OnClose = [this](CloseAction& a) {
        SaveAndCloseAll();
        a = CloseAction::Hide;
        QCoreApplication::quit();
    };
}

TForm1::~TForm1() = default; // after CommLink is complete

// The pan and zoom buttons from the right edge of the window, each column one button width
// and a pixel left of the one before; up and down, in and out one above the other.
void TForm1::PlacePanButtons() {
    const int w = RightPan->width();
    const int right = Width() - 10 - w - 1;
    ui::SetBounds(RightPan, right, RightPan->y(), w, RightPan->height());
    const int x = right - w - 1;
    ui::SetBounds(UpPan, x, 1, w, UpPan->height());
    ui::SetBounds(DownPan, x, 1 + UpPan->height(), w, DownPan->height());
    ui::SetBounds(LeftPan, x - w - 1, LeftPan->y(), w, LeftPan->height());
    ui::SetBounds(PanIn, x - 2 * (w + 1), 1, w, PanIn->height());
    ui::SetBounds(PanOut, x - 2 * (w + 1), 1 + PanIn->height(), w, PanOut->height());
}

// --- Start log and file check ---------------------------------------------------------------

void TForm1::WriteStartLog(const std::string& text) {
    if (LogFailed || !log_.is_open()) return;
    errno = 0;
    log_ << text << "\r\n";
    log_.flush();
    if (!log_) {
        LogFailed = true;
        logError_ = errno ? errno : EIO;
    }
}

void TForm1::ReportLogFailure() {
    IOCheck(p_.s, logError_, StartLogName);
}

void TForm1::AppendStartLog(const std::vector<std::string>& lines) {
    if (LogFailed) return;
    if (log_.is_open()) {
        for (const std::string& line : lines) WriteStartLog(line);
        return;
    }
    std::ofstream out(p_.s.DataPath(StartLogName), std::ios::binary | std::ios::app);
    for (const std::string& line : lines) out << line << "\r\n";
    out.flush();
    if (!out) LogFailed = true;
}

std::vector<std::string> TForm1::MissingDataFiles() const {
    const AstroDat& s = p_.s;
    std::vector<std::string> missing;
    for (int i = 1; i <= 19; ++i) {
        const std::string name = DataFileName(s, i);
        if (!name.empty() && !ProgramFileExists(s.ProgramFolder, name)) missing.push_back(name);
    }
    for (int i = 2; i <= 10; ++i) {
        const std::string name = "img\\p" + std::to_string(i) + ".img";
        if (!ProgramFileExists(s.ProgramFolder, name)) missing.push_back(name);
    }
    // The tile of the empty screen is read at start-up like the others.
    if (!ProgramFileExists(s.ProgramFolder, "bor6.qor")) missing.push_back("bor6.qor");
    return missing;
}

namespace {

// The program never overwrites a file the user's folder has, so installing again mends no
// damaged one: the start names them and offers to put the shipped copies back, each damaged
// file kept beside its copy.
// `shown`: how each file is named in the offer (the file's name when empty).
void OfferShippedCopies(Program& p, TForm1& form1, const std::vector<std::string>& files,
                        const std::vector<std::string>& shown = {}) {
    AstroDat& s = p.s;
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i)
        list += (list.empty() ? "" : "\r\n") + (i < shown.size() ? shown[i] : files[i]);
    if (Screen().Dlg().Message(MsgKind::Error, BuiltInMsgText(s, 3, list), MsgButtons::YesNo) !=
        MsgResult::Yes)
        return;
    const fs::path shipped =
        ShippedDataDir(fs::path(QCoreApplication::applicationDirPath().toStdString()));
    std::string failed;
    for (const std::string& f : files) {
        fs::path keptAs;
        const IoResult r = PutBackShippedCopy(shipped, s.ProgramFolder, f, &keptAs);
        if (r.ok())
            form1.AppendStartLog(
                {"Put back " + f +
                 (keptAs.empty() ? std::string()
                                 : ", the damaged file kept as " + keptAs.filename().string())});
        else
            failed += (failed.empty() ? "" : "\r\n") + f + " (" + ReadProblemText(s, r) + ")";
    }
    if (failed.empty())
        Screen().Dlg().Message(MsgKind::Information, BuiltInMsgText(s, 4), MsgButtons::Ok);
    else
        Screen().Dlg().Message(MsgKind::Error, BuiltInMsgText(s, 5, failed), MsgButtons::Ok);
}

} // namespace

bool TForm1::CheckDataFiles() {
    const std::vector<std::string> missing = MissingDataFiles();
    if (missing.empty()) return false;
    // A folder where a required file belongs is not "missing":
    // it is named as it is spelled there, and the shipped copy is offered as for a file that
    // cannot be read (the folder kept beside).
    std::vector<std::string> inTheWay, shown;
    for (const std::string& m : missing) {
        const fs::path found = ResolvePath(p_.s.ProgramFolder, m);
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(found, ec))) continue;
        inTheWay.push_back(m);
        shown.push_back(fs::relative(found, p_.s.ProgramFolder, ec).string() + ": " +
                        ReadProblemText(p_.s, IoResult::Fail(EISDIR, m)));
    }
    if (!inTheWay.empty()) {
        for (const std::string& line : shown) WriteStartLog("Error: " + line);
        OfferShippedCopies(p_, *this, inTheWay, shown);
        log_.close();
        return true;
    }
    std::string list;
    for (const std::string& m : missing) list += m + ", ";
    WriteStartLog(list); // before the dialog: a peer reads why the start ends
    log_.close();
    Screen().Dlg().Message(MsgKind::Error, BuiltInMsgText(p_.s, 2, list), MsgButtons::Ok);
    return true;
}

void TForm1::FolderInUse(long holder) {
    AstroDat& s = p_.s;
    const std::string folder = s.ProgramFolder.string();
    std::string text;
    if (holder < 0) {
        text = Lang(s, Cp("Папку программы ") + folder + Cp(" не удалось открыть."),
                    "The program folder " + folder + " cannot be opened.");
    } else {
        const std::string pid = std::to_string(holder);
        text = Lang(s,
                    Cp("Папка программы ") + folder + Cp(" занята: в ней уже работает QOR") +
                        (holder > 0 ? Cp(" (процесс ") + pid + ")" : "") +
                        Cp(". В одной папке работает одна программа."),
                    "The program folder " + folder + " is in use: QOR already runs in it" +
                        (holder > 0 ? " (process " + pid + ")" : "") +
                        ". One program works in a folder at a time.");
    }
    std::fprintf(stderr, "QOR: %s\n", Cp1251ToUtf8(text).c_str());
    // Without a display nobody could close a box: the error output says it alone.
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal")
        Screen().Dlg().Message(MsgKind::Error, text, MsgButtons::Ok);
}

void TForm1::FormCreate(const std::vector<std::string>& args, bool russianLocale) {
    AstroDat& s = p_.s;
    Started = false;
    StartAborted = true;
    LogFailed = false;
    s.EnglishMode = ChooseEnglishMode(args, russianLocale);
    Screen().Dlg().SetLanguage(s.EnglishMode);
    UseToolkitLanguage(s.EnglishMode);
    QCoreApplication::setApplicationName("QOR 5.12");

    std::error_code ec;
    if (!fs::is_directory(s.ProgramFolder, ec)) return; // nowhere to work: end silently
    // One program per folder: a second one would mix its saves and its link's answers with
    // the first's. Said before anything of the folder is touched (the start log is the
    // first program's).
    long holder = -1;
    folderLock_ = FolderLock::Take(s.ProgramFolder, &holder);
    if (!folderLock_) {
        FolderInUse(holder);
        return;
    }
    // What the toolkit keeps between runs for itself (the file window's last folder) stays in
    // the program folder: the user's other folders are not the program's to change.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope,
                           QString::fromStdString(s.ProgramFolder.string()));
    // What saves that never finished left beside their files goes (the lock is ours: no
    // other program is saving now).
    const LeftoverTemporaries leftovers = RemoveLeftoverTemporaries(s.ProgramFolder);

    const fs::path logPath = s.DataPath(StartLogName);
    log_.open(logPath, std::ios::binary | std::ios::trunc);
    if (!log_) {
        IOCheck(s, errno ? errno : EIO, StartLogName);
        return;
    }
    const QString now = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss");
    WriteStartLog("QOR 5.12.0.12");
    WriteStartLog("Start " + now.toStdString());
    WriteStartLog("Screen Resolution " + std::to_string(Screen().Width()) + "x" +
                  std::to_string(Screen().Height()));
    WriteStartLog("DefFontCharSet " + std::to_string(russianLocale ? 204 : 0));
    for (const std::string& f : leftovers.removed)
        WriteStartLog("Removed " + f + ", left by a save that did not finish");
    for (const std::string& f : leftovers.kept)
        WriteStartLog("Warning: " + f + ", left by a save that did not finish, cannot be removed");
    if (LogFailed) {
        // A peer waits for the log's lines: a log that takes none ends the start.
        ReportLogFailure();
        return;
    }
    StartAborted = CheckDataFiles();
}

namespace {
// The user closed the main window while the start-up ran: it stops at the next step.
struct StartCancelled {};

// The start log took no more lines: the start ends.
struct StartLogFailed {};

// The state's report while the start-up runs: each message goes to the start log at once and
// waits to be shown until the start has ended; a notice goes to the log and on as it is; the
// rest passes through.
class StartReport : public UserReport {
public:
    StartReport(UserReport& shown, std::function<void(MsgKind, const std::string&)> keep,
                std::function<void(const std::string&)> log)
        : shown_(shown), keep_(std::move(keep)), log_(std::move(log)) {}
    void CaptionChanged(const std::string& caption) override { shown_.CaptionChanged(caption); }
    void ShowMessage(MsgKind kind, const std::string& text) override { keep_(kind, text); }
    void PlaySound(const std::filesystem::path& wav) override { shown_.PlaySound(wav); }
    void ProcessEvents() override { shown_.ProcessEvents(); }
    void Notice(const std::string& text) override {
        log_(text);
        shown_.Notice(text);
    }

private:
    UserReport& shown_;
    std::function<void(MsgKind, const std::string&)> keep_;
    std::function<void(const std::string&)> log_;
};

std::string LogLineOf(MsgKind kind, std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    const char* word = kind == MsgKind::Error     ? "Error: "
                       : kind == MsgKind::Warning ? "Warning: "
                                                  : "Message: ";
    return word + text;
}
} // namespace

void TForm1::StartStep(const std::string& text) {
    if (SavedAndClosed) throw StartCancelled{};
    WriteStartLog(text);
    if (LogFailed) throw StartLogFailed{};
    if (TForm* splash = Screen().FindForm("Form2")) splash->SetCaption(text);
}

void TForm1::ShowDeferredMessages() {
    std::vector<std::pair<MsgKind, std::string>> messages;
    messages.swap(deferred_);
    for (const auto& [kind, text] : messages) {
        // The program was closed while one of them waited (through the command link): the
        // rest would wait in a program that has gone.
        if (SavedAndClosed) break;
        ReportOf(p_.s).ShowMessage(kind, text);
    }
}

TForm* TForm1::CreateStartForm(const std::string& name) {
    TForm* f = Screen().CreateForm(name);
    if (!f) throw StartError("no window class " + name);
    WriteStartLog("Creating \"" + f->Name() + "\" OK");
    return f;
}

// --- The ordered start-up ----------------------------------------------------------------

void TForm1::FormShow() {
    if (ShowDone) return;
    ShowDone = true;
    AstroDat& s = p_.s;
    UserReport* shown = s.Report;
    StartReport startReport(
        ReportOf(s),
        [this](MsgKind kind, const std::string& text) {
            WriteStartLog(LogLineOf(kind, text));
            deferred_.emplace_back(kind, text);
        },
        [this](const std::string& text) { WriteStartLog(LogLineOf(MsgKind::Warning, text)); });
    s.Report = &startReport;
    // Whatever ends the start-up: the log is complete before any dialog shows.
    const auto endStart = [&] {
        log_.close();
        s.Report = shown;
        QGuiApplication::restoreOverrideCursor();
        ShowDeferredMessages();
    };
    try {
        RunStartSteps();
        s.Report = shown;
        ShowDeferredMessages();
    } catch (const StartCancelled&) {
        p_.Flags.Ready = false;
        WriteStartLog("Start cancelled");
        endStart();
    } catch (const StartLogFailed&) {
        StartFailed = true;
        p_.Flags.Ready = false;
        if (TForm* splash = Screen().FindForm("Form2")) splash->hide();
        endStart();
        ReportLogFailure();
    } catch (const std::exception& e) {
        // A step that fails leaves no half-started window: log it, say so, end with failure.
        StartFailed = true;
        p_.Flags.Ready = false;
        WriteStartLog(std::string("Start failed: ") + e.what());
        if (TForm* splash = Screen().FindForm("Form2")) splash->hide();
        endStart();
        const auto* damaged = dynamic_cast<const DamagedFilesError*>(&e);
        if (damaged && !damaged->files.empty())
            OfferShippedCopies(p_, *this, damaged->files);
        else
            Screen().Dlg().Message(MsgKind::Error, BuiltInMsgText(s, 1), MsgButtons::Ok);
    }
}

namespace {

int RegisterFontFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return 0;
    const int id = AddApplicationFontFile(file);
    return id < 0 ? 0 : static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

} // namespace

// What the steps of one start-up hand on to the later ones.
struct TForm1::StartRun {
    // The blank off-screen page the worker makes for the main window's size at the start.
    struct BlankPage {
        std::atomic<bool> ready{false};
        QImage page;
    };
    std::shared_ptr<BlankPage> page = std::make_shared<BlankPage>();
    int pageWidth = 16, pageHeight = 16;
    bool freshState = false; // no saved window state was found
    std::string prefer;      // the preferences' text (first screen, table accuracy)
};

void TForm1::RunStartSteps() {
    // The start-up in order: each step's splash caption (also its line of the start log; none
    // where the step has none or says its own) and its work.
    struct NamedStep {
        const char* caption;
        void (TForm1::*run)(StartRun&);
    };
    static constexpr NamedStep kSteps[] = {
        {nullptr, &TForm1::StepBegin},
        {"Loading ...", &TForm1::StepSeriesAndWindows},
        {"Loading Fonts ...", &TForm1::StepFonts},
        {"Loading Forms ...", &TForm1::StepForms},
        {"Aspect data ... ", &TForm1::StepAspects},
        {"Init GeoMap ...", &TForm1::StepMap},
        {"Cities database ...", &TForm1::StepAtlas},
        {"Planet database ...", &TForm1::StepBodies},
        {"Init orbites ...", &TForm1::StepOrbits},
        {"Asteroids ...", &TForm1::StepAsteroids},
        {"Set real time ...", &TForm1::StepRealTime},
        {"Calculation ...", &TForm1::StepFirstChart},
        {nullptr, &TForm1::StepSound},
        {"QOR start OK", &TForm1::StepScreen},
        {nullptr, &TForm1::StepRunning},
    };
    StartRun run;
    for (const NamedStep& step : kSteps) {
        if (step.caption) StartStep(step.caption);
        (this->*step.run)(run);
    }
}

// Nothing recomputes until the end; the splash window shows the steps. The subsystems' file
// loads start on the worker.
void TForm1::StepBegin(StartRun& run) {
    AstroDat& s = p_.s;
    p_.Flags.Ready = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (TForm* splash = Screen().CreateForm("Form2")) splash->show();
    // The subsystems' file loads run meanwhile; their steps below take the results. The
    // worker also makes the blank off-screen page for the main window's present size (taken
    // below when it is ready and still of that size).
    run.pageWidth = std::max(PaintBox->width(), 16);
    run.pageHeight = std::max(PaintBox->height(), 16);
    if (StartLoads* loads = p_.Find<StartLoads>()) {
        // First of all: the next step takes it.
        loads->Add(
            [page = run.page, w = run.pageWidth, h = run.pageHeight](const LoadPlace&) {
                page->page = OffscreenBitmap::BlankPage(w, h);
                page->ready.store(true, std::memory_order_release);
            },
            -1);
        loads->Start(LoadPlaceOf(s));
    }
    Delay(s, 100);
}

// Planet series, per-window settings, the off-screen bitmap, the long-lived windows, the empty
// screen's tile.
void TForm1::StepSeriesAndWindows(StartRun& run) {
    AstroDat& s = p_.s;
    if (const PlanetLoadResult r = LoadPlanetSeries(s); !r.ok)
        throw DamagedFilesError("planet series: " + r.message, SeriesFilesNamed(r.message));
    ApplyPendingRestore(s, p_.StateFiles);
    p_.StateFiles.LoadFormIni();
    p_.Flags.AuPerParsec = 1.0 / std::sin(kArcsecToRad);
    p_.BufBitmap = std::make_unique<OffscreenBitmap>(p_.Font);
    {
        const int w = std::max(PaintBox->width(), 16), h = std::max(PaintBox->height(), 16);
        if (w == run.pageWidth && h == run.pageHeight &&
            run.page->ready.load(std::memory_order_acquire))
            p_.BufBitmap->Resize(w, h, std::move(run.page->page));
        else
            p_.BufBitmap->Resize(w, h);
    }
    PlacePanButtons();

    // The long-lived windows, in this order. Those whose controls hold what the start-up and
    // the computation read (the birth data, the settings objects they are bound to, the
    // option readers) are made now; the others are made on first use, with the state they
    // would have had from the start.
    struct LongLived {
        const char* name;
        bool atStart;
    };
    static constexpr LongLived kWindows[] = {
        {"DataForm", true},  {"Tech", true},     {"KartForm", true}, {"sky", true},
        {"GeoSet", true},    {"Interp", false},  {"GenSet", true},   {"ImgDes", false},
        {"OrbitSet", false}, {"mStar", true},    {"SetBase", false}, {"Pars", true},
        {"Intxt", false},    {"ExctAsp", false}, {"IntSet", false},  {"Paragr", true},
        {"QorLoc", true}};
    for (const LongLived& w : kWindows) {
        if (!w.atStart) {
            Screen().DeferForm(w.name);
            continue;
        }
        TForm* form = CreateStartForm(w.name);
        if (std::string(w.name) == "Tech") p_.Tech = dynamic_cast<TTech*>(form);
    }
    if (!p_.Tech) throw StartError("no service form");
    p_.Tech->Clocks.MainClockTick = [this] {
        // The main tick proper belongs to the main window's clock code; before the start-up
        // finished there is nothing to tick.
        if (!Started) return;
        if (MainClockTick) MainClockTick();
    };
    p_.Tech->Clocks.LinkTick = [this] {
        if (Started && p_.Flags.Ready) LinkTickRun();
    };

    // The empty screen's tile; the chart starts at 1 January 2000.
    if (!p_.BackTile.load(QString::fromStdString(s.DataPath("bor6.qor").string()), "BMP"))
        throw DamagedFilesError("bor6.qor cannot be read", {"bor6.qor"});
    s.ChartDay = 1;
    s.ChartMonth = 1;
    s.ChartYear = 2000;
    s.CosEps = 1.0;
    SetStatus(s, "");
}

// The symbol font and the glyph font files.
void TForm1::StepFonts(StartRun&) {
    AstroDat& s = p_.s;
    if (!LoadSymbolFont(s, p_.Font.Glyphs))
        throw DamagedFilesError("font16.fnt cannot be read", {"font16.fnt"});
    WriteStartLog("Loading WinstarTT result = " +
                  std::to_string(RegisterFontFile(s.DataPath("wstartt.ttf"))));
    WriteStartLog("Loading Winstar result = " +
                  std::to_string(RegisterFontFile(s.DataPath("wstar.fon"))));
    WriteStartLog("Loading QOR.TTF result = " +
                  std::to_string(RegisterFontFile(s.DataPath("qor.ttf"))));
}

// Window texts and state, fonts, paragraphs.
void TForm1::StepForms(StartRun& run) {
    AstroDat& s = p_.s;
    if (s.EnglishMode) {
        p_.English.LoadEnglishTexts();
        N94->setVisible(false);
    }
    p_.RunStartSteps(StartStage::Captions);
    run.freshState = !p_.StateFiles.LoadMainIni();
    if (run.freshState) {
        // No saved state (first start, or lost): the default layout for this screen.
        LayoutMainControls(p_, true);
    }
    if (!p_.Own<GeneralSettings>()->LastChartRun) p_.Own<ChartKindSettings>().SetNatal();
    p_.Tech->Fonts.LoadFontSetting();
    p_.Tech->Fonts.ApplyFontToAllForms();
    p_.RunStartSteps(StartStage::Fonts);
    ApplyParagraphSettings();
}

// Aspects, map colours, the sphere.
void TForm1::StepAspects(StartRun&) {
    AstroDat& s = p_.s;
    // The built-in page is in force until the natal-chart settings load their page (the first
    // step of the stage below); a missing page file starts from it.
    if (p_.AspectLines.empty()) {
        p_.AspectLines = BuiltInAspectLines(s.EnglishMode);
        ReadAspectTable(p_.AspTable, p_.AspectLines);
    }
    p_.RunStartSteps(StartStage::Views);
}

// The map, the atlas, the body table, the catalogues, the parts, the asteroids.
void TForm1::StepMap(StartRun&) {
    p_.RunStartSteps(StartStage::Map);
}

void TForm1::StepAtlas(StartRun&) {
    p_.RunStartSteps(StartStage::Atlas);
}

void TForm1::StepBodies(StartRun&) {
    p_.RunStartSteps(StartStage::Bodies);
}

void TForm1::StepOrbits(StartRun&) {
    p_.RunStartSteps(StartStage::Orbits);
    RestoreActiveParts(p_);
}

void TForm1::StepAsteroids(StartRun& run) {
    p_.RunStartSteps(StartStage::Asteroids);
    if (Link) Link->InitMsgFiles();
    run.prefer = Prefer->Text();
    p_.Flags.AspTablAccur = run.prefer.size() >= 4 ? run.prefer[3] : 'Y';
}

// The computer's moment in the birth data.
void TForm1::StepRealTime(StartRun&) {
    AstroDat& s = p_.s;
    SetRealTimeAtStart();
    s.DatRecStart = s.DatRec1;
}

// The first chart, with the star positions; then the saved screen.
void TForm1::StepFirstChart(StartRun& run) {
    ShellFlags& f = p_.Flags;
    f.ScreenMode = 'A';
    f.Ready = true;
    f.StarsRecalc = true;
    p_.Tech->RefreshAll();
    f.StarsRecalc = false;
    p_.RunStartSteps(StartStage::FirstChart);
    const char c = (run.prefer + "W")[0];
    f.ScreenMode = std::string("ACGSVW").find(c) != std::string::npos ? c : 'W';
}

// The start sound decides whether sounds stay on.
void TForm1::StepSound(StartRun&) {
    AstroDat& s = p_.s;
    const std::string wav = "Oracl.wav";
    MediaPlayer->FileName = s.DataPath(wav).string();
    const bool exists = ProgramFileExists(s.ProgramFolder, wav);
    if (exists && p_.Sound && p_.Sound->CanOpen(s.DataPath(wav))) {
        if (s.SoundOn) MediaPlayer->Play();
        StartStep("Player OK");
        return;
    }
    p_.Own<GeneralSettings>().Set(&GeneralValues::Sound, false);
    if (auto* g = dynamic_cast<TGenSet*>(Screen().FindForm("GenSet"))) g->SoundUnavailable();
    StartStep(exists ? "Player Error" : "No file " + wav);
}

// The background chart starts as a copy of the first; the screen's colour and help topic, real
// time, the last double chart, panel hints, the tool panel, menu captions.
void TForm1::StepScreen(StartRun&) {
    AstroDat& s = p_.s;
    ShellFlags& f = p_.Flags;
    if (p_.Svc.DataFormToBackRec) p_.Svc.DataFormToBackRec();
    DataFormToDatRec();
    s.PlanetLonSavedBck = s.PlanetLonSaved;
    s.PlanetLonBck = s.PlanetLon;
    s.PlanetLatBck = s.PlanetLat;
    s.PlanetSpeedBck = s.PlanetSpeed;
    s.SiderealTimeSecBck = s.SiderealTimeSec;
    s.ChironApproximateBck = ChironApproximateAt(s, s.ChartT);

    // Screen colour and help topic by screen: the colour the screen gives, else its default.
    {
        const ScreenHandler* screen = p_.Svc.ScreenOf(f.ScreenMode);
        uint32_t colour = 0xFFFFFF; // the natal chart and the stars screen
        if (f.ScreenMode == 'C' || f.ScreenMode == 'S') colour = 0;
        if (f.ScreenMode == 'G') colour = kDefaultOceanColor;
        if (screen && screen->Background) colour = screen->Background();
        if (f.ScreenMode == 'V') {
            SetColor(0xF0F0F0);
        } else {
            if (p_.BufBitmap) ClearBuffer(*p_.BufBitmap, Colour(colour));
            SetColor(colour);
        }
        if (f.ScreenMode == 'C') HelpContext = 400;
        if (f.ScreenMode == 'G') HelpContext = 500;
        if (f.ScreenMode == 'S') HelpContext = 300;
        if (f.ScreenMode == 'W') HelpContext = 200;
    }

    // Real time, the last double chart, panel hints, the tool panel, menu captions.
    f.RealTimeMode = p_.Own<GeneralSettings>()->StartAsClock;
    ChartKindSettings& kind = p_.Own<ChartKindSettings>();
    if (kind->Double && p_.Own<GeneralSettings>()->LastChartRun) {
        kind.SyncMethod();
        // The last chart of the history again, unless the method chosen is a synastry.
        if (kind.Bound() && kind->Method != 1 && p_.Svc.RunChartHistory) {
            const bool stars = f.StarsRecalc;
            f.StarsRecalc = true;
            p_.Svc.RunChartHistory(1, p_.Own<GeneralSettings>()->BackRealStart);
            f.StarsRecalc = stars;
        }
    }
    SetHint(Panel2, GetMsgText(s, 152));
    SetHint(PrecessPanel, GetMsgText(s, 153));
    ToolPanelFloating = p_.Own<GeneralSettings>()->ToolPanelFloating;
    SetIngressMenuCaptions();
}

// Running: the main clock starts.
void TForm1::StepRunning(StartRun& run) {
    if (SavedAndClosed) throw StartCancelled{};
    WriteStartLog("Ready");
    if (LogFailed) throw StartLogFailed{};
    // A start without saved state shows the windows as they come: kept as the default copies
    // that "restore all settings" puts back (only where there are none yet).
    if (run.freshState) p_.StateFiles.WriteDefaultCopies();
    log_.close();
    // The splash goes before the start counts as finished: its closing confirms no settings
    // (the files hold what the start has just read; writing them again cost the start
    // several milliseconds).
    if (TForm* splash = Screen().FindForm("Form2"))
        if (splash->isVisible()) splash->Close();
    QGuiApplication::restoreOverrideCursor();
    FirstTick = true;
    Started = true;
    std::srand(static_cast<unsigned>(std::random_device{}()));
    p_.Tech->Clocks.MainClock->SetEnabled(true);
    if (p_.ScreenSaver) p_.ScreenSaver->Inhibit();
}

// The computer's moment at the user's own place is the start's birth data, both data sets. A
// place the own place does not hold yet is the computer's zone and the chart's place so far.
void TForm1::SetRealTimeAtStart() {
    AstroDat& s = p_.s;
    const long long now = UtcSecondsNow();
    const RealTimeFields f = SetRealTime(p_.Own<OwnPlaceSettings>().Get(), now);
    auto orElse = [](const std::string& text, std::string otherwise) {
        return Trim(text).empty() ? otherwise : text;
    };
    DatRec rec{};
    rec[kRecName] = f.NameEdit;
    rec[kRecSex] = std::to_string(f.SexGroup);
    rec[kRecDate] = f.DateEdit + (f.EraCheckBox ? "B" : "");
    rec[kRecTime] = f.TimeEdit;
    rec[kRecZone] = orElse(f.dTEdit, MomentZoneText(ComputerZoneMinutes(now)));
    rec[kRecLat] = orElse(f.LatEdit, FormatLatitude(s.ChartLat));
    rec[kRecLong] = orElse(f.LongEdit, FormatLongitude(s.ChartLong));
    rec[kRecCity] = f.CityEdit;
    rec[kRecCountry] = f.CountryEdit;
    const BirthDataParse data = ParseBirthData(s, rec);
    if (!data) {
        // An own place that does not read leaves the chart where it was; the start goes on.
        SetStatus(s, data.Problem);
        return;
    }
    ApplyStartBirthData(p_, *data.Data);
}

// The first chart's record from the birth-data window; until that window keeps it itself, from
// the chart moment and the own place.
void TForm1::DataFormToDatRec() {
    if (p_.Svc.DataFormToDatRec) {
        p_.Svc.DataFormToDatRec();
        return;
    }
    AstroDat& s = p_.s;
    DatRec& r = s.DatRec1;
    r = DatRec{};
    const ChartMoment m = s.Moment();
    r[kRecDate] = MomentDateText(m);
    r[kRecTime] = MomentTimeText(m);
    r[kRecZone] = MomentZoneText(m.ChartZone);
    r[kRecLat] = FormatLatitude(s.ChartLat);
    r[kRecLong] = FormatLongitude(s.ChartLong);
    r[kRecCity] = p_.Own<OwnPlaceSettings>()->city;
    r[kRecCountry] = p_.Own<OwnPlaceSettings>()->country;
}

// --- Shutdown -----------------------------------------------------------------------------

namespace {

// The options that last one session, with the value the state files keep for each.
struct TransientOption {
    const char *form, *component, *off;
};
constexpr TransientOption kTransientOptions[] = {{"KartForm", "HelioBox", "False"},
                                                 {"KartForm", "HorizontalBox", "False"},
                                                 {"KartForm", "XGroup", "0"},
                                                 {"ImgDes", "ShowNumbBox", "False"},
                                                 {"sky", "SunBox", "False"}};

} // namespace

std::vector<TransientSetting> TForm1::TransientSettings() const {
    std::vector<TransientSetting> out;
    for (const TransientOption& t : kTransientOptions) out.push_back({t.form, t.component, t.off});
    // A double chart's transits go back to the transit kind.
    if (p_.Own<ChartKindSettings>()->Double)
        out.push_back({"DataForm", "ComboBox", Lang(p_.s, "Транзит"_cp, "Transit")});
    return out;
}

void TForm1::SetTransientOptionsOff() {
    SetStatus(p_.s, "");
    // A window not made yet keeps its lines; WriteStateFiles turns the option off in them.
    for (const TransientSetting& t : TransientSettings())
        if (TForm* form = Screen().LiveForm(t.form))
            p_.StateFiles.ApplyComponentState(*form, t.component, t.value);
}

void TForm1::WriteStateFiles(bool maximized) {
    const ShellFlags& f = p_.Flags;
    for (const auto& [name, duty] : p_.Svc.SaveDuties)
        if (duty) duty();
    std::string prefer;
    prefer += f.ScreenMode;
    prefer += maximized ? 'M' : 'N';
    prefer += 'O';
    prefer += f.AspTablAccur;
    Prefer->SetText(prefer);
    // The file has the session's options off, whether or not the controls are yet.
    std::vector<std::string> lines = p_.StateFiles.MainIniLines();
    const std::vector<TransientSetting> transient = TransientSettings();
    for (const ui::StateEntry& e : ui::ParseStateLines(lines))
        for (const TransientSetting& t : transient)
            if (!e.block && e.form == t.form && e.component == t.component)
                lines[e.first] = t.form + "," + t.component + "," + t.value;
    p_.StateFiles.SaveMainIni(lines);
    p_.StateFiles.SaveFormIni();
}

void TForm1::SaveSettingsNow() {
    if (!Started || SavedAndClosed || p_.Flags.ClosingAll) return;
    WriteStateFiles(State() == WindowState::Maximized);
}

void TForm1::SaveAndCloseAll() {
    if (SavedAndClosed) return;
    SavedAndClosed = true;
    ShellFlags& f = p_.Flags;
    f.Ready = false;
    if (p_.Tech) p_.Tech->Clocks.MainClock->SetEnabled(false);
    const bool maximized = State() == WindowState::Maximized; // before the windows close
    // A message box or dialog still waiting (the close came through the command link or the
    // session) would keep the process alive with no window: it goes first, as "InitScr" does.
    CloseModalWindows();
    const std::vector<TForm*> forms = Screen().Forms();
    for (TForm* form : forms)
        if (form->isVisible() && form->Name() != "Form1") form->Close();
    if (Started) {
        f.ClosingAll = true;
        SetTransientOptionsOff();
        WriteStateFiles(maximized);
        if (Link) Link->CloseMsgFiles();
    }
    if (p_.ScreenSaver) p_.ScreenSaver->Release();
}

namespace {
// While the session ends nothing may wait for a person: every modal window is refused (a
// message box takes its cautious answer) and what it would have said goes to the error output.
bool RefuseUnattended(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "QOR: %s: %s\n", what.c_str(), Cp1251ToUtf8(text).c_str());
    return false;
}
} // namespace

// The session asks whether it may end: save now, but leave the program as it is, since the
// user may still cancel the log-out. Nothing asks a person meanwhile: the session may allow
// no questions.
void TForm1::SaveState() {
    if (!Started || SavedAndClosed) return;
    struct Unattended {
        decltype(Screen().ModalGate) gate = Screen().ModalGate;
        Unattended() { Screen().ModalGate = RefuseUnattended; }
        ~Unattended() { Screen().ModalGate = std::move(gate); }
    } unattended;
    SaveSettingsNow();
}

// The session ends from outside (SIGTERM, SIGHUP): the program closes as a close of the main
// window does, and from now on nothing waits for a person. A save that fails meanwhile (a full
// disk) goes into the start log and the process ends with status 3: whoever sent the signal
// learns that the state was not kept.
void TForm1::EndSession() {
    Screen().ModalGate = RefuseUnattended;
    AstroDat& s = p_.s;
    UserReport* shown = s.Report;
    UserReport& outer = ReportOf(s);
    std::vector<std::string> failures;
    StartReport watching(
        outer,
        [&](MsgKind kind, const std::string& text) {
            if (kind == MsgKind::Warning || kind == MsgKind::Error)
                failures.push_back(LogLineOf(kind, "at the end of the session: " + text));
            outer.ShowMessage(kind, text);
        },
        [](const std::string&) {});
    s.Report = &watching;
    // A box or dialog up now would hold the close: each goes as its Esc key would send it.
    CloseModalWindows();
    Close();
    s.Report = shown;
    if (!failures.empty()) {
        EndStatus = 3;
        AppendStartLog(failures);
    }
    QCoreApplication::exit(EndStatus);
}

// --- Entry ---------------------------------------------------------------------------------

int ProgramEntry(Program& p, const EntryOptions& o) {
    const bool russian = o.russianLocale >= 0 ? o.russianLocale == 1
                                              : QLocale::system().language() == QLocale::Russian;
    auto* form1 = new TForm1(p);
    p.Form1 = form1;
    form1->FormCreate(o.args, russian);
    if (form1->StartAborted) return 1;

    // The end of the session: save when asked, tear down at the real end.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, form1,
                     [form1](QSessionManager&) { form1->SaveState(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, form1,
                     [form1] { form1->SaveAndCloseAll(); });
    // A log-out, a shutdown or a `kill` ends the program as a close does (the signals keep
    // that meaning while the program lives).
    p.Own<TermSignals>([&p] {
        if (p.Form1) p.Form1->EndSession();
    });

    form1->show();
    if (form1->StartFailed) return form1->LogFailed ? 1 : 2;
    if (!o.runLoop || form1->SavedAndClosed) return 0; // closed while starting: no loop
    return QApplication::exec();
}

} // namespace qor::shell
