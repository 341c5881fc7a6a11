// Pictures are premultiplied once, when decoded for a renderer that draws premultiplied pixels, and
// turned back to straight colour when written to a file.
#include "PictureBytes.hpp"
#include "engine/backends/PixelConversion.hpp"
#include "engine/pictures/PngTiffCodec.hpp"

#include <gtest/gtest.h>

namespace {

using engine::PixelConversion;
using engine::PixelFormat;

TEST(PixelConversion, PremultiplyingRoundsToNearest) {
    struct Case {
        std::uint8_t colour, alpha, premultiplied;
    };
    // The result is colour * alpha / 255, rounded. The pair at colour 1 sits on either side of a
    // half: 128 / 255 is about 0.502 and gives 1, while 127 / 255 is about 0.498 and gives 0.
    // Cutting off the fraction would turn 254 at alpha 1 into 0 instead of 1.
    for (const Case& c : {Case{255, 255, 255}, Case{200, 255, 200}, Case{255, 0, 0}, Case{255, 128, 128},
                          Case{200, 128, 100}, Case{100, 128, 50}, Case{50, 128, 25}, Case{1, 128, 1},
                          Case{1, 127, 0}, Case{254, 1, 1}, Case{127, 2, 1}, Case{3, 85, 1}}) {
        EXPECT_EQ(PixelConversion::premultiply(c.colour, c.alpha), c.premultiplied)
            << int{c.colour} << " at " << int{c.alpha};
    }
}

TEST(PixelConversion, UnpremultiplyingRoundsToNearestAndLosesTheColourOfClearPixels) {
    struct Case {
        std::uint8_t premultiplied, alpha, colour;
    };
    // The inverse is premultiplied * 255 / alpha: 100 at 128 is 199.2 and gives 199, and 1 at 2 is
    // 127.5 and gives 128. A colour above its alpha is held at 255, as 200 at 128 would come to
    // about 398. Alpha 0 gives 0 whatever the colour, where the division has no answer.
    for (const Case& c :
         {Case{100, 128, 199}, Case{50, 128, 100}, Case{25, 128, 50}, Case{128, 128, 255},
          Case{200, 128, 255}, Case{0, 0, 0}, Case{77, 0, 0}, Case{1, 2, 128}, Case{9, 255, 9}}) {
        EXPECT_EQ(PixelConversion::unpremultiply(c.premultiplied, c.alpha), c.colour)
            << int{c.premultiplied} << " at " << int{c.alpha};
    }
}

TEST(PixelConversion, ConvertingAPictureTouchesTheColourOfTranslucentPixelsOnly) {
    engine::Image image;
    image.width = 3;
    image.height = 1;
    // One translucent, one opaque and one clear pixel, so each kind of alpha is converted in a
    // single call.
    image.pixels = {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    PixelConversion::convert(image, PixelFormat::PremultipliedRgba);
    EXPECT_EQ(image.format, PixelFormat::PremultipliedRgba);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
    // Already premultiplied: nothing happens a second time.
    PixelConversion::convert(image, PixelFormat::PremultipliedRgba);
    // A second multiplication would have made this 50. The picture's format field is what tells
    // the two states apart.
    EXPECT_EQ(image.pixels[0], 100);
    PixelConversion::convert(image, PixelFormat::StraightRgba);
    EXPECT_EQ(image.format, PixelFormat::StraightRgba);
    // The way back is not exact: 200 became 100 and returns as 199, and the clear pixel's 90s are
    // gone for good.
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{199, 100, 50, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

TEST(PictureCodecFormats, APictureDecodedPremultipliedHasItsColourMultipliedByAlphaOnce) {
    const std::string bytes =
        picturebytes::Png{3, 1, 8, 6, false, {}, {}, {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0}}
            .bytes();
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                              PixelFormat::PremultipliedRgba, image, error))
        << error;
    EXPECT_EQ(image.format, PixelFormat::PremultipliedRgba);
    // The same pixels and results as in the conversion test above; 25 instead of 50 in the second
    // place would not occur by chance but by multiplying 100 down twice.
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

TEST(PictureCodecFormats, EncodingThenDecodingGivesBackEveryPixel) {
    engine::Image image;
    image.width = 37;
    image.height = 11;
    // A small generator with a fixed seed, so the bytes are the same on every run. The unsigned
    // arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such a
    // generator repeat quickly.
    std::uint32_t seed = 99;
    for (int i = 0; i < 37 * 11 * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.pixels.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    const engine::PngTiffCodec codec;
    std::string bytes;
    std::string error;
    ASSERT_TRUE(codec.encodePng(image, bytes, error)) << error;
    // The eight bytes of the PNG signature.
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    engine::Image decoded;
    ASSERT_TRUE(
        codec.decode(picturebytes::data(bytes), bytes.size(), PixelFormat::StraightRgba, decoded, error))
        << error;
    EXPECT_EQ(decoded.width, 37);
    EXPECT_EQ(decoded.height, 11);
    // Exact equality holds because the pixels stay straight both ways; going through premultiplied
    // form would lose colour wherever alpha is low.
    EXPECT_EQ(decoded.pixels, image.pixels);
}

// A file holds straight colour: a premultiplied picture (a renderer's, say) is written as the
// straight colour it stands for.
TEST(PictureCodecFormats, APremultipliedPictureIsWrittenStraight) {
    engine::Image image;
    image.width = 2;
    image.height = 1;
    image.pixels = {100, 50, 25, 128, 10, 20, 30, 255};
    image.format = PixelFormat::PremultipliedRgba;
    const engine::PngTiffCodec codec;
    std::string bytes;
    std::string error;
    ASSERT_TRUE(codec.encodePng(image, bytes, error)) << error;
    engine::Image decoded;
    ASSERT_TRUE(
        codec.decode(picturebytes::data(bytes), bytes.size(), PixelFormat::StraightRgba, decoded, error));
    // 100 at alpha 128 is written as 199, and the opaque pixel passes unchanged.
    EXPECT_EQ(decoded.pixels, (std::vector<std::uint8_t>{199, 100, 50, 128, 10, 20, 30, 255}));
    // The picture handed in is left as it was.
    EXPECT_EQ(image.pixels[0], 100);
}

TEST(PictureCodecFormats, NothingToEncodeFailsAndSaysSo) {
    const engine::PngTiffCodec codec;
    // Filled beforehand to show that a failed encode empties the output.
    std::string bytes = "left over";
    std::string error;
    EXPECT_FALSE(codec.encodePng(engine::Image{}, bytes, error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(error.empty());
    engine::Image torn;
    torn.width = 4;
    torn.height = 4;
    // A 4 x 4 picture needs 64 bytes, so 10 do not match the size it claims and the encoder must
    // refuse it.
    torn.pixels.resize(10);
    // Cleared so that the message checked below comes from this call and not from the one before.
    error.clear();
    EXPECT_FALSE(codec.encodePng(torn, bytes, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
