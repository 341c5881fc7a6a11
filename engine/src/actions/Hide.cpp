/*
 * Makes the target invisible in a single step.
 */
#include "engine/actions/Hide.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

void Hide::execute() {
    // ActionInstant::advance() has already checked that there is a target.
    getTarget()->setVisible(false);
}

} // namespace engine
