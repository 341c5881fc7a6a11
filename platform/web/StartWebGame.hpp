#pragma once
// The one entry the browser's main needs to play the game (as startLumirelle is the desktop's):
//
//   // when starting the engine: the parental gate in front of the page's own platform
//   services.platform = gateOutsideAddresses(std::make_unique<WebPlatform>("/assets", "/data", page));
//   ...
//   // the web host's application factory:
//   [&](runner::StateDump& dump) { return startWebGame(hostOptions, page); }
//
// startWebGame() needs the director started. It makes the web host (plugins installed, host
// methods registered), calls the game's native entry (one "main" log line, the one GameApp) and
// returns that GameApp for the web host to drive. Calling it again returns nullptr.

#include "engine/services/Application.hpp"
#include "platform/host/GameHostOptions.hpp"

#include <memory>

class WebGameHost;
class WebPage;

/// Starts the host and the game; returns the game's application (owned by the caller from now on).
std::unique_ptr<engine::Application> startWebGame(const GameHostOptions& options, WebPage& page);
/// The host startWebGame made, while it lives.
WebGameHost* runningWebGameHost();
/// Takes the web host down (plugins uninstalled). Safe to call twice.
void stopWebGame();
