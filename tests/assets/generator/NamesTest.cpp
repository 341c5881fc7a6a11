// The game's documents name its asset files in quotes. Every name they give, and the first
// member of every numbered family, must be in the generated set, so the screens never meet a
// missing picture, sound or effect.

#include "AssetFiles.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

using assets_test::AssetFiles;

std::set<std::string> quotedAssetNames() {
    std::set<std::string> names;
    const std::filesystem::path dir(LUMI_SHARED_DIR);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return names;
    }
    const std::regex quoted("\"([A-Za-z0-9_ %]+\\.(png|plist|mp3))\"");
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
        if (f.path().extension() != ".md") {
            continue;
        }
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), quoted); it != std::sregex_iterator(); ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

/// The first member of a numbered family: every "%d" filled with 1.
std::string firstOf(std::string format) {
    for (std::size_t at = format.find("%d"); at != std::string::npos; at = format.find("%d")) {
        format.replace(at, 2, "1");
    }
    return format;
}

TEST(NamesTest, EveryAssetTheDocumentsNameIsGenerated) {
    const std::set<std::string> names = quotedAssetNames();
    if (names.empty()) {
        GTEST_SKIP() << "no documents in " << LUMI_SHARED_DIR;
    }
    AssetFiles files;
    ASSERT_TRUE(files.manifestLoaded()) << files.dir();
    // The screenshot the game writes itself is not an asset.
    const std::set<std::string> written{"Saved_Image.png"};
    int checked = 0;
    for (const std::string& n : names) {
        if (written.count(n) != 0) {
            continue;
        }
        const std::string file = n.find("%d") == std::string::npos ? n : firstOf(n);
        EXPECT_NE(files.entry(file), nullptr)
            << "\"" << n << "\" is named but " << file << " is not generated";
        ++checked;
    }
    EXPECT_GT(checked, 80);
}

} // namespace
