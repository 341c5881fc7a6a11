#include "engine/actions/ActionInstant.hpp"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (!done_) {
        // Marked first: the work may call back into the node's actions.
        done_ = true;
        if (getTarget() != nullptr) {
            execute();
        }
    }
    return dt;
}

} // namespace engine
