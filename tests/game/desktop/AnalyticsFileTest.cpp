// The desktop analytics plugin: one JSON line per call in the data folder; no identifiers.

#include "DesktopFixture.hpp"
#include "bridge/plugins/AnalyticsPlugin.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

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
    AnalyticsPlugin::logEvent("Lumirelle", driver.writableDirectory() + "/Saved_Image.png", "openShareSheet",
                              1);
    AnalyticsPlugin::dispatchHits();
    AnalyticsPlugin::stopSession();

    const std::string path = driver.writableDirectory() + "/analytics.jsonl";
    EXPECT_EQ(host->analytics().filePath(), path);
    const std::vector<nlohmann::json> lines = readLines(path);
    std::vector<std::string> calls;
    for (const auto& line : lines) {
        calls.push_back(line.at("call").get<std::string>());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "advertisingTracking", "sessionStart", "screen",
                                               "event", "dispatch", "sessionStop"}));
    EXPECT_EQ(lines[1].at("requested"), true);
    EXPECT_EQ(lines[1].at("collected"), false);
    EXPECT_EQ(lines[3].at("name"), "Lumirelle_Android_onRate");
    EXPECT_EQ(lines[4].at("category"), "Lumirelle");
    EXPECT_EQ(lines[4].at("action"), "Saved_Image.png") << "the folders of a path name the user";
    EXPECT_EQ(lines[4].at("label"), "openShareSheet");
    EXPECT_EQ(lines[4].at("value"), 1);
}

TEST_F(DesktopTest, NoLineHoldsAnIdentifier) {
    CommanBridge::getInstance()->loadPlugins();
    AnalyticsPlugin::startSession();
    CommanBridge::getInstance()->openShareSheet((driver.writableDirectory() + "/Saved_Image.png").c_str());
    CommanBridge::getInstance()->showReviewPopUp();
    const std::vector<nlohmann::json> lines = readLines(host->analytics().filePath());
    ASSERT_FALSE(lines.empty());
    static const char* kIdentifierKeys[] = {"id",        "uid",       "uuid",      "deviceId",      "userId",
                                            "clientId",  "sessionId", "installId", "advertisingId", "idfa",
                                            "androidId", "ip",        "address",   "user",          "host"};
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const auto& line : lines) {
        for (const char* key : kIdentifierKeys) {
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
