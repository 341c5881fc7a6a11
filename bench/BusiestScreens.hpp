#pragma once
// The game's screens played headless to their busiest, for the benchmarks that draw them: how to
// build each, how to bring it to its busiest moment, and what one busy frame does. One copy, so
// every benchmark measures the same frames. The activities come from the game's ActivityTable, in
// card order; one without a busy recipe of its own below is drawn 3 s after it was built.

#include "activities/ActivityTable.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/ui/ScrollView.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"
#include "screens/SplashScreen.hpp"

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace busiest {

using SceneMaker = engine::Scene* (*)();

inline engine::Scene* settingsOverDressup() {
    return ActivityTable::scene(ActivityTable::numberOf("dressup"));
}

// A screen: how to build it, how to bring it to its busiest, and what one busy frame does.
struct Screen {
    const char* name;
    SceneMaker make;
    std::function<void(engine::HeadlessDriver&)> settle;
    std::function<void(engine::HeadlessDriver&, long frame)> frame;
    /// Built anew (untimed) after this many frames; 0: never. The splash hands over to the home
    /// screen after 2.5 s, so its frames are taken before that.
    long rebuildEvery = 0;
};

inline void plainStep(engine::HeadlessDriver& driver, long) {
    driver.step();
}

// A finger down in the middle of a list swings 250 units either way every two seconds.
inline std::function<void(engine::HeadlessDriver&)> holdList(const char* list, double after) {
    return [list, after](engine::HeadlessDriver& driver) {
        driver.advance(after);
        if (auto* scroll = driver.findAs<engine::ScrollView>(list)) {
            const engine::Rect view = scroll->viewRectInWorld();
            driver.touchDown({view.getMidX(), view.getMidY()});
        }
    };
}
inline std::function<void(engine::HeadlessDriver&, long)> swingList(const char* list) {
    return [list](engine::HeadlessDriver& driver, long frame) {
        auto* scroll = driver.findAs<engine::ScrollView>(list);
        if (scroll == nullptr) {
            driver.step();
            return;
        }
        const engine::Rect view = scroll->viewRectInWorld();
        const double t = static_cast<double>(frame) * engine::kStepSeconds;
        driver.touchMove(
            {view.getMidX(), view.getMidY() + 250.0f * static_cast<float>(std::sin(t * 3.14159265))});
    };
}

// How an activity is brought to its busiest, by its folder name.
struct BusyRecipe {
    std::string_view folder;
    std::function<void(engine::HeadlessDriver&)> settle;
    std::function<void(engine::HeadlessDriver&, long frame)> frame;
};

inline const std::vector<BusyRecipe>& busyRecipes() {
    static const std::vector<BusyRecipe> all{
        {"spa",
         [](engine::HeadlessDriver& d) {
             d.advance(1.0);
             if (engine::Node* jar = d.find("toolIcon[1]")) {
                 d.touchDown(engine::HeadlessDriver::centreOf(jar));
             }
         },
         // The mask rubbed on over the face; once on, it is lifted back to half so the rubbing
         // never ends.
         [](engine::HeadlessDriver& d, long frame) {
             d.touchMove({371.0f + (frame % 2 == 0 ? 0.5f : -0.5f), 605.0f});
             if (auto* mask = d.findAs<engine::Sprite>("faceMask");
                 mask != nullptr && mask->getOpacity() > 240) {
                 mask->setOpacity(120);
                 mask->setTag(-1);
             }
         }},
        {"makeup", holdList("itemScroll[0]", 3.0), swingList("itemScroll[0]")},
        {"dressup", holdList("itemScroll[0]", 3.0), swingList("itemScroll[0]")},
    };
    return all;
}

inline Screen activityScreen(int k) {
    const Activity& activity = *ActivityTable::find(k);
    for (const BusyRecipe& recipe : busyRecipes()) {
        if (recipe.folder == activity.folder) {
            return {activity.folder.data(), ActivityTable::sceneFactory(k), recipe.settle, recipe.frame};
        }
    }
    return {activity.folder.data(), ActivityTable::sceneFactory(k),
            [](engine::HeadlessDriver& d) { d.advance(3.0); }, plainStep};
}

inline const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = [] {
        std::vector<Screen> list{
            {"splash", &SplashScreen::scene, [](engine::HeadlessDriver& d) { d.advance(0.5); }, plainStep,
             90},
            {"home", &Main_Screen::scene, [](engine::HeadlessDriver& d) { d.advance(6.0); }, plainStep},
            {"carousel", &Level_Screen::scene, [](engine::HeadlessDriver& d) { d.advance(3.0); }, plainStep},
        };
        for (int k = 1; k <= ActivityTable::kCount; ++k) {
            list.push_back(activityScreen(k));
        }
        list.push_back({"settings", &settingsOverDressup,
                        [](engine::HeadlessDriver& d) {
                            d.advance(3.0);
                            if (engine::Node* cog = d.find("settingItem[0]")) {
                                d.tap(engine::HeadlessDriver::centreOf(cog));
                            }
                            d.advance(1.0);
                        },
                        plainStep});
        return list;
    }();
    return all;
}

} // namespace busiest
