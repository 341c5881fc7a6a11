/*
 * Fills one layer with things that exercise the engine: a stretched gradient, a missing picture,
 * six animated stars, a particle fountain and a marker that follows touches. The gradient and star
 * pictures are computed in memory, so the scene needs no asset files for them. init() builds the
 * parts one after another, and their z-orders (-10, 0, 5 and 10) settle what covers what. Input
 * arrives through two listeners that move the marker and raise the counters the test application
 * reports in its dump.
 */
#include "TestSceneLayer.hpp"

#include "app/DesignSize.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/input/EventListenerKeyboard.hpp"
#include "engine/input/EventListenerTouchAllAtOnce.hpp"
#include "engine/input/Touch.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"

#include <cmath>
#include <string>

namespace runner {

namespace {

// The colour depends on the row only, so four columns are enough. It runs from (250, 200, 230) in
// row 0, where t is 0, to (160, 80, 170) in row 255, where t is 1.
engine::Image gradientImage() {
    engine::Image image;
    image.width = 4;
    image.height = 256;
    image.pixels.resize(image.byteCount());
    for (int y = 0; y < 256; ++y) {
        const float t = static_cast<float>(y) / 255.0f;
        for (int x = 0; x < 4; ++x) {
            // Pixels lie row by row with four bytes each, so the pixel number is multiplied by 4
            // to get the byte offset.
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * 4 + x) * 4];
            p[0] = static_cast<std::uint8_t>(250.0f - 90.0f * t);
            p[1] = static_cast<std::uint8_t>(200.0f - 120.0f * t);
            p[2] = static_cast<std::uint8_t>(230.0f - 60.0f * t);
            p[3] = 255;
        }
    }
    return image;
}

// A soft-edged four-pointed star, white so tints show.
engine::Image starImage() {
    constexpr int kSize = 64;
    engine::Image image;
    image.width = kSize;
    image.height = kSize;
    image.pixels.resize(image.byteCount());
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The centre of a 64-pixel side lies between pixels 31 and 32, hence 31.5: both are
            // 0.5 away and the star is symmetric. The results run from about 0.016 at the centre
            // to 0.984 at the edge.
            const float dx = std::fabs(static_cast<float>(x) - 31.5f) / 32.0f;
            const float dy = std::fabs(static_cast<float>(y) - 31.5f) / 32.0f;
            // The sum of square roots makes the sides curve inwards. On a diagonal the shape
            // reaches 0 where dx and dy are both 0.25, 8 pixels from the centre, while along an
            // axis it stretches to about 24 pixels, which gives the four points.
            const float shape = 1.0f - (std::sqrt(dx) + std::sqrt(dy));
            // The factor 6 sets how soft the edge is: a shape of 1/6 or more is fully opaque,
            // 0.125 gives 0.75 and so an alpha byte of 191, and below 0 nothing shows. The clamp
            // also keeps the later cast to a byte in range.
            const float alpha = std::fmin(std::fmax(shape * 6.0f, 0.0f), 1.0f);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return image;
}

// The image is taken by value and moved on, so callers can pass a fresh picture without its pixels
// being copied here.
engine::Sprite* spriteFromImage(engine::Image image, const std::string& key) {
    return engine::Sprite::createWithTexture(engine::Texture::createFromImage(std::move(image), key, false));
}

} // namespace

TestSceneLayer* TestSceneLayer::create() {
    return engine::createAutoreleased<TestSceneLayer>();
}

// Stops before adding anything if the base class fails. The name set here is the one the dump
// section searches for, so both have to change together.
bool TestSceneLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setName("TestSceneLayer");
    addBackground();
    addMovers();
    addParticles();
    addTouchMarker();
    return true;
}

void TestSceneLayer::addBackground() {
    engine::Sprite* background = spriteFromImage(gradientImage(), "test:gradient");
    background->setName("background");
    // With the anchor in the corner and the position left alone, scaling spreads the picture from
    // the origin across the surface.
    background->setAnchorPoint({0.0f, 0.0f});
    // Stretched over the whole design surface, however small the gradient picture is.
    const engine::Size picture = background->getContentSize();
    // For 768 x 1024 and a 4 x 256 picture the factors are 192 and 4.
    background->setScale(kDesignSize.width / picture.width, kDesignSize.height / picture.height);
    addChild(background, -10);

    // Drawn as the placeholder checker unless someone ships this file.
    engine::Sprite* missing = engine::Sprite::create("test_scene_missing.png");
    missing->setName("missing");
    missing->setPosition(660.0f, 920.0f);
    addChild(missing);
}

void TestSceneLayer::addMovers() {
    // Indexed by the loop counter below, so it needs at least as many entries as there are stars.
    static constexpr engine::Color3B kTints[] = {{255, 120, 160}, {120, 200, 255}, {255, 220, 90},
                                                 {160, 255, 160}, {200, 150, 255}, {255, 170, 90}};
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* star = spriteFromImage(starImage(), "test:star");
        star->setName("star[" + std::to_string(i) + "]");
        star->setColor(kTints[i]);
        // The stars stand 102 points apart, from x = 128 to x = 638, and step down through y =
        // 700, 640 and 580 before starting over. Star 4, for example, stands at (536, 640). The
        // same remainder picks the motion, so each of the three is shown by two stars.
        const float x = 128.0f + 102.0f * static_cast<float>(i);
        const float y = 700.0f - 60.0f * static_cast<float>(i % 3);
        star->setPosition(x, y);
        switch (i % 3) {
        case 0: // bobs up and down
            // The second move returns to the starting point, so the repeat begins without a jump;
            // one round takes 2 seconds.
            star->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveTo::create(1.0, {x, y + 80.0f}), engine::MoveTo::create(1.0, {x, y})})));
            break;
        case 1: // turns round and round
            // Split into three legs of 120 degrees, each less than half a turn, ending at 0 where
            // the next round begins; one round takes 1.8 seconds.
            star->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::RotateTo::create(0.6, 120.0f), engine::RotateTo::create(0.6, 240.0f),
                 engine::RotateTo::create(0.6, 0.0f)})));
            break;
        default: // pulses
            star->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.5, 1.5f), engine::ScaleTo::create(0.5, 1.0f)})));
            break;
        }
        addChild(star);
    }
}

void TestSceneLayer::addParticles() {
    engine::ParticleDefinition fountain;
    fountain.maxParticles = 120;
    fountain.duration = -1.0f;
    fountain.particleLifespan = 1.4f;
    fountain.particleLifespanVariance = 0.3f;
    fountain.angle = 90.0f;
    fountain.angleVariance = 25.0f;
    // Together with the gravity below this shapes an arc: a particle going straight up at 260
    // against a pull of 300 peaks after about 0.87 seconds, some 113 points up, and is already
    // falling when its 1.4 seconds end.
    fountain.speed = 260.0f;
    fountain.speedVariance = 60.0f;
    fountain.gravity = {0.0f, -300.0f};
    fountain.sourcePositionVariance = {24.0f, 0.0f};
    fountain.startParticleSize = 28.0f;
    fountain.startParticleSizeVariance = 8.0f;
    fountain.finishParticleSize = 6.0f;
    fountain.startColor = {1.0f, 0.75f, 0.35f, 1.0f};
    // The final alpha of 0 matters with the blending below: a particle then adds no light at all,
    // so it fades away instead of vanishing abruptly.
    fountain.finishColor = {1.0f, 0.3f, 0.7f, 0.0f};
    fountain.blendFuncSource = 770;    // source alpha
    fountain.blendFuncDestination = 1; // one: additive glow
    engine::ParticleSystem* particles = engine::ParticleSystem::createWithDefinition(fountain);
    particles->setName("particles");
    particles->setPosition(384.0f, 160.0f);
    addChild(particles, 5);
}

// The marker is created before the listeners because their callbacks use follower directly. They
// also capture this, and both listeners are registered with this layer as their node.
void TestSceneLayer::addTouchMarker() {
    follower = spriteFromImage(starImage(), "test:star");
    follower->setName("follower");
    follower->setColor({255, 255, 255});
    follower->setScale(0.75f);
    follower->setPosition(384.0f, 512.0f);
    addChild(follower, 10);

    engine::EventListenerTouchAllAtOnce* touches = engine::EventListenerTouchAllAtOnce::create();
    const auto follow = [this](const std::vector<engine::Touch*>& list, const char* phase) {
        // back() on an empty list would be undefined behaviour. With several fingers in one event,
        // the marker goes to the last one in the list.
        if (list.empty()) {
            return;
        }
        const engine::Vec2 point = list.back()->getLocation();
        // The touch location is used unchanged as a position inside this layer, which fits as long
        // as the layer itself is not moved or scaled.
        follower->setPosition(point);
        engine::log("test scene: touch %s x=%3.0f,y=%3.0f", phase, static_cast<double>(point.x),
                    static_cast<double>(point.y));
    };
    touches->onTouchesBegan = [this, follow](const std::vector<engine::Touch*>& list, engine::Event*) {
        // Counts began events rather than fingers: two touches arriving in one call add 1.
        ++touchCount_;
        follow(list, "began");
        engine::Director::getInstance()->getAudio().playEffect("test_scene_tap.mp3");
    };
    touches->onTouchesMoved = [follow](const std::vector<engine::Touch*>& list, engine::Event*) {
        follow(list, "moved");
    };
    touches->onTouchesEnded = [follow](const std::vector<engine::Touch*>& list, engine::Event*) {
        follow(list, "ended");
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches,
                                                                                                 this);

    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    // Counted on release, so holding the key down does not add further presses.
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            ++backPresses_;
            engine::log("test scene: back key");
        }
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

} // namespace runner
