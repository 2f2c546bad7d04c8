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
#include "shell/ChartKind.h"
#include "shell/AspectPageModel.h"
#include "shell/Settings.h"
#include "shell/SettingsDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/Sound.h"
#include "shell/StartFailure.h"
#include "shell/StartReport.h"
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

TForm1::~TForm1() { // after CommLink is complete
    p_.Own<GeneralSettings>().Changed.Unlisten(toolPanelListener_);
}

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
    const ProgramState& s = p_.s;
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
    ProgramState& s = p.s;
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
    ProgramState& s = p_.s;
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
    ProgramState& s = p_.s;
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
    if (p_.Own<ChartKind>().Chosen().Double())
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
    std::vector<std::string> lines = p_.StateFiles.MainIniLines();
    // A settings model whose window is not bound writes its values itself, in place of the lines
    // kept for the window or after the others.
    for (const SettingsObject* model : std::initializer_list<const SettingsObject*>{
             &p_.Own<NatalSettings>(), &p_.Own<AspectPages>()})
        if (!model->Bound()) WriteStateLines(lines, model->Lines(), UnheldLines::Added);
    // The file has the session's options off, whether or not the controls are yet.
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
