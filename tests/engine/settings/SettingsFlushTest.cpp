// Flushing: folders are created, failures keep the values and leave nothing behind, and a process
// killed at any moment leaves the old or the new file, never a broken one.
#include "SettingsTestSupport.hpp"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::SettingsStore;
using namespace settings_test;

namespace {

class SettingsFlushTest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override { ASSERT_TRUE(folder.ok()); }
};

TEST_F(SettingsFlushTest, CreatesMissingFolders) {
    const std::string file = folder.path("a/b/c/settings.xml");
    SettingsStore store(file);
    store.setIntegerForKey("isReviewCancle", 1);
    ASSERT_TRUE(store.flush());
    SettingsStore reader(file);
    EXPECT_EQ(reader.getIntegerForKey("isReviewCancle"), 1);
    EXPECT_EQ(folder.names(folder.path("a/b/c")), std::vector<std::string>{"settings.xml"});
}

TEST_F(SettingsFlushTest, RepeatedFlushesLeaveOnlyTheSettingsFile) {
    const std::string file = folder.path("settings.xml");
    SettingsStore store(file);
    EXPECT_TRUE(store.flush()) << "an empty store still writes a valid file";
    Entries out;
    EXPECT_TRUE(SettingsStore::parse(readBytes(file), out));
    EXPECT_TRUE(out.empty());
    for (int i = 0; i < 20; ++i) {
        store.setIntegerForKey("counter", i);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(SettingsStore(file).getIntegerForKey("counter"), 19);
}

// Some file systems keep a file's permission bits; a flush must not lock the next run out.
TEST_F(SettingsFlushTest, FlushedFileStaysReadableAndWritableByItsOwner) {
    const std::string file = folder.path("settings.xml");
    SettingsStore store(file);
    ASSERT_TRUE(store.flush());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_IRUSR | S_IWUSR), static_cast<mode_t>(S_IRUSR | S_IWUSR));
}

// The checks of a flush into a folder its user may not write into.
void expectReadOnlyFolderMakesFlushFailAndKeepsTheValues(const TempFolder& folder) {
    const std::string file = folder.path("settings.xml");
    SettingsStore store(file);
    store.setIntegerForKey("isReviewCancle", 1);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(::chmod(folder.root().c_str(), 0555), 0);
    ASSERT_NE(::access(folder.root().c_str(), W_OK), 0) << "this user writes into read-only folders";

    store.setIntegerForKey("isReviewCancle", 2);
    store.setBoolForKey("isMusicOn", true);
    const std::size_t before = Log::lineCount();
    EXPECT_FALSE(store.flush());
    const std::vector<std::string> lines = logSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings: cannot save settings file " + file), std::string::npos) << lines[0];
    EXPECT_EQ(store.getIntegerForKey("isReviewCancle"), 2);
    EXPECT_TRUE(store.getBoolForKey("isMusicOn"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(SettingsStore(file).getIntegerForKey("isReviewCancle"), 1) << "the old file is untouched";

    // A folder that cannot be created inside it fails the same way.
    SettingsStore nested(folder.path("sub/settings.xml"));
    const std::size_t beforeNested = Log::lineCount();
    EXPECT_FALSE(nested.flush());
    EXPECT_EQ(logSince(beforeNested).size(), 1u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});

    ASSERT_EQ(::chmod(folder.root().c_str(), 0755), 0);
    EXPECT_TRUE(store.flush()) << "once the folder is writable again the kept values are written";
    EXPECT_EQ(SettingsStore(file).getIntegerForKey("isReviewCancle"), 2);
}

// Root writes through any mode, so as root the checks run as the nobody user, in a child that owns
// the folder; the child's failures are printed where they happen and reported by its exit status.
TEST_F(SettingsFlushTest, ReadOnlyFolderMakesFlushFailAndKeepsTheValues) {
    if (::geteuid() != 0) {
        expectReadOnlyFolderMakesFlushFailAndKeepsTheValues(folder);
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    ASSERT_EQ(::chown(folder.root().c_str(), uid, gid), 0);
    constexpr int kCannotBecomeNobody = 2;
    constexpr int kChecksFailed = 1;
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(kCannotBecomeNobody);
        }
        int code = kChecksFailed;
        try {
            expectReadOnlyFolderMakesFlushFailAndKeepsTheValues(folder);
            code = ::testing::Test::HasFailure() ? kChecksFailed : 0;
        } catch (...) {
        }
        std::fflush(stdout);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child running as nobody was killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kCannotBecomeNobody) {
        GTEST_SKIP() << "running as root, and this machine does not let the test become the nobody user";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks run as the nobody user failed (see above)";
}

// Works for every user, root included: a plain file where a folder should be.
TEST_F(SettingsFlushTest, FileInPlaceOfTheFolderMakesFlushFailAndKeepsTheValues) {
    writeBytes(folder.path("blocker"), "not a folder");
    const std::string file = folder.path("blocker/settings.xml");
    const std::size_t before = Log::lineCount();
    SettingsStore store(file);
    EXPECT_EQ(logSince(before).size(), 1u) << "the file cannot even be looked for";
    store.setFloatForKey("AdScaleRatio", 0.914f);
    const std::size_t beforeFlush = Log::lineCount();
    EXPECT_FALSE(store.flush());
    const std::vector<std::string> lines = logSince(beforeFlush);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings: cannot save settings file " + file), std::string::npos) << lines[0];
    EXPECT_EQ(store.getFloatForKey("AdScaleRatio"), 0.914f);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"blocker"});
    EXPECT_EQ(readBytes(folder.path("blocker")), "not a folder");
}

TEST_F(SettingsFlushTest, AStoreKeptInMemoryHoldsItsValuesWritesNothingAndSaysNothing) {
    const std::string cwdBefore = std::filesystem::current_path().string();
    const std::size_t before = Log::lineCount();
    SettingsStore store("");
    EXPECT_TRUE(store.isInMemoryOnly());
    EXPECT_TRUE(store.entries().empty());
    store.setBoolForKey("isMusicOn", false);
    store.setIntegerForKey("isReviewCancle", 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(store.flush()) << "nothing was saved, and it says so";
    }
    EXPECT_FALSE(store.getBoolForKey("isMusicOn", true));
    EXPECT_EQ(store.getIntegerForKey("isReviewCancle"), 2);
    EXPECT_TRUE(logSince(before).empty()) << "the run says once, at start-up, that settings are not kept";
    EXPECT_FALSE(std::filesystem::exists("settings.xml"));
    EXPECT_EQ(std::filesystem::current_path().string(), cwdBefore);
}

// A pid that no process holds right now: a child's, once it has been waited for.
pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(SettingsFlushTest, OpeningRemovesTemporariesOfDeadWritersOnly) {
    const std::string file = folder.path("settings.xml");
    const pid_t dead = deadPid();
    ASSERT_GT(dead, 0);
    const std::string deadTemporary = "settings.xml.tmp-" + std::to_string(dead) + "-3";
    const std::string liveTemporary = "settings.xml.tmp-" + std::to_string(::getpid()) + "-0";
    const std::vector<std::string> unrelated = {"settings.xml.tmp-",
                                                "settings.xml.tmp-12",
                                                "settings.xml.tmp-x-1",
                                                "settings.xml.tmp-1-1-1",
                                                "other.xml.tmp-" + std::to_string(dead) + "-1",
                                                "settings.xml.bak"};
    writeBytes(folder.path(deadTemporary), "<settings");
    writeBytes(folder.path(liveTemporary), "<settings");
    for (const std::string& name : unrelated) {
        writeBytes(folder.path(name), "keep");
    }
    SettingsStore store(file);
    std::vector<std::string> expected = unrelated;
    expected.push_back(liveTemporary);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
}

// Reads one progress report (the counter value the child has just flushed); false at end of pipe.
bool readReport(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t done = 0;
    while (done < sizeof value) {
        const ssize_t n = ::read(fd, out + done, sizeof value - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Burns `loops` iterations; the volatile counter keeps the compiler from removing the loop.
void spinFor(unsigned loops) {
    static volatile unsigned counter = 0;
    for (unsigned i = 0; i < loops; ++i) {
        counter = counter + 1;
    }
}

constexpr int kKeys = 8;

std::string keyName(int k) {
    return "key " + std::to_string(k) + " " + std::string(8000, static_cast<char>('a' + k % 26));
}

// The child: carries on from what the file holds, then sets every key to the next counter value,
// flushes and reports, forever. Exit codes tell the parent what went wrong.
[[noreturn]] void runWriter(const std::string& file, int reportFd) {
    SettingsStore store(file);
    const int start = store.getIntegerForKey("counter");
    for (int k = 0; k < kKeys; ++k) {
        if (store.getIntegerForKey(keyName(k), start) != start) {
            ::_exit(3);
        }
    }
    for (int i = start + 1;; ++i) {
        store.setIntegerForKey("counter", i);
        for (int k = 0; k < kKeys; ++k) {
            store.setIntegerForKey(keyName(k), i);
        }
        if (!store.flush()) {
            ::_exit(2);
        }
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            ::_exit(4);
        }
    }
}

TEST_F(SettingsFlushTest, KilledWriterLeavesTheOldOrTheNewFile) {
    const std::string file = folder.path("settings.xml");
    std::mt19937 random(1914);
    int previous = 0;
    int killedWhileWriting = 0;
    constexpr int kIterations = 100;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            runWriter(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Let it finish one to four flushes, then strike after a random spin, so the kill lands
        // anywhere in the loop: while serializing, writing, syncing, renaming or between flushes.
        const int wanted = 1 + static_cast<int>(random() % 4);
        int last = previous;
        bool alive = true;
        for (int r = 0; r < wanted && alive; ++r) {
            alive = readReport(pipeFds[0], last);
        }
        spinFor(static_cast<unsigned>(random() % 400000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(alive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        int report = 0;
        while (readReport(pipeFds[0], report)) {
            last = report;
        }
        ::close(pipeFds[0]);

        // The file holds the last reported flush or the one after it, whole.
        const std::vector<std::string> names = folder.names();
        if (names.size() > 1) {
            ++killedWhileWriting;
        }
        Entries entries;
        ASSERT_TRUE(SettingsStore::parse(readBytes(file), entries));
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys + 1));
        const int* counter = std::get_if<int>(&entries["counter"]);
        ASSERT_NE(counter, nullptr);
        EXPECT_TRUE(*counter == last || *counter == last + 1) << "file " << *counter << ", reported " << last;
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_TRUE(sameValue(entries[keyName(k)], *counter)) << "key " << k << " from another flush";
        }
        EXPECT_GT(*counter, previous);
        previous = *counter;

        // Opening it again reads cleanly and sweeps away the dead writer's temporary.
        const std::size_t before = Log::lineCount();
        SettingsStore reopened(file);
        EXPECT_TRUE(logSince(before).empty());
        EXPECT_EQ(reopened.getIntegerForKey("counter"), *counter);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});
    }
    RecordProperty("killedWhileWriting", killedWhileWriting);
    std::printf("kills that left a temporary file: %d of %d\n", killedWhileWriting, kIterations);
}

} // namespace
