#include "RandomPlayer.hpp"

#include "activities/ActivityTable.hpp"
#include "app/DesignSize.hpp"
#include "app/GameState.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/ui/MenuItem.hpp"
#include "fakes/FreshGame.hpp"
#include "fakes/GameDriverOptions.hpp"
#include "fakes/ScreenRig.hpp"
#include "fakes/WholePng.hpp"
#include "platform/desktop/host/DesktopHost.hpp"
#include "platform/desktop/host/StartLumirelle.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/OverlayLayer.hpp"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace {

// What a child aims at: the game's buttons, arrows, cards, tools and list items, and the host's
// dialog buttons. Everything else that is drawn gets an occasional poke too.
int weightOf(const std::string& name) {
    static const char* const kAimedAt[] = {"Button",  "button",    "Arrow",       "Card",      "toolIcon",
                                           "useTool", "panelItem", "settingItem", "secondPad", "useItem",
                                           "exit",    "rating",    "adClose",     "gate"};
    for (const char* word : kAimedAt) {
        if (name.find(word) != std::string::npos) {
            return 8;
        }
    }
    return 1;
}

// How much more a steered-to target weighs than anything else a child aims at.
constexpr int kSteeredWeight = 64;
// The lead over the least played activity after which the activity on screen is left more often.
constexpr double kOverstaySeconds = 20.0;

engine::Vec2 clampToScreen(engine::Vec2 p) {
    return {std::clamp(p.x, 0.0f, kDesignSize.width), std::clamp(p.y, 0.0f, kDesignSize.height)};
}

} // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed, std::string dataFolder, bool drawPixels)
    : seed_(seed), dataFolder_(std::move(dataFolder)), drawPixels_(drawPixels), random_(seed) {
    std::filesystem::create_directories(dataFolder_);
}

RandomPlayer::~RandomPlayer() {
    shutDown();
}

void RandomPlayer::launch() {
    FreshGame::reset();
    engine::HeadlessOptions options = rig::gameDriverOptions();
    options.assetRoot = rig::assetDir();
    options.writableDirectory = dataFolder_;
    options.seed = seed_ + static_cast<std::uint64_t>(figures_.launches);
    // Pixels are drawn for every frame only when asked; otherwise only for a capture, so that a
    // share still makes a picture and the host still copies it.
    std::unique_ptr<engine::sdl::SdlRenderer> renderer = engine::sdl::SdlRenderer::create(kDesignSize);
    if (renderer) {
        renderer->setDrawOnDemand(!drawPixels_);
        options.renderer = std::move(renderer);
    }
    options.wrapPlatform = [](std::unique_ptr<engine::Platform> inner) {
        return gateOutsideAddresses(std::move(inner));
    };
    driver_ = std::make_unique<engine::HeadlessDriver>(std::move(options));
    watch_ = std::make_unique<GameWatch>(*driver_);
    GameHostOptions host;
    host.ads = GameHostOptions::Ads::House;
    host.picturesFolder = dataFolder_ + "/Pictures";
    host.requestQuit = [this] { quitAsked_ = true; };
    quitAsked_ = false;
    app_ = startLumirelle(host);
    ++figures_.launches;
    if (!app_) {
        figures_.failures.push_back("launch " + std::to_string(figures_.launches) +
                                    ": the game did not start");
        return;
    }
    app_->initGLContextAttrs();
    if (!app_->applicationDidFinishLaunching()) {
        figures_.failures.push_back("launch " + std::to_string(figures_.launches) + ": launching failed");
    }
}

void RandomPlayer::shutDown() {
    if (watch_) {
        figures_.replacements += watch_->replacements();
        figures_.mostReplacementsInOneLaunch =
            std::max(figures_.mostReplacementsInOneLaunch, watch_->replacements());
        figures_.blemishFades += watch_->blemishFades();
        for (const auto& [screen, visits] : watch_->measuredVisits()) {
            figures_.screenVisits[screen] += visits;
        }
        for (const std::string& failure : watch_->failures()) {
            figures_.failures.push_back("launch " + std::to_string(figures_.launches) + ", " + failure);
        }
        watch_.reset();
    }
    if (driver_) {
        driver_->director().finishCaptures();
    }
    stopLumirelle();
    app_.reset();
    driver_.reset();
    FreshGame::reset();
}

double RandomPlayer::uniform(double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random_);
}

int RandomPlayer::chance(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random_);
}

void RandomPlayer::afterFrame() {
    ++frames_;
    figures_.screenSeconds[GameWatch::screenOf(driver_->runningScene())] += engine::kStepSeconds;
    // The host copies a shared picture on a thread of its own, in real time; waiting for it here
    // keeps the game a seed plays the same, whatever the machine's speed.
    if (DesktopHost* host = DesktopHost::current(); host != nullptr && host->activity().sharesRunning() > 0) {
        host->activity().finishShares();
        checkSharedPictures();
    }
    watch_->afterFrame();
}

void RandomPlayer::checkSharedPictures() {
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(dataFolder_ + "/Pictures", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!checkedPictures_.insert(name).second) {
            continue;
        }
        if (const std::string problem = WholePng::problemOfFile(it->path().string()); !problem.empty()) {
            figures_.failures.push_back("step " + std::to_string(figures_.steps) + ": the shared picture " +
                                        name + " is not whole: " + problem);
        } else if (name.rfind("Lumirelle_", 0) != 0 || it->path().extension() != ".png") {
            figures_.failures.push_back("step " + std::to_string(figures_.steps) + ": " + name +
                                        " in the pictures folder is not a shared picture");
        } else {
            ++figures_.picturesShared;
        }
    }
}

void RandomPlayer::frame(int count) {
    for (int i = 0; i < count; ++i) {
        driver_->step();
        afterFrame();
    }
}

void RandomPlayer::down(engine::Vec2 p, int finger) {
    driver_->touchDown(clampToScreen(p), finger);
    afterFrame();
}

void RandomPlayer::move(engine::Vec2 p, int finger) {
    driver_->touchMove(clampToScreen(p), finger);
    afterFrame();
}

void RandomPlayer::up(engine::Vec2 p, int finger) {
    driver_->touchUp(clampToScreen(p), finger);
    afterFrame();
}

void RandomPlayer::collect(const engine::Node* node, bool inOverlay, std::vector<Target>& out) {
    if (!node->isVisible()) {
        return;
    }
    // The banner is part of the screen (a tap on it asks the parental gate); dialogs are answered.
    inOverlay = inOverlay ||
                (dynamic_cast<const OverlayLayer*>(node) != nullptr && node->getName() != GameWatch::kBanner);
    const std::string& name = node->getName();
    if (!name.empty() && node->getOpacity() > 0 && name != GameWatch::kBanner) {
        const engine::Rect box = engine::HeadlessDriver::screenBox(node);
        const float area = box.size.width * box.size.height;
        const bool onScreen = box.getMaxX() > 0.0f && box.getMinX() < kDesignSize.width &&
                              box.getMaxY() > 0.0f && box.getMinY() < kDesignSize.height;
        // Whole-screen layers and backgrounds are what random taps are for.
        if (onScreen && area > 1.0f && area < 0.6f * kDesignSize.width * kDesignSize.height) {
            out.push_back({name, box, weightOf(name), inOverlay});
        }
    }
    for (const auto& child : node->getChildren()) {
        collect(child.get(), inOverlay, out);
    }
}

std::vector<RandomPlayer::Target> RandomPlayer::targets() {
    std::vector<Target> out;
    if (const engine::Scene* scene = driver_->runningScene()) {
        collect(scene, false, out);
    }
    return out;
}

double RandomPlayer::secondsIn(std::string_view layer) const {
    const auto it = figures_.screenSeconds.find(std::string(layer));
    return it != figures_.screenSeconds.end() ? it->second : 0.0;
}

int RandomPlayer::leastPlayedActivity() const {
    int least = 1;
    for (int k = 2; k <= ActivityTable::kCount; ++k) {
        if (secondsIn(ActivityTable::find(k)->layer) < secondsIn(ActivityTable::find(least)->layer)) {
            least = k;
        }
    }
    return least;
}

bool RandomPlayer::overstayed() const {
    const std::string screen = GameWatch::screenOf(driver_->runningScene());
    for (const Activity& activity : ActivityTable::kAll) {
        if (activity.layer == screen) {
            return secondsIn(screen) >
                   secondsIn(ActivityTable::find(leastPlayedActivity())->layer) + kOverstaySeconds;
        }
    }
    return false;
}

void RandomPlayer::steer(std::vector<Target>& targets) const {
    const std::string screen = GameWatch::screenOf(driver_->runningScene());
    const int wanted = leastPlayedActivity();
    const std::string wantedCard = "levelCard[" + std::to_string(wanted) + "]";
    const auto toward = [&](const std::string& name) {
        if (screen == "Main_Screen") {
            return name == "playButton";
        }
        if (screen == "Level_Screen") {
            return (name == "nextArrow" && wanted > curr_level_no) ||
                   (name == "prevArrow" && wanted < curr_level_no) ||
                   (name == wantedCard && wanted == curr_level_no);
        }
        return false;
    };
    for (Target& t : targets) {
        if (!t.inOverlay && toward(t.name)) {
            t.weight = kSteeredWeight;
        }
    }
}

const RandomPlayer::Target* RandomPlayer::pick(const std::vector<Target>& targets, bool overlayOnly) {
    int total = 0;
    for (const Target& t : targets) {
        total += (!overlayOnly || t.inOverlay) ? t.weight : 0;
    }
    if (total == 0) {
        return nullptr;
    }
    int roll = chance(1, total);
    for (const Target& t : targets) {
        if (overlayOnly && !t.inOverlay) {
            continue;
        }
        roll -= t.weight;
        if (roll <= 0) {
            return &t;
        }
    }
    return nullptr;
}

engine::Vec2 RandomPlayer::pointIn(const engine::Rect& box) {
    // Mostly near the middle, where a child aims, sometimes anywhere on the picture.
    const double spread = chance(0, 3) == 0 ? 0.5 : 0.2;
    const float dx = static_cast<float>(uniform(-spread, spread)) * box.size.width;
    const float dy = static_cast<float>(uniform(-spread, spread)) * box.size.height;
    return clampToScreen({box.getMidX() + dx, box.getMidY() + dy});
}

engine::Rect RandomPlayer::faceBox() {
    for (const char* name : {"faceMask", "character", "body"}) {
        if (const engine::Node* node = driver_->find(name); node != nullptr) {
            return engine::HeadlessDriver::screenBox(node);
        }
    }
    return {184.0f, 312.0f, 400.0f, 400.0f};
}

void RandomPlayer::tapTarget(const std::vector<Target>& targets) {
    const Target* target = pick(targets, false);
    if (target == nullptr) {
        tapAnywhere();
        return;
    }
    count("tap");
    const engine::Vec2 p = pointIn(target->box);
    down(p);
    frame(chance(0, 8));
    // A small wobble of the finger, as a real tap has.
    up({p.x + static_cast<float>(uniform(-3.0, 3.0)), p.y + static_cast<float>(uniform(-3.0, 3.0))});
}

void RandomPlayer::dragSomething(const std::vector<Target>& targets) {
    // Most drags start where a drag does something: a spa tool, a pad, an item list.
    std::vector<Target> draggable;
    for (const Target& t : targets) {
        if (t.name.rfind("toolIcon", 0) == 0 || t.name.rfind("panelItem", 0) == 0 || t.name == "secondPad" ||
            t.name == "useTool[8]") {
            draggable.push_back(t);
        }
    }
    const bool aimed = !draggable.empty() && chance(0, 3) != 0;
    const Target* target = aimed ? pick(draggable, false) : pick(targets, false);
    engine::Vec2 from = target != nullptr ? pointIn(target->box)
                                          : pointIn({0.0f, 0.0f, kDesignSize.width, kDesignSize.height});
    count("drag");
    down(from);
    const bool alongList = target != nullptr && (target->name.find("panelItem") != std::string::npos ||
                                                 target->name.find("itemScroll") != std::string::npos);
    const engine::Rect face = faceBox();
    // A tool is rubbed over the face for a while; anything else is a quick swipe.
    const int legs = aimed && !alongList ? chance(2, 10) : chance(1, 4);
    for (int leg = 0; leg < legs; ++leg) {
        engine::Vec2 to;
        if (alongList) {
            // Along the list: mostly one axis, a little of the other.
            const bool vertical = chance(0, 1) == 0;
            to = {from.x + static_cast<float>(vertical ? uniform(-15.0, 15.0) : uniform(-400.0, 400.0)),
                  from.y + static_cast<float>(vertical ? uniform(-400.0, 400.0) : uniform(-15.0, 15.0))};
        } else if (chance(0, 4) != 0) {
            to = pointIn(face);
        } else {
            to = pointIn({0.0f, 0.0f, kDesignSize.width, kDesignSize.height});
        }
        to = clampToScreen(to);
        const int frames = chance(2, 90);
        for (int f = 1; f <= frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frames);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        from = to;
    }
    up(from);
}

void RandomPlayer::tapAnywhere() {
    count("tapAnywhere");
    const engine::Vec2 p{static_cast<float>(uniform(0.0, static_cast<double>(kDesignSize.width))),
                         static_cast<float>(uniform(0.0, static_cast<double>(kDesignSize.height)))};
    down(p);
    up(p);
}

void RandomPlayer::twoFingers(const std::vector<Target>& targets) {
    // A second finger lands while the first holds or rubs something, and they lift in either order.
    count("twoFingers");
    const Target* first = pick(targets, false);
    const Target* second = pick(targets, false);
    engine::Vec2 a = first != nullptr ? pointIn(first->box) : engine::Vec2{384.0f, 512.0f};
    engine::Vec2 b = second != nullptr ? pointIn(second->box) : engine::Vec2{200.0f, 300.0f};
    down(a, 0);
    frame(chance(0, 10));
    down(b, 1);
    const engine::Rect face = faceBox();
    for (int f = chance(0, 40); f > 0; --f) {
        a = {a.x + static_cast<float>(uniform(-8.0, 8.0)), a.y + static_cast<float>(uniform(-8.0, 8.0))};
        move(chance(0, 3) == 0 ? pointIn(face) : a, chance(0, 1));
    }
    if (chance(0, 1) == 0) {
        up(a, 0);
        up(b, 1);
    } else {
        up(b, 1);
        up(a, 0);
    }
}

void RandomPlayer::pressBack() {
    count("back");
    driver_->pressKey(engine::KeyCode::Back);
    afterFrame();
}

void RandomPlayer::backgroundAndBack() {
    count("background");
    ++figures_.backgrounds;
    app_->applicationDidEnterBackground();
    frame(chance(1, 300));
    app_->applicationWillEnterForeground();
}

void RandomPlayer::wait() {
    count("wait");
    frame(chance(6, 150));
}

void RandomPlayer::shareFromThePanel() {
    // A child who has found the camera: the settings row opened if it is closed, then the share
    // tapped once it takes taps (the row takes none while it moves or just after a tap).
    const engine::Node* settings = driver_->find("settingItem[0]");
    const auto* share = driver_->findAs<engine::MenuItem>("settingItem[3]");
    if (settings == nullptr || share == nullptr || settings->getParent() == nullptr ||
        !settings->getParent()->isVisible()) {
        wait();
        return;
    }
    count("share");
    if (!share->isVisible()) {
        const engine::Vec2 p = engine::HeadlessDriver::centreOf(settings);
        down(p);
        up(p);
    }
    for (int waited = 0; waited < 60 && !(share->isVisible() && share->isEnabled()); ++waited) {
        frame();
    }
    const engine::Vec2 p = engine::HeadlessDriver::centreOf(share);
    down(p);
    up(p);
}

void RandomPlayer::answerOverlay(const std::vector<Target>& targets) {
    const Target* target = pick(targets, true);
    if (target == nullptr || chance(0, 9) == 0) {
        // Dialogs with nothing to press (the loading spinner) pass by themselves; back closes
        // the others.
        if (chance(0, 1) == 0) {
            pressBack();
        } else {
            wait();
        }
        return;
    }
    if (target->name == "exitQuit" && chance(0, 9) != 0) {
        // Mostly the child stays: one run of the program then sees a hundred screens and more.
        for (const Target& t : targets) {
            if (t.name == "exitStay") {
                target = &t;
            }
        }
    }
    std::vector<const Target*> keys;
    for (const Target& t : targets) {
        if (t.name.rfind("gateKey", 0) == 0) {
            keys.push_back(&t);
        }
    }
    if (!keys.empty() && chance(0, 3) != 0) {
        // The grown-up check: mostly a key of its keypad, any one, as a child who cannot read taps.
        target = keys[static_cast<std::size_t>(chance(0, static_cast<int>(keys.size()) - 1))];
    }
    count("answer");
    const engine::Vec2 p = pointIn(target->box);
    down(p);
    if (target->name.rfind("gateKey", 0) == 0 && chance(0, 4) == 0) {
        // Now and then a finger stays on a key for a while, up to four seconds.
        frame(chance(10, 240));
    }
    up(p);
}

void RandomPlayer::oneStep() {
    std::vector<Target> all = targets();
    steer(all);
    const bool overlay = GameWatch::hasOverlay(driver_->runningScene());
    if (overlay && chance(0, 9) < 8) {
        answerOverlay(all);
        return;
    }
    if (overstayed() && chance(0, 3) == 0) {
        pressBack();
        return;
    }
    // On the way to an activity the child mostly heads for it.
    std::vector<Target> steered;
    std::copy_if(all.begin(), all.end(), std::back_inserter(steered),
                 [](const Target& t) { return t.weight == kSteeredWeight; });
    if (!steered.empty() && chance(0, 2) != 0) {
        tapTarget(steered);
        return;
    }
    if (driver_->find("SettingPanel") != nullptr && chance(0, 24) == 0) {
        shareFromThePanel();
        return;
    }
    const int roll = chance(1, 100);
    if (roll <= 48) {
        tapTarget(all);
    } else if (roll <= 73) {
        dragSomething(all);
    } else if (roll <= 77) {
        tapAnywhere();
    } else if (roll <= 80) {
        twoFingers(all);
    } else if (roll <= 93) {
        wait();
    } else if (roll <= 98) {
        pressBack();
    } else {
        backgroundAndBack();
    }
}

RandomPlayer::Figures RandomPlayer::play(double gameSeconds) {
    const long limit = static_cast<long>(gameSeconds * engine::kStepsPerSecond);
    launch();
    while (frames_ < limit && figures_.failures.empty() && watch_->failures().empty()) {
        ++figures_.steps;
        watch_->setStep(figures_.steps);
        oneStep();
        watch_->afterStep();
        if (quitAsked_ && watch_->failures().empty()) {
            // The program ends here; the next launch finds what this one left on disk.
            shutDown();
            launch();
        }
    }
    shutDown();
    figures_.gameSeconds = static_cast<double>(frames_) * engine::kStepSeconds;
    // Shares the last launch's end waited for are checked too.
    checkSharedPictures();
    return figures_;
}
