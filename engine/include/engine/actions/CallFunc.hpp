#pragma once

#include "engine/actions/ActionInstant.hpp"

#include <functional>

namespace engine {

/// Calls a function once, on the action's first step. The function may stop or start actions on
/// the node, including the sequence it belongs to.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc() = default;
    bool init(std::function<void()> function);

    CallFunc* clone() const override;

protected:
    void execute() override;

private:
    std::function<void()> function_;
};

} // namespace engine
