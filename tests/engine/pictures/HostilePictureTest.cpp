// Pictures that lie: a TIFF that gives its size twice (libtiff believes the first), one whose
// directory claims more pixels than its strips hold, a PNG with a second IHDR, and density-2
// twins that are not twice their plain picture. Each is drawn as the placeholder or as the plain
// picture scaled, said once in the log, and costs little more memory than a clean picture.
#include "PictureBytes.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using engine::DecodeLimit;
using engine::PixelFormat;
using picturebytes::Tiff;

/// One RGBA pixel whose directory gives ImageWidth and ImageLength first as LONG 8192, then
/// again as SHORT 1.
std::string repeatingTagTiff() {
    Tiff tiff;
    tiff.samplesPerPixel = 4;
    tiff.pixels = {200, 40, 40, 255};
    return tiff.bytesWith({{256, 4, 1, 8192}, {257, 4, 1, 8192}}, 3);
}

/// A directory that says 2048 x 1024 RGBA, uncompressed, over one strip of 16 bytes.
std::string tiffShortOfItsStrips() {
    Tiff tiff;
    tiff.width = 2048;
    tiff.height = 1024;
    tiff.samplesPerPixel = 4;
    tiff.pixels.assign(16, 90);
    return tiff.bytes();
}

std::string ihdr(std::uint32_t width, std::uint32_t height) {
    std::string body;
    picturebytes::putBig32(body, width);
    picturebytes::putBig32(body, height);
    body += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    return body;
}

/// A 1 x 1 PNG with a second IHDR of `width` x `height`, before its image data or after it.
std::string pngWithRepeatedIhdr(std::uint32_t width, std::uint32_t height, bool beforeImageData) {
    std::string out = "\x89PNG\r\n\x1a\n";
    picturebytes::pngChunk(out, "IHDR", ihdr(1, 1));
    if (beforeImageData) {
        picturebytes::pngChunk(out, "IHDR", ihdr(width, height));
    }
    picturebytes::pngChunk(out, "IDAT", picturebytes::zlibCompress(std::string("\x00\x10\x20\x30\xff", 5)));
    if (!beforeImageData) {
        picturebytes::pngChunk(out, "IHDR", ihdr(width, height));
    }
    picturebytes::pngChunk(out, "IEND", "");
    return out;
}

/// A PNG whose IHDR claims `width` x `height` over the image data of one pixel.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string out = "\x89PNG\r\n\x1a\n";
    picturebytes::pngChunk(out, "IHDR", ihdr(width, height));
    picturebytes::pngChunk(out, "IDAT", picturebytes::zlibCompress(std::string("\x00\x10\x20\x30\xff", 5)));
    picturebytes::pngChunk(out, "IEND", "");
    return out;
}

/// A PNG of `width` x `height` of one colour.
std::string plainPng(int width, int height, std::vector<std::uint16_t> rgba) {
    picturebytes::Png png{width, height, 8, 6, false, {}, {}, {}};
    for (int i = 0; i < width * height; ++i) {
        png.samples.insert(png.samples.end(), rgba.begin(), rgba.end());
    }
    return png.bytes();
}

const std::vector<std::uint16_t> kPlainColour = {10, 20, 30, 255};
const std::vector<std::uint16_t> kTwinColour = {250, 200, 0, 255};

/// A folder of pictures written by the test, removed afterwards.
class PictureFolder {
public:
    explicit PictureFolder(const std::vector<std::pair<std::string, std::string>>& files)
        : root_(std::filesystem::temp_directory_path() /
                ("lumirelle-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::create_directories(root_);
        for (const auto& [name, bytes] : files) {
            std::ofstream(root_ / name, std::ios::binary) << bytes;
        }
    }
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    engine::HeadlessOptions options() const {
        engine::HeadlessOptions options;
        options.designSize = {768.0f, 1024.0f};
        options.assetRoot = root_.string();
        return options;
    }

private:
    static int& counter() {
        static int next = 0;
        return next;
    }
    std::filesystem::path root_;
};

std::size_t countLines(const std::string& line) {
    const std::vector<std::string> lines = engine::Log::lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::uint32_t firstPixel(const engine::Texture* texture) {
    const std::vector<std::uint8_t>& pixels = texture->image().pixels;
    return pixels.size() < 4 ? 0u
                             : (std::uint32_t{pixels[0]} << 24) | (std::uint32_t{pixels[1]} << 16) |
                                   (std::uint32_t{pixels[2]} << 8) | pixels[3];
}

enum class Outcome { Placeholder, PlainScaled };

struct HostileCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    float density;
    const char* asked;
    Outcome outcome;
    /// The one line the log says about it.
    const char* logLine;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HostileCase> hostileCases() {
    const std::string plain = plainPng(24, 32, kPlainColour);
    return {
        {"RepeatingTagTiff",
         {{"splash.png", repeatingTagTiff()}},
         1.0f,
         "splash.png",
         Outcome::Placeholder,
         "missing asset: splash.png"},
        {"TiffShortOfItsStrips",
         {{"strips.png", tiffShortOfItsStrips()}},
         1.0f,
         "strips.png",
         Outcome::Placeholder,
         "missing asset: strips.png"},
        {"PngWithRepeatedIhdr",
         {{"twice.png", pngWithRepeatedIhdr(8192, 8192, true)}},
         1.0f,
         "twice.png",
         Outcome::Placeholder,
         "missing asset: twice.png"},
        {"TwinOfTheWrongSize",
         {{"card.png", plain}, {"card@2x.png", plainPng(10, 10, kTwinColour)}},
         2.0f,
         "card.png",
         Outcome::PlainScaled,
         "picture card@2x.png is 10 x 10, not twice card.png (24 x 32): drawing card.png scaled"},
        {"TwinOfAnotherAspect",
         {{"card.png", plain}, {"card@2x.png", plainPng(48, 48, kTwinColour)}},
         2.0f,
         "card.png",
         Outcome::PlainScaled,
         "picture card@2x.png is 48 x 48, not twice card.png (24 x 32): drawing card.png scaled"},
    };
}

class HostilePictures : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePictures, AreDrawnAsThePlaceholderOrThePlainPictureScaledAndSaidOnce) {
    const HostileCase& c = GetParam();
    PictureFolder folder(c.files);
    engine::HeadlessDriver driver(folder.options());
    engine::TextureCache& cache = driver.director().getTextureCache();
    cache.setDensity(c.density);
    engine::Log::clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first asked for" : "asked for again");
        const engine::Texture* texture = cache.addImage(c.asked);
        ASSERT_NE(texture, nullptr);
        if (c.outcome == Outcome::Placeholder) {
            EXPECT_TRUE(texture->isPlaceholder());
            EXPECT_EQ(texture->image().pixels, engine::TextureCache::makePlaceholderImage().pixels);
        } else {
            // The 24 x 32 plain picture at two pixels a point, in its own colour.
            EXPECT_FALSE(texture->isPlaceholder());
            EXPECT_EQ(texture->getPixelsWide(), 48);
            EXPECT_EQ(texture->getPixelsHigh(), 64);
            EXPECT_EQ(texture->getContentSize().width, 24.0f);
            EXPECT_EQ(texture->getContentSize().height, 32.0f);
            EXPECT_EQ(firstPixel(texture), 0x0a141effu);
        }
        cache.removeAllTextures();
    }
    EXPECT_EQ(countLines(c.logLine), 1u);
    EXPECT_EQ(engine::Log::lines().size(), 1u) << "nothing else is said about it";
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePictures, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& param) {
                             return std::string(param.param.name);
                         });

// The peak resident memory, in KiB, of a process that starts a headless engine on `files` at
// `density` and loads `asked`; -1 when it could not be measured. A process is forked to measure,
// and forks the one that loads: its getrusage(RUSAGE_CHILDREN) is then that one's peak alone.
long peakOfALoad(const std::vector<std::pair<std::string, std::string>>& files, float density,
                 const std::string& asked) {
    PictureFolder folder(files);
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t measurer = ::fork();
    if (measurer == 0) {
        ::close(fds[0]);
        const pid_t loader = ::fork();
        if (loader == 0) {
            engine::HeadlessDriver driver(folder.options());
            driver.director().getTextureCache().setDensity(density);
            const bool loaded = driver.director().getTextureCache().addImage(asked) != nullptr;
            ::_exit(loaded ? 0 : 1);
        }
        int status = 0;
        const bool finished = loader > 0 && ::waitpid(loader, &status, 0) == loader && WIFEXITED(status) &&
                              WEXITSTATUS(status) == 0;
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const long peak = finished ? usage.ru_maxrss : -1;
        const bool written = ::write(fds[1], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    long peak = -1;
    if (measurer < 0 || ::read(fds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) {
        peak = -1;
    }
    ::close(fds[0]);
    if (measurer > 0) {
        int status = 0;
        ::waitpid(measurer, &status, 0);
    }
    return peak;
}

TEST(HostilePictureMemory, EachCostsLessThan64MiBAboveACleanPicture) {
    // The clean run loads a good 24 x 32 picture (and its 48 x 64 twin at density 2) the same way.
    const std::vector<std::pair<std::string, std::string>> clean = {
        {"card.png", plainPng(24, 32, kPlainColour)}, {"card@2x.png", plainPng(48, 64, kTwinColour)}};
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        const long baseline = peakOfALoad(clean, c.density, "card.png");
        const long hostile = peakOfALoad(c.files, c.density, c.asked);
        ASSERT_GT(baseline, 0) << "the clean load was not measured";
        ASSERT_GT(hostile, 0) << "the hostile load was not measured";
        EXPECT_LT(hostile - baseline, 64 * 1024)
            << "peak " << hostile << " KiB against " << baseline << " KiB for a clean picture";
    }
}

TEST(TwinSizes, ATwinWithinAPixelOfTwiceThePlainPictureIsDrawnAndOneFartherIsNot) {
    struct Case {
        int twinWidth, twinHeight;
        bool taken;
    };
    // The plain picture is 25 x 33: twice is 50 x 66.
    for (const Case& c : {Case{50, 66, true}, Case{49, 65, true}, Case{51, 67, true}, Case{52, 66, false},
                          Case{50, 64, false}, Case{100, 132, false}, Case{25, 33, false}}) {
        SCOPED_TRACE(std::to_string(c.twinWidth) + " x " + std::to_string(c.twinHeight));
        PictureFolder folder({{"card.png", plainPng(25, 33, kPlainColour)},
                              {"card@2x.png", plainPng(c.twinWidth, c.twinHeight, kTwinColour)}});
        engine::HeadlessDriver driver(folder.options());
        engine::TextureCache& cache = driver.director().getTextureCache();
        cache.setDensity(2.0f);
        engine::Log::clear();
        const engine::Texture* texture = cache.addImage("card.png");
        EXPECT_FALSE(texture->isPlaceholder());
        if (c.taken) {
            EXPECT_EQ(texture->getPixelsWide(), c.twinWidth);
            EXPECT_EQ(firstPixel(texture), 0xfac800ffu);
            EXPECT_TRUE(engine::Log::lines().empty());
        } else {
            EXPECT_EQ(texture->getPixelsWide(), 50);
            EXPECT_EQ(texture->getPixelsHigh(), 66);
            EXPECT_EQ(firstPixel(texture), 0x0a141effu);
            EXPECT_EQ(engine::Log::lines().size(), 1u);
        }
    }
}

// A TIFF's tags of size and layout given again as the very same entry, its other tags given twice,
// and a PNG's IHDR after the image data (which no decoder reads) change nothing; a tag of size or
// layout given again in any other way, and a second IHDR before the image data, are refused
// before decoding.
TEST(RepeatedHeaders, ThoseThatCouldClaimAnotherSizeAreRefused) {
    engine::HeadlessOptions options;
    options.designSize = {768.0f, 1024.0f};
    engine::HeadlessDriver driver(std::move(options));
    const engine::PngTiffCodec codec;
    const auto tiffWith = [](const std::vector<Tiff::Entry>& leading) {
        Tiff tiff;
        tiff.width = 2;
        tiff.height = 2;
        tiff.samplesPerPixel = 4;
        tiff.pixels.assign(16, 77);
        return tiff.bytesWith(leading, 4);
    };
    struct Case {
        const char* what;
        std::string bytes;
        int decodedWidth; ///< 0: refused
    };
    for (const Case& c : {
             Case{"a TIFF giving its width twice alike", tiffWith({{256, 4, 1, 2}}), 2},
             Case{"a TIFF giving its width as 1 first", tiffWith({{256, 4, 1, 1}}), 0},
             Case{"a TIFF giving its length as 8192 first", tiffWith({{257, 4, 1, 8192}}), 0},
             Case{"a TIFF giving its width as a short, then alike as a long", tiffWith({{256, 3, 1, 2}}), 0},
             Case{"a TIFF giving its strip's length twice", tiffWith({{279, 4, 1, 4}}), 0},
             Case{"a TIFF giving its samples a pixel twice", tiffWith({{277, 3, 1, 3}}), 0},
             Case{"a TIFF naming its software twice",
                  tiffWith({{305, 2, 4, 0x00636261}, {305, 2, 4, 0x00666564}}), 2},
             Case{"the repeating-tag TIFF", repeatingTagTiff(), 0},
             Case{"a PNG with a second IHDR before its image data", pngWithRepeatedIhdr(1, 2, true), 0},
             Case{"a PNG with the same IHDR again", pngWithRepeatedIhdr(1, 1, true), 0},
             Case{"a PNG with a second IHDR after its image data", pngWithRepeatedIhdr(8192, 8192, false), 1},
         }) {
        SCOPED_TRACE(c.what);
        engine::Image image;
        std::string error;
        const bool decoded = engine::decodeImage(codec, picturebytes::data(c.bytes), c.bytes.size(),
                                                 PixelFormat::StraightRgba, image, error);
        EXPECT_EQ(decoded, c.decodedWidth > 0) << error;
        EXPECT_EQ(image.width, c.decodedWidth);
        if (!decoded) {
            EXPECT_EQ(error, "not a PNG or TIFF whose size can be read");
        }
    }
}

// How much the peak memory of a child process grows while the codec decodes `bytes` within
// `limit`, in KiB; -1 when the child did not report. The reason it fails is handed back too.
long growthWhileDecoding(const std::string& bytes, const DecodeLimit& limit, std::string& error) {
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
        std::string why;
        const bool decoded = engine::PngTiffCodec().decode(picturebytes::data(bytes), bytes.size(),
                                                           PixelFormat::StraightRgba, limit, image, why);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        char report[256] = {};
        std::snprintf(report, sizeof report, "%s", decoded ? "decoded" : why.c_str());
        const bool written = ::write(fds[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth) &&
                             ::write(fds[1], report, sizeof report) == static_cast<ssize_t>(sizeof report);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    long growth = -1;
    char report[256] = {};
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth) ||
        ::read(fds[0], report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
        growth = -1;
    }
    ::close(fds[0]);
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    report[sizeof report - 1] = '\0';
    error = report;
    return growth;
}

// Whatever a header reader made of the bytes, the codec holds the size its own library reads to
// the limit it is handed, and a TIFF's strips to the pixels they are said to hold, before it sets
// the picture's memory aside.
TEST(DecodeLimits, TheCodecRefusesWhatItsLibraryReadsAsLargerBeforeItAllocates) {
    // Four screens of 768 x 1024 at density 1.
    const DecodeLimit screens(4096, 3145728);
    struct Case {
        const char* what;
        std::string bytes;
        DecodeLimit limit;
        const char* error;
    };
    for (const Case& c : {
             Case{"the repeating-tag TIFF", repeatingTagTiff(), screens,
                  "a picture of 8192 x 8192 is more than it may be decoded at"},
             Case{"the repeating-tag TIFF within the codec's own limit", repeatingTagTiff(),
                  DecodeLimit::codecs(), "the TIFF's strips hold 4 bytes of the 268435456 its pixels need"},
             Case{"a TIFF short of its strips", tiffShortOfItsStrips(), screens,
                  // libtiff takes 16 bytes for a strip of 8 MiB as a slip of the writer, and works out
                  // the strip's length from the picture's size instead.
                  "strip 0 of the TIFF lies outside its 170 bytes"},
             Case{"a PNG claiming 8192 x 8192", pngClaiming(8192, 8192), screens, "Invalid IHDR data"},
             Case{"a PNG claiming 3000 x 3000", pngClaiming(3000, 3000), screens,
                  "a picture of 3000 x 3000 is more than it may be decoded at"},
         }) {
        SCOPED_TRACE(c.what);
        std::string error;
        const long growth = growthWhileDecoding(c.bytes, c.limit, error);
        ASSERT_GE(growth, 0) << "the decoding child did not report";
        EXPECT_EQ(error, c.error);
        EXPECT_LT(growth, 16 * 1024) << "peak memory grew by " << growth << " KiB";
    }
    // Within the limit the same codec decodes.
    engine::Image image;
    std::string error;
    const std::string small = plainPng(64, 48, kPlainColour);
    ASSERT_TRUE(engine::PngTiffCodec().decode(picturebytes::data(small), small.size(),
                                              PixelFormat::StraightRgba, DecodeLimit(64, 3072), image, error))
        << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_FALSE(engine::PngTiffCodec().decode(picturebytes::data(small), small.size(),
                                               PixelFormat::StraightRgba, DecodeLimit(64, 3071), image,
                                               error));
}

} // namespace
