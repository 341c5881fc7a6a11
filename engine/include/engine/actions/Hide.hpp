#pragma once

#include "engine/actions/ActionInstant.hpp"

namespace engine {

/// Makes the node invisible (it keeps running its actions).
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide() = default;
    bool init() { return true; }

    Hide* clone() const override;

protected:
    void execute() override;
};

} // namespace engine
