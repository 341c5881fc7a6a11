// lumirelle: the desktop program. Everything but the choice of application lives in Runner.
#include "Runner.hpp"
#include "TestSceneApp.hpp"
#include "platform/desktop/host/StartLumirelle.hpp"
#include "platform/host/GameDump.hpp"
#include "platform/host/GameHost.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/text/LocaleChoice.hpp"

#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    runner::RunnerHooks hooks;
    hooks.makeApp = [](runner::StateDump& dump,
                       const runner::RunnerOptions& options) -> std::unique_ptr<engine::Application> {
        if (options.testScene) {
            return std::make_unique<runner::TestSceneApp>(dump);
        }
        GameHostOptions host;
        host.ads = GameHostOptions::parseAds(options.ads).value_or(GameHostOptions::Ads::Off);
        // The family's language: --lang for this run, else the grown-ups' corner's choice (the host
        // reads it), else the desktop's.
        host.languageAsked = options.language;
        host.systemLanguage = LocaleChoice::fromEnvironment(
            [](const char* name) { return std::getenv(name); }, LocaleChoice::shipped());
        HostText::use(!host.languageAsked.empty() ? host.languageAsked : host.systemLanguage);
        GameDump::addSections(dump);
        return startLumirelle(host);
    };
    // Every address the game opens outside itself waits for a grown-up first.
    hooks.wrapPlatform = [](std::unique_ptr<engine::Platform> platform,
                            const runner::RunnerOptions& options) {
        return options.testScene ? std::move(platform) : gateOutsideAddresses(std::move(platform));
    };
    hooks.shutdown = [] { stopLumirelle(); };
    // Closing the window and leaving fullscreen ask a grown-up first when the corner says to stay.
    hooks.beforeLeaving = [](std::function<void()> leave) {
        if (GameHost* host = GameHost::current()) {
            host->leaveGame(std::move(leave));
        } else {
            leave();
        }
    };
    hooks.helpKey = [] {
        if (GameHost* host = GameHost::current()) {
            host->openCorner();
        }
    };
    return runner::Runner::main(argc, argv, hooks);
}
