/*
 * Everything here is drawn from one seeded generator: the constructor spends its first draws on a
 * pool of twelve textures, then randomFrame calls randomQuad once per quad, which picks from that
 * pool. A failing frame can therefore be had again from the same seed, provided the same calls are
 * made in the same order. Adding, removing or reordering a draw changes everything that follows
 * it. Quads take bare pointers out of the pool, so keep the object alive while its frames are in
 * use.
 */
#pragma once
// Random pictures and quads for the compositor's tests: pictures of clear, solid and soft
// stretches, quads scaled, mirrored, turned, sheared, tinted, faded, clipped, one pixel wide and
// half off the canvas, by every blend mode.

#include "CompositorTestSupport.hpp"

#include <cmath>
#include <random>
#include <vector>

namespace compositortest {

struct RandomFrames {
    std::mt19937 random;
    std::vector<engine::RefPtr<engine::Texture>> textures;

    explicit RandomFrames(unsigned seed) : random(seed) {
        for (int i = 0; i < 12; ++i) {
            textures.push_back(randomTexture());
        }
    }

    // Gives 0 to n - 1. n must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Moves in steps of a hundred-thousandth of the range, both ends included. Equal ends are
    // fine: a texture one texel wide asks for between(0, 0) and gets 0.
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(random() % 100001u) / 100000.0f;
    }

    // Rows of clear, solid and soft stretches, some long enough to be spans of their own.
    engine::RefPtr<engine::Texture> randomTexture() {
        const int width = 1 + below(70);
        const int height = 1 + below(40);
        std::vector<std::uint32_t> pixels;
        const bool premultipliedAlready = below(2) == 0;
        // Runs ignore row ends, so at width 10 a run of 25 fills two rows and half of the third.
        // The last run may overshoot by up to 29 pixels, which the resize below cuts off.
        while (pixels.size() < static_cast<std::size_t>(width * height)) {
            const int run = 1 + below(30);
            const int kind = below(3);
            for (int i = 0; i < run; ++i) {
                std::uint32_t a = kind == 0   ? 0u
                                  : kind == 1 ? 255u
                                              : static_cast<std::uint32_t>(1 + below(254));
                std::uint32_t r = static_cast<std::uint32_t>(below(256)),
                              g = static_cast<std::uint32_t>(below(256)),
                              b = static_cast<std::uint32_t>(below(256));
                if (premultipliedAlready) {
                    // Rounding down keeps each colour at or below its alpha: 200 under alpha 100
                    // becomes 20000 / 255 = 78. Straight pictures skip this and keep colour even
                    // under alpha 0.
                    r = r * a / 255;
                    g = g * a / 255;
                    b = b * a / 255;
                }
                pixels.push_back(packPixel(r, g, b, a));
            }
        }
        pixels.resize(static_cast<std::size_t>(width * height));
        return textureOf(imageOf(width, height, pixels,
                                 premultipliedAlready ? engine::PixelFormat::PremultipliedRgba
                                                      : engine::PixelFormat::StraightRgba),
                         below(4) == 0 ? 2.0f : 1.0f);
    }

    /// A frame of `quads` random quads over `clear`.
    engine::FrameDrawList randomFrame(engine::Size design, int quads,
                                      engine::Color4F clear = {0.0f, 0.0f, 0.0f, 1.0f}) {
        engine::FrameDrawList frame;
        frame.designSize = design;
        frame.clearColor = clear;
        for (int i = 0; i < quads; ++i) {
            frame.quads.push_back(randomQuad(design));
        }
        return frame;
    }

    engine::DrawQuad randomQuad(engine::Size design) {
        engine::DrawQuad quad;
        const bool solid = below(6) == 0;
        const engine::Texture* texture =
            solid ? nullptr : textures[static_cast<std::size_t>(below(12))].get();
        quad.texture = texture;
        float width = 0.0f, height = 0.0f;
        if (texture != nullptr) {
            const auto tw = static_cast<float>(texture->getPixelsWide());
            const auto th = static_cast<float>(texture->getPixelsHigh());
            quad.source = {0.0f, 0.0f, tw, th};
            if (below(4) == 0) {
                // Part of the picture, sometimes reaching past its edge.
                const float x = std::floor(between(0.0f, tw - 1.0f));
                const float y = std::floor(between(0.0f, th - 1.0f));
                // On a picture 8 wide with x = 6, the width is 1 to 4, so the source ends at most
                // two texels past the edge.
                quad.source = {x, y, std::ceil(between(1.0f, tw + 2.0f - x)),
                               std::ceil(between(1.0f, th + 2.0f - y))};
            }
            width = quad.source.size.width / texture->getDensity();
            height = quad.source.size.height / texture->getDensity();
        } else {
            width = std::floor(between(1.0f, 40.0f));
            height = std::floor(between(1.0f, 40.0f));
        }
        if (below(8) == 0) {
            // The source stays as it was, so a whole picture may be squeezed into this width.
            width = 1.0f; // one pixel wide
        }
        quad.size = {width, height};
        quad.transform.tx = std::floor(between(-20.0f, design.width + 5.0f));
        quad.transform.ty = std::floor(between(-20.0f, design.height + 5.0f));
        switch (below(6)) {
        case 0: // drawn as it is at a whole point
            break;
        case 1: // at a fraction of a point
            quad.transform.tx += between(0.0f, 1.0f);
            quad.transform.ty += between(0.0f, 1.0f);
            break;
        case 2: // stretched, perhaps mirrored
            quad.transform.a = between(-2.5f, 2.5f);
            quad.transform.d = between(-2.5f, 2.5f);
            break;
        case 3: { // turned and stretched
            const float angle = between(0.0f, 6.2832f);
            const float sx = between(0.3f, 2.0f), sy = between(0.3f, 2.0f);
            // (a, b) is where the quad's x axis goes, sx long, and (c, d) its y axis, sy long;
            // both factors are positive, so this case never mirrors.
            quad.transform.a = sx * std::cos(angle);
            quad.transform.b = sx * std::sin(angle);
            quad.transform.c = -sy * std::sin(angle);
            quad.transform.d = sy * std::cos(angle);
            break;
        }
        case 4: // sheared
            // With a and d left at 1, the determinant 1 - b * c stays between 0.5 and 1.5, so a
            // shear can't flatten the quad.
            quad.transform.c = between(-1.0f, 1.0f);
            quad.transform.b = between(-0.5f, 0.5f);
            break;
        default: // a quarter turn
            // Written as exact zeros and ones, which the sine and cosine above would only come
            // close to.
            quad.transform.a = 0.0f;
            quad.transform.b = 1.0f;
            quad.transform.c = -1.0f;
            quad.transform.d = 0.0f;
            break;
        }
        quad.flipX = below(5) == 0;
        quad.flipY = below(5) == 0;
        switch (below(4)) {
        case 0:
            quad.color = {between(0.0f, 1.0f), between(0.0f, 1.0f), between(0.0f, 1.0f), between(0.0f, 1.0f)};
            break;
        case 1:
            quad.color.a = between(0.0f, 1.0f);
            break;
        default:
            break;
        }
        const int blend = below(10);
        quad.blend = blend == 0   ? engine::BlendMode::Additive
                     : blend == 1 ? engine::BlendMode::None
                                  : engine::BlendMode::Alpha;
        if (below(4) == 0) {
            quad.clipped = true;
            // The clip is placed without regard to the quad, so it may miss it altogether or have
            // next to no area.
            quad.clip = {between(-5.0f, design.width), between(-5.0f, design.height),
                         between(0.0f, design.width), between(0.0f, design.height)};
        }
        return quad;
    }
};

} // namespace compositortest
