// Pictures whose header claims more pixels than a screen could show are refused before they are
// decoded: an asset becomes the magenta placeholder with its one "missing asset" line, an embedded
// particle picture the soft dot. The limit is four screens of area and four screen heights of side
// at the density in use: on the 768 x 1024 surface at density 1, 3,145,728 pixels and 4096 a side.
#include "engine/particles/ParticleDefinition.hpp"
#include "engine/particles/ParticleTestSupport.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using engine::Log;
using namespace particle_test;

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

/// An 8-bit RGBA PNG whose IHDR says `width` x `height` and whose image data holds `rows` rows of
/// opaque blue (all of them for a picture that decodes; a few for one that only claims a size).
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", ihdr);
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(rows) * (1 + width * 4));
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.insert(raw.end(), {0, 0, 255, 255});
        }
    }
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

/// A little-endian TIFF of one strip that claims `width` x `height` RGBA pixels and holds four.
std::vector<std::uint8_t> tiffClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = tiffBytes(2, 2, 0, 0, 255);
    // tiffBytes lays its directory after the 16 pixel bytes; ImageWidth and ImageLength are its
    // first two entries (tag, type, count, then the value at byte 8 of the entry).
    const std::size_t directory = 8 + 16;
    for (const auto& [entry, value] : {std::pair{0u, width}, std::pair{1u, height}}) {
        const std::size_t at = directory + 2 + entry * 12 + 8;
        for (std::size_t i = 0; i < 4; ++i) {
            out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    return out;
}

/// A 2 x 2 24-bit BMP: a format whose size the engine does not read before decoding.
std::vector<std::uint8_t> bmpBytes() {
    std::vector<std::uint8_t> out = {'B',  'M',  70, 0, 0, 0, 0,  0, 0, 0, 54,   0,    0, 0, // file header
                                     40,   0,    0,  0, 2, 0, 0,  0, 2, 0, 0,    0,    1, 0,
                                     24,   0,    0,  0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0,
                                     0x13, 0x0B, 0,  0, 0, 0, 0,  0, 0, 0, 0,    0};
    for (int row = 0; row < 2; ++row) {
        out.insert(out.end(), {255, 0, 0, 255, 0, 0, 0, 0});
    }
    return out;
}

std::size_t countLines(const std::string& line) {
    const std::vector<std::string> lines = Log::lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

class PictureSizeLimit : public PictureFolderTest {
protected:
    PictureSizeLimit() : PictureFolderTest("lumirelle-picture-limits") {}
};

bool isMagentaPlaceholder(const engine::Texture* texture) {
    const engine::Image placeholder = engine::TextureCache::makePlaceholderImage();
    return texture != nullptr && texture->isPlaceholder() && texture->image().width == placeholder.width &&
           texture->image().pixels == placeholder.pixels;
}

struct ClaimCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    /// Rows of image data in the file: all of them, or a few for a bare claim.
    std::uint32_t rows;
    float density;
    bool loads;
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureClaims : public PictureSizeLimit, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PictureClaims, LoadOrBecomeTheMissingAssetPlaceholder) {
    const ClaimCase& c = GetParam();
    director().setContentScaleFactor(c.density);
    const std::string name = std::string(c.name) + ".png";
    const std::vector<std::uint8_t> bytes = pngClaiming(c.width, c.height, c.rows);
    ASSERT_FALSE(bytes.empty());
    writeAsset(name, bytes);

    engine::Texture* texture = cache().addImage(name);
    ASSERT_NE(texture, nullptr);
    if (c.loads) {
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), static_cast<int>(c.width));
        EXPECT_EQ(texture->getPixelsHigh(), static_cast<int>(c.height));
        EXPECT_EQ(countLines("missing asset: " + name), 0u);
        return;
    }
    EXPECT_TRUE(isMagentaPlaceholder(texture));
    cache().removeAllTextures();
    EXPECT_TRUE(isMagentaPlaceholder(cache().addImage(name)));
    EXPECT_EQ(countLines("missing asset: " + name), 1u) << "said once, however often it is asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureClaims,
    ::testing::Values(
        // A 40 KB file's worth of claim: 900 million pixels.
        ClaimCase{"ClaimOf30000By30000", 30000, 30000, 2, 1.0f, false},
        // The tallest art there is.
        ClaimCase{"LargestArtToday", 652, 1048, 1048, 1.0f, true},
        // Exactly four screens (3,145,728 pixels) with the longest side allowed.
        ClaimCase{"FourScreensExactly", 768, 4096, 4096, 1.0f, true},
        // Sides within 4096, area 3,276,800.
        ClaimCase{"InsideBySideOverByArea", 800, 4096, 4096, 1.0f, false},
        ClaimCase{"OnePixelTooLong", 4097, 1, 1, 1.0f, false},
        // At density 3 a screen is 2304 x 3072: 28,311,552 pixels and 12288 a side for four.
        ClaimCase{"DenserScreensTakeLargerPictures", 2000, 2000, 2000, 3.0f, true},
        ClaimCase{"TheSamePictureAtDensityOne", 2000, 2000, 2000, 1.0f, false},
        ClaimCase{"LongestSideAtDensityThree", 12288, 1, 1, 3.0f, true},
        ClaimCase{"OnePixelTooLongAtDensityThree", 12289, 1, 1, 3.0f, false},
        // Density is taken no higher than 3: no setting lifts the limit without bound.
        ClaimCase{"DensityBeyondThreeCountsAsThree", 12289, 1, 1, 8.0f, false}),
    [](const ::testing::TestParamInfo<ClaimCase>& param) { return std::string(param.param.name); });

TEST_F(PictureSizeLimit, APictureWhoseSizeCannotBeReadFirstIsNotDecoded) {
    writeAsset("picture.bmp", bmpBytes());
    EXPECT_TRUE(isMagentaPlaceholder(cache().addImage("picture.bmp")));
    EXPECT_EQ(countLines("missing asset: picture.bmp"), 1u);
    const std::vector<std::uint8_t> bytes = bmpBytes();
    EXPECT_EQ(cache().addImageFromMemory("bmp in memory", bytes.data(), bytes.size()), nullptr);
}

TEST_F(PictureSizeLimit, PicturesInMemoryAreHeldToTheSameLimit) {
    const std::vector<std::uint8_t> huge = pngClaiming(30000, 30000, 2);
    EXPECT_EQ(cache().addImageFromMemory("huge", huge.data(), huge.size()), nullptr);
    EXPECT_EQ(cache().getTextureForKey("huge"), nullptr);
    engine::Image image;
    EXPECT_FALSE(engine::decodeImage(engine::testPictures(), huge.data(), huge.size(), image));
    EXPECT_TRUE(image.empty());
    const std::vector<std::uint8_t> art = pngClaiming(652, 1048, 1048);
    engine::Texture* texture = cache().addImageFromMemory("art", art.data(), art.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsHigh(), 1048);
}

TEST_F(PictureSizeLimit, EmbeddedParticlePicturesClaimingTooMuchBecomeTheSoftDot) {
    const engine::Image dot = engine::ParticleDefinition::makeSoftDot();
    int index = 0;
    for (const auto& picture : {pngClaiming(30000, 30000, 2), tiffClaiming(30000, 30000)}) {
        const std::string name = "claim" + std::to_string(index++) + ".plist";
        const std::string xml =
            plist({{"textureImageData", string(base64(compress(picture, Wrapper::Gzip)))}});
        engine::ParticleDefinition definition;
        ASSERT_TRUE(
            definition.loadFromMemory(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(), name));
        definition.loadTexture(&cache());
        ASSERT_TRUE(definition.texture);
        EXPECT_EQ(definition.texture->image().pixels, dot.pixels) << name;
        EXPECT_EQ(
            countLines("particles: the picture embedded in " + name + " does not decode; drawing soft dots"),
            1u)
            << name;
    }
    // The same TIFF at a size it can hold decodes.
    engine::ParticleDefinition small;
    const std::string xml = plist({{"textureImageData", string(base64(tiffClaiming(2, 2)))}});
    ASSERT_TRUE(
        small.loadFromMemory(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(), "small.plist"));
    small.loadTexture(&cache());
    ASSERT_TRUE(small.texture);
    EXPECT_EQ(small.texture->getPixelsWide(), 2);
}

// How much the peak memory of a child process grows while it decodes `bytes`, in KiB; -1 when the
// child did not report.
long peakGrowthWhileDecoding(const std::vector<std::uint8_t>& bytes) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        engine::Image image;
        engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), image);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        const bool written = ::write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    long growth = -1;
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) {
        growth = -1;
    }
    ::close(fds[0]);
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return growth;
}

// The claim alone must cost nothing: a decoder handed these bytes would clear 3.6 GB first.
TEST_F(PictureSizeLimit, RefusingAClaimCostsNoMemory) {
    for (const auto& [format, bytes] :
         {std::pair{"PNG", pngClaiming(30000, 30000, 2)}, std::pair{"TIFF", tiffClaiming(30000, 30000)}}) {
        const long growth = peakGrowthWhileDecoding(bytes);
        ASSERT_GE(growth, 0) << format << ": the decoding child did not report";
        EXPECT_LT(growth, 16 * 1024) << format << ": peak memory grew by " << growth << " KiB";
    }
}

/// A driver on a surface of `designSize`, or with no view at all for a zero size.
std::unique_ptr<engine::HeadlessDriver> driverOn(engine::Size designSize) {
    engine::HeadlessOptions options;
    options.designSize = designSize;
    options.createView = designSize.width > 0.0f;
    return std::make_unique<engine::HeadlessDriver>(std::move(options));
}

// Before there is a view (tools, asset checks, a host still making its window) there is no screen
// to hold a picture to: pictures larger than four screens of any one surface still decode, and only
// what no picture may claim at all is refused; a view of any size does not lift that either.
TEST(PictureSizeLimitBeyondTheScreen, WithoutAViewOnlyTheLargestClaimsAreRefused) {
    struct Case {
        const char* name;
        engine::Size view;
        std::uint32_t width, height, rows;
        bool decodes;
    };
    for (const Case& c : {
             // Refused on a 768 x 1024 view at density 1 (4,194,304 pixels, 4097 a side).
             Case{"2000 x 2000 with no view", {}, 2000, 2000, 2000, true},
             Case{"4097 x 1 with no view", {}, 4097, 1, 1, true},
             Case{"2000 x 2000 on a 768 x 1024 view", {768.0f, 1024.0f}, 2000, 2000, 2000, false},
             Case{"30000 x 30000 claimed with no view", {}, 30000, 30000, 2, false},
             Case{"30000 x 30000 claimed on a view a million points a side",
                  {1.0e6f, 1.0e6f},
                  30000,
                  30000,
                  2,
                  false},
         }) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<engine::HeadlessDriver> driver = driverOn(c.view);
        ASSERT_EQ(driver->director().getOpenGLView() != nullptr, c.view.width > 0.0f);
        const std::vector<std::uint8_t> bytes = pngClaiming(c.width, c.height, c.rows);
        ASSERT_FALSE(bytes.empty());
        engine::Image image;
        EXPECT_EQ(engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), image), c.decodes);
        EXPECT_EQ(image.width, c.decodes ? static_cast<int>(c.width) : 0);
        if (!c.decodes && c.rows < c.height) {
            const long growth = peakGrowthWhileDecoding(bytes);
            ASSERT_GE(growth, 0) << "the decoding child did not report";
            EXPECT_LT(growth, 16 * 1024) << "peak memory grew by " << growth << " KiB";
        }
    }
}

} // namespace
