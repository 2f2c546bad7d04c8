/*
 * Writes interpretation reports into a work file and reads the text bases they draw on. Run
 * brackets a report: it turns the busy state on, clears what was told, opens the work file, runs
 * the body, then closes and shows the file and reports the bases that failed. During Run,
 * OpenBaseFile caches each name's path and each file's bytes, and hands each base's wording sets
 * to told_ once. Large bases stay in kept_ across reports while their stat stamp is unchanged.
 * Body lines go through AddText, which lets told_ rewrite or drop sentences already told.
 */
#include "interp/Report.h"

#include "core/AstroMath.h"
#include "core/DegreeTexts.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Text.h"
#include "interp/TextBase.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace qor::interp {

fs::path BasePath(const AstroDat& s, const std::string& name) {
    // A name starting with '/' is taken from the root; any other name is looked up through the
    // data path.
    if (!name.empty() && name[0] == '/') return ResolvePath("/", name);
    return s.DataPath(name);
}

std::string TextReadProblem(const Wording& s, const IoResult& r, const std::string& fileName) {
    // EFBIG is the error the size-bounded read gives for a file over the bound, so it gets its own
    // wording.
    if (r.error == EFBIG)
        return fileName + Lang(s, ": файл слишком велик для текста (больше 64 МБ)"_cp,
                               ": the file is too large for a text (over 64 MB)");
    return std::string(std::strerror(r.error)) + ": " + fileName;
}

bool TextReadCheck(ProgramState& s, const IoResult& r, const std::string& fileName) {
    if (r.ok()) return false;
    ReportOf(s).ShowMessage(MsgKind::Information, TextReadProblem(s, r, fileName));
    return true;
}

ReportWriter::ReportWriter(ProgramState& s, ReportHooks hooks)
    : Settings(TextBaseSettings::Defaults(s.EnglishMode)), s_(s), hooks_(std::move(hooks)) {}

ReportWriter::~ReportWriter() {
    if (file_) std::fclose(file_);
}

fs::path ReportWriter::WorkFile() const {
    return s_.DataPath("text.tmp");
}

void ReportWriter::Tell(MsgKind kind, const std::string& text) {
    if (hooks_.Tell)
        hooks_.Tell(kind, text);
    else
        ReportOf(s_).ShowMessage(kind, text);
}

bool ReportWriter::BeginText() {
    if (hooks_.SetCaption) hooks_.SetCaption("noname");
    // A file left open by an earlier report is closed before the work file is reopened and
    // emptied.
    if (file_) std::fclose(file_);
    writeError_ = 0;
    const fs::path work = WorkFile();
    file_ = std::fopen(work.c_str(), "wb");
    if (!file_) {
        // With file_ null every AddLine is dropped, and EndText returns false without a message.
        Tell(MsgKind::Error, std::string(std::strerror(errno)) + ": " + work.string());
        return false;
    }
    return true;
}

void ReportWriter::AddLine(const std::string& line) {
    // Only the first write error is kept; after it, lines are dropped so the error is not
    // overwritten.
    if (!file_ || writeError_ != 0) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2)
        writeError_ = errno != 0 ? errno : EIO;
}

bool ReportWriter::EndText() {
    if (!file_) return false;
    // Flush and close are both attempted even after an error, but only the first error is kept.
    if (std::fflush(file_) != 0 && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
    if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
    // The file is forgotten even when closing failed, so it is never closed twice.
    file_ = nullptr;
    const fs::path work = WorkFile();
    if (writeError_ != 0) {
        Tell(MsgKind::Error, std::string(std::strerror(writeError_)) + ": " + work.string());
        return false;
    }
    // Without a ShowWorkFile hook a complete file counts as shown.
    return hooks_.ShowWorkFile ? hooks_.ShowWorkFile(work) : true;
}

void ReportWriter::AddText(const std::string& line) {
    // told_ yields nothing for a line with nothing left, and that line is not written.
    if (const auto told = told_.Tell(line)) AddLine(*told);
}

BaseOpen ReportWriter::OpenBase(BaseId id, BaseBytes& bytes) {
    return OpenBaseFile(Settings[id], bytes);
}

BaseOpen ReportWriter::OpenBase(BaseId id, std::string& bytes) {
    return OpenBaseFile(Settings[id], bytes);
}

BaseOpen ReportWriter::OpenBaseFile(const BaseSetting& base, std::string& bytes) {
    BaseBytes shared;
    const BaseOpen r = OpenBaseFile(base, shared);
    // Off and Failed leave shared null, so the copy is cleared rather than left with old text.
    if (shared)
        bytes = *shared;
    else
        bytes.clear();
    return r;
}

namespace {

// What tells a file's change apart: the same file, size and times as when it was read.
ReportWriter::FileStamp StampOf(const fs::path& path) {
    ReportWriter::FileStamp st;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return st;
    st.known = true;
    st.device = static_cast<std::uint64_t>(info.st_dev);
    st.inode = static_cast<std::uint64_t>(info.st_ino);
    st.size = static_cast<std::int64_t>(info.st_size);
    st.modified = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    st.changed = {info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    return st;
}

} // namespace

BaseOpen ReportWriter::OpenBaseFile(const BaseSetting& base, BaseBytes& bytes) {
    // Bytes are reset first, so any return other than Read leaves them null.
    bytes.reset();
    if (!base.on) return BaseOpen::Off;
    const std::string name = Trim(base.file);
    if (name.empty()) return BaseOpen::Off;
    // A report resolves each name once: the folder is listed for every part of a name.
    fs::path path;
    // The name is the trimmed setting; outside Run nothing is cached and the path is worked out
    // again each time.
    if (const auto it = runPaths_.find(name); caching_ && it != runPaths_.end()) {
        path = it->second;
    } else {
        path = BasePath(s_, name);
        // A name that resolves to "nofile" in the data folder means no base; the empty path is
        // cached too, so the check runs once per Run.
        if (path.lexically_normal() == s_.DataPath("nofile").lexically_normal()) path.clear();
        if (caching_) runPaths_[name] = path;
    }
    if (path.empty()) return BaseOpen::Off;
    if (caching_) {
        // A file already read in this Run is returned without stat and without adding its wording
        // sets again.
        if (const auto it = runBases_.find(path); it != runBases_.end()) {
            bytes = it->second;
            return BaseOpen::Read;
        }
    }
    const FileStamp stamp = StampOf(path);
    KeptBase* kept = nullptr;
    if (const auto it = kept_.find(path);
        it != kept_.end() && stamp.known && it->second.stamp == stamp) {
        kept = &it->second;
        bytes = kept->bytes;
    } else {
        std::string text;
        const IoResult r = ReadFileBytes(path, text, kTextFileMaxBytes);
        if (!r.ok()) {
            // A failed read drops any kept copy, so a stale one cannot come back later.
            kept_.erase(path);
            NoteOpenFailed(TextReadProblem(s_, r, path.string()));
            return BaseOpen::Failed;
        }
        bytes = std::make_shared<const std::string>(std::move(text));
        // Example: a 2 MB base with a known stamp is kept; a 10 KB base is read again by every
        // report.
        if (stamp.known && bytes->size() >= kKeptBaseBytes) {
            kept = &kept_[path];
            *kept = {bytes, stamp, nullptr};
        } else {
            kept_.erase(path);
        }
    }
    if (caching_) {
        runBases_[path] = bytes;
        // The wording sets of a kept base are read once.
        std::shared_ptr<const WordingSets> sets = kept ? kept->wordings : nullptr;
        // Sets are parsed from the bytes only when no kept base already holds them; a kept base
        // stores them for later reports.
        if (!sets) sets = std::make_shared<const WordingSets>(*bytes);
        if (kept) kept->wordings = sets;
        // Outside Run no wording sets are added, so told_ only learns the bases of a running
        // report.
        told_.AddWordings(std::move(sets));
    }
    return BaseOpen::Read;
}

void ReportWriter::NoteOpenFailed(const std::string& problem) {
    for (const auto& m : missing_)
        if (m == problem) return;
    if (static_cast<int>(missing_.size()) < kMaxMissing) missing_.push_back(problem);
}

void ReportWriter::ReportMissing() {
    const std::vector<std::string> missing = std::move(missing_);
    // The moved-from vector is cleared explicitly, so the list is surely empty while the messages
    // are shown.
    missing_.clear();
    for (const auto& m : missing) Tell(MsgKind::Information, m);
}

void ReportWriter::SectionHeading(const std::string& headerLine) {
    // A line without ']' writes nothing, not even the blank line.
    if (headerLine.find(']') == std::string::npos) return;
    std::string heading = "* ";
    heading += HeaderTitle(headerLine);
    AddLine("");
    AddLine(heading);
}

void ReportWriter::DegreeSymbols() {
    const BaseSetting* bases[2] = {&Settings[BaseId::Rgradus], &Settings[BaseId::Ggradus]};
    for (int d = 1; d <= 360; ++d) {
        if (DegreeMarks[static_cast<std::size_t>(d)].empty()) continue;
        // Splits an absolute degree into a sign and a degree within it. Example: d=45 gives sign
        // 2, degree 15; d=30 gives sign 1, degree 30.
        const int sign = (d - 1) / 30 + 1, g = (d - 1) % 30 + 1;
        std::vector<std::string> out;
        std::string heading;
        for (const BaseSetting* base : bases) {
            BaseBytes bytes;
            // A base that is off or fails is skipped for this degree; failures are noted by
            // OpenBaseFile.
            if (OpenBaseFile(*base, bytes) != BaseOpen::Read) continue;
            const DegreeEntry e = FindDegreeEntry(*bytes, sign, g);
            if (!e.degreeFound) continue;
            // the heading once, from the first base with the degree
            if (heading.empty()) heading = GetMsgText(s_, 125, std::to_string(g)) + e.title;
            out.insert(out.end(), e.lines.begin(), e.lines.end());
        }
        // A degree found in neither base writes nothing.
        if (heading.empty()) continue;
        AddLine("");
        AddLine(heading);
        // The lines of both bases go through AddText, so repeated sentences are reworded or left
        // out.
        for (const auto& l : out) AddText(l);
    }
}

void ReportWriter::DegreeMark(double lon) {
    // All marks are cleared first, so only this longitude's degree is written.
    for (auto& m : DegreeMarks) m.clear();
    DegreeMarks[static_cast<std::size_t>(DegreeOfLongitude(lon))].assign(1, '*');
    DegreeSymbols();
}

std::string SeparationText(const Wording& s, double lon1, double lon2) {
    double d = std::fabs(Angle0To2Pi(lon1) - Angle0To2Pi(lon2)) / kDegToRad;
    // The difference in degrees is folded onto the shorter arc. Example: 350° and 10° differ by
    // 340, written as 20.
    if (d >= 180) d = 360 - d;
    return ShownNumber(s, 5, 1, d) + kDegreeSign;
}

ReportWriter::BusyScope::BusyScope(ReportWriter& w) : w_(w) {
    // Only the outermost scope calls the hook. Example: a scope around Run takes busy_ from 0 to 1
    // and calls Busy(true); Run's own scope takes it to 2 with no call.
    if (w_.busy_++ == 0 && w_.hooks_.Busy) w_.hooks_.Busy(true);
}

ReportWriter::BusyScope::~BusyScope() {
    if (--w_.busy_ == 0 && w_.hooks_.Busy) w_.hooks_.Busy(false);
}

void ReportWriter::Run(const std::function<void()>& body, bool reportMissing) {
    // The work file, the base cache and the busy state come back however the body ends.
    struct Frame {
        ReportWriter& w;
        // Runs on every exit, a throw from the body included: a file left open is closed without
        // being shown, and the run caches are emptied.
        ~Frame() {
            if (w.file_) {
                std::fclose(w.file_);
                w.file_ = nullptr;
            }
            w.caching_ = false;
            w.runBases_.clear();
            w.runPaths_.clear();
        }
    };
    // Declared before frame, so frame's cleanup runs first and the busy state goes off last.
    BusyScope busy(*this);
    Frame frame{*this};
    // Caching starts before the body, so its first read of each base feeds told_ the wording sets
    // after Clear.
    caching_ = true;
    told_.Clear();
    // The result is not checked: if the file cannot be made, the body still runs and its lines are
    // dropped.
    BeginText();
    body();
    EndText();
    // Failures are told after the file is shown; with reportMissing false they stay in missing_
    // for a later report.
    if (reportMissing) ReportMissing();
}

} // namespace qor::interp
