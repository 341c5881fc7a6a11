#pragma once
// The dress-up activity. The whole figure stands in the middle, one picture layer per category
// over the body: an outfit, hair, head accessory, earrings, necklace, an item at its right and
// one at its feet. Seven category buttons slide in down the left edge one after another, and a
// side tray slides in from the right with one scroll list per category. A tap on a variant puts
// it on the figure.
//
// Hair, head accessory, earrings and necklace share their item counters with the makeup
// activity: the figure is built wearing what was chosen last in either, and a choice here is
// stored at once. The outfit starts at variant 10 and the two other items at variant 1 every time
// the screen is built; what is chosen in them ends with the screen.
//
// Touches: a touch that moved strictly less than 10 units and ends inside the shown list's
// rectangle (which moves with the tray) puts the variant under the finger on; any other touch may
// choose the category whose button it ends on, where that button stands at that moment (also
// while it slides in). The lists scroll by themselves and never keep a touch from this screen.
//
// Every kept node is named after its member ("categoryButton[3]", "itemScroll[0]",
// "panelItem[0][3]", "charItem[2]", ...) and the layer itself "Dress_up".

#include "app/ScreenLayer.hpp"
#include "engine/scene/Geometry.hpp"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class ParticleSystem;
class Scene;
class ScrollView;
class Sprite;
} // namespace engine

class ScreenFactory;
class SettingPanel;

class Dress_up : public ScreenLayer {
public:
    static constexpr int kCategories = 7;
    static constexpr int kVariants = 10;
    /// The lists are this tall and stand this far up the side tray.
    static constexpr float kListHeight = 630.0f;
    static constexpr float kListHeightFraction = 0.1f;
    /// Where the buttons wait, off the left edge (times rx), before they slide in.
    static constexpr float kButtonStartX = -370.0f;
    /// Button c leaves after kButtonWait + c x kButtonStagger and arrives kButtonSlide later.
    static constexpr double kButtonWait = 1.0;
    static constexpr double kButtonStagger = 0.2;
    static constexpr double kButtonSlide = 0.5;
    /// The variant each category without a counter starts from (category number 1 to 7).
    static constexpr int kOutfitStart = 10;
    static constexpr int kOtherStart = 1;

    /// The scene factory: a new scene holding a new dress-up screen (what the carousel's dress-up
    /// card opens through a 0.5 s fade).
    static engine::Scene* createScene();
    /// The create-and-initialise factory: autoreleased, or nullptr when the layer cannot be made.
    static Dress_up* create();

    ~Dress_up() override;
    bool init() override;

    /// The worn picture of category `categoryNumber` (1 to 7) for variant `variantNumber`.
    static std::string wornPicture(int categoryNumber, int variantNumber);
    /// The list picture of a variant.
    static std::string panelPicture(int categoryNumber, int variantNumber);
    /// The button picture of a category.
    static std::string buttonPicture(int categoryNumber);
    /// The item counter of category index `category` (0 to 6), or nullptr for the three
    /// categories that keep none.
    static int* counterOf(int category);
    /// The variant category index `category` wears when the screen is built.
    static int startVariant(int category);

    /// The screen's flags for the runner's dump: selectedScroll.
    std::vector<std::pair<std::string, int>> dumpFields() const override;

    // Members, in the screen's order. Non-owning handles: the scene graph owns the nodes.
    // charItem is indexed by category number (index 0 stays empty).
    SettingPanel* settingPanel = nullptr;
    engine::Vec2 buttonPosition[15];
    engine::Vec2 touchBeganPoint;
    engine::Sprite* background = nullptr;
    engine::Sprite* categoryButton[15] = {};
    engine::Sprite* body = nullptr;
    engine::Sprite* panelItem[kCategories][20] = {};
    engine::Sprite* sidePanel = nullptr;
    engine::Sprite* charItem[kCategories + 1] = {};
    int selectedScroll = 0;
    int variantCount[10] = {};
    engine::ScrollView* itemScroll[kCategories] = {};
    engine::ParticleSystem* eventParticle = nullptr;

protected:
    void touchesBegan(engine::Vec2 point) override;
    void touchesEnded(engine::Vec2 point) override;

private:
    friend class ScreenFactory;
    Dress_up() = default;

    void addWornLayer(int categoryNumber);
    void buildCategories();

    void applyVariant(engine::Vec2 worldPoint);
    void chooseCategory(engine::Vec2 point);
};
