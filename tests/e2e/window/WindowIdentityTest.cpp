// The game's window as a desktop sees it, read back with xprop as a task bar would read it: its
// class is the menu entry's name (so a dock shows the entry's icon and name for it and a launcher
// knows the game it started is up), and it carries its own icon for the title bar and the task
// switcher, at the size the generator scaled it to.
#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"
#include "e2e/window/XClient.hpp"
#include "e2e/window/XvfbDisplay.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::RunnerSession;
using e2e::XClient;
using e2e::XvfbDisplay;

// What `command` prints on standard output; it is stopped after a minute whatever it does.
std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        text.append(chunk, got);
    }
    ::pclose(pipe);
    return text;
}

// The value of `key` in the [Desktop Entry] group of the file at `path`.
std::string desktopEntryValue(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

class WindowIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbDisplay::available() || output("command -v xprop").empty()) {
            GTEST_SKIP() << "no Xvfb or xprop on this machine (scripts/install-deps.sh installs them)";
        }
        display_ = std::make_unique<XvfbDisplay>(1200, 1200);
        ASSERT_TRUE(display_->started()) << "Xvfb did not start";
        folder_ = e2e::RunnerProcess::makeTemporaryFolder();
        game_ = std::make_unique<RunnerSession>(
            std::vector<std::string>{"--script", "-", "--data-dir", folder_ + "/data", "--assets",
                                     RunnerSession::builtAssets(), "--scale", "0.5"},
            std::vector<std::string>{"WAYLAND_DISPLAY", "SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"},
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy",
                                     // The display libraries leave allocations behind at exit.
                                     "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(game_->started()) << "the game did not start";
        XClient x(display_->name());
        ASSERT_TRUE(x.connected()) << x.problem();
        ASSERT_TRUE(x.waitForWindow("Lumirelle", 60.0)) << "no window titled Lumirelle came up";
        // By the home screen the window has been given everything it shows with.
        ASSERT_TRUE(game_->reachHome(30.0)) << game_->logText();
    }
    void TearDown() override {
        if (game_ && game_->started()) {
            game_->quit();
        }
        game_.reset();
        display_.reset();
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::string xprop(const std::string& property) const {
        return output("xprop -display " + display_->name() + " -name Lumirelle " + property);
    }

    std::unique_ptr<XvfbDisplay> display_;
    std::string folder_;
    std::unique_ptr<RunnerSession> game_;
};

TEST_F(WindowIdentity, ItsClassIsTheMenuEntrysName) {
    const std::string entry =
        std::string(LUMI_SOURCE_DIR) + "/platform/desktop/data/org.lumirelle.Lumirelle.desktop";
    EXPECT_EQ(desktopEntryValue(entry, "StartupWMClass"), "org.lumirelle.Lumirelle");
    // WM_CLASS(STRING) = "org.lumirelle.Lumirelle", "org.lumirelle.Lumirelle"
    const std::string wmClass = xprop("WM_CLASS");
    std::smatch names;
    ASSERT_TRUE(
        std::regex_search(wmClass, names, std::regex(R"re(WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)")re")))
        << wmClass;
    EXPECT_EQ(names[1].str(), "org.lumirelle.Lumirelle") << "the instance name";
    EXPECT_EQ(names[2].str(), "org.lumirelle.Lumirelle") << "the class, which StartupWMClass names";
}

TEST_F(WindowIdentity, ItCarriesItsIconAtOneHundredAndTwentyEightPixels) {
    // _NET_WM_ICON(CARDINAL) = 	Icon (128 x 128):  followed by the picture drawn in letters.
    const std::string icon = xprop("-notype _NET_WM_ICON");
    ASSERT_EQ(icon.find("not found"), std::string::npos) << "the window has no icon: " << icon.substr(0, 200);
    std::multiset<std::string> sizes;
    const std::regex sizeLine(R"(Icon \((\d+) x (\d+)\):)");
    for (std::sregex_iterator it(icon.begin(), icon.end(), sizeLine), end; it != end; ++it) {
        sizes.insert((*it)[1].str() + "x" + (*it)[2].str());
    }
    EXPECT_EQ(sizes, (std::multiset<std::string>{"128x128"})) << icon.substr(0, 200);
    // The badge is drawn, not a blank square: the letters picture has both its clear corners
    // (spaces) and its face (other characters) in it.
    std::istringstream lines(icon);
    std::string line;
    int drawnRows = 0;
    while (std::getline(lines, line)) {
        drawnRows += line.find_first_not_of(" \t") != std::string::npos &&
                             line.find("Icon") == std::string::npos &&
                             line.find("_NET_WM_ICON") == std::string::npos
                         ? 1
                         : 0;
    }
    EXPECT_GT(drawnRows, 64) << icon.substr(0, 400);
}

} // namespace
