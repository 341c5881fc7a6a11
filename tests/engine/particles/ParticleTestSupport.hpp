/*
 * Builds test input in stages that nest: picture bytes from pngBytes() or tiffBytes() can go
 * through compress(), then base64(), then string(), and end up as one entry of plist(), whose text
 * a test hands to a particle definition. The builders hold no state between calls, and compress()
 * and pngBytes() report failure by returning an empty vector. PictureFolderTest covers the other
 * route, pictures loaded from disk, by running a headless driver over a temporary folder that
 * lives as long as one test.
 */
#pragma once

#include <unistd.h>
// Small builders shared by the particle tests: property-list text, base64, gzip/zlib streams and
// tiny pictures, all made in memory so the tests carry no fixture files.

#include "engine/backends/DrawQuad.hpp"
#include "engine/particles/ParticleDefinition.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace particle_test {

/// One <key> and its raw value element, e.g. {"maxParticles", "<integer>10</integer>"}.
using Entry = std::pair<std::string, std::string>;

// Keys and values are pasted in order with no XML escaping and no check for duplicates, so each
// value must already be a complete element, such as the result of real(), integer() or string().
inline std::string plist(const std::vector<Entry>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        xml += "\t<key>" + key + "</key>\n\t" + value + "\n";
    }
    xml += "</dict>\n</plist>\n";
    return xml;
}

// std::to_string prints six decimals, so 0.25 becomes 0.250000 and anything under half a millionth
// becomes zero.
inline std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}
inline std::string integer(long v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}
// The text is not escaped. Base64 output is fine here because its alphabet has no XML special
// characters.
inline std::string string(const std::string& s) {
    return "<string>" + s + "</string>";
}

inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    // Each group of three bytes forms 24 bits, cut into four 6-bit digits: 77, 97, 110 give 19,
    // 22, 5, 46, which is "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // One byte left fills two digits, the second padded with four zero bits: 77 gives 19 and 16,
    // so "TQ==". With nothing left over neither branch runs, and empty input gives an empty
    // string.
    if (i + 1 == bytes.size()) {
        const std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left fill three digits, the last padded with two zero bits: 77, 97 give 19,
        // 22, 4, so "TWE=".
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

enum class Wrapper { Gzip, Zlib };

inline std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes, Wrapper wrapper) {
    z_stream stream{};
    // In zlib, 15 selects the largest window with a zlib header, and adding 16 asks for a gzip
    // header and trailer instead.
    const int windowBits = wrapper == Wrapper::Gzip ? 15 + 16 : 15;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // Sized for the worst case so that the single deflate() call below can finish. deflateBound()
    // comes after deflateInit2() because the bound depends on the stream's settings.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 64);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Only Z_STREAM_END means the whole stream, trailer included, was written; any other result
    // yields an empty vector rather than a truncated stream.
    return result == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

/// A solid picture of `width` x `height` as PNG file bytes (written through the engine).
inline std::vector<std::uint8_t> pngBytes(int width, int height, std::uint8_t r, std::uint8_t g,
                                          std::uint8_t b) {
    engine::Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b, 255});
    }
    // The process id keeps test processes running side by side from sharing a file; size and
    // colour tell pictures apart within one process.
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumirelle-particles-" + std::to_string(::getpid()) + "-" + std::to_string(width) +
                       "x" + std::to_string(height) + "-" + std::to_string(r) + "-" + std::to_string(g) +
                       "-" + std::to_string(b) + ".png");
    if (!engine::writePng(engine::testPictures(), image, path.string())) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

/// A minimal uncompressed little-endian RGBA TIFF, as editors embed them.
inline std::vector<std::uint8_t> tiffBytes(int width, int height, std::uint8_t r, std::uint8_t g,
                                           std::uint8_t b) {
    // The layout is header, pixels, directory, then the BitsPerSample values. For 2 x 2 the pixels
    // fill bytes 8 to 23, the directory starts at 24 and the bit depths at 162, 170 bytes in all.
    // tiffClaiming() patches the size by position, so it depends on this order and on width and
    // height being the first two entries.
    std::vector<std::uint8_t> out;
    const auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(width * height * 4);
    const std::uint32_t pixelOffset = 8;
    const std::uint32_t ifdOffset = pixelOffset + pixelBytes;
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(ifdOffset);
    for (int i = 0; i < width * height; ++i) {
        out.insert(out.end(), {r, g, b, 255});
    }
    struct Tag {
        std::uint16_t id, type;
        std::uint32_t count, value;
    };
    // The directory takes a 2-byte count, eleven 12-byte entries and a 4-byte link to the next
    // one. Adding a tag means changing the 11 here and in the count written below.
    const std::uint32_t bitsOffset = ifdOffset + 2 + 11 * 12 + 4;
    // TIFF wants entries in ascending order of tag number.
    const Tag tags[] = {
        {256, 4, 1, static_cast<std::uint32_t>(width)},  // ImageWidth
        {257, 4, 1, static_cast<std::uint32_t>(height)}, // ImageLength
        {258, 3, 4, bitsOffset},                         // BitsPerSample 8,8,8,8
        {259, 3, 1, 1},                                  // Compression: none
        {262, 3, 1, 2},                                  // Photometric: RGB
        {273, 4, 1, pixelOffset},                        // StripOffsets
        {277, 3, 1, 4},                                  // SamplesPerPixel
        {278, 4, 1, static_cast<std::uint32_t>(height)}, // RowsPerStrip
        {279, 4, 1, pixelBytes},                         // StripByteCounts
        {284, 3, 1, 1},                                  // PlanarConfiguration: chunky
        {338, 3, 1, 2},                                  // ExtraSamples: straight alpha
    };
    u16(11);
    for (const Tag& tag : tags) {
        u16(tag.id);
        u16(tag.type);
        u32(tag.count);
        // A lone 16-bit value sits in the first half of the 4-byte field, with padding after it.
        // Four of them need 8 bytes, so BitsPerSample stores an offset instead.
        if (tag.type == 3 && tag.count == 1) {
            u16(tag.value);
            u16(0);
        } else {
            u32(tag.value);
        }
    }
    // A zero link ends the chain of directories.
    u32(0);
    for (int i = 0; i < 4; ++i) {
        u16(8);
    }
    return out;
}

/// Keeps an autoreleased object alive for the test's scope.
template <class T> engine::RefPtr<T> keep(T* object) {
    return engine::RefPtr<T>(object);
}

/// The middle of a drawn quad, in design points.
inline engine::Vec2 quadCentre(const engine::DrawQuad& quad) {
    // The middle is taken in the quad's own space, (5, 5) for a 10 x 10 quad, and then
    // transformed, so it holds for rotated and scaled quads too.
    return quad.transform.apply({quad.size.width * 0.5f, quad.size.height * 0.5f});
}

/// A plain gravity emitter: 60 per second, two-second lives, no motion, white, 10 points.
inline engine::ParticleDefinition stillEmitter() {
    engine::ParticleDefinition d;
    // No rate is set directly: 120 particles over a two-second life make the 60 per second, so
    // changing either number shifts it.
    d.maxParticles = 120;
    d.particleLifespan = 2.0f;
    d.startParticleSize = 10.0f;
    d.finishParticleSize = 10.0f;
    d.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    d.finishColor = {1.0f, 1.0f, 1.0f, 1.0f};
    return d;
}

/// The fixture of a test that loads pictures through a headless driver from a folder of its own,
/// named after `folderPrefix` and the test. placeAssets() writes what must be there before the
/// driver starts; the log starts empty.
class PictureFolderTest : public ::testing::Test {
protected:
    explicit PictureFolderTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        // A parameterised test's name contains a slash, so this path can be several folders deep,
        // which is why create_directories() is used.
        root_ = std::filesystem::temp_directory_path() /
                (folderPrefix_ + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // Overrides can call writeAsset() here because the folder exists, but not cache() or
        // director(), since driver_ is still null.
        placeAssets();
        engine::HeadlessOptions options;
        options.designSize = {768.0f, 1024.0f};
        options.assetRoot = root_.string();
        driver_ = std::make_unique<engine::HeadlessDriver>(std::move(options));
        // Cleared last, so lines logged while the driver starts do not count towards what a test
        // looks for.
        engine::Log::clear();
    }
    void TearDown() override {
        // The driver goes first, while its asset root still exists.
        driver_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    virtual void placeAssets() {}

    /// Writes `bytes` as the asset `name` (a path under the folder, whose folders must exist).
    void writeAsset(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of this statement, so the file is fully flushed
        // before a test asks the cache for it.
        std::ofstream(root_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Both accessors dereference driver_, so they are valid only between the end of SetUp() and
    // TearDown().
    engine::TextureCache& cache() { return driver_->director().getTextureCache(); }
    engine::Director& director() { return driver_->director(); }

    std::filesystem::path root_;
    std::unique_ptr<engine::HeadlessDriver> driver_;

private:
    std::string folderPrefix_;
};

} // namespace particle_test
