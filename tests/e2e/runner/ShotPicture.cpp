/*
 * Loads shots and counts the pixels whose colour moved past a threshold between two of them. A
 * failed read() gives an empty image, which changedPixels() answers with -1 rather than a count.
 */
#include "ShotPicture.hpp"

#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace e2e {

engine::Image ShotPicture::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::Image image;
    if (bytes.empty() || !engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), image)) {
        return {};
    }
    return image;
}

int ShotPicture::changedPixels(const engine::Image& a, const engine::Image& b, Area area) {
    // Without the empty check, two failed reads would compare as equal, with 0 changes.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return -1;
    }
    int changed = 0;
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, a.height); ++y) {
        // Area counts y from the bottom, rows are stored from the top: at height 1024, y = 420
        // reads row 603.
        const int row = a.height - 1 - y;
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, a.width); ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(a.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            int difference = 0;
            // Sums red, green and blue and skips the fourth byte; 16 + 16 + 16 = 48 is not yet a
            // change, 49 is.
            for (std::size_t c = 0; c < 3; ++c) {
                difference += std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c]));
            }
            // A clear change, not the noise of a soft edge.
            changed += difference > 48 ? 1 : 0;
        }
    }
    return changed;
}

} // namespace e2e
