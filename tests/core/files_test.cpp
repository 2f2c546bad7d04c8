#include "core/Files.h"
#include "core/ProgramFolder.h"
#include "core/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qor {
namespace {

using test::TempDir;

TEST(ResolvePath, MatchesEachPartWithoutRegardToCase) {
    TempDir d;
    d.Write("Wrk/tab2024.WRK", "x");
    d.Write(Cp1251ToUtf8(Cp("DBase/Мои.qbs")), "y");
    EXPECT_EQ(ResolvePath(d.path(), "Wrk\\Tab2024.wrk"), d / "Wrk/tab2024.WRK");
    EXPECT_EQ(ResolvePath(d.path(), "wrk/TAB2024.wrk"), d / "Wrk/tab2024.WRK");
    EXPECT_EQ(ResolvePath(d.path(), Cp("dbase\\МОИ.QBS")), d / Cp1251ToUtf8(Cp("DBase/Мои.qbs")));
    // A file that does not exist yet keeps its spelling under the existing folder.
    EXPECT_EQ(ResolvePath(d.path(), "WRK\\New.txt"), d / "Wrk/New.txt");
    EXPECT_EQ(ResolvePath(d.path(), "Img\\P5.img"), d / "Img/P5.img");
    EXPECT_TRUE(ProgramFileExists(d.path(), "WRK\\TAB2024.wrk"));
    EXPECT_FALSE(ProgramFileExists(d.path(), "Wrk"));
}

// A name whose ".." parts lead out of the program folder names nothing: the path is empty
// and neither a reader nor a save touches anything outside (nor in the current folder).
TEST(ResolvePath, RefusesNamesThatLeaveTheFolder) {
    namespace fs = std::filesystem;
    TempDir d;
    d.Write("a/b/DBase/Mine.qbs", "kept");
    const fs::path home = d / "a/b";
    EXPECT_EQ(ResolvePath(home, "DBase\\..\\DBase\\mine.QBS"), home / "DBase/Mine.qbs");
    EXPECT_EQ(ResolvePath(home, "Wrk\\..\\x.txt"), home / "x.txt");
    for (const char* name : {"..\\x.txt", "DBase\\..\\..\\x.txt", "..\\..\\..\\outside-page.qbs",
                             "DBase/../../b/DBase/Mine.qbs", "./../x", "Wrk\\New\\..\\..\\..\\x"}) {
        EXPECT_TRUE(ResolvePath(home, name).empty()) << name;
        EXPECT_FALSE(ProgramFileExists(home, name)) << name;
        const IoResult saved = SaveFileAtomic(ResolvePath(home, name), "written?");
        EXPECT_EQ(saved.error, EPERM) << name;
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(ResolvePath(home, name), bytes).error, EPERM) << name;
        EXPECT_EQ(ReadFileHead(ResolvePath(home, name), 4, bytes).error, EPERM) << name;
    }
    EXPECT_FALSE(fs::exists(".tmp"));
    EXPECT_FALSE(fs::exists(d / "a/x.txt.tmp"));
    EXPECT_FALSE(fs::exists(d / "outside-page.qbs.tmp"));
    EXPECT_EQ(TempDir::Read(home / "DBase/Mine.qbs"), "kept");
}

TEST(AtomicSave, ReplacesWholeOrLeavesTheOldFile) {
    TempDir d;
    const auto target = d.Write("settings.ini", "old contents");
    ASSERT_TRUE(SaveFileAtomic(target, "new contents").ok());
    EXPECT_EQ(TempDir::Read(target), "new contents");
    EXPECT_FALSE(std::filesystem::exists(d / "settings.ini.tmp"));

    // The temporary name is taken by a folder: the save fails and the old file stays.
    std::filesystem::create_directory(d / "settings.ini.tmp");
    const IoResult r = SaveFileAtomic(target, "lost?");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error, 0);
    EXPECT_EQ(TempDir::Read(target), "new contents");

    // A folder that does not exist.
    EXPECT_FALSE(SaveFileAtomic(d / "none/x.txt", "a").ok());
}

// A save keeps the target's permission bits; a target without any write bit is the user's
// protection and is refused, the old file unchanged and no temporary file left.
TEST(AtomicSave, KeepsTheModeAndRefusesReadOnlyTargets) {
    namespace fs = std::filesystem;
    using P = fs::perms;
    struct Case {
        P mode;
        bool refused;
    };
    for (const Case c :
         {Case{P::owner_read | P::owner_write, false},
          Case{P::owner_all | P::group_read | P::group_exec, false},
          Case{P::owner_read | P::group_write, false},
          Case{P::owner_read | P::group_read | P::others_read, true}, Case{P::owner_read, true},
          Case{P::owner_exec | P::owner_read, true}, Case{P::none, true}}) {
        TempDir d;
        const auto target = d.Write("main.ini", "old");
        fs::permissions(target, c.mode);
        const IoResult r = SaveFileAtomic(target, "new");
        const P after = fs::status(target).permissions();
        fs::permissions(target, P::owner_all); // the test may read it back whatever it was
        EXPECT_EQ(r.ok(), !c.refused) << static_cast<int>(c.mode);
        EXPECT_EQ(r.readOnly, c.refused) << static_cast<int>(c.mode);
        EXPECT_EQ(TempDir::Read(target), c.refused ? "old" : "new");
        EXPECT_FALSE(fs::exists(d / "main.ini.tmp"));
        EXPECT_EQ(after, c.mode);
        if (c.refused) EXPECT_NE(r.message.find("read-only"), std::string::npos) << r.message;
    }
    // A new file gets the usual mode.
    TempDir d;
    ASSERT_TRUE(SaveFileAtomic(d / "new.ini", "x").ok());
    EXPECT_EQ(fs::status(d / "new.ini").permissions() & fs::perms::owner_write,
              fs::perms::owner_write);
}

// A file larger than the reader's bound is refused by its size, before it is read.
TEST(ReadWholeFile, BoundBySize) {
    TempDir d;
    const auto small = d.Write("a.bin", std::string(100, 'x'));
    std::string bytes = "left over";
    EXPECT_TRUE(ReadFileBytes(small, bytes, 100).ok());
    EXPECT_EQ(bytes.size(), 100u);
    const IoResult r = ReadFileBytes(small, bytes, 99);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_TRUE(bytes.empty());
    // A sparse file of 4 GB takes no time to make and would take seconds to read.
    const auto big = d / "big.bin";
    { std::ofstream(big, std::ios::binary) << 'x'; }
    std::filesystem::resize_file(big, 4ull << 30);
    EXPECT_EQ(ReadFileBytes(big, bytes, 8192).error, EFBIG);
    std::vector<std::string> lines{"x"};
    EXPECT_EQ(ReadTextLines(big, lines, 8192).error, EFBIG);
    EXPECT_TRUE(lines.empty());
    // Without a bound of the reader's own, no file over 16 MB is read (a planted or damaged
    // file of gigabytes costs neither time nor memory); one of that size still is.
    EXPECT_EQ(ReadFileBytes(big, bytes).error, EFBIG);
    EXPECT_EQ(ReadTextLines(big, lines).error, EFBIG);
    std::filesystem::resize_file(big, 16u << 20);
    EXPECT_TRUE(ReadFileBytes(big, bytes).ok());
    EXPECT_EQ(bytes.size(), 16u << 20);
    std::filesystem::resize_file(big, (16u << 20) + 1);
    EXPECT_EQ(ReadFileBytes(big, bytes).error, EFBIG);
}

// A header is read from a file of any size: the bytes asked for, all of a shorter file.
TEST(WholeFiles, HeadOfAnySize) {
    TempDir d;
    const auto small = d.Write("a.bin", "RIFF1234");
    const auto big = d / "big.bin";
    { std::ofstream(big, std::ios::binary) << "RIFF"; }
    std::filesystem::resize_file(big, 4ull << 30);
    struct Case {
        std::filesystem::path file;
        std::size_t count;
        std::string head;
    };
    for (const Case& c : {Case{small, 4, "RIFF"}, Case{small, 44, "RIFF1234"}, Case{small, 0, ""},
                          Case{big, 6, std::string("RIFF\0\0", 6)},
                          Case{big, 5000, "RIFF" + std::string(4996, '\0')}}) {
        std::string bytes = "left over";
        ASSERT_TRUE(ReadFileHead(c.file, c.count, bytes).ok()) << c.file << " " << c.count;
        EXPECT_EQ(bytes, c.head) << c.file << " " << c.count;
    }
    std::string bytes = "left over";
    EXPECT_EQ(ReadFileHead(d / "missing.bin", 44, bytes).error, ENOENT);
    EXPECT_TRUE(bytes.empty());
}

TEST(TextFiles, ReadBothLineEndsWriteCrLf) {
    TempDir d;
    const auto p = d.Write("a.txt", "one\r\ntwo\nthree");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(p, lines).ok());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    lines.push_back(Cp("четыре"));
    ASSERT_TRUE(WriteTextFileAtomic(p, lines).ok());
    EXPECT_EQ(TempDir::Read(p), "one\r\ntwo\r\nthree\r\n" + Cp("четыре") + "\r\n");
    EXPECT_EQ(SplitTextLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_FALSE(ReadTextLines(d / "missing.txt", lines).ok());
    EXPECT_TRUE(lines.empty());
}

TEST(BinaryRecords, LittleEndianWithBoundsChecks) {
    LeWriter w;
    w.i16(-2);
    w.u16(0xBEEF);
    w.i32(-70000);
    w.f64(3.25);
    w.bytes("abc", 5, ' ');
    const std::string& b = w.bytes();
    ASSERT_EQ(b.size(), 2u + 2 + 4 + 8 + 5);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), 0xEF); // low byte first

    LeReader r(b);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.i32(), -70000);
    EXPECT_EQ(r.f64(), 3.25);
    EXPECT_EQ(r.bytes(5), "abc  ");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.i32(), 0); // past the end: zero, and the failure sticks
    EXPECT_FALSE(r.ok());
    r.seek(0);
    EXPECT_FALSE(r.ok());

    LeReader shortRead(std::string_view(b).substr(0, 3));
    shortRead.i16();
    shortRead.u16();
    EXPECT_FALSE(shortRead.ok());
    LeReader seekPast(b);
    seekPast.seek(b.size() + 1);
    EXPECT_FALSE(seekPast.ok());
}

TEST(ProgramFolder, ChoiceOrder) {
    std::vector<std::string> args = {"/e", "--home", "/tmp/h1", "x"};
    EXPECT_EQ(ChooseProgramFolder(args, "/tmp/env", "/home/u"), "/tmp/h1");
    EXPECT_EQ(args, (std::vector<std::string>{"/e", "x"}));
    args = {"--home=/tmp/h2"};
    EXPECT_EQ(ChooseProgramFolder(args, "/tmp/env", "/home/u"), "/tmp/h2");
    EXPECT_TRUE(args.empty());
    EXPECT_EQ(ChooseProgramFolder(args, "/tmp/env", "/home/u"), "/tmp/env");
    EXPECT_EQ(ChooseProgramFolder(args, "", "/home/u"), "/home/u/.local/share/qor");
    EXPECT_EQ(ChooseProgramFolder(args, nullptr, "/home/u"), "/home/u/.local/share/qor");
}

TEST(ProgramFolder, SeedingNeverOverwritesTheUsersFiles) {
    TempDir shipped, home;
    shipped.Write("data/rtext.txt", "shipped");
    shipped.Write("data/Aspects/Main", "page");
    home.Write("rtext.txt", "user's own");
    const auto dataDir = ShippedDataDir(shipped.path());
    ASSERT_FALSE(dataDir.empty());
    int copied = -1;
    ASSERT_TRUE(SeedProgramFolder(dataDir, home.path(), &copied).ok());
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(TempDir::Read(home / "rtext.txt"), "user's own");
    EXPECT_EQ(TempDir::Read(home / "Aspects/Main"), "page");
    ASSERT_TRUE(SeedProgramFolder(dataDir, home.path(), &copied).ok());
    EXPECT_EQ(copied, 0);
    // A new, nested home is created.
    ASSERT_TRUE(SeedProgramFolder(dataDir, home / "a/b", &copied).ok());
    EXPECT_EQ(copied, 2);
}

// A damaged file in the user's folder is kept beside under a free ".damaged" name while the
// shipped copy takes its place; nothing is lost and nothing else changes.
TEST(ProgramFolder, PutsTheShippedCopyBackAndKeepsTheDamagedOne) {
    TempDir shipped, home;
    shipped.Write("PLANETS.DAT", "shipped terms");
    shipped.Write("Img/P5.img", "shipped surface");
    home.Write("planets.dat", "cut");
    home.Write("planets.dat.damaged", "an earlier damaged copy");
    home.Write("img/p5.img", "");
    struct Case {
        const char* name;   // as the program names it
        const char* onDisk; // the user's file, in its own spelling
        const char* keptAs; // where the damaged one goes
        const char* kept;   // its bytes there
        const char* shippedBytes;
    };
    const Case cases[] = {
        {"planets.dat", "planets.dat", "planets.dat.damaged2", "cut", "shipped terms"},
        {"img\\p5.img", "img/p5.img", "img/p5.img.damaged", "", "shipped surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path keptAs;
        ASSERT_TRUE(PutBackShippedCopy(shipped.path(), home.path(), c.name, &keptAs).ok());
        EXPECT_EQ(keptAs, home / c.keptAs);
        EXPECT_EQ(TempDir::Read(home / c.keptAs), c.kept);
        EXPECT_EQ(TempDir::Read(home / c.onDisk), c.shippedBytes);
    }
    EXPECT_EQ(TempDir::Read(home / "planets.dat.damaged"), "an earlier damaged copy");
    // A folder in a file's place goes aside whole; a file that is not there is simply put.
    std::filesystem::create_directories(home / "bor6.qor");
    shipped.Write("bor6.qor", "tile");
    fs::path keptAs;
    ASSERT_TRUE(PutBackShippedCopy(shipped.path(), home.path(), "bor6.qor", &keptAs).ok());
    EXPECT_TRUE(std::filesystem::is_directory(home / "bor6.qor.damaged"));
    EXPECT_EQ(TempDir::Read(home / "bor6.qor"), "tile");
    shipped.Write("chiron.dat", "table");
    ASSERT_TRUE(PutBackShippedCopy(shipped.path(), home.path(), "chiron.dat", &keptAs).ok());
    EXPECT_TRUE(keptAs.empty());
    EXPECT_EQ(TempDir::Read(home / "chiron.dat"), "table");
    // Nothing shipped of that name: refused, the user's file stays where it was.
    home.Write("mine.txt", "user's own");
    EXPECT_EQ(PutBackShippedCopy(shipped.path(), home.path(), "mine.txt").error, ENOENT);
    EXPECT_EQ(TempDir::Read(home / "mine.txt"), "user's own");
    EXPECT_FALSE(std::filesystem::exists(home / "mine.txt.damaged"));
}

// One program per folder: the lock says who holds it, is let go with its holder however that
// ends (killed included), and works in a folder that takes no file.
TEST(ProgramFolder, OneHolderAtATimeAndNoneAfterItsDeath) {
    TempDir home;
    long holder = 0;
    auto first = FolderLock::Take(home.path(), &holder);
    ASSERT_TRUE(first);
    EXPECT_EQ(TempDir::Read(home / "qor.lock"), std::to_string(::getpid()) + "\r\n");
    EXPECT_FALSE(FolderLock::Take(home.path(), &holder));
    EXPECT_EQ(holder, ::getpid());
    first.reset();
    EXPECT_FALSE(fs::exists(home / "qor.lock"));

    // Another process holds the folder and is killed: its lock goes with it, though its
    // "qor.lock" stays behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // nothing but system calls here
        const int fd = ::open(home.path().c_str(), O_RDONLY | O_DIRECTORY);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    home.Write("qor.lock", std::to_string(child) + "\r\n");
    EXPECT_FALSE(FolderLock::Take(home.path(), &holder));
    EXPECT_EQ(holder, child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    auto next = FolderLock::Take(home.path(), &holder);
    ASSERT_TRUE(next);
    EXPECT_EQ(TempDir::Read(home / "qor.lock"), std::to_string(::getpid()) + "\r\n");
    next.reset();

    // a folder that takes no file is held all the same (the holder unknown to others)
    if (::geteuid() != 0) {
        fs::permissions(home.path(), fs::perms::owner_write, fs::perm_options::remove);
        auto readOnly = FolderLock::Take(home.path(), &holder);
        EXPECT_TRUE(readOnly);
        EXPECT_FALSE(FolderLock::Take(home.path(), &holder));
        EXPECT_EQ(holder, 0);
        readOnly.reset();
        fs::permissions(home.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_FALSE(FolderLock::Take(home / "missing", &holder));
    EXPECT_EQ(holder, -1);
}

// The start removes the temporary files of saves that never finished, exactly those: a plain
// "<name>.tmp" beside a plain "<name>", in any folder but the command link's.
TEST(ProgramFolder, RemovesOnlyTheTemporariesOfUnfinishedSaves) {
    TempDir home;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant; // the temporary file's path
        bool removed;
    };
    const auto beside = [&](const fs::path& tmp) {
        home.Write(fs::relative(tmp, home.path()).replace_extension().string(), "saved");
        home.Write(fs::relative(tmp, home.path()).string(), "half");
    };
    const auto alone = [&](const fs::path& tmp) {
        home.Write(fs::relative(tmp, home.path()).string(), "the user's");
    };
    const std::vector<Case> cases = {
        {"CHist.ini.tmp", beside, true},
        {"DBase/Clients.qbs.tmp", beside, true},
        {"Aspects/Натал.asp.tmp", beside, true},
        {"notes.tmp", alone, false},         // no file of that name: not a save's
        {"Wrk/chart.txt.tmp", alone, false}, //
        {"msg/send.tmp", beside, false},     // the link's own files
        {".tmp", alone, false},
        {"main.ini.tmp",
         [&](const fs::path& tmp) { // a link planted: not the program's
             home.Write("main.ini", "saved");
             fs::create_symlink(home / "main.ini", tmp);
         },
         false},
        {"form.ini.tmp",
         [&](const fs::path& tmp) { // another name of a file elsewhere
             home.Write("form.ini", "saved");
             home.Write("elsewhere", "kept");
             fs::create_hard_link(home / "elsewhere", tmp);
         },
         false},
        {"page.tmp",
         [&](const fs::path& tmp) { // the target a folder
             fs::create_directories(home / "page");
             alone(tmp);
         },
         false},
        {"old.tmp.tmp",
         [&](const fs::path& tmp) { // the target itself a ".tmp" file
             alone(home / "old.tmp");
             alone(tmp);
         },
         true},
    };
    for (const Case& c : cases) c.plant(home / c.name);
    const LeftoverTemporaries out = RemoveLeftoverTemporaries(home.path());
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path tmp = home / c.name;
        EXPECT_EQ(fs::exists(fs::symlink_status(tmp)), !c.removed);
        if (c.removed) {
            std::string shown = c.name;
            std::replace(shown.begin(), shown.end(), '/', '\\');
            expected.push_back(shown);
        }
    }
    auto removed = out.removed;
    std::sort(removed.begin(), removed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(out.kept.empty());
    EXPECT_EQ(TempDir::Read(home / "elsewhere"), "kept");
    EXPECT_EQ(TempDir::Read(home / "CHist.ini"), "saved");
}

} // namespace
} // namespace qor
