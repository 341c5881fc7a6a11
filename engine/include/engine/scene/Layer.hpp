#pragma once

#include "engine/scene/Node.hpp"

namespace engine {

/// A full-screen container: content size is the design size, its position is its bottom-left
/// corner, and it scales about its middle. Screens derive from it.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
    const char* typeName() const override { return "layer"; }
};

} // namespace engine
