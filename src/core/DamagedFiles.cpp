/*
 * Builds the warning texts for data files that cannot be taken whole, each in the state's language
 * through Lang, and sends them as warnings through the state's report. SetAsideDamagedFile moves
 * the file aside first and names its new file in the message only when that move succeeded.
 */
#include "core/DamagedFiles.h"

#include "core/ProgramFolder.h"
#include "core/Text.h"

#include <cerrno>
#include <cstring>

namespace qor {

std::string ReadProblemText(const Wording& s, const IoResult& r) {
    // Three error numbers get the program's own words; any other falls back to the C library's
    // strerror text, which Lang does not translate.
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

void ReportDamagedFile(ProgramState& s, const std::string& fileName, const std::string& why,
                       const std::string& without) {
    ReportOf(s).ShowMessage(MsgKind::Warning, fileName + ": " + why + ". " + without);
}

std::string TextFileDamage(const Wording& s, std::string_view bytes) {
    // The NUL check comes first, so a file with both faults is reported as not text; an empty file
    // passes both checks and gives an empty string.
    if (bytes.find('\0') != std::string_view::npos)
        return Lang(s, Cp("в файле байты, которых в тексте не бывает"),
                    "the file holds bytes that are not text");
    if (!bytes.empty() && bytes.back() != '\n')
        return Lang(s, Cp("файл обрезан"), "the file is cut short");
    return {};
}

bool SetAsideDamagedFile(ProgramState& s, const fs::path& path, const std::string& fileName,
                         const std::string& why, const std::string& without) {
    fs::path keptAs;
    const bool kept = KeepAsDamaged(path, &keptAs).ok();
    const std::string aside = keptAs.filename().string();
    ReportDamagedFile(s, fileName, why,
                      kept ? without +
                                 Lang(s, Cp("; файл сохранён рядом под именем "),
                                      "; the file is kept beside as ") +
                                 aside
                           : without);
    return kept;
}

} // namespace qor
