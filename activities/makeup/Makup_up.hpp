#pragma once
// The makeup activity. The character stands in the middle wearing one picture layer per category
// (the eyeballs under the portrait, every other layer over it), each showing the variant its item
// counter names. Eleven category buttons lie on a six-page tray along the bottom edge, two to a
// page (the sixth holds one), paged with two arrows; a side tray slides in from the right with one
// scroll list per category. A tap on a variant puts it on the character and stores its number in
// the category's counter, which this screen and the dress-up screen read when they are built.
//
// Opacity is a flag: a category button at 255 is on the page in view and takes taps, one at 254
// is on another page; an arrow at 150 is dimmed and ignores taps.
//
// Touches: when a touch begins on an active arrow and the pages are not sliding, the pages step.
// When it ends, a touch that moved strictly less than 10 units and ends inside the shown list's
// rectangle (which moves with the tray) puts the variant under the finger on; any other touch may
// choose the category whose button of the page in view it ends on. The lists scroll by
// themselves and never keep a touch from this screen.
//
// Every kept node is named after its member ("categoryButton[3]", "itemScroll[0]",
// "panelItem[0][3]", "useItem[1]", "pageLayer[2]", ...) and the layer itself "Makup_up".

#include "app/DesignSize.hpp"
#include "app/ScreenLayer.hpp"
#include "engine/scene/Geometry.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Layer;
class ParticleSystem;
class Scene;
class ScrollView;
class Sprite;
} // namespace engine

class ScreenFactory;
class SettingPanel;

class Makup_up : public ScreenLayer {
public:
    static constexpr int kCategories = 11;
    static constexpr int kVariants = 10;
    static constexpr int kPages = 6;
    static constexpr int kLastPage = 5;
    /// A page of the tray is one screen wide.
    static constexpr float kPageWidth = kDesignSize.width;
    static constexpr double kPageSlide = 0.5;
    static constexpr std::uint8_t kOnPage = 255;
    static constexpr std::uint8_t kOffPage = 254;
    static constexpr std::uint8_t kDimmed = 150;
    /// The lists are this tall and stand this far up the side tray.
    static constexpr float kListHeight = 680.0f;
    static constexpr float kListHeightFraction = 0.05f;
    static constexpr int kPageContainerZ = 90;

    /// The scene factory: a new scene holding a new makeup screen (what the carousel's makeup card
    /// opens through a 1.0 s fade).
    static engine::Scene* createScene();
    /// The create-and-initialise factory: autoreleased, or nullptr when the layer cannot be made.
    static Makup_up* create();

    ~Makup_up() override;
    bool init() override;

    /// Gives every category button the opacity that says whether it is on the page in view.
    void layer_opacity();

    /// The worn picture of category `categoryNumber` (1 to 11) for variant `variantNumber`.
    static std::string wornPicture(int categoryNumber, int variantNumber);
    /// The list picture of a variant.
    static std::string panelPicture(int categoryNumber, int variantNumber);
    /// The button picture of a category.
    static std::string buttonPicture(int categoryNumber);
    /// The item counter of category index `category` (0 to 10).
    static int& counterOf(int category);

    /// The screen's flags for the runner's dump: selectedScroll, pageIndex, variantCount.
    std::vector<std::pair<std::string, int>> dumpFields() const override;

    // Members, in the screen's order. Non-owning handles: the scene graph owns the nodes. Arrays
    // indexed by category number (useItem, pageLayer) leave index 0 empty.
    SettingPanel* settingPanel = nullptr;
    engine::Vec2 buttonPosition[15];
    engine::Vec2 touchBeganPoint;
    engine::Sprite* background = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* eyeBack = nullptr;
    engine::Sprite* useItem[kCategories + 1] = {};
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* categoryButton[15] = {};
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* sidePanel = nullptr;
    engine::Sprite* panelItem[kCategories][20] = {};
    int selectedScroll = 0;
    int variantCount = 0;
    int pageIndex = 0;
    engine::ScrollView* itemScroll[kCategories] = {};
    engine::Layer* pageContainer = nullptr;
    engine::Layer* pageLayer[kPages + 1] = {};
    engine::ParticleSystem* eventParticle = nullptr;

protected:
    void touchesBegan(engine::Vec2 point) override;
    void touchesEnded(engine::Vec2 point) override;

private:
    friend class ScreenFactory;
    Makup_up() = default;

    void addWornLayer(int categoryNumber);
    void buildPages();
    void buildCategories();

    void nextPage();
    void previousPage();
    void applyVariant(engine::Vec2 worldPoint);
    void chooseCategory(engine::Vec2 point);
};
