#pragma once
// Pictures and a plain reference composition for the compositor's tests: every pixel of a quad
// worked out on its own from the shared placement, with the arithmetic written out again here, so
// the renderer's rows, spans, kernels and sampling paths are held to the simplest form of the same
// rules.

#include "engine/compositor/PixelArithmetic.hpp"
#include "engine/compositor/PixelPlacement.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace compositortest {

using namespace engine::compositor;

/// An Image of straight RGBA pixels given as packPixel(r, g, b, a) values, row by row.
inline engine::Image imageOf(int width, int height, const std::vector<std::uint32_t>& pixels,
                             engine::PixelFormat format = engine::PixelFormat::StraightRgba) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.format = format;
    image.pixels.resize(image.byteCount());
    std::memcpy(image.pixels.data(), pixels.data(), image.byteCount());
    return image;
}

/// A texture the test owns (not left to the frame's autorelease pool).
inline engine::RefPtr<engine::Texture> textureOf(engine::Image image, float density = 1.0f) {
    engine::RefPtr<engine::Texture> texture(
        engine::Texture::createFromImage(std::move(image), "test", false, density));
    engine::AutoreleasePool::instance().drain();
    return texture;
}

inline std::uint32_t byteOf(float unit) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

/// The premultiplied copy of a picture, worked out a pixel at a time.
inline std::vector<std::uint32_t> premultiplied(const engine::Image& image) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(image.width) *
                                   static_cast<std::size_t>(image.height));
    std::memcpy(out.data(), image.pixels.data(), image.byteCount());
    if (image.format == engine::PixelFormat::StraightRgba) {
        for (std::uint32_t& p : out) {
            const std::uint32_t a = alphaOf(p);
            p = packPixel((channelOf(p, 0) * a + 127) / 255, (channelOf(p, 1) * a + 127) / 255,
                          (channelOf(p, 2) * a + 127) / 255, a);
        }
    }
    return out;
}

/// Bilinear filtering written plainly: the four texels around the sample, clamped to the source
/// rectangle, weighted by the 8-bit fractions, rounded once.
inline std::uint32_t referenceSample(const std::vector<std::uint32_t>& texels, int stride,
                                     const PixelPlacement& placed, std::int64_t u, std::int64_t v) {
    const std::int64_t su = u - 32768;
    const std::int64_t sv = v - 32768;
    const auto column = static_cast<int>(su >> 16);
    const auto row = static_cast<int>(sv >> 16);
    const auto fx = static_cast<std::uint32_t>((su >> 8) & 255);
    const auto fy = static_cast<std::uint32_t>((sv >> 8) & 255);
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, placed.sourceWidth - 1) + placed.sourceX;
        y = std::clamp(y, 0, placed.sourceHeight - 1) + placed.sourceY;
        return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                      static_cast<std::size_t>(x)];
    };
    const std::uint32_t p00 = at(column, row), p01 = at(column + 1, row);
    const std::uint32_t p10 = at(column, row + 1), p11 = at(column + 1, row + 1);
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t top = channelOf(p00, c) * (256 - fx) + channelOf(p01, c) * fx;
        const std::uint32_t bottom = channelOf(p10, c) * (256 - fx) + channelOf(p11, c) * fx;
        out |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << (8 * c);
    }
    return out;
}

/// A canvas drawn by the reference: premultiplied pixels, row by row.
struct ReferenceCanvas {
    int width = 0;
    int height = 0;
    float pixelsPerPoint = 1.0f;
    std::vector<std::uint32_t> pixels;

    void clear(engine::Color4F colour) {
        const std::uint32_t a = byteOf(colour.a);
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      packPixel(div255(byteOf(colour.r) * a), div255(byteOf(colour.g) * a),
                                div255(byteOf(colour.b) * a), a));
    }

    void draw(const engine::DrawQuad& quad) {
        std::vector<std::uint32_t> texels;
        int textureWidth = 0, textureHeight = 0;
        if (quad.texture != nullptr) {
            texels = premultiplied(quad.texture->image());
            textureWidth = quad.texture->getPixelsWide();
            textureHeight = quad.texture->getPixelsHigh();
        }
        const PixelPlacement placed =
            placeOnCanvas(quad, width, height, pixelsPerPoint, textureWidth, textureHeight);
        if (placed.kind == PixelPlacement::Kind::Skip) {
            return;
        }
        const std::uint32_t tint = tintMultiplier(byteOf(quad.color.r), byteOf(quad.color.g),
                                                  byteOf(quad.color.b), byteOf(quad.color.a));
        for (int y = placed.bounds.top; y < placed.bounds.bottom; ++y) {
            for (int x = placed.bounds.left; x < placed.bounds.right; ++x) {
                if (!placed.covers(x, y)) {
                    continue;
                }
                const std::uint32_t src =
                    quad.texture == nullptr ? tint
                                            : scalePixel(referenceSample(texels, textureWidth, placed,
                                                                         placed.uAt(x, y), placed.vAt(x, y)),
                                                         tint);
                std::uint32_t& dst = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(x)];
                switch (quad.blend) {
                case engine::BlendMode::Alpha:
                    dst = overPixel(dst, src);
                    break;
                case engine::BlendMode::Additive: {
                    std::uint32_t sum = 0;
                    for (int c = 0; c < 4; ++c) {
                        sum |= std::min(255u, channelOf(dst, c) + channelOf(src, c)) << (8 * c);
                    }
                    dst = sum;
                    break;
                }
                case engine::BlendMode::None:
                    dst = src;
                    break;
                }
            }
        }
    }
};

} // namespace compositortest
