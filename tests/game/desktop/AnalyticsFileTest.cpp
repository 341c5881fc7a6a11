// The desktop analytics plugin: one JSON line per call in the data folder, appended whole and
// never rewritten; no identifiers.

#include "DesktopFixture.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"
#include "engine/testing/SmallDisk.hpp"

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace {

/// The whole lines of the file as a reader takes them: a line that a crash or a full disk cut
/// short (one without its newline, or one that is not a JSON object) is skipped, and counted in
/// `cut`; it is no reason to touch the file.
std::vector<nlohmann::json> readLines(const std::string& path, int* cut = nullptr) {
    // A file that cannot be opened and an empty file both leave `bytes` empty, so the result is no
    // lines and a cut count of 0.
    std::vector<nlohmann::json> lines;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    int skipped = 0;
    // The header has no step: `start` moves just past each newline at the foot of the loop, and a
    // file that ends in a newline ends the loop there.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        // A tail without its newline counts as cut even if it happens to parse, since the writer
        // ends every whole line with one. Nothing can follow it, so this branch is taken at most
        // once.
        if (end == std::string::npos) {
            ++skipped;
            break;
        }
        // The last argument turns exceptions off: broken text gives a discarded value, which is
        // not an object and so counts as cut, as does an empty line.
        nlohmann::json line = nlohmann::json::parse(bytes.substr(start, end - start), nullptr, false);
        if (line.is_object()) {
            lines.push_back(std::move(line));
        } else {
            ++skipped;
        }
        start = end + 1;
    }
    if (cut != nullptr) {
        *cut = skipped;
    }
    return lines;
}

// The "call" member of each line, in file order. A line without that member makes `at` throw,
// which fails the test.
std::vector<std::string> callsOf(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> calls;
    for (const auto& line : lines) {
        calls.push_back(line.at("call").get<std::string>());
    }
    return calls;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gathers string values at any depth by calling itself on the items of arrays and objects.
// Iterating an object gives its values, so keys are not collected; numbers, booleans and nulls are
// passed over.
void collectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& item : value) {
            collectStrings(item, out);
        }
    }
}

TEST_F(DesktopTest, EveryCallIsOneJsonLineInTheDataFolder) {
    AnalyticsPlugin::init();
    AnalyticsPlugin::setAdvertisingTracking(true);
    AnalyticsPlugin::startSession();
    AnalyticsPlugin::logScreen("Lumirelle_Android_onRate");
    // The action goes in as a full path, so that the check below can tell that only the last
    // component is written.
    AnalyticsPlugin::logEvent("Lumirelle", driver.writableDirectory() + "/Saved_Image.png", "openShareSheet",
                              1);
    AnalyticsPlugin::dispatchHits();
    AnalyticsPlugin::stopSession();

    const std::string path = driver.writableDirectory() + "/analytics.jsonl";
    EXPECT_EQ(host->analytics().filePath(), path);
    // Starts at -1 so that the 0 expected below can only come from `readLines`.
    int cut = -1;
    const std::vector<nlohmann::json> lines = readLines(path, &cut);
    EXPECT_EQ(cut, 0);
    // The order matters as well as the names: the checks below pick lines by their place in this
    // list, 1 for advertisingTracking, 3 for screen and 4 for event.
    EXPECT_EQ(callsOf(lines), (std::vector<std::string>{"init", "advertisingTracking", "sessionStart",
                                                        "screen", "event", "dispatch", "sessionStop"}));
    EXPECT_EQ(lines[1].at("requested"), true);
    // The request is recorded as made, next to the statement that nothing is collected even when
    // it was granted.
    EXPECT_EQ(lines[1].at("collected"), false);
    EXPECT_EQ(lines[3].at("name"), "Lumirelle_Android_onRate");
    EXPECT_EQ(lines[4].at("category"), "Lumirelle");
    EXPECT_EQ(lines[4].at("action"), "Saved_Image.png") << "the folders of a path name the user";
    EXPECT_EQ(lines[4].at("label"), "openShareSheet");
    EXPECT_EQ(lines[4].at("value"), 1);
}

TEST_F(DesktopTest, ALineACrashCutShortIsSteppedOverAndNeverRewritten) {
    const std::string path = host->analytics().filePath();
    // What a run killed in the middle of a line left.
    const std::string left = "{\"call\":\"init\",\"configuration\":\"\"}\n{\"call\":\"scr";
    // The temporary stream closes at the end of this statement, so these bytes are in the file
    // before the next call appends to it.
    std::ofstream(path, std::ios::binary) << left;
    AnalyticsPlugin::startSession();
    AnalyticsPlugin::logScreen("Lumirelle_Android_onRate");
    const std::string bytes = bytesOf(path);
    EXPECT_EQ(bytes.substr(0, left.size()), left) << "what was there stays as it was";
    int cut = -1;
    const std::vector<nlohmann::json> lines = readLines(path, &cut);
    // The stub `{"call":"scr` has to be closed by a newline before sessionStart is written. Joined
    // to it, sessionStart would be unreadable too, and the list would be only init and screen.
    EXPECT_EQ(callsOf(lines), (std::vector<std::string>{"init", "sessionStart", "screen"}))
        << "no new line is lost to the cut one";
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(bytes.back(), '\n');
}

TEST_F(DesktopTest, AFullDiskCutsAtMostTheLineThatDidNotFitAndIsSaidOnce) {
    engine::SmallDisk disk(16 * 1024);
    ASSERT_TRUE(disk.ready()) << disk.how();
    SCOPED_TRACE(disk.how());
    // Declared after the disk, so it is destroyed before the disk that holds its file.
    JsonLinesAnalytics onSmallDisk(disk.path() + "/analytics.jsonl");
    // The plugin now writes through a local object, so the host's own must be put back before this
    // scope ends. No ASSERT stands in between, because its early return would skip that.
    AnalyticsPlugin::install(&onSmallDisk);
    // Some 300 lines of about 90 bytes: far more than 16 KiB hold.
    for (int i = 0; i < 300; ++i) {
        // The loop index goes in as the value and serves as a serial number for the order check
        // below.
        AnalyticsPlugin::logEvent("Lumirelle", "Saved_Image.png", "openShareSheet", i);
    }
    AnalyticsPlugin::install(&host->analytics());
    int cut = -1;
    const std::vector<nlohmann::json> lines = readLines(onSmallDisk.filePath(), &cut);
    // 16384 bytes at about 90 a line hold some 180 lines. Fewer than 300 shows that the disk did
    // fill; more than 100 shows that writing went well until then.
    ASSERT_GT(lines.size(), 100u);
    ASSERT_LT(lines.size(), 300u);
    EXPECT_LE(cut, 1) << "only the line that did not fit may be cut";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i must carry value i. If the event with value 57 were lost, lines[57] would hold
        // 58; the default of -1 makes a missing value fail as well.
        EXPECT_EQ(lines[i].value("value", -1), static_cast<int>(i))
            << "the lines in order, none lost between";
    }
    // The expected reason depends on how the small disk is made: a mounted one runs out of space,
    // otherwise a write fails because the file is too large.
    const std::string why = std::system_category().message(disk.isMounted() ? ENOSPC : EFBIG);
    std::vector<std::string> said;
    for (const std::string& line : driver.log()) {
        // `rfind` with position 0 can match only at the start, so this is a prefix test.
        if (line.rfind("analytics: cannot write " + onSmallDisk.filePath() + ": ", 0) == 0) {
            said.push_back(line);
        }
    }
    ASSERT_EQ(said.size(), 1u) << "said once, not at every event";
    // The line that did not fit is written in part (that is all a full disk takes) or not at all.
    EXPECT_TRUE(said[0].find(why) != std::string::npos || said[0].find(" bytes written") != std::string::npos)
        << said[0];
}

TEST_F(DesktopTest, NoLineHoldsAnIdentifier) {
    CommanBridge::getInstance()->loadPlugins();
    AnalyticsPlugin::startSession();
    // A path with folders is handed in on purpose, to see that none of them reaches the file.
    CommanBridge::getInstance()->openShareSheet((driver.writableDirectory() + "/Saved_Image.png").c_str());
    CommanBridge::getInstance()->showReviewPopUp();
    const std::vector<nlohmann::json> lines = readLines(host->analytics().filePath());
    // With no lines the loops below would check nothing and pass.
    ASSERT_FALSE(lines.empty());
    static const char* kIdentifierKeys[] = {"id",        "uid",       "uuid",      "deviceId",      "userId",
                                            "clientId",  "sessionId", "installId", "advertisingId", "idfa",
                                            "androidId", "ip",        "address",   "user",          "host"};
    // Stays empty when HOME is unset. An empty string is found in every string, so the check below
    // is skipped then.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const auto& line : lines) {
        for (const char* key : kIdentifierKeys) {
            // `contains` looks at the line's own keys, while the string check below goes to any
            // depth.
            EXPECT_FALSE(line.contains(key)) << key << " in " << line.dump();
        }
        std::vector<std::string> strings;
        collectStrings(line, strings);
        for (const std::string& s : strings) {
            EXPECT_EQ(s.find('/'), std::string::npos) << "a path in " << line.dump();
            if (!home.empty()) {
                EXPECT_EQ(s.find(home), std::string::npos);
            }
        }
    }
}

} // namespace
