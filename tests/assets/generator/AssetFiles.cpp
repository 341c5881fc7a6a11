/*
 * Gives tests access to a folder of generated assets. The constructor reads the manifest once, and
 * entry() searches it. bytes() is the common way to file contents, feeding both image(), which
 * caches what it decodes, and decodeMp3(), which decodes afresh on each call. alphaAtScreen()
 * joins the manifest's anchor with the decoded pixels. Failures come back as null, empty, false or
 * -1.
 */
#include "AssetFiles.hpp"

#include "engine/scene/TextureCache.hpp"
#include "engine/testing/TestPictures.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <lame/lame.h>

namespace assets_test {

AssetFiles::AssetFiles(std::string dir) : dir_(std::move(dir)) {
    std::ifstream in(dir_ + "/manifest.json");
    if (in) {
        // With exceptions turned off, bad JSON gives a discarded value. Resetting that to null
        // makes manifestLoaded() false for a broken file just as for an absent one.
        manifest_ = nlohmann::json::parse(in, nullptr, false);
        if (manifest_.is_discarded()) {
            manifest_ = nlohmann::json();
        }
    }
}

// The pointer leads into manifest_, so it must not outlive this object.
const nlohmann::json* AssetFiles::entry(const std::string& file) const {
    if (!manifestLoaded()) {
        return nullptr;
    }
    for (const auto& e : manifest_["assets"]) {
        if (e["file"] == file) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> AssetFiles::bytes(const std::string& file) const {
    const std::string path = dir_ + "/" + file;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return {};
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A short read sets the stream's fail state, so a partly read file yields nothing instead of a
    // truncated buffer.
    return in ? out : std::vector<std::uint8_t>{};
}

const engine::Image& AssetFiles::image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) {
        return it->second;
    }
    engine::Image img;
    const std::vector<std::uint8_t> data = bytes(file);
    if (data.empty() || !engine::decodeImage(engine::testPictures(), data.data(), data.size(), img)) {
        img = engine::Image{};
    }
    // Failed decodes are stored too, as empty images, so they are not tried again. Map entries
    // stay where they are when others are added, so returned references remain valid.
    return images_.emplace(file, std::move(img)).first->second;
}

bool AssetFiles::decodeMp3(const std::string& file, Pcm& out) const {
    const std::vector<std::uint8_t> data = bytes(file);
    if (data.empty()) {
        return false;
    }
    hip_t hip = hip_decode_init();
    if (hip == nullptr) {
        return false;
    }
    std::vector<short> left(1152 * 8);
    std::vector<short> right(1152 * 8);
    std::vector<short> all;
    mp3data_struct info{};
    int encDelay = -1;
    int encPadding = -1;
    std::size_t pos = 0;
    bool ok = true;
    for (;;) {
        // Drain what the decoder holds, then feed it the next piece of the file.
        int n =
            hip_decode1_headersB(hip, nullptr, 0, left.data(), right.data(), &info, &encDelay, &encPadding);
        // Zero means the decoder needs more input. Only when the file is used up as well is the
        // decoding finished.
        if (n == 0) {
            if (pos >= data.size()) {
                break;
            }
            const std::size_t chunk = std::min<std::size_t>(1024, data.size() - pos);
            n = hip_decode1_headersB(hip, const_cast<unsigned char*>(data.data() + pos), chunk, left.data(),
                                     right.data(), &info, &encDelay, &encPadding);
            pos += chunk;
        }
        if (n < 0) {
            ok = false;
            break;
        }
        // Only the left channel is kept, as the result is mono; the right buffer is there because
        // the decoder requires it.
        all.insert(all.end(), left.begin(), left.begin() + n);
    }
    hip_decode_exit(hip);
    if (!ok || all.empty() || info.samplerate <= 0) {
        return false;
    }
    // The decoder adds 529 samples of its own to the encoder's delay; the padding includes them.
    const long skipStart = encDelay >= 0 ? encDelay + 529 : 0;
    const long skipEnd = encPadding >= 0 ? encPadding - 529 : 0;
    // For example, a delay of 576 and a padding of 1000 skip 1105 samples at the start and 471 at
    // the end, so 4608 decoded samples leave 3032. Where the file gives neither value, both stay
    // -1 and nothing is cut.
    const long keep = static_cast<long>(all.size()) - skipStart - skipEnd;
    if (keep <= 0) {
        return false;
    }
    out.sampleRate = info.samplerate;
    out.samples.resize(static_cast<std::size_t>(keep));
    for (long i = 0; i < keep; ++i) {
        out.samples[static_cast<std::size_t>(i)] =
            static_cast<float>(all[static_cast<std::size_t>(i + skipStart)]) / 32768.0f;
    }
    return true;
}

int AssetFiles::alphaAtScreen(const std::string& file, double anchorX, double anchorY, double x, double y) {
    const nlohmann::json* e = entry(file);
    const engine::Image& img = image(file);
    if (e == nullptr || img.empty()) {
        return -1;
    }
    const double ax = (*e)["anchor"][0].get<double>();
    const double ay = (*e)["anchor"][1].get<double>();
    const double left = anchorX - ax * img.width;
    const double bottom = anchorY - ay * img.height;
    // Rounding down, not towards zero, keeps a point just left of the picture at -1 and so
    // outside.
    const int px = static_cast<int>(std::floor(x - left));
    // Screen y grows upwards but pixel rows run from the top. A 100 x 100 picture with anchor 0.5,
    // 0.5 at (200, 300) has its bottom at 250, so y = 250 falls in row 99.
    const int py = img.height - 1 - static_cast<int>(std::floor(y - bottom));
    if (px < 0 || py < 0 || px >= img.width || py >= img.height) {
        return -1;
    }
    return img.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(img.width) +
                       static_cast<std::size_t>(px)) *
                          4 +
                      3];
}

} // namespace assets_test
