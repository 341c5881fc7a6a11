// The PNG checker the crash and full-disk tests trust: a whole picture passes, and every way a
// crash or a full disk can spoil one (cut anywhere, a byte changed, bytes after the end, a header
// that does not match the data) fails, with words that say what.

#include "fakes/WholePng.hpp"

#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <zlib.h>

namespace {

/// A 40 x 30 picture of a gradient with some noise, as the game's encoder writes it.
std::string wholePicture() {
    engine::Image image;
    image.width = 40;
    image.height = 30;
    image.pixels.resize(40 * 30 * 4);
    // The fixed seed gives the same picture on every run, so the offsets the cases below spoil
    // hold the same bytes each time. The noise keeps the rows from compressing to almost nothing.
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // The gradient reaches at most 39 * 6 = 234 and the top four bits of the seed add at most
        // 15, so the sum of 249 still fits a byte.
        image.pixels[i] = static_cast<std::uint8_t>((i / 4) % 40 * 6 + (seed >> 28));
    }
    std::string bytes;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string cannot do.
    EXPECT_TRUE(engine::encodePng(engine::testPictures(), image, bytes));
    return bytes;
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 41 becomes 00 00 00 29
// in hex. The string is not grown, so at + 3 must lie inside it.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    }
}

/// Puts right the CRC of the chunk whose type starts at `typeAt`, so only the change made shows.
void fixCrc(std::string& bytes, std::size_t typeAt) {
    // The chunk's length stands in the four bytes before its type. Each goes through unsigned char
    // first, since a plain char of 0x80 or more could be negative and would spread ones over the
    // higher bits.
    const std::uint32_t length =
        (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[typeAt - 4])) << 24) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[typeAt - 3])) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[typeAt - 2])) << 8) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[typeAt - 1]));
    // A PNG CRC covers the type and the data but not the length. For IHDR, with its type at 12 and
    // 13 bytes of data, that is 17 bytes from 12 on, and the CRC is written at 12 + 4 + 13 = 29.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + typeAt), static_cast<uInt>(length + 4)));
    putBigEndian(bytes, typeAt + 4 + length, crc);
}

// One way to spoil a picture: spoil edits the encoded bytes in place, and the name becomes part of
// the test's name, so it must be unique and made of letters and digits.
struct Spoiling {
    const char* name;
    std::function<void(std::string&)> spoil;
    /// Words the problem must hold.
    const char* said;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Spoiling; otherwise a failure shows the parameter as raw bytes.
void PrintTo(const Spoiling& c, std::ostream* os) {
    *os << c.name;
}

class SpoiledPicture : public ::testing::TestWithParam<Spoiling> {};

TEST(WholePngCheck, TheEncodersPictureIsWhole) {
    const std::string bytes = wholePicture();
    // Stops here if the encoder gave next to nothing, before the checker is asked.
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(WholePng::problem(bytes), "");
}

TEST(WholePngCheck, EveryCutOfThePictureFails) {
    const std::string bytes = wholePicture();
    // Runs from the empty string to one byte short; the full length is left out because that
    // picture is whole.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(WholePng::problem(bytes.substr(0, length)), "") << "cut to " << length << " bytes";
    }
}

// Looking for the words, not just for any problem, shows that the checker failed for the reason
// the case sets up. An empty problem fails too.
TEST_P(SpoiledPicture, Fails) {
    std::string bytes = wholePicture();
    GetParam().spoil(bytes);
    const std::string problem = WholePng::problem(bytes);
    EXPECT_NE(problem.find(GetParam().said), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SpoiledPicture,
    ::testing::Values(Spoiling{"AByteOfTheDataChanged",
                               [](std::string& b) {
                                   // Steps over the four letters of the type to the first data
                                   // byte. The XOR with a mask that is not zero is sure to change
                                   // the byte, while the stored CRC stays as it was.
                                   const std::size_t data = b.find("IDAT") + 4;
                                   b[data + 10] = static_cast<char>(b[data + 10] ^ 0x5a);
                               },
                               "wrong CRC"},
                      Spoiling{"AByteOfTheDataChangedAndItsCrcPutRight",
                               [](std::string& b) {
                                   const std::size_t type = b.find("IDAT");
                                   // With the CRC made to match again, the change gets past that
                                   // check and has to be caught when the data is decompressed.
                                   b[type + 4 + 20] = static_cast<char>(b[type + 4 + 20] ^ 0x5a);
                                   fixCrc(b, type);
                               },
                               "inflate"},
                      Spoiling{"AWiderHeaderThanTheData",
                               [](std::string& b) {
                                   const std::size_t type = b.find("IHDR");
                                   // The width is the first field of IHDR. Rows packed for 40
                                   // pixels hold too little data for 30 rows of 41.
                                   putBigEndian(b, type + 4, 41);
                                   fixCrc(b, type);
                               },
                               "inflate"},
                      Spoiling{"BytesAfterTheEnd", [](std::string& b) { b += "more"; }, "after IEND"},
                      Spoiling{"NoSignature", [](std::string& b) { b[1] = 'Q'; }, "signature"},
                      Spoiling{"ZeroWide",
                               [](std::string& b) {
                                   const std::size_t type = b.find("IHDR");
                                   // The CRC is put right after this as well, so the zero width
                                   // itself is what gets reported.
                                   putBigEndian(b, type + 4, 0);
                                   fixCrc(b, type);
                               },
                               "size"},
                      Spoiling{"AColourTypePngHasNot",
                               [](std::string& b) {
                                   const std::size_t type = b.find("IHDR");
                                   // Width and height take eight bytes and the bit depth one,
                                   // which puts the colour type at offset 9. PNG defines 0, 2, 3,
                                   // 4 and 6, so 5 is not valid.
                                   b[type + 4 + 9] = 5;
                                   fixCrc(b, type);
                               },
                               "colour type"}),
    [](const ::testing::TestParamInfo<Spoiling>& param) { return std::string(param.param.name); });

} // namespace
