#pragma once
// A STAND-IN for the three activity scenes (spa_View, Makup_up, Dress_up) until they exist: the
// carousel's cards open it so the settings panel and the ways back can be played now. It does
// what every activity does with the panel and nothing more: it creates a SettingPanel, adds it at
// z-order 100 and places it at the design point (-320, 450). It shows the activity's card picture
// so a player (and a screenshot) can tell which card was opened, and it counts the touches that
// reach it past the panel. Level_Screen::activityScene is the one place that picks it; each real
// activity replaces it there with one line.

#include "app/ScreenLayer.hpp"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

class ScreenFactory;
class SettingPanel;

class ActivityStandIn : public ScreenLayer {
public:
    /// A new scene holding a stand-in for activity `activity` (1 spa, 2 makeup, 3 dress-up).
    static engine::Scene* scene(int activity);
    static ActivityStandIn* create(int activity);
    bool init() override;
    ~ActivityStandIn() override;

    /// Which activity this stands in for (also the layer's tag).
    int activity = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* activityPicture = nullptr;
    SettingPanel* settingPanel = nullptr;
    /// Touches that began on the scene and were not taken by the panel.
    int touchesSeen = 0;

protected:
    void touchesBegan(engine::Vec2 point) override;

private:
    friend class ScreenFactory;
    ActivityStandIn() = default;

    void showActivity(int number);
};
