/*
 * Builds a figure from stacked pictures and lets taps change them. init fills variantCount and
 * buttonPosition and creates the tray before it calls buildCategories, which reads all three and
 * hangs one list per category on the tray. selectedScroll ties the parts together: it names the
 * list a tap is tested against, the worn layer that changes and the button whose pulse stops at
 * the next choice. A lifted finger goes either to applyVariant or to chooseCategory, not both.
 * charItem is indexed from 1, the other category arrays from 0.
 */
#include "activities/dressup/Dress_up.hpp"

#include "activities/ItemList.hpp"
#include "app/DebugFormats.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/Actions.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/ScrollView.hpp"
#include "panel/SettingPanel.hpp"

namespace {

constexpr float kBurstZ = 2000.0f;

// One row per category, by index c (the category number is c + 1): where its worn layer and its
// button's resting point stand (design points) and the counter shared with the makeup activity.
struct Category {
    engine::Vec2 worn;
    engine::Vec2 button;
    // Points at the shared counter instead of copying it, so startVariant reads the latest choice
    // and applyVariant writes where the makeup activity reads. With nullptr the choice is not
    // remembered.
    int* counter;
};

const Category kCategoryTable[Dress_up::kCategories] = {
    {{336.0f, 461.0f}, {65.0f, 840.0f}, nullptr},         // worn over the body
    {{342.0f, 813.0f}, {65.0f, 735.0f}, &Hair_Count},     // hair
    {{346.0f, 926.0f}, {65.0f, 625.0f}, &head_count},     // head accessory
    {{348.0f, 820.0f}, {65.0f, 515.0f}, &Earing_count},   // earrings
    {{354.0f, 748.0f}, {65.0f, 405.0f}, &Necklace_Count}, // necklace
    {{572.0f, 599.0f}, {65.0f, 295.0f}, nullptr},         // beside the figure, at its right
    {{328.0f, 171.0f}, {65.0f, 185.0f}, nullptr},         // at the feet
};

// The worn layers over the body, bottom to top, by category number.
constexpr int kLayerOrder[] = {6, 7, 1, 2, 3, 4, 5};

} // namespace

engine::Scene* Dress_up::createScene() {
    return ScreenFactory::scene<Dress_up>();
}

Dress_up* Dress_up::create() {
    return ScreenFactory::create<Dress_up>();
}

Dress_up::~Dress_up() = default;

std::string Dress_up::wornPicture(int categoryNumber, int variantNumber) {
    return engine::formatString("P3_char_item_%d_%d.png", categoryNumber, variantNumber);
}

std::string Dress_up::panelPicture(int categoryNumber, int variantNumber) {
    return engine::formatString("P3_panel_%d_%d.png", categoryNumber, variantNumber);
}

std::string Dress_up::buttonPicture(int categoryNumber) {
    return engine::formatString("down_penal_tool_%d.png", categoryNumber);
}

int* Dress_up::counterOf(int category) {
    return kCategoryTable[category].counter;
}

// Index 0 gives 10, indexes 5 and 6 give 1, and the other four give what their counter holds at
// the moment of the call.
int Dress_up::startVariant(int category) {
    if (const int* counter = counterOf(category)) {
        return *counter;
    }
    return category == 0 ? kOutfitStart : kOtherStart;
}

std::vector<std::pair<std::string, int>> Dress_up::dumpFields() const {
    return {{"selectedScroll", selectedScroll}};
}

// --- building ----------------------------------------------------------------------------------

void Dress_up::addWornLayer(int n) {
    // n is a category number, one more than the table index: n = 2 reads row 1 and fills
    // charItem[2].
    const std::string member = ItemList::indexed("charItem", n);
    charItem[n] =
        addPicture(member.c_str(), wornPicture(n, startVariant(n - 1)), kCategoryTable[n - 1].worn, false);
}

bool Dress_up::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("Dress_up");
    listenForTouches();

    for (int c = 0; c < kCategories; ++c) {
        variantCount[c] = kVariants;
    }

    background = addPicture("background", "ipad_dreesup_bg.png", {384.0f, 512.0f}, true);
    body = addPicture("body", engine::formatString("dressup_body_%d.png", 1), {401.0f, 487.0f}, true);
    addBackgroundSparkle();

    eventParticle = createCelebrationBurst();
    if (eventParticle != nullptr) {
        eventParticle->setName("eventParticle");
        eventParticle->setPosition(ScreenMetrics::point(384.0f, 512.0f));
        addChild(eventParticle);
        eventParticle->setGlobalZOrder(kBurstZ);
    }

    for (int c = 0; c < kCategories; ++c) {
        buttonPosition[c] = ScreenMetrics::point(kCategoryTable[c].button);
    }

    for (int n : kLayerOrder) {
        addWornLayer(n);
    }

    sidePanel = addPicture("sidePanel", "dress_Side_panle.png", {1681.0f, 495.0f}, true);
    if (sidePanel != nullptr) {
        sidePanel->runAction(ItemList::trayEntrance(ScreenMetrics::point(683.0f, 495.0f)));
    }

    buildCategories();

    selectedScroll = 0;
    // build left the list at scale 0; this zero-length action shows it without the growth that
    // switchCategory plays.
    if (itemScroll[0] != nullptr) {
        itemScroll[0]->runAction(engine::ScaleTo::create(0.0, ScreenMetrics::mean()));
    }
    if (categoryButton[0] != nullptr) {
        // Button 0 has no stagger, so it arrives at 1.0 + 0.5 = 1.5 s, just as this pulse begins.
        categoryButton[0]->runAction(ItemList::selectionPulseAfter(ItemList::kFirstPulseDelay));
    }

    settingPanel = SettingPanel::createIn(this);
    return true;
}

void Dress_up::buildCategories() {
    for (int c = 0; c < kCategories; ++c) {
        engine::Sprite* button = engine::Sprite::create(buttonPicture(c + 1));
        categoryButton[c] = button;
        if (button != nullptr) {
            button->setName(ItemList::indexed("categoryButton", c));
            ScreenMetrics::applyRatioScale(button);
            button->setOpacity(255);
            // Off the left edge at its row's height; the buttons arrive one after another.
            button->setPosition(kButtonStartX * ScreenMetrics::rx(), buttonPosition[c].y);
            // Button 3 leaves at 1.0 + 3 x 0.2 = 1.6 s and arrives at 2.1 s; the last one, button
            // 6, arrives at 2.7 s.
            button->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kButtonWait), engine::DelayTime::create(kButtonStagger * c),
                 engine::MoveTo::create(kButtonSlide, buttonPosition[c])}));
            // The buttons are direct children of this layer, so chooseCategory can compare their
            // boxes with a layer point without converting it.
            addChild(button, 0);
        }

        if (sidePanel != nullptr) {
            // Each row of panelItem has 20 slots, so a count above 20 would make build write past
            // the row.
            itemScroll[c] = ItemList::build(sidePanel, &Dress_up::panelPicture, c, variantCount[c],
                                            kListHeight, kListHeightFraction, panelItem[c]);
        }
    }
}

// --- touches -----------------------------------------------------------------------------------

void Dress_up::touchesBegan(engine::Vec2 p) {
    // Nothing is decided until the finger lifts; touchesEnded needs this point to tell a tap from
    // a drag.
    touchBeganPoint = p;
}

void Dress_up::touchesEnded(engine::Vec2 p) {
    const engine::Vec2 world = convertToWorldSpace(p);
    // The travel is measured in layer units, but the list test needs the world point because the
    // list hangs on the tray. If the tray or the list is missing, holds returns false and the
    // touch goes on to the buttons.
    if (ItemList::isTap(touchBeganPoint, p) &&
        ItemList::holds(sidePanel, itemScroll[selectedScroll], world)) {
        applyVariant(world);
    } else {
        chooseCategory(p);
    }
}

void Dress_up::applyVariant(engine::Vec2 world) {
    const int c = selectedScroll;
    const int n = c + 1;
    const int v = ItemList::variantAt(itemScroll[c], panelItem[c], variantCount[c], world);
    if (v < 0) {
        return; // between two pictures
    }
    engine::log(debugformat::kItemTouch, v);
    // variantAt returns the index of an existing picture or -1, so this pointer needs no null
    // check.
    panelItem[c][v]->runAction(ItemList::variantPulse());
    playEffect(ItemList::kAcceptSound);
    if (charItem[n] != nullptr) {
        celebrateAt(eventParticle, charItem[n]->getPosition());
    }
    engine::log(debugformat::kSelectedScroll, n);
    // v counts from 0 and variants from 1: tapping the fourth hair picture (c = 1, v = 3) stores 4
    // in Hair_Count and loads P3_char_item_2_4.png below.
    if (int* counter = counterOf(c)) {
        *counter = v + 1;
    }
    if (charItem[n] != nullptr) {
        charItem[n]->setVisible(true);
        engine::log("P3_char_item_%d_%d.png", n, v + 1);
        charItem[n]->setTexture(wornPicture(n, v + 1));
    }
}

void Dress_up::chooseCategory(engine::Vec2 p) {
    // Each button is tested where it stands now, sliding in or at rest.
    for (int k = 0; k < kCategories; ++k) {
        engine::Sprite* button = categoryButton[k];
        // The selected button is skipped, since switching a category to itself would tell one list
        // to shrink and to grow at once.
        if (k == selectedScroll || button == nullptr) {
            continue;
        }
        if (button->getBoundingBox().containsPoint(p)) {
            ItemList::switchCategory(categoryButton[selectedScroll], button, itemScroll[selectedScroll],
                                     itemScroll[k]);
            // Updated after the switch, which still needs the old index to find the button and
            // list to put away.
            selectedScroll = k;
        }
    }
}
