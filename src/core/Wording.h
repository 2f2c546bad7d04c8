// The words the program shows things in: the language and the naming and angle-text flags,
// with the routines that name months, weekdays, signs, chart points and cusps by them.
//
// The program's wording is set by the language choice at start and by the settings; a routine
// that wants other names for one call (words instead of glyphs) names through a copy
// (`WithNames`), never by switching the program's flags for a while.
#pragma once

#include <string>

namespace qor {

struct Wording {
    bool EnglishMode = false;
    bool GlyphNames = true;  // sign and body names as one symbol-font character
    bool ShortNames = false; // sign names as 3-letter abbreviations (before GlyphNames)
    int DMSFormat = 1;       // angle texts: 0 deg+min, 1/2 deg+min+sec, else deg+min.1
};

// A copy of `w` with the given naming flags (language and angle format kept).
Wording WithNames(const Wording& w, bool glyphNames, bool shortNames);

// `english` in English mode, else `russian`.
const std::string& Lang(const Wording& w, const std::string& russian, const std::string& english);

std::string MonthName(const Wording& w, int m);        // 1..12, padded as stored
std::string WeekDayShortName(const Wording& w, int d); // 0..6, Sunday first
std::string WeekDayName(const Wording& w, int d);      // 0..6, Sunday first
std::string DataFileName(const Wording& w, int i);     // required file i = 1..20
std::string SignName(const Wording& w, int n);         // 1 Aries .. 12 Pisces
std::string SignNameWord(const Wording& w, int n);     // the word, whatever the flags
std::string BodyName(const Wording& w, int n);         // n a chart point
char BodyGlyph(int n); // the symbol-font character of chart point n (0..26)
std::string CuspTitle(const Wording& w, int n, bool longForm);
const std::string& SignAbbr(int n); // "Ari".."Psc"; 0 and out of range: three blanks

} // namespace qor
