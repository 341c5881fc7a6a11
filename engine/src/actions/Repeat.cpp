/*
 * Runs an inner action times_ times in a row on one target. Time arrives through advance(), or as
 * progress through update() when an easing action drives this one; both feed run(), which hands
 * the time left by a finished pass to the next.
 */
#include "engine/actions/Repeat.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, std::uint32_t times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, std::uint32_t times) {
    if (action == nullptr) {
        return false;
    }
    inner_ = action;
    times_ = times;
    // Only reported; the clock never divides by it.
    setDuration(static_cast<double>(times) * action->getDuration());
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++generation_;
    completed_ = 0;
    carried_ = 0.0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

double Repeat::advance(double dt) {
    if (isDone()) {
        return dt;
    }
    setElapsed(getElapsed() + dt);
    return run(dt);
}

double Repeat::run(double dt) {
    Node* const target = getTarget();
    if (target == nullptr) {
        return 0.0;
    }
    if (completed_ >= times_) {
        setDone(true);
        return dt;
    }
    // Inner work may stop or restart this action, after which completed_ belongs to another run
    // and must not be touched here.
    const std::uint64_t generation = generation_;
    double left = dt + carried_;
    carried_ = 0.0;
    for (std::uint32_t runs = 0;;) {
        // With an interval of 0.5 s and 1.2 s to spend, the passes leave 0.7, then 0.2, and the
        // third stays 0.2 s in.
        left = inner_->advance(left);
        if (generation != generation_) {
            return 0.0; // stopped (or restarted) from inside the action
        }
        if (!inner_->isDone()) {
            return 0.0;
        }
        inner_->stop();
        ++completed_;
        if (completed_ >= times_) {
            setDone(true);
            return left;
        }
        inner_->startWithTarget(target);
        // Bounds the work of one step, which passes of no length could otherwise stretch to all
        // repeats; the unspent time joins the next step.
        if (++runs >= kMaxRunsPerStep) {
            carried_ = left;
            return 0.0;
        }
    }
}

void Repeat::stop() {
    ++generation_;
    // After the last pass run() has already stopped the inner action, and with times_ at 0 it was
    // never started.
    if (getTarget() != nullptr && completed_ < times_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    if (isDone() || getTarget() == nullptr) {
        return;
    }
    const double innerDuration = inner_->getDuration();
    if (progress >= 1.0f) {
        // One run() could not finish this many passes, so it jumps to the last one; the passes
        // between are not played.
        if (times_ - completed_ > kMaxRunsPerStep) {
            inner_->stop();
            completed_ = times_ - 1;
            inner_->startWithTarget(getTarget());
        }
        setElapsed(getDuration());
        // The extra second carries the last pass over its end despite rounding; what is left over
        // is dropped.
        run(static_cast<double>(times_ - completed_) * innerDuration + 1.0);
        return;
    }
    const double at = static_cast<double>(progress) * getDuration();
    if (at >= getElapsed()) {
        const double dt = at - getElapsed();
        setElapsed(at);
        run(dt);
        return;
    }
    // The curve went back: show it inside the running pass without undoing finished ones.
    auto* interval = dynamic_cast<ActionInterval*>(inner_.get());
    if (interval != nullptr && innerDuration > 0.0) {
        // With passes of 0.5 s and two completed, the pass starts at 1.0, so 1.2 shows 0.4 and 0.9
        // shows -0.2.
        const double passStart = static_cast<double>(completed_) * innerDuration;
        interval->update(static_cast<float>((at - passStart) / innerDuration));
    }
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

} // namespace engine
