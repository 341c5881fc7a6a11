// The settings file survives the runner being killed (SIGKILL) at random moments: while it starts,
// and while the home screen's music switch is toggled through the script interface. After every
// kill the file parses and holds the switch as it was before the interrupted toggle or after it
// (exactly the acknowledged value when no toggle was under way), and the next start is normal:
// the game reaches the home screen and shows the switch the file holds.
//
// The kill moments are seeded (LUMI_CRASH_SEED) and scaled by how long this runner takes to
// answer, measured in the same run, so a slow sanitizer build is killed at the same points of
// its work. LUMI_CRASH_KILLS sets the number of kills (100 by default) for longer runs.
//
// The runner is also killed while it shares a picture from the spa's settings panel: at any
// moment of the share one time in four, else while the capture or the copy into the pictures
// folder is being written (inotify tells when each temporary is made). After every kill each
// file is checked strictly: every picture in the pictures folder is a whole PNG (only the game's
// own hidden temporaries may be half written), the capture too, the settings parse; the next
// start removes the killed run's temporaries from the data folder, and from the pictures folder
// those made to look older than a minute while it keeps the younger ones. The kills that came
// inside a write (the killed run's temporary is still there) are counted, and a run where fewer
// than a quarter did fails. LUMI_CRASH_SHARE_KILLS sets their number (20 by default; 100 or
// more for the long form).

#include "FileBytes.hpp"
#include "PanelJourney.hpp"
#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "engine/services/SettingsStore.hpp"
#include "fakes/WholePng.hpp"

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
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using e2e::FileBytes;
using e2e::PanelJourney;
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

        checkStoredAfterKill(kill, before, after);
    }

    // What the killed run left in the settings file: nothing only if nothing was ever written, a
    // file that parses, and a music switch the game had either before or after the cut tap.
    void checkStoredAfterKill(int kill, const std::optional<bool>& before, const std::optional<bool>& after) {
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

/// The temporaries the game makes and renames in its folders, as inotify tells of them, each with
/// the moment it was told: when a write began (made) and ended (renamed to its name).
class TemporaryWatch {
public:
    struct Event {
        bool made = false; ///< made, else renamed away
        bool inPictures = false;
        std::string name;
        Clock::time_point at;
    };

    TemporaryWatch(const std::string& data, const std::string& pictures) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) {
            dataWatch_ = ::inotify_add_watch(fd_, data.c_str(), IN_CREATE | IN_MOVED_FROM);
            picturesWatch_ = ::inotify_add_watch(fd_, pictures.c_str(), IN_CREATE | IN_MOVED_FROM);
        }
    }
    ~TemporaryWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;

    bool ready() const { return fd_ >= 0 && dataWatch_ >= 0 && picturesWatch_ >= 0; }

    /// Drops what was told so far.
    void forget() {
        pending_.clear();
        while (readSome(0)) {
        }
        pending_.clear();
    }

    /// The next event about a temporary of a capture ("Saved_Image.png.tmp-...") or of a copy
    /// into the pictures folder (".Lumirelle_....tmp-..."), waiting until `deadline` at most.
    std::optional<Event> next(Clock::time_point deadline) {
        for (;;) {
            if (!pending_.empty()) {
                Event event = pending_.front();
                pending_.erase(pending_.begin());
                return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0 || !readSome(static_cast<int>(std::max<long long>(left.count(), 1)))) {
                if (Clock::now() >= deadline) {
                    return std::nullopt;
                }
            }
        }
    }

private:
    bool readSome(int timeoutMs) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) {
            return false;
        }
        alignas(inotify_event) char buffer[8192];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        const Clock::time_point at = Clock::now();
        if (n <= 0) {
            return false;
        }
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            const bool inPictures = event->wd == picturesWatch_;
            const bool ours =
                inPictures ? name.rfind(".Lumirelle_", 0) == 0 && name.find(".tmp-") != std::string::npos
                           : name.rfind("Saved_Image.png.tmp-", 0) == 0;
            if (ours) {
                pending_.push_back({(event->mask & IN_CREATE) != 0, inPictures, name, at});
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return true;
    }

    int fd_ = -1;
    int dataWatch_ = -1;
    int picturesWatch_ = -1;
    std::vector<Event> pending_;
};

/// The names in `folder`.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (std::filesystem::directory_iterator it(folder, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool isTemporaryOf(const std::string& name, pid_t pid) {
    return name.find(".tmp-" + std::to_string(pid) + "-") != std::string::npos;
}

/// Kills the runner while it shares a picture from the spa's settings panel, again and again,
/// into one data folder and one pictures folder; every file of both is checked after each kill.
class ShareKillLane {
public:
    ShareKillLane(std::string root, unsigned long seed, int kills)
        : data_(root + "/data"), pictures_(root + "/pictures"), home_(std::move(root)), random_(seed),
          kills_(kills), seed_(seed) {}

    std::vector<std::string> run() {
        std::error_code ignored;
        std::filesystem::create_directories(data_, ignored);
        std::filesystem::create_directories(pictures_, ignored);
        int kill = 0;
        for (; kill < kills_ && failures_.size() < 5; ++kill) {
            playOnce(kill);
        }
        // A kill aimed at a write of a few milliseconds lands after it when the machine is busy
        // (another test's build, a sanitizer run beside this one): more kills, up to three times as
        // many, until a quarter of them came inside a write and both writes were cut at least once.
        for (; kill < 3 * kills_ && failures_.size() == 0 && !enoughKillsInsideAWrite(kill); ++kill) {
            playOnce(kill);
        }
        killsDone_ = kill;
        if (failures_.empty()) {
            // The start after the last kill clears what the kills left, as every other start did.
            RunnerSession session = start(kill);
            if (session.started() && reachHomeAndCheckCleared(session, kill)) {
                const RunnerProcess::Result end = session.quit();
                if (end.exitCode != 0) {
                    fail(kill, "the last run ended with " + std::to_string(end.exitCode) + ": " + end.err);
                }
            }
            checkedPictures_.clear();
            checkFiles(kill, -1);
        }
        return failures_;
    }

    int killsDone() const { return killsDone_; }
    int killsInCapture() const { return killsInCapture_; }
    int killsInCopy() const { return killsInCopy_; }
    int killsOnAWrite() const { return killsOnAWrite_; }
    int sharesDone() const { return sharesDone_; }
    int picturesChecked() const { return static_cast<int>(checkedPictures_.size()); }
    int brokenFiles() const { return brokenFiles_; }
    int abandonedRemoved() const { return abandonedRemoved_; }
    double captureWriteMs() const { return 1000.0 * captureWrite_; }
    double copyWriteMs() const { return 1000.0 * copyWrite_; }

private:
    void fail(int kill, const std::string& what) {
        failures_.push_back("seed " + std::to_string(seed_) + ", share kill " + std::to_string(kill) + ": " +
                            what);
    }

    bool enoughKillsInsideAWrite(int kills) const {
        return 4 * (killsInCapture_ + killsInCopy_) >= kills && killsInCapture_ > 0 && killsInCopy_ > 0;
    }

    double uniform(double high) { return std::uniform_real_distribution<double>(0.0, high)(random_); }

    RunnerSession start(int kill) {
        RunnerSession session(RunnerSession::headless(data_), {},
                              {"HOME=" + home_, "XDG_PICTURES_DIR=" + pictures_});
        if (!session.started()) {
            fail(kill, "the runner did not start");
        }
        return session;
    }

    /// The start removed what earlier kills left: every temporary in the data folder, and the
    /// hidden copies in the pictures folder that were made to look older than a minute, while
    /// the younger ones stay (another running copy could be writing them).
    bool reachHomeAndCheckCleared(RunnerSession& session, int kill) {
        if (!session.reachHome()) {
            fail(kill, "the start did not reach the home screen; log:\n" + session.logText());
            return false;
        }
        for (const std::string& name : namesIn(data_)) {
            if (name.find(".tmp-") != std::string::npos || name.find(".partial") != std::string::npos) {
                fail(kill, "the start left " + name + " in the data folder");
            }
        }
        const std::vector<std::string> left = namesIn(pictures_);
        for (const std::string& name : abandoned_) {
            if (std::find(left.begin(), left.end(), name) != left.end()) {
                fail(kill, "the start left the abandoned copy " + name + " in the pictures folder");
            } else {
                ++abandonedRemoved_;
            }
        }
        for (const std::string& name : young_) {
            if (std::find(left.begin(), left.end(), name) == left.end()) {
                fail(kill, "the start removed " + name + ", a copy younger than a minute");
            }
        }
        abandoned_.clear();
        young_.clear();
        if (session.countLog("settings:") != 0) {
            fail(kill, "the settings were not read cleanly:\n" + session.logText());
        }
        return true;
    }

    /// Every file the game writes whole is whole: each picture in the pictures folder (none cut,
    /// none empty; only its own hidden temporaries may be half written), the capture, and the
    /// settings. `pid` is the killed run's: its temporaries tell that the kill came mid-write.
    void checkFiles(int kill, pid_t pid) {
        for (const std::string& name : namesIn(pictures_)) {
            if (name.front() == '.') {
                if (name.rfind(".Lumirelle_", 0) != 0 || name.find(".tmp-") == std::string::npos) {
                    fail(kill, "a hidden file that is no copy of the game's: " + name);
                }
                continue;
            }
            if (checkedPictures_.count(name) != 0) {
                continue;
            }
            const std::string problem = WholePng::problemOfFile(pictures_ + "/" + name);
            if (!problem.empty() || name.rfind("Lumirelle_", 0) != 0) {
                ++brokenFiles_;
                fail(kill, "the picture " + name + " in the pictures folder is not whole: " + problem);
            }
            checkedPictures_.insert(name);
        }
        if (const auto capture = FileBytes::read(data_ + "/Saved_Image.png")) {
            if (const std::string problem = WholePng::problem(*capture); !problem.empty()) {
                ++brokenFiles_;
                fail(kill, "Saved_Image.png is not whole: " + problem);
            }
        }
        const Stored stored = readStored(data_ + "/settings.xml");
        if (stored.exists && !stored.parses) {
            ++brokenFiles_;
            fail(kill, "the settings file does not parse");
        }
        if (pid > 0) {
            for (const std::string& name : namesIn(data_)) {
                capturedMidWrite_ =
                    capturedMidWrite_ || (isTemporaryOf(name, pid) && name.rfind("Saved_Image.png", 0) == 0);
            }
            for (const std::string& name : namesIn(pictures_)) {
                copiedMidWrite_ = copiedMidWrite_ || isTemporaryOf(name, pid);
            }
        }
    }

    /// Plays a share to its end, timing the capture's write and the copy's from the moment each
    /// temporary is made to the moment it takes its name.
    bool shareToTheEnd(RunnerSession& session, TemporaryWatch& watch, int kill) {
        const std::string tap = PanelJourney::shareTap(session);
        watch.forget();
        const auto sent = Clock::now();
        if (tap.empty() || !session.process().send(tap) || !session.process().send("wait 0.1")) {
            fail(kill, "the share button could not be tapped");
            return false;
        }
        std::map<std::string, Clock::time_point> made;
        int written = 0;
        while (written < 2) {
            const std::optional<TemporaryWatch::Event> event =
                watch.next(Clock::now() + std::chrono::seconds(20));
            if (!event) {
                fail(kill, "a share wrote " + std::to_string(written) + " of its 2 files within 20 s");
                return false;
            }
            if (event->made) {
                made[event->name] = event->at;
                continue;
            }
            const auto it = made.find(event->name);
            if (it != made.end()) {
                double& average = event->inPictures ? copyWrite_ : captureWrite_;
                const double took = seconds(event->at - it->second);
                average = average == 0.0 ? took : 0.7 * average + 0.3 * took;
                ++written;
            }
        }
        shareSeconds_ = seconds(Clock::now() - sent);
        const std::optional<std::string> first = session.process().readLine();
        const std::optional<std::string> second = session.process().readLine();
        if (first.value_or("") != "ok" || second.value_or("") != "ok" ||
            !PanelJourney::waitForShareEnd(session)) {
            fail(kill, "the share was not over:\n" + session.logText());
            return false;
        }
        ++sharesDone_;
        // The row stays busy 0.3 s after a share tap.
        return session.command("wait 0.4");
    }

    void playOnce(int kill) {
        // Half of what earlier kills left in the pictures folder is made to look two minutes old:
        // the start must remove those and keep the rest.
        for (const std::string& name : namesIn(pictures_)) {
            if (name.front() != '.') {
                continue;
            }
            std::error_code ignored;
            if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
                std::filesystem::last_write_time(
                    pictures_ + "/" + name,
                    std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2), ignored);
                abandoned_.push_back(name);
            } else {
                young_.push_back(name);
            }
        }
        RunnerSession session = start(kill);
        if (!session.started() || !reachHomeAndCheckCleared(session, kill)) {
            return;
        }
        if (!PanelJourney::toCarousel(session) || !PanelJourney::openPanelInTheSpa(session)) {
            fail(kill, "the spa's settings panel was not reached; log:\n" + session.logText());
            return;
        }
        TemporaryWatch watch(data_, pictures_);
        if (!watch.ready()) {
            fail(kill, "cannot watch the folders");
            return;
        }
        // One whole share first now and then (always before the first timing is known).
        if ((captureWrite_ == 0.0 || std::uniform_int_distribution<int>(0, 2)(random_) == 0) &&
            !shareToTheEnd(session, watch, kill)) {
            return;
        }
        const std::string tap = PanelJourney::shareTap(session);
        watch.forget();
        if (tap.empty() || !session.process().send(tap) || !session.process().send("wait 0.1")) {
            fail(kill, "the share button could not be tapped");
            return;
        }
        // One kill in four comes at any moment of the share; the others while the capture or the
        // copy is being written, at a moment within most of as long as such a write takes.
        if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(uniform(1.2 * shareSeconds_)));
        } else {
            ++killsOnAWrite_;
            const bool copy = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            for (;;) {
                const std::optional<TemporaryWatch::Event> event = watch.next(deadline);
                if (!event) {
                    fail(kill, std::string("no ") + (copy ? "copy" : "capture") + " was written within 20 s");
                    break;
                }
                if (event->made && event->inPictures == copy) {
                    std::this_thread::sleep_for(
                        std::chrono::duration<double>(uniform(0.8 * (copy ? copyWrite_ : captureWrite_))));
                    break;
                }
            }
        }
        const pid_t pid = session.process().pid();
        ::kill(pid, SIGKILL);
        session.process().finish(30000);
        capturedMidWrite_ = copiedMidWrite_ = false;
        checkFiles(kill, pid);
        killsInCapture_ += capturedMidWrite_ ? 1 : 0;
        killsInCopy_ += copiedMidWrite_ ? 1 : 0;
    }

    std::string data_;
    std::string pictures_;
    std::string home_;
    std::mt19937_64 random_;
    int kills_ = 0;
    int killsDone_ = 0;
    unsigned long seed_ = 0;
    std::vector<std::string> failures_;
    std::set<std::string> checkedPictures_;
    std::vector<std::string> abandoned_;
    std::vector<std::string> young_;
    bool capturedMidWrite_ = false;
    bool copiedMidWrite_ = false;
    double captureWrite_ = 0.0;
    double copyWrite_ = 0.0;
    double shareSeconds_ = 0.0;
    int killsInCapture_ = 0;
    int killsInCopy_ = 0;
    int killsOnAWrite_ = 0;
    int sharesDone_ = 0;
    int brokenFiles_ = 0;
    int abandonedRemoved_ = 0;
};

TEST(CrashSafety, KilledWhileSharingNoPictureIsEverCutAndTheNextStartClearsWhatTheKillLeft) {
    if (!std::filesystem::exists(RunnerProcess::binary())) {
        FAIL() << "no runner at " << RunnerProcess::binary() << ": build the lumirelle target first";
    }
    const std::string folder = RunnerProcess::makeTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    const unsigned long seed = envNumber("LUMI_CRASH_SEED", 20261222);
    const int kills = static_cast<int>(envNumber("LUMI_CRASH_SHARE_KILLS", 20));
    const int lanes = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4u, 1u, 4u));

    std::vector<std::unique_ptr<ShareKillLane>> lane;
    std::vector<std::vector<std::string>> failures(static_cast<std::size_t>(lanes));
    std::vector<std::thread> threads;
    for (int i = 0; i < lanes; ++i) {
        const int share = kills / lanes + (i < kills % lanes ? 1 : 0);
        lane.push_back(std::make_unique<ShareKillLane>(folder + "/lane-" + std::to_string(i),
                                                       seed + 1000 + static_cast<unsigned long>(i), share));
    }
    for (int i = 0; i < lanes; ++i) {
        threads.emplace_back(
            [&, i] { failures[static_cast<std::size_t>(i)] = lane[static_cast<std::size_t>(i)]->run(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    int done = 0, inCapture = 0, inCopy = 0, onAWrite = 0, shares = 0, pictures = 0, broken = 0,
        abandoned = 0;
    for (int i = 0; i < lanes; ++i) {
        const ShareKillLane& one = *lane[static_cast<std::size_t>(i)];
        done += one.killsDone();
        for (const std::string& failure : failures[static_cast<std::size_t>(i)]) {
            ADD_FAILURE() << failure;
        }
        inCapture += one.killsInCapture();
        inCopy += one.killsInCopy();
        onAWrite += one.killsOnAWrite();
        shares += one.sharesDone();
        pictures += one.picturesChecked();
        broken += one.brokenFiles();
        abandoned += one.abandonedRemoved();
    }
    std::printf(
        "crash safety, shares: %d kills during shares, %d inside a write (%d in the capture's, %d in the "
        "copy's; %d aimed at a write), %d broken files; %d shares done, %d whole pictures checked, %d "
        "abandoned copies removed at a start; %d lanes, seed %lu; a capture written in %.1f ms, a copy in "
        "%.1f ms\n",
        done, inCapture + inCopy, inCapture, inCopy, onAWrite, broken, shares, pictures, abandoned, lanes,
        seed, lane[0]->captureWriteMs(), lane[0]->copyWriteMs());
    EXPECT_EQ(broken, 0);
    // A run whose kills never came inside a write would show nothing about what a cut write leaves.
    EXPECT_GE(done, kills);
    EXPECT_GE(4 * (inCapture + inCopy), done) << "fewer than a quarter of the kills came inside a write";
    EXPECT_GT(inCapture, 0) << "no kill came inside a capture's write";
    EXPECT_GT(inCopy, 0) << "no kill came inside a copy's write";
    EXPECT_GT(pictures, 0) << "no share was ever whole";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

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
