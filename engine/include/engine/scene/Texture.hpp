#pragma once

#include "engine/backends/PixelFormat.hpp"
#include "engine/scene/Geometry.hpp"
#include "engine/scene/Ref.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: tightly packed 8-bit RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    /// Straight alpha unless it was decoded for a renderer that draws premultiplied pixels (see
    /// Renderer::textureFormat()); what is read back from a renderer or written to a file is straight.
    PixelFormat format = PixelFormat::StraightRgba;
    bool empty() const { return width <= 0 || height <= 0; }
    /// Where pixel (x, y) starts in `pixels` (x and y inside the image).
    std::size_t offsetOf(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               4;
    }
    /// The bytes `pixels` holds when the image is whole: four a pixel, none for an empty image.
    std::size_t byteCount() const {
        return empty() ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

/// A picture in memory, shared through the texture cache. Backends keep their own GPU or
/// surface copy keyed by `id()`.
class Texture : public Ref {
public:
    /// `density` is the pixels a side of one point the picture was drawn at (2 for "name@2x.png").
    /// Its size in points is its pixel size over the density, unless `pointSize` says otherwise: a
    /// picture scaled to a fractional density has whole pixels, so its points are those of the
    /// picture it was scaled from.
    static Texture* createFromImage(Image image, std::string path, bool placeholder, float density = 1.0f,
                                    Size pointSize = {});
    bool init(Image image, std::string path, bool placeholder, float density = 1.0f, Size pointSize = {});
    /// New pixels for the same picture (read again at another density), keeping its size in points
    /// so that whatever shows it stays where it is. False, and nothing changed, for an empty image
    /// or a density that is not positive. Backends see a new id() and draw from the new pixels.
    bool replaceImage(Image image, float density);

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    float getDensity() const { return density_; }
    /// The size in points: the pixel size over the density, so a picture drawn at twice the
    /// density covers the same part of the screen as its plain one.
    Size getContentSize() const;
    const Image& image() const { return image_; }
    const std::string& path() const { return path_; }
    /// True when the file could not be loaded and this is the visible stand-in.
    bool isPlaceholder() const { return placeholder_; }
    /// Unique for the life of the process; backends key their copies by it.
    std::uint64_t id() const { return id_; }

    static std::int64_t liveTextures();
    Texture();
    ~Texture() override;

private:
    Image image_;
    std::string path_;
    bool placeholder_ = false;
    float density_ = 1.0f;
    Size pointSize_;
    std::uint64_t id_ = 0;
};

} // namespace engine
