#pragma once
// A spa screen on the headless driver, drawn with the game's generated art, and a finger that
// works it the way a child would: it touches icons and pieces where they show on the screen and
// holds each tool so that the tool's working end (its hit probe) lies on the target.

#include "activities/spa/spa_View.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "fakes/RecordingAudioBackend.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace spatest {

using Call = fakes::RecordingAudioBackend::Call;
using CallKind = fakes::RecordingAudioBackend::Call::Kind;

// The spa's figures as its rules give them, written out here rather than read from the game, so
// that a wrong figure in the game cannot pass for the right one.
/// Tag of a finished target (a mask that is on, a blemish gone, a pad lying on an eye).
inline constexpr int kTagFinished = 10;
/// Tag of a mask that is off and of pads back in the tray.
inline constexpr int kTagOff = 100;
/// The tool number of the second eye pad while it is in hand.
inline constexpr int kSecondPad = 100;
inline constexpr char kSparkleSound[] = "particle_sparkle.mp3";
inline constexpr char kRubSound[] = "soap rub.mp3";
inline constexpr char kShowerSound[] = "Shower.mp3";

/// Where tool n lies in the tray: its page (1 to 6), its icon point and, for the tools whose
/// picture rests next to the icon, that picture's spot (design points in the page layer).
struct TrayTool {
    int page;
    engine::Vec2 icon;
    bool restsInTray; ///< otherwise the picture is parked while the tool is not in use
    engine::Vec2 spot;
};

inline const TrayTool& trayTool(int n) {
    static const TrayTool kTray[12] = {
        {1, {226.0f, 137.0f}, true, {283.0f, 58.0f}},
        {1, {516.0f, 116.0f}, false, {}},
        {2, {230.0f, 80.0f}, true, {317.0f, 103.0f}},
        {2, {530.0f, 116.0f}, false, {}},
        {3, {180.0f, 120.0f}, false, {}},
        {3, {504.0f, 60.0f}, false, {}},
        {4, {173.0f, 80.0f}, true, {240.0f, 107.0f}},
        {4, {396.0f, 62.0f}, true, {366.0f, 100.0f}},
        {4, {566.0f, 117.0f}, false, {}},
        {5, {250.0f, 76.0f}, false, {}},
        {5, {511.0f, 76.0f}, false, {}},
        {6, {396.0f, 102.0f}, true, {491.0f, 83.0f}},
    };
    return kTray[n - 1];
}

/// The art the build generates; the spa's hit areas are the sizes of these pictures.
inline std::string assetDir() {
    return std::string(LUMI_BINARY_DIR) + "/resources";
}

inline bool assetsPresent() {
    return std::filesystem::exists(assetDir() + "/manifest.json");
}

/// How far the finger stands from the centre of a tool's hit probe, at ratio 1.
inline engine::Vec2 probeToFinger(int tool) {
    switch (tool) {
    case 2:
    case 4:
    case 9:
        return {125.0f, -1.0f}; // the shower's spray lands left of and level with the finger
    case 5:
        return {1.0f, -150.0f}; // the steam rises 150 above the finger
    case 6:
        return {105.0f, 8.0f}; // the pimple tool's tip, left and a little down
    case 10:
        return {-120.0f, -5.0f}; // the tweezers reach to the right
    case 11:
        return {90.0f, -10.0f};
    default:
        return {0.0f, 0.0f}; // mask tools, the dryer and the eye pads work under the finger
    }
}

class SpaTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { driver_.reset(); }

    /// A fresh spa screen on a fresh engine, shown and settled for one frame.
    void start(engine::Size screen = kDesignSize, std::uint64_t seed = 7) {
        ASSERT_TRUE(assetsPresent()) << "the generated art is missing from " << assetDir()
                                     << ": build the lumirelle_assets target first";
        driver_.reset();
        screenSize = screen;
        isMusicOn = true;
        isSoundOn = true;
        calls_ = std::make_shared<fakes::RecordingAudioBackend::Log>();
        engine::HeadlessOptions options = rig::gameDriverOptions();
        options.assetRoot = assetDir();
        options.seed = seed;
        options.audio = std::make_unique<fakes::RecordingAudioBackend>(calls_);
        driver_ = std::make_unique<engine::HeadlessDriver>(std::move(options));
        engine::Scene* scene = spa_View::createScene();
        ASSERT_NE(scene, nullptr);
        driver_->runScene(scene);
        driver_->step();
        spa_ = driver_->findAs<spa_View>("spa_View");
        ASSERT_NE(spa_, nullptr);
    }

    engine::HeadlessDriver& driver() { return *driver_; }
    spa_View& spa() { return *spa_; }

    /// The node named `name` in the running scene, as a T; a missing one fails the test at once.
    template <class T = engine::Node> T* as(const std::string& name) {
        T* found = dynamic_cast<T*>(driver_->find(name));
        if (found == nullptr) {
            throw std::runtime_error("no " + name + " of the expected type in the spa scene");
        }
        return found;
    }
    engine::Node* node(const std::string& name) { return as<engine::Node>(name); }
    engine::Sprite* sprite(const std::string& name) { return as<engine::Sprite>(name); }
    engine::ParticleSystem* particles(const std::string& name) { return as<engine::ParticleSystem>(name); }
    engine::Sprite* icon(int n) { return sprite("toolIcon[" + std::to_string(n) + "]"); }
    engine::Sprite* tool(int n) { return sprite("useTool[" + std::to_string(n) + "]"); }
    engine::Sprite* pimple(int k) { return sprite("pimple[" + std::to_string(k) + "]"); }
    engine::Sprite* dirt(int d) { return sprite("dirt[" + std::to_string(d) + "]"); }
    engine::Layer* page(int p) {
        return dynamic_cast<engine::Layer*>(node("pageLayer[" + std::to_string(p) + "]"));
    }

    /// The middle of a node's box in the spa layer's space (the layer stands at the origin).
    static engine::Vec2 middle(const engine::Node* n) {
        const engine::Rect box = n->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    /// Where a finger touches a node as it shows on the screen.
    static engine::Vec2 onScreen(const engine::Node* n) { return engine::HeadlessDriver::centreOf(n); }

    /// Where the finger holds `toolNumber` so that its hit probe is centred on `target`.
    static engine::Vec2 fingerFor(int toolNumber, engine::Vec2 target) {
        const engine::Vec2 d = probeToFinger(toolNumber);
        return {target.x + d.x, target.y + d.y};
    }

    /// Turns the tray to `pageIndex` with the arrows, waiting out each slide.
    void goToPage(int pageIndex) {
        while (spa().getPageIndex() < pageIndex) {
            driver().tap(onScreen(node("nextArrow")));
            driver().advance(0.6);
        }
        while (spa().getPageIndex() > pageIndex) {
            driver().tap(onScreen(node("prevArrow")));
            driver().advance(0.6);
        }
    }

    /// Puts the finger down on tool `n`'s icon (turning to its page first).
    void pick(int n) {
        goToPage(trayTool(n).page - 1);
        driver().touchDown(onScreen(icon(n)));
    }

    /// One move of the finger holding `toolNumber`, its probe on `target`. Moves alternate by half
    /// a unit so that no two in a row are the same point.
    void work(int toolNumber, engine::Vec2 target) {
        const engine::Vec2 finger = fingerFor(toolNumber, target);
        wiggle_ = !wiggle_;
        driver().touchMove({finger.x + (wiggle_ ? 0.5f : 0.0f), finger.y});
    }
    /// `steps` such moves.
    void work(int toolNumber, engine::Vec2 target, int steps) {
        for (int i = 0; i < steps; ++i) {
            work(toolNumber, target);
        }
    }
    /// Moves until `done` holds or `limit` moves were made; returns the moves made.
    template <class Done> int workUntil(int toolNumber, engine::Vec2 target, Done done, int limit = 2000) {
        int steps = 0;
        while (!done() && steps < limit) {
            work(toolNumber, target);
            ++steps;
        }
        return steps;
    }

    /// A move that meets nothing on the face: the finger in the empty sky right of the towel.
    void moveAway() { driver().touchMove({700.0f, 900.0f}); }
    void lift() { driver().touchUp({700.0f, 900.0f}); }

    /// Puts mask tool `t` on fully (from wherever the mask stands) and lifts the finger.
    void rubMaskOn(int t) {
        pick(t);
        engine::Sprite* mask = sprite("faceMask");
        const int steps = workUntil(t, middle(mask), [&] { return mask->getTag() == kTagFinished; });
        ASSERT_EQ(mask->getTag(), kTagFinished) << "the mask did not go on in " << steps << " moves";
        lift();
    }

    /// The piece of the eye pads that is `padNumber` in hand: `useTool[8]` for 8, `secondPad` for 100.
    engine::Sprite* pad(int padNumber) { return padNumber == kSecondPad ? sprite("secondPad") : tool(8); }

    /// Picks pad `padNumber` up inside its box (taken in page 4, whatever page is in view) and lays
    /// it on eye slot `slot`. Call it under ASSERT_NO_FATAL_FAILURE.
    void layPad(int padNumber, int slot) {
        engine::Sprite* piece = pad(padNumber);
        const engine::Rect box = piece->getBoundingBox();
        driver().touchDown({box.getMidX(), box.getMidY()});
        ASSERT_EQ(spa().getActiveTool(), padNumber)
            << "the touch on pad " << padNumber << " picked something else on page index "
            << spa().getPageIndex();
        const int placed = spa().getPadsPlaced();
        work(8, spa().getEyeSlot(slot) + engine::Vec2(5.0f, 5.0f));
        ASSERT_EQ(spa().getPadsPlaced(), placed + 1)
            << "pad " << padNumber << " did not land on slot " << slot;
        ASSERT_EQ(piece->getTag(), kTagFinished);
        lift();
    }

    // What the sound device was asked to do.
    const fakes::RecordingAudioBackend::Log& calls() const { return *calls_; }
    std::size_t mark() const { return calls_->size(); }
    int stopsSince(std::size_t from) const {
        return fakes::RecordingAudioBackend::count(*calls_, CallKind::StopAllEffects, from);
    }
    int playsSince(const std::string& file, std::size_t from) const {
        int n = 0;
        for (std::size_t i = from; i < calls_->size(); ++i) {
            const Call& c = (*calls_)[i];
            if (c.kind == CallKind::PlayEffect && std::filesystem::path(c.path).filename() == file) {
                ++n;
            }
        }
        return n;
    }

    static bool parked(const engine::Node* n) {
        const engine::Vec2 p = n->getPosition();
        return p.x >= 9000.0f && p.x < 10000.0f && p.y >= 9000.0f && p.y < 10000.0f;
    }

private:
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::shared_ptr<fakes::RecordingAudioBackend::Log> calls_;
    spa_View* spa_ = nullptr;
    bool wiggle_ = false;
};

} // namespace spatest
