// The engine's picture codec decodes to the very pixels SDL_image did, on the game's own art, on
// the particle samples' embedded picture and on a PNG and a TIFF of every kind the tests make.
#include "engine/particles/ParticleDefinition.hpp"
#include "engine/pictures/PictureBytes.hpp"
#include "engine/pictures/PngTiffCodec.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::PixelFormat;

// Encoded picture bytes go through two decoders, SDL_image and the engine's codec, and the
// resulting RGBA images are compared byte for byte. The bytes come from files on disk, from a
// particle sample's property list or from small pictures built in memory, and expectSame() runs
// the comparison. A few PNG kinds bypass it and have only their size and first pixel's alpha
// checked. A file that can't be read comes back as an empty string, which the particle test uses
// to skip itself.
std::string readFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::string();
}

/// What the engine decoded pictures with before: SDL_image, converted to RGBA in memory order.
std::optional<engine::Image> sdlImageDecode(const std::string& bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream reads straight from the string, so bytes must outlive the load. The 1 has
    // IMG_Load_RW close the stream whether or not the load succeeds.
    SDL_Surface* loaded = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
    if (loaded == nullptr) {
        return std::nullopt;
    }
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the order in which the
    // codec's pixels are compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    engine::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(image.byteCount());
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because SDL's pitch may be wider than four bytes a pixel,
        // while firstDifference() counts on packed rows.
        std::memcpy(image.pixels.data() + image.offsetOf(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// A failed decode is recorded with the codec's own message but doesn't stop the test, since a
// function that returns a value can't use the ASSERT macros. The caller gets an image either way,
// so a second failure may follow from the comparison.
engine::Image codecDecode(const std::string& bytes) {
    engine::Image image;
    std::string error;
    EXPECT_TRUE(engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                              PixelFormat::StraightRgba, image, error))
        << error;
    return image;
}

/// The first pixel where the two differ, or "" when they are the same.
std::string firstDifference(const engine::Image& sdl, const engine::Image& ours) {
    // Sizes come first: std::mismatch walks ours for as long as sdl lasts, so a shorter buffer
    // would be read past its end.
    if (sdl.width != ours.width || sdl.height != ours.height) {
        return "sizes " + std::to_string(sdl.width) + "x" + std::to_string(sdl.height) + " and " +
               std::to_string(ours.width) + "x" + std::to_string(ours.height);
    }
    const auto mismatch = std::mismatch(sdl.pixels.begin(), sdl.pixels.end(), ours.pixels.begin());
    if (mismatch.first == sdl.pixels.end()) {
        return "";
    }
    const std::size_t at = static_cast<std::size_t>(mismatch.first - sdl.pixels.begin());
    // Rounds the byte index down to the start of its pixel. In a picture 11 wide, byte 50 gives
    // 48, which is pixel 12, printed as column 1 of row 1.
    const std::size_t pixel = at / 4 * 4;
    char text[160];
    std::snprintf(text, sizeof text, "pixel %zu,%zu: SDL_image %d %d %d %d, codec %d %d %d %d",
                  pixel / 4 % static_cast<std::size_t>(sdl.width),
                  pixel / 4 / static_cast<std::size_t>(sdl.width), sdl.pixels[pixel], sdl.pixels[pixel + 1],
                  sdl.pixels[pixel + 2], sdl.pixels[pixel + 3], ours.pixels[pixel], ours.pixels[pixel + 1],
                  ours.pixels[pixel + 2], ours.pixels[pixel + 3]);
    return text;
}

// SDL_image's PNG and TIFF support is loaded once for the whole suite and released after its last
// test.
class PictureCodecMatchesSdlImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_TIF); }
    static void TearDownTestSuite() { IMG_Quit(); }

    // The ASSERT leaves only this helper, not the calling test, so a picture SDL_image can't load
    // fails by name and the caller's loop goes on. It also guards the dereference of sdl below.
    static void expectSame(const std::string& bytes, const std::string& name) {
        const std::optional<engine::Image> sdl = sdlImageDecode(bytes);
        ASSERT_TRUE(sdl.has_value()) << name << ": SDL_image: " << IMG_GetError();
        const engine::Image ours = codecDecode(bytes);
        EXPECT_EQ(firstDifference(*sdl, ours), "") << name;
    }
};

TEST_F(PictureCodecMatchesSdlImage, OnEveryPictureTheGameGenerates) {
    const std::filesystem::path folder = std::filesystem::path(LUMI_BINARY_DIR) / "resources";
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    // With an error code a missing folder gives an empty range instead of an exception, so the
    // test reaches the skip below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") {
            pictures.push_back(entry.path());
        }
    }
    if (pictures.empty()) {
        GTEST_SKIP() << "no generated pictures in " << folder << " (build lumirelle_assets first)";
    }
    std::sort(pictures.begin(), pictures.end());
    std::uintmax_t largest = 0;
    std::filesystem::path largestPicture;
    for (const auto& path : pictures) {
        expectSame(readFile(path), path.filename().string());
        if (std::filesystem::file_size(path) > largest) {
            largest = std::filesystem::file_size(path);
            largestPicture = path;
        }
    }
    // How long each takes on the largest, for the record (not a check: machines differ).
    const std::string bytes = readFile(largestPicture);
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const auto sdl = sdlImageDecode(bytes);
    const auto t1 = Clock::now();
    const engine::Image ours = codecDecode(bytes);
    const auto t2 = Clock::now();
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("%zu pictures the same; the largest, %s (%d x %d): SDL_image %.1f ms, codec %.1f ms\n",
                pictures.size(), largestPicture.filename().c_str(), ours.width, ours.height, ms(t1 - t0),
                ms(t2 - t1));
    EXPECT_TRUE(sdl.has_value());
}

TEST_F(PictureCodecMatchesSdlImage, OnTheParticleSamplesEmbeddedPicture) {
    const std::filesystem::path sample =
        std::filesystem::path(LUMI_SHARED_DIR) / "particle-samples" / "duman-2.plist";
    const std::string text = readFile(sample);
    if (text.empty()) {
        GTEST_SKIP() << "no particle sample at " << sample;
    }
    const std::string key = "<key>textureImageData</key>";
    const std::size_t keyAt = text.find(key);
    ASSERT_NE(keyAt, std::string::npos);
    const std::size_t start = text.find("<string>", keyAt) + 8;
    const std::size_t end = text.find("</string>", start);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::ParticleDefinition::unpackImageData(std::string_view(text).substr(start, end - start),
                                                            bytes));
    // A big-endian TIFF with unassociated alpha, as the editor wrote it.
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("MM\0*", 4));
    expectSame(std::string(bytes.begin(), bytes.end()), sample.filename().string());
}

TEST_F(PictureCodecMatchesSdlImage, OnAPngOfEveryColourTypeBitDepthTransparencyAndInterlacing) {
    struct Kind {
        int colourType;
        std::vector<int> depths;
    };
    // A fixed seed gives the same pictures on each run, so a failing kind can be reproduced.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t range) {
        // The unsigned product is meant to wrap. The low eight bits are dropped because the low
        // bits of such a generator repeat after short cycles; with the largest range, 65536, the
        // result still fits in sixteen bits.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint16_t>((seed >> 8) % range);
    };
    // These are the bit depths PNG allows for its colour types: palettes stop at 8 bits, and types
    // with several samples a pixel start at 8.
    for (const Kind& kind : {Kind{0, {1, 2, 4, 8, 16}}, Kind{2, {8, 16}}, Kind{3, {1, 2, 4, 8}},
                             Kind{4, {8, 16}}, Kind{6, {8, 16}}}) {
        for (const int depth : kind.depths) {
            for (const bool interlaced : {false, true}) {
                for (const bool transparency : {false, true}) {
                    if (transparency && (kind.colourType == 4 || kind.colourType == 6)) {
                        continue; // tRNS is not allowed with an alpha channel
                    }
                    // Eleven pixels don't fill whole bytes at the low depths: a row takes 11 bits
                    // at depth 1 and 44 at depth 4, so the decoder has to cope with padding at row
                    // ends. The size is also large enough for all seven interlacing passes to hold
                    // pixels.
                    picturebytes::Png png{11, 7, depth, kind.colourType, interlaced, {}, {}, {}};
                    const std::uint32_t range = 1u << depth;
                    // Depth 1 has 2 entries, depth 2 has 4, and depths 4 and 8 both have 16.
                    // Samples are drawn below this count, so no index points past the palette.
                    const int entries = kind.colourType == 3 ? std::min(1 << depth, 16) : 0;
                    for (int i = 0; i < entries * 3; ++i) {
                        png.palette.push_back(static_cast<std::uint8_t>(next(256)));
                    }
                    for (int i = 0; i < 11 * 7 * png.samplesPerPixel(); ++i) {
                        png.samples.push_back(
                            next(kind.colourType == 3 ? static_cast<std::uint32_t>(entries) : range));
                    }
                    if (transparency && kind.colourType == 3) {
                        // Two entries clear and one partly so: a real alpha channel.
                        png.transparency = {0, 255, 0, 128};
                        // A palette may not have more alpha values than colours: at depth 1 only 0
                        // and 255 stay.
                        png.transparency.resize(std::min<std::size_t>(4, static_cast<std::size_t>(entries)));
                    } else if (transparency) {
                        // The colour of the first pixel, as 16-bit samples.
                        for (int s = 0; s < png.samplesPerPixel(); ++s) {
                            // High byte first, as PNG stores its numbers: a sample of 0x1234
                            // becomes 0x12, 0x34. Grey pictures get two bytes this way and colour
                            // ones six.
                            png.transparency.push_back(
                                static_cast<std::uint8_t>(png.samples[static_cast<std::size_t>(s)] >> 8));
                            png.transparency.push_back(
                                static_cast<std::uint8_t>(png.samples[static_cast<std::size_t>(s)] & 0xff));
                        }
                    }
                    const std::string name =
                        "colour type " + std::to_string(kind.colourType) + ", " + std::to_string(depth) +
                        " bits" + (interlaced ? ", interlaced" : "") + (transparency ? ", tRNS" : "");
                    // Where SDL_image went wrong, the codec does what the file says: SDL_image
                    // takes a grey picture with a clear grey for grey and alpha but lays it out as
                    // one sample a pixel (the colours come out as noise), and it compares a 16-bit
                    // clear colour by its low bytes with pixels cut to their high ones (so it
                    // matches nothing). The game's art has neither; both are checked with literal
                    // pixels in tests/engine/pictures.
                    const bool sdlImageWentWrong =
                        transparency && (kind.colourType == 0 || (kind.colourType == 2 && depth == 16));
                    if (sdlImageWentWrong) {
                        const engine::Image ours = codecDecode(png.bytes());
                        // The first pixel is the clear colour.
                        ASSERT_EQ(ours.pixels.size(), 11u * 7u * 4u) << name;
                        EXPECT_EQ(ours.pixels[3], 0) << name;
                        continue;
                    }
                    expectSame(png.bytes(), name);
                }
            }
        }
    }
}

TEST_F(PictureCodecMatchesSdlImage, OnATiffOfEveryKindTheEditorsWrite) {
    std::vector<std::uint8_t> pixels;
    // The cast wraps at 256, so the values start 0, 53, 106, 159, 212, 9. As 53 is odd, the sixty
    // values are all different, and a swapped channel or row shows.
    for (int i = 0; i < 5 * 3 * 4; ++i) {
        pixels.push_back(static_cast<std::uint8_t>(i * 53));
    }
    for (const int samples : {3, 4}) {
        for (const int extra : {1, 2}) {
            for (const auto compression :
                 {picturebytes::Tiff::None, picturebytes::Tiff::PackBits, picturebytes::Tiff::Deflate}) {
                for (const bool bigEndian : {false, true}) {
                    // Three-sample pictures use the first 45 values and four-sample ones all 60,
                    // so the data has the length its sample count calls for.
                    const picturebytes::Tiff tiff{
                        5,
                        3,
                        samples,
                        extra,
                        compression,
                        bigEndian,
                        std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 5 * 3 * samples)};
                    expectSame(tiff.bytes(), std::to_string(samples) + " samples, extra " +
                                                 std::to_string(extra) + ", compression " +
                                                 std::to_string(compression) + (bigEndian ? ", MM" : ", II"));
                }
            }
        }
    }
}

} // namespace
