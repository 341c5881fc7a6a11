#include "engine/scene/PictureResampler.hpp"

#include "engine/backends/PixelConversion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Each new pixel's weights add up to this, so a run of equal pixels stays exactly what it was.
constexpr std::uint32_t kWeightOne = 4096;
// The pass between the axes keeps 8 bits below the byte, so two roundings cost no visible level.
constexpr std::uint32_t kBetweenPasses = 256;
constexpr std::uint64_t kBothPasses = std::uint64_t{kWeightOne} * kBetweenPasses;

/// The source pixels one new pixel is made of, and how much each counts.
struct Taps {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

/// Weights that add up to exactly kWeightOne, rounded as a running total so no share is lost.
std::vector<std::uint32_t> wholeWeights(const std::vector<double>& shares) {
    double total = 0.0;
    for (const double share : shares) {
        total += share;
    }
    std::vector<std::uint32_t> weights;
    weights.reserve(shares.size());
    double running = 0.0;
    std::uint32_t given = 0;
    for (const double share : shares) {
        running += share;
        const auto upTo = static_cast<std::uint32_t>(std::lround(running / total * kWeightOne));
        weights.push_back(upTo - given);
        given = upTo;
    }
    return weights;
}

/// How each of `to` new pixels along an axis is made from `from` old ones.
std::vector<Taps> tapsFor(int from, int to) {
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / static_cast<double>(to);
    for (int i = 0; i < to; ++i) {
        Taps& tap = taps[static_cast<std::size_t>(i)];
        std::vector<double> shares;
        if (ratio > 1.0) {
            // Shrinking: the old pixels under [i, i + 1) of the new, by the part of each covered.
            const double begin = i * ratio;
            const double end = std::min(static_cast<double>(from), (i + 1) * ratio);
            tap.first = static_cast<int>(std::floor(begin));
            for (int j = tap.first; j < from && j < end; ++j) {
                shares.push_back(std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j)));
            }
        } else {
            // Growing (or the same size): between the two old pixel centres around the new one,
            // the edges held to the picture's own pixels.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            tap.first = static_cast<int>(std::floor(centre));
            const double fraction = centre - tap.first;
            shares.push_back(1.0 - fraction);
            if (tap.first + 1 < from) {
                shares.push_back(fraction);
            }
        }
        tap.weights = wholeWeights(shares);
    }
    return taps;
}

/// Weighted sum of `count` values `stride` apart, divided by `scale` and rounded.
template <typename Value>
std::uint32_t filtered(const Value* values, std::size_t stride, const Taps& tap, std::uint64_t scale) {
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        sum += static_cast<std::uint64_t>(tap.weights[k]) * values[k * stride];
    }
    return static_cast<std::uint32_t>((sum + scale / 2) / scale);
}

} // namespace

Image PictureResampler::resized(const Image& image, int width, int height) {
    Image out;
    if (image.empty() || image.pixels.size() != image.byteCount() || width <= 0 || height <= 0) {
        return out;
    }
    if (width == image.width && height == image.height) {
        return image;
    }
    Image source = image;
    const PixelFormat format = image.format;
    PixelConversion::convert(source, PixelFormat::PremultipliedRgba);

    // Across first, into a picture of the new width and the old height, 8 bits finer than a byte.
    const std::vector<Taps> across = tapsFor(source.width, width);
    const auto newWidth = static_cast<std::size_t>(width);
    std::vector<std::uint16_t> between(newWidth * static_cast<std::size_t>(source.height) * 4);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* row = &source.pixels[source.offsetOf(0, y)];
        std::uint16_t* to = &between[static_cast<std::size_t>(y) * newWidth * 4];
        for (std::size_t x = 0; x < newWidth; ++x) {
            const Taps& tap = across[x];
            for (std::size_t c = 0; c < 4; ++c) {
                to[x * 4 + c] = static_cast<std::uint16_t>(filtered(
                    row + static_cast<std::size_t>(tap.first) * 4 + c, 4, tap, kWeightOne / kBetweenPasses));
            }
        }
    }
    // Then down, back to bytes.
    const std::vector<Taps> down = tapsFor(source.height, height);
    out.width = width;
    out.height = height;
    out.format = PixelFormat::PremultipliedRgba;
    out.pixels.resize(out.byteCount());
    for (int y = 0; y < height; ++y) {
        const Taps& tap = down[static_cast<std::size_t>(y)];
        const std::uint16_t* column = &between[static_cast<std::size_t>(tap.first) * newWidth * 4];
        std::uint8_t* to = &out.pixels[out.offsetOf(0, y)];
        for (std::size_t i = 0; i < newWidth * 4; ++i) {
            // Weights are never negative, so a channel never passes its alpha and stays a byte.
            to[i] = static_cast<std::uint8_t>(
                std::min<std::uint32_t>(255, filtered(column + i, newWidth * 4, tap, kBothPasses)));
        }
    }
    PixelConversion::convert(out, format);
    return out;
}

} // namespace engine
