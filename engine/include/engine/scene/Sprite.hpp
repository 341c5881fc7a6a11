#pragma once

#include "engine/backends/BlendMode.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Texture.hpp"

#include <string>

namespace engine {

/// A picture from an image file. Its content size is the picture's size in points (its pixels over
/// the density it was drawn at, see TextureCache::setDensity), and it draws every pixel of it; a
/// file that cannot be loaded shows the texture cache's placeholder (logged once).
class Sprite : public Node {
public:
    /// Loads `file` through the texture cache; never returns nullptr for a missing file.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    bool init() override { return true; }
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    const char* typeName() const override { return "sprite"; }

    /// Swaps the picture by file name; the content size follows the new picture.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    /// The file name the picture was loaded from ("" when built from a bare texture).
    const std::string& getFileName() const { return fileName_; }

    /// Mirrors the picture left to right when drawn; the bounding box does not change.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawContext& context, const AffineTransform& worldTransform) override;

private:
    RefPtr<Texture> texture_;
    std::string fileName_;
    bool flippedX_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace engine
