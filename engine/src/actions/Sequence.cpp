/*
 * Runs a list of finite actions one after another on the same target. Both advance(), fed with
 * time, and update(), fed with a progress, end up in run(), which moves through the steps and
 * passes the time one leaves over to the next. A change of generation_ tells run() that a step has
 * stopped or restarted the sequence.
 */
#include "engine/actions/Sequence.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    return createAutoreleased<Sequence>(steps);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& steps) {
    double duration = 0.0;
    steps_.reserve(steps.size());
    for (FiniteTimeAction* step : steps) {
        // Null entries are left out, so steps_ holds no null and an empty list is allowed.
        if (step != nullptr) {
            steps_.emplace_back(step);
            duration += step->getDuration();
        }
    }
    setDuration(duration);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++generation_;
    current_ = 0;
    running_ = steps_.empty() ? nullptr : steps_.front().get();
    if (running_ != nullptr) {
        running_->startWithTarget(target);
    }
}

double Sequence::advance(double dt) {
    if (isDone()) {
        return dt;
    }
    setElapsed(getElapsed() + dt);
    return run(dt);
}

double Sequence::run(double dt) {
    Node* const target = getTarget();
    if (target == nullptr) {
        return 0.0;
    }
    const std::uint64_t generation = generation_;
    double left = dt;
    while (FiniteTimeAction* step = running_) {
        left = step->advance(left);
        if (generation != generation_) {
            return 0.0; // stopped (or restarted) from inside the step
        }
        if (!step->isDone()) {
            return 0.0;
        }
        step->stop();
        ++current_;
        running_ = current_ < steps_.size() ? steps_[current_].get() : nullptr;
        if (running_ != nullptr) {
            running_->startWithTarget(target);
        }
    }
    // Reached at once by an empty sequence, which hands back all of its time.
    setDone(true);
    return left;
}

void Sequence::stop() {
    ++generation_;
    if (getTarget() != nullptr && running_ != nullptr) {
        running_->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    if (isDone() || getTarget() == nullptr) {
        return;
    }
    if (progress >= 1.0f) {
        // More than enough time for every step left; the surplus is dropped.
        setElapsed(getDuration());
        run(getDuration() + 1.0);
        return;
    }
    const double at = static_cast<double>(progress) * getDuration();
    // Steps only run forward: time is paid out just for the part beyond what has already elapsed.
    if (at >= getElapsed()) {
        const double dt = at - getElapsed();
        setElapsed(at);
        run(dt);
        return;
    }
    auto* interval = dynamic_cast<ActionInterval*>(running_);
    if (interval == nullptr || interval->getDuration() <= 0.0) {
        return;
    }
    double stepStart = 0.0;
    for (std::size_t i = 0; i < current_; ++i) {
        stepStart += steps_[i]->getDuration();
    }
    // Progress went back, so only the running step is redrawn. With steps of 1 and 3 seconds and
    // the second running, progress 0.625 is 2.5 seconds, or 0.5 of that step. Finished steps stay
    // finished.
    interval->update(static_cast<float>((at - stepStart) / interval->getDuration()));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(steps_.size());
    for (const auto& step : steps_) {
        copies.push_back(step->clone());
    }
    return create(copies);
}

} // namespace engine
