#pragma once
// The one entry the desktop runner needs to play the game.
//
//   // when starting the engine: the parental gate in front of the runner's own platform
//   services.platform = gateOutsideAddresses(std::make_unique<DesktopPlatform>(...));
//   engine::Director::start(std::move(services));
//   ...
//   // the runner's application factory:
//   [&](runner::StateDump& dump) {
//       dump.addSection("game", [] { return gameStateJson(); });
//       return startLumirelle(hostOptions);
//   }
//   ...
//   stopLumirelle();   // before the director is destroyed (joins the share workers)
//
// startLumirelle() needs the director started. It makes the desktop host (plugins installed,
// host methods registered), calls the game's native entry (one "main" log line, the one GameApp)
// and returns that GameApp for the runner to drive: initGLContextAttrs(), then
// applicationDidFinishLaunching(), then the lifecycle calls. Calling it again returns nullptr.

#include "engine/backends/Platform.hpp"
#include "engine/services/Application.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

#include <memory>

/// Starts the host and the game; returns the game's application (owned by the caller from now on).
std::unique_ptr<engine::Application> startLumirelle(const GameHostOptions& options);
/// Takes the desktop host down (plugins uninstalled, share workers joined). Safe to call twice.
void stopLumirelle();
