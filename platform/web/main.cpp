// lumirelle in a browser page: the game started through the web host, its frames called by the
// browser (emscripten_set_main_loop), its commands handed in by the page's glue (lumirelle.js).
//
// Arguments (the page passes them from its address): --script (the commands drive the clock),
// --ads off|house (the game's own house ads; off unless asked, as on the desktop), --lang CODE (the
// language the page chose from its "?lang=" and navigator.languages; English without one), --debug
// (the engine's log echoed to the console).
#include "BrowserPage.hpp"
#include "WebGameHost.hpp"
#include "WebHost.hpp"
#include "WebHostActivity.hpp"
#include "app/GameState.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/GameDump.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/GameStart.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/ParentalGatePlatform.hpp"
#include "platform/host/text/LocaleChoice.hpp"

#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <memory>
#include <string>

namespace {

// The host lives as long as the page: the browser calls its frames after main has returned.
web::WebHost* gHost = nullptr;
GameHostOptions gHostOptions;

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiAnswerToPage, (const char* text, int length),
      { Module["lumirelleAnswer"](UTF8ToString(text, length)); });

EM_JS(void, lumiReadyToPage, (), { Module["lumirelleReady"](); });

void runFrame(void* host) {
    static_cast<web::WebHost*>(host)->frame();
}

std::unique_ptr<engine::Application> makeGame(runner::StateDump& dump) {
    GameDump::addSections(dump);
    return GameStart::start(
        [] { return std::make_unique<WebGameHost>(gHostOptions, BrowserPage::instance()); });
}

} // namespace

/// One script line from the page; the answer comes back through Module.lumirelleAnswer.
extern "C" EMSCRIPTEN_KEEPALIVE void lumi_command(const char* line) {
    if (gHost != nullptr && line != nullptr) {
        gHost->command(line);
    }
}

/// The browser's back (the page's own history entry was left): the game's back key, pressed and
/// released, delivered at the start of the next step as a real key is.
extern "C" EMSCRIPTEN_KEEPALIVE void lumi_back() {
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getInputQueue().pushKey(engine::KeyCode::Back, true);
        director->getInputQueue().pushKey(engine::KeyCode::Back, false);
    }
}

/// Whether the page is still bringing the pictures of the screens the shown one leads to: the
/// script's finger and key lines wait meanwhile, as the page holds back touches
/// (lumirelle-packages.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lumi_hold(int held) {
    if (gHost != nullptr) {
        gHost->holdCommands(held != 0);
    }
}

/// The start card tapped after the exit dialog's quit: the game comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void lumi_resume() {
    if (gHost != nullptr) {
        gHost->comeBack();
    }
}

/// The page's share card closed (a WebPage::ShareEnd number); the share ends on the next step.
extern "C" EMSCRIPTEN_KEEPALIVE void lumi_share_finished(int end) {
    if (WebGameHost* host = WebGameHost::current()) {
        host->activity().pageFinishedShare(WebPage::shareEndFromPage(end));
    }
}

int main(int argc, char** argv) {
    web::WebHost::Options options;
    options.page = &BrowserPage::instance();
    std::string language;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0) {
            options.scriptDriven = true;
        } else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            language = LocaleChoice::fromCommandLine(argv[++i], LocaleChoice::shipped());
        } else if (std::strcmp(argv[i], "--debug") == 0) {
            options.echoLog = true;
        } else if (std::strcmp(argv[i], "--ads") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            if (const auto ads = GameHostOptions::parseAds(value)) {
                gHostOptions.ads = *ads;
            } else {
                std::fprintf(stderr, "lumirelle: --ads %s: not off or house; ads stay off\n", value.c_str());
            }
        }
    }
    HostText::use(language.empty() ? "en" : language);
    // The web host's methods under its own name, so its log says which host the game called.
    AppActivityClassName = WebHostActivity::kClassPath;
    // Quitting leaves the game in the background behind the start card: a page cannot close itself.
    gHostOptions.requestQuit = [] {
        engine::log("host: quit: back to the start card");
        gHost->leave();
    };
    gHost = new web::WebHost(options, [](const std::string& text) {
        lumiAnswerToPage(text.data(), static_cast<int>(text.size()));
    });
    gHost->setShutdown(GameStart::stop);
    // Every address the game opens outside itself waits for a grown-up first, as on the desktop.
    std::string error;
    if (!gHost->start(makeGame, gateOutsideAddresses, error)) {
        std::fprintf(stderr, "lumirelle: %s\n", error.c_str());
        return 1;
    }
    lumiReadyToPage();
    // 0 frames a second: the browser's animation frames. Never returns (simulate_infinite_loop).
    emscripten_set_main_loop_arg(runFrame, gHost, 0, 1);
    return 0;
}
