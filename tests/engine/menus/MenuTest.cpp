// Menus: which touches a menu takes from the scene, when items call back, and what they show.

#include "engine/ui/Menu.hpp"

#include "engine/actions/Hide.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Show.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"
#include "engine/ui/MenuItem.hpp"
#include "engine/ui/MenuItemImage.hpp"
#include "engine/ui/MenuItemSprite.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Every byte is 200, alpha included, so all test pictures share one flat, partly transparent grey.
// Four bytes per pixel make a 100 x 60 picture 24000 bytes long.
Image solidImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
    return image;
}

// The pixels are alike whatever the name, so cases tell pictures apart by texture pointer or by
// size, never by colour.
Sprite* spriteOfSize(int width, int height, const std::string& name) {
    return Sprite::createWithTexture(Texture::createFromImage(solidImage(width, height), name, false));
}

/// Counts what the scene's own all-at-once listener hears, by phase.
struct SceneEar {
    // Each counter goes up once per callback, not once per touch in the vector the callback
    // receives.
    int began = 0;
    int moved = 0;
    int ended = 0;
    int cancelled = 0;
    // Zero here means that the scene heard no phase at all, which is a stronger check than looking
    // at `began` alone.
    int total() const { return began + moved + ended + cancelled; }
};

// The settings panel's arrangement: a full-screen host layer with its own touch listener, and a
// panel layer above it (z 100) holding the menu at (0, 0). Two items: `button` 100 x 60 at
// (384, 512) of the panel, and `lower` (80 x 80) at (200, 300).
class MenuTest : public ::testing::Test {
public:
    // Builds the whole tree before the scene runs. The menu hangs under a panel that is itself a
    // child of the layer with the listener, so a touch can be claimed by the menu above or fall
    // through to the host below.
    void SetUp() override {
        scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { ++ear.began; };
        listener->onTouchesMoved = [this](const std::vector<Touch*>&, Event*) { ++ear.moved; };
        listener->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { ++ear.ended; };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>&, Event*) { ++ear.cancelled; };
        // The listener's priority comes from the host's place in the scene graph. The panel is
        // drawn above the host, so the menu is offered a touch first and the ear hears only what
        // the menu leaves.
        driver.director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, host);

        panel = Layer::create();
        host->addChild(panel, 100);

        // Both items push their sender into the same vector, so a case can check how many
        // callbacks ran, in which order and for which item.
        button = MenuItemSprite::create(spriteOfSize(100, 60, "normal"), spriteOfSize(100, 60, "pressed"),
                                        [this](Ref* sender) { senders.push_back(sender); });
        button->setPosition(384.0f, 512.0f);
        button->setTag(101);
        // This item has no selected picture on purpose; a later case presses it to see what it
        // shows then.
        lower = MenuItemSprite::create(spriteOfSize(80, 80, "lower"), nullptr,
                                       [this](Ref* sender) { senders.push_back(sender); });
        lower->setPosition(200.0f, 300.0f);
        // The order matters: `button` is added last and so lies on top once a case moves both
        // items to the same spot.
        menu = Menu::create({lower, button});
        panel->addChild(menu);
        // Cases take these out of the tree and look at them afterwards.
        keep = {panel, menu, button, lower};
        driver.runScene(scene);
        driver.step();
    }

    // Declared first, so it is destroyed last: the references in `keep` are released while the
    // driver still exists. The surface is 768 x 1024, and all touch points in the cases lie within
    // it.
    HeadlessDriver driver{HeadlessOptions::onSurface({768.0f, 1024.0f})};
    Scene* scene = nullptr;
    Layer* host = nullptr;
    Layer* panel = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* button = nullptr;
    MenuItemSprite* lower = nullptr;
    SceneEar ear;
    // Plain pointers without ownership. They stay valid for comparison because `keep` holds the
    // fixture's items even after a case removes them from the tree.
    std::vector<Ref*> senders;
    std::vector<RefPtr<Node>> keep;
};

TEST_F(MenuTest, MenuIsAFullScreenContainerAtTheOrigin) {
    EXPECT_STREQ(menu->typeName(), "menu");
    EXPECT_STREQ(button->typeName(), "menuitem");
    // With the panel and the menu both at the origin, an item's position in the menu is also the
    // screen point to touch. Most touch points in the cases rest on this.
    EXPECT_EQ(menu->getPosition(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(menu->getContentSize(), driver.director().getWinSize());
    EXPECT_EQ(menu->getChildren().size(), 2u);
    // The item's box in the menu is centred on its position, the size of its picture.
    EXPECT_EQ(button->rect(), Rect(334.0f, 482.0f, 100.0f, 60.0f));
}

// One row of the tap table. `arrange` changes the ready fixture before the tap; it is a lambda
// outside the class, which is why the fixture's members are public.
struct TapCase {
    const char* name;
    std::function<void(MenuTest&)> arrange;
    Vec2 point;
    bool menuTakesIt;
};

class MenuTapCases : public MenuTest, public ::testing::WithParamInterface<TapCase> {};

// Checks both outcomes from both sides: a taken touch calls one item and leaves the ear silent,
// while a refused one gives the scene exactly one begin and one end and calls no item.
TEST_P(MenuTapCases, TouchGoesToMenuOrScene) {
    const TapCase& c = GetParam();
    // The change is made while the scene is already running, and no frame is stepped before the
    // tap, so hiding, disabling or moving must count at once for hit testing.
    c.arrange(*this);
    driver.tap(c.point);
    if (c.menuTakesIt) {
        EXPECT_EQ(ear.total(), 0) << "a touch the menu takes never reaches the scene";
        EXPECT_EQ(senders.size(), 1u);
    } else {
        EXPECT_EQ(ear.began, 1);
        EXPECT_EQ(ear.ended, 1);
        EXPECT_TRUE(senders.empty());
    }
}

// The corner (334, 482) counts as inside, while x = 333 is one unit too far left. At scale 2 the
// button covers 284 to 484 by 452 to 572, so (290, 460) hits it although it lies outside the
// unscaled box. Hiding or disabling is tried on the item, the menu and the panel, since each of
// them must stop the press.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuTapCases,
    ::testing::Values(
        TapCase{"OnVisibleEnabledItem", [](MenuTest&) {}, {384.0f, 512.0f}, true},
        TapCase{"OnItemCorner", [](MenuTest&) {}, {334.0f, 482.0f}, true},
        TapCase{"JustOutsideItem", [](MenuTest&) {}, {333.0f, 512.0f}, false},
        TapCase{"OutsideAllItems", [](MenuTest&) {}, {700.0f, 900.0f}, false},
        TapCase{"OnHiddenItem", [](MenuTest& fx) { fx.button->setVisible(false); }, {384.0f, 512.0f}, false},
        TapCase{
            "OnDisabledItem", [](MenuTest& fx) { fx.button->setEnabled(false); }, {384.0f, 512.0f}, false},
        TapCase{"HiddenMenu", [](MenuTest& fx) { fx.menu->setVisible(false); }, {384.0f, 512.0f}, false},
        TapCase{
            "HiddenParentOfMenu", [](MenuTest& fx) { fx.panel->setVisible(false); }, {384.0f, 512.0f}, false},
        TapCase{"DisabledMenu", [](MenuTest& fx) { fx.menu->setEnabled(false); }, {384.0f, 512.0f}, false},
        TapCase{"MovedPanel",
                // The settings panel stands at (-320, 450): its button shows at (64, 962).
                [](MenuTest& fx) { fx.panel->setPosition(-320.0f, 450.0f); },
                {64.0f, 962.0f},
                true},
        TapCase{"MovedPanelOldPlace",
                [](MenuTest& fx) { fx.panel->setPosition(-320.0f, 450.0f); },
                {384.0f, 512.0f},
                false},
        TapCase{"ScaledItem", [](MenuTest& fx) { fx.button->setScale(2.0f); }, {290.0f, 460.0f}, true}),
    [](const ::testing::TestParamInfo<TapCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The claim made when the finger goes down covers the moves and the release too, even far away
// from any item. The release at (10, 10) is off the button, so no callback runs either.
TEST_F(MenuTest, SwallowedTouchStaysFromSceneForItsWholeLife) {
    driver.touchDown({384.0f, 512.0f});
    driver.touchMove({600.0f, 800.0f});
    driver.touchMove({10.0f, 10.0f});
    driver.touchUp({10.0f, 10.0f});
    EXPECT_EQ(ear.total(), 0);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, CallbackRunsOnReleaseInsideWithTheItemAsSender) {
    driver.touchDown({384.0f, 512.0f});
    EXPECT_TRUE(senders.empty()) << "nothing happens while the finger is down";
    // (390, 520) is still inside the button's box of 334 to 434 by 482 to 542, so this small slide
    // must not lose the press.
    driver.touchMove({390.0f, 520.0f});
    EXPECT_TRUE(senders.empty());
    driver.touchUp({390.0f, 520.0f});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], button);
    // The sender arrives as a Ref, so a callback shared by several items has to cast it down
    // before it can read the tag that tells them apart.
    EXPECT_EQ(static_cast<MenuItem*>(senders[0])->getTag(), 101);
}

// A press belongs to the item where it began. Sliding onto `lower` must neither select it nor call
// it, and after the release the menu must have forgotten the pressed item.
TEST_F(MenuTest, ReleaseOutsideThePressedItemDoesNothing) {
    driver.touchDown({384.0f, 512.0f});
    driver.touchMove({200.0f, 300.0f}); // over the other item: still not a press on it
    driver.touchUp({200.0f, 300.0f});
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(lower->isSelected());
    EXPECT_EQ(menu->getPressedItem(), nullptr);
}

// The button's box ends at y = 542, so the move to y = 700 leaves it and (400, 500) is inside
// again. The menu has to remember the pressed item while the finger is away, or coming back could
// not select it again.
TEST_F(MenuTest, SelectionFollowsTheFingerInAndOut) {
    driver.touchDown({384.0f, 512.0f});
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(menu->getPressedItem(), button);
    driver.touchMove({384.0f, 700.0f});
    EXPECT_FALSE(button->isSelected());
    driver.touchMove({400.0f, 500.0f});
    EXPECT_TRUE(button->isSelected());
    driver.touchUp({400.0f, 500.0f});
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(senders.size(), 1u) << "out and back in still activates on release inside";
}

// Looks at the visible flags and also at the draw list, since the flags alone would not show which
// picture reaches the screen.
TEST_F(MenuTest, PressedItemShowsItsSelectedPicture) {
    Sprite* normal = button->getNormalImage();
    Sprite* pressed = button->getSelectedImage();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    driver.touchDown({384.0f, 512.0f});
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    // Built on demand, with no step after the touch, so the swap of pictures must already have
    // happened when the touch was handled.
    FrameDrawList frame = driver.director().buildDrawList();
    bool drawsPressed = false;
    bool drawsNormal = false;
    // The two pictures have separate textures, so a quad's texture pointer tells which one it
    // draws. The flags gather over all quads, because quads of other items are in the list as
    // well.
    for (const DrawQuad& quad : frame.quads) {
        drawsPressed = drawsPressed || quad.texture == pressed->getTexture();
        drawsNormal = drawsNormal || quad.texture == normal->getTexture();
    }
    EXPECT_TRUE(drawsPressed);
    EXPECT_FALSE(drawsNormal);
    driver.touchUp({384.0f, 512.0f});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
}

// Selecting must not hide the normal picture when there is nothing to put in its place, or the
// item would vanish under the finger. The release still calls back as usual.
TEST_F(MenuTest, ItemWithoutSelectedPictureKeepsShowingTheNormalOne) {
    driver.touchDown({200.0f, 300.0f});
    EXPECT_TRUE(lower->isSelected());
    EXPECT_TRUE(lower->getNormalImage()->isVisible());
    driver.touchUp({200.0f, 300.0f});
    EXPECT_EQ(senders.size(), 1u);
}

// One row of changes made between press and release; as in the tap table, the lambda works on the
// fixture from outside.
struct MidPressCase {
    const char* name;
    std::function<void(MenuTest&)> change;
};

class MenuMidPressCases : public MenuTest, public ::testing::WithParamInterface<MidPressCase> {};

// The finger never moves, so the change alone must be what stops the callback. The item must also
// end up unselected, though the release point would have hit it.
TEST_P(MenuMidPressCases, ReleaseDoesNothing) {
    driver.touchDown({384.0f, 512.0f});
    GetParam().change(*this);
    // Lets a frame pass between the change and the release, so the press has to stay dead beyond
    // the call that ended it.
    driver.step();
    driver.touchUp({384.0f, 512.0f});
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(ear.total(), 0) << "the touch stays the menu's even when it comes to nothing";
}

// In the removed case the button has left the tree, yet the test still reads its selected state;
// the reference in `keep` makes that possible.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuMidPressCases,
    ::testing::Values(MidPressCase{"ItemDisabled", [](MenuTest& fx) { fx.button->setEnabled(false); }},
                      MidPressCase{"ItemHidden", [](MenuTest& fx) { fx.button->setVisible(false); }},
                      MidPressCase{"MenuDisabled", [](MenuTest& fx) { fx.menu->setEnabled(false); }},
                      MidPressCase{"PanelHidden", [](MenuTest& fx) { fx.panel->setVisible(false); }},
                      MidPressCase{"ItemRemoved", [](MenuTest& fx) { fx.button->removeFromParent(); }}),
    [](const ::testing::TestParamInfo<MidPressCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Calls activate() directly, with no touch involved, so the item itself must refuse while disabled
// and not rely on the menu to skip it. The second activate() shows that the callback survived
// being disabled and enabled again.
TEST_F(MenuTest, DisabledItemShowsItsDisabledPictureAndIgnoresActivate) {
    Sprite* off = spriteOfSize(100, 60, "disabled");
    button->setDisabledImage(off);
    // Handing over a disabled picture must not show it while the item is still enabled.
    EXPECT_FALSE(off->isVisible());
    button->setEnabled(false);
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    button->activate();
    EXPECT_TRUE(senders.empty());
    button->setEnabled(true);
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    button->activate();
    EXPECT_EQ(senders.size(), 1u);
}

// Taps one point three times with a different state on top each time. `senders` grows by one per
// tap, and each ASSERT on its size guards the index read after it.
TEST_F(MenuTest, TopmostOverlappingItemTakesTheTouch) {
    // Both items on the same spot, like the settings panel's four buttons; the one added last
    // draws on top and is the one pressed.
    lower->setPosition(button->getPosition());
    driver.tap({384.0f, 512.0f});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], button);

    button->setVisible(false);
    driver.tap({384.0f, 512.0f});
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[1], lower) << "a hidden item on top lets the one under it be pressed";

    // Visible again but disabled, the button is still drawn on top, yet it must not block the item
    // beneath it.
    button->setVisible(true);
    button->setEnabled(false);
    driver.tap({384.0f, 512.0f});
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_EQ(senders[2], lower);
}

TEST_F(MenuTest, SetNormalImageChangesPictureAndBox) {
    Sprite* wide = spriteOfSize(200, 100, "wide");
    // Taken before the swap, because the checks below still read the old picture's parent and
    // texture.
    const RefPtr<Sprite> old(button->getNormalImage()); // the item let go of it
    button->setNormalImage(wide);
    EXPECT_EQ(button->getNormalImage(), wide);
    EXPECT_EQ(old->getParent(), nullptr) << "the old picture leaves the item";
    EXPECT_EQ(wide->getParent(), button);
    EXPECT_EQ(button->getContentSize(), Size(200.0f, 100.0f));
    // The centre stays at (384, 512), so the new corner is 384 - 100 = 284 and 512 - 50 = 462.
    EXPECT_EQ(button->rect(), Rect(284.0f, 462.0f, 200.0f, 100.0f));

    FrameDrawList frame = driver.director().buildDrawList();
    // Counted rather than flagged, so a picture drawn twice would fail as well as one not drawn at
    // all.
    int wideQuads = 0;
    for (const DrawQuad& quad : frame.quads) {
        EXPECT_NE(quad.texture, old->getTexture());
        if (quad.texture == wide->getTexture()) {
            ++wideQuads;
            // The picture fills the item's box on screen.
            EXPECT_EQ(quad.transform.applyToRect({0.0f, 0.0f, quad.size.width, quad.size.height}),
                      Rect(284.0f, 462.0f, 200.0f, 100.0f));
        }
    }
    EXPECT_EQ(wideQuads, 1);

    // A point only the new, larger box holds now presses the item.
    driver.tap({300.0f, 470.0f});
    // (300, 470) lies outside the old box, which began at (334, 482), and inside the new one,
    // which spans 284 to 484 by 462 to 562.
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(ear.total(), 0);
}

// A picture that already has a parent and a null picture are both turned down without any change:
// the item keeps its picture and its size, and the other sprite stays with the host.
TEST_F(MenuTest, SetNormalImageRefusesAPictureWithAnotherParent) {
    Sprite* elsewhere = spriteOfSize(10, 10, "elsewhere");
    host->addChild(elsewhere);
    Sprite* before = button->getNormalImage();
    button->setNormalImage(elsewhere);
    button->setNormalImage(nullptr);
    EXPECT_EQ(button->getNormalImage(), before);
    EXPECT_EQ(elsewhere->getParent(), host);
    EXPECT_EQ(button->getContentSize(), Size(100.0f, 60.0f));
}

// The number in front of each point is the finger's id. Finger 2 lands on `lower`, which would
// normally take it, but the menu follows one finger at a time. Only finger 1's release calls back,
// and the single end the scene hears is finger 2's.
TEST_F(MenuTest, SecondFingerIsNotTakenWhileAnItemIsPressed) {
    driver.touches(TouchPhase::Began, {{1, {384.0f, 512.0f}}});
    driver.touches(TouchPhase::Began, {{2, {200.0f, 300.0f}}});
    EXPECT_EQ(ear.began, 1) << "the second finger goes to the scene";
    driver.touches(TouchPhase::Ended, {{2, {200.0f, 300.0f}}});
    driver.touches(TouchPhase::Ended, {{1, {384.0f, 512.0f}}});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], button);
    EXPECT_EQ(ear.ended, 1);
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutCallback) {
    driver.touchDown({384.0f, 512.0f});
    EXPECT_TRUE(button->isSelected());
    // Id 0 is the finger that touchDown put down, so this cancels the running press at a point
    // where a release would have called back.
    driver.touches(TouchPhase::Cancelled, {{0, {384.0f, 512.0f}}});
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(menu->getPressedItem(), nullptr);
    // The menu is free for the next touch.
    driver.tap({384.0f, 512.0f});
    EXPECT_EQ(senders.size(), 1u);
}

// The callback takes the whole panel out of the tree while the menu is still handling the release.
// `keep` holds the nodes, so the case watches the listener count rather than their destruction.
TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    button->setCallback([this](Ref* sender) {
        senders.push_back(sender);
        panel->removeFromParent();
    });
    const std::size_t listenersBefore = driver.director().getEventDispatcher().listenerCount();
    driver.tap({384.0f, 512.0f});
    driver.step(2);
    EXPECT_EQ(senders.size(), 1u);
    // One fewer: the menu's listener has gone with it, while the host's own listener is still
    // there to hear the next tap.
    EXPECT_EQ(driver.director().getEventDispatcher().listenerCount(), listenersBefore - 1);
    // The spot now belongs to the scene.
    driver.tap({384.0f, 512.0f});
    // One, not two: the first tap was taken by the menu before it left, so only the second reached
    // the scene.
    EXPECT_EQ(ear.began, 1);
    EXPECT_EQ(senders.size(), 1u);
}

// The item must be unselected as soon as the menu is removed, with no frame in between. The later
// release finds no menu to deliver it, so nothing is called.
TEST_F(MenuTest, MenuLeavingTheSceneMidPressReleasesTheItem) {
    driver.touchDown({384.0f, 512.0f});
    menu->removeFromParent();
    EXPECT_FALSE(button->isSelected());
    driver.touchUp({384.0f, 512.0f});
    EXPECT_TRUE(senders.empty());
}

// Attaches a second menu to a running scene and taps without stepping first, so its listener must
// be active as soon as it is added. The point (600, 100) is clear of both items of the first menu.
TEST_F(MenuTest, MenuAddedLaterTakesTouches) {
    auto* late = MenuItemSprite::create(spriteOfSize(50, 50, "late"), nullptr,
                                        [this](Ref* sender) { senders.push_back(sender); });
    late->setPosition(600.0f, 100.0f);
    host->addChild(Menu::createWithArray({late}));
    driver.tap({600.0f, 100.0f});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], late);
    EXPECT_EQ(ear.total(), 0);
}

// A scale of zero flattens the panel, and such a transform has no inverse to carry a touch point
// back into the menu. Both taps, at the button's old place and at the origin, must go to the
// scene.
TEST_F(MenuTest, SquashedMenuTakesNothing) {
    panel->setScale(0.0f);
    driver.tap({384.0f, 512.0f});
    driver.tap({0.0f, 0.0f});
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(ear.began, 2);
}

// Hit testing has to follow the item's current position and visibility, not those it had when it
// was added. The point (500, 512) is outside the button, whose box ends at x = 434, so only
// `level` can ever take a tap there.
TEST_F(MenuTest, ItemsAreHitWhereTheirActionsHaveTakenThem) {
    // A row button that waits hidden under the settings button, then shows and slides out.
    auto* level = MenuItemSprite::create(spriteOfSize(100, 60, "level"), nullptr,
                                         [this](Ref* sender) { senders.push_back(sender); });
    level->setPosition(384.0f, 512.0f);
    level->setVisible(false);
    menu->addChild(level, -1); // under the settings button
    driver.tap({500.0f, 512.0f});
    EXPECT_EQ(ear.began, 1) << "nothing of the menu is there yet";

    level->runAction(Sequence::create({Show::create(), MoveTo::create(0.2, {504.0f, 512.0f})}));
    // Longer than the 0.2 second move, so the slide has ended. The item now covers x from 454 to
    // 554, which holds the tap at 500.
    driver.advance(0.3);
    driver.tap({500.0f, 512.0f});
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], level);

    level->runAction(Sequence::create({MoveTo::create(0.1, {384.0f, 512.0f}), Hide::create()}));
    driver.advance(0.2);
    driver.tap({500.0f, 512.0f});
    // The item has slid home and hidden itself, so the same point belongs to the scene again.
    EXPECT_EQ(ear.began, 2);
    driver.tap({384.0f, 512.0f});
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[1], button);
}

// --- items from picture files ----------------------------------------------------------------

class MenuItemImageTest : public ::testing::Test {
protected:
    static std::string makeAssets() {
        // One folder per process: ctest runs the cases of this fixture side by side.
        const auto folder = std::filesystem::path(::testing::TempDir()) /
                            ("menu-item-image-assets-" + std::to_string(::getpid()));
        // Does not fail when the folder already exists, so several cases run in one process can
        // write the same files again.
        std::filesystem::create_directories(folder);
        writePng(engine::testPictures(), solidImage(120, 40), (folder / "item_normal.png").string());
        writePng(engine::testPictures(), solidImage(120, 40), (folder / "item_pressed.png").string());
        // Smaller than the other two pictures, so the size check can tell that the normal picture
        // sets the item's size.
        writePng(engine::testPictures(), solidImage(90, 30), (folder / "item_off.png").string());
        return folder.string();
    }

    // Runs while `driver` is being initialised, so the picture files are on disk before the driver
    // starts, and it must not touch the driver itself.
    HeadlessOptions options() {
        HeadlessOptions o;
        o.designSize = {768.0f, 1024.0f};
        o.assetRoot = makeAssets();
        return o;
    }

    HeadlessDriver driver{options()};
};

// Each of the three names has to end up in its own role. The tap at the end shows that an item
// built from files works in a menu like one built from sprites.
TEST_F(MenuItemImageTest, BuildsFromFiles) {
    int calls = 0;
    auto* item = MenuItemImage::create("item_normal.png", "item_pressed.png", "item_off.png",
                                       [&calls](Ref*) { ++calls; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(120.0f, 40.0f));
    EXPECT_EQ(item->getNormalImage()->getFileName(), "item_normal.png");
    EXPECT_EQ(item->getSelectedImage()->getFileName(), "item_pressed.png");
    ASSERT_NE(item->getDisabledImage(), nullptr);
    EXPECT_FALSE(item->getDisabledImage()->isVisible());
    item->setPosition(100.0f, 100.0f);

    Scene* scene = Scene::create();
    scene->addChild(Menu::create({item}));
    driver.runScene(scene);
    driver.tap({100.0f, 100.0f});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(driver.logContains("missing asset"));
}

// A missing file still gives a usable item with a size above zero, plus a log line naming the
// file. This form of create() takes no disabled picture, so that one stays null.
TEST_F(MenuItemImageTest, MissingFileGivesAPlaceholderItem) {
    auto* item = MenuItemImage::create("no_such_button.png", "item_pressed.png", [](Ref*) {});
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getNormalImage()->getTexture()->isPlaceholder());
    EXPECT_GT(item->getContentSize().width, 0.0f);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_TRUE(driver.logContains("missing asset: no_such_button.png"));
}

} // namespace
} // namespace engine
