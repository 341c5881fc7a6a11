// Every asset the manifest lists is generated, loads as the game loads it, and is what the
// manifest says it is.

#include "AssetFiles.hpp"
#include "engine/particles/ParticleDefinition.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using assets_test::AssetFiles;

// Checks the manifest against the generated files in both directions. Most tests walk the "assets"
// array, pick entries by kind, load each named file through the shared AssetFiles helper and
// compare what was decoded with the listed values. The last test goes the other way, from the
// folder back to the manifest. GoogleTest builds a new fixture for each test, so no test relies on
// another having run, and a fatal failure in SetUp keeps the test body from running without a
// manifest.
class ManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!files.manifestLoaded()) {
            GTEST_FAIL() << "no readable manifest.json in " << files.dir()
                         << " (build target lumirelle_assets)";
        }
    }
    AssetFiles files;
};

TEST_F(ManifestTest, ListsEachFileOnceWithAKnownKindAndARole) {
    std::set<std::string> seen;
    std::map<std::string, int> kinds;
    for (const auto& e : files.manifest()["assets"]) {
        const std::string file = e["file"];
        // insert() reports false in second when the name is already in the set, so a duplicate
        // fails here while the walk goes on to the remaining entries.
        EXPECT_TRUE(seen.insert(file).second) << file << " listed twice";
        const std::string kind = e["kind"];
        ++kinds[kind];
        EXPECT_TRUE(kind == "picture" || kind == "sound" || kind == "particles") << file << ": " << kind;
        EXPECT_FALSE(e["role"].get<std::string>().empty()) << file;
    }
    // The set holds distinct names, so a "count" that includes a duplicate entry fails here too.
    EXPECT_EQ(files.manifest()["count"].get<std::size_t>(), seen.size());
    // A kind that never occurred reads as 0 from the map, so its absence shows up as a plain count
    // mismatch.
    EXPECT_EQ(kinds["sound"], 6);
    EXPECT_EQ(kinds["particles"], 5);
    EXPECT_GT(kinds["picture"], 400);
}

TEST_F(ManifestTest, EveryPictureDecodesAtItsListedSize) {
    for (const auto& e : files.manifest()["assets"]) {
        if (e["kind"] != "picture") {
            continue;
        }
        const std::string file = e["file"];
        const engine::Image& img = files.image(file);
        // Stops the whole test at the first picture that does not decode; the size checks below
        // only record a failure and carry on.
        ASSERT_FALSE(img.empty()) << file << " does not decode";
        EXPECT_EQ(img.width, e["width"].get<int>()) << file;
        EXPECT_EQ(img.height, e["height"].get<int>()) << file;
        const double ax = e["anchor"][0];
        const double ay = e["anchor"][1];
        EXPECT_TRUE(ax >= 0.0 && ax <= 1.0 && ay >= 0.0 && ay <= 1.0) << file;
        // Every picture shows something.
        std::size_t opaque = 0;
        // Starts at the first pixel's alpha byte and steps over four bytes per RGBA pixel. Alpha
        // 128 and up counts, so a picture of faint haze alone fails; the 100 pixels needed are as
        // many as a 10 x 10 square.
        for (std::size_t i = 3; i < img.pixels.size(); i += 4) {
            opaque += img.pixels[i] > 127 ? 1u : 0u;
        }
        EXPECT_GE(opaque, 100u) << file << " is nearly empty";
    }
}

TEST_F(ManifestTest, LayeredPicturesAreNotCutOffAtTheirEdges) {
    for (const auto& e : files.manifest()["assets"]) {
        // The kind is tested first, so "clearBorder" is read only from picture entries.
        if (e["kind"] != "picture" || !e["clearBorder"].get<bool>()) {
            continue;
        }
        const std::string file = e["file"];
        const engine::Image& img = files.image(file);
        ASSERT_FALSE(img.empty()) << file;
        auto alpha = [&](int x, int y) {
            // Offset of a pixel's alpha byte: in a picture 10 wide, (3, 2) gives (2 * 10 + 3) * 4
            // + 3 = 95.
            return img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                               static_cast<std::size_t>(x)) *
                                  4 +
                              3];
        };
        // Any alpha above zero counts, even a faint antialiased pixel. Both loops visit the
        // corners, so the reported number counts a drawn corner twice.
        int touching = 0;
        for (int x = 0; x < img.width; ++x) {
            touching += (alpha(x, 0) != 0) + (alpha(x, img.height - 1) != 0);
        }
        for (int y = 0; y < img.height; ++y) {
            touching += (alpha(0, y) != 0) + (alpha(img.width - 1, y) != 0);
        }
        EXPECT_EQ(touching, 0) << file << " has " << touching << " drawn pixels on its border";
    }
}

TEST_F(ManifestTest, EverySoundDecodesToItsListedLength) {
    for (const auto& e : files.manifest()["assets"]) {
        if (e["kind"] != "sound") {
            continue;
        }
        const std::string file = e["file"];
        assets_test::Pcm pcm;
        ASSERT_TRUE(files.decodeMp3(file, pcm)) << file << " does not decode";
        // At 44100 Hz the 0.002 s tolerance is about 88 samples, far less than one 1152-sample MP3
        // frame, so a leftover frame of padding would fail.
        EXPECT_EQ(pcm.sampleRate, e["sampleRate"].get<int>()) << file;
        // The info tag lets the decoder trim the encoder's delay and padding exactly.
        EXPECT_NEAR(pcm.seconds(), e["seconds"].get<double>(), 0.002) << file;
    }
}

TEST_F(ManifestTest, EveryParticleDefinitionLoadsWithTheEngineAndNamesAPictureThatDecodes) {
    for (const auto& e : files.manifest()["assets"]) {
        if (e["kind"] != "particles") {
            continue;
        }
        const std::string file = e["file"];
        const std::vector<std::uint8_t> data = files.bytes(file);
        engine::ParticleDefinition def;
        ASSERT_TRUE(def.loadFromMemory(data.data(), data.size(), file)) << file;
        EXPECT_GT(def.maxParticles, 0) << file;
        EXPECT_EQ(def.textureFileName, e["texture"].get<std::string>()) << file;
        EXPECT_FLOAT_EQ(def.duration, e["emitSeconds"].get<float>()) << file;
        // The texture must be listed in the manifest as well as decode, which are two separate
        // checks.
        const nlohmann::json* texture = files.entry(def.textureFileName);
        ASSERT_NE(texture, nullptr) << file << " names " << def.textureFileName << ", which is not generated";
        EXPECT_FALSE(files.image(def.textureFileName).empty()) << def.textureFileName;
    }
}

TEST_F(ManifestTest, TheFolderHoldsNothingTheManifestDoesNotList) {
    // The contact sheets and the app icons are written beside the assets, for people and for a
    // home screen; the game reads neither.
    std::set<std::string> listed{"manifest.json",    "contact_sheet.png", "contact_sheet_small.png",
                                 "app_icon_192.png", "app_icon_512.png",  "app_icon_maskable_512.png",
                                 "app_icon_16.png",  "app_icon_32.png",   "app_icon_48.png",
                                 "app_icon_64.png",  "app_icon_128.png",  "app_icon_256.png"};
    for (const auto& e : files.manifest()["assets"]) {
        listed.insert(e["file"].get<std::string>());
    }
    // The iterator does not descend into subfolders, and files with other extensions are ignored.
    for (const auto& f : std::filesystem::directory_iterator(files.dir())) {
        if (!f.is_regular_file()) {
            continue;
        }
        const std::string name = f.path().filename().string();
        const std::string ext = f.path().extension().string();
        if (ext == ".png" || ext == ".mp3" || ext == ".plist" || ext == ".json") {
            EXPECT_TRUE(listed.count(name) == 1) << name << " is in the folder but not in the manifest";
        }
    }
}

} // namespace
