/*
 * Merges a model's own state lines into other lines by window and component, replacing each
 * matching entry where it stands and leaving every other line untouched. WriteStateLines does the
 * merge. SaveInto, LoadFile and SaveLinesInto wrap it for a list of lines or for a file. The file
 * path reads the existing file first, so that lines belonging to other models survive the rewrite.
 */
#include "shell/StateLines.h"

#include <map>
#include <utility>

namespace qor::shell {

std::size_t WriteStateLines(std::vector<std::string>& lines, const std::vector<std::string>& own,
                            UnheldLines unheld) {
    const std::vector<ui::StateEntry> ownEntries = ui::ParseStateLines(own);
    // Keyed by (form, component). A key repeated in own keeps the index of its last entry, so only
    // that entry's lines are ever written.
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (std::size_t i = 0; i < ownEntries.size(); ++i)
        index[{ownEntries[i].form, ownEntries[i].component}] = i;
    std::vector<bool> held(ownEntries.size(), false);
    // An entry's first and count give its span in own: first 3 and count 2 yield own[3] and
    // own[4].
    const auto ownLines = [&own](const ui::StateEntry& o) {
        const auto from = own.begin() + static_cast<std::ptrdiff_t>(o.first);
        return std::pair{from, from + static_cast<std::ptrdiff_t>(o.count)};
    };
    const std::vector<ui::StateEntry> entries = ui::ParseStateLines(lines);
    std::size_t written = 0;
    // From the last entry back, so the places of the earlier ones hold.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const auto at = index.find({e->form, e->component});
        if (at == index.end()) continue;
        const auto [from, to] = ownLines(ownEntries[at->second]);
        const auto first = lines.begin() + static_cast<std::ptrdiff_t>(e->first);
        // erase returns the place where the removed span began, so own's lines land exactly there
        // even when their count differs from the count replaced.
        lines.insert(lines.erase(first, first + static_cast<std::ptrdiff_t>(e->count)), from, to);
        // A repeated entry in lines marks the same own entry again, and each replacement adds to
        // written.
        held[at->second] = true;
        ++written;
    }
    // written is also 0 when own is empty, and then nothing is appended.
    if (unheld == UnheldLines::AllWhenNoneHeld && written == 0)
        lines.insert(lines.end(), own.begin(), own.end());
    if (unheld == UnheldLines::Added)
        for (std::size_t i = 0; i < ownEntries.size(); ++i)
            if (!held[i]) {
                const auto [from, to] = ownLines(ownEntries[i]);
                lines.insert(lines.end(), from, to);
            }
    return written;
}

std::size_t StateLinesModel::SaveInto(std::vector<std::string>& lines) const {
    return WriteStateLines(lines, Lines(), UnheldLines::Left);
}

IoResult StateLinesModel::LoadFile(const fs::path& file) {
    std::vector<std::string> lines;
    const IoResult r = ReadTextLines(file, lines);
    if (r.ok()) Load(ui::ParseStateLines(lines));
    return r;
}

IoResult StateLinesModel::SaveLinesInto(const fs::path& file, const std::vector<std::string>& own,
                                        UnheldLines unheld) {
    std::vector<std::string> lines;
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, starts from no lines and gets own
    // alone. A failed read returns before anything is written.
    if (fs::exists(file, ec))
        if (const IoResult r = ReadTextLines(file, lines); !r.ok()) return r;
    WriteStateLines(lines, own, unheld);
    return WriteTextFileAtomic(file, lines);
}

} // namespace qor::shell
