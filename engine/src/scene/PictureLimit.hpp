#pragma once

#include "engine/backends/DecodeLimit.hpp"
#include "engine/scene/Geometry.hpp"

#include <cstdint>

namespace engine {

/// How large a picture the engine agrees to decode. A header may claim any size (a 40 KB PNG can
/// claim 30000 x 30000 pixels, 3.6 GB once decoded), so what it claims is held against what a
/// screen could ever show: at most four full screens of pixels, and no side longer than four
/// times the longer side of a screen, at the density the game draws at. The screen is the design
/// surface the game set on its view; the density is the larger of the director's content scale
/// factor and the texture cache's density, taken between 1 and 3. Whatever the surface, no picture gets
/// past what one engine picture can hold at all (absolute()).
class PictureLimit {
public:
    static constexpr float kLowestDensity = 1.0f;
    static constexpr float kHighestDensity = 3.0f;

    /// The limit for a design surface of `designSize` points drawn at `density` pixels a point.
    static PictureLimit forSurface(Size designSize, float density);
    /// The most any picture may claim, with or without a surface: 536,870,911 pixels (2 GiB of
    /// RGBA, the most a buffer measured in int holds) and as many a side (a row of RGBA bytes an
    /// int still counts).
    static PictureLimit absolute();
    /// The limit for the running director's view and density (main thread). With no view there
    /// is no surface to measure against, so only absolute() holds.
    static PictureLimit current();

    bool allows(std::uint64_t width, std::uint64_t height) const {
        return decodeLimit().allows(width, height);
    }
    /// The same limit as the decoder is handed it, so that what the decoding library reads of the
    /// file is held to what the header was.
    DecodeLimit decodeLimit() const { return {maxSide_, maxArea_}; }
    std::uint64_t maxArea() const { return maxArea_; }
    std::uint64_t maxSide() const { return maxSide_; }

private:
    std::uint64_t maxArea_ = 0;
    std::uint64_t maxSide_ = 0;
};

} // namespace engine
