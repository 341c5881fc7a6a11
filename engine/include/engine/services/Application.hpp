#pragma once

#include "engine/scene/View.hpp"

namespace engine {

/// The game's application object, driven by the host: set-up when launching has finished and
/// the two lifecycle calls. There is one; the host creates it and keeps it for the whole run.
class Application {
public:
    Application();
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float interval);
    /// Asks the game for its surface bits before the view is made.
    virtual void initGLContextAttrs() {}

    static Application* getInstance();

private:
    static Application* instance_;
};

} // namespace engine
