#pragma once

#include "engine/actions/ActionInterval.hpp"

#include <cstdint>

namespace engine {

/// Changes a node's opacity (0 transparent .. 255 opaque) from its value at the start of the
/// action to `opacity` in `duration` seconds.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, std::uint8_t opacity);
    FadeTo() = default;
    bool init(double duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FadeTo* clone() const override;

    std::uint8_t getEndOpacity() const { return end_; }

private:
    std::uint8_t start_ = 255;
    std::uint8_t end_ = 255;
};

} // namespace engine
