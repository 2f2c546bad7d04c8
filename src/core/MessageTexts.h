// The numbered message texts of "rtext.txt" (Russian) and "etext.txt" (English): the texts
// read so far and the numbers already reported as missing; and the few texts that must work
// without those files.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace qor {

struct ProgramState;
struct Wording;

struct MessageTexts {
    // Message texts read so far, per file name; numbers already reported as missing.
    struct MessageCache {
        std::map<std::string, std::map<std::string, std::string>> byFile;
        std::set<std::pair<std::string, int>> reportedMissing;
    } Messages;
};

// Text number n of the message file of the program's language (in the program folder), its
// first "%" replaced by `argument` and a final "_" by a blank. A file that cannot be read or a
// number it lacks gives the empty text and is told once (per file, per number) on the status
// line and through UserReport::Notice, never in a message box: the texts are read from timers
// and the command link, where nothing may wait on a person.
std::string GetMsgText(ProgramState& p, int n, const std::string& argument = {});

// The texts that must work without the message files (1, 3-5: damaged files, 2: missing).
std::string BuiltInMsgText(const Wording& w, int n, const std::string& argument = {});

// Applies the "%" and "_" rules of the message texts.
std::string FillMsgText(std::string text, const std::string& argument);

} // namespace qor
