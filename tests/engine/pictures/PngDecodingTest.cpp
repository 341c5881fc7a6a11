// The codec decodes every kind of PNG to the same 8-bit RGBA SDL_image made of it: palettes
// expanded, grey made RGB, 16 bits cut to their high 8, tRNS made alpha, interlacing undone.
#include "PictureBytes.hpp"
#include "engine/pictures/PngTiffCodec.hpp"

#include <gtest/gtest.h>

namespace {

using picturebytes::Png;

// One picture to encode and the pixels it has to decode to. The test turns `png` into the bytes of
// a file, decodes those bytes and compares the result with `rgba`, so a case needs no picture on
// disk.
struct PngCase {
    const char* name;
    // Its samples are listed one value each, unpacked, whatever the bit depth: "grey 1" lists
    // eight separate ones and zeros for pixels that take one bit each.
    Png png;
    // Four bytes a pixel, so width x height x 4 entries: whole vectors are compared, and a wrong
    // length fails as well as a wrong value.
    std::vector<std::uint8_t> rgba;
};

std::vector<PngCase> pngCases() {
    std::vector<PngCase> cases;
    // The second pixel is fully clear and still keeps its colour 0, 255, 16: with straight alpha
    // the colour of a clear pixel must not be blanked.
    cases.push_back({"rgba 8",
                     Png{2, 1, 8, 6, false, {}, {}, {200, 100, 50, 128, 0, 255, 16, 0}},
                     {200, 100, 50, 128, 0, 255, 16, 0}});
    cases.push_back({"rgb 8",
                     Png{2, 1, 8, 2, false, {}, {}, {200, 100, 50, 1, 2, 3}},
                     {200, 100, 50, 255, 1, 2, 3, 255}});
    // tRNS names one colour (16-bit samples even at 8 bits): that colour becomes clear.
    cases.push_back({"rgb 8 with a clear colour",
                     Png{2, 1, 8, 2, false, {}, {0, 1, 0, 2, 0, 3}, {200, 100, 50, 1, 2, 3}},
                     {200, 100, 50, 255, 1, 2, 3, 0}});
    // The low byte is dropped, not rounded: 0x00ff gives 0x00, where scaling to 255 and rounding
    // would give 1.
    cases.push_back({"rgb 16",
                     Png{2, 1, 16, 2, false, {}, {}, {0xabcd, 0x1234, 0x00ff, 0xff00, 0x8080, 0x7fff}},
                     {0xab, 0x12, 0x00, 255, 0xff, 0x80, 0x7f, 255}});
    cases.push_back(
        {"rgba 16", Png{1, 1, 16, 6, false, {}, {}, {0xc8ff, 0x6400, 0x3201, 0x80fe}}, {200, 100, 50, 128}});
    cases.push_back({"grey 1",
                     Png{8, 1, 1, 0, false, {}, {}, {1, 0, 1, 1, 0, 0, 0, 1}},
                     {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                      0,   0,   0,   255, 0, 0, 0, 255, 0,   0,   0,   255, 255, 255, 255, 255}});
    cases.push_back({"grey 2",
                     Png{4, 1, 2, 0, false, {}, {}, {0, 1, 2, 3}},
                     {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}});
    // A sample is scaled by 255 / 15 = 17, so 7 gives 119. Three samples take 12 bits, so the row
    // ends in half a byte of padding that must not shift or add a pixel.
    cases.push_back({"grey 4",
                     Png{3, 1, 4, 0, false, {}, {}, {0, 7, 15}},
                     {0, 0, 0, 255, 119, 119, 119, 255, 255, 255, 255, 255}});
    cases.push_back({"grey 8", Png{2, 1, 8, 0, false, {}, {}, {9, 240}}, {9, 9, 9, 255, 240, 240, 240, 255}});
    cases.push_back({"grey 16",
                     Png{2, 1, 16, 0, false, {}, {}, {0x1234, 0xfedc}},
                     {0x12, 0x12, 0x12, 255, 0xfe, 0xfe, 0xfe, 255}});
    // For grey, the tRNS list is a single 16-bit value, high byte first: {0, 240} is 240, which
    // the second pixel matches.
    cases.push_back({"grey 8 with a clear grey",
                     Png{2, 1, 8, 0, false, {}, {0, 240}, {9, 240}},
                     {9, 9, 9, 255, 240, 240, 240, 0}});
    // At 16 bits the clear colour is compared on all 16 bits, before they are cut to 8.
    cases.push_back({"rgb 16 with a clear colour",
                     Png{2,
                         1,
                         16,
                         2,
                         false,
                         {},
                         {0xab, 0xcd, 0x12, 0x34, 0x00, 0xff},
                         {0xabcd, 0x1234, 0x00ff, 0xabcd, 0x1234, 0x0100}},
                     {0xab, 0x12, 0x00, 0, 0xab, 0x12, 0x01, 255}});
    // Both samples come out as 0x12 but only 0x1234 equals the tRNS value, so a comparison made
    // after the cut would wrongly clear the second pixel too.
    cases.push_back({"grey 16 with a clear grey",
                     Png{2, 1, 16, 0, false, {}, {0x12, 0x34}, {0x1234, 0x1235}},
                     {0x12, 0x12, 0x12, 0, 0x12, 0x12, 0x12, 255}});
    // The clear value 1 is matched against the samples as stored, before they are scaled to 85.
    // Both pixels holding 1 lose their alpha and keep their grey.
    cases.push_back({"grey 2 with a clear grey",
                     Png{4, 1, 2, 0, false, {}, {0, 1}, {0, 1, 2, 1}},
                     {0, 0, 0, 255, 85, 85, 85, 0, 170, 170, 170, 255, 85, 85, 85, 0}});
    cases.push_back({"grey and alpha 8",
                     Png{2, 1, 8, 4, false, {}, {}, {9, 0, 240, 77}},
                     {9, 9, 9, 0, 240, 240, 240, 77}});
    cases.push_back(
        {"grey and alpha 16", Png{1, 1, 16, 4, false, {}, {}, {0x4321, 0xa0ff}}, {0x43, 0x43, 0x43, 0xa0}});
    // Four entries of three bytes: red, green, blue and (10, 20, 30). The samples of the palette
    // cases are indices into this list, so they are not scaled the way low-depth grey is.
    const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    cases.push_back({"palette 8",
                     Png{3, 1, 8, 3, false, palette, {}, {2, 0, 3}},
                     {0, 0, 255, 255, 255, 0, 0, 255, 10, 20, 30, 255}});
    cases.push_back({"palette 4",
                     Png{3, 1, 4, 3, false, palette, {}, {3, 1, 0}},
                     {10, 20, 30, 255, 0, 255, 0, 255, 255, 0, 0, 255}});
    cases.push_back({"palette 2",
                     Png{4, 1, 2, 3, false, palette, {}, {0, 1, 2, 3}},
                     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}});
    cases.push_back(
        {"palette 1", Png{2, 1, 1, 3, false, palette, {}, {1, 0}}, {0, 255, 0, 255, 255, 0, 0, 255}});
    // One entry clear and the rest opaque (SDL_image's colour key), and entries partly clear;
    // entries past the tRNS list are opaque.
    cases.push_back({"palette with one clear entry",
                     Png{3, 1, 8, 3, false, palette, {255, 0}, {0, 1, 2}},
                     {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}});
    // Index 3 lies past the three tRNS values and gets alpha 255. The 7 belongs to entry 2, which
    // no pixel here uses.
    cases.push_back({"palette with partly clear entries",
                     Png{3, 1, 8, 3, false, palette, {128, 0, 7}, {0, 1, 3}},
                     {255, 0, 0, 128, 0, 255, 0, 0, 10, 20, 30, 255}});
    return cases;
}

TEST(PngDecoding, EveryColourTypeAndBitDepthDecodesToStraightRgba) {
    const engine::PngTiffCodec codec;
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.png.bytes();
        // Declared inside the loop, so that nothing left from the case before can satisfy the
        // checks below.
        engine::Image image;
        std::string error;
        // A picture that does not decode ends the whole test, because the checks after it need its
        // pixels. A mismatch in those checks is only recorded, and the remaining cases still run.
        ASSERT_TRUE(codec.decode(picturebytes::data(bytes), bytes.size(), engine::PixelFormat::StraightRgba,
                                 image, error))
            << error;
        EXPECT_EQ(image.width, c.png.width);
        EXPECT_EQ(image.height, c.png.height);
        EXPECT_EQ(image.format, engine::PixelFormat::StraightRgba);
        EXPECT_EQ(image.pixels, c.rgba);
    }
}

// An interlaced picture's seven passes land on the right pixels: a 9 x 9 picture has pixels from
// every pass, and each pixel's value says where it is.
TEST(PngDecoding, InterlacedPicturesDecodeToTheSamePixelsAsPlainOnes) {
    Png plain{9, 9, 8, 6, false, {}, {}, {}};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Red and green reach at most 8 * 20 = 160 and alpha falls no lower than 255 - 16 =
            // 239, so no value wraps when it is cut to 8 bits.
            plain.samples.insert(plain.samples.end(),
                                 {static_cast<std::uint16_t>(x * 20), static_cast<std::uint16_t>(y * 20), 7,
                                  static_cast<std::uint16_t>(255 - x - y)});
        }
    }
    // Copied after the samples are filled in, so the two pictures differ only in the flag and one
    // set of expected values serves both.
    Png interlaced = plain;
    interlaced.interlaced = true;
    const engine::PngTiffCodec codec;
    for (const Png& png : {plain, interlaced}) {
        SCOPED_TRACE(png.interlaced ? "interlaced" : "plain");
        const std::string bytes = png.bytes();
        engine::Image image;
        std::string error;
        ASSERT_TRUE(codec.decode(picturebytes::data(bytes), bytes.size(), engine::PixelFormat::StraightRgba,
                                 image, error))
            << error;
        // Guards the fixed indices below, which would read out of bounds in a shorter picture.
        ASSERT_EQ(image.pixels.size(), 9u * 9u * 4u);
        // Pixel (x 5, y 3): from pass 6 of an interlaced picture.
        const std::size_t at = (3 * 9 + 5) * 4;
        // Red is 5 * 20, green 3 * 20, blue the constant 7 and alpha 255 - 5 - 3.
        EXPECT_EQ(image.pixels[at], 100);
        EXPECT_EQ(image.pixels[at + 1], 60);
        EXPECT_EQ(image.pixels[at + 2], 7);
        EXPECT_EQ(image.pixels[at + 3], 247);
        // The last pixel (x 8, y 8): from pass 1.
        EXPECT_EQ(image.pixels[(8 * 9 + 8) * 4], 160);
        EXPECT_EQ(image.pixels[(8 * 9 + 8) * 4 + 3], 239);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const std::size_t i = image.offsetOf(x, y);
                ASSERT_EQ(image.pixels[i], x * 20) << x << "," << y;
                ASSERT_EQ(image.pixels[i + 1], y * 20) << x << "," << y;
            }
        }
    }
}

} // namespace
