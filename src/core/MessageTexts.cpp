/*
 * Reads the numbered texts of the language's message file on first use, caches them per file in
 * the program state, and fills each text's placeholder before returning it. GetMsgText picks the
 * file on every call, so switching languages reads the other file once and keeps both in the
 * cache. Missing files and missing numbers go through NoticeMissingText, which reports each pair
 * once by way of the reportedMissing set. BuiltInMsgText holds a handful of texts that must work
 * without any message file, and fills them by the same FillMsgText rules.
 */
#include "core/MessageTexts.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <cstring>
#include <vector>

namespace qor {

namespace {

// Parses a message file into number key (its first three characters) -> text (column 5 on).
// The first line with a key wins.
std::map<std::string, std::string> ParseMessageLines(const std::vector<std::string>& lines) {
    // emplace leaves an existing key alone, so a later line with the same three-character number
    // is ignored.
    std::map<std::string, std::string> m;
    for (const std::string& line : lines) {
        if (line.size() < 3) continue;
        // The character after the key is skipped: "012 Text" maps "012" to "Text". Lines of three
        // or four characters map to an empty text.
        m.emplace(line.substr(0, 3), line.size() > 4 ? line.substr(4) : std::string());
    }
    return m;
}

} // namespace

std::string FillMsgText(std::string text, const std::string& argument) {
    // Only the first % is replaced; any further ones stay in the text.
    const std::size_t p = text.find('%');
    if (p != std::string::npos) text.replace(p, 1, argument);
    // A trailing underscore becomes a blank: "Name:_" with no % gives "Name: ".
    if (!text.empty() && text.back() == '_') text.back() = ' ';
    return text;
}

namespace {
// Tells once per file and number (-1: the file itself) that a message text is not there.
void NoticeMissingText(ProgramState& p, const std::string& fileName, int n,
                       const std::string& text) {
    // insert's second member is false for a pair already in the set, so a repeated miss returns
    // without telling anyone.
    if (!p.Messages.reportedMissing.insert({fileName, n}).second) return;
    SetStatus(p, text);
    ReportOf(p).Notice(text);
}
} // namespace

std::string GetMsgText(ProgramState& p, int n, const std::string& argument) {
    // The file is chosen on every call from EnglishMode, so both languages can sit in the cache at
    // once.
    const std::string fileName = p.EnglishMode ? "etext.txt" : "rtext.txt";
    auto& cache = p.Messages.byFile;
    auto file = cache.find(fileName);
    if (file == cache.end()) {
        std::vector<std::string> lines;
        // A read failure is reported once, under number -1, with the system's error text in front
        // of the file name.
        if (const IoResult r = ReadTextLines(p.DataPath(fileName), lines); !r.ok()) {
            // not kept: the file may be put back while the program runs
            NoticeMissingText(p, fileName, -1,
                              std::string(std::strerror(r.error)) + ": " + fileName);
            return {};
        }
        file = cache.emplace(fileName, ParseMessageLines(lines)).first;
    }
    // The key is built by IntToStrW(n, 3); a key that is not exactly three characters long counts
    // as missing without any lookup.
    const std::string key = IntToStrW(n, 3);
    const auto it = key.size() == 3 ? file->second.find(key) : file->second.end();
    if (it == file->second.end()) {
        NoticeMissingText(
            p, fileName, n,
            Lang(p, Cp("В файле ") + fileName + Cp(" нет сообщения номер ") + std::to_string(n),
                 "Message " + std::to_string(n) + " is missing from " + fileName));
        return {};
    }
    return FillMsgText(it->second, argument);
}

std::string BuiltInMsgText(const Wording& w, int n, const std::string& argument) {
    std::string text;
    // Numbers outside 1..5 leave the text empty, so the filled result is empty as well.
    if (n == 1) {
        text = Lang(w,
                    Cp("Похоже, часть файлов программы повреждена. Если ошибка повторится, "
                       "установите QOR заново; если и это не поможет, сообщите разработчику."),
                    "Some program files seem to be damaged. If the error happens again, install "
                    "QOR anew; if that does not help, please tell the developer.");
    } else if (n == 2) {
        // The % sits on its own line between the heading and the closing sentence, where the list
        // of files goes.
        text = Lang(w, Cp("Отсутствуют следующие файлы: "), "There are no following files: ") +
               "\r\n%\r\n" + Lang(w, Cp("Запуск QOR невозможен"), "Impossible to run QOR");
    } else if (n == 3) {
        text = Lang(w,
                    Cp("Эти файлы программы не читаются целиком:\r\n%\r\nБез них QOR не "
                       "запускается. Вернуть на место копии, поставленные с QOR? Каждый "
                       "повреждённый файл останется рядом, с добавкой «.damaged» к имени."),
                    "These program files cannot be read whole:\r\n%\r\nQOR cannot start "
                    "without them. Put back the copies that came with QOR? Each damaged file "
                    "stays beside its copy, with \".damaged\" added to its name.");
    } else if (n == 4) {
        text = Lang(w, Cp("Копии файлов из поставки QOR возвращены на место. Запустите QOR снова."),
                    "The copies that came with QOR are back in place. Start QOR again.");
    } else if (n == 5) {
        text = Lang(w, Cp("Не удалось вернуть на место копии этих файлов:\r\n%"),
                    "The copies of these files could not be put back:\r\n%");
    }
    return FillMsgText(text, argument);
}

} // namespace qor
