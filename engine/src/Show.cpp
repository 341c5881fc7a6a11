/*
 * Makes the target visible in a single step.
 */
#include "engine/Show.hpp"

#include "engine/Node.hpp"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

void Show::execute() {
    // ActionInstant::advance() has already checked that there is a target.
    getTarget()->setVisible(true);
}

} // namespace engine
