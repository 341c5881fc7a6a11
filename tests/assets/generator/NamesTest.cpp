// The game's documents name its asset files in quotes. Every name they give, and the first
// member of every numbered family, must be in the generated set, so the screens never meet a
// missing picture, sound or effect.

#include "AssetFiles.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <vector>

namespace {

using assets_test::AssetFiles;

bool assetNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '%';
}

/// Adds every "name.png", "name.plist" or "name.mp3" quoted in `text`.
void addQuotedNames(const std::string& text, std::set<std::string>& names) {
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) {
            return;
        }
        const std::string inside = text.substr(open + 1, close - open - 1);
        const std::size_t dot = inside.rfind('.');
        const std::string ext = dot == std::string::npos ? "" : inside.substr(dot);
        bool plain = dot != std::string::npos && dot > 0;
        for (std::size_t k = 0; plain && k < dot; ++k) {
            plain = assetNameChar(inside[k]);
        }
        if (plain && (ext == ".png" || ext == ".plist" || ext == ".mp3")) {
            names.insert(inside);
            open = close;
        }
    }
}

/// Names in double quotes ending in .png, .plist or .mp3 in the files under `dir` (recursively
/// when `deep`) whose extension is one of `extensions`.
std::set<std::string> quotedAssetNames(const std::filesystem::path& dir,
                                       const std::set<std::string>& extensions, bool deep) {
    std::set<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return names;
    }
    std::vector<std::filesystem::path> paths;
    if (deep) {
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir, ec)) {
            paths.push_back(f.path());
        }
    } else {
        for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
            paths.push_back(f.path());
        }
    }
    for (const auto& path : paths) {
        if (extensions.count(path.extension().string()) == 0) {
            continue;
        }
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        addQuotedNames(text.str(), names);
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

/// Checks that every name (a family by its first member) is generated; returns how many were.
int expectGenerated(const std::set<std::string>& names, const std::string& where) {
    AssetFiles files;
    EXPECT_TRUE(files.manifestLoaded()) << files.dir();
    // The screenshot the game writes itself is not an asset.
    const std::set<std::string> written{"Saved_Image.png"};
    int checked = 0;
    for (const std::string& n : names) {
        if (written.count(n) != 0) {
            continue;
        }
        const std::string file = n.find("%d") == std::string::npos ? n : firstOf(n);
        EXPECT_NE(files.entry(file), nullptr)
            << where << " names \"" << n << "\", but " << file << " is not generated";
        ++checked;
    }
    return checked;
}

TEST(NamesTest, EveryAssetTheDocumentsNameIsGenerated) {
    const std::set<std::string> names = quotedAssetNames(LUMI_SHARED_DIR, {".md"}, false);
    if (names.empty()) {
        GTEST_SKIP() << "no documents in " << LUMI_SHARED_DIR;
    }
    EXPECT_GT(expectGenerated(names, "a document"), 80);
}

TEST(NamesTest, EveryAssetTheGameNamesIsGenerated) {
    std::set<std::string> names;
    for (const char* folder : {"app", "bridge", "screens", "panel", "activities"}) {
        const std::set<std::string> found =
            quotedAssetNames(std::filesystem::path(LUMI_SOURCE_DIR) / folder, {".cpp", ".hpp"}, true);
        names.insert(found.begin(), found.end());
    }
    if (names.empty()) {
        GTEST_SKIP() << "no game sources under " << LUMI_SOURCE_DIR;
    }
    EXPECT_GT(expectGenerated(names, "the game"), 0);
}

} // namespace
