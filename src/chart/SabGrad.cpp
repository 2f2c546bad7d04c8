/*
 * Builds and drives the degree window. It is a fixed-size tool form that keeps its own picture and
 * repaints from it. Free functions take a pointer offset from the wheel's centre, work out the
 * degree, read its texts, collect the objects inside it and hand the result to the window.
 * ShowDegreeWindow depends on the DegreeWindowState that RegisterDegreeWindow fills with the
 * wheel, and it does nothing until that wheel reports KartReady. The state's LastDegree suppresses
 * redraws for an unchanged degree. It is cleared when a fresh window is created and after each
 * chart computation, through the wrapped ClearLabelOffsets service.
 */
#include "chart/SabGrad.h"

#include "catalogue/Catalogues.h"
#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "chart/ChartWindows.h"
#include "chart/Kart.h"
#include "core/DegreeTexts.h"
#include "core/PointNames.h"
#include "core/Text.h"
#include "shell/Settings.h"
#include "shell/StarsAtChart.h"
#include "shell/Tech.h"

namespace qor::chart {

using namespace ui;

TSabian::TSabian(shell::Program& p) : TForm("Sabian") {
    SetHelpTopic("natal_chart.html");
    SetCaption(Lang(p.s, "Сабианский символ"_cp, "Sabian Symbol"));
    SetToolWindow(true);
    SetBorderStyle(BorderStyle::Single);
    PaintBox = Add<TPaintBox>("PaintBox", {0, 0, kDegreeWindowWidth, kDegreeWindowHeight});
    SetTag(PaintBox, 16);
    setFixedSize(kDegreeWindowWidth, kDegreeWindowHeight);
    // A first placement before the window shows. If the frame is not yet counted here, the window
    // sits short of the corner by the frame's size until OnShow moves it again.
    PlaceInCorner();
    // The frame is known once the window shows.
    OnShow = [this] { PlaceInCorner(); };
    // The picture matches the window's client size and starts white, so the paint box has
    // something to draw before the first ShowBox.
    picture_ = QImage(kDegreeWindowWidth, kDegreeWindowHeight, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    // Painting only copies the finished picture. All layout work happens in ShowBox, so ordinary
    // repaints never redraw the box.
    PaintBox->OnPaint = [this](QPainter& g) { g.drawImage(0, 0, picture_); };
    OnClose = [this](CloseAction& a) {
        a = CloseAction::Free;
        // Gone from the screen's list at once: the next pointing makes a fresh window even
        // before this one is deleted.
        setObjectName(QString());
    };
}

void TSabian::PlaceInCorner() {
    // Flush with the right and bottom edges of the work area, whatever the frame adds.
    const QRect area = Screen().WorkArea();
    // With a work area whose inclusive right() is 1919, a window width W and frameW 10, the x is
    // 1920 - W - 10, so the outer frame ends exactly on pixel 1919.
    const int frameW = frameGeometry().width() - geometry().width();
    const int frameH = frameGeometry().height() - geometry().height();
    move(area.right() + 1 - kDegreeWindowWidth - frameW,
         area.bottom() + 1 - kDegreeWindowHeight - frameH);
}

void TSabian::ShowBox(const DegreeBox& box, const Font16State& glyphs, const FontSpec& font) {
    {
        // The inner block ends the canvas's drawing on picture_ before the paint box is asked to
        // repaint from it.
        Canvas c(picture_);
        // The returned layout records where each object landed; Layout() exposes it.
        layout_ = DrawDegreeBox(c, glyphs, font, box);
    }
    // Counts completed draws, one per ShowBox call.
    ++DrawCount;
    PaintBox->update();
}

namespace {

DegreeWindowState* StateOf(shell::Program& p) {
    return p.Find<DegreeWindowState>();
}

DegreeTextFiles FilesNow(shell::Program& p) {
    // The language's defaults are replaced name by name, and only by non-blank names, so an empty
    // or all-space entry keeps the default.
    DegreeTextFiles f = DefaultDegreeTextFiles(p.s.EnglishMode);
    // The interpretation-files window names them once it exists.
    if (p.Svc.DegreeTextFiles) {
        const auto [first, second] = p.Svc.DegreeTextFiles();
        if (!Trim(first).empty()) f.First = Trim(first);
        if (!Trim(second).empty()) f.Second = Trim(second);
    }
    // The on/off switches for the two texts always come from the natal-chart settings, whatever
    // the files window names.
    const KartOptions& o = p.Own<shell::NatalSettings>().Get();
    f.FirstOn = o.OstrelBox;
    f.SecondOn = o.FirnelBox;
    return f;
}

} // namespace

void ReadDegreeText(shell::Program& p, std::string& text, double lon) {
    DegreeWindowState& st = p.Own<DegreeWindowState>();
    // Uses the same reader and file choice as ShowDegreeWindow, so callers get the text the window
    // would show.
    st.Reader.ReadDegreeText(p.s, FilesNow(p), text, lon);
}

void ShowDegreeWindow(shell::Program& p, double dx, double dy) {
    DegreeWindowState* st = StateOf(p);
    // Silently does nothing until a wheel has been registered and has finished drawing.
    if (!st || !st->Wheel || !st->Wheel->KartReady) return;
    const NatalWheel& wheel = *st->Wheel;

    // A closed window clears its object name, so FindForm misses it and Ensure builds a new one.
    auto* w = dynamic_cast<TSabian*>(Screen().FindForm("Sabian"));
    if (!w) {
        w = dynamic_cast<TSabian*>(Screen().Ensure("Sabian"));
        if (!w) return;
        // A fresh window draws whatever degree the pointer is in.
        st->LastDegree = 0;
    }
    w->show();

    // The offset has y pointing up; the wheel's start angle and direction turn it into an ecliptic
    // longitude.
    const double lon = PointerLongitude(dx, dy, wheel.KartStartAngle, wheel.KartCounterClock);
    const int d = DegreeOfLongitude(lon);
    // The window is still shown, but the same degree is not drawn again.
    if (d == st->LastDegree) return;
    st->LastDegree = d;

    ProgramState& s = p.s;
    DegreeBox box;
    // For degree 15 the title reads "15 [" followed by the ruler's name and "]".
    box.Title = std::to_string(d) + " [" + DegreeRulerName(s, d) + "]";
    st->Reader.ReadDegreeText(s, FilesNow(p), box.Text, lon);
    // True only when the reader actually read both files.
    box.BothTexts = st->Reader.FilesRead() == 2;
    box.DrawObjects = p.Own<shell::NatalSettings>()->ObjectsBox;
    if (box.DrawObjects) {
        DegreeObjectSources src;
        src.Lon = &p.Snapshot.First.Lon;
        src.LastPoint = wheel.KartLastPln;
        const std::string existing = wheel.KartWheel.Inner.ExistingFlags;
        const int observer = p.Flags.ExterrBody;
        // The lambda copies the existence flags and the observer index but refers to the wheel, so
        // it is only valid while the wheel lives.
        src.Shown = [&wheel, existing, observer](int i) {
            return wheel.PointRow[i] != 0 && FlagAt(existing, i, true) && i != observer;
        };
        const bool helio = p.Flags.HelioMode;
        src.Label = [&p, helio](int i) { return ChartPointLabel(p.Snapshot, i, helio); };
        src.Name = [&p](int i) {
            return PointName(p.s, i, p.Flags.HelioMode, p.Svc.BodyTableName);
        };
        if (const Catalogues* cat = p.Find<Catalogues>()) {
            shell::StarsToChartMoment(p); // the chart's degree holds the chart's stars
            src.Stars = &cat->Stars;
            src.Deep = &cat->Deep;
            src.DeepText = [&p, cat](int n) { return DeepObjText(p.s, cat->Deep, n, 0); };
        }
        box.Objects = DegreeObjects(src, d);
    }
    st->Title = box.Title;
    st->Text = box.Text;
    // Without a Tech object, a fixed Arial 9 specification is used.
    FontSpec font = p.Tech ? p.Tech->Fonts.GraphFont : FontSpec{204, 0, "Arial", 9, 0};
    w->ShowBox(box, p.Font, font);
}

void RegisterDegreeWindow(shell::Program& p, std::shared_ptr<NatalWheel> wheel) {
    // The factory captures the Program by reference, so the Program must outlive every window it
    // creates.
    p.FormClasses.Register("Sabian", [&p] { return new TSabian(p); });
    p.Own<DegreeWindowState>().Wheel = std::move(wheel);
    // After each chart computation the degree shown is drawn again at the next pointing, with
    // the chart's new objects.
    shell::Services& svc = p.Svc;
    // The previous ClearLabelOffsets handler, if any, is kept and runs first; the reset of
    // LastDegree is appended after it.
    svc.ClearLabelOffsets = [&p, before = svc.ClearLabelOffsets] {
        if (before) before();
        p.Own<DegreeWindowState>().LastDegree = 0;
    };
}

} // namespace qor::chart
