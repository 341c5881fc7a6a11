#pragma once
// The first scene: one full-screen picture for 2.5 s, then `gotoHome` brings up the three plugins
// and the bridge and switches to the home screen. Loading the plugins only now means no ad and no
// rating prompt can appear before the home screen. It takes no touches and no keys.

#include "app/ScreenLayer.hpp"

namespace engine {
class Scene;
}

class SplashScreen : public ScreenLayer {
public:
    static constexpr char kPicture[] = "Default1.png";
    static constexpr double kShowSeconds = 2.5;
    static constexpr char kGotoHomeKey[] = "gotoHome";

    static engine::Scene* scene();
    static SplashScreen* create();

    ~SplashScreen() override;
    bool init() override;

    /// Initialises the ad, rating-prompt and analytics plugins, loads the bridge and replaces the
    /// running scene by the home screen, without a transition.
    void gotoHome();
};
