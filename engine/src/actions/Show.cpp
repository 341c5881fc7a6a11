/*
 * Makes the target node visible when executed; having no settings, a clone is simply new.
 */
#include "engine/actions/Show.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

void Show::execute() {
    getTarget()->setVisible(true);
}

} // namespace engine
