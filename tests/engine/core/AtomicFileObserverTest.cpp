// The write observer a host keeps a second copy of the data folder by (a browser page's storage):
// it hears every file written whole, by its final name, once the bytes are there, and never a
// write that failed or was refused, nor a temporary.

#include "TempFolderFixture.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/SettingsStore.hpp"
#include "engine/testing/SmallDisk.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::SettingsStore;
using engine::SmallDisk;

/// One call the observer heard: the path and what the file held at that moment.
struct Heard {
    std::string path;
    std::string bytes;
    // Lets a single EXPECT_EQ compare the whole recorded sequence: count, order, paths and
    // contents together.
    bool operator==(const Heard& other) const { return path == other.path && bytes == other.bytes; }
};

// GoogleTest finds this by argument-dependent lookup for its failure text. It prints the size
// instead of the bytes, since an entry here can hold tens of kilobytes.
void PrintTo(const Heard& heard, std::ostream* os) {
    *os << heard.path << " holding " << heard.bytes.size() << " bytes";
}

// The observer is one static slot in AtomicFile, so the fixture fills it for the length of a test
// and empties it afterwards. A test may take it away early; the teardown then just sets an empty
// one again.
class AtomicFileObserver : public TempFolderFixture {
protected:
    void SetUp() override {
        TempFolderFixture::SetUp();
        AtomicFile::setWriteObserver([this](const std::string& path) {
            // Reads the file during the call itself: an observer called before the bytes stood at
            // the final name would record missing or old contents, and the comparisons in the
            // tests would fail.
            heard.push_back({path, bytesOf(path)});
        });
    }
    void TearDown() override {
        // The callback holds `this`, so it has to go before the fixture does. Left in place, a
        // later write in the same process would push into a destroyed vector.
        AtomicFile::setWriteObserver({});
        TempFolderFixture::TearDown();
    }

    std::vector<Heard> heard;
};

TEST_F(AtomicFileObserver, HearsEveryWholeWriteByItsFinalNameWithItsBytesInPlace) {
    std::string error;
    ASSERT_TRUE(AtomicFile::replace(at("settings.xml"), "<settings/>", error)) << error;
    ASSERT_TRUE(AtomicFile::replace(at("Saved_Image.png"), "picture", error, AtomicFile::FolderSync::No))
        << error;
    ASSERT_TRUE(AtomicFile::appendLine(at("analytics.jsonl"), "{\"call\":\"init\"}", error)) << error;
    ASSERT_TRUE(AtomicFile::appendLine(at("analytics.jsonl"), "{\"call\":\"stop\"}", error)) << error;
    // put() is not heard by the observer, which is why source.png is absent from the expected
    // list.
    put(folder / "source.png", "shared picture");
    const std::string copy = AtomicFile::copyAsNewFile(
        at("source.png"), at("pictures"),
        [](int attempt) { return "pic_" + std::to_string(attempt) + ".png"; }, 10, error);
    ASSERT_EQ(copy, at("pictures/pic_1.png")) << error;

    // An append is heard with the file as it then stands, not with the added line alone: the
    // second analytics.jsonl entry holds both lines.
    EXPECT_EQ(heard, (std::vector<Heard>{
                         {at("settings.xml"), "<settings/>"},
                         {at("Saved_Image.png"), "picture"},
                         {at("analytics.jsonl"), "{\"call\":\"init\"}\n"},
                         {at("analytics.jsonl"), "{\"call\":\"init\"}\n{\"call\":\"stop\"}\n"},
                         {at("pictures/pic_1.png"), "shared picture"},
                     }));
}

TEST_F(AtomicFileObserver, HearsNothingOfAWriteThatFailedOrWasRefused) {
    put(folder / "a file", "not a folder");
    ASSERT_EQ(::mkfifo((folder / "fifo.jsonl").c_str(), 0600), 0);
    put(folder / "taken.png", "old");
    put(folder / "source.png", "new");
    // `write` returns true where the operation claims success. copyAsNewFile returns a path, empty
    // on failure, so the copy cases turn "not empty" into true.
    struct Case {
        const char* what;
        std::function<bool(std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"a replacement in a folder that is a file",
         [&](std::string& error) { return AtomicFile::replace(at("a file/settings.xml"), "x", error); }},
        {"an append to a FIFO",
         [&](std::string& error) { return AtomicFile::appendLine(at("fifo.jsonl"), "{}", error); }},
        {"an append in a folder that is not there",
         [&](std::string& error) { return AtomicFile::appendLine(at("missing/lines.jsonl"), "{}", error); }},
        {"a copy with every name taken",
         [&](std::string& error) {
             return !AtomicFile::copyAsNewFile(
                         at("source.png"), folder.string(), [](int) { return std::string("taken.png"); }, 3,
                         error)
                         .empty();
         }},
        {"a copy of nothing",
         [&](std::string& error) {
             return !AtomicFile::copyAsNewFile(
                         at("gone.png"), at("out"), [](int) { return std::string("pic.png"); }, 3, error)
                         .empty();
         }},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by an earlier failure cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(c.write(error)) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
    EXPECT_EQ(heard, std::vector<Heard>{});
    EXPECT_EQ(bytesOf(folder / "taken.png"), "old");
}

TEST_F(AtomicFileObserver, HearsNothingOfAWriteCutByAFullDisk) {
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    const std::string picture = disk.path() + "/Saved_Image.png";
    std::string error;
    ASSERT_TRUE(AtomicFile::replace(picture, "old picture", error, AtomicFile::FolderSync::No)) << error;
    // Shows that the observer does hear writes on this disk. The list is then emptied, so the
    // counts further down start from zero.
    ASSERT_EQ(heard.size(), 1u);
    heard.clear();

    EXPECT_FALSE(AtomicFile::replace(picture, noise(200 * 1024), error, AtomicFile::FolderSync::No));
    // Lines of 1000 bytes until the disk is full: the one cut short is not heard of.
    const std::string lines = disk.path() + "/analytics.jsonl";
    int written = 0;
    // The cap of 1000 ends the loop even if the disk should never fill.
    while (written < 1000 && AtomicFile::appendLine(lines, std::string(1000, 'x'), error)) {
        ++written;
    }
    EXPECT_LT(written, 70) << "64 KiB hold about 65 lines of 1001 bytes";
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(written));
    for (const Heard& line : heard) {
        EXPECT_EQ(line.path, lines);
    }
    // What is heard is the file so far, so after n whole lines it holds n * 1001 bytes, 1000
    // characters and a newline each: 60 lines give 60060.
    EXPECT_EQ(heard.back().bytes.size(), static_cast<std::size_t>(written) * 1001)
        << "the last line heard of is whole; the cut one after it is not heard";
}

TEST_F(AtomicFileObserver, HearsASettingsFlushButNotOneRefusedOrAfterItIsTakenAway) {
    SettingsStore store(at("settings.xml"));
    store.setBoolForKey("isMusicOn", false);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].path, at("settings.xml"));
    EXPECT_NE(heard[0].bytes.find("<bool key=\"isMusicOn\" value=\"false\"/>"), std::string::npos)
        << heard[0].bytes;

    // A flush the store refuses (more than the 1 MiB a settings file may hold) is not heard.
    store.setIntegerForKey(std::string(1100 * 1024, 'k'), 1);
    // The key alone is 1100 * 1024 = 1126400 bytes, past the 1048576 of 1 MiB.
    EXPECT_FALSE(store.flush());
    // Nor is one that cannot be made: a folder stands where the file was.
    SettingsStore elsewhere(at("folder/settings.xml"));
    fs::create_directories(folder / "folder" / "settings.xml");
    elsewhere.setBoolForKey("isMusicOn", true);
    EXPECT_FALSE(elsewhere.flush());
    // Still the one flush from the start: neither of the two failed ones added an entry.
    EXPECT_EQ(heard.size(), 1u);

    AtomicFile::setWriteObserver({});
    SettingsStore later(at("later.xml"));
    later.setBoolForKey("isSoundOn", true);
    EXPECT_TRUE(later.flush());
    EXPECT_EQ(heard.size(), 1u) << "an empty observer hears nothing";
    EXPECT_TRUE(fs::exists(folder / "later.xml"));
}

} // namespace
