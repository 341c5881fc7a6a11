/*
 * Runs one finite action again and again on a target, feeding the time left over from one run into
 * the next. Each start and stop changes generation_, so step() can tell when the action it is
 * advancing has stopped or restarted it.
 */
#include "engine/actions/RepeatForever.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (action == nullptr) {
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++generation_;
    completed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    Node* const target = getTarget();
    if (target == nullptr) {
        return;
    }
    const std::uint64_t generation = generation_;
    double left = dt;
    for (std::uint32_t runs = 0;;) {
        left = inner_->advance(left);
        if (generation != generation_) {
            return; // stopped (or restarted) from inside the action
        }
        if (!inner_->isDone()) {
            return;
        }
        // Stopped before it is started again, so each run ends in full.
        inner_->stop();
        ++completed_;
        inner_->startWithTarget(target);
        // A run of no length would otherwise spin for ever inside one frame.
        if (inner_->getDuration() <= 0.0 || ++runs >= kMaxRunsPerStep) {
            // The next run has already been started; the time still in left is dropped.
            return;
        }
    }
}

void RepeatForever::stop() {
    ++generation_;
    if (getTarget() != nullptr) {
        inner_->stop();
    }
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

} // namespace engine
