// Every picture is also drawn at density 2 for high-density screens: "name@2x.png" beside
// "name.png", twice the pixels each way, listed in the manifest, and the same drawing — brought
// back down to density 1 it matches the density-1 picture, so no twin is missing, shifted, cut
// or drawn at the wrong scale.

#include "AssetFiles.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using assets_test::AssetFiles;

/// Straight-alpha RGBA turned into premultiplied values, as the picture shows over anything: a
/// nearly clear pixel's colour counts for as little as it shows.
std::vector<int> premultiplied(const engine::Image& img) {
    std::vector<int> out(img.pixels.size());
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        const int a = img.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            out[i + c] = (img.pixels[i + c] * a + 127) / 255;
        }
        out[i + 3] = a;
    }
    return out;
}

/// Each 2 x 2 block of `twin` averaged into one pixel: what the density-2 picture looks like at
/// density 1.
std::vector<int> broughtDown(const engine::Image& twin) {
    const std::vector<int> p = premultiplied(twin);
    const int w = twin.width / 2;
    const int h = twin.height / 2;
    std::vector<int> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                const int sum = p[twin.offsetOf(2 * x, 2 * y) + c] + p[twin.offsetOf(2 * x + 1, 2 * y) + c] +
                                p[twin.offsetOf(2 * x, 2 * y + 1) + c] +
                                p[twin.offsetOf(2 * x + 1, 2 * y + 1) + c];
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    c] = (sum + 2) / 4;
            }
        }
    }
    return out;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

/// The box around what either picture draws: the empty margins many layers have (a part drawn
/// where it sits on the whole figure) would water a mean over the whole picture down.
Box drawnBox(const std::vector<int>& one, const std::vector<int>& down, int width, int height) {
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t alpha = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                          4 +
                                      3;
            if (one[alpha] != 0 || down[alpha] != 0) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

struct Likeness {
    /// Mean difference per channel over the drawn box, the twin in place.
    double meanDifference = 0.0;
    /// The same with the twin moved a point left, right, up or down: a twin drawn where it
    /// belongs matches better in place than moved.
    double bestMovedMeanDifference = 0.0;
    /// The largest difference of a channel at a pixel away from any edge.
    int worstAwayFromEdges = 0;
    int worstX = -1;
    int worstY = -1;
};

/// How far `twin` brought down to density 1 is from `picture`. A pixel is on an edge when some
/// channel of the density-1 picture changes by more than 48 levels between it and one of its
/// eight neighbours: there each density antialiases the boundary on its own pixel grid, so
/// thin lines and corners legitimately differ; everywhere else the two must agree closely.
Likeness likeness(const engine::Image& picture, const engine::Image& twin) {
    constexpr int kEdgeStep = 48;
    const std::vector<int> one = premultiplied(picture);
    const std::vector<int> down = broughtDown(twin);
    const Box box = drawnBox(one, down, picture.width, picture.height);
    auto meanMoved = [&](int dx, int dy) {
        long total = 0;
        long counted = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                const int mx = std::clamp(x + dx, 0, picture.width - 1);
                const int my = std::clamp(y + dy, 0, picture.height - 1);
                const std::size_t at = picture.offsetOf(x, y);
                const std::size_t moved = picture.offsetOf(mx, my);
                for (std::size_t c = 0; c < 4; ++c) {
                    total += std::abs(one[at + c] - down[moved + c]);
                    ++counted;
                }
            }
        }
        return counted > 0 ? static_cast<double>(total) / static_cast<double>(counted) : 0.0;
    };
    Likeness result;
    result.meanDifference = meanMoved(0, 0);
    result.bestMovedMeanDifference =
        std::min({meanMoved(-1, 0), meanMoved(1, 0), meanMoved(0, -1), meanMoved(0, 1)});
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const std::size_t at = picture.offsetOf(x, y);
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = std::clamp(x + dx, 0, picture.width - 1);
                    const int ny = std::clamp(y + dy, 0, picture.height - 1);
                    const std::size_t near = picture.offsetOf(nx, ny);
                    for (std::size_t c = 0; c < 4; ++c) {
                        edge = edge || std::abs(one[near + c] - one[at + c]) > kEdgeStep;
                    }
                }
            }
            for (std::size_t c = 0; c < 4 && !edge; ++c) {
                const int d = std::abs(one[at + c] - down[at + c]);
                if (d > result.worstAwayFromEdges) {
                    result.worstAwayFromEdges = d;
                    result.worstX = x;
                    result.worstY = y;
                }
            }
        }
    }
    return result;
}

engine::Image decoded(const AssetFiles& files, const std::string& file) {
    engine::Image img;
    const std::vector<std::uint8_t> data = files.bytes(file);
    if (data.empty() || !engine::decodeImage(engine::testPictures(), data.data(), data.size(), img)) {
        return {};
    }
    return img;
}

class DensityTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!files.manifestLoaded()) {
            GTEST_FAIL() << "no readable manifest.json in " << files.dir()
                         << " (build target lumirelle_assets)";
        }
    }
    /// The pictures as the game names them, at density 1.
    std::vector<const nlohmann::json*> designPictures() const {
        std::vector<const nlohmann::json*> out;
        for (const auto& e : files.manifest()["assets"]) {
            if (e["kind"] == "picture" && !e.contains("densityOf")) {
                out.push_back(&e);
            }
        }
        return out;
    }
    AssetFiles files;
};

TEST_F(DensityTest, EveryPictureIsListedAtBothDensitiesAndEveryTwinStandsForOne) {
    const std::vector<const nlohmann::json*> pictures = designPictures();
    ASSERT_GT(pictures.size(), 400u);
    std::set<std::string> twins;
    for (const nlohmann::json* e : pictures) {
        const std::string file = (*e)["file"];
        EXPECT_EQ((*e)["density"], 1) << file;
        EXPECT_EQ((*e)["densities"], nlohmann::json::array({1, 2})) << file;
        ASSERT_EQ(file.substr(file.size() - 4), ".png") << file;
        const std::string twinFile = file.substr(0, file.size() - 4) + "@2x.png";
        const nlohmann::json* twin = files.entry(twinFile);
        ASSERT_NE(twin, nullptr) << file << " has no " << twinFile << " in the manifest";
        twins.insert(twinFile);
        EXPECT_EQ((*twin)["kind"], "picture") << twinFile;
        EXPECT_EQ((*twin)["density"], 2) << twinFile;
        EXPECT_EQ((*twin)["densityOf"], file) << twinFile;
        EXPECT_EQ((*twin)["width"].get<int>(), 2 * (*e)["width"].get<int>()) << twinFile;
        EXPECT_EQ((*twin)["height"].get<int>(), 2 * (*e)["height"].get<int>()) << twinFile;
        EXPECT_EQ((*twin)["anchor"], (*e)["anchor"]) << twinFile;
        EXPECT_EQ((*twin)["clearBorder"], (*e)["clearBorder"]) << twinFile;
        EXPECT_EQ((*twin)["role"], (*e)["role"]) << twinFile;
        EXPECT_EQ((*twin)["section"], (*e)["section"]) << twinFile;
    }
    // No density-2 entry is left over, standing for a picture that is not there.
    std::size_t listedTwins = 0;
    for (const auto& e : files.manifest()["assets"]) {
        if (e.contains("densityOf")) {
            ++listedTwins;
            EXPECT_EQ(twins.count(e["file"].get<std::string>()), 1u) << e["file"];
        }
    }
    EXPECT_EQ(listedTwins, pictures.size());
}

TEST_F(DensityTest, TheBiggestAndSmallestPicturesHaveTwinsOfTwiceTheirDesignSize) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    const Case cases[] = {
        {"level_background@2x.png", 1536, 2048},
        {"particle_star@2x.png", 96, 96},
        {"particle_puff@2x.png", 128, 128},
        {"particle_drop@2x.png", 64, 64},
    };
    for (const Case& c : cases) {
        const engine::Image img = decoded(files, c.file);
        ASSERT_FALSE(img.empty()) << c.file << " does not decode";
        EXPECT_EQ(img.width, c.width) << c.file;
        EXPECT_EQ(img.height, c.height) << c.file;
    }
}

TEST_F(DensityTest, EveryTwinDecodesAtTwiceThePixelsAndBroughtDownIsTheSamePicture) {
    // Mean over the drawn box: antialiasing on two pixel grids alone leaves at most 2 levels (a
    // bead necklace that is all outline; flat pictures stay under 0.5), a twin at the wrong scale
    // or with a part missing is far above 6.
    constexpr double kMeanBound = 6.0;
    // A twin a point off can stay under that mean when the picture is mostly flat, but it then
    // matches better moved back than in place; in place, every twin matches at least twice as
    // well as moved a point either way.
    // Away from edges: flat fills and gradients are the same colours at both densities (at most
    // 42 levels apart, where a soft gleam fades); a quarter of the range there is a part drawn
    // differently, not sharpness.
    constexpr int kAwayFromEdgesBound = 64;
    for (const nlohmann::json* e : designPictures()) {
        const std::string file = (*e)["file"];
        const std::string twinFile = file.substr(0, file.size() - 4) + "@2x.png";
        const engine::Image picture = decoded(files, file);
        const engine::Image twin = decoded(files, twinFile);
        ASSERT_FALSE(picture.empty()) << file;
        ASSERT_FALSE(twin.empty()) << twinFile << " does not decode";
        ASSERT_EQ(twin.width, 2 * picture.width) << twinFile;
        ASSERT_EQ(twin.height, 2 * picture.height) << twinFile;
        const Likeness l = likeness(picture, twin);
        EXPECT_LE(l.meanDifference, kMeanBound) << twinFile << " brought down differs from " << file;
        EXPECT_LT(l.meanDifference, l.bestMovedMeanDifference)
            << twinFile << " brought down matches " << file << " better moved by a point than in place";
        EXPECT_LE(l.worstAwayFromEdges, kAwayFromEdgesBound)
            << twinFile << " brought down differs from " << file << " at (" << l.worstX << ", " << l.worstY
            << ") of the density-1 picture, away from any edge";
    }
}

TEST_F(DensityTest, ParticleDefinitionsNameTheDesignPictureWhoseTwinIsThere) {
    int effects = 0;
    for (const auto& e : files.manifest()["assets"]) {
        if (e["kind"] != "particles") {
            continue;
        }
        ++effects;
        const std::string texture = e["texture"];
        EXPECT_EQ(texture.find('@'), std::string::npos) << e["file"] << " names " << texture;
        const nlohmann::json* picture = files.entry(texture);
        ASSERT_NE(picture, nullptr) << texture;
        const std::string twinFile = texture.substr(0, texture.size() - 4) + "@2x.png";
        EXPECT_TRUE(std::filesystem::is_regular_file(files.dir() + "/" + twinFile)) << twinFile;
    }
    EXPECT_EQ(effects, 5);
}

} // namespace
