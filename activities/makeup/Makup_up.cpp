/*
 * Builds a face from stacked pictures, with the category buttons spread over pages that slide
 * sideways. selectedScroll holds the active category, pageIndex the page in view, and the opacity
 * of arrows and buttons decides whether they answer a touch. Arrows act when the finger goes down,
 * variants and categories when it lifts. Turning a page leaves selectedScroll and the shown list
 * as they are. init has to create the pages and the tray before buildCategories, which attaches
 * the buttons to the first and the lists to the second.
 */
#include "activities/makeup/Makup_up.hpp"

#include "activities/ItemList.hpp"
#include "app/DebugFormats.hpp"
#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/Actions.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/ScrollView.hpp"
#include "panel/SettingPanel.hpp"

namespace {

constexpr char kArrowPicture[] = "LevelDone_next.png";
constexpr float kArrowZ = 300.0f;
constexpr float kBurstZ = 2000.0f;
constexpr float kPageLayerZ = 30.0f;

// One row per category, by index c (the category number is c + 1): where its worn layer and its
// button stand (design points) and the counter that remembers its variant.
struct Category {
    engine::Vec2 worn;
    engine::Vec2 button;
    // Each row needs a counter here, because counterOf dereferences the pointer without a check.
    int* counter;
};

const Category kCategoryTable[Makup_up::kCategories] = {
    {{344.0f, 400.0f}, {230.0f, 55.0f}, &Hair_Count},      // hair
    {{370.0f, 475.0f}, {540.0f, 73.0f}, &Blush_count},     // blush
    {{362.0f, 600.0f}, {270.0f, 65.0f}, &Eyeball_count},   // eyeballs
    {{362.0f, 613.0f}, {548.0f, 90.0f}, &EyeLash_Count},   // eyelashes
    {{362.0f, 604.0f}, {249.0f, 120.0f}, &eye_line_Count}, // eyeliner
    {{368.0f, 442.0f}, {509.0f, 110.0f}, &Lip_Count},      // lips
    {{365.0f, 665.0f}, {235.0f, 100.0f}, &eyebrow_Count},  // eyebrows
    {{364.0f, 622.0f}, {497.0f, 102.0f}, &Eyeshdow_count}, // eyeshadow
    {{366.0f, 432.0f}, {202.0f, 105.0f}, &Earing_count},   // earrings
    {{317.0f, 124.0f}, {505.0f, 88.0f}, &Necklace_Count},  // necklace
    {{353.0f, 885.0f}, {400.0f, 60.0f}, &head_count},      // head accessory
};

// The worn layers over the portrait, bottom to top, by category number.
constexpr int kLayersOverPortrait[] = {8, 7, 5, 4, 2, 6, 1, 10, 9, 11};
// Kept out of kLayersOverPortrait because init adds this layer by itself, before the portrait.
constexpr int kEyeballs = 3;

// The page (1 to 6) of category index c: two to a page, the last one alone.
int pageOf(int c) {
    // Integer division pairs the indexes: 0 and 1 give page 1, 4 and 5 give page 3, and 10 gives
    // page 6.
    return c / 2 + 1;
}

} // namespace

engine::Scene* Makup_up::createScene() {
    return ScreenFactory::scene<Makup_up>();
}

Makup_up* Makup_up::create() {
    return ScreenFactory::create<Makup_up>();
}

Makup_up::~Makup_up() = default;

std::string Makup_up::wornPicture(int categoryNumber, int variantNumber) {
    return engine::formatString("makeup_use_item_%d_%d.png", categoryNumber, variantNumber);
}

std::string Makup_up::panelPicture(int categoryNumber, int variantNumber) {
    return engine::formatString("makup_panel_%d_%d.png", categoryNumber, variantNumber);
}

std::string Makup_up::buttonPicture(int categoryNumber) {
    return engine::formatString("Botam_makup_item_%d.png", categoryNumber);
}

// Returns a reference, so applyVariant assigns straight into the shared counter. Hair, earrings,
// necklace and head accessory use the same counters as Dress_up, which builds its figure from the
// values stored here.
int& Makup_up::counterOf(int category) {
    return *kCategoryTable[category].counter;
}

std::vector<std::pair<std::string, int>> Makup_up::dumpFields() const {
    return {{"selectedScroll", selectedScroll}, {"pageIndex", pageIndex}, {"variantCount", variantCount}};
}

// --- building ----------------------------------------------------------------------------------

void Makup_up::addWornLayer(int n) {
    const std::string member = ItemList::indexed("useItem", n);
    // Row n - 1 serves category number n, so the lips, n = 6, read row 5. The counter is read now,
    // which makes a newly built face wear the last stored choice.
    useItem[n] =
        addPicture(member.c_str(), wornPicture(n, counterOf(n - 1)), kCategoryTable[n - 1].worn, false);
}

bool Makup_up::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("Makup_up");
    listenForTouches();

    background = addPicture("background", "makeup_bg.png", {384.0f, 512.0f}, true);
    addBackgroundSparkle();
    eyeBack = addPicture("eyeBack", "mack_Eye_Back.png", {362.0f, 605.0f}, true);

    pageContainer = engine::Layer::create();
    if (pageContainer != nullptr) {
        pageContainer->setName("pageContainer");
        pageContainer->setPosition(ScreenMetrics::point(0.0f, 0.0f));
        pageContainer->setScale(1.0f);
        addChild(pageContainer, kPageContainerZ);
        // Called only when the container exists, since buildPages adds the pages to it without
        // checking.
        buildPages();
    }

    nextArrow = addPicture("nextArrow", kArrowPicture, {708.0f, 60.0f}, false);
    if (nextArrow != nullptr) {
        nextArrow->setOpacity(kOnPage);
        nextArrow->setGlobalZOrder(kArrowZ);
    }

    eventParticle = createCelebrationBurst();
    if (eventParticle != nullptr) {
        eventParticle->setName("eventParticle");
        eventParticle->setPosition(ScreenMetrics::point(384.0f, 512.0f));
        addChild(eventParticle);
        eventParticle->setGlobalZOrder(kBurstZ);
    }

    prevArrow = addPicture("prevArrow", kArrowPicture, {60.0f, 60.0f}, false);
    if (prevArrow != nullptr) {
        prevArrow->setFlippedX(true);
        // The first page is in view, so there is nothing to go back to: this arrow starts at an
        // opacity touchesBegan does not accept, while nextArrow starts at the accepted one.
        prevArrow->setOpacity(kDimmed);
        prevArrow->setGlobalZOrder(kArrowZ);
    }

    for (int c = 0; c < kCategories; ++c) {
        // buildCategories places the buttons from this array, so it has to be filled before that
        // call.
        buttonPosition[c] = ScreenMetrics::point(kCategoryTable[c].button);
    }

    // The eyeballs look out through the portrait's see-through eyes; everything else is worn over it.
    addWornLayer(kEyeballs);
    // The portrait goes in after the eyeballs and before the other worn layers; moving this line
    // changes what covers what.
    character = addPicture("character", "macup_char_1.png", {380.0f, 482.0f}, true);
    for (int n : kLayersOverPortrait) {
        addWornLayer(n);
    }

    bottomPanel = addPicture("bottomPanel", "mackup_Panel.png", {385.0f, 68.0f}, true);
    sidePanel = addPicture("sidePanel", "makeup_side_Panal.png", {1670.0f, 570.0f}, true);
    if (sidePanel != nullptr) {
        sidePanel->runAction(ItemList::trayEntrance(ScreenMetrics::point(700.0f, 570.0f)));
    }

    buildCategories();

    selectedScroll = 0;
    if (itemScroll[0] != nullptr) {
        // The lists are built at scale 0, so without this step none would show until a category
        // was chosen.
        itemScroll[0]->runAction(engine::ScaleTo::create(0.0, ScreenMetrics::mean()));
    }
    if (categoryButton[0] != nullptr) {
        categoryButton[0]->runAction(ItemList::selectionPulseAfter(ItemList::kFirstPulseDelay));
    }

    settingPanel = SettingPanel::createIn(this);
    return true;
}

void Makup_up::buildPages() {
    // Page p stands one screen width right of page p - 1; page 1 is in view.
    for (int p = 1; p <= kPages; ++p) {
        engine::Layer* page = engine::Layer::create();
        pageLayer[p] = page;
        if (page == nullptr) {
            continue;
        }
        page->setName(ItemList::indexed("pageLayer", p));
        // Pages count from 1 but pageIndex from 0: page 3 stands at 2 x kPageWidth and is the one
        // in view at pageIndex 2.
        page->setPosition(ScreenMetrics::point(kPageWidth * static_cast<float>(p - 1), 1.0f));
        ScreenMetrics::applyRatioScale(page);
        page->setGlobalZOrder(kPageLayerZ);
        pageContainer->addChild(page);
    }
}

void Makup_up::buildCategories() {
    for (int c = 0; c < kCategories; ++c) {
        engine::Sprite* button = engine::Sprite::create(buttonPicture(c + 1));
        categoryButton[c] = button;
        if (button != nullptr) {
            button->setName(ItemList::indexed("categoryButton", c));
            ScreenMetrics::applyRatioScale(button);
            button->setOpacity(kOffPage);
            button->setPosition(buttonPosition[c]);
            if (engine::Layer* page = pageLayer[pageOf(c)]) {
                page->addChild(button);
            }
            // Indexes 0 and 1 are the only buttons that start at the opacity chooseCategory
            // accepts; layer_opacity changes the set at each page turn.
            if (pageOf(c) == 1) {
                button->setOpacity(kOnPage);
            }
        }

        variantCount = kVariants;
        if (sidePanel != nullptr) {
            // applyVariant later searches panelItem with this same count, so the two have to
            // agree.
            itemScroll[c] = ItemList::build(sidePanel, &Makup_up::panelPicture, c, variantCount, kListHeight,
                                            kListHeightFraction, panelItem[c]);
        }
    }
}

// --- touches -----------------------------------------------------------------------------------

void Makup_up::touchesBegan(engine::Vec2 p) {
    touchBeganPoint = p;
    // nextPage and previousPage use these three pointers without checks of their own and rely on
    // this test.
    if (nextArrow == nullptr || prevArrow == nullptr || pageContainer == nullptr) {
        return;
    }
    // A page turn computes its target from the container's current position. Started halfway
    // through a slide, it would come to rest half a page off, so the arrows wait until the
    // container runs no action.
    const bool pagesResting = pageContainer->getNumberOfRunningActions() == 0;
    // The opacity test is also the range check: an arrow dimmed at the first or last page is
    // refused, which keeps pageIndex from stepping past either end.
    if (nextArrow->getBoundingBox().containsPoint(p) && pagesResting && nextArrow->getOpacity() == kOnPage) {
        nextPage();
    } else if (prevArrow->getBoundingBox().containsPoint(p) && pagesResting &&
               prevArrow->getOpacity() == kOnPage) {
        previousPage();
    }
}

void Makup_up::nextPage() {
    // Changed first, because the end check and layer_opacity below both read the new value.
    ++pageIndex;
    prevArrow->setOpacity(kOnPage);
    pressPulse(nextArrow);
    // Moving the container left brings in the page on the right. The distance has to match the
    // page spacing set in buildPages, or the error would add up with each turn.
    pageContainer->runAction(engine::MoveTo::create(
        kPageSlide, {pageContainer->getPositionX() - kPageWidth * ScreenMetrics::rx(), 0.0f}));
    if (pageIndex == kLastPage) {
        nextArrow->setOpacity(kDimmed);
    }
    layer_opacity();
}

void Makup_up::previousPage() {
    // Mirrors nextPage: the container moves right, nextArrow opens again, and reaching index 0
    // closes the way back.
    --pageIndex;
    nextArrow->setOpacity(kOnPage);
    pressPulse(prevArrow);
    pageContainer->runAction(engine::MoveTo::create(
        kPageSlide, {pageContainer->getPositionX() + kPageWidth * ScreenMetrics::rx(), 0.0f}));
    if (pageIndex == 0) {
        prevArrow->setOpacity(kDimmed);
    }
    layer_opacity();
}

// Switches all buttons off, then turns on the pair of the page in view. This happens as the slide
// starts, not when it ends, so when the finger that pressed an arrow lifts, chooseCategory already
// goes by the new page.
void Makup_up::layer_opacity() {
    for (int c = 0; c < kCategories; ++c) {
        if (categoryButton[c] != nullptr) {
            categoryButton[c]->setOpacity(kOffPage);
        }
    }
    if (pageIndex < 0 || pageIndex > kLastPage) {
        return;
    }
    // pageIndex 2 turns on buttons 4 and 5; pageIndex 5 turns on 10 alone, because 11 fails the
    // kCategories bound.
    for (int c = 2 * pageIndex; c <= 2 * pageIndex + 1 && c < kCategories; ++c) {
        if (categoryButton[c] != nullptr) {
            categoryButton[c]->setOpacity(kOnPage);
        }
    }
}

void Makup_up::touchesEnded(engine::Vec2 p) {
    const engine::Vec2 world = convertToWorldSpace(p);
    // A tap inside the list's rectangle stays with the list even when it falls between two
    // pictures. Any other touch, a drag included, is tested against the buttons at the point where
    // it ends.
    if (ItemList::isTap(touchBeganPoint, p) &&
        ItemList::holds(sidePanel, itemScroll[selectedScroll], world)) {
        applyVariant(world);
    } else {
        chooseCategory(p);
    }
}

void Makup_up::applyVariant(engine::Vec2 world) {
    const int c = selectedScroll;
    const int n = c + 1;
    const int v = ItemList::variantAt(itemScroll[c], panelItem[c], variantCount, world);
    if (v < 0) {
        return; // between two pictures
    }
    engine::log(debugformat::kItemTouch, v);
    panelItem[c][v]->runAction(ItemList::variantPulse());
    // Tapping the seventh lip picture (c = 5, v = 6) stores 7 in Lip_Count, and the worn layer
    // loads makeup_use_item_6_7.png. The choice is stored even if the worn layer is missing.
    counterOf(c) = v + 1;
    playEffect(ItemList::kAcceptSound);
    if (useItem[n] != nullptr) {
        celebrateAt(eventParticle, useItem[n]->getPosition());
        useItem[n]->setTexture(wornPicture(n, v + 1));
    }
}

void Makup_up::chooseCategory(engine::Vec2 p) {
    // Boxes are taken in the page layers, so buttons of different pages overlap here: the
    // opacity alone tells the page in view.
    for (int k = 0; k < kCategories; ++k) {
        engine::Sprite* button = categoryButton[k];
        if (k == selectedScroll || button == nullptr) {
            continue;
        }
        // The comparison is exact, so a button faded in gradually would ignore touches until it
        // reached kOnPage.
        if (button->getBoundingBox().containsPoint(p) && button->getOpacity() == kOnPage) {
            // The old button may sit on a page out of view; it is reached by its index, so its
            // pulse stops all the same.
            ItemList::switchCategory(categoryButton[selectedScroll], button, itemScroll[selectedScroll],
                                     itemScroll[k]);
            selectedScroll = k;
        }
    }
}
