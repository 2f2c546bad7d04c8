/*
 * Routes a chart state's messages to its report, or to one shared report that shows nothing, and
 * words file paths and file errors for those messages.
 */
#include "core/AstroDat.h"

#include "core/Text.h"

#include <cstring>

namespace qor {

UserReport& ReportOf(const AstroDat& s) {
    static NullReport none; // holds no state
    return s.Report ? *s.Report : none;
}

std::string ShownFilePath(const AstroDat& s, std::string_view programName) {
    std::string shown;
    // A path that code page 1251 cannot hold is named by its program name instead.
    if (!Utf8ToCp1251(s.DataPath(programName).string(), shown)) shown = std::string(programName);
    return shown;
}

bool IOCheck(const AstroDat& s, int error, const std::string& fileName) {
    if (error == 0) return false;
    ReportOf(s).ShowMessage(MsgKind::Warning, std::string(std::strerror(error)) + ": " + fileName);
    return true;
}

} // namespace qor
