#pragma once
// Everything the random player checks while it plays, frame by frame and step by step:
//  - the shared globals stay in range (the activity card numbers a card, every item counter 1 to 10);
//  - no spa blemish ever gets darker again within one visit (opacity is a byte: a wash that went
//    below zero would wrap round to nearly full), and the face mask only grows a little a frame;
//  - the settings file on disk always parses and holds sane values that match the switches;
//  - no picture, sound or particle file is ever missing;
//  - each screen, once it has settled, holds the same number of live nodes, listeners and
//    textures outside the cache on every visit as on its first (nothing leaks across visits).
// A failure is kept as a line of text naming the step and what was seen.

#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GameWatch {
public:
    /// What a settled screen holds.
    struct Level {
        std::int64_t nodes = 0;
        std::int64_t texturesOutsideCache = 0;
        std::size_t listeners = 0;
        std::int64_t objects = 0; ///< every live Ref (actions too), shown in reports only
        bool operator==(const Level& other) const {
            return nodes == other.nodes && texturesOutsideCache == other.texturesOutsideCache &&
                   listeners == other.listeners;
        }
    };

    /// Frames with no fade and no dialog after a scene switch before the screen counts as settled
    /// (its entrance moves, delayed key listeners and first callbacks are done by then); it is
    /// measured at the first of them with no finger down and no back key waiting to come back.
    static constexpr int kSettleFrames = 120;

    explicit GameWatch(engine::HeadlessDriver& driver);

    /// The step the player is on, for the failure lines.
    void setStep(long step) { step_ = step; }

    /// After every frame: scene switches, blemish opacities, settled-screen levels.
    void afterFrame();
    /// After every step: globals, settings file, log.
    void afterStep();

    const std::vector<std::string>& failures() const { return failures_; }
    int replacements() const { return replacements_; }
    /// Frames in which a spa blemish or the mask faded (how much of the spa the checks saw at work).
    long blemishFades() const { return blemishFades_; }
    /// Settled visits measured, per screen.
    const std::map<std::string, int>& measuredVisits() const { return measured_; }
    /// The level measured first on each screen.
    const std::map<std::string, Level>& baselines() const { return baselines_; }

    /// The screen a scene shows: the name of its first child that is not a host overlay.
    static std::string screenOf(const engine::Node* scene);
    /// The house banner's overlay: always there once shown, it asks for no answer.
    static constexpr char kBanner[] = "adBanner";
    static constexpr char kCornerWatch[] = "grownUpsCornerHold";
    /// Whether a host overlay that waits for an answer (interstitial, dialog, gate, spinner) is in
    /// the scene; the banner does not count.
    static bool hasOverlay(const engine::Node* scene);
    static bool hasBanner(const engine::Node* scene);
    /// Whether a screen or its panel waits to turn its back key on again (after a back press or
    /// at its start); its key listener is away meanwhile, so it has not settled.
    static bool keypadPending(const engine::Node* node);
    /// The counts right now.
    Level levelNow() const;

private:
    void fail(const std::string& what);
    void watchBlemishes(const engine::Node* node);
    void checkSettingsFile();
    void checkLog();

    engine::HeadlessDriver& driver_;
    long step_ = 0;
    std::vector<std::string> failures_;
    int replacements_ = 0;
    long blemishFades_ = 0;
    const engine::Scene* lastScene_ = nullptr;
    std::string screen_;
    int quietFrames_ = 0;
    bool measuredThisVisit_ = false;
    std::map<std::string, Level> baselines_;
    std::map<std::string, int> measured_;
    /// Opacity of each blemish of the spa on screen, by name, for this visit.
    std::map<std::string, std::uint8_t> blemish_;
    std::size_t logRead_ = 0;
};
