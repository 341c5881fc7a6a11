// Damaged bytes fail with a reason and never crash, cut short anywhere or with bytes changed.
#include "PictureBytes.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <gtest/gtest.h>

namespace {

using engine::PixelFormat;

std::string sixteenBySixteen() {
    picturebytes::Png png{16, 16, 8, 6, false, {}, {}, {}};
    for (int i = 0; i < 16 * 16 * 4; ++i) {
        png.samples.push_back(static_cast<std::uint16_t>((i * 37) & 0xff));
    }
    return png.bytes();
}

bool decodes(const std::string& bytes, std::string& error) {
    engine::Image image;
    image.width = 5; // left as it was when the bytes fail
    const bool ok = engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                                  PixelFormat::StraightRgba, image, error);
    if (!ok) {
        EXPECT_EQ(image.width, 5);
        EXPECT_TRUE(image.pixels.empty());
    }
    return ok;
}

TEST(DamagedPictures, APngCutShortBeforeItsImageDataEndsFails) {
    const std::string whole = sixteenBySixteen();
    // The image data ends 12 bytes before the end: the IEND chunk is all that follows.
    const std::size_t imageDataEnd = whole.size() - 12;
    for (std::size_t length = 0; length < imageDataEnd; ++length) {
        std::string error;
        ASSERT_FALSE(decodes(whole.substr(0, length), error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
    std::string error;
    EXPECT_TRUE(decodes(whole, error)) << error;
}

TEST(DamagedPictures, APngWithAChangedByteInItsHeaderOrImageDataFails) {
    const std::string whole = sixteenBySixteen();
    // Every byte from the IHDR chunk's type to the IDAT chunk's checksum: each change breaks a
    // checksum, a length or the compressed stream.
    for (std::size_t at = 12; at < whole.size() - 12; ++at) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        std::string error;
        EXPECT_FALSE(decodes(damaged, error)) << at;
        EXPECT_FALSE(error.empty()) << at;
    }
}

TEST(DamagedPictures, ATiffCutShortOrPointingOutsideItselfFails) {
    std::vector<std::uint8_t> rgb(8 * 8 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint8_t>(i * 11);
    }
    for (const auto compression : {picturebytes::Tiff::None, picturebytes::Tiff::Deflate}) {
        SCOPED_TRACE(compression);
        const std::string whole = picturebytes::Tiff{8, 8, 3, 0, compression, false, rgb}.bytes();
        std::string error;
        ASSERT_TRUE(decodes(whole, error)) << error;
        // The directory ends with where the next one is; without those last four bytes the
        // picture is still whole (there is no next one).
        for (std::size_t length = 0; length < whole.size() - 4; ++length) {
            error.clear();
            ASSERT_FALSE(decodes(whole.substr(0, length), error)) << length;
            EXPECT_FALSE(error.empty()) << length;
        }
        // The directory's place pointing past the end.
        std::string misplaced = whole;
        misplaced[4] = '\xff';
        misplaced[5] = '\xff';
        error.clear();
        EXPECT_FALSE(decodes(misplaced, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DamagedPictures, BytesOfNoPictureFail) {
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), std::string(200, '\0'), std::string("\x89PNG\r\n\x1a\n"),
          std::string("II*\0", 4), std::string("MM\0*\0\0\0\x08\0\0", 10)}) {
        std::string error;
        EXPECT_FALSE(decodes(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    engine::Image image;
    EXPECT_FALSE(engine::PngTiffCodec().decode(nullptr, 0, PixelFormat::StraightRgba, image, error));
    EXPECT_FALSE(error.empty());
}

// Through the engine's own decode: the header's claim is checked (against a screen of 768 x 1024
// points) before the codec sees a byte.
TEST(DamagedPictures, TheEngineSaysWhyAPictureDidNotDecode) {
    engine::HeadlessOptions options;
    options.designSize = {768.0f, 1024.0f};
    engine::HeadlessDriver driver(std::move(options));
    const engine::PngTiffCodec codec;
    std::string bytes = sixteenBySixteen();
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::decodeImage(codec, picturebytes::data(bytes), bytes.size(), PixelFormat::StraightRgba,
                                    image, error));
    EXPECT_EQ(image.width, 16);
    // A claim of 100000 x 16 pixels is beyond any screen.
    bytes[16 + 1] = '\x01';
    bytes[16 + 2] = '\x86';
    bytes[16 + 3] = '\xa0';
    error.clear();
    EXPECT_FALSE(engine::decodeImage(codec, picturebytes::data(bytes), bytes.size(),
                                     PixelFormat::StraightRgba, image, error));
    EXPECT_NE(error.find("beyond what the screen could show"), std::string::npos) << error;
}

} // namespace
