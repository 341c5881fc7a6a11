// Decodes each picture named on the command line in both pixel formats and prints its size and an
// FNV-1a hash of its pixels, one line each: built twice by codec-check.sh, with the desktop codec
// (libpng, natively) and with the browser build's (SDL_image, run under node), whose lines must match.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#ifdef LUMI_WEB_CODEC
#include "engine/sdlimage/SdlImageCodec.hpp"
using Codec = engine::SdlImageCodec;
#else
#include "engine/pictures/PngTiffCodec.hpp"
using Codec = engine::PngTiffCodec;
#endif
int main(int argc, char** argv) {
    Codec codec;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        for (auto format : {engine::PixelFormat::StraightRgba, engine::PixelFormat::PremultipliedRgba}) {
            engine::Image image;
            std::string error;
            if (!codec.decode(bytes.data(), bytes.size(), format, image, error)) {
                std::printf("%s fail %s\n", argv[i], error.c_str());
                continue;
            }
            std::uint64_t h = 1469598103934665603ull;
            for (auto b : image.pixels) {
                h ^= b;
                h *= 1099511628211ull;
            }
            std::printf("%s %d %d %d %016llx\n", argv[i], static_cast<int>(format), image.width, image.height,
                        static_cast<unsigned long long>(h));
        }
    }
}
