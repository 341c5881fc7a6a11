#include "engine/actions/FiniteTimeAction.hpp"

namespace engine {

void FiniteTimeAction::setDuration(double seconds) {
    // The negated test also catches NaN.
    duration_ = !(seconds > 0.0) ? 0.0 : seconds;
}

} // namespace engine
