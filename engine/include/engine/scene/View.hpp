#pragma once

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Ref.hpp"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    ExactFit, ///< design area stretched over the whole frame, each axis on its own
};

/// Bits of the rendering surface a game asks for.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

/// The named view: the frame (window pixels) and the design resolution mapped onto it.
class View : public Ref {
public:
    /// A view of `designSize` design points; its frame starts at one pixel a point until the host
    /// sets the window's size. The size is the game's: the engine has none of its own.
    static View* create(const std::string& name, Size designSize);
    View() = default;
    bool init(const std::string& name, Size designSize);

    const std::string& getViewName() const { return name_; }

    void setFrameSize(Size pixels) { frameSize_ = pixels; }
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    /// Frame pixels (origin top-left) to view points (design units, origin top-left).
    Vec2 frameToView(Vec2 pixel) const;
    /// Design points (origin bottom-left) to frame pixels (origin top-left).
    Vec2 designToFrame(Vec2 design) const;

    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes getSurfaceAttributes();

private:
    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

} // namespace engine
