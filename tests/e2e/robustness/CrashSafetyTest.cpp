// The settings file survives the runner being killed (SIGKILL) at random moments: while it starts,
// and while the home screen's music switch is toggled through the script interface. After every
// kill the file parses and holds the switch as it was before the interrupted toggle or after it
// (exactly the acknowledged value when no toggle was under way), and the next start is normal:
// the game reaches the home screen and shows the switch the file holds.
//
// The kill moments are seeded (LUMI_CRASH_SEED) and scaled by how long this runner takes to
// answer, measured in the same run, so a slow sanitizer build is killed at the same points of
// its work. LUMI_CRASH_KILLS sets the number of kills (100 by default) for longer runs.

#include "FileBytes.hpp"
#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "engine/SettingsStore.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::FileBytes;
using e2e::RunnerProcess;
using e2e::RunnerSession;
using json = RunnerSession::json;
using Clock = std::chrono::steady_clock;

constexpr char kSoundOn[] = "sounodn.png";
constexpr char kSoundOff[] = "soundof.png";
// The sound button stays locked this long after a tap; a little more is waited.
constexpr double kSoundLock = 0.85;

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// What the settings file says after a kill.
struct Stored {
    bool exists = false;
    bool parses = false;
    std::optional<bool> musicOn;
    bool firstLaunchDone = false;
};

Stored readStored(const std::string& file) {
    Stored stored;
    const auto bytes = FileBytes::read(file);
    if (!bytes) {
        return stored;
    }
    stored.exists = true;
    std::map<std::string, engine::SettingsStore::Value> values;
    stored.parses = engine::SettingsStore::parse(*bytes, values);
    if (const auto it = values.find("isMusicOn"); it != values.end()) {
        if (const bool* on = std::get_if<bool>(&it->second)) {
            stored.musicOn = *on;
        }
    }
    if (const auto it = values.find("isGameLaunchFirstTime"); it != values.end()) {
        const bool* done = std::get_if<bool>(&it->second);
        stored.firstLaunchDone = done != nullptr && *done;
    }
    return stored;
}

/// One line of kills into one data folder.
class KillLane {
public:
    KillLane(std::string data, unsigned long seed, int kills)
        : data_(std::move(data)), settings_(data_ + "/settings.xml"), random_(seed), kills_(kills),
          seed_(seed) {}

    std::vector<std::string> run() {
        for (int kill = 0; kill < kills_ && failures_.size() < 5; ++kill) {
            playOnce(kill);
        }
        if (failures_.empty()) {
            // The start after the last kill is as normal as every other.
            RunnerSession session(RunnerSession::headless(data_));
            if (!session.started()) {
                fail(kills_, "the runner did not start");
            } else {
                checkNormalStart(session, kills_);
                const RunnerProcess::Result end = session.quit();
                if (end.exitCode != 0) {
                    fail(kills_, "the last run ended with " + std::to_string(end.exitCode) + ": " + end.err);
                }
            }
        }
        return failures_;
    }

    int startupKills() const { return startupKills_; }
    int toggleKills() const { return toggleKills_; }
    int toggles() const { return toggles_; }
    int cutTaps() const { return cutTaps_; }
    int firstLaunchKills() const { return firstLaunchKills_; }
    double tapSeconds() const { return tapSeconds_; }

private:
    void fail(int kill, const std::string& what) {
        failures_.push_back("seed " + std::to_string(seed_) + ", kill " + std::to_string(kill) + ": " + what);
    }

    double uniform(double high) { return std::uniform_real_distribution<double>(0.0, high)(random_); }

    /// The home screen is up and shows what the file holds.
    bool checkNormalStart(RunnerSession& session, int kill) {
        if (!session.reachHome()) {
            fail(kill, "the next start did not reach the home screen; log:\n" + session.logText());
            return false;
        }
        const json& state = session.lastDump();
        const Stored stored = readStored(settings_);
        const bool shownOn = state["store"].value("isMusicOn", !stored.musicOn.value_or(true));
        const json* button = RunnerSession::findIn(state["scene"], "soundButton");
        const std::string picture = button != nullptr ? button->value("picture", "") : "";
        if (picture != (shownOn ? kSoundOn : kSoundOff) ||
            state["game"].value("isMusicOn", !shownOn) != shownOn) {
            fail(kill,
                 "the sound button shows " + picture + " while the store says " + (shownOn ? "on" : "off"));
        }
        if (stored.musicOn && *stored.musicOn != shownOn) {
            fail(kill, std::string("the file holds music ") + (*stored.musicOn ? "on" : "off") +
                           " but the game shows it " + (shownOn ? "on" : "off"));
        }
        if (session.countLog("settings:") != 0) {
            fail(kill, "the settings were not read cleanly:\n" + session.logText());
        }
        knownOn_ = shownOn;
        return true;
    }

    void playOnce(int kill) {
        // Kill during the start-up (its own flushes of the settings) once in four, as soon as
        // there is a measured start-up time to pick a moment within; half of those are a first
        // launch into an empty folder, which writes the most.
        const bool duringStartup =
            startupSeconds_ > 0.0 && std::uniform_int_distribution<int>(0, 3)(random_) == 0;
        if (duringStartup && std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(data_, ignored);
            everWritten_ = false;
            knownOn_.reset();
            ++firstLaunchKills_;
        }
        const auto spawned = Clock::now();
        RunnerSession session(RunnerSession::headless(data_));
        if (!session.started()) {
            fail(kill, "the runner did not start");
            return;
        }
        std::optional<bool> before = knownOn_;
        std::optional<bool> after = knownOn_;
        bool inFlight = false;
        if (duringStartup) {
            ++startupKills_;
            std::this_thread::sleep_for(std::chrono::duration<double>(uniform(startupSeconds_)));
        } else {
            if (!session.command("wait 0")) {
                fail(kill, "no answer to the first command");
                return;
            }
            startupSeconds_ = seconds(Clock::now() - spawned);
            if (!checkNormalStart(session, kill)) {
                return;
            }
            before = after = knownOn_;
            ++toggleKills_;
            const json* button = RunnerSession::findIn(session.lastDump()["scene"], "soundButton");
            const std::string tap = RunnerSession::at("tap", RunnerSession::boxMiddle(*button));
            const int complete = std::uniform_int_distribution<int>(0, 2)(random_);
            for (int i = 0; i < complete; ++i) {
                const auto sent = Clock::now();
                if (!session.command(tap)) {
                    fail(kill, "a tap on the sound button was not answered");
                    return;
                }
                const double took = seconds(Clock::now() - sent);
                tapSeconds_ = tapSeconds_ == 0.0 ? took : 0.8 * tapSeconds_ + 0.2 * took;
                ++toggles_;
                before = after = !*after;
                if (!session.command("wait " + std::to_string(kSoundLock))) {
                    fail(kill, "the wait after a tap was not answered");
                    return;
                }
            }
            // The last tap is killed somewhere in its frames or just after them.
            session.process().send(tap);
            inFlight = true;
            after = !*before;
            const double window = 1.5 * (tapSeconds_ > 0.0 ? tapSeconds_ : 0.01);
            std::this_thread::sleep_for(std::chrono::duration<double>(uniform(window)));
        }
        ::kill(session.process().pid(), SIGKILL);
        const RunnerProcess::Result end = session.process().finish(30000);
        if (inFlight && end.out.find("ok") != std::string::npos) {
            before = after; // the tap had finished: its flush was done
            ++toggles_;
        } else if (inFlight) {
            ++cutTaps_;
        }

        const Stored stored = readStored(settings_);
        if (!stored.exists) {
            if (everWritten_) {
                fail(kill, "the settings file is gone");
            }
            knownOn_.reset();
            return;
        }
        everWritten_ = true;
        if (!stored.parses) {
            fail(kill, "the settings file does not parse:\n" + FileBytes::read(settings_).value_or(""));
            return;
        }
        if (stored.firstLaunchDone && !stored.musicOn) {
            fail(kill, "the file marks the first launch done but holds no music switch (the next start "
                       "would play without music nobody turned off):\n" +
                           FileBytes::read(settings_).value_or(""));
        }
        if (stored.musicOn && before && *stored.musicOn != *before && *stored.musicOn != *after) {
            fail(kill, std::string("the file holds music ") + (*stored.musicOn ? "on" : "off") +
                           ", which the game never had at this point");
        }
        knownOn_ = stored.musicOn;
        if (!knownOn_ && !stored.firstLaunchDone) {
            knownOn_.reset();
        }
    }

    std::string data_;
    std::string settings_;
    std::mt19937_64 random_;
    int kills_ = 0;
    unsigned long seed_ = 0;
    std::vector<std::string> failures_;
    std::optional<bool> knownOn_;
    bool everWritten_ = false;
    double startupSeconds_ = 0.0;
    double tapSeconds_ = 0.0;
    int startupKills_ = 0;
    int toggleKills_ = 0;
    int toggles_ = 0;
    int cutTaps_ = 0;
    int firstLaunchKills_ = 0;
};

TEST(CrashSafety, KilledAtRandomMomentsTheSettingsStayWholeAndTheNextStartIsNormal) {
    if (!std::filesystem::exists(RunnerProcess::binary())) {
        FAIL() << "no runner at " << RunnerProcess::binary() << ": build the lumirelle target first";
    }
    const std::string folder = RunnerProcess::makeTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    const unsigned long seed = envNumber("LUMI_CRASH_SEED", 20261222);
    const int kills = static_cast<int>(envNumber("LUMI_CRASH_KILLS", 100));
    // Several data folders at once: each kill needs a start that plays to the home screen, and
    // those starts are mostly waiting on one core each.
    const int lanes = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4u, 1u, 4u));

    std::vector<std::unique_ptr<KillLane>> lane;
    std::vector<std::vector<std::string>> failures(static_cast<std::size_t>(lanes));
    std::vector<std::thread> threads;
    for (int i = 0; i < lanes; ++i) {
        const int share = kills / lanes + (i < kills % lanes ? 1 : 0);
        lane.push_back(std::make_unique<KillLane>(folder + "/data-" + std::to_string(i),
                                                  seed + static_cast<unsigned long>(i), share));
    }
    for (int i = 0; i < lanes; ++i) {
        threads.emplace_back(
            [&, i] { failures[static_cast<std::size_t>(i)] = lane[static_cast<std::size_t>(i)]->run(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    int startupKills = 0, toggleKills = 0, toggles = 0, cutTaps = 0, firstLaunches = 0;
    for (int i = 0; i < lanes; ++i) {
        for (const std::string& failure : failures[static_cast<std::size_t>(i)]) {
            ADD_FAILURE() << failure;
        }
        startupKills += lane[static_cast<std::size_t>(i)]->startupKills();
        toggleKills += lane[static_cast<std::size_t>(i)]->toggleKills();
        toggles += lane[static_cast<std::size_t>(i)]->toggles();
        cutTaps += lane[static_cast<std::size_t>(i)]->cutTaps();
        firstLaunches += lane[static_cast<std::size_t>(i)]->firstLaunchKills();
    }
    EXPECT_EQ(startupKills + toggleKills, kills);
    EXPECT_GT(toggleKills, kills / 2) << "most kills land while the switch is being toggled";
    EXPECT_GT(toggles, kills / 2) << "the switch really changed along the way";
    std::printf(
        "crash safety: %d kills (%d during start-up, %d of them first launches; %d during a toggle, %d of "
        "them before its answer), "
        "%d toggles done, %d lanes, seed %lu, a tap answered in %.1f ms\n",
        kills, startupKills, firstLaunches, toggleKills, cutTaps, toggles, lanes, seed,
        1000.0 * lane[0]->tapSeconds());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
