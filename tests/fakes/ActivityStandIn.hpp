#pragma once
// A minimal activity for the settings panel's tests: it does what every activity does with the
// panel and nothing more (creates a SettingPanel, adds it at z-order 100 and places it at the
// design point (-320, 450)), shows the activity's card picture, and counts the touches that reach
// it past the panel, so the panel can be tested without any one activity's own touch handling.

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
