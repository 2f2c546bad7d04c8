/*
 * Sets up and guards the user's program folder. ChooseProgramFolder picks it from the command line
 * or the environment, ShippedDataDir finds the data installed beside the executable, and
 * SeedProgramFolder copies in what the folder lacks. KeepAsDamaged and PutBackShippedCopy replace
 * a bad file with its shipped copy and keep the old one beside it. FolderLock holds an exclusive
 * flock on the folder for one running instance, and RemoveLeftoverTemporaries clears .tmp files
 * left beside their targets.
 */
#include "core/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qor {

fs::path ChooseProgramFolder(std::vector<std::string>& args, const char* envQorHome,
                             const char* envHome) {
    // The first --home wins and is taken out of args, so later parsing never sees it; a trailing
    // --home with no value is left in place.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home" && i + 1 < args.size()) {
            fs::path home = args[i + 1];
            args.erase(args.begin() + i, args.begin() + i + 2);
            return home;
        }
        if (args[i].rfind("--home=", 0) == 0) {
            fs::path home = args[i].substr(7);
            args.erase(args.begin() + i);
            return home;
        }
    }
    if (envQorHome && *envQorHome) return envQorHome;
    const fs::path user = (envHome && *envHome) ? fs::path(envHome) : fs::path("/tmp");
    return user / ".local" / "share" / "qor";
}

fs::path ShippedDataDir(const fs::path& exeDir) {
    std::error_code ec;
    // The first existing candidate is taken; an empty result means nothing is shipped, which
    // SeedProgramFolder treats as nothing to copy.
    for (const fs::path& p : {exeDir / "data", exeDir / ".." / "share" / "qor"})
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec);
    return {};
}

IoResult SeedProgramFolder(const fs::path& shipped, const fs::path& home, int* copied) {
    std::error_code ec;
    int count = 0;
    fs::create_directories(home, ec);
    if (ec) return IoResult::Fail(ec.value(), "create folder " + home.string());
    if (shipped.empty()) {
        if (copied) *copied = 0;
        return IoResult::Ok();
    }
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), shipped, ec);
        if (ec) break;
        const fs::path target = home / rel;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (!fs::exists(target, ec)) {
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
            if (!ec) {
                ++count;
                // Shipped files may be read-only; the user's copies are theirs to change.
                fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
            }
        }
        if (ec) return IoResult::Fail(ec.value(), "copy " + it->path().string());
    }
    if (copied) *copied = count;
    if (ec) return IoResult::Fail(ec.value(), "read folder " + shipped.string());
    return IoResult::Ok();
}

IoResult KeepAsDamaged(const fs::path& path, fs::path* keptAs) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside =
            path.string() + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        // symlink_status counts a dangling link as taken; the names run path.damaged,
        // path.damaged2 and so on up to path.damaged999.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0)
            return IoResult::Fail(errno, "rename " + path.string() + " to " + aside.string());
        if (keptAs) *keptAs = aside;
        return IoResult::Ok();
    }
    return IoResult::Fail(EEXIST, "no free name beside " + path.string());
}

IoResult PutBackShippedCopy(const fs::path& shipped, const fs::path& home, std::string_view name,
                            fs::path* keptAs) {
    if (keptAs) keptAs->clear();
    std::error_code ec;
    const fs::path from = ResolvePath(shipped, name);
    if (shipped.empty() || !fs::is_regular_file(from, ec))
        return IoResult::Fail(ENOENT, "no shipped copy of " + std::string(name));
    std::string bytes;
    // The shipped copy is read whole before anything is moved, so a failed read leaves the folder
    // untouched.
    if (IoResult r = ReadFileBytes(from, bytes); !r.ok()) return r;
    const fs::path to = ResolvePath(home, name);
    fs::path aside;
    // Anything at the target, even a link, is moved aside first; keptAs then names it, or stays
    // empty when nothing was there.
    if (fs::exists(fs::symlink_status(to, ec))) {
        if (IoResult r = KeepAsDamaged(to, &aside); !r.ok()) return r;
    }
    if (IoResult r = SaveFileAtomic(to, bytes); !r.ok()) {
        // the damaged file goes back where it was: nothing changed
        if (!aside.empty()) ::rename(aside.c_str(), to.c_str());
        return r;
    }
    if (keptAs) *keptAs = aside;
    return IoResult::Ok();
}

namespace {
constexpr const char* kLockFile = "qor.lock";
} // namespace

std::unique_ptr<FolderLock> FolderLock::Take(const fs::path& home, long* holder) {
    if (holder) *holder = -1;
    // The folder is locked, not a file in it: a read-only folder is locked all the same.
    const int fd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // LOCK_NB makes a second start fail at once instead of waiting; holder stays −1 for any
    // failure other than a lock already held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK || !holder) return nullptr;
        *holder = 0;
        std::string text;
        // holder 0 means the lock is held by an unknown process; it becomes the pid only when the
        // lock file (at most 64 bytes read) starts with a positive number.
        if (ReadFileBytes(home / kLockFile, text, 64).ok()) {
            char* end = nullptr;
            const long pid = std::strtol(text.c_str(), &end, 10);
            if (end != text.c_str() && pid > 0) *holder = pid;
        }
        return nullptr;
    }
    // Who holds it, for the message of a second start; a folder that takes no file keeps
    // the lock without it.
    fs::path pidFile = home / kLockFile;
    const std::string pid = std::to_string(::getpid()) + "\r\n";
    // A pid file that cannot be written is forgotten, so the destructor never deletes a file it
    // did not make.
    if (!SaveFileAtomic(pidFile, pid).ok()) pidFile.clear();
    return std::unique_ptr<FolderLock>(new FolderLock(fd, std::move(pidFile)));
}

FolderLock::~FolderLock() {
    // The pid file is removed before the descriptor is closed, while the lock is still held, so it
    // cannot be a file written by the next holder.
    if (!pidFile_.empty()) ::unlink(pidFile_.c_str());
    ::close(fd_);
}

LeftoverTemporaries RemoveLeftoverTemporaries(const fs::path& home) {
    LeftoverTemporaries out;
    std::error_code ec;
    // A .tmp file is removed only if it is a regular file with a single link and its target (the
    // name without .tmp) is a regular file too; lstat keeps links out of both tests.
    const auto plainOfOneName = [](const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    };
    const auto plain = [](const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        // The top-level msg entry is skipped and not descended into.
        if (it.depth() == 0 && file.filename() == "msg") {
            it.disable_recursion_pending();
            continue;
        }
        const std::string name = file.filename().string();
        if (name.size() <= 4 || !name.ends_with(".tmp")) continue;
        const fs::path target = file.parent_path() / name.substr(0, name.size() - 4);
        if (!plainOfOneName(file) || !plain(target)) continue;
        // Names are reported relative to home with backslashes, so sub/a.txt.tmp shows as
        // sub\a.txt.tmp; a failed unlink puts the name in kept.
        std::string shown = fs::relative(file, home, ec).string();
        for (char& c : shown)
            if (c == '/') c = '\\';
        (::unlink(file.c_str()) == 0 ? out.removed : out.kept).push_back(shown);
    }
    return out;
}

} // namespace qor
