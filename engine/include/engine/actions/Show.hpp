#pragma once

#include "engine/actions/ActionInstant.hpp"

namespace engine {

/// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show() = default;
    bool init() { return true; }

    Show* clone() const override;

protected:
    void execute() override;
};

} // namespace engine
