#pragma once
// How densely the frame is drawn for a host's output (a window, a canvas), the same for every host:
// at the output's own pixels a design point, so presenting is a copy, up to the density of the
// sharpest pictures the game ships (its "@2x" files). Above that, more pixels show nothing the
// pictures have and cost the square of the density in drawing and memory: a 10000-pixel display
// would draw 74 million pixels a frame. There the frame is drawn at that density and the host
// presents it scaled, so a huge display costs what a density-2 tablet costs.
//
// The frame follows a new size at once; the pictures are read again at the new density only once
// the size has held for kSettleMilliseconds, so a drag or a rotation through many sizes reads them
// once, at the end.

#include "engine/scene/Geometry.hpp"

class OutputDensity {
public:
    /// The density of the sharpest pictures: no frame is drawn denser.
    static constexpr float kSharpestPictures = 2.0f;
    static constexpr double kSettleMilliseconds = 300.0;

    /// What one look at the output's size calls for.
    struct Change {
        /// The picture has a new size: draw the frame at `pixelsPerPoint` now.
        bool resized = false;
        /// That size has held: read the pictures at `pixelsPerPoint`.
        bool settled = false;
        float pixelsPerPoint = 1.0f;
    };

    /// For a game whose design is `design` points.
    explicit OutputDensity(engine::Size design) : design_(design) {}

    /// The pixels a design point the frame is drawn at for a picture `picture` output pixels big:
    /// its own, at most kSharpestPictures; 1 for an empty picture.
    float pixelsPerPointFor(engine::Rect picture) const;
    /// `output` (an output's pixel size, which may be any shape) made no larger than a picture of
    /// the design's shape inside it drawn at kSharpestPictures needs; its shape is kept.
    engine::Size cappedOutput(engine::Size output) const;

    /// The picture the frame and pictures are drawn for at start.
    void start(engine::Rect picture);
    /// Looks at the picture's size `nowMilliseconds` into the run.
    Change follow(engine::Rect picture, double nowMilliseconds);

private:
    engine::Size design_;
    /// The picture height the pictures were last read for, and the one seen last and since when.
    int readForHeight_ = 0;
    int seenHeight_ = 0;
    double seenSince_ = 0.0;
};
