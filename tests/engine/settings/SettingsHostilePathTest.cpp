// What else may stand at the settings path: a FIFO, a device, a folder, symbolic links, files far
// larger than any settings file. Opening never blocks and never reads without bound; a flush
// never puts our file in place of something that is not a regular file.
#include "SettingsTestSupport.hpp"

#include <sys/stat.h>

using engine::Log;
using engine::SettingsStore;
using namespace settings_test;

namespace {

// Far beyond the few milliseconds an open takes; only a blocked or runaway reader reaches it.
constexpr std::chrono::milliseconds kBound{20000};

std::string standingAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    if (S_ISLNK(info.st_mode)) {
        return "symbolic link";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "FIFO";
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    return S_ISREG(info.st_mode) ? "regular file" : "something else";
}

struct HostilePath {
    const char* name;
    /// Puts the thing at `path` (inside `folder`); false when it cannot.
    std::function<bool(const TempFolder& folder, const std::string& path)> make;
    /// What lstat shows at the path, before and after the flushes.
    const char* standing;
    /// The reason the open gives in its one log line; nullptr when the open reads without a line.
    const char* openReason;
    /// isReviewCancle as the open reads it.
    int reviewState;
};

void PrintTo(const HostilePath& c, std::ostream* os) {
    *os << c.name;
}

const std::string kElsewhere = "elsewhere.xml";

std::vector<HostilePath> hostilePaths() {
    return {
        {"Fifo", [](const TempFolder&, const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; },
         "FIFO", "a FIFO, not a regular file", 0},
        {"DevZeroBehindALink",
         [](const TempFolder&, const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
         "symbolic link", "a character device, not a regular file", 0},
        {"Folder",
         [](const TempFolder&, const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; },
         "folder", "a folder, not a regular file", 0},
        // The player's own link to a file of theirs: read, but the link stays a link.
        {"LinkToASettingsFile",
         [](const TempFolder& folder, const std::string& path) {
             writeBytes(folder.path(kElsewhere), SettingsStore::serialize({{"isReviewCancle", 1}}));
             return ::symlink(kElsewhere.c_str(), path.c_str()) == 0;
         },
         "symbolic link", nullptr, 1},
        {"LinkToNothing",
         [](const TempFolder&, const std::string& path) {
             return ::symlink("nowhere.xml", path.c_str()) == 0;
         },
         "symbolic link", nullptr, 0},
    };
}

class SettingsHostilePathTest : public SettingsFileTest<::testing::TestWithParam<HostilePath>> {};

// In a child, so that an open that blocks or reads forever fails the test instead of stopping it.
TEST_P(SettingsHostilePathTest, OpensAtOnceFlushesSaveNothingAndSaySoOnce) {
    const HostilePath& c = GetParam();
    ASSERT_TRUE(c.make(folder, file));
    const std::string elsewhereBefore = readBytes(folder.path(kElsewhere));
    const std::string path = file;

    const ChildOutcome outcome = runInChild(kBound, [&path]() {
        std::vector<std::string> report;
        const std::size_t beforeOpen = Log::lineCount();
        SettingsStore store(path);
        for (const std::string& line : logSince(beforeOpen)) {
            report.push_back("open: " + line);
        }
        report.push_back("review: " + std::to_string(store.getIntegerForKey("isReviewCancle")));
        store.setBoolForKey("isMusicOn", false);
        const std::size_t beforeFlush = Log::lineCount();
        for (int i = 0; i < 3; ++i) {
            report.push_back(std::string("flush: ") + (store.flush() ? "saved" : "not saved"));
        }
        for (const std::string& line : logSince(beforeFlush)) {
            report.push_back("flush log: " + line);
        }
        report.push_back("after flushes: " + standingAt(path));
        // Once the thing is gone, the kept values are saved by the next flush.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        report.push_back(std::string("flush once cleared: ") + (store.flush() ? "saved" : "not saved"));
        report.push_back(std::string("read back: ") +
                         (SettingsStore(path).getBoolForKey("isMusicOn", true) ? "music on" : "music off"));
        return report;
    });

    ASSERT_TRUE(outcome.exitedCleanly) << outcome.how;
    const std::vector<std::string> openLines = outcome.withPrefix("open: ");
    if (c.openReason == nullptr) {
        EXPECT_TRUE(openLines.empty()) << openLines.front();
    } else {
        ASSERT_EQ(openLines.size(), 1u);
        EXPECT_EQ(openLines[0],
                  "settings: unreadable settings file " + file + ", starting empty (" + c.openReason + ")");
    }
    EXPECT_TRUE(outcome.has("review: " + std::to_string(c.reviewState)));
    EXPECT_EQ(outcome.withPrefix("flush: "),
              (std::vector<std::string>{"not saved", "not saved", "not saved"}));
    const std::vector<std::string> flushLines = outcome.withPrefix("flush log: ");
    ASSERT_EQ(flushLines.size(), 1u) << "said once, not at every flush";
    EXPECT_EQ(flushLines[0], "settings: " + file + " is a " + std::string(c.standing) +
                                 ", not a settings file; settings are kept in memory only and not saved");
    EXPECT_TRUE(outcome.has("after flushes: " + std::string(c.standing)));
    EXPECT_EQ(readBytes(folder.path(kElsewhere)), elsewhereBefore)
        << "a linked file is never written through";
    EXPECT_TRUE(outcome.has("flush once cleared: saved"));
    EXPECT_TRUE(outcome.has("read back: music off"));
}

INSTANTIATE_TEST_SUITE_P(AtTheSettingsPath, SettingsHostilePathTest, ::testing::ValuesIn(hostilePaths()),
                         [](const ::testing::TestParamInfo<HostilePath>& param) {
                             return std::string(param.param.name);
                         });

// A valid settings file of exactly `size` bytes holding isReviewCancle = 1, padded by a comment.
std::string validFileOfSize(std::size_t size) {
    const std::string plain = SettingsStore::serialize({{"isReviewCancle", 1}});
    const std::string close = "</settings>\n";
    const std::size_t comment = std::string("<!---->").size();
    if (size < plain.size() + comment) {
        return {};
    }
    std::string bytes = plain.substr(0, plain.size() - close.size());
    bytes += "<!--" + std::string(size - plain.size() - comment, ' ') + "-->" + close;
    return bytes;
}

struct SizeCase {
    std::size_t bytes;
    bool read;
};

TEST(SettingsFileSize, FilesOverOneMebibyteAreRefusedUnreadAndReplacedByTheNextFlush) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string file = folder.path("settings.xml");
    for (const SizeCase c : {SizeCase{1048576, true}, SizeCase{1048577, false}, SizeCase{2097152, false}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
        const std::string bytes = validFileOfSize(c.bytes);
        ASSERT_EQ(bytes.size(), c.bytes);
        Entries parsed;
        ASSERT_TRUE(SettingsStore::parse(bytes, parsed)) << "the file itself is valid";
        writeBytes(file, bytes);

        const std::size_t before = Log::lineCount();
        SettingsStore store(file);
        const std::vector<std::string> lines = logSince(before);
        if (c.read) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(store.getIntegerForKey("isReviewCancle"), 1);
            continue;
        }
        EXPECT_TRUE(store.entries().empty());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "settings: unreadable settings file " + file + ", starting empty (" +
                                std::to_string(c.bytes) + " bytes, more than the 1048576 it may hold)");
        // A regular file is ours to replace.
        store.setIntegerForKey("isReviewCancle", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_LT(readBytes(file).size(), 200u);
        EXPECT_EQ(SettingsStore(file).getIntegerForKey("isReviewCancle"), 2);
    }
}

TEST(SettingsFileSize, AFlushThatWouldWriteMoreThanTheNextOpenReadsIsRefused) {
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string file = folder.path("settings.xml");
    SettingsStore store(file);
    store.setIntegerForKey("isReviewCancle", 1);
    ASSERT_TRUE(store.flush());
    const std::string saved = readBytes(file);

    store.setIntegerForKey(std::string(1100000, 'k'), 5);
    const std::size_t before = Log::lineCount();
    EXPECT_FALSE(store.flush());
    const std::vector<std::string> lines = logSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings: cannot save settings file " + file + ": 1100"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("more than the 1048576 a settings file may hold"), std::string::npos) << lines[0];
    EXPECT_EQ(readBytes(file), saved) << "the last file that can be read again stays";
    EXPECT_EQ(store.getIntegerForKey(std::string(1100000, 'k')), 5) << "the value stays in memory";
}

} // namespace
