// The host's own pictures (dialogs, keypad, progress dots, the house advert, words) are painted at
// the screen's density when they are made, so they stand as sharp as the game's art beside them and
// keep their size and place in points at every density.

#include "DesktopFixture.hpp"
#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "platform/desktop/host/OverlayPictures.hpp"
#include "platform/desktop/plugins/HouseAdPlugin.hpp"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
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
        {"no dots", [] { return OverlayPictures::progressDots(0, 3, 30.0f); }, 0x2f0294edb7ff3005u},
        {"two dots", [] { return OverlayPictures::progressDots(2, 3, 30.0f); }, 0x914d8e84237455a5u},
        {"digit 7", [] { return OverlayPictures::words("7", 13, 120.0f, 0xFFFFFF); }, 0x31986c38b3a1d33bu},
        {"digit 0", [] { return OverlayPictures::words("0", 13, 120.0f, 0xFFFFFF); }, 0x5824355ac674a6d7u},
        {"instruction",
         [] { return OverlayPictures::words("TAP SEVEN, THEN TWO, THEN FIVE", 6, 440.0f, 0x46285A); },
         0x12689d717b07069eu},
        {"small words", [] { return OverlayPictures::words("PLEASE ASK A GROWN-UP", 2, 90.0f, 0x222222); },
         0x5a998892544f91ddu},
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

} // namespace
