// The writes that leave a file whole at its name or not there at all: copies under a new name that
// never replace a file, appends of whole lines, and the clearing of what a killed writer left,
// tried on a disk that fills up (engine::SmallDisk) and on names that are taken.

#include "TempFolderFixture.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/testing/SmallDisk.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::SmallDisk;

// The names are sorted because a directory is listed in no set order, so tests can compare the
// whole list at once. Links are listed by their own name, even those that lead nowhere. A folder
// that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // Both the constructor and increment take the error code, as a plain ++ would throw on a read
    // error and end the test in an exception instead of a failed comparison.
    for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// What a write that does not fit on `disk` fails with.
std::string fullDiskText(const SmallDisk& disk) {
    // The two kinds of disk fail with different codes: a mounted one runs out of room (ENOSPC),
    // otherwise the write is expected to hit a limit on file size (EFBIG). Tests look for this
    // text inside the error, so the writer may put a path or other words around it.
    return std::system_category().message(disk.isMounted() ? ENOSPC : EFBIG);
}

/// A pid no process has now: a child that has ended and been reaped.
long deadPid() {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it inherited from the test program.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The pid is free only because waitpid came first: an ended child that nobody has waited for
    // keeps its pid as a zombie and would still look like a process.
    return static_cast<long>(child);
}

// Call this after the last write to the file, since writing sets the time to now again. An age of
// 0 means written just now.
void backdate(const fs::path& file, std::chrono::seconds age) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

class AtomicFileWrites : public TempFolderFixture {
protected:
    // The name depends on the attempt alone, 1 giving pic_1.png, so a test can take names
    // beforehand and foresee which one the copy ends up with.
    static std::string named(int attempt) { return "pic_" + std::to_string(attempt) + ".png"; }
};

TEST_F(AtomicFileWrites, ACopyTakesTheFirstFreeNameAndNeverReplacesAFile) {
    put(folder / "source.png", "new picture");
    const fs::path pictures = folder / "pictures";
    fs::create_directories(pictures);
    put(pictures / named(1), "first");
    put(pictures / named(2), "second");
    // A name held by a link to nowhere is taken too: nothing is written through it.
    fs::create_symlink(folder / "nowhere", pictures / named(3));

    std::string error;
    const std::string made =
        AtomicFile::copyAsNewFile((folder / "source.png").string(), pictures.string(), named, 1000, error);
    EXPECT_EQ(made, (pictures / named(4)).string()) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(bytesOf(pictures / named(4)), "new picture");
    EXPECT_EQ(bytesOf(pictures / named(1)), "first");
    EXPECT_EQ(bytesOf(pictures / named(2)), "second");
    // Opening pic_3.png for creation through the link would have made this file, so its absence
    // shows that the link was not followed.
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(namesIn(pictures), (std::vector<std::string>{named(1), named(2), named(3), named(4)}))
        << "no temporary is left";
}

TEST_F(AtomicFileWrites, ACopyOnAFullDiskLeavesNothingAndSaysWhy) {
    // 200 KiB cannot fit on a 64 KiB disk, so the copy has to fail partway through the data rather
    // than at the creation of a file.
    put(folder / "source.png", noise(200 * 1024));
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    int namesAsked = 0;
    std::string error;
    const std::string made = AtomicFile::copyAsNewFile((folder / "source.png").string(), disk.path(),
                                                       [&](int attempt) {
                                                           // Counting the calls shows whether the copy went on
                                                           // to other names after the failure, which the empty
                                                           // result alone would not tell.
                                                           ++namesAsked;
                                                           return named(attempt);
                                                       },
                                                       1000, error);
    EXPECT_EQ(made, "");
    EXPECT_NE(error.find(fullDiskText(disk)), std::string::npos) << error;
    EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{}) << "neither a cut picture nor empty ones";
    EXPECT_LE(namesAsked, 1) << "a full disk is not a taken name: no other name is tried";
}

TEST_F(AtomicFileWrites, ANameThatCannotBeMadeStopsTheCopyInsteadOfTryingTheNext) {
    put(folder / "source.png", "picture");
    put(folder / named(1), "taken");
    int namesAsked = 0;
    std::string error;
    // The first name is taken; the second points into a folder that is not there, and every
    // later one would fail the same way.
    const std::string made =
        AtomicFile::copyAsNewFile((folder / "source.png").string(), folder.string(),
                                  [&](int attempt) {
                                      ++namesAsked;
                                      // Attempt 2 gives missing/pic_2.png. Its parent folder does
                                      // not exist, so making it fails with ENOENT, which is a
                                      // different answer from a name that is taken.
                                      return attempt == 1 ? named(1) : "missing/" + named(attempt);
                                  },
                                  1000, error);
    EXPECT_EQ(made, "");
    EXPECT_NE(error.find(std::system_category().message(ENOENT)), std::string::npos) << error;
    // The limit is 1000 attempts, so a copy that treated this error like a taken name would ask
    // for far more than 3 names.
    EXPECT_EQ(namesAsked, 3) << "the temporary's name, the taken name and the one that cannot be made";
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{named(1), "source.png"}));
    EXPECT_EQ(bytesOf(folder / named(1)), "taken");
}

TEST_F(AtomicFileWrites, ACopyIntoAFolderThatIsAFileOrFromNothingFailsAndSaysWhy) {
    put(folder / "source.png", "picture");
    put(folder / "pictures", "a file where the folder should be");
    std::string error;
    EXPECT_EQ(AtomicFile::copyAsNewFile((folder / "source.png").string(), (folder / "pictures").string(),
                                        named, 1000, error),
              "");
    EXPECT_NE(error.find(std::system_category().message(ENOTDIR)), std::string::npos) << error;
    EXPECT_EQ(bytesOf(folder / "pictures"), "a file where the folder should be");

    // Cleared so that the check below sees only what the second call reports.
    error.clear();
    EXPECT_EQ(AtomicFile::copyAsNewFile((folder / "gone.png").string(), (folder / "out").string(), named,
                                        1000, error),
              "");
    EXPECT_NE(error.find(std::system_category().message(ENOENT)), std::string::npos) << error;
    // This holds whether the folder was never made or was made and left empty, because namesIn
    // gives an empty list for both.
    EXPECT_EQ(namesIn(folder / "out"), std::vector<std::string>{});
}

TEST_F(AtomicFileWrites, EveryNameTakenFailsWithoutReplacingAny) {
    put(folder / "source.png", "new");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        put(folder / named(attempt), "old");
    }
    std::string error;
    // The limit of 3 equals the number of names taken, so attempts 1 to 3 use it up and no free
    // name is ever reached.
    EXPECT_EQ(AtomicFile::copyAsNewFile((folder / "source.png").string(), folder.string(), named, 3, error),
              "");
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(bytesOf(folder / named(attempt)), "old");
    }
    // Three old pictures and source.png make 4; a temporary left behind would make 5.
    EXPECT_EQ(namesIn(folder).size(), 4u);
}

TEST_F(AtomicFileWrites, AReplacementOnAFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    const std::string target = disk.path() + "/Saved_Image.png";
    std::string error;
    // The short first picture fits and gives the second write something to lose. The second is
    // larger than the whole disk, so it fails before it can take over the name.
    ASSERT_TRUE(AtomicFile::replace(target, "old picture", error, AtomicFile::FolderSync::No)) << error;
    EXPECT_FALSE(AtomicFile::replace(target, noise(200 * 1024), error, AtomicFile::FolderSync::No));
    EXPECT_NE(error.find(fullDiskText(disk)), std::string::npos) << error;
    EXPECT_EQ(bytesOf(target), "old picture");
    EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{"Saved_Image.png"});
}

TEST_F(AtomicFileWrites, AppendedLinesStepOverACutLineAndNeverRewriteIt) {
    const fs::path file = folder / "lines.jsonl";
    const std::string before = "{\"call\":\"init\"}\n{\"call\":\"scr";
    put(file, before);
    std::string error;
    ASSERT_TRUE(AtomicFile::appendLine(file.string(), "{\"call\":\"dispatch\"}", error)) << error;
    ASSERT_TRUE(AtomicFile::appendLine(file.string(), "{\"call\":\"sessionStop\"}", error)) << error;
    // The file ends inside a line, so the first append puts a newline before its own text. The
    // second finds a finished line and adds no extra one, hence a single newline between the two.
    EXPECT_EQ(bytesOf(file), before + "\n{\"call\":\"dispatch\"}\n{\"call\":\"sessionStop\"}\n");
}

TEST_F(AtomicFileWrites, AppendsOnAFullDiskLeaveWholeLinesAndSaySo) {
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    const std::string file = disk.path() + "/lines.jsonl";
    const std::string line(1000, 'x');
    std::string error;
    int written = 0;
    // The bound of 1000 only ends the loop should appends never fail; that many lines would need
    // about 1 MB.
    while (written < 1000 && AtomicFile::appendLine(file, line, error)) {
        ++written;
    }
    EXPECT_LT(written, 70) << "64 KiB hold about 65 lines of 1001 bytes";
    // 65536 / 1001 is a little over 65. The accepted range of 51 to 69 leaves room for a disk that
    // does not hold exactly its nominal size.
    EXPECT_GT(written, 50);
    EXPECT_NE(error.find(disk.path()), std::string::npos) << error;
    // Every line written is whole; only the one that did not fit may have a cut end.
    const std::string bytes = bytesOf(file);
    std::istringstream lines(bytes);
    std::string read;
    int whole = 0;
    // getline also returns a last piece that has no newline. A cut one is shorter than the full
    // line, so it adds 0 to the count.
    while (std::getline(lines, read)) {
        whole += read == line ? 1 : 0;
    }
    EXPECT_EQ(whole, written);
    // At least, not exactly, because a cut end may follow the whole lines: 65 lines take 65065
    // bytes and any remainder comes on top.
    EXPECT_GE(bytes.size(), static_cast<std::size_t>(written) * 1001);
}

TEST_F(AtomicFileWrites, AnAppendToAFifoFailsAtOnceInsteadOfWaitingForAReader) {
    const fs::path fifo = folder / "lines.jsonl";
    // Nobody opens the read end in this test, so an ordinary blocking open for writing would wait
    // here forever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(AtomicFile::appendLine(fifo.string(), "{}", error));
    EXPECT_EQ(error, "nothing reads the FIFO");
}

// One row for either of the two leftover suites below. The same fields serve both, but what
// decides removal differs: mainly the pid in the data folder, the age in the pictures folder.
struct LeftoverCase {
    const char* name;
    /// The file's name; "%pid" stands for the pid of a process that has ended or of one that runs.
    const char* file;
    // None is for names without a pid in them.
    enum Owner { None, Dead, Alive } owner;
    /// How long ago it was last written, in seconds.
    int age;
    bool removed;
};

// GoogleTest finds this by argument lookup and shows the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const LeftoverCase& c, std::ostream* os) {
    *os << c.name;
}

std::string fileName(const LeftoverCase& c, long dead) {
    // The parent of the test runs as long as the test does: a live process's pid.
    const long pid = c.owner == LeftoverCase::Dead ? dead : static_cast<long>(::getppid());
    std::string name = c.file;
    // Only the first placeholder is replaced, and a name without one stays as it is. With a dead
    // pid of 4321, settings.xml.tmp-%pid-0 becomes settings.xml.tmp-4321-0.
    if (const std::size_t at = name.find("%pid"); at != std::string::npos) {
        name.replace(at, 4, std::to_string(pid));
    }
    return name;
}

class DataFolderLeftovers : public AtomicFileWrites, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(DataFolderLeftovers, OnlyWhatAKilledWriterLeftIsRemoved) {
    const LeftoverCase& c = GetParam();
    const fs::path file = folder / fileName(c, deadPid());
    put(file, "half a file");
    put(folder / "settings.xml", "<settings/>");
    // This has to follow put, which would otherwise make the file new again and undo the age of
    // the row.
    backdate(file, std::chrono::seconds(c.age));
    AtomicFile::removeStaleTemporariesIn(folder.string());
    EXPECT_EQ(fs::exists(file), !c.removed) << file;
    EXPECT_EQ(bytesOf(folder / "settings.xml"), "<settings/>");
}

// Where the name carries a pid, the pid decides: a dead owner's file goes even at age 0, a running
// one's stays even after an hour. A .partial name has no pid, so there age decides, 120 s going
// and 0 s staying. Names that do not fit the pattern stay, however old.
INSTANTIATE_TEST_SUITE_P(
    Files, DataFolderLeftovers,
    ::testing::Values(
        LeftoverCase{"SettingsTemporaryOfADeadRun", "settings.xml.tmp-%pid-0", LeftoverCase::Dead, 0, true},
        LeftoverCase{"CaptureTemporaryOfADeadRun", "Saved_Image.png.tmp-%pid-12", LeftoverCase::Dead, 0,
                     true},
        LeftoverCase{"TemporaryOfARunningCopy", "Saved_Image.png.tmp-%pid-0", LeftoverCase::Alive, 3600,
                     false},
        LeftoverCase{"OldCapturePartialAMinuteOld", "Saved_Image.png.partial", LeftoverCase::None, 120, true},
        LeftoverCase{"OldCapturePartialJustWritten", "Saved_Image.png.partial", LeftoverCase::None, 0, false},
        LeftoverCase{"NotOurNaming", "notes.tmp-x-1", LeftoverCase::None, 3600, false},
        LeftoverCase{"NoNameBeforeTheMarker", ".tmp-%pid-0", LeftoverCase::Dead, 3600, false}),
    [](const ::testing::TestParamInfo<LeftoverCase>& param) { return std::string(param.param.name); });

// A class of its own, because a parameterized test runs with every table instantiated for its
// class; sharing one would run these rows against the data folder's rules too.
class PicturesFolderLeftovers : public AtomicFileWrites,
                                public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(PicturesFolderLeftovers, OnlyOurHiddenTemporariesOlderThanAMinuteAreRemoved) {
    const LeftoverCase& c = GetParam();
    const fs::path file = folder / fileName(c, deadPid());
    put(file, "half a picture");
    put(folder / "Lumirelle_20261224_100000.png", "a picture");
    backdate(file, std::chrono::seconds(c.age));
    // The prefix is given without the leading dot that the temporaries carry. The finished picture
    // has that prefix but neither the dot nor the marker, so it must survive.
    AtomicFile::removeAbandonedHiddenTemporaries(folder.string(), "Lumirelle_", std::chrono::seconds(60));
    EXPECT_EQ(fs::exists(file), !c.removed) << file;
    EXPECT_EQ(bytesOf(folder / "Lumirelle_20261224_100000.png"), "a picture");
}

// Each row that stays lacks one thing the removed row has: the age (10 s against the limit of 60),
// the prefix, the leading dot or the temporary's marker. No row has a running owner, so a kept
// file is never kept for its pid.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturesFolderLeftovers,
    ::testing::Values(
        LeftoverCase{"OursTwoMinutesOld", ".Lumirelle_20261224_100000.png.tmp-%pid-0", LeftoverCase::Dead,
                     120, true},
        // Another copy of the game, maybe on another machine sharing the folder, may be writing it.
        LeftoverCase{"OursTenSecondsOld", ".Lumirelle_20261224_100000.png.tmp-%pid-0", LeftoverCase::Dead, 10,
                     false},
        LeftoverCase{"SomeoneElsesHiddenFile", ".Holiday_1.png.tmp-%pid-0", LeftoverCase::Dead, 3600, false},
        LeftoverCase{"NotHidden", "Lumirelle_20261224_100000.png.tmp-%pid-0", LeftoverCase::Dead, 3600,
                     false},
        LeftoverCase{"HiddenButNotATemporary", ".Lumirelle_settings", LeftoverCase::None, 3600, false}),
    [](const ::testing::TestParamInfo<LeftoverCase>& param) { return std::string(param.param.name); });

} // namespace
