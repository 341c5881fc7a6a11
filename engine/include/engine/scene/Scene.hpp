#pragma once

#include "engine/scene/Node.hpp"

namespace engine {

/// The root of a tree the director runs. It covers the design surface and scales about the
/// middle of its top edge, so a vertical squeeze keeps it attached to the top of the screen.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
    const char* typeName() const override { return "scene"; }
};

} // namespace engine
