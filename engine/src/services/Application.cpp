/*
 * Publishes the latest constructed instance through a static pointer and forwards the animation
 * interval to the Director.
 */
#include "engine/services/Application.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

Application* Application::instance_ = nullptr;

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    // A newer instance may own the pointer by now; leave that one published.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(static_cast<double>(interval));
}

Application* Application::getInstance() {
    return instance_;
}

} // namespace engine
