/*
 * Watches a game while it is driven and gathers what goes wrong as lines of text, so that a run
 * can go on after a fault. The per-frame half follows the running scene, checks the opacities on
 * the spa screen, and compares what a settled screen holds in memory with what its first measured
 * visit held. The per-step half checks the global choice counters, the settings file on disk and
 * the log. Both share the current screen's name, which the frame half sets and every report
 * carries. Quiet frames and mask growth are counted per call, so no frame may be left out.
 */
#include "GameWatch.hpp"

#include "activities/ActivityTable.hpp"
#include "app/GameState.hpp"
#include "app/ScreenLayer.hpp"
#include "app/SettingsKeys.hpp"
#include "engine/input/EventDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Texture.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/SettingsStore.hpp"
#include "platform/host/OverlayLayer.hpp"

#include <fstream>
#include <sstream>

namespace {

// Spa pictures that only ever fade while the child works on them.
bool isBlemish(const std::string& name) {
    // rfind with position 0 matches only at the start of the name, so "dirt[3]" counts whatever
    // its index; the other names have to match in full.
    return name.rfind("dirt[", 0) == 0 || name.rfind("pimple[", 0) == 0 || name == "shadowLeft" ||
           name == "shadowRight" || name == "browLeft" || name == "browRight" || name == "waterDrops1" ||
           name == "waterDrops2";
}

// The mask grows one step per finger move and snaps from 250 to full.
constexpr int kMaskGrowthPerFrame = 5;

} // namespace

// Reading starts at the log's present end, so lines written before the watch existed are not
// blamed on this run.
GameWatch::GameWatch(engine::HeadlessDriver& driver) : driver_(driver), logRead_(engine::Log::lineCount()) {}

// Reports after the twentieth are dropped, which keeps the earliest ones, nearest to the cause.
void GameWatch::fail(const std::string& what) {
    // One runaway fault would otherwise fill the report.
    if (failures_.size() < 20) {
        failures_.push_back("step " + std::to_string(step_) + ", screen " + screen_ + ": " + what);
    }
}

// A screen goes by the name of the first child that has one and is not an overlay, so a dialog or
// banner lying over it does not change the answer.
std::string GameWatch::screenOf(const engine::Node* scene) {
    if (scene == nullptr) {
        return "(none)";
    }
    for (const auto& owned : scene->getChildren()) {
        const engine::Node* child = owned.get();
        if (dynamic_cast<const OverlayLayer*>(child) == nullptr && !child->getName().empty()) {
            return child->getName();
        }
    }
    return "(unnamed)";
}

// Tells afterFrame to put off measuring. The banner has to be let through: it stays up over every
// screen, and counting it would stop all measuring once it had appeared.
bool GameWatch::hasOverlay(const engine::Node* scene) {
    if (scene == nullptr) {
        return false;
    }
    for (const auto& owned : scene->getChildren()) {
        const engine::Node* child = owned.get();
        // The corner's watch is always there and takes nothing: it is no dialog to answer.
        if (dynamic_cast<const OverlayLayer*>(child) != nullptr && child->getName() != kBanner &&
            child->getName() != kCornerWatch) {
            return true;
        }
    }
    return false;
}

bool GameWatch::hasBanner(const engine::Node* scene) {
    return scene != nullptr && scene->getChildByName(kBanner) != nullptr;
}

// Searches the whole tree below the node, which must not be null. A screen with this key still
// scheduled has not finished opening, so its counts may yet change.
bool GameWatch::keypadPending(const engine::Node* node) {
    if (node->isScheduled(ScreenLayer::kEnableKeypadKey)) {
        return true;
    }
    for (const auto& child : node->getChildren()) {
        if (keypadPending(child.get())) {
            return true;
        }
    }
    return false;
}

GameWatch::Level GameWatch::levelNow() const {
    engine::Director& director = *engine::Director::getInstance();
    Level level;
    level.nodes = engine::Node::liveNodes();
    // Textures in the cache may grow in number as screens load pictures, so they are taken off: 40
    // alive with 38 cached counts as 2. The cast keeps the subtraction signed.
    level.texturesOutsideCache = engine::Texture::liveTextures() -
                                 static_cast<std::int64_t>(director.getTextureCache().textureCount());
    level.listeners = director.getEventDispatcher().listenerCount();
    level.objects = engine::Ref::liveObjects();
    return level;
}

void GameWatch::watchBlemishes(const engine::Node* node) {
    const std::string& name = node->getName();
    if (isBlemish(name) || name == "faceMask") {
        const std::uint8_t now = node->getOpacity();
        // The first sight of a name only stores its opacity; comparing starts with the next frame.
        auto [it, first] = blemish_.try_emplace(name, now);
        if (!first) {
            const int before = it->second;
            // Opacity is one unsigned byte, so taking 5 from 3 gives 254. As int, the growth comes
            // out as 251 and shows the wrap, where a normal fade is negative.
            const int growth = static_cast<int>(now) - before;
            if (isBlemish(name) && growth > 0) {
                fail(name + " darkened again from " + std::to_string(before) + " to " + std::to_string(now) +
                     " (a wrapped-round opacity)");
            } else if (name == "faceMask" && growth > kMaskGrowthPerFrame) {
                // The snap from 250 to 255 is a growth of 5 and passes; 6 or more in one frame is
                // reported.
                fail("faceMask jumped from " + std::to_string(before) + " to " + std::to_string(now) +
                     " in one frame (a wrapped-round opacity)");
            }
            // Counts each frame in which a watched picture grew fainter, the mask included.
            blemishFades_ += growth < 0 ? 1 : 0;
            it->second = now;
        }
    }
    for (const auto& owned : node->getChildren()) {
        const engine::Node* child = owned.get();
        watchBlemishes(child);
    }
}

void GameWatch::afterFrame() {
    engine::Director& director = driver_.director();
    const engine::Scene* scene = director.getRunningScene();
    // A new scene is made while the old one still lives, so a new address always means a switch.
    if (scene != lastScene_) {
        // The first scene seen replaces nothing, so it is not counted.
        if (lastScene_ != nullptr) {
            ++replacements_;
        }
        lastScene_ = scene;
        quietFrames_ = 0;
        measuredThisVisit_ = false;
        // A new visit builds the same names at their starting opacity. Compared with the faded
        // values of the last visit, they would look as if they had darkened.
        blemish_.clear();
    }
    if (scene == nullptr) {
        return;
    }
    screen_ = screenOf(scene);
    // Stands before the early returns below, so opacities are checked in every frame on this
    // screen, also after it has been measured.
    if (screen_ == "spa_View") {
        watchBlemishes(scene);
    }
    if (measuredThisVisit_ || screen_ == "SplashScreen") {
        return;
    }
    if (director.transition().has_value() || hasOverlay(scene) || keypadPending(scene)) {
        // The quiet frames have to follow one another, so a fade, a dialog or a pending keypad
        // starts the count again.
        quietFrames_ = 0;
        return;
    }
    // Measured between touches, so that no finger holds a tool or a list half moved.
    if (++quietFrames_ < kSettleFrames || !director.activeTouches().empty()) {
        // A finger on the screen only delays the measuring; the quiet count is kept, and the first
        // frame without a touch measures.
        return;
    }
    measuredThisVisit_ = true;
    const Level now = levelNow();
    ++measured_[screen_];
    // The house banner stays over every screen once shown; it is counted with the screen.
    const std::string key = hasBanner(scene) ? screen_ + " with banner" : screen_;
    // The first visit sets the baseline and later ones never move it, so a screen that keeps one
    // more node each time is reported from its second visit on, not taken as the new normal.
    auto [it, first] = baselines_.try_emplace(key, now);
    if (!first && !(now == it->second)) {
        const Level& base = it->second;
        std::ostringstream what;
        what << "visit " << measured_[screen_] << (key == screen_ ? "" : " (banner shown)") << " holds "
             << now.nodes << " nodes, " << now.listeners << " listeners, " << now.texturesOutsideCache
             << " textures outside the cache (first visit: " << base.nodes << ", " << base.listeners << ", "
             << base.texturesOutsideCache << "; live objects " << now.objects << " against " << base.objects
             << ")";
        fail(what.str());
    }
}

void GameWatch::afterStep() {
    if (!ActivityTable::isActivity(curr_level_no)) {
        fail("curr_level_no is " + std::to_string(curr_level_no));
    }
    // Built anew at each call, because the table holds copies of the counters' values.
    const std::pair<const char*, int> counters[] = {
        {"Hair_Count", Hair_Count},         {"Blush_count", Blush_count},
        {"Eyeball_count", Eyeball_count},   {"EyeLash_Count", EyeLash_Count},
        {"eye_line_Count", eye_line_Count}, {"Lip_Count", Lip_Count},
        {"eyebrow_Count", eyebrow_Count},   {"Eyeshdow_count", Eyeshdow_count},
        {"Earing_count", Earing_count},     {"Necklace_Count", Necklace_Count},
        {"head_count", head_count},
    };
    // Each category has ten variants, numbered from 1, and a counter outside that range would name
    // a picture that does not exist.
    for (const auto& [name, value] : counters) {
        if (value < 1 || value > 10) {
            fail(std::string(name) + " is " + std::to_string(value));
        }
    }
    checkSettingsFile();
    checkLog();
}

// Reads the file itself and not the store in memory, so it checks what a restarted game would
// find.
void GameWatch::checkSettingsFile() {
    const std::string& path = driver_.settings().filePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("the settings file " + path + " cannot be read");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::map<std::string, engine::SettingsStore::Value> values;
    if (!engine::SettingsStore::parse(bytes.str(), values)) {
        fail("the settings file does not parse: " + bytes.str().substr(0, 200));
        return;
    }
    // Gives null both for a missing key and for a value of another type, so one report covers the
    // two. The pointer leads into the values map and is good only as long as that lives.
    const auto boolean = [&](const char* key) -> const bool* {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<bool>(&it->second);
    };
    for (const char* key :
         {settingskey::kIsGameLaunchFirstTime, settingskey::kIsMusicOn, settingskey::kIsSoundOn}) {
        if (boolean(key) == nullptr) {
            fail(std::string("the settings file has no true or false ") + key);
        }
    }
    // A missing key was reported just above, so null is passed over here and does not bring a
    // second report.
    if (const bool* music = boolean(settingskey::kIsMusicOn); music != nullptr && *music != isMusicOn) {
        fail("the settings file says isMusicOn " + std::to_string(*music) + " while the switch is " +
             std::to_string(isMusicOn));
    }
    if (const bool* sound = boolean(settingskey::kIsSoundOn); sound != nullptr && *sound != isSoundOn) {
        fail("the settings file says isSoundOn " + std::to_string(*sound) + " while the switch is " +
             std::to_string(isSoundOn));
    }
    // This key and the scale below may be absent; they are checked only if the file has them.
    auto review = values.find(settingskey::kIsReviewCancle);
    if (review != values.end()) {
        const int* state = std::get_if<int>(&review->second);
        if (state == nullptr || *state < 0 || *state > 2) {
            fail("isReviewCancle on disk is not 0, 1 or 2");
        }
    }
    auto scale = values.find(settingskey::kAdScaleRatio);
    if (scale != values.end()) {
        const float* ratio = std::get_if<float>(&scale->second);
        // Written as a negated comparison so that NaN, which is not greater than anything, is
        // refused too.
        if (ratio == nullptr || !(*ratio > 0.5f) || *ratio > 1.0f) {
            fail("AdScaleRatio on disk is not a scale in (0.5, 1]");
        }
    }
}

void GameWatch::checkLog() {
    const std::size_t count = engine::Log::lineCount();
    // Fewer lines than were already read means the log was emptied in between, so reading starts
    // again from its beginning.
    if (count < logRead_) {
        logRead_ = 0;
    }
    for (const std::string& line : engine::Log::linesFrom(logRead_)) {
        if (line.find("missing asset") != std::string::npos) {
            fail("log: " + line);
        }
    }
    logRead_ = count;
    // Every finger move writes a line; a long run would otherwise keep them all.
    if (count > 20000) {
        // Cleared only after its lines have been searched, so none is lost unread; the read
        // position has to go back to 0 with it.
        engine::Log::clear();
        logRead_ = 0;
    }
}
