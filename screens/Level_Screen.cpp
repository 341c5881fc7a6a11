/*
 * Builds the activity carousel and turns taps into paging, opening an activity or leaving for
 * home. The shared curr_level_no says which card is in the middle: init reads it to lay out the
 * cards, the paging methods step it by one, and touchesBegan compares against it before opening a
 * card. It outlives the screen, so a newly built carousel starts at the card it names. Sprites
 * that fail to load leave null handles, which init tolerates and the hit test treats as missed.
 * Positions are written in design coordinates and converted through ScreenMetrics.
 */
#include "screens/Level_Screen.hpp"

#include "app/GameState.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "bridge/CommanBridge.hpp"
#include "engine/Actions.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "screens/Main_Screen.hpp"

#include <string>
#include <vector>

namespace {

constexpr char kTapSound[] = "tap button.mp3";
constexpr char kSparkleSound[] = "particle_sparkle.mp3";
constexpr char kArrowPicture[] = "LevelDone_next.png";
// Two pictures at 0.1 s each give a card's lights a 0.2 s cycle.
constexpr double kCardFramePause = 0.1;
constexpr double kSlideSeconds = 0.5;
// Cards wait at the right, just off screen, at this height (not the middle's 512).
constexpr float kCardStartX = 1380.0f;
constexpr float kCardStartY = 530.0f;
// Cards already paged past wait off the left edge.
constexpr float kCardGoneX = -1384.0f;

// Turns a design point into the position that nodes use; raw design numbers must not be passed to
// setPosition or MoveTo.
engine::Vec2 at(float x, float y) {
    return ScreenMetrics::point(x, y);
}

engine::Vec2 middle() {
    return at(384.0f, 512.0f);
}

bool isActivity(int k) {
    return ActivityTable::isActivity(k);
}

} // namespace

engine::Scene* Level_Screen::scene() {
    return ScreenFactory::scene<Level_Screen>();
}

Level_Screen* Level_Screen::create() {
    return ScreenFactory::create<Level_Screen>();
}

Level_Screen::~Level_Screen() = default;

// Returns nullptr and adds nothing when the sprite cannot be created, so callers must test the
// result before using it. Everything goes in at order 0, which leaves the order of the calls to
// decide what is drawn on top.
engine::Sprite* Level_Screen::addElement(const char* file, float x, float y, const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setName(name);
    ScreenMetrics::applyMeanScale(sprite);
    sprite->setPosition(at(x, y));
    addChild(sprite, 0);
    return sprite;
}

bool Level_Screen::init() {
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("Level_Screen");
    CommanBridge::getInstance()->showFullAd();
    scheduleEnableKeypad();
    listenForBackKey();
    // The handle is kept because guardArrows and goHome switch touches off through it.
    touchListener = listenForTouches();

    // The value only ever numbers a card; anything else would index past the cards: the first one.
    if (!isActivity(curr_level_no)) {
        curr_level_no = 1;
    }

    background = addElement("level_background.png", 384.0f, 512.0f, "background");
    if (background != nullptr) {
        background->setOpacity(100);
    }
    engine::ParticleSystem* shine = addBackgroundSparkle();
    if (shine != nullptr) {
        shine->setName("shine");
    }
    // Cards count from 1 to match the activity numbers, leaving slot 0 null. They all start off
    // the right edge; cardEntrance then moves those that belong elsewhere, so it has to come after
    // this loop.
    for (int n = 1; n <= kActivityCount; ++n) {
        const std::string file(ActivityTable::find(n)->card);
        const std::string name = engine::formatString("levelCard[%d]", n);
        levelCard[n] = addElement(file.c_str(), kCardStartX, kCardStartY, name.c_str());
    }
    cardEntrance();
    for (int n = 1; n <= kActivityCount; ++n) {
        if (levelCard[n] == nullptr) {
            continue;
        }
        const Activity& activity = *ActivityTable::find(n);
        std::vector<std::string> frames{std::string(activity.card), std::string(activity.cardBlink)};
        // This endless picture change runs beside the card's slide. The two do not disturb each
        // other, as one changes the picture and the other the position.
        levelCard[n]->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::create(std::move(frames), kCardFramePause))));
    }

    // Controls stay off screen for 1.5 s and arrive at 2.0 s. The first card's slide ends at 1.0 +
    // 0.5 = 1.5 s, so it is in place before an arrow can be tapped.
    const auto arriveAfter = [](float x, float y) {
        return engine::Sequence::create(
            {engine::DelayTime::create(1.5), engine::MoveTo::create(kSlideSeconds, at(x, y))});
    };
    nextArrow = addElement(kArrowPicture, 1710.0f, 512.0f, "nextArrow");
    if (nextArrow != nullptr) {
        nextArrow->setOpacity(kArrowFull);
        nextArrow->runAction(arriveAfter(715.0f, 512.0f));
    }
    homeButton = addElement("Home.png", -560.0f, 975.0f, "homeButton");
    if (homeButton != nullptr) {
        homeButton->setOpacity(255);
        homeButton->runAction(arriveAfter(60.0f, 965.0f));
    }
    prevArrow = addElement(kArrowPicture, -160.0f, 512.0f, "prevArrow");
    if (prevArrow != nullptr) {
        // The same picture serves both arrows; half a turn makes this one point left.
        prevArrow->setRotation(-180.0f);
        prevArrow->setOpacity(kArrowDimmed);
        prevArrow->runAction(arriveAfter(60.0f, 512.0f));
    }
    // Needs both arrows to exist, and replaces the opacities set above with those that fit the
    // current card. If one arrow is missing, the other keeps its value from above.
    arrowOpacities();

    eventParticle = createCelebrationBurst();
    if (eventParticle != nullptr) {
        eventParticle->setName("eventParticle");
        eventParticle->setPosition(middle());
        addChild(eventParticle, 0);
    }
    return true;
}

// Places the cards around curr_level_no. With 3, for example, cards 1 and 2 go to the left, card 3
// slides to the middle and the later ones keep the place init gave them.
void Level_Screen::cardEntrance() {
    const int middleCard = curr_level_no;
    if (middleCard == 1) {
        // From the home screen: the first card waits for the fade, then slides in.
        if (levelCard[1] != nullptr) {
            // The 1.0 s wait is as long as the home screen's fade into this screen (kPlayFade), so
            // the slide is not lost behind it.
            levelCard[1]->runAction(engine::Sequence::create(
                {engine::DelayTime::create(1.0), engine::MoveTo::create(kSlideSeconds, middle())}));
        }
        return;
    }
    // Back from an activity: the cards before it are already gone to the left, its own slides in
    // at once and the ones after it wait at the right.
    for (int n = 1; n < middleCard; ++n) {
        if (levelCard[n] != nullptr) {
            // A move of zero seconds puts the card there without a visible slide across the
            // screen.
            levelCard[n]->runAction(engine::MoveTo::create(0.0, at(kCardGoneX, 512.0f)));
        }
    }
    if (isActivity(middleCard) && levelCard[middleCard] != nullptr) {
        levelCard[middleCard]->runAction(engine::MoveTo::create(kSlideSeconds, middle()));
    }
}

void Level_Screen::arrowOpacities() {
    if (nextArrow == nullptr || prevArrow == nullptr) {
        return;
    }
    // At the last card there is nothing to page forward to, and at the first nothing to page back
    // to. The exact values matter, because touchesBegan tests for kArrowFull.
    nextArrow->setOpacity(curr_level_no == kActivityCount ? kArrowDimmed : kArrowFull);
    prevArrow->setOpacity(curr_level_no == 1 ? kArrowDimmed : kArrowFull);
}

void Level_Screen::tapPulse(engine::Sprite* sprite) {
    pressPulse(sprite, ScreenMetrics::rx(), ScreenMetrics::ry());
}

// Takes the first target that matches: next, previous, middle card, home. A dimmed arrow does not
// swallow the tap, so a card or the home button under the same point can still receive it.
void Level_Screen::touchesBegan(engine::Vec2 point) {
    const auto hit = [point](const engine::Sprite* sprite) {
        return sprite != nullptr && sprite->getBoundingBox().containsPoint(point);
    };
    if (hit(nextArrow) && nextArrow->getOpacity() == kArrowFull) {
        goNext();
        return;
    }
    if (hit(prevArrow) && prevArrow->getOpacity() == kArrowFull) {
        goPrevious();
        return;
    }
    // Only the card in the middle opens; the others may be inside the box but are not chosen.
    for (int k = 1; k <= kActivityCount; ++k) {
        if (hit(levelCard[k]) && curr_level_no == k) {
            openActivity(k);
            return;
        }
    }
    if (hit(homeButton)) {
        goHome();
    }
}

// Switches off the whole listener, so cards and the home button are deaf as well. The 1.0 s pause
// outlasts the 0.5 s slide: the card has come to rest before the next paging tap reads its
// position.
void Level_Screen::guardArrows() {
    if (touchListener != nullptr) {
        touchListener->setEnabled(false);
    }
    scheduleOnce([this] { Set_TouchOn(); }, kArrowGuard, kArrowGuardKey);
}

void Level_Screen::Set_TouchOn() {
    if (touchListener != nullptr) {
        touchListener->setEnabled(true);
    }
}

void Level_Screen::goNext() {
    const int n = curr_level_no;
    // Both the current and the target number must be activities, which keeps the card indexes
    // below within the array.
    if (!isActivity(n) || !isActivity(n + 1)) {
        return;
    }
    playEffect(kTapSound);
    tapPulse(nextArrow);
    // Arriving at the last card dims this arrow; the way back is open after any step forward.
    if (n + 1 == kActivityCount) {
        nextArrow->setOpacity(kArrowDimmed);
        prevArrow->setOpacity(kArrowFull);
    } else {
        nextArrow->setOpacity(kArrowFull);
        prevArrow->setOpacity(kArrowFull);
    }
    if (levelCard[n] != nullptr) {
        // The x read here is already a screen position, so just the offset is scaled. From the
        // middle the card ends at design x 384 - 1384 = -1000.
        const float x = levelCard[n]->getPositionX();
        levelCard[n]->runAction(engine::MoveTo::create(
            kSlideSeconds, {x - kNextOffset * ScreenMetrics::rx(), 512.0f * ScreenMetrics::ry()}));
    }
    if (levelCard[n + 1] != nullptr) {
        levelCard[n + 1]->runAction(engine::MoveTo::create(kSlideSeconds, middle()));
    }
    // Changed after the moves are set up; from here on the new middle card is the one that opens.
    curr_level_no = n + 1;
    guardArrows();
}

// Mirrors goNext: the current card leaves to the right and the one before it returns from the
// left.
void Level_Screen::goPrevious() {
    const int n = curr_level_no;
    if (!isActivity(n) || !isActivity(n - 1)) {
        return;
    }
    playEffect(kTapSound);
    tapPulse(prevArrow);
    if (n - 1 == 1) {
        prevArrow->setOpacity(kArrowDimmed);
        nextArrow->setOpacity(kArrowFull);
    } else {
        prevArrow->setOpacity(kArrowFull);
        nextArrow->setOpacity(kArrowFull);
    }
    if (levelCard[n] != nullptr) {
        // From the middle the card ends at design x 384 + 1500 = 1884. That differs from its first
        // waiting place, which does no harm, since goNext brings it back with a move to an
        // absolute point.
        const float x = levelCard[n]->getPositionX();
        levelCard[n]->runAction(engine::MoveTo::create(
            kSlideSeconds, {x + kPrevOffset * ScreenMetrics::rx(), 512.0f * ScreenMetrics::ry()}));
    }
    if (levelCard[n - 1] != nullptr) {
        levelCard[n - 1]->runAction(engine::MoveTo::create(kSlideSeconds, middle()));
    }
    curr_level_no = n - 1;
    guardArrows();
}

// Expects k to be a card that was hit, so levelCard[k] is not null here.
void Level_Screen::openActivity(int k) {
    curr_level_no = k;
    playEffect(kSparkleSound);
    tapPulse(levelCard[k]);
    if (eventParticle != nullptr) {
        // Restarts the burst that init created, instead of adding another.
        eventParticle->resetSystem();
    }
    engine::Director::getInstance()->replaceSceneWithFade(activityScene(k), activityFade(k));
}

void Level_Screen::goHome() {
    playEffect(kTapSound);
    if (touchListener != nullptr) {
        // Touches stay off because the screen is being left; a second tap would otherwise start
        // another scene change.
        touchListener->setEnabled(false);
    }
    tapPulse(homeButton);
    engine::Director::getInstance()->replaceSceneWithFade(Main_Screen::scene(), kHomeFade);
}

void Level_Screen::backKeyReleased() {
    // Keys go off before the fade starts, so a repeated press does not request the home screen
    // again.
    setKeypadEnabled(false);
    engine::Director::getInstance()->replaceSceneWithFade(Main_Screen::scene(), kBackKeyFade);
}
