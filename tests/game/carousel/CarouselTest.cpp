// The activity carousel: the ad asked for on every build, the cards' entrance by the card in the
// middle, paging with its offsets, dimmed arrows and the one-second guard, opening only the middle
// card with its own fade, and the two ways home.

#include "activities/ActivityTable.hpp"
#include "app/GameState.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "fakes/ScreenRig.hpp"
#include "panel/SettingPanel.hpp"
#include "screens/Level_Screen.hpp"
#include "screens/Main_Screen.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using engine::Vec2;

// One step of the headless driver, in seconds. Tests subtract a couple of these from a wait to
// stop just short of a boundary, so the check doesn't depend on which side of it rounding falls.
constexpr double kFrame = engine::kStepSeconds;

// Each test calls build() to show the carousel on a chosen card, then drives time, taps and keys
// through the rig's driver and reads the result from level_. Tests that loop over cases call
// restart() first, so no position, guard or scene carries over from the case before.
class Carousel : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so missing art gives this one message
        // instead of a string of picture and position failures.
        ASSERT_TRUE(rig::assetsPresent()) << "the generated art is missing from " << rig::assetDir()
                                          << ": build the lumirelle_assets target first";
        restart();
    }

    void restart() {
        // The old rig goes before the new one is made. With the assignment alone, make_unique
        // would build the second rig while the first still existed. From here level_ points into
        // the destroyed rig until build() sets it again.
        rig_.reset();
        rig_ = std::make_unique<rig::ScreenRig>();
    }

    // An ASSERT in a helper returns from the helper only, so after a failed lookup the calling
    // test still goes on.
    void build(int card = 1) {
        // Set before the scene is made, because the carousel takes its middle card, and with it
        // the entrance, from this global.
        curr_level_no = card;
        rig_->show(Level_Screen::scene());
        level_ = rig_->screen<Level_Screen>("Level_Screen");
        ASSERT_NE(level_, nullptr);
    }

    /// Cards in, arrows and the home button arrived (1.5 s wait and 0.5 s move).
    void settle() { driver().advance(2.1); }

    engine::HeadlessDriver& driver() { return rig_->driver(); }
    // Aims at the node's centre at the moment of the call, so a node that is still entering has to
    // arrive first.
    void tapOn(const engine::Node* node) { driver().tap(engine::HeadlessDriver::centreOf(node)); }
    Vec2 position(const engine::Node* node) const { return node->getPosition(); }
    // A transition is pending on the director from the moment a screen change starts, so this is
    // true before the next screen is showing.
    bool leaving() { return rig_->director().transition().has_value(); }

    std::unique_ptr<rig::ScreenRig> rig_;
    // Not owned. It is good only while the carousel built by the last build() lives: not after
    // restart(), nor after a fade to another screen has finished.
    Level_Screen* level_ = nullptr;
};

// Compares to a hundredth of a point, since moves end on accumulated float steps. A null node ends
// this helper but not the test, and the trace names the check that failed.
void expectAt(const engine::Node* node, Vec2 expected, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(node->getPositionY(), expected.y, 0.01);
}

struct ElementRow {
    const char* name;
    const char* picture;
    // In points on the 768 by 1024 design screen, whose middle is (384, 512). Starts such as x
    // 1380 or -560 lie off its sides.
    Vec2 start;
    std::uint8_t opacity;
    float rotation;
};

// Nothing is advanced between build() and the row checks, so they see the starting places before
// any wait or move has run.
TEST_F(Carousel, EveryElementIsBuiltInOrderAtItsStartWithTheMeanScale) {
    build(1);
    const std::vector<ElementRow> rows = {
        {"background", "level_background.png", {384, 512}, 100, 0.0f},
        {"levelCard[1]", "Level_1.png", {1380, 530}, 255, 0.0f},
        {"levelCard[2]", "Level_2.png", {1380, 530}, 255, 0.0f},
        {"levelCard[3]", "Level_3.png", {1380, 530}, 255, 0.0f},
        {"nextArrow", "LevelDone_next.png", {1710, 512}, 255, 0.0f},
        {"homeButton", "Home.png", {-560, 975}, 255, 0.0f},
        {"prevArrow", "LevelDone_next.png", {-160, 512}, 150, -180.0f},
    };
    for (const ElementRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* sprite = driver().findAs<engine::Sprite>(row.name);
        ASSERT_NE(sprite, nullptr);
        // Cards animate from the first frame; the first picture shows for 0.1 s.
        EXPECT_EQ(sprite->getFileName(), row.picture);
        EXPECT_FLOAT_EQ(sprite->getPositionX(), row.start.x);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), row.start.y);
        EXPECT_EQ(sprite->getOpacity(), row.opacity);
        EXPECT_FLOAT_EQ(sprite->getRotation(), row.rotation);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
    }
    // With every child at z-order 0, the sorted order can come only from the order in which the
    // children were added. A child added earlier or later than listed here changes what covers
    // what.
    std::vector<std::string> order;
    for (engine::Node* child : level_->getSortedChildren()) {
        order.push_back(child->getName());
        EXPECT_EQ(child->getLocalZOrder(), 0) << child->getName();
    }
    const std::vector<std::string> expected = {"background",   "shine",        "levelCard[1]",
                                               "levelCard[2]", "levelCard[3]", "nextArrow",
                                               "homeButton",   "prevArrow",    "eventParticle"};
    EXPECT_EQ(order, expected);
    ASSERT_NE(level_->eventParticle, nullptr);
    EXPECT_FALSE(level_->eventParticle->isActive());
    expectAt(level_->eventParticle, {384, 512}, "burst");
    // The entrance is played through before asking for missing art, so pictures first used while
    // it runs are counted too. The streamed front() is evaluated only when the check fails, hence
    // never on an empty list.
    settle();
    EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
}

TEST_F(Carousel, TwiceTheScreenDoublesPositionsAndScales) {
    // Must come before build(), which lays the screen out from this size. Twice 768 by 1024
    // doubles both coordinates and scales: card 3's start (1380, 530) becomes (2760, 1060).
    screenSize = engine::Size{1536.0f, 2048.0f};
    build(1);
    for (const char* name : {"background", "levelCard[2]", "nextArrow", "homeButton", "prevArrow"}) {
        SCOPED_TRACE(name);
        const engine::Node* node = driver().find(name);
        EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    }
    expectAt(level_->levelCard[3], {2760, 1060}, "card 3 start");
    expectAt(level_->nextArrow, {3420, 1024}, "next arrow start");
    settle();
    expectAt(level_->levelCard[1], {768, 1024}, "card 1 in the middle");
}

// Cards are numbered from 1, so element 0 of both arrays is an unused filler.
struct EntranceCase {
    int card;
    /// Where each card is 0.1 s in, and once the entrance is over.
    Vec2 early[4];
    Vec2 late[4];
    // Expected arrow opacities: 255 for an arrow that can page, 150 for a dimmed one at the end of
    // the row.
    std::uint8_t next;
    std::uint8_t prev;
};

TEST_F(Carousel, TheCardsEnterByTheCardInTheMiddle) {
    const Vec2 start{1380, 530};
    const Vec2 middle{384, 512};
    // Where the entrance puts cards before the middle one. Paging sends them to 384 - 1384 = -1000
    // instead, so the two places tell which route a card took.
    const Vec2 gone{-1384, 512};
    // An empty early place belongs to a middle card that is already moving at 0.1 s. The loop
    // below skips it, so its zeros are not compared.
    const std::vector<EntranceCase> cases = {
        {1, {{}, start, start, start}, {{}, middle, start, start}, 255, 150},
        {2, {{}, gone, {}, start}, {{}, gone, middle, start}, 255, 255},
        {3, {{}, gone, gone, {}}, {{}, gone, gone, middle}, 150, 255},
    };
    for (const EntranceCase& c : cases) {
        SCOPED_TRACE("entering on card " + std::to_string(c.card));
        restart();
        build(c.card);
        // At 0.1 s the cards before the middle one are already at their gone place, so they must
        // not be seen sliding out.
        driver().advance(0.1);
        for (int n = 1; n <= 3; ++n) {
            // Only card 1 waits before entering. Cards 2 and 3, when in the middle, can be checked
            // just for having left the start, not for an exact place.
            if (n == c.card && c.card != 1) {
                // Already under way, with no wait.
                EXPECT_LT(level_->levelCard[n]->getPositionX(), start.x - 1.0f) << "card " << n;
                continue;
            }
            expectAt(level_->levelCard[n], c.early[n], "early");
        }
        if (c.card == 1) {
            // Card 1 waits 1.0 s, then takes 0.5 s.
            driver().advance(0.85);
            expectAt(level_->levelCard[1], start, "card 1 still waiting");
            // The checks fall at 0.1 + 0.85 = 0.95 s, still waiting, then at 1.25 s, halfway
            // through the move from 1.0 to 1.5 s, and at 1.55 s, arrived.
            driver().advance(0.3);
            EXPECT_LT(level_->levelCard[1]->getPositionX(), start.x - 1.0f) << "card 1 on its way";
            EXPECT_GT(level_->levelCard[1]->getPositionX(), middle.x + 1.0f);
            driver().advance(0.3);
        } else {
            // Brings the total to 0.55 s, by when a middle card that entered without a wait has to
            // be in place.
            driver().advance(0.45);
        }
        for (int n = 1; n <= 3; ++n) {
            expectAt(level_->levelCard[n], c.late[n], "late");
        }
        EXPECT_EQ(level_->nextArrow->getOpacity(), c.next);
        EXPECT_EQ(level_->prevArrow->getOpacity(), c.prev);
    }
}

TEST_F(Carousel, ArrowsAndTheHomeButtonArriveAfterOneAndAHalfSeconds) {
    build(1);
    // Two frames before the 1.5 s wait ends, so all three must still be exactly at their starts.
    driver().advance(1.5 - 2 * kFrame);
    expectAt(level_->nextArrow, {1710, 512}, "next waits");
    expectAt(level_->homeButton, {-560, 975}, "home waits");
    expectAt(level_->prevArrow, {-160, 512}, "prev waits");
    // About 1.75 s in, midway through the half-second move. The last wait brings it to about 2.05
    // s, past the arrival at 2.0 s. The home button also moves down by 10 points on the way, from
    // 975 to 965.
    driver().advance(0.25);
    EXPECT_LT(level_->nextArrow->getPositionX(), 1709.0f);
    driver().advance(0.3);
    expectAt(level_->nextArrow, {715, 512}, "next arrived");
    expectAt(level_->homeButton, {60, 965}, "home arrived");
    expectAt(level_->prevArrow, {60, 512}, "prev arrived");
}

TEST_F(Carousel, CardsPlayTheirTwoFramesForever) {
    build(2);
    std::set<std::string> seen;
    for (int frame = 0; frame < 30; ++frame) {
        driver().step();
        seen.insert(level_->levelCard[2]->getFileName());
    }
    // Set equality asks for two things: both pictures turned up within the 30 frames, and no third
    // one did.
    EXPECT_EQ(seen, (std::set<std::string>{"Level_2.png", "Level_2_1.png"}));
}

struct PageStep {
    bool next; ///< which arrow
    int card;  ///< the card in the middle afterwards
    std::uint8_t nextOpacity;
    std::uint8_t prevOpacity;
    Vec2 cards[4]; ///< where the cards end up
};

// The steps run on one carousel without a restart, so each starts from the places the step before
// left behind. Their order matters.
TEST_F(Carousel, PagingOneTwoThreeTwoOneMovesTheCardsByTheirOffsets) {
    build(1);
    settle();
    const Vec2 middle{384, 512};
    // A card that has not been paged to yet keeps its entrance start. Once paged away to the right
    // it rests at 384 + 1500 = 1884 instead, which is why card 3 is at x 1380 after the first step
    // and at 1884 after the third.
    const Vec2 waiting{1380, 530};
    const Vec2 leftGone{384 - 1384, 512};
    const Vec2 rightGone{384 + 1500, 512};
    const std::vector<PageStep> steps = {
        {true, 2, 255, 255, {{}, leftGone, middle, waiting}},
        {true, 3, 150, 255, {{}, leftGone, leftGone, middle}},
        {false, 2, 255, 255, {{}, leftGone, middle, rightGone}},
        {false, 1, 255, 150, {{}, middle, rightGone, rightGone}},
    };
    for (const PageStep& step : steps) {
        SCOPED_TRACE("to card " + std::to_string(step.card));
        engine::Sprite* arrow = step.next ? level_->nextArrow : level_->prevArrow;
        // Remembers how far the effect log has got, so that effectsSince() returns only the sounds
        // this tap caused.
        const std::size_t mark = rig_->effectMark();
        tapOn(arrow);
        // The card number and the dimming change with the tap itself, before the cards have
        // finished moving.
        EXPECT_EQ(curr_level_no, step.card);
        EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
        EXPECT_EQ(level_->nextArrow->getOpacity(), step.nextOpacity);
        EXPECT_EQ(level_->prevArrow->getOpacity(), step.prevOpacity);
        // The pulse: the arrow dips to 0.9 and comes back to (rx, ry).
        driver().advance(0.2 - 2 * kFrame);
        EXPECT_NEAR(arrow->getScaleX(), 0.9f, 0.002f);
        // Long enough for the cards to reach their places and for the arrow to be back at full
        // scale.
        driver().advance(0.5);
        for (int n = 1; n <= 3; ++n) {
            expectAt(level_->levelCard[n], step.cards[n], ("card " + std::to_string(n)).c_str());
        }
        EXPECT_FLOAT_EQ(arrow->getScaleX(), 1.0f);
        // The waits add up to about 0.2 + 0.5 + 0.5 = 1.2 s since the tap, so the one-second guard
        // is over and the next step's tap is taken.
        driver().advance(0.5); // past the guard
    }
}

TEST_F(Carousel, AfterAnArrowTapTouchesWaitOneSecondUnderTheKeyOne) {
    build(1);
    settle();
    tapOn(level_->nextArrow);
    // The guard works by switching the whole touch listener off. That is why the home button is as
    // dead as the arrows until the job scheduled under this key switches it on again.
    EXPECT_FALSE(level_->touchListener->isEnabled());
    EXPECT_TRUE(level_->isScheduled("1"));

    // Well inside the guard. The two taps that follow must leave the card number, the sounds and
    // the screen alone.
    driver().advance(0.6);
    std::size_t mark = rig_->effectMark();
    tapOn(level_->nextArrow);
    tapOn(level_->homeButton);
    EXPECT_EQ(curr_level_no, 2);
    EXPECT_TRUE(rig_->effectsSince(mark).empty());
    EXPECT_FALSE(leaving());

    // The guard began on the first touch: one frame of that tap, the wait and two taps of two
    // frames each have passed. Still on two frames before 1.0 s, off at 1.0 s.
    const double elapsed = kFrame + 0.6 + 4 * kFrame;
    // What remains is 1.0 s less 0.6 s, five elapsed frames and two spare ones, so 0.4 s minus
    // seven frames. More taps or steps above this line have to be added to elapsed, or the check
    // misses its moment.
    driver().advance(1.0 - 2 * kFrame - elapsed);
    EXPECT_FALSE(level_->touchListener->isEnabled()) << "the guard ended before 1.0 s";
    driver().advance(2 * kFrame);
    EXPECT_TRUE(level_->touchListener->isEnabled());
    mark = rig_->effectMark();
    tapOn(level_->nextArrow);
    EXPECT_EQ(curr_level_no, 3);
    EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"tap button.mp3"});
}

struct DimmedCase {
    int card;
    bool nextArrow;
};

// Covers both ends of the row: there is no card before 1 and none after 3.
TEST_F(Carousel, ADimmedArrowDoesNothing) {
    for (const DimmedCase& c : std::vector<DimmedCase>{{1, false}, {3, true}}) {
        SCOPED_TRACE(c.nextArrow ? "next arrow on card 3" : "previous arrow on card 1");
        restart();
        build(c.card);
        settle();
        engine::Sprite* arrow = c.nextArrow ? level_->nextArrow : level_->prevArrow;
        // Makes sure the arrow really is dimmed first; otherwise the checks below would be testing
        // a live arrow.
        ASSERT_EQ(arrow->getOpacity(), 150);
        const std::size_t mark = rig_->effectMark();
        tapOn(arrow);
        EXPECT_EQ(curr_level_no, c.card);
        EXPECT_TRUE(rig_->effectsSince(mark).empty());
        // The arrow's own entrance is over after settle(), so an action still running here could
        // only have come from the tap.
        EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u) << "no pulse";
        EXPECT_TRUE(level_->touchListener->isEnabled()) << "no guard either";
        EXPECT_FLOAT_EQ(level_->levelCard[c.card]->getPositionX(), 384.0f);
    }
}

// Runs all six pairs of a middle card and a different tapped card.
TEST_F(Carousel, OnlyTheCardInTheMiddleOpens) {
    for (int middleCard = 1; middleCard <= 3; ++middleCard) {
        for (int other = 1; other <= 3; ++other) {
            if (other == middleCard) {
                continue;
            }
            SCOPED_TRACE("card " + std::to_string(other) + " tapped while card " +
                         std::to_string(middleCard) + " is in the middle");
            restart();
            build(middleCard);
            settle();
            // The other card where a finger can reach it, the middle one out of the way.
            for (int n = 1; n <= 3; ++n) {
                // An action still moving a card would overwrite the position set on the next line.
                level_->levelCard[n]->stopAllActions();
                // The wrong card now lies under the finger while the right one is off screen at x
                // -2000. That nothing happens shows the choice rests on curr_level_no, not on
                // which card happens to be in the centre.
                level_->levelCard[n]->setPosition(n == other ? Vec2{384, 512} : Vec2{-2000, 512});
            }
            const std::size_t mark = rig_->effectMark();
            driver().tap({384, 512});
            EXPECT_TRUE(rig_->effectsSince(mark).empty());
            EXPECT_FALSE(leaving());
            EXPECT_FALSE(level_->eventParticle->isActive());
            EXPECT_EQ(curr_level_no, middleCard);
        }
    }
}

struct OpenCase {
    int card;
    double fade;
    const char* layer;
};

// Follows one tap from the sound and the burst through the fade to the activity's scene. Card 3
// differs from the others in its fade, half a second instead of one.
TEST_F(Carousel, TheMiddleCardOpensItsActivityWithItsOwnFade) {
    for (const OpenCase& c :
         std::vector<OpenCase>{{1, 1.0, "spa_View"}, {2, 1.0, "Makup_up"}, {3, 0.5, "Dress_up"}}) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        restart();
        build(c.card);
        settle();
        const std::size_t mark = rig_->effectMark();
        tapOn(level_->levelCard[c.card]);
        EXPECT_EQ(rig_->effectsSince(mark), std::vector<std::string>{"particle_sparkle.mp3"});
        EXPECT_TRUE(level_->eventParticle->isActive()) << "the burst restarted";
        // Unlike an arrow tap, opening a card does not switch the touches off.
        EXPECT_TRUE(level_->touchListener->isEnabled());
        // Fatal, because the next line reads the duration out of the optional transition.
        ASSERT_TRUE(leaving());
        // The duration is checked on the running transition and again through activityFade(), so
        // the two cannot drift apart.
        EXPECT_DOUBLE_EQ(rig_->director().transition()->duration, c.fade);
        EXPECT_DOUBLE_EQ(Level_Screen::activityFade(c.card), c.fade);
        // Mid-fade the card still pulses on the way out.
        driver().advance(0.2 - 2 * kFrame);
        EXPECT_NEAR(level_->levelCard[c.card]->getScaleX(), 0.9f, 0.002f);
        // The carousel is read only up to here. Once the fade is over the checks go through the
        // running scene and the rig, not through level_.
        rig_->finishFade();
        EXPECT_EQ(curr_level_no, c.card);

        // The scene is the one the card's choice makes, and it carries the panel where every
        // activity puts it.
        engine::Scene* scene = rig_->driver().runningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        engine::Node* activity = scene->getChildren().front().get();
        EXPECT_EQ(activity->getName(), c.layer);
        // Makes a second scene by the carousel's own choice for this card, only to compare layer
        // types. typeid on the dereferenced layers gives their dynamic classes, so a layer with
        // the right name but the wrong class still fails.
        engine::Scene* reference = Level_Screen::activityScene(c.card);
        ASSERT_NE(reference, nullptr);
        const engine::Node& expectedLayer = *reference->getChildren().front();
        EXPECT_EQ(typeid(*activity), typeid(expectedLayer));
        auto* panel = rig_->screen<SettingPanel>("SettingPanel");
        ASSERT_NE(panel, nullptr);
        // Position and z-order are relative to the parent, so the values below mean the same in
        // each activity only if the panel hangs directly on the activity layer.
        EXPECT_EQ(panel->getParent(), activity);
        EXPECT_EQ(panel->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(panel->getPositionX(), -320.0f);
        EXPECT_FLOAT_EQ(panel->getPositionY(), 450.0f);
        EXPECT_TRUE(rig_->missingAssets().empty()) << rig_->missingAssets().front();
    }
}

struct RowCase {
    const char* folder;
    const char* title;
    const char* layer;
    double fade;
    const char* card;
    const char* cardBlink;
};

// The rows everything else reads the activities from, card 1 first.
TEST(ActivityRows, SpaMakeupAndDressUpInCardOrderWithTheirFadesAndCards) {
    const std::vector<RowCase> expected = {
        {"spa", "spa", "spa_View", 1.0, "Level_1.png", "Level_1_1.png"},
        {"makeup", "makeup", "Makup_up", 1.0, "Level_2.png", "Level_2_1.png"},
        {"dressup", "dress-up", "Dress_up", 0.5, "Level_3.png", "Level_3_1.png"},
    };
    // The table and the carousel each have a count of their own, and both must agree with the
    // three rows here. Fatal, since the loop below relies on it.
    ASSERT_EQ(ActivityTable::kCount, 3);
    ASSERT_EQ(Level_Screen::kActivityCount, 3);
    for (int k = 1; k <= 3; ++k) {
        // Cards count from 1 and the vector from 0, so card 1 reads expected[0].
        const RowCase& row = expected[static_cast<std::size_t>(k - 1)];
        SCOPED_TRACE(row.folder);
        const Activity* activity = ActivityTable::find(k);
        ASSERT_NE(activity, nullptr);
        EXPECT_EQ(activity->folder, row.folder);
        EXPECT_EQ(activity->title, row.title);
        EXPECT_EQ(activity->layer, row.layer);
        EXPECT_DOUBLE_EQ(activity->fade, row.fade);
        EXPECT_DOUBLE_EQ(ActivityTable::fade(k), row.fade);
        EXPECT_EQ(activity->card, row.card);
        EXPECT_EQ(activity->cardBlink, row.cardBlink);
        // The way back: the folder of row k has to lead to k again, which also means no two rows
        // share a folder.
        EXPECT_EQ(ActivityTable::numberOf(row.folder), k);
        EXPECT_NE(ActivityTable::sceneFactory(k), nullptr);
    }
    // The numbers just below and just above the range, and a negative one. Each has to give null
    // or a fade of 0.0 instead of reading past the rows.
    for (const int outside : {0, 4, -1}) {
        EXPECT_EQ(ActivityTable::find(outside), nullptr) << outside;
        EXPECT_EQ(ActivityTable::sceneFactory(outside), nullptr) << outside;
        EXPECT_EQ(ActivityTable::scene(outside), nullptr) << outside;
        EXPECT_DOUBLE_EQ(ActivityTable::fade(outside), 0.0) << outside;
    }
    // Zero means not found, as it is no card's number. Only card 3 can show the difference, its
    // folder being "dressup" and its title "dress-up"; for the other two cards both words are the
    // same.
    EXPECT_EQ(ActivityTable::numberOf("dress-up"), 0) << "folders, not titles";
}

struct HomeCase {
    const char* what;
    bool backKey;
    double fade;
    std::vector<std::string> effects;
};

TEST_F(Carousel, TheHomeButtonAndTheBackKeyGoHome) {
    const std::vector<HomeCase> cases = {
        {"home button", false, 1.0, {"tap button.mp3"}},
        {"back key", true, 0.7, {}},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Starts on card 2 on purpose: from card 1 the final check that home resets the number to
        // 1 would pass even if nothing reset it.
        build(2);
        settle();
        const std::size_t mark = rig_->effectMark();
        if (c.backKey) {
            driver().pressKey(engine::KeyCode::Back);
            // The keypad is off once the key has been taken, so a second press during the fade
            // does not reach this screen.
            EXPECT_FALSE(level_->isKeypadEnabled());
        } else {
            tapOn(level_->homeButton);
            EXPECT_FALSE(level_->touchListener->isEnabled()) << "touches stay off until the scene is gone";
        }
        // The button clicks and the back key is silent, so an empty list is the expected result
        // for the key.
        EXPECT_EQ(rig_->effectsSince(mark), c.effects);
        ASSERT_TRUE(leaving());
        EXPECT_DOUBLE_EQ(rig_->director().transition()->duration, c.fade);
        rig_->finishFade();
        EXPECT_NE(rig_->screen<Main_Screen>("Main_Screen"), nullptr);
        EXPECT_EQ(curr_level_no, 1) << "home always starts the carousel on card 1";
    }
}

TEST_F(Carousel, OtherKeysDoNothing) {
    build(1);
    settle();
    driver().pressKey(engine::KeyCode::Enter);
    driver().pressKey(engine::KeyCode::Other);
    EXPECT_FALSE(leaving());
    // The keypad stays on, so an ignored key does not use up the back key.
    EXPECT_TRUE(level_->isKeypadEnabled());
}

// What the bridge showed after each visit: interstitials and forced rating prompts so far.
struct Visit {
    const char* route;
    // Running totals since the start of the test, not what the single visit added.
    int interstitials;
    int prompts;
};

// One session of six visits. The first four alternate, an interstitial on odd visits and a rating
// prompt on even ones, giving totals 1/0, 1/1, 2/1 and 2/2. After the player declines, the prompts
// stay at 2 while the interstitials go on to 3 and 4. build() is not used, so each screen is
// looked up through the rig after its fade.
TEST_F(Carousel, EveryVisitAsksForAnAdAndTheBridgeAlternatesItWithTheRatingPrompt) {
    // The ad has to be on offer before the plugins are loaded on the next line.
    rig_->ads.available = {"gameover"};
    CommanBridge::getInstance()->loadPlugins();
    const auto shown = [this] {
        return std::pair{rig_->ads.count("show(gameover)"), rig_->rating.count("show(forced)")};
    };
    const auto check = [&](const Visit& visit) {
        SCOPED_TRACE(visit.route);
        // Confirms the route really ended on the carousel before the totals are compared. A
        // failure leaves only this lambda, and the visits after it still run.
        ASSERT_NE(rig_->screen<Level_Screen>("Level_Screen"), nullptr);
        EXPECT_EQ(shown(), (std::pair{visit.interstitials, visit.prompts}));
    };
    const auto openPanelAndTap = [this](int button) {
        auto* panel = rig_->screen<SettingPanel>("SettingPanel");
        ASSERT_NE(panel, nullptr);
        driver().tap(engine::HeadlessDriver::centreOf(panel->settingItem[0]));
        // Gives the panel time to open. The button's centre is worked out after the wait, so the
        // tap lands where the button is by then.
        driver().advance(0.6);
        driver().tap(engine::HeadlessDriver::centreOf(panel->settingItem[button]));
    };

    // From home's play button.
    rig_->show(Main_Screen::scene());
    driver().advance(5.0);
    tapOn(rig_->screen<Main_Screen>("Main_Screen")->playButton);
    // The play button is given 0.9 s before the fade is finished, whereas the carousel's home
    // button has its fade under way right after the tap.
    driver().advance(0.9);
    rig_->finishFade();
    check({"1: home's play button", 1, 0});

    // Home and back again.
    settle();
    tapOn(rig_->screen<Level_Screen>("Level_Screen")->homeButton);
    rig_->finishFade();
    driver().advance(5.0);
    tapOn(rig_->screen<Main_Screen>("Main_Screen")->playButton);
    driver().advance(0.9);
    rig_->finishFade();
    check({"2: home and play again", 1, 1});

    // Into the spa and back by the panel's level button.
    settle();
    tapOn(rig_->screen<Level_Screen>("Level_Screen")->levelCard[1]);
    rig_->finishFade();
    openPanelAndTap(1);
    driver().advance(0.6);
    rig_->finishFade();
    check({"3: the panel's level button", 2, 1});

    // Into makeup and back by the back key.
    settle();
    tapOn(rig_->screen<Level_Screen>("Level_Screen")->nextArrow);
    // Outlasts the one-second guard that the arrow tap started; a tap on card 2 before that would
    // be ignored.
    driver().advance(1.1);
    tapOn(rig_->screen<Level_Screen>("Level_Screen")->levelCard[2]);
    rig_->finishFade();
    // The back key leads from an activity to the carousel, and from the carousel to home, as the
    // last loop uses it.
    driver().pressKey(engine::KeyCode::Back);
    rig_->finishFade();
    check({"4: the back key in an activity", 2, 2});
    EXPECT_EQ(curr_level_no, 2) << "back from makeup, the carousel shows makeup";
    // At -1384 the card was placed by a fresh entrance on card 2. Had it been left over from the
    // paging before, it would be at -1000.
    expectAt(rig_->screen<Level_Screen>("Level_Screen")->levelCard[1], {-1384, 512}, "spa card gone at once");

    // The player declines: from now on the even visits show the interstitial.
    rig_->rating.declined();
    // One frame has to run between the player's answer and reading the stored setting.
    driver().step();
    EXPECT_EQ(driver().settings().getIntegerForKey(settingskey::kIsReviewCancle), 2);
    // Visit 6 is the telling one: being even, it would have raised the prompts to 3 before the
    // refusal, but now it raises the interstitials to 4.
    for (const Visit& visit : {Visit{"5", 3, 2}, Visit{"6", 4, 2}}) {
        driver().pressKey(engine::KeyCode::Back);
        rig_->finishFade();
        driver().advance(5.0);
        tapOn(rig_->screen<Main_Screen>("Main_Screen")->playButton);
        driver().advance(0.9);
        rig_->finishFade();
        check(visit);
    }
}

} // namespace
