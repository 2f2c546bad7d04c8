// The making of an interpretation report: the work file "text.tmp" in the program folder
// (code page 1251, CR LF) that the report writes line by line, the opening of the text bases
// with the list of those that failed, the section headings, the separation of two points and
// the degree-symbol texts. The text window shows the work file when the report is complete.
//
// A report runs inside RunReport:
//
//   ReportWriter& w = ...;                       // the text window's
//   w.Run([&] {
//       BaseBytes bytes;
//       if (w.OpenBase(BaseId::Sign, bytes) != BaseOpen::Read) return;
//       for (const Section& sec : ReadSections(*bytes, rule)) {
//           w.SectionHeading(sec.header);
//           for (const auto& l : sec.lines) w.AddText(l);
//       }
//   });
//
// Headings and the report's fixed lines go out through AddLine as they are; the sections'
// body lines through AddText, which keeps the report from telling a sentence twice
// (ToldSentences.h).
//
// No window is touched here: the window gives its hooks (the caption, the loading of the
// finished file, the busy state, where messages go) and the settings of its bases.
#pragma once

#include "core/Files.h"
#include "core/ProgramState.h"
#include "interp/TextBases.h"
#include "interp/ToldSentences.h"

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qor::interp {

enum class BaseOpen {
    Off,    // switched off, no name or "nofile": the reader writes nothing and says nothing
    Failed, // the file did not open or read: noted for the end of the report
    Read,
};

struct ReportHooks {
    // The window's caption from the text's name ("noname" for a new report).
    std::function<void(const std::string& name)> SetCaption;
    // Shows the finished work file; false when it could not be loaded.
    std::function<bool(const fs::path& workFile)> ShowWorkFile;
    // A report starts (true) or ends (false): the busy state and the "Wait" of the link.
    std::function<void(bool busy)> Busy;
    // A message for the user (the boxes after a report); without it, the state's report.
    std::function<void(MsgKind, const std::string&)> Tell;
};

constexpr int kMaxMissing = 10;

// A base's text as read: shared, so that the readers of one report look it up again without a
// copy.
using BaseBytes = std::shared_ptr<const std::string>;

// The file of a base's name: relative to the program folder unless it starts at the root.
fs::path BasePath(const AstroDat& s, const std::string& name);

// Texts (the bases, the glossary, the oracle, what the text window shows) are read whole. The
// largest shipped base is about 2 MB; a file over 64 MB is no text of the program and is
// refused by its size before anything is allocated.
constexpr std::size_t kTextFileMaxBytes = std::size_t{64} << 20;
// What a failed read of a text says: the system's words and the file, or for a file over the
// bound that it is too large.
std::string TextReadProblem(const Wording& s, const IoResult& r, const std::string& fileName);
// Tells the user a failed read of a text (IOCheck's way): true when it failed.
bool TextReadCheck(ProgramState& s, const IoResult& r, const std::string& fileName);

class ReportWriter {
public:
    ReportWriter(ProgramState& s, ReportHooks hooks);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    ProgramState& State() { return s_; }
    // The program's wording with the names in words, as the reports write them.
    Wording Words() const { return WithNames(s_, false, s_.ShortNames); }
    // The bases as the setup window holds them (the window refreshes them for each report).
    TextBaseSettings Settings;

    fs::path WorkFile() const;

    // Creates (or empties) the work file; a file that cannot be created is reported with the
    // system's text and every line is dropped. The caption becomes "noname".
    bool BeginText();
    bool TextOpen() const { return file_ != nullptr; }
    // Writes a line and a line end while the work file is open.
    void AddLine(const std::string& line);
    // Writes a body line of a section as the report tells it: a sentence the report has told
    // already gives way to another wording its base offers for that place or is left out, and
    // a line with nothing left is not written (ToldSentences.h).
    void AddText(const std::string& line);
    // What the report has told (cleared when the next report begins).
    const ToldSentences& Told() const { return told_; }
    // Closes the work file and shows it; a failed write is reported and nothing is shown.
    // False when nothing was shown.
    bool EndText();

    // Opens a base for reading: its whole text into `bytes`. A base read for the first time in
    // a report gives the report its wording sets.
    BaseOpen OpenBase(BaseId id, BaseBytes& bytes);
    BaseOpen OpenBaseFile(const BaseSetting& base, BaseBytes& bytes);
    // The same into a copy of its own.
    BaseOpen OpenBase(BaseId id, std::string& bytes);
    BaseOpen OpenBaseFile(const BaseSetting& base, std::string& bytes);
    // Notes a failed base (the system's text, ": ", the file); at most 10 distinct ones.
    void NoteOpenFailed(const std::string& problem);
    const std::vector<std::string>& Missing() const { return missing_; }
    // Shows each noted failure in its own message and empties the list.
    void ReportMissing();

    // An empty line and "* " with the header's title; nothing for a line without "]".
    void SectionHeading(const std::string& headerLine);

    // The degrees 1..360 whose symbol texts are wanted: an entry is empty or "*".
    std::array<std::string, 361> DegreeMarks;
    // The texts of every marked degree, in increasing order.
    void DegreeSymbols();
    // Only the degree of a longitude (radians).
    void DegreeMark(double lon);

    // Runs a report: busy state on, the work file begun and nothing told yet, the body (which
    // names through Words()), the work file ended and shown, the failed bases reported (unless
    // `reportMissing` is false: they wait for the next full report), busy state off. The busy
    // state comes back on every way out. While it
    // runs, each base name is resolved and its file read once (every lookup still reads the
    // base from its first line); a large base whose file has not changed since an earlier
    // report is not read again.
    void Run(const std::function<void()>& body, bool reportMissing = true);

    // The busy state (the "Wait" of the link, the cursor) for work around a report: on while
    // a scope lives, nested scopes and Run inside it included.
    class BusyScope {
    public:
        explicit BusyScope(ReportWriter& w);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        ReportWriter& w_;
    };

    // A message for the user (a box, or the status line when nobody may be asked).
    void Tell(MsgKind kind, const std::string& text);

    // A file as last seen: device, inode, size, modification and change times.
    struct FileStamp {
        bool known = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0;
        std::pair<std::int64_t, std::int64_t> modified{}, changed{}; // seconds, nanoseconds
        bool operator==(const FileStamp&) const = default;
    };
    // A base of this size or more is kept between reports (the small ones cost little to read
    // again, and a quick rewrite of a small file may keep its size and clock tick).
    static constexpr std::size_t kKeptBaseBytes = std::size_t{64} << 10;

private:
    ProgramState& s_;
    ReportHooks hooks_;
    std::FILE* file_ = nullptr;
    int writeError_ = 0;
    int busy_ = 0;
    std::vector<std::string> missing_;
    // The bases read during the current Run, by file, and the files of their names.
    bool caching_ = false;
    std::map<fs::path, BaseBytes> runBases_;
    std::map<std::string, fs::path> runPaths_;
    // The large bases, kept between reports while their file stays as it was read.
    struct KeptBase {
        BaseBytes bytes;
        FileStamp stamp;
        std::shared_ptr<const WordingSets> wordings; // once a report has read them
    };
    std::map<fs::path, KeptBase> kept_;
    ToldSentences told_;
};

// The angular distance of two longitudes (radians) folded into 0..180 degrees: width 5, one
// decimal, the decimal comma in Russian and the point in English, then "°" (" 92,5°").
std::string SeparationText(const Wording& s, double lon1, double lon2);

} // namespace qor::interp
