#include "engine/actions/ActionInterval.hpp"

#include "engine/scene/FixedStep.hpp"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::advance(double dt) {
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    if (elapsed_ + kTimeTolerance >= getDuration()) {
        done_ = true;
        update(1.0f);
        // A finish within the tolerance is a finish on the dot: handing on the rounding noise
        // would let the next step start a hair off its 0 % (and long repeats drift).
        const double left = elapsed_ - getDuration();
        return left < kTimeTolerance ? 0.0 : left;
    }
    updateElapsed(elapsed_);
    return 0.0;
}

void ActionInterval::updateElapsed(double elapsed) {
    const double duration = getDuration();
    // Time owed by an earlier step of a sequence can make `elapsed` a hair negative.
    const double progress = duration > 0.0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0.0;
    update(static_cast<float>(progress));
}

} // namespace engine
