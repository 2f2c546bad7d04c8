/*
 * Window that shows the exact-aspect search as a graph over a status strip. ExctAspOpen parses the
 * wheel's aspect code into Query. ExctAspUpdate fills the rest of Query from the current flags,
 * runs FindExactAspect into Result and redraws, and the coarser and finer commands come back to it
 * through Zoom. DrawTimeline paints the twenty-step graph into an image that the upper box copies,
 * and PaintStrip writes the exact position and moment in the lower strip. Query and Result are the
 * state every drawing reads.
 */
#include "chart/ExctAspForm.h"

#include "core/Aspects.h"
#include "core/AstroMath.h"
#include "core/ChartEngine.h"
#include "core/Formats.h"
#include "core/PointNames.h"
#include "core/Text.h"
#include "shell/Tech.h"
#include "ui/Canvas.h"
#include "ui/SymbolPainter.h"

#include <algorithm>
#include <cmath>

namespace qor::chart {

using namespace ui;

namespace {

constexpr int kStripHeight = 24;
constexpr Colour kGridGrey = 0xC0C0C0;
constexpr Colour kDarkBlue = 0x800000; // $00BBGGRR
constexpr Colour kMarkRed = 0x0000FF;

} // namespace

std::string ExactMomentLine(const ChartMoment& m) {
    // Years before 1 are counted backward with "B": year 0 is "0001B", year −99 is "0100B".
    const std::string year = m.ChartYear >= 1 ? IntToStrZ(m.ChartYear, 4) : IntToStrZ(1 - m.ChartYear, 4) + "B";
    return IntToStrW(m.ChartDay, 4) + "/" + IntToStrZ(m.ChartMonth, 2) + "/" + year + " " +
           IntToStrW(m.ChartHour, 2) + ":" + IntToStrZ(m.ChartMinute, 2) + ":" + IntToStrZ(m.ChartSecond, 2);
}

TExctAsp::TExctAsp(shell::Program& p) : TForm("ExctAsp"), p_(p) {
    SetHelpTopic("exact_aspects.html");
    SetCaption("Точные аспекты"_cp);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetBounds(200, 160, 460, 280);
    PaintBox = Add<TPaintBox>("PaintBox", {0, 0, 460, 280 - kStripHeight});
    PaintBox1 = Add<TPaintBox>("PaintBox1", {0, 280 - kStripHeight, 460, kStripHeight});
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    N51 = AddMenuItem("N51", "Грубее"_cp, PopupMenu);
    N52 = AddMenuItem("N52", "Точнее"_cp, PopupMenu);
    N51->OnClick = [this] { N51Click(); };
    N52->OnClick = [this] { N52Click(); };

    PaintBox->OnPaint = [this](QPainter& g) {
        // Redrawn whenever the image size differs from the box, which also covers the first paint
        // and the paint after closing emptied it.
        if (timeline_.size() != PaintBox->size()) DrawTimeline();
        g.drawImage(0, 0, timeline_);
    };
    PaintBox->OnMouseDown = [this](MouseButton b, ui::Shift, int x, int y) {
        PaintBoxMouseDown(b, x, y);
    };
    PaintBox1->OnPaint = [this](QPainter& g) { PaintStrip(g); };
    OnResize = [this] {
        const int w = Client()->width(), h = Client()->height();
        ui::SetBounds(PaintBox, 0, 0, w, std::max(1, h - kStripHeight));
        ui::SetBounds(PaintBox1, 0, std::max(0, h - kStripHeight), w, kStripHeight);
        DrawTimeline();
        PaintBox->update();
    };
    // Frees the image; the next paint rebuilds it through the size check.
    OnClose = [this](CloseAction&) { timeline_ = QImage(); };
}

bool TExctAsp::ExctAspOpen(const std::string& code) {
    ProgramState& s = p_.s;
    const bool across = p_.Flags.DoubleChart && p_.AspectOpt.AspectingMode != 'I';
    // Away from the Earth there is no chart to step; a direction or progression has no
    // moment of its own to step across the charts.
    if (p_.Flags.ExterrBody != 0 || (across && s.DynMethod != ' ')) {
        SetStatus(s, Lang(s, "Функция недоступна"_cp, "No access"));
        return false;
    }
    int p1 = 0, a = 0, p2 = 0;
    // An aspect number above the current page's AspCount is refused even when the code parses.
    if (!ParseAspectCode(code, p1, a, p2) || a > p_.Snapshot.Page->AspCount) {
        SetStatus(s, Lang(s, "Нет такого аспекта: "_cp, "No such aspect: ") + code);
        return false;
    }
    Query = ExactAspectQuery{};
    Query.Point1 = p1;
    Query.Aspect = a;
    Query.Point2 = p2;
    // CoinsideBox picks the moving side: 0 moves point 1, 1 moves point 2.
    if (p_.Flags.DoubleChart && p_.AspectOpt.AspectingMode == 'X') {
        Query.Point1Moves = p_.AspectOpt.CoinsideBox == 0;
        Query.Point2Moves = p_.AspectOpt.CoinsideBox == 1;
    }
    // A new aspect starts at zoom 1 with no image, so its graph is drawn afresh.
    Query.Zoom = 1.0;
    timeline_ = QImage();
    SetWindowState(WindowState::Normal);
    show();
    raise();
    ExctAspUpdate();
    return true;
}

void TExctAsp::ExctAspUpdate() {
    ProgramState& s = p_.s;
    // A body away from the Earth or an aspect no longer on the page empties Result. The caption
    // then loses its separation and the graph has no curve.
    if (p_.Flags.ExterrBody != 0 || Query.Aspect < 1 || Query.Aspect > p_.Snapshot.Page->AspCount) {
        Result = ExactAspectResult{};
    } else {
        // Angle, chart mode and helio flag are read again on each update, so option changes made
        // since opening reach the next search.
        Query.Angle = p_.Snapshot.Page->Asp[Query.Aspect].AspAngle;
        Query.DoubleChart = p_.Flags.DoubleChart;
        Query.AspectingMode = p_.AspectOpt.AspectingMode;
        Query.HelioMode = p_.Flags.HelioMode;
        CurrentChart engine(s, p_.ChartOpt, p_.GeneralOpt);
        Result = FindExactAspect(s, engine, Query);
        // Taken back from the result, because ZoomStepScale may have returned the zoom to its
        // earlier value.
        Query.Zoom = Result.Zoom;
    }
    SetCaption(CaptionText());
    DrawTimeline();
    PaintBox->update();
    PaintBox1->update();
}

std::string TExctAsp::CaptionText() const {
    ProgramState& s = p_.s;
    if (Query.Aspect < 1 || Query.Aspect > p_.Snapshot.Page->AspCount) return "Точные аспекты"_cp;
    const std::string name = AspectDisplayName(s, p_.Snapshot.Page->Asp[Query.Aspect].AspName);
    std::string text = name + " " + PointName(s, Query.Point1, p_.Flags.HelioMode, p_.Svc.BodyTableName) +
                       "-" + PointName(s, Query.Point2, p_.Flags.HelioMode, p_.Svc.BodyTableName);
    if (!Result.Done) return text;
    const std::string sep = Trim(FormatDMS(s, Result.Separation * kRadToArcSec));
    return text + "  " + (Result.Applying ? ">" + sep + "<" : "<" + sep + ">");
}

void TExctAsp::Zoom(double factor) {
    // The code before the command lets ZoomStepScale keep multiplying until the scale really
    // changes. Coarser (3) lengthens steps and finer (1/3) shortens them.
    Query.ScaleCodeBefore = Result.Scale.Code();
    Query.ZoomFactor = factor;
    Query.Zoom *= factor;
    ExctAspUpdate();
}

void TExctAsp::N51Click() {
    Zoom(3.0);
}

void TExctAsp::N52Click() {
    Zoom(1.0 / 3.0);
}

void TExctAsp::PaintBoxMouseDown(MouseButton b, int x, int y) {
    // A left click closes the window; any other button opens the coarser/finer menu at the
    // pointer.
    if (b == MouseButton::Left) {
        Close();
        return;
    }
    const QPoint at = PaintBox->mapToGlobal(QPoint(x, y));
    PopupMenu->Popup(at.x(), at.y());
}

void TExctAsp::DrawTimeline() {
    const int w = std::max(1, PaintBox->width()), h = std::max(1, PaintBox->height());
    if (timeline_.size() != QSize(w, h)) timeline_ = QImage(w, h, QImage::Format_RGB32);
    Canvas c(timeline_);
    FontSpec font = p_.Tech ? p_.Tech->Fonts.GraphFont : FontSpec{204, 0, "Arial", 9, 0};
    font.color = kBlack;
    c.SetFont(font);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(kWhite);
    c.FillRect(0, 0, w, h);
    c.SetBrushStyle(BrushStyle::Clear);

    // dx is one step's width, since twenty steps fill the width.
    const int dx = w / 20, mid = h / 2;
    const bool applying = Result.Applying;
    // Separating scans run backward, so the axis is mirrored and the chart's moment sits at the
    // right edge. With w = 460, 5 steps is x = 115 applying and 345 separating.
    const auto xOf = [&](double steps) {
        const int x = RoundEvenInt(w / 20.0 * steps);
        return applying ? x : w - x;
    };
    // One line a degree of deviation, the line of exactness dark blue.
    for (int v = -10; v <= 10; ++v) {
        const int y = mid + RoundEvenInt(mid / 10.0 * v);
        c.SetPenColor(v == 0 ? kDarkBlue : kGridGrey);
        c.MoveTo(0, y);
        c.LineTo(w, y);
    }
    // A line at each step, the steps from the chart's moment written at every fifth.
    for (int i = 0; i <= 20; ++i) {
        const int x = RoundEvenInt(w / 20.0 * i);
        c.SetPenColor(kGridGrey);
        c.MoveTo(x, 0);
        c.LineTo(x, h);
        // Labels count steps from the chart's moment, so the mirrored graph writes 20 − i.
        if (i == 5 || i == 10 || i == 15) c.TextOut(x - 4, mid - 14 - 4, std::to_string(applying ? i : 20 - i));
    }
    // The length of one step, and the side of the chart's own moment.
    c.SetPenColor(kDarkBlue);
    c.MoveTo(w / 2, 8);
    c.LineTo(w / 2 + dx, 8);
    c.MoveTo(w / 2, 5);
    c.LineTo(w / 2, 9);
    c.MoveTo(w / 2 + dx, 5);
    c.LineTo(w / 2 + dx, 9);
    font.color = kDarkBlue;
    c.SetFont(font);
    if (Result.Done) c.TextOut(w / 2 + dx + 4, 0, StepText());
    const std::string arrow = "\x97\x97>";
    c.TextOut(applying ? 2 : w - c.TextWidth(arrow) - 2, 2, arrow);
    // Without a result only the grid, the step bar and the arrow are drawn.
    if (!Result.Done) return;

    c.SetPenColor(kBlack);
    c.SetPenWidth(2);
    for (int i = 0; i < kExactSamples; ++i) {
        const int x = xOf(i), y = mid + RoundEvenInt(mid / 10.0 * Result.Samples[i]);
        if (i == 0)
            c.MoveTo(x, y);
        else
            c.LineTo(x, y);
    }
    if (Result.Found) {
        c.SetPenColor(kMarkRed);
        // The red mark stands at the interpolated step, usually between two sample positions.
        const int x = xOf(Result.ExactStep);
        c.MoveTo(x, mid - 10);
        c.LineTo(x, mid + 11);
    }
    c.SetPenWidth(1);
}

std::string TExctAsp::ExactPositionText() const {
    if (!Result.Found) return {};
    // Only the first point's longitude is written, as degrees, minutes and seconds taken from its
    // arc-second value.
    const ZodiacParts z = SplitZodiacSeconds(Angle0To2Pi(Result.Lon1) * kRadToArcSec);
    return IntToStrZ(z.deg, 2) + kDegreeSign + IntToStrZ(z.min, 2) + "'" + IntToStrZ(z.sec, 2) +
           "\"";
}

std::string TExctAsp::ExactMomentText() const {
    return Result.Found ? ExactMomentLine(Result.Exact) : std::string();
}

void TExctAsp::PaintStrip(QPainter& g) {
    g.fillRect(PaintBox1->rect(), PaintBox1->palette().window());
    if (!Result.Found) return;
    ProgramState& s = p_.s;
    const auto sign = [&](double lon) {
        const ZodiacParts z = SplitZodiacSeconds(Angle0To2Pi(lon) * kRadToArcSec);
        return SignName(WithNames(s, true, false), z.sign + 1);
    };
    // y centres a 16-pixel glyph in the strip; textY centres a line of the strip's font.
    const int y = (PaintBox1->height() - 16) / 2;
    const QFontMetrics fm(PaintBox1->font());
    const int textY = (PaintBox1->height() - fm.height()) / 2;
    g.setPen(PaintBox1->palette().windowText().color());
    int x = 6;
    // Each piece moves x on by its width, so each glyph lands right after the text before it.
    const auto text = [&](const std::string& t) {
        g.drawText(QPoint(x, textY + fm.ascent()), ToQ(t));
        x += fm.horizontalAdvance(ToQ(t));
    };
    text(ExactPositionText() + " ");
    PaintFont16Text(g, p_.Font, x, y, sign(Result.Lon1), kBlack);
    // Each sign glyph takes kFont16Advance plus a gap: 6 pixels after the first and 12 before the
    // moment.
    x += kFont16Advance + 6;
    text("- ");
    PaintFont16Text(g, p_.Font, x, y, sign(Result.Lon2), kBlack);
    x += kFont16Advance + 12;
    text(ExactMomentText());
}

} // namespace qor::chart
