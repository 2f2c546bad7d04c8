#include "core/DamagedFiles.h"

#include "core/Text.h"

#include <cerrno>
#include <cstring>

namespace qor {

std::string ReadProblemText(const AstroDat& s, const IoResult& r) {
    switch (r.error) {
    case ENOENT:
        return Lang(s, Cp("файла нет"), "the file is not there");
    case EISDIR:
        return Lang(s, Cp("на его месте папка"), "a folder stands in its place");
    case EFBIG:
        return Lang(s, Cp("файл слишком велик"), "the file is too large");
    default:
        return std::strerror(r.error);
    }
}

void ReportDamagedFile(AstroDat& s, const std::string& fileName, const std::string& why,
                       const std::string& without) {
    ReportOf(s).ShowMessage(MsgKind::Warning, fileName + ": " + why + ". " + without);
}

} // namespace qor
