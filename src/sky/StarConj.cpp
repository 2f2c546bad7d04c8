/*
 * Lists the named stars and deep-sky objects whose ecliptic longitude lies within one degree of
 * the Sun, the Moon, the planets and up to two extra bodies, and shows that list in a read-only
 * window. ListStarConjunctions first collects each row as separate header, name and remainder
 * parts, then pads every name to one shared column width. The window calls Fill when it is shown
 * and when the program refreshes it. Fill first moves the star longitudes to the chart's moment,
 * because the list reads them.
 */
#include "sky/StarConj.h"

#include "catalogue/DeepSky.h"
#include "catalogue/StarCatalogue.h"
#include "core/AstroMath.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Text.h"
#include "shell/StarsAtChart.h"
#include "sky/SkyData.h"

#include <algorithm>
#include <utility>

namespace qor {

using namespace ui;

namespace {

constexpr double kOrb = kPi / 180; // one degree
// Lets a star exactly 1° away pass despite rounding. For example, a computed delta of kOrb + 1e-15
// still passes the test below.
constexpr double kExactly = 1e-12; // a star at 1° less the rounding of the subtraction
constexpr int kConjunctionPoints[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16};

// A name on one line: no line breaks, no trailing blanks.
std::string OneLine(std::string text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
    return TrimRight(text);
}

} // namespace

std::string FitText(std::string text, std::size_t w) {
    // Example: FitText("Vega \n", 6) takes out the line end and the blank, then pads the result
    // back to "Vega  ".
    text = OneLine(std::move(text)); // blanks cut at the end come back as the padding
    text.resize(w, ' ');
    return text;
}

std::vector<std::string> ListStarConjunctions(ProgramState& s, const StarCatalogue& c,
                                              const DeepCatalogue& d) {
    // A header line has no name; the name column is as wide as the longest name listed.
    struct Row {
        std::string head, name, rest;
    };
    std::vector<Row> rows;
    // StarLon is indexed from 1, so its size less one caps the loop. A StarCount larger than the
    // filled longitudes is cut down to them.
    const int stars = std::min<int>(c.StarCount, static_cast<int>(c.StarLon.size()) - 1);
    const int deep = std::min<int>(d.DeepCount, static_cast<int>(d.DeepObjs.size()) - 1);
    for (int b : kConjunctionPoints) {
        // Index 16 is listed only when NExtra is at least 2; indices 1 to 10 are always examined.
        if (b > 14 && b - 14 > s.NExtra) continue; // Chiron is the second user body
        const double lon = s.PlanetLon[b];
        bool first = true;
        // The header is added on the first hit only, so a point with nothing within the orb gives
        // no line at all.
        const auto header = [&] {
            if (!first) return;
            first = false;
            const Wording words = WithNames(s, false, s.ShortNames);
            rows.push_back({BodyName(words, b) + FormatDMSRad(words, lon), {}, {}});
        };
        for (int i = 1; i <= stars; ++i) {
            if (c.StarLon[i] == 0 || c.YaleStars[i].NameOffset == 0) continue;
            // The difference is wrapped into ±180° before the test. So a star at 359.5° and a
            // point at 0.2° give a delta of -0.7°, which lies inside the orb.
            const double delta = AngleToPlusPi(c.StarLon[i] - lon);
            if (std::fabs(delta) > kOrb + kExactly) continue;
            header();
            std::string designation = StarDesignation(s, c, i, true);
            // Only the part before a colon is kept. A designation without a colon stays whole,
            // because find returns npos.
            designation = designation.substr(0, designation.find(':'));
            rows.push_back(
                {{},
                 OneLine(StarName(c, i)),
                 FitText(designation, 23) + FitText(ShownNumber(s, 6, 2, c.YaleStars[i].Mag), 10) +
                     " " + FormatDMSRad(s, c.StarLon[i]) + "  (" + FormatDMSRad(s, delta) + ")"});
        }
        for (int j = 1; j <= deep; ++j) {
            const DeepRec& o = d.DeepObjs[j];
            const double delta = AngleToPlusPi(o.Lon - lon);
            if (std::fabs(delta) > kOrb + kExactly) continue;
            header();
            rows.push_back({{},
                            OneLine(DeepObjText(s, d, j, 0)),
                            FitText(o.Code, 23) + FitText(ShownNumber(s, 6, 2, o.Mag), 10) + " " +
                                FormatDMSRad(s, o.Lon) + "  (" + FormatDMSRad(s, delta) + ")"});
        }
    }
    // The name column is at least 16 wide. Header rows are written as they are; other rows get
    // three blanks, the padded name, one blank and the rest.
    std::size_t width = 16;
    for (const Row& r : rows) width = std::max(width, r.name.size());
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const Row& r : rows)
        lines.push_back(r.head.empty() ? "   " + FitText(r.name, width) + " " + r.rest : r.head);
    return lines;
}

TStarConj::TStarConj(shell::Program& p, SkyData& sky) : TForm("StarConj"), p_(p), sky_(sky) {
    SetCaption("Соединения: планеты-звезды"_cp);
    SetBorderStyle(BorderStyle::Sizeable);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("conjunction_planet_star.html");
    SetStoresSettings(true);
    SetBounds(120, 120, 760, 420);
    FontSpec courier;
    courier.name = "Courier New";
    courier.size = 10;
    Memo1 = Add<TMemo>("Memo1", {0, 0, 760, 420});
    Memo = Add<TMemo>("Memo", {0, 0, 760, 420});
    for (TMemo* m : {Memo1, Memo}) {
        SetFontSpec(m, courier);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m->setReadOnly(true);
    }
    Memo1->hide(); // the copy of the list
    // Both memos always fill the client area, so the hidden copy keeps the shown list's size.
    OnResize = [this] {
        Memo->setGeometry(0, 0, width(), height());
        Memo1->setGeometry(0, 0, width(), height());
    };
    OnShow = [this] { Fill(); };
    OnClose = [this](CloseAction& a) {
        Memo->Clear();
        Memo1->Clear();
        a = CloseAction::Free;
    };
}

void TStarConj::Fill() {
    ProgramState& s = p_.s;
    shell::StarsToChartMoment(p_);
    Memo->SetLines(ListStarConjunctions(s, sky_.Stars, sky_.Deep));
    // After each fill, Memo1 holds the same text as Memo.
    Memo1->SetText(Memo->Text());
}

void RegisterStarConj(shell::Program& p, SkyData& sky) {
    // The factory and the refresh hook hold p and sky by reference, so both must outlive every
    // StarConj window. The refresh fills only a form that really is a TStarConj.
    p.FormClasses.Register("StarConj", [&p, &sky] { return new TStarConj(p, sky); });
    p.Svc.RefreshWindow["StarConj"] = [](TForm& f) {
        if (auto* w = dynamic_cast<TStarConj*>(&f)) w->Fill();
    };
}

} // namespace qor
