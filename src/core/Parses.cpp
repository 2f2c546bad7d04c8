/*
 * Reads, writes and evaluates formula pages of chart parts. ParsSetActive puts a quoted title and
 * the page's lines into ParsActive, and ParsCountActive derives ParsCount from them.
 * ParsComputeActive then evaluates each counted line with EvalFormula and stores the result at
 * that part's point in the longitude array. A formula is a sum of signed terms: decimal degrees,
 * point codes, house cusps H1..H12 and cusp-sign rulers D1..D12. Bracketed groups have their signs
 * reversed in a night chart. ParsEvalFormula evaluates one formula with a trace for display.
 */
#include "core/Parses.h"

#include "core/AstroMath.h"
#include "core/Chart.h"
#include "core/Formats.h"
#include "core/PageNames.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qor {

namespace {

// The point codes of the formula language and the chart points they name, in the order of
// the body table: 15 Proserpine, 16 Chiron, 17 Skyship.
struct PointCode {
    const char* code;
    int point;
};
constexpr PointCode kPointCodes[] = {
    {"Sun", 1},  {"Lun", 2},  {"Mer", 3},  {"Ven", 4},  {"Mar", 5},  {"Jup", 6},
    {"Sat", 7},  {"Ura", 8},  {"Nep", 9},  {"Plu", 10}, {"Nod", 11}, {"Lil", 13},
    {"Sel", 14}, {"Pro", 15}, {"Chi", 16}, {"Shp", 17},
};

} // namespace

// An exact, case-sensitive match against the table; 0 for an unknown code.
int ParsPointOfCode(std::string_view term) {
    for (const auto& c : kPointCodes)
        if (term == c.code) return c.point;
    return 0;
}

namespace {

// from_chars must consume the whole text, so "12a", " 12" or an empty text give nothing.
std::optional<int> WholeNumber(std::string_view text) {
    int v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> DecimalNumber(std::string_view text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

char Reversed(char c) {
    return c == '+' ? '-' : c == '-' ? '+' : c;
}

// Day chart: the brackets go. Night chart: each group and the sign before it turn round.
// False on a bracket error.
bool ResolveBrackets(std::string& f, bool night) {
    // Each pass removes one bracket pair. Example at night: "Sun-[Lun+Mer]" turns the '-' into '+'
    // and the inner '+' into '-', giving "Sun+Lun-Mer". By day the same formula becomes
    // "Sun-Lun+Mer".
    for (;;) {
        const std::size_t p = f.find('[');
        // Once no '[' is left, any remaining ']' is an error.
        if (p == std::string::npos) return f.find(']') == std::string::npos;
        // A group at the very start has no sign before it to turn.
        if (night && p > 0) {
            if (f[p - 1] != '+' && f[p - 1] != '-') return false;
            f[p - 1] = Reversed(f[p - 1]);
        }
        f.erase(p, 1);
        const std::size_t q = f.find(']', p);
        // A missing ']' or a '[' nested before it is an error.
        if (q == std::string::npos || f.find('[', p) < q) return false;
        if (night)
            for (std::size_t k = p; k < q; ++k) f[k] = Reversed(f[k]);
        f.erase(q, 1);
    }
}

std::string NoBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

void ReportFormulaError(AstroDat& s, std::string_view formula) {
    s.TellChartNotice({ChartNotice::PartFormulaError, 0, std::string(formula)});
    // Cleared so the next formula starts without the flag.
    s.ParsError = false;
}

} // namespace

ParsLine ParsSplitLine(std::string_view line) {
    ParsLine p;
    // A line starting with ';' is a comment; its fields are still split.
    p.comment = !line.empty() && line[0] == ';';
    p.glyph = CutField(line, ';', 0);
    p.name = CutField(line, ';', 1);
    p.formula = CutField(line, ';', 2);
    return p;
}

std::string ParsJoinLine(const ParsLine& line) {
    return line.glyph + ";" + line.name + ";" + line.formula;
}

const std::vector<std::string>& ParsDefaultPages() {
    static const std::vector<std::string> pages = {"Parses", "Firnel", "Mardok", "Senvir"};
    return pages;
}

// Only shipped pages have an English file in English mode. Example: "Firnel" →
// "Parses\Firnel-e.prs"; a user page is always "<name>.prs".
std::string ParsPageFile(const Wording& s, std::string_view pageName) {
    const auto& shipped = ParsDefaultPages();
    const bool english =
        s.EnglishMode && std::find(shipped.begin(), shipped.end(), pageName) != shipped.end();
    return "Parses\\" + std::string(pageName) + (english ? "-e.prs" : ".prs");
}

IoResult ReadParsPage(const ProgramState& s, std::string_view pageName,
                      std::vector<std::string>& lines) {
    lines.clear();
    // A page whose name the page rule refuses has no file (it might lead out of the folder).
    if (const auto why = PageNameProblem(s, pageName)) return IoResult::Fail(EINVAL, *why);
    return ReadTextLines(s.DataPath(ParsPageFile(s, pageName)), lines);
}

IoResult WriteParsPage(const ProgramState& s, std::string_view pageName,
                       const std::vector<std::string>& lines) {
    // The write uses the same name check as the read.
    if (const auto why = PageNameProblem(s, pageName)) return IoResult::Fail(EINVAL, *why);
    const fs::path path = s.DataPath(ParsPageFile(s, pageName));
    std::error_code ec;
    // The error is not checked here; the write below reports its own failure.
    fs::create_directories(path.parent_path(), ec);
    return WriteTextFileAtomic(path, lines);
}

bool RenameParsPage(ProgramState& s, std::vector<std::string>& pages, std::size_t index,
                    const std::string& newName) {
    return RenamePage(s, pages, index, newName,
                      [&s](const std::string& page) { return ParsPageFile(s, page); });
}

int HouseRuler(const PointArray& lon, const ParsInputs& in, int h) {
    // Cusp h is at lon[26 + h]; its sign index 0..11 selects SignRuler[1..12].
    if (h < 1 || h > 12) return 0; // the cusps are points 27..38
    const int sign = ClampedIndex(Angle0To2Pi(lon[26 + h]) / kDegToRad / 30.0, 0, 11);
    return in.SignRuler[sign + 1];
}

void ParsSetActive(AstroDat& s, std::string_view pageName,
                   const std::vector<std::string>& pageLines, int nExtra) {
    s.ParsActive.clear();
    std::string title(1, '"');
    title.append(pageName);
    title.push_back('"');
    // ParsActive[0] is the quoted page title; the part lines follow from index 1.
    s.ParsActive.push_back(std::move(title));
    for (const auto& line : pageLines) {
        if (!line.empty() && line[0] == ';') continue;
        // Stops when the active lines plus nExtra reach 10. Example: with nExtra 3, the title and
        // 6 lines are kept.
        if (static_cast<int>(s.ParsActive.size()) + nExtra >= 10) break;
        s.ParsActive.push_back(line);
    }
    ParsCountActive(s);
}

void ParsCountActive(AstroDat& s) {
    // The title line is not counted as a part.
    s.ParsCount = std::clamp(static_cast<int>(s.ParsActive.size()) - 1, 0, kMaxActiveParts);
}

int ParsPointCount(const AstroDat& s, int nExtra) {
    return std::clamp(s.ParsCount, 0, MaxActiveParts(nExtra));
}

void ParsComputeChart(AstroDat& s) {
    ParsInputs in;
    // The Sun's altitude decides day or night for the bracket groups.
    in.SunAltitude = s.Bodies[1][kBodyAltitude];
    in.NExtra = s.NExtra;
    in.SignRuler = s.SignRuler;
    ParsComputeActive(s, s.PlanetLon, in);
}

namespace {
bool EvalFormula(AstroDat& s, std::string_view formula, const PointArray& lon, const ParsInputs& in,
                 const Wording* trace);
} // namespace

void ParsComputeActive(AstroDat& s, PointArray& lon, const ParsInputs& in) {
    // Glyphs and validity are reset first, so parts past the count stay empty and invalid.
    s.ParsGlyphs.fill(0);
    s.ParsValid.fill(false);
    const int count = ParsPointCount(s, in.NExtra);
    for (int i = 1; i <= count && i < static_cast<int>(s.ParsActive.size()); ++i) {
        // The glyph and the formula of the line (ParsSplitLine without the name).
        const std::string& line = s.ParsActive[i];
        const std::string glyph = CutField(line, ';', 0), formula = CutField(line, ';', 2);
        s.ParsGlyphs[i] = glyph.empty() ? '\0' : glyph[0];
        const bool valid = NoBlanks(formula).empty() || EvalFormula(s, formula, lon, in, nullptr);
        s.ParsValid[i] = valid && !formula.empty();
        // A part without a value gets 0 at its point slot.
        lon[ParsPoint(in.NExtra, i)] = s.ParsValid[i] ? s.ParsResult : 0.0;
    }
}

namespace {

// Evaluates one formula into ParsResult; its trace into ParsTrace, in the angle texts of
// `trace`, only when that is given (the chart computation, which runs every active part twice,
// shows no trace). False after a
// bracket error, when the part has no value.
bool EvalFormula(AstroDat& s, std::string_view formula, const PointArray& lon, const ParsInputs& in,
                 const Wording* trace) {
    std::string f = NoBlanks(std::string(formula));
    const bool night = in.SunAltitude < 0;
    if (!ResolveBrackets(f, night)) {
        // The part has no value: it never takes the value of the formula before it.
        s.ParsResult = 0;
        if (trace) s.ParsTrace.clear();
        ReportFormulaError(s, formula);
        return false;
    }

    if (trace) s.ParsTrace.clear();
    double sum = 0;
    double sign = 1;
    std::size_t pos = 0;
    // The loop uses <= so that a trailing sign still yields a final, empty term.
    while (pos <= f.size()) {
        std::size_t op = pos; // the next sign, or npos
        while (op < f.size() && f[op] != '+' && f[op] != '-') ++op;
        if (op == f.size()) op = std::string::npos;
        const std::string_view term =
            std::string_view(f).substr(pos, op == std::string::npos ? op : op - pos);
        double value = 0;
        if (!term.empty()) {
            int point = -1;
            if (std::isdigit(static_cast<unsigned char>(term[0]))) {
                if (const auto deg = DecimalNumber(term))
                    value = *deg * kDegToRad;
                else
                    s.ParsError = true;
            } else if ((term[0] == 'H' || term[0] == 'D') && term.size() > 1 &&
                       std::isdigit(static_cast<unsigned char>(term[1]))) {
                const auto n = WholeNumber(term.substr(1));
                if (!n || *n < 1 || *n > 12)
                    s.ParsError = true;
                else
                    point = term[0] == 'H' ? 26 + *n : HouseRuler(lon, in, *n);
            } else {
                point = ParsPointOfCode(term);
                if (point == 0) s.ParsError = true;
            }
            // Indices outside 1..40, such as 0 from HouseRuler or an unknown code, add 0.
            if (point > 0 && point <= 40) value = lon[point];
            if (trace) {
                s.ParsTrace.push_back(sign > 0 ? '+' : '-');
                s.ParsTrace += NoBlanks(FormatDMS(*trace, Angle0To2Pi(value) * kRadToArcSec));
                s.ParsTrace.push_back(' ');
            }
        }
        // An empty term adds 0. This lets a leading sign work: "-Sun" gives an empty first term,
        // then −Sun.
        sum += sign * value;
        if (op == std::string::npos) break;
        sign = f[op] == '+' ? 1 : -1;
        pos = op + 1;
    }
    // The sum is wrapped into 0..2π.
    s.ParsResult = Angle0To2Pi(sum);
    if (trace) s.ParsTrace += "= " + NoBlanks(FormatDMS(*trace, s.ParsResult * kRadToArcSec));
    // Unknown terms are reported, but the formula still has a value, with those terms counted as
    // 0.
    if (s.ParsError) ReportFormulaError(s, formula);
    return true;
}

} // namespace

std::string ParsEvalFormula(ProgramState& s, std::string_view formula, const PointArray& lon,
                            const ParsInputs& in, bool* valid) {
    // A formula of blanks counts as valid and gives empty text.
    if (valid) *valid = true;
    if (NoBlanks(std::string(formula)).empty()) return {};
    if (!EvalFormula(s, formula, lon, in, &s)) {
        if (valid) *valid = false;
        return {};
    }
    return FormatZodiacDMS(WithNames(s, s.GlyphNames, true), s.ParsResult * kRadToArcSec);
}

// Returns the name of the first active part, after the title, whose glyph starts with glyph; empty
// when none does.
std::string ParsFindByGlyph(const AstroDat& s, char glyph) {
    for (std::size_t i = 1; i < s.ParsActive.size(); ++i) {
        const ParsLine part = ParsSplitLine(s.ParsActive[i]);
        if (!part.glyph.empty() && part.glyph[0] == glyph) return part.name;
    }
    return {};
}

} // namespace qor
