/*
 * Turns the output's pixel size into a drawing density and decides when a size change calls for
 * new drawing and when for new pictures. The host calls start once, then follow repeatedly with a
 * rising clock.
 */
#include "platform/host/OutputDensity.hpp"

#include <algorithm>
#include <cmath>

float OutputDensity::pixelsPerPointFor(engine::Rect picture) const {
    const float height = picture.size.height;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(height > 0.0f) || !(design_.height > 0.0f)) {
        return 1.0f;
    }
    return std::min(height / design_.height, kSharpestPictures);
}

engine::Size OutputDensity::cappedOutput(engine::Size output) const {
    if (!(output.width > 0.0f) || !(output.height > 0.0f) || !(design_.width > 0.0f) ||
        !(design_.height > 0.0f)) {
        return output;
    }
    // The picture of the design's shape that fits the output, and how dense it would be.
    const float density = std::min(output.width / design_.width, output.height / design_.height);
    if (!std::isfinite(density) || density <= kSharpestPictures) {
        return output;
    }
    // For a 768 x 1024 design, a 10000 x 8192 output has density 8; shrink is 0.25, giving 2500 x
    // 2048.
    const float shrink = kSharpestPictures / density;
    return {std::max(1.0f, std::round(output.width * shrink)),
            std::max(1.0f, std::round(output.height * shrink))};
}

void OutputDensity::start(engine::Rect picture) {
    readForHeight_ = seenHeight_ = static_cast<int>(picture.size.height);
    seenSince_ = 0.0;
}

OutputDensity::Change OutputDensity::follow(engine::Rect picture, double nowMilliseconds) {
    Change change;
    const int height = static_cast<int>(picture.size.height);
    if (height <= 0) {
        return change;
    }
    change.pixelsPerPoint = pixelsPerPointFor(picture);
    if (height != seenHeight_) {
        seenHeight_ = height;
        seenSince_ = nowMilliseconds;
        change.resized = true;
        return change;
    }
    // Seen first at 1000 ms, a height settles from 1300 ms on, and reports it once. Going back to
    // the height already read for reports nothing.
    if (height != readForHeight_ && nowMilliseconds - seenSince_ >= kSettleMilliseconds) {
        readForHeight_ = height;
        change.settled = true;
    }
    return change;
}
