// Particle editors embed TIFFs, uncompressed or compressed, of either byte order.
#include "PictureBytes.hpp"
#include "engine/pictures/PngTiffCodec.hpp"

#include <gtest/gtest.h>

namespace {

using picturebytes::Tiff;

TEST(TiffDecoding, RgbStripsDecodeTopRowFirstWhateverTheCompressionAndByteOrder) {
    // 3 x 2: the first two bytes of a row repeat, so PackBits has a run to repeat as well as
    // literal ones.
    const std::vector<std::uint8_t> rgb = {9,   9,   9,   200, 100, 50, 0,  0,  255,
                                           255, 255, 255, 1,   2,   3,  40, 80, 120};
    const std::vector<std::uint8_t> expected = {9,   9,   9,   255, 200, 100, 50, 255, 0,  0,  255, 255,
                                                255, 255, 255, 255, 1,   2,   3,  255, 40, 80, 120, 255};
    for (const Tiff::Compression compression : {Tiff::None, Tiff::PackBits, Tiff::Deflate}) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(compression) + (bigEndian ? " MM" : " II"));
            const std::string bytes = Tiff{3, 2, 3, 0, compression, bigEndian, rgb}.bytes();
            engine::Image image;
            std::string error;
            ASSERT_TRUE(engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                                      engine::PixelFormat::StraightRgba, image, error))
                << error;
            EXPECT_EQ(image.width, 3);
            EXPECT_EQ(image.height, 2);
            EXPECT_EQ(image.pixels, expected);
        }
    }
}

// libtiff hands RGBA with its colour multiplied by alpha: pictures stored premultiplied come out
// as stored, and pictures stored straight (as the particle editors write them) come out multiplied
// too, rounded to nearest. SDL_image gave them so, and the game's effects were made looking at that.
TEST(TiffDecoding, AlphaComesOutAsLibtiffGivesIt) {
    const std::vector<std::uint8_t> rgba = {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    struct Case {
        int extraSamples;
        std::vector<std::uint8_t> expected;
    };
    for (const Case& c : {Case{1, {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0}},
                          Case{2, {100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.extraSamples);
        for (const Tiff::Compression compression : {Tiff::None, Tiff::Deflate}) {
            const std::string bytes = Tiff{3, 1, 4, c.extraSamples, compression, true, rgba}.bytes();
            engine::Image image;
            std::string error;
            ASSERT_TRUE(engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                                      engine::PixelFormat::StraightRgba, image, error))
                << error;
            EXPECT_EQ(image.pixels, c.expected);
        }
    }
}

} // namespace
