/*
 * Checks page names and renames a page together with its file. PageNameProblem gives the message
 * of the first rule a name breaks, in the user's language. CheckPagesFromFile applies that rule to
 * a stored list, checking each name against the names already kept. RenamePage checks the new name
 * against the other pages, then moves the file that fileOf names under DataPath before changing
 * the list.
 */
#include "core/PageNames.h"

#include "core/Files.h"
#include "core/Strings.h"
#include "core/Text.h"

namespace qor {

std::optional<std::string> PageNameProblem(const Wording& s, std::string_view name,
                                           const std::vector<std::string>& others) {
    // Lang picks the Russian text (through Cp) or the English text for the user's language.
    auto problem = [&](const char* russian, const char* english) {
        return std::optional<std::string>(Lang(s, Cp(russian), english));
    };
    // Also refuses a name made only of blanks. After this check the name is non-empty, so front()
    // and back() below are defined.
    if (Trim(name).empty())
        return problem("Название страницы не может быть пустым", "A page needs a name");
    if (name == "." || name == "..")
        return problem("Название страницы не может быть \".\" или \"..\"",
                       "A page cannot be named \".\" or \"..\"");
    // Reading bytes as unsigned char keeps bytes of 128 and above from counting as control
    // characters.
    for (unsigned char c : name)
        if (c < 32 ||
            std::string_view("\\/:*?\"<>|;").find(static_cast<char>(c)) != std::string_view::npos)
            return problem("Название страницы не может содержать знаки \\ / : * ? \" < > | ;",
                           "A page name cannot hold the characters \\ / : * ? \" < > | ;");
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
        return problem("Название страницы не может начинаться или кончаться пробелом и "
                       "кончаться точкой",
                       "A page name cannot begin or end with a blank or end with a dot");
    // Counts the chars of the string, not the shown letters.
    if (name.size() > 64)
        return problem("Название страницы длиннее 64 знаков", "A page name is at most 64 long");
    // Case is ignored by comparing upper-case forms on both sides.
    const std::string upper = UpperCaseCp(name);
    for (const auto& o : others)
        if (UpperCaseCp(o) == upper)
            return problem("Страница с таким названием уже есть", "A page of that name exists");
    return std::nullopt;
}

PagesFromFile CheckPagesFromFile(const Wording& s, const std::vector<std::string>& names) {
    PagesFromFile out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The name is checked only against the names kept so far. Of two names that differ only in
        // case, the first is kept and the second is reported.
        if (const auto why = PageNameProblem(s, names[i], out.pages)) {
            // Problems are joined one per line.
            if (!out.problem.empty()) out.problem += "\n";
            out.problem += Lang(s, Cp("Страница \""), "The page \"") + names[i] +
                           Lang(s, Cp("\" из сохранённого состояния окна пропущена: "),
                                "\" of the saved window state was left out: ") +
                           *why;
            continue;
        }
        out.pages.push_back(names[i]);
        out.kept.push_back(i);
    }
    return out;
}

bool RenamePage(ProgramState& s, std::vector<std::string>& pages, std::size_t index,
                const std::string& newName, const PageFileOf& fileOf) {
    if (index >= pages.size()) return false;
    // The page's own name is left out of others, so a new spelling of the same name passes the
    // duplicate check.
    std::vector<std::string> others = pages;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(index));
    if (const auto why = PageNameProblem(s, newName, others)) {
        ReportOf(s).ShowMessage(MsgKind::Warning, *why);
        return false;
    }
    const std::string fromName = fileOf(pages[index]), toName = fileOf(newName);
    const fs::path from = s.DataPath(fromName), to = s.DataPath(toName);
    std::error_code ec;
    // symlink_status reports the link itself, not its target.
    const bool fromExists = fs::exists(fs::symlink_status(from, ec));
    const bool toExists = fs::exists(fs::symlink_status(to, ec));
    // The names resolve without regard to case: a new spelling of the same name is the same file.
    const bool sameFile = fromExists && toExists && fs::equivalent(from, to, ec);
    if (toExists && !sameFile) {
        ReportOf(s).ShowMessage(MsgKind::Warning,
                                Lang(s, Cp("Файл страницы уже существует: "),
                                     "The page file exists already: ") + toName);
        return false;
    }
    // When both names reach the same file, no move is made and only the list entry changes. A page
    // with no file is renamed alone.
    if (fromExists && !sameFile) {
        fs::rename(from, to, ec);
        if (ec) {
            IOCheck(s, ec.value(), fromName);
            return false;
        }
    }
    // The list changes only after every check and the move have succeeded.
    pages[index] = newName;
    return true;
}

} // namespace qor
