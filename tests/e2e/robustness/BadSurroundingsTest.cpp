// The game in bad surroundings: a broken settings file, a missing or damaged assets folder, a
// data folder it cannot write or whose name is full of spaces and letters beyond ASCII, no sound
// device, no display. Every case starts the built runner, says what is wrong in one clear log
// line and goes on; nothing crashes.

#include "FileBytes.hpp"
#include "PanelJourney.hpp"
#include "VirtualDisplay.hpp"
#include "e2e/runner/RunnerFolderTest.hpp"
#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "engine/services/SettingsStore.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::FileBytes;
using e2e::PanelJourney;
using e2e::RunnerProcess;
using e2e::RunnerSession;
using json = RunnerSession::json;

bool settingsParse(const std::string& file) {
    std::map<std::string, engine::SettingsStore::Value> values;
    return fs::exists(file) && engine::SettingsStore::parse(FileBytes::read(file).value_or(""), values) &&
           values.count("isMusicOn") == 1;
}

/// From the carousel into the spa, the settings panel open and its share item tapped; waits until
/// the share is over (the host's copy, if one started, runs in wall time) and the panel shows
/// again.
bool shareFromTheSpa(RunnerSession& session) {
    return PanelJourney::openPanelInTheSpa(session) && PanelJourney::tapShare(session) &&
           PanelJourney::waitForShareEnd(session);
}

class BadSurroundings : public e2e::RunnerFolderTest {};

// --- settings files the game did not write ----------------------------------------------------

struct BrokenSettings {
    const char* name;
    std::string bytes;
};

void PrintTo(const BrokenSettings& broken, std::ostream* out) {
    *out << broken.name;
}

class BrokenSettingsFile : public BadSurroundings, public ::testing::WithParamInterface<BrokenSettings> {};

TEST_P(BrokenSettingsFile, IsReportedAndReplacedByAValidOneAtTheFirstFlush) {
    const std::string data = folder_ + "/data";
    fs::create_directories(data);
    FileBytes::write(data + "/settings.xml", GetParam().bytes);
    RunnerSession session(RunnerSession::headless(data));
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.reachHome()) << session.logText();
    EXPECT_EQ(session.countLog("settings: unreadable settings file " + data + "/settings.xml"), 1)
        << session.logText();
    EXPECT_TRUE(settingsParse(data + "/settings.xml"))
        << FileBytes::read(data + "/settings.xml").value_or("");
    EXPECT_EQ(session.lastDump()["store"].value("isMusicOn", false), true) << "a fresh store plays music";
    session.quitCleanly();
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsFile,
    ::testing::Values(BrokenSettings{"Garbage", randomBytes(777, 7)}, BrokenSettings{"Empty", ""},
                      BrokenSettings{"CutShort", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings "
                                                 "version=\"1\" count=\"5\">\n    <bool key=\"isMu"}),
    [](const ::testing::TestParamInfo<BrokenSettings>& param) { return std::string(param.param.name); });

// --- assets --------------------------------------------------------------------------------------

// Every "missing asset" line names its file once, however often the game asks for it.
void expectEachNamedOnce(const RunnerSession& session) {
    std::map<std::string, int> seen;
    for (const std::string& line : session.log()) {
        if (line.rfind("missing asset: ", 0) == 0) {
            ++seen[line];
        }
    }
    for (const auto& [line, count] : seen) {
        EXPECT_EQ(count, 1) << line;
    }
}

TEST_F(BadSurroundings, MissingAssetsFolderStillPlaysToTheCarousel) {
    const std::string assets = folder_ + "/no-such-assets";
    RunnerSession session(
        {"--headless", "--script", "-", "--data-dir", folder_ + "/data", "--assets", assets});
    ASSERT_TRUE(session.started());
    EXPECT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    EXPECT_EQ(session.countLog("assets: no folder " + assets), 1) << session.logText();
    EXPECT_EQ(session.countLog("missing asset: main_background.png"), 1);
    EXPECT_EQ(session.countLog("missing asset: play.png"), 1);
    expectEachNamedOnce(session);
    session.quitCleanly();
}

// A copy of the built assets with one picture replaced by random bytes and one sound cut off
// inside its first frame.
std::string damagedAssets(const std::string& folder) {
    const std::string copy = folder + "/assets";
    fs::copy(RunnerSession::builtAssets(), copy, fs::copy_options::recursive);
    FileBytes::write(copy + "/main_background.png", randomBytes(20000, 11));
    fs::resize_file(copy + "/tap button.mp3", 200);
    return copy;
}

TEST_F(BadSurroundings, DamagedPictureIsNamedOnceAndTheGamePlaysToTheCarousel) {
    const std::string assets = damagedAssets(folder_);
    RunnerSession session(
        {"--headless", "--script", "-", "--data-dir", folder_ + "/data", "--assets", assets});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.reachHome()) << session.logText();
    ASSERT_TRUE(session.tap("soundButton"));
    ASSERT_TRUE(session.command("wait 1"));
    EXPECT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    EXPECT_EQ(session.countLog("missing asset: main_background.png"), 1) << session.logText();
    EXPECT_EQ(session.countLog("missing asset"), 1) << "nothing else is missing:\n" << session.logText();
    // Headless, sounds go to the silent backend, which decodes nothing: the cut sound is the
    // windowed case's to notice.
    session.quitCleanly();
}

std::vector<std::string> windowedEnvironment(const e2e::VirtualDisplay& display, const char* audioDriver) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The display libraries leave allocations behind at exit under AddressSanitizer; the game's
    // own leaks are the headless runs' to find.
    return {"DISPLAY=" + display.name(), std::string("SDL_AUDIODRIVER=") + audioDriver,
            std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                "detect_leaks=0"};
}

TEST_F(BadSurroundings, DamagedSoundIsNamedOnceByTheAudioBackendInAWindow) {
    e2e::VirtualDisplay display;
    if (!display.available()) {
        GTEST_SKIP()
            << "no Xvfb: only a windowed run decodes sounds (headless plays them on the silent backend)";
    }
    const std::string assets = damagedAssets(folder_);
    RunnerSession session(
        {"--scale", "0.5", "--script", "-", "--data-dir", folder_ + "/data", "--assets", assets},
        {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, windowedEnvironment(display, "dummy"));
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.reachHome()) << session.logText();
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(session.tap("soundButton"));
        ASSERT_TRUE(session.command("wait 1"));
    }
    EXPECT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    EXPECT_EQ(session.countLog("audio: no sound device"), 0)
        << "the dummy device plays: " << session.logText();
    EXPECT_EQ(session.countLog("missing asset: " + assets + "/tap button.mp3"), 1) << session.logText();
    EXPECT_EQ(session.countLog("missing asset: main_background.png"), 1) << session.logText();
    EXPECT_EQ(session.countLog("missing asset"), 2) << session.logText();
    session.quitCleanly();
}

TEST_F(BadSurroundings, NoSoundDevicePlaysSilently) {
    e2e::VirtualDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << "no Xvfb: a headless run never opens a sound device (the audio backend's own tests "
                        "cover a device that will not open)";
    }
    RunnerSession session({"--scale", "0.5", "--script", "-", "--data-dir", folder_ + "/data"},
                          {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                          windowedEnvironment(display, "no-such-driver"));
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.reachHome()) << session.logText();
    EXPECT_EQ(session.countLog("audio: no sound device"), 1) << session.logText();
    EXPECT_EQ(session.countLog("playing silently"), 1) << session.logText();
    EXPECT_EQ(session.lastDump()["audio"].value("music", ""), "bg_sound.mp3");
    session.quitCleanly();
}

TEST_F(BadSurroundings, NoDisplayWithoutHeadlessSaysSoAndSuggestsHeadless) {
    RunnerProcess runner({"--data-dir", folder_ + "/data"},
                         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_TRUE(runner.started());
    // A runner that found some window to open after all plays on in real time; it is stopped.
    const RunnerProcess::Result end = runner.finish(20000);
    EXPECT_NE(end.exitCode, 0);
    EXPECT_NE(end.exitCode, -1) << "it ran on without a display:\n" << end.err;
    EXPECT_NE(end.err.find("no display"), std::string::npos) << end.err;
    EXPECT_NE(end.err.find("--headless"), std::string::npos) << end.err;
}

// --- data folders -------------------------------------------------------------------------------

TEST_F(BadSurroundings, DataFolderWithSpacesAndLettersBeyondAsciiHoldsSettingsAndShares) {
    const std::string data = folder_ + "/Données de Zoë ☂/jeu ñ";
    RunnerSession session(RunnerSession::headless(data), {},
                          {"XDG_PICTURES_DIR=" + folder_ + "/Bilder für Ämy"});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    ASSERT_TRUE(shareFromTheSpa(session)) << session.logText();
    EXPECT_TRUE(settingsParse(data + "/settings.xml"));
    EXPECT_TRUE(fs::exists(data + "/Saved_Image.png"));
    EXPECT_EQ(session.countLog(" screen shot" + data + "/Saved_Image.png"), 1) << session.logText();
    EXPECT_EQ(session.countLog("cannot"), 0) << session.logText();
    session.quitCleanly();
}

/// What a share in a read-only data folder came to, as the runner showed it.
json shareInReadOnlyFolder(const std::string& data, const std::string& home) {
    // SDL keeps the text of an error raised on a thread it did not start (the capture writer's
    // failed open) until the process ends; LeakSanitizer is told about SDL's own allocations
    // only, so the game's are still checked.
    const std::string suppressions = home + "/sdl-leaks.supp";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string lsanOptions =
        "LSAN_OPTIONS=" + (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
        "suppressions=" + suppressions;
    RunnerSession session(RunnerSession::headless(data), {},
                          {"HOME=" + home, "XDG_PICTURES_DIR=" + home + "/pictures", lsanOptions});
    json outcome = {{"started", session.started()}};
    if (!session.started()) {
        return outcome;
    }
    outcome["carousel"] = PanelJourney::toCarousel(session);
    outcome["shared"] = outcome["carousel"].get<bool>() && shareFromTheSpa(session);
    const RunnerProcess::Result end = session.quit();
    outcome["exit"] = end.exitCode;
    outcome["err"] = end.err;
    outcome["log"] = session.log();
    outcome["savedImage"] = fs::exists(data + "/Saved_Image.png");
    return outcome;
}

bool canWrite(const std::string& folder) {
    const std::string probe = folder + "/.probe";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

TEST_F(BadSurroundings, ReadOnlyDataFolderFailsTheCaptureAndThePanelComesBack) {
    const std::string data = folder_ + "/data";
    fs::create_directories(data);
    FileBytes::write(folder_ + "/sdl-leaks.supp", "leak:libSDL2\n");
    // The game's first start fills the folder; then it is made read-only.
    {
        RunnerSession first(RunnerSession::headless(data));
        ASSERT_TRUE(first.command("wait 0.5"));
        first.quit();
    }
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    json outcome;
    if (!canWrite(data)) {
        outcome = shareInReadOnlyFolder(data, folder_);
    } else {
        // Root writes through any mode: the run goes to the "nobody" user, in a child process
        // whose only job is to play the share and say how it went.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            std::string text;
            if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                !canWrite(data)) {
                text = shareInReadOnlyFolder(data, folder_).dump();
            }
            // A short write shows in the parent as text that does not parse.
            const ssize_t written = ::write(pipe[1], text.data(), text.size());
            ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        ::close(pipe[1]);
        std::string text;
        char chunk[4096];
        ssize_t n = 0;
        while ((n = ::read(pipe[0], chunk, sizeof chunk)) > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (text.empty()) {
            GTEST_SKIP() << "running as root, and the nobody user cannot be taken on to make the data folder "
                            "read-only for the game";
        }
        outcome = json::parse(text, nullptr, false);
    }
    ASSERT_TRUE(outcome.is_object());
    ASSERT_TRUE(outcome.value("started", false));
    std::string log;
    int captureFailed = 0, cannotSave = 0;
    // The failure and, after the colon, why.
    const std::string captureFailure =
        "engine: screen capture could not be written to " + data + "/Saved_Image.png: ";
    for (const auto& line : outcome["log"]) {
        const std::string text = line.get<std::string>();
        log += "  " + text + "\n";
        captureFailed += text.rfind(captureFailure, 0) == 0 ? 1 : 0;
        cannotSave +=
            text.rfind("settings: cannot save settings file " + data + "/settings.xml", 0) == 0 ? 1 : 0;
    }
    EXPECT_TRUE(outcome.value("carousel", false)) << log;
    EXPECT_TRUE(outcome.value("shared", false)) << "the panel did not come back after the share:\n" << log;
    EXPECT_EQ(captureFailed, 1) << log;
    EXPECT_GE(cannotSave, 1) << log;
    EXPECT_FALSE(outcome.value("savedImage", true));
    EXPECT_EQ(outcome.value("exit", -1), 0) << outcome.value("err", "");
}

struct UnusableFolderCase {
    const char* name;
    /// The data folder asked for, under the test's folder; a regular file "blocker" stands in its way.
    const char* folder;
    /// Whether it is asked for by --data-dir, or found through $XDG_DATA_HOME.
    bool byOption;
};

// Test names and failure messages show the case, not its bytes.
void PrintTo(const UnusableFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableDataFolder : public BadSurroundings,
                           public ::testing::WithParamInterface<UnusableFolderCase> {};

TEST_P(UnusableDataFolder, ThePlayGoesOnWithSettingsInMemoryAndSaysSoOnce) {
    const std::string blocker = folder_ + "/blocker";
    FileBytes::write(blocker, "a file, not a folder");
    FileBytes::write(folder_ + "/sdl-leaks.supp", "leak:libSDL2\n");
    const std::string data = folder_ + "/" + GetParam().folder;
    // What the game looks for under $XDG_DATA_HOME is a folder of its own name.
    const std::string expected = GetParam().byOption ? data : data + "/lumirelle";
    std::vector<std::string> args{"--headless", "--script", "-"};
    if (GetParam().byOption) {
        args.insert(args.end(), {"--data-dir", data});
    }
    // The capture writer's thread leaves SDL's own error text behind (see the read-only case).
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string lsanOptions =
        "LSAN_OPTIONS=" + (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
        "suppressions=" + folder_ + "/sdl-leaks.supp";
    RunnerSession session(args, {},
                          {"HOME=" + folder_, "XDG_DATA_HOME=" + data,
                           "XDG_PICTURES_DIR=" + folder_ + "/pictures", lsanOptions});
    ASSERT_TRUE(session.started());
    // A share fails as a capture that cannot be written, and the panel comes back.
    ASSERT_TRUE(PanelJourney::toCarousel(session)) << session.logText();
    EXPECT_TRUE(shareFromTheSpa(session)) << "the panel did not come back after the share:\n"
                                          << session.logText();
    EXPECT_EQ(
        session.countLog("engine: screen capture could not be written to " + expected + "/Saved_Image.png"),
        1)
        << session.logText();

    // The music switch holds for the run although nothing can keep it.
    ASSERT_TRUE(session.dump()["game"].value("isMusicOn", false));
    session.wait(0.5); // the row is busy for a moment after the share tap
    ASSERT_TRUE(session.tap("settingItem[2]"));
    session.wait(0.5);
    EXPECT_FALSE(session.dump()["game"].value("isMusicOn", true)) << session.logText();

    const RunnerProcess::Result end = session.quit();
    EXPECT_EQ(end.exitCode, 0) << end.err;
    const std::string said =
        "cannot make the data folder " + expected + ": Not a directory; settings will not be kept this time";
    EXPECT_EQ(session.countLog(said), 1) << session.logText();
    EXPECT_EQ(session.countLog("settings: cannot save"), 0) << "said once, not at every change";
    EXPECT_EQ(session.countLog("analytics: cannot write"), 1) << "said once, not at every event";
    std::size_t onStandardError = 0;
    for (std::size_t at = end.err.find("lumirelle: " + said); at != std::string::npos;
         at = end.err.find("lumirelle: " + said, at + 1)) {
        ++onStandardError;
    }
    EXPECT_EQ(onStandardError, 1u) << end.err;
    EXPECT_EQ(FileBytes::read(blocker).value_or(""), "a file, not a folder");
    EXPECT_FALSE(fs::exists(folder_ + "/pictures")) << "nothing was shared";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableDataFolder,
    ::testing::Values(UnusableFolderCase{"UnderARegularFile", "blocker/data", true},
                      UnusableFolderCase{"ARegularFileItself", "blocker", true},
                      UnusableFolderCase{"XdgDataHomeUnderARegularFile", "blocker/share", false}),
    [](const ::testing::TestParamInfo<UnusableFolderCase>& param) { return std::string(param.param.name); });

} // namespace
