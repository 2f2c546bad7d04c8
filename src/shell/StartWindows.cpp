/*
 * Draws the start-up windows. These are the splash (the title picture with an overlay and a
 * version), the start window (the day's text lines beside a moon picture shaded for its phase) and
 * the about box (links to the manuals). The pictures are loaded by LoadPicture. They are composed
 * into a QImage each time a window paints. All three forms free themselves when closed.
 */
#include "shell/StartWindows.h"

#include "core/DayInfo.h"
#include "core/Text.h"
#include "shell/HelpWindow.h"
#include "ui/QtText.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace qor::shell {

using namespace ui;

namespace {

const char* const kVersion = "5.12";
const char* const kFullVersion = "5.12.0.12";

} // namespace

QImage LoadPicture(const AstroDat& s, const std::string& programName) {
    // The title pictures are bitmaps under another extension: the format comes from the bytes.
    const fs::path path = s.DataPath(programName);
    // A missing file gives a null image. A file that cannot be read also gives a null image from
    // read(). Either way, callers then have nothing to draw.
    if (!fs::exists(path)) return {};
    QImageReader r(QString::fromStdString(path.string()));
    r.setDecideFormatFromContent(true);
    return r.read().convertToFormat(QImage::Format_RGB32);
}

// Each channel becomes dest OR NOT src, and alpha is forced opaque. So a black source pixel
// (0x000000) turns the target white, and a white one (0xFFFFFF) leaves it unchanged. Source pixels
// that fall outside dest are skipped.
void MergePaint(QImage& dest, const QImage& src, int x, int y) {
    const QImage s = src.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < s.height(); ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= dest.height()) continue;
        const auto* in = reinterpret_cast<const QRgb*>(s.constScanLine(j));
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(dy));
        for (int i = 0; i < s.width(); ++i) {
            const int dx = x + i;
            if (dx < 0 || dx >= dest.width()) continue;
            out[dx] = 0xFF000000u | ((~in[i] | out[dx]) & 0x00FFFFFFu);
        }
    }
}

// --- Splash ---------------------------------------------------------------------------------

TForm2::TForm2(ProgramState& s) : TForm("Form2") {
    SetBorderStyle(BorderStyle::Dialog);
    Title = LoadPicture(s, DataFileName(s, 10));
    Overlay = LoadPicture(s, DataFileName(s, 11));
    // The window is 6 pixels wider and 26 taller than the title picture, and it is centred in the
    // work area.
    const int w = Title.width() + 6, h = Title.height() + 6 + 20;
    const QRect area = Screen().WorkArea();
    SetBounds(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    OnPaint = [this](QPainter& p) { p.drawImage(0, 0, Picture()); };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

QImage TForm2::Picture() const {
    // The minimum size of 1 keeps the image valid before the form has a size.
    QImage img(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The title is drawn one pixel down. The inner scope ends this painter before MergePaint
        // writes pixels directly and a new painter begins.
        p.drawImage(0, 1, Title);
    }
    // The overlay is centred, then shifted 10 pixels left and 8 pixels up.
    MergePaint(img, Overlay, (Width() - Overlay.width()) / 2 - 10,
               (Height() - Overlay.height()) / 2 - 8);
    QPainter p(&img);
    QFont f("Courier New");
    f.setPointSize(24);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0, 255, 255));
    p.drawText(350, 180, kVersion);
    return img;
}

// --- Start window ---------------------------------------------------------------------------

void DrawMoonShadow(QPainter& p, int width, int height, double phaseAngle) {
    // The shadow is a 60-point polygon. Points 0–29 run down the terminator, a half-ellipse whose
    // horizontal half-axis is 84·(−cos phase). Points 30–59 run along the limb at 1.03 of the
    // radius. For phase 0 both halves lie on the same side, 84 and about 86.5 out, so almost
    // nothing is shaded. For π/2 the terminator is the vertical diameter, so half the disc is
    // shaded. For π the halves are on opposite sides and cover the whole disc. The sign of the
    // phase chooses the side.
    constexpr double kRadius = 84;
    const int cx = width / 2 - 1, cy = height / 2;
    const double mirror = phaseAngle >= 0 ? -1.0 : 1.0;
    const double terminator = -std::cos(phaseAngle);
    QPolygon poly;
    for (int k = 0; k < 60; ++k) {
        const double a = k * (M_PI / 29.5);
        const double scale = k < 30 ? terminator : 1.03;
        const int dx = static_cast<int>(std::lround(std::sin(a) * kRadius * scale));
        poly << QPoint(cx + static_cast<int>(mirror * dx),
                       cy + static_cast<int>(std::lround(std::cos(a) * kRadius)));
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(poly);
}

TStartShow::TStartShow(ProgramState& s) : TForm("StartShow"), s_(s) {
    SetCaption("Сообщение QOR"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetStoresSettings(true);
    SetColor(0xFFFFFF);
    SetFormFont({204, 0, "Times New Roman", 11, 0});
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    Panel = Add<TPanel>("Panel", {0, 0, 203, 196});
    ui::SetColor(Panel, 0);
    PaintBox = Add<TPaintBox>("PaintBox", {0, 0, 203, 196}, Panel);
    PaintBox->OnPaint = [this](QPainter& p) { p.drawImage(0, 0, MoonPicture()); };
    OnPaint = [this](QPainter& p) { PaintText(p); };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](int& key, ui::Shift) {
        // The key is consumed, so it goes no further, and any key closes the window.
        key = 0;
        Close();
    };
    auto close = [this](MouseButton, ui::Shift, int, int) { Close(); };
    PaintBox->OnMouseDown = close;
    Panel->OnMouseDown = close;
    // A window freed on close must not be used after it closes.
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

std::vector<std::string> TStartShow::Lines() const {
    // The text is split at ';'. Empty fields are kept, but nothing follows a final ';'. For
    // example, "a;;b;" gives "a", "" and "b".
    std::vector<std::string> lines;
    std::size_t from = 0, p;
    while ((p = DayText.find(';', from)) != std::string::npos) {
        lines.push_back(DayText.substr(from, p - from));
        from = p + 1;
    }
    if (from < DayText.size()) lines.push_back(DayText.substr(from));
    return lines;
}

QImage TStartShow::MoonPicture() const {
    // Before FormShow has loaded the moon there is no bitmap, so a black 201×194 picture stands
    // in.
    QImage img(MoonBitmap.isNull() ? QSize(201, 194) : MoonBitmap.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.drawImage(0, 0, MoonBitmap);
    // Above a phase fraction of 0.99 the moon is drawn without a shadow.
    if (PhaseFraction <= 0.99) DrawMoonShadow(p, img.width(), img.height(), PhaseAngle);
    return img;
}

void TStartShow::FormShow() {
    const QImage loaded = LoadPicture(s_, "JPG\\Moon\\Moon.bmp");
    // The loaded file is drawn onto a fixed 201×194 black canvas. A missing file still gives that
    // size, and a larger file is cropped to it.
    MoonBitmap = QImage(201, 194, QImage::Format_RGB32);
    MoonBitmap.fill(Qt::black);
    {
        QPainter p(&MoonBitmap);
        p.drawImage(0, 0, loaded);
    }
    const QFontMetrics m(font());
    int widest = 0;
    const std::vector<std::string> lines = Lines();
    for (const auto& l : lines) widest = std::max(widest, m.horizontalAdvance(ToQ(l)));
    const int textHeight = m.height() * static_cast<int>(lines.size());
    // The text column has a 12-pixel margin on each side, and the panel sits to its right, 2
    // pixels larger than the bitmap. For example, with the widest line at 300 pixels and a
    // 201-pixel bitmap, the window is 201 + 300 + 48 = 549 wide.
    ui::SetBounds(Panel, 12 + widest + 12, 12, MoonBitmap.width() + 2, MoonBitmap.height() + 2);
    ui::SetBounds(PaintBox, 0, 0, MoonBitmap.width() + 2, MoonBitmap.height() + 2);
    const int w = MoonBitmap.width() + widest + 24 + 24;
    const int h = std::max(textHeight + 24, MoonBitmap.height() + 2 + 24);
    const QRect area = Screen().WorkArea();
    SetBounds(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

void TStartShow::PaintText(QPainter& p) {
    p.setFont(font());
    p.setPen(Qt::black);
    const QFontMetrics m(font());
    int y = 12;
    for (const auto& l : Lines()) {
        // Lines are laid out with the same font metrics that FormShow used, so they fit the width
        // it computed. Each line's baseline is its top plus the ascent.
        p.drawText(12, y + m.ascent(), ToQ(l));
        y += m.height();
    }
}

TStartShow* ShowDayInfo(ProgramState& s, ChartEngine& chart, const GeneralOptions& opt,
                        const ShellHooks& hooks) {
    const DaySummary d = BuildDaySummary(s, chart, opt, s.DatRecStart, hooks.LunarDay);
    TStartShow* w = nullptr;
    // The form is made through its registered class when one exists. Direct construction is the
    // fallback for when there is no class or the result is not a TStartShow.
    if (Screen().HasFormClass("StartShow"))
        w = dynamic_cast<TStartShow*>(Screen().CreateForm("StartShow"));
    if (!w) w = new TStartShow(s);
    // Saved settings are applied before the day's content is set. The texts are read by FormShow
    // when the window is shown.
    if (Screen().ApplySettings) Screen().ApplySettings(*w);
    w->DayText = d.text;
    w->PhaseAngle = d.phaseAngle;
    w->PhaseFraction = d.phaseFraction;
    w->show();
    return w;
}

// --- About box ------------------------------------------------------------------------------

std::function<bool(const fs::path&)> TAboutBox::OpenPage;

TAboutBox::TAboutBox(ProgramState& s) : TForm("AboutBox"), s_(s) {
    SetCaption("О программе..."_cp);
    SetBorderStyle(BorderStyle::Dialog);
    SetToolWindow(true);
    SetBounds(300, 200, 340, 200);
    ProductName = Add<TLabel>("ProductName", {16, 12, 300, 24});
    Label1 = Add<TLabel>("Label1", {16, 40, 300, 20});
    // The program has no mail or web address of its own: the box offers its manuals, kept
    // beside it, in each language.
    Edit1 = Add<TEdit>("Edit1", {16, 72, 308, 24});
    // Edit1 stays hidden. Edit2 covers its place.
    SetVisible(Edit1, false);
    Edit2 = Add<TEdit>("Edit2", {16, 72, 308, 24});
    Edit2->SetText("Manual\\index.html ru");
    Edit3 = Add<TEdit>("Edit3", {16, 104, 308, 24});
    Edit3->SetText("EManual\\index.html en");
    for (TEdit* e : {Edit2, Edit3}) {
        e->setReadOnly(true);
        e->setCursor(Qt::PointingHandCursor);
        // The fields are read-only and act as links: a click opens the page named in the field.
        e->OnClick = [this, e] { OpenEdit(e); };
    }
    OnShow = [this] {
        ProductName->SetCaption(
            Lang(s_, "QOR - астрологическая рабочая станция"_cp, "QOR - astrological workstation"));
        Label1->SetCaption(Lang(s_, "Версия "_cp, "Version ") + kFullVersion);
    };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TAboutBox::OpenEdit(TEdit* e) {
    const std::string text = e->Text();
    // The page is the text up to the first space, or the whole text if there is no space. An empty
    // page opens nothing.
    const std::string page = text.substr(0, text.find(' '));
    if (page.empty()) return;
    const fs::path file = s_.DataPath(page);
    // When OpenPage is unset, the help window opens the page. If opening fails, the status line
    // says so.
    if (!(OpenPage ? OpenPage(file) : ShowInHelpWindow(s_, file)))
        SetStatus(s_, Lang(s_, Cp(" Нет страницы справки ") + page, " No help page " + page));
}

} // namespace qor::shell
