// Chiron's place. "chiron.dat" holds, for each month of 1930..2000, Chiron's accurate
// geocentric longitude (an orbit integrated under the giant planets) minus the Kepler
// longitude of the reference elements below, radians. Within those years the chart and the
// asteroid list both take the reference orbit with the correction; outside them the reference
// orbit integrated under the planets (PerturbedOrbit.h), and beyond the integrated years
// (1800..2399) the ellipse at their end, which is only approximate (degrees within a few
// decades, as Saturn and Uranus pull Chiron about).
#pragma once

#include "core/Kepler.h"
#include "core/ProgramState.h"

#include <array>
#include <string>

namespace qor {

constexpr int kChironFirstYear = 1930;
constexpr int kChironLastYear = 2000;
constexpr int kChironEntries = (kChironLastYear - kChironFirstYear + 1) * 12; // 852

struct ChironTable {
    std::array<double, kChironEntries> Values{}; // value k: year 1930 + k / 12, month k % 12 + 1
    bool Loaded = false;
    // Later osculating elements (the asteroid catalogue's, J2000), for moments after the table.
    OrbitElements Later{};
    bool HaveLater = false;
};

// The elements the corrections are measured from: Chiron's osculating elements of 1992 July
// 23 (JD 2448800.5), ecliptic and equinox of J2000, as the predefined "Chiron" user line holds
// them.
OrbitElements ChironReferenceElements();

// A chart body or catalogue asteroid of this name is Chiron: "Chiron" or "Хирон" in either
// case, with or without its number 2060 before it.
bool IsChironName(const std::string& name);

// Reads "chiron.dat" (852 little-endian doubles). A missing, short, long or unreadable file, or
// one holding a value that is not a finite angle, is reported and leaves the table unloaded
// (all corrections 0) instead of a table that is silently half zeros.
bool ReadChironTable(ProgramState& s, ChironTable& table);

// The day of each month (at 0h TT) whose correction the table holds.
constexpr int kChironTableDay = 16;

// The correction for a year and month (radians); 0 outside 1930..2000 or when not loaded.
double ChironCorrection(const ChironTable& table, int year, int month);

// The correction at a Julian day (TT), a cubic through the four nearest monthly values (to the
// ends of 1930 and 2000 through the first or last four); 0 outside those years or when not loaded.
// The correction can move by a third of a degree within a month near perihelion (1945), which the
// monthly value alone does not follow.
double ChironCorrectionAt(const ChironTable& table, double jd);

// True when the table corrects Chiron at Julian day jd (TT): loaded, and jd in 1930..2000.
bool ChironTableServes(const ChironTable* table, double jd);

// Chiron as the chart and the asteroid list place it at Julian day jd (TT), seen from `earth`
// (heliocentric, ecliptic of date, AU) with light time when asked: its heliocentric place and
// velocity in the ecliptic of date. Within the table's years the reference orbit moved along
// by the table's correction of its geocentric longitude (and its motion by the correction's
// rate); elsewhere the reference orbit moved by the planets (PerturbedOrbit.h), and beyond the
// integrated years the ellipse at their end, which is only approximate.
struct ChironState {
    Triple pos{}, vel{};
    OrbitElements elements{}; // the orbit taken (osculating where integrated)
    bool corrected = false;   // false: an ellipse alone, approximate
};
ChironState ChironSeenFrom(AstroDat& s, const ChironTable* table, double jd, const Turn3& toDate,
                           const Triple& earth, bool lightTime);

// Chart point `point` of the last computation is Chiron placed by an ellipse alone (beyond the
// years its orbit is integrated for and outside the table's): every table and printed page
// that shows its place marks it with kApproximateMark (ChironPlaceMark), and the reports and
// hover texts say why with ChironApproximateNote.
// `second`: the point of the second chart of a double chart, as it was computed
// (ChironApproximateBck).
bool ChironApproximate(const AstroDat& s, int point, bool second = false);
// Chiron computed at T (centuries of TT) is placed by an ellipse alone: there is a Chiron
// among the extra bodies, and T lies outside both the table's and the integrated years.
bool ChironApproximateAt(const AstroDat& s, double T);
constexpr char kApproximateMark = '~';
std::string ChironApproximateNote(const Wording& s);
// The mark after a place of chart point `point` of the first chart or (second) of the second
// chart: kApproximateMark for an approximate Chiron, else empty. Every table and printed page
// that shows the place writes it.
std::string ChironPlaceMark(const AstroDat& s, int point, bool second = false);

} // namespace qor
