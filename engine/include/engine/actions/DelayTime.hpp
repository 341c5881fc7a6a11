#pragma once

#include "engine/actions/ActionInterval.hpp"

namespace engine {

/// Waits `duration` seconds; used as a pause inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    DelayTime() = default;
    bool init(double duration);

    void update(float progress) override;
    DelayTime* clone() const override;
};

} // namespace engine
