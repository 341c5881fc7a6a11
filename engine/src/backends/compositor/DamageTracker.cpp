#include "engine/compositor/DamageTracker.hpp"

#include <algorithm>

namespace engine::compositor {

namespace {

/// Where a tile's fingerprint starts: not 0, so a tile nothing touches still differs from the
/// mix of a step whose fingerprint happens to be 0.
constexpr std::uint64_t kUntouched = 0x6a09e667f3bcc908ull;

/// A frame drawing more than this share of the tiles is drawn whole: the few tiles left out are
/// not worth the extra rows the rectangles cut every quad into.
constexpr double kWholeShare = 0.6;

} // namespace

std::uint64_t DamageTracker::mix(std::uint64_t fingerprint, std::uint64_t value) {
    // The finaliser of splitmix64 over the running value and the new one: every bit of either
    // reaches every bit of the result, so two different sequences of steps leave the same
    // fingerprint only by a 64-bit coincidence.
    std::uint64_t z = fingerprint ^ (value + 0x9e3779b97f4a7c15ull + (fingerprint << 6) + (fingerprint >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void DamageTracker::begin(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = std::max(0, width);
        height_ = std::max(0, height);
        columns_ = (width_ + kTileSize - 1) / kTileSize;
        rows_ = (height_ + kTileSize - 1) / kTileSize;
        whole_ = true;
    }
    const auto tiles = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    next_.assign(tiles, kUntouched);
    drawn_.resize(tiles, kUntouched);
    dirty_.resize(tiles);
    changed_.resize(tiles);
}

void DamageTracker::add(const PixelRect& bounds, std::uint64_t fingerprint) {
    const PixelRect cut = bounds.intersect({0, 0, width_, height_});
    if (cut.empty()) {
        return;
    }
    const int firstColumn = cut.left / kTileSize;
    const int lastColumn = (cut.right - 1) / kTileSize;
    for (int row = cut.top / kTileSize; row <= (cut.bottom - 1) / kTileSize; ++row) {
        std::uint64_t* tile =
            next_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int column = firstColumn; column <= lastColumn; ++column) {
            tile[column] = mix(tile[column], fingerprint);
        }
    }
}

const std::vector<PixelRect>& DamageTracker::finish() {
    rects_.clear();
    const std::size_t tiles = next_.size();
    std::size_t dirtyCount = 0;
    for (std::size_t i = 0; i < tiles; ++i) {
        dirty_[i] = whole_ || next_[i] != drawn_[i] ? 1 : 0;
        dirtyCount += dirty_[i];
    }
    drawn_.swap(next_);
    lastDrawnShare_ = tiles == 0 ? 0.0 : static_cast<double>(dirtyCount) / static_cast<double>(tiles);
    if (whole_ || lastDrawnShare_ > kWholeShare) {
        whole_ = false;
        lastDrawnShare_ = tiles == 0 ? 0.0 : 1.0;
        changedWhole_ = true;
        if (width_ > 0 && height_ > 0) {
            rects_.push_back({0, 0, width_, height_});
        }
        return rects_;
    }
    for (std::size_t i = 0; i < tiles; ++i) {
        changed_[i] |= dirty_[i];
    }
    rectanglesOf(dirty_, rects_);
    return rects_;
}

std::vector<PixelRect> DamageTracker::takeChanged() {
    std::vector<PixelRect> out;
    if (changedWhole_) {
        if (width_ > 0 && height_ > 0) {
            out.push_back({0, 0, width_, height_});
        }
    } else {
        rectanglesOf(changed_, out);
    }
    changedWhole_ = false;
    std::fill(changed_.begin(), changed_.end(), std::uint8_t{0});
    return out;
}

void DamageTracker::rectanglesOf(const std::vector<std::uint8_t>& marked, std::vector<PixelRect>& out) const {
    out.clear();
    // out[openFrom..] are the rectangles that reach the bottom of the row above, and may grow
    // down into this one; the ones before them are finished.
    std::size_t openFrom = 0;
    for (int row = 0; row < rows_; ++row) {
        const int top = row * kTileSize;
        const int bottom = std::min(height_, top + kTileSize);
        const std::size_t openEnd = out.size();
        const std::uint8_t* tile =
            marked.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int column = 0; column < columns_;) {
            if (tile[column] == 0) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns_ && tile[end] != 0) {
                ++end;
            }
            const int left = column * kTileSize;
            const int right = std::min(width_, end * kTileSize);
            const auto grows =
                std::find_if(out.begin() + static_cast<std::ptrdiff_t>(openFrom),
                             out.begin() + static_cast<std::ptrdiff_t>(openEnd), [&](const PixelRect& rect) {
                                 return rect.left == left && rect.right == right && rect.bottom == top;
                             });
            if (grows != out.begin() + static_cast<std::ptrdiff_t>(openEnd)) {
                grows->bottom = bottom;
            } else {
                out.push_back({left, top, right, bottom});
            }
            column = end;
        }
        // The ones that did not grow into this row are finished: they go before the open ones.
        const auto open =
            std::stable_partition(out.begin() + static_cast<std::ptrdiff_t>(openFrom), out.end(),
                                  [&](const PixelRect& rect) { return rect.bottom != bottom; });
        openFrom = static_cast<std::size_t>(open - out.begin());
    }
}

} // namespace engine::compositor
