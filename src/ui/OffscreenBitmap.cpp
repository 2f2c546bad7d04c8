/*
 * Keeps the main window's off-screen picture together with the canvas that draws on it, plus free
 * routines that draw through that canvas. Resize drops the canvas, replaces the picture and builds
 * a new canvas on the new image, so a canvas reference taken earlier must not be used after a
 * resize. The routines use the canvas's current pen, brush and font: some save and restore what
 * they change, others leave their settings in place. FlipBuffer copies the finished picture to the
 * window inside a paint event.
 */
#include "ui/OffscreenBitmap.h"

#include "core/AstroDat.h"
#include "core/Formats.h"
#include "core/Text.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace qor::ui {

// Starts with a 1 x 1 white picture so canvas() works before the window's first resize; font_ is
// only a reference, so the font state must outlive this bitmap.
OffscreenBitmap::OffscreenBitmap(const Font16State& font) : font_(font) {
    Resize(1, 1);
}

QImage OffscreenBitmap::BlankPage(int width, int height) {
    // A width or height of 0 or less becomes 1, so the image is never null.
    QImage page(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    // 96 dots per inch, as the screen's font sizes assume.
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    return page;
}

void OffscreenBitmap::Resize(int width, int height) {
    Resize(width, height, QImage());
}

void OffscreenBitmap::Resize(int width, int height, QImage page) {
    // The old canvas was built on image_, so it is dropped before image_ is reassigned and never
    // outlives the picture it draws on.
    canvas_.reset();
    // A page made elsewhere is taken only as the blank page this size would get here.
    const bool blank = !page.isNull() &&
                       page.size() == QSize(std::max(1, width), std::max(1, height)) &&
                       page.format() == QImage::Format_RGB32 && page.dotsPerMeterX() == 3780 &&
                       page.dotsPerMeterY() == 3780;
    // Example: Resize(800, 600, page) with an 800 x 600 RGB32 page at 3780 dots per metre moves
    // that page in; for Resize(0, 600, page) the page must be 1 x 600 to be taken.
    image_ = blank ? std::move(page) : BlankPage(width, height);
    canvas_ = std::make_unique<Canvas>(image_);
}

void BufLine(OffscreenBitmap& b, int x1, int y1, int x2, int y2) {
    // The pen position is set to the start first, so the line runs from (x1, y1) whatever position
    // earlier drawing left.
    b.canvas().MoveTo(x1, y1);
    b.canvas().LineTo(x2, y2);
}

Colour BufGetPenColor(OffscreenBitmap& b) {
    return b.canvas().PenColor();
}

void BufCircle(OffscreenBitmap& b, int x, int y, int r) {
    b.canvas().SetBrushStyle(BrushStyle::Clear);
    b.canvas().Ellipse(x - r, y - r, x + r, y + r);
}

void BufArc(OffscreenBitmap& b, int x, int y, int r, double a, double bAngle) {
    Canvas& c = b.canvas();
    c.SetBrushStyle(BrushStyle::Clear);
    // The end points lie on the circle at angles a and bAngle in radians, rounded with RoundEven;
    // Arc takes the bounding square and these two points. Example: r = 10, a = 0 gives (x + 10,
    // y), and bAngle = pi/2 gives (x, y + 10).
    const int x3 = x + static_cast<int>(RoundEven(r * std::cos(a)));
    const int y3 = y + static_cast<int>(RoundEven(r * std::sin(a)));
    const int x4 = x + static_cast<int>(RoundEven(r * std::cos(bAngle)));
    const int y4 = y + static_cast<int>(RoundEven(r * std::sin(bAngle)));
    c.Arc(x - r, y - r, x + r, y + r, x3, y3, x4, y4);
}

void BufFillWith(OffscreenBitmap& b, int x, int y, int r, BrushStyle style, Colour colour) {
    Canvas& c = b.canvas();
    // The brush style and colour are saved and put back afterwards; the pen is untouched and
    // outlines the circle.
    const BrushStyle oldStyle = c.GetBrushStyle();
    const Colour oldColour = c.BrushColor();
    c.SetBrushStyle(style);
    c.SetBrushColor(colour);
    c.Ellipse(x - r, y - r, x + r, y + r);
    c.SetBrushColor(oldColour);
    c.SetBrushStyle(oldStyle);
}

void BufPolygon(OffscreenBitmap& b, const std::vector<QPoint>& points, Colour brushColour,
                Colour penColour) {
    Canvas& c = b.canvas();
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(brushColour);
    c.SetPenColor(penColour);
    c.Polygon(points);
}

void ClearBuffer(OffscreenBitmap& b, Colour colour) {
    Canvas& c = b.canvas();
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(colour);
    const PenMode mode = c.GetPenMode();
    // Copy mode makes the fill overwrite every pixel whatever pen mode is set; the mode is
    // restored afterwards, but the brush stays solid in the colour.
    c.SetPenMode(PenMode::Copy);
    c.FillRect(0, 0, b.Width(), b.Height());
    c.SetPenMode(mode);
}

void BufTextOut(OffscreenBitmap& b, int x, int y, std::string_view text, Colour colour) {
    Canvas& c = b.canvas();
    // Only the font colour is swapped and restored; the face and size in use stay as they are.
    const Colour old = c.Font().color;
    c.SetFontColor(colour);
    c.TextOut(x, y, text);
    c.SetFontColor(old);
}

void BufTextOutSans(OffscreenBitmap& b, int x, int y, std::string_view text, Colour colour) {
    const std::string t = TrimRight(text);
    if (t.empty()) return;
    Canvas& c = b.canvas();
    const FontSpec saved = c.Font();
    FontSpec f = saved;
    f.name = "MS Sans Serif";
    f.size = 8;
    f.style = 0;
    f.color = colour;
    c.SetFont(f);
    c.TextOut(x, y, t);
    // The saved face, size and style come back, but the new colour is kept rather than the saved
    // one.
    f = saved;
    f.color = colour;
    c.SetFont(f);
}

void TextOutSymbol(int x, int y, std::string_view text, Colour colour, Canvas& canvas) {
    const std::string t = TrimRight(text);
    if (t.empty()) return;
    const FontSpec saved = canvas.Font();
    FontSpec f = saved;
    f.color = colour;
    f.style = 0;
    std::string_view rest = t;
    const char first = t[0];
    // A leading 0 is not excluded, so it goes to the symbol face. Example: "aAlpha" draws 'a' in
    // the symbol face 2 pixels higher and "Alpha" from the pen position after it; "1 Ori" is drawn
    // whole at x.
    if (first != ' ' && !(first >= '1' && first <= '9')) {
        f.name = "Symbol";
        f.size = 12;
        canvas.SetFont(f);
        canvas.TextOut(x, y - 2, rest.substr(0, 1));
        x = canvas.PenPos().x();
        rest = rest.substr(1);
    }
    f.name = "MS Sans Serif";
    f.size = 10;
    canvas.SetFont(f);
    canvas.TextOut(x, y, rest);
    f = saved;
    f.color = colour;
    canvas.SetFont(f);
}

void DrawFont16TextBuf(OffscreenBitmap& b, int x, int y, std::string_view text, Colour colour) {
    if (text.empty()) return;
    // The whole text, prefix included, goes to TextOutCourier, which draws the first character as
    // a glyph and the rest in a plain face 3 pixels further on.
    if (text[0] == '\x12')
        TextOutCourier(b.font(), x, y, text, colour, b.canvas());
    else
        DrawFont16Text(b.font(), x, y, text, colour, b.canvas());
}

void DrawDegreeLabel(const Wording& s, OffscreenBitmap& b, bool withSeconds, int x, int y,
                     Colour colour, double arcsec) {
    // The numbers right-aligned in the width of their widest form, so that the sign glyphs
    // of a column of labels stand in one line (a blank is narrower than a digit).
    Canvas& c = b.canvas();
    // Draws text ending where the widest form would end and returns that x. Example: if "00" is 14
    // pixels wide and " 5" is 11, the text starts at x + 3 and the glyph goes at x + 14.
    auto rightAligned = [&](const std::string& text, const std::string& widest) {
        const int field = c.TextWidth(widest);
        BufTextOut(b, x + field - c.TextWidth(text), y, text, colour);
        return x + field;
    };
    if (withSeconds) {
        const ZodiacParts p = SplitZodiacSeconds(arcsec);
        const std::string tail =
            std::string(1, kDegreeSign) + IntToStrW(p.min, 2) + "'" + IntToStrW(p.sec, 2) + "\"";
        const int end = rightAligned(IntToStrW(p.deg, 2) + tail,
                                     "00" + std::string(1, kDegreeSign) + "00'00\"");
        // The glyph starts 2 pixels after the seconds; SignName receives p.sign + 1.
        DrawFont16TextBuf(b, end + 2, y, SignName(s, p.sign + 1), colour);
        return;
    }
    const ZodiacParts p = SplitZodiacMinutes(arcsec);
    const int end = rightAligned(IntToStrW(p.deg, 2), "00");
    DrawFont16TextBuf(b, end, y, SignName(s, p.sign + 1), colour);
    // Without seconds, the minutes start 16 pixels after the start of the sign glyph.
    BufTextOut(b, end + 16, y, IntToStrW(p.min, 2), colour);
}

void FlipBuffer(const OffscreenBitmap& b, QWidget& paintBox, QPainter& painter) {
    if (!paintBox.isVisible()) return;
    // The whole picture is drawn unscaled at the top left; the painter must be the paint box's
    // painter for its current paint event.
    painter.drawImage(QPoint(0, 0), b.image());
}

} // namespace qor::ui
