// Feeds arbitrary bytes to the picture codec the way the game reads a picture file or an embedded
// picture: through the engine's decodeImage, whose header check holds the claimed size to a few
// screens of 768 x 1024 points before the codec sees a byte. A picture that decodes must decode the
// same in both pixel formats (premultiplied being straight multiplied once), and must encode and
// decode back to the very same pixels.

#include "engine/backends/PixelConversion.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/scene/View.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_pictures: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A director with a view, so pictures are held to the screen's size as in the game. It reads
    // and writes no files: its folders do not exist and its settings stay in memory.
    const std::string nowhere =
        (std::filesystem::temp_directory_path() / "lumirelle-fuzz-pictures-nowhere").string();
    engine::EngineServices services;
    services.platform = std::make_unique<engine::HeadlessPlatform>(nowhere, nowhere);
    services.renderer = std::make_unique<engine::NullRenderer>();
    services.audio = std::make_unique<engine::SilentAudioBackend>();
    services.pictures = std::make_unique<engine::PngTiffCodec>();
    services.settingsInMemoryOnly = true;
    engine::Director* director = engine::Director::start(std::move(services));
    director->setOpenGLView(engine::View::create("fuzz", {768.0f, 1024.0f}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PictureCodec& codec = engine::Director::getInstance()->getPictures();
    engine::Image straight;
    std::string error;
    if (!engine::decodeImage(codec, data, size, engine::PixelFormat::StraightRgba, straight, error)) {
        if (error.empty()) {
            fail("a picture failed without a reason");
        }
        return 0;
    }
    engine::Image premultiplied;
    if (!engine::decodeImage(codec, data, size, engine::PixelFormat::PremultipliedRgba, premultiplied,
                             error)) {
        fail("a picture decoded straight but not premultiplied");
    }
    engine::Image expected = straight;
    engine::PixelConversion::convert(expected, engine::PixelFormat::PremultipliedRgba);
    if (premultiplied.pixels != expected.pixels ||
        premultiplied.format != engine::PixelFormat::PremultipliedRgba) {
        fail("the premultiplied picture is not the straight one multiplied once");
    }
    std::string encoded;
    if (!engine::encodePng(codec, straight, encoded, error)) {
        fail("a decoded picture could not be encoded");
    }
    engine::Image again;
    if (!engine::decodeImage(codec, reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size(),
                             engine::PixelFormat::StraightRgba, again, error) ||
        again.width != straight.width || again.height != straight.height || again.pixels != straight.pixels) {
        fail("an encoded picture does not decode to the same pixels");
    }
    return 0;
}
