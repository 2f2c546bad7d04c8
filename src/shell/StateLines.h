// The state-line side every settings model shares (the settings objects of Settings.h, the
// chart kind): a model reads its values from the window-state lines "Form,Component,Value"
// (ui/WindowState.h) and writes them back in place, so a file it rewrites keeps every byte of
// the lines that are not its own.
#pragma once

#include "core/Files.h"
#include "ui/WindowState.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qor::shell {

// What becomes of the entries of `own` that the lines do not hold.
enum class UnheldLines {
    Left,            // nothing: only the entries there are rewritten
    AllWhenNoneHeld, // lines that hold none of them get all of own at their end (a state
                     // file keeps the lines its windows write; a line it lacks stays out)
    Added,           // each goes to the end, in own's order (a settings file holds them all)
};
// Puts the entries of `own` (whole state lines: a value's line, a memo's block) into `lines`
// in place: every entry of `lines` of the same window and component becomes own's lines for
// it (a repeated one too: the last would win when read), every other line stays where and as
// it is; then the entries `lines` did not hold as `unheld` says. The number of entries of
// `lines` replaced.
std::size_t WriteStateLines(std::vector<std::string>& lines, const std::vector<std::string>& own,
                            UnheldLines unheld);

class StateLinesModel {
public:
    virtual ~StateLinesModel() = default;

    // Takes its values from state entries (those of other windows and components are passed
    // over; what the entries do not name keeps its value).
    virtual void Load(const std::vector<ui::StateEntry>& entries) = 0;
    // Its own lines, in its order.
    virtual std::vector<std::string> Lines() const = 0;

    // Its lines into state lines in place (UnheldLines::Left): the number of entries written.
    std::size_t SaveInto(std::vector<std::string>& lines) const;
    // A state file ("main.ini", "QorLoc.ini"): LoadFile takes the values it names; SaveFile
    // writes its lines into it (UnheldLines::AllWhenNoneHeld; a missing file gets its lines
    // alone), atomically. A file that cannot be read is not written; a failed save leaves the
    // file as it was.
    IoResult LoadFile(const fs::path& file);
    IoResult SaveFile(const fs::path& file) const {
        return SaveLinesInto(file, Lines(), UnheldLines::AllWhenNoneHeld);
    }

protected:
    // SaveFile of any lines (its own with others beside them), the unheld ones as told.
    static IoResult SaveLinesInto(const fs::path& file, const std::vector<std::string>& own,
                                  UnheldLines unheld);
};

} // namespace qor::shell
