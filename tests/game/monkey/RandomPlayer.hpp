#pragma once
// A seeded random player: it starts the whole game as the desktop runner does (desktop host and
// plugins with house ads, the parental gate, GameApp) on a headless engine and plays it for a
// given stretch of game time. Each step is one thing a child (or a grown-up) might do: tap
// something that looks tappable on the screen, drag a tool over the face or along a list, press
// back, put the game in the background and bring it back, wait, share a screenshot from an
// activity's settings panel, or answer a dialog of the host.
// Quitting from the exit dialog ends that run of the program; the player then starts it again on
// the same data folder, as the next launch would.
//
// Left to chance alone a child stays where the most things can be tapped and rarely pages the
// carousel twice, so the player keeps every activity in play: on the carousel it leans toward
// the arrow that pages to the activity it has played least and to that activity's card, on the
// home screen toward play, and once an activity has had a good minute more than the least played
// one it presses back more often. Every choice still comes from the seed.
//
// A GameWatch checks the game after every frame and every step; play() stops at the first fault.

#include "GameWatch.hpp"
#include "engine/scene/Geometry.hpp"
#include "engine/services/Application.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class RandomPlayer {
public:
    struct Figures {
        double gameSeconds = 0.0;
        long steps = 0;
        int replacements = 0;
        int mostReplacementsInOneLaunch = 0;
        long blemishFades = 0;
        int picturesShared = 0; ///< screenshots the host put in the pictures folder, each checked whole
        int launches = 0;
        int backgrounds = 0;
        std::map<std::string, int> screenVisits;     ///< settled visits measured per screen
        std::map<std::string, double> screenSeconds; ///< game seconds played in each screen
        std::map<std::string, int> actions;          ///< steps by kind
        std::vector<std::string> failures;
    };

    /// Plays in `dataFolder` (settings, shares); it is made if needed and left for the caller.
    /// With `drawPixels` every frame is drawn for real; without, only captures are, so shares
    /// still succeed. Every picture a share puts in the pictures folder must be a whole PNG.
    RandomPlayer(std::uint64_t seed, std::string dataFolder, bool drawPixels = false);
    ~RandomPlayer();
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    /// Plays until `gameSeconds` of game time have passed or a check fails.
    Figures play(double gameSeconds);

private:
    struct Target {
        std::string name;
        engine::Rect box;
        int weight = 1;
        bool inOverlay = false;
    };

    void launch();
    void shutDown();

    // Input, one frame each, every frame watched.
    void afterFrame();
    void frame(int count = 1);
    void down(engine::Vec2 p, int finger = 0);
    void move(engine::Vec2 p, int finger = 0);
    void up(engine::Vec2 p, int finger = 0);

    void oneStep();
    void answerOverlay(const std::vector<Target>& targets);
    void tapTarget(const std::vector<Target>& targets);
    void dragSomething(const std::vector<Target>& targets);
    void tapAnywhere();
    void twoFingers(const std::vector<Target>& targets);
    void pressBack();
    void backgroundAndBack();
    void shareFromThePanel();
    void wait();

    std::vector<Target> targets();
    /// Leans the choices toward the activity played least (see the top of this file).
    void steer(std::vector<Target>& targets) const;
    /// The activity (its number) with the fewest seconds so far, the first of equals.
    int leastPlayedActivity() const;
    /// Whether the activity on screen has had a good lead over the least played one.
    bool overstayed() const;
    double secondsIn(std::string_view layer) const;
    void collect(const engine::Node* node, bool inOverlay, std::vector<Target>& out);
    const Target* pick(const std::vector<Target>& targets, bool overlayOnly);
    engine::Vec2 pointIn(const engine::Rect& box);
    engine::Rect faceBox();
    double uniform(double from, double to);
    int chance(int from, int to);
    void count(const char* action) { ++figures_.actions[action]; }
    /// Every picture new in the pictures folder is a whole PNG of a shared picture's name.
    void checkSharedPictures();

    std::uint64_t seed_;
    std::string dataFolder_;
    bool drawPixels_ = false;
    std::mt19937_64 random_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<GameWatch> watch_;
    bool quitAsked_ = false;
    long frames_ = 0;
    std::set<std::string> checkedPictures_;
    Figures figures_;
};
