// The host's own pictures (dialogs, keypad, progress dots, the house advert, words) are painted at
// the screen's density when they are made, so they stand as sharp as the game's art beside them and
// keep their size and place in points at every density.

#include "DesktopFixture.hpp"
#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/plugins/HouseAdPlugin.hpp"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Icon = OverlayPictures::Icon;

/// FNV-1a over the size and every byte of the picture.
std::uint64_t hashOf(const engine::Image& image) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    };
    for (const int side : {image.width, image.height}) {
        for (int shift = 0; shift < 32; shift += 8) {
            mix(static_cast<std::uint8_t>((static_cast<unsigned>(side) >> shift) & 0xFFu));
        }
    }
    for (const std::uint8_t byte : image.pixels) {
        mix(byte);
    }
    return hash;
}

struct Picture {
    const char* name;
    std::function<engine::Texture*()> make;
    /// The picture's hash at density 1.
    std::uint64_t hashAtOne;
};

/// Every picture the host paints, as its dialogs, keypad, advert and words ask for them. The hashes
/// are those of the pictures as they were painted before density came into it (one pixel a point):
/// at density 1 nothing may change by a byte.
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = {
        {"interstitial", [] { return OverlayPictures::houseInterstitial(768.0f, 1024.0f); },
         0x9213dd9cccb2b6bdu},
        {"banner", [] { return OverlayPictures::houseBanner(768.0f, HouseAdPlugin::kBannerHeight); },
         0xc627bb0e32edf8bbu},
        {"advert close", [] { return OverlayPictures::closeButton(150.0f); }, 0xe042322e4df1cf95u},
        {"gate close", [] { return OverlayPictures::closeButton(92.0f); }, 0x4a363df94406b34du},
        {"veil", [] { return OverlayPictures::veil(768.0f, 1024.0f); }, 0x816edd6982b32645u},
        {"gate panel", [] { return OverlayPictures::dialogPanel(720.0f, 760.0f, "FOR GROWN-UPS", ""); },
         0x870f2155edb7a5adu},
        {"rating panel",
         [] { return OverlayPictures::dialogPanel(640.0f, 640.0f, "LIKE THE GAME?", "PLEASE RATE IT"); },
         0xe84c4f048be49e45u},
        {"exit panel", [] { return OverlayPictures::dialogPanel(600.0f, 480.0f, "LEAVE THE GAME?", ""); },
         0x691faf1c347c445cu},
        {"rate button", [] { return OverlayPictures::button(460.0f, 120.0f, Icon::Star, "RATE", 0xF0A020); },
         0xfaae322e487616a6u},
        {"later button",
         [] { return OverlayPictures::button(460.0f, 120.0f, Icon::Clock, "LATER", 0x4A90D9); },
         0x74e57ae57c95c998u},
        {"no thanks button",
         [] { return OverlayPictures::button(460.0f, 120.0f, Icon::Cross, "NO THANKS", 0x8A8A9A); },
         0xbb9a5baab2a7cc57u},
        {"stay button", [] { return OverlayPictures::button(460.0f, 120.0f, Icon::Tick, "STAY", 0x3CB371); },
         0xbf87f24caa665249u},
        {"quit button pressed",
         [] {
             return OverlayPictures::button(460.0f, 120.0f, Icon::Door, "QUIT",
                                            OverlayPictures::darker(0xD9465A));
         },
         0x9ab9a2c2721b066au},
        {"plain button", [] { return OverlayPictures::button(300.0f, 90.0f, Icon::None, "OK", 0x7A4FD0); },
         0x1cd26f0f68112d70u},
        {"spinner", [] { return OverlayPictures::spinner(140.0f); }, 0x6fa5b680f359084bu},
        {"key", [] { return OverlayPictures::keypadKey(120.0f, 148.0f, 0x7A4FD0); }, 0x1176f5dcb144bbb1u},
        {"key pressed",
         [] { return OverlayPictures::keypadKey(120.0f, 148.0f, OverlayPictures::darker(0x7A4FD0)); },
         0x60adce74c85dd0e9u},
        {"answer boxes", [] { return OverlayPictures::answerBoxes(1, 2, 96.0f, 120.0f, 24.0f, 0.0f); },
         0x737a804cc7e28765u},
        {"calm clock", [] { return OverlayPictures::calmClock(260.0f); }, 0xf8fa0267ea3a2661u},
        {"digit 7", [] { return OverlayPictures::words("7", 13, 120.0f, 0xFFFFFF); }, 0x31986c38b3a1d33bu},
        {"digit 0", [] { return OverlayPictures::words("0", 13, 120.0f, 0xFFFFFF); }, 0x5824355ac674a6d7u},
        {"three clauses",
         [] { return OverlayPictures::words("TAP SEVEN, THEN TWO, THEN FIVE", 6, 440.0f, 0x46285A); },
         0x12689d717b07069eu},
        {"question", [] { return OverlayPictures::words("WHAT IS THREE TIMES SEVEN?", 6, 600.0f, 0x46285A); },
         0x63a050ceceed6896u},
        {"small words", [] { return OverlayPictures::words("PLEASE ASK A GROWN-UP", 2, 90.0f, 0x222222); },
         0x5a998892544f91ddu},
        {"answer boxes in two pairs",
         [] { return OverlayPictures::answerBoxes(2, 2, 96.0f, 116.0f, 16.0f, 88.0f); }, 0x38c57b335f8686f6u},
    };
    return all;
}

/// A bare engine whose texture cache stands at a density the test sets.
class OverlayDensity : public ::testing::Test {
protected:
    engine::HeadlessDriver driver{engine::HeadlessOptions::onSurface(kDesignSize)};

    void setDensity(float density) { driver.director().getTextureCache().setDensity(density); }
    engine::RefPtr<engine::Texture> make(const Picture& picture, float density) {
        setDensity(density);
        return engine::RefPtr<engine::Texture>(picture.make());
    }
};

TEST_F(OverlayDensity, AtDensityOneEveryPictureIsTheOneItAlwaysWas) {
    for (const Picture& picture : pictures()) {
        const engine::RefPtr<engine::Texture> texture = make(picture, 1.0f);
        ASSERT_NE(texture.get(), nullptr) << picture.name;
        const std::uint64_t hash = hashOf(texture->image());
        EXPECT_EQ(hash, picture.hashAtOne) << picture.name << ": 0x" << std::hex << hash;
        EXPECT_EQ(texture->getDensity(), 1.0f) << picture.name;
        EXPECT_EQ(texture->getContentSize().width, static_cast<float>(texture->getPixelsWide()))
            << picture.name;
        EXPECT_EQ(texture->getContentSize().height, static_cast<float>(texture->getPixelsHigh()))
            << picture.name;
    }
}

TEST_F(OverlayDensity, AtAnyDensityEachPictureHasThePixelsOfItsPointsAndKeepsItsSizeInPoints) {
    for (const float density : {2.0f, 1.5f, 1.3f}) {
        for (const Picture& picture : pictures()) {
            const engine::RefPtr<engine::Texture> plain = make(picture, 1.0f);
            const engine::RefPtr<engine::Texture> dense = make(picture, density);
            const std::string what = std::string(picture.name) + " at " + std::to_string(density);
            EXPECT_EQ(dense->getDensity(), density) << what;
            EXPECT_EQ(dense->getContentSize(), plain->getContentSize()) << what;
            // Each side is the density times the points, rounded to the nearest pixel.
            const float wide = static_cast<float>(plain->getPixelsWide()) * density;
            const float high = static_cast<float>(plain->getPixelsHigh()) * density;
            EXPECT_LE(std::abs(static_cast<float>(dense->getPixelsWide()) - wide), 0.5f) << what;
            EXPECT_LE(std::abs(static_cast<float>(dense->getPixelsHigh()) - high), 0.5f) << what;
        }
    }
}

TEST_F(OverlayDensity, SidesInPixelsForTheGatesPictures) {
    struct Case {
        const char* picture;
        float density;
        int wide, high;
    };
    const Case cases[] = {
        {"key", 2.0f, 240, 296},          {"key", 1.5f, 180, 222},          {"digit 7", 2.0f, 130, 182},
        {"digit 7", 1.5f, 98, 137},       {"answer boxes", 1.5f, 324, 180}, {"gate close", 1.3f, 120, 120},
        {"gate panel", 1.5f, 1080, 1140}, {"veil", 1.5f, 12, 12},           {"three clauses", 2.0f, 708, 324},
        {"calm clock", 2.0f, 520, 520},   {"question", 2.0f, 924, 204},
    };
    std::map<std::string, const Picture*> byName;
    for (const Picture& picture : pictures()) {
        byName[picture.name] = &picture;
    }
    for (const Case& c : cases) {
        const engine::RefPtr<engine::Texture> texture = make(*byName.at(c.picture), c.density);
        EXPECT_EQ(texture->getPixelsWide(), c.wide) << c.picture << " at " << c.density;
        EXPECT_EQ(texture->getPixelsHigh(), c.high) << c.picture << " at " << c.density;
    }
}

/// The straight-alpha pixel at (x, y).
std::uint8_t alphaAt(const engine::Image& image, int x, int y) {
    return image.pixels[image.offsetOf(x, y) + 3];
}

TEST_F(OverlayDensity, WordsAreSetInWholePixelsAtTheDensitysSize) {
    // "7" at 13 points a font pixel is 65 x 91 points. At 1.5 the picture is 98 x 137 pixels, and
    // a font pixel of 19.5 cannot be whole: it is 19, the nearest that keeps the digit inside,
    // centred, from (2, 2). Enlarging the plain picture would leave soft edges instead.
    const engine::RefPtr<engine::Texture> seven = make(pictures()[19], 1.5f);
    ASSERT_EQ(std::string(pictures()[19].name), "digit 7");
    const engine::Image& image = seven->image();
    ASSERT_EQ(image.width, 98);
    ASSERT_EQ(image.height, 137);
    EXPECT_EQ(alphaAt(image, 1, 10), 0) << "left of the top bar";
    EXPECT_EQ(alphaAt(image, 2, 10), 255) << "the top bar's first column";
    EXPECT_EQ(alphaAt(image, 96, 10), 255) << "the top bar's last column";
    EXPECT_EQ(alphaAt(image, 97, 10), 0) << "right of the top bar";
    EXPECT_EQ(alphaAt(image, 50, 1), 0) << "above the top bar";
    EXPECT_EQ(alphaAt(image, 50, 20), 255) << "the top bar's last row";
    EXPECT_EQ(alphaAt(image, 50, 21), 0) << "under the top bar, left of the stroke";
    EXPECT_EQ(alphaAt(image, 78, 30), 255) << "the stroke down the right";
    int soft = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            soft += alphaAt(image, x, y) != 0 && alphaAt(image, x, y) != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(soft, 0) << "every pixel is ink or clear";
}

TEST_F(OverlayDensity, ShapesAtDensityTwoAreTheSamePictureDrawnFiner) {
    for (const Picture& picture : pictures()) {
        const engine::RefPtr<engine::Texture> plain = make(picture, 1.0f);
        const engine::RefPtr<engine::Texture> dense = make(picture, 2.0f);
        const engine::Image& one = plain->image();
        const engine::Image& two = dense->image();
        ASSERT_EQ(two.width, one.width * 2) << picture.name;
        ASSERT_EQ(two.height, one.height * 2) << picture.name;
        // Brought down two by two, the dense picture is the plain one but for the edges, which
        // are sampled four times as finely.
        double difference = 0.0;
        int unevenBlocks = 0;
        for (int y = 0; y < one.height; ++y) {
            for (int x = 0; x < one.width; ++x) {
                bool even = true;
                for (int channel = 0; channel < 4; ++channel) {
                    int sum = 0;
                    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                        const int value = two.pixels[two.offsetOf(2 * x + dx, 2 * y + dy) +
                                                     static_cast<std::size_t>(channel)];
                        sum += value;
                        even = even &&
                               value ==
                                   two.pixels[two.offsetOf(2 * x, 2 * y) + static_cast<std::size_t>(channel)];
                    }
                    difference +=
                        std::abs(static_cast<double>(sum) / 4.0 -
                                 one.pixels[one.offsetOf(x, y) + static_cast<std::size_t>(channel)]);
                }
                unevenBlocks += even ? 0 : 1;
            }
        }
        const double pixels = static_cast<double>(one.width) * static_cast<double>(one.height);
        const std::string name = picture.name;
        // A word an odd number of pixels wide stands one pixel right of centre at density 1 (the
        // centre is rounded up and the half width down), and centred at 2: the digits are held to
        // their pixels on their own.
        if (name.rfind("digit", 0) != 0) {
            EXPECT_LT(difference / (pixels * 4.0), 4.0) << picture.name << ": levels apart on average";
        }
        // Flat colour and block text have no edges to draw finer.
        const bool flat = name == "veil" || name.rfind("digit", 0) == 0 || name == "three clauses" ||
                          name == "question" || name == "small words";
        if (!flat) {
            EXPECT_GT(unevenBlocks, 0) << picture.name << ": drawn, not enlarged, has finer edges";
        }
    }
}

} // namespace

namespace {

/// What a sprite of the gate shows: its size and place in points, and its picture's pixels.
struct Shown {
    engine::Size points;
    engine::Rect box;
    float density;
    int wide, high;
};

void collect(const engine::Node& node, const std::string& path, std::map<std::string, Shown>& out) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
        sprite != nullptr && sprite->getTexture() != nullptr) {
        const engine::Texture* texture = sprite->getTexture();
        out[path] = {sprite->getContentSize(), engine::HeadlessDriver::screenBox(sprite),
                     texture->getDensity(), texture->getPixelsWide(), texture->getPixelsHigh()};
    }
    int index = 0;
    for (const auto& child : node.getChildren()) {
        const std::string step = child->getName().empty() ? std::to_string(index) : child->getName();
        collect(*child, path + "/" + step, out);
        ++index;
    }
}

/// Every sprite of the parental gate, by its place in the tree ("parentalGate/4/gateKey7/2"), as
/// the desktop fixture's host shows it on its first frame at `density`. A fresh host opening on the
/// same frame asks the same question over the same keys, so two densities can be held side by side.
std::map<std::string, Shown> gateAt(float density) {
    FreshGame fresh;
    engine::HeadlessDriver driver{gatedOptions()};
    screenSize = kDesignSize;
    driver.director().getTextureCache().setDensity(density);
    GameHostOptions options;
    options.ads = GameHostOptions::Ads::House;
    options.picturesFolder = driver.writableDirectory() + "/Pictures";
    const auto host = std::make_unique<DesktopHost>(options);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(GameProbe::create());
    driver.runScene(scene);
    driver.director().openURL("https://lumirelle.example/apps");
    driver.step();
    std::map<std::string, Shown> sprites;
    const engine::Node* gate = driver.find("parentalGate");
    EXPECT_NE(gate, nullptr) << "no gate at " << density;
    if (gate != nullptr) {
        collect(*gate, "parentalGate", sprites);
    }
    return sprites;
}

TEST(GateAtDensity, AtDensityTwoEverySpriteHasItsSizeAndPlaceInPointsAndTwiceThePixels) {
    const std::map<std::string, Shown> plain = gateAt(1.0f);
    const std::map<std::string, Shown> dense = gateAt(2.0f);
    // The veil, the panel, the words, the dots, ten keys with their digits (each key an idle and a
    // pressed picture) and the cross's two.
    EXPECT_EQ(plain.size(), 36u);
    ASSERT_EQ(dense.size(), plain.size());
    for (const auto& [path, one] : plain) {
        ASSERT_EQ(dense.count(path), 1u) << path;
        const Shown& two = dense.at(path);
        EXPECT_EQ(two.points, one.points) << path;
        EXPECT_EQ(two.box, one.box) << path;
        EXPECT_EQ(one.density, 1.0f) << path;
        EXPECT_EQ(two.density, 2.0f) << path;
        EXPECT_EQ(two.wide, 2 * one.wide) << path;
        EXPECT_EQ(two.high, 2 * one.high) << path;
    }
}

} // namespace
