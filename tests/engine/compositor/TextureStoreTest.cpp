// The compositor's copies of pictures: premultiplied with rounding, and each row's clear, solid and
// soft stretches, short ones merged into soft.
#include "engine/compositor/TextureStore.hpp"

#include "CompositorTestSupport.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace compositortest;

TEST(TextureStore, FindsEachRowsStretchesMergingShortOnes) {
    std::vector<std::uint32_t> row;
    row.insert(row.end(), 20, 0u);
    row.insert(row.end(), 3, packPixel(9, 9, 9, 255));
    row.push_back(packPixel(1, 1, 1, 100));
    row.insert(row.end(), 20, packPixel(9, 9, 9, 255));
    row.insert(row.end(), 5, 0u);
    std::vector<PixelSpan> spans;
    TextureStore::findSpans(row.data(), static_cast<int>(row.size()), spans);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0].kind, PixelSpan::Kind::Clear);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[0].length, 20);
    // Three solid pixels are too short a stretch: blended with the soft one after them.
    EXPECT_EQ(spans[1].kind, PixelSpan::Kind::Soft);
    EXPECT_EQ(spans[1].start, 20);
    EXPECT_EQ(spans[1].length, 4);
    EXPECT_EQ(spans[2].kind, PixelSpan::Kind::Solid);
    EXPECT_EQ(spans[2].length, 20);
    EXPECT_EQ(spans[3].kind, PixelSpan::Kind::Soft);
    EXPECT_EQ(spans[3].start, 44);
    EXPECT_EQ(spans[3].length, 5);
}

TEST(TextureStore, PremultipliesStraightPicturesAndKeepsPremultipliedOnesAsTheyAre) {
    auto straight = textureOf(imageOf(2, 1, {packPixel(255, 128, 0, 128), packPixel(7, 7, 7, 0)}));
    const StoredTexture stored = TextureStore::store(*straight);
    // 128 * 128 / 255 = 64.25 -> 64; a clear pixel keeps no colour.
    EXPECT_EQ(stored.texel(0), packPixel(128, 64, 0, 128));
    EXPECT_EQ(stored.texel(1), 0u);
    ASSERT_EQ(stored.rowStarts.size(), 2u);
    EXPECT_EQ(stored.spansOf(0).size(), 1u);

    auto already =
        textureOf(imageOf(1, 1, {packPixel(100, 50, 0, 128)}, engine::PixelFormat::PremultipliedRgba));
    EXPECT_EQ(TextureStore::store(*already).texel(0), packPixel(100, 50, 0, 128));

    TextureStore store;
    const StoredTexture* first = store.find(*straight);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.find(*straight), first);
    EXPECT_EQ(store.size(), 1u);
    store.forget(straight->id());
    EXPECT_EQ(store.size(), 0u);
}

// A picture decoded for the compositor is drawn from the texture's own pixels, so a screen's
// pictures are in memory once; one that has to be converted first is copied, and the texture's
// own pixels stay as they were.
TEST(TextureStore, KeepsACopyOnlyOfPicturesItConverts) {
    struct Case {
        const char* name;
        engine::PixelFormat format;
        bool swapRedAndBlue;
        bool shared;
        std::uint32_t texel; ///< what packPixel(100, 50, 0, 128) is drawn as
    };
    const Case cases[] = {
        {"premultiplied RGBA", engine::PixelFormat::PremultipliedRgba, false, true,
         packPixel(100, 50, 0, 128)},
        {"premultiplied, red and blue traded", engine::PixelFormat::PremultipliedRgba, true, false,
         packPixel(0, 50, 100, 128)},
        {"straight", engine::PixelFormat::StraightRgba, false, false, packPixel(50, 25, 0, 128)},
        {"straight, red and blue traded", engine::PixelFormat::StraightRgba, true, false,
         packPixel(0, 25, 50, 128)},
    };
    for (const Case& c : cases) {
        auto texture = textureOf(imageOf(2, 1, {packPixel(100, 50, 0, 128), 0u}, c.format));
        const StoredTexture stored = TextureStore::store(*texture, c.swapRedAndBlue);
        const auto* own = reinterpret_cast<const std::uint32_t*>(texture->image().pixels.data());
        EXPECT_EQ(stored.sharesTexturePixels(), c.shared) << c.name;
        EXPECT_EQ(stored.texels == own, c.shared) << c.name;
        EXPECT_EQ(stored.converted.size(), c.shared ? 0u : 2u) << c.name;
        EXPECT_EQ(stored.texel(0), c.texel) << c.name;
        EXPECT_EQ(stored.texel(1), 0u) << c.name;
        std::uint32_t first = 0;
        std::memcpy(&first, texture->image().pixels.data(), 4);
        EXPECT_EQ(first, packPixel(100, 50, 0, 128)) << c.name << ": the texture's own pixels changed";
    }
}

} // namespace
