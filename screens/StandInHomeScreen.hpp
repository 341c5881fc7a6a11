#pragma once
// A STAND-IN for the home screen, until the real one (Main_Screen) exists: the splash hands over
// to it so start-up can be run end to end. It shows the home background and, on the back key,
// asks the host for its exit dialog, as the home screen will. Replace it, and the one line in
// SplashScreen::gotoHome that names it, with Main_Screen.

#include "app/ScreenLayer.hpp"

namespace engine {
class Scene;
}

class StandInHomeScreen : public ScreenLayer {
public:
    static constexpr char kBackground[] = "main_background.png";

    static engine::Scene* scene();
    static StandInHomeScreen* create();

    ~StandInHomeScreen() override;
    bool init() override;
    void onEnter() override;

protected:
    void backKeyReleased() override;
};
