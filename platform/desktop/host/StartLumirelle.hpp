#pragma once
// The desktop's start of the game (GameStart with the desktop host), for the runner and the tests
// that play the game with the real desktop host:
//
//   std::unique_ptr<engine::Application> app = startLumirelle(hostOptions);
//   ...
//   stopLumirelle();   // before the director is destroyed (joins the share workers)

#include "engine/backends/Platform.hpp"
#include "engine/services/Application.hpp"
#include "platform/host/GameHostOptions.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

#include <memory>

/// Starts the desktop host and the game; returns the game's application (owned by the caller).
std::unique_ptr<engine::Application> startLumirelle(const GameHostOptions& options);
/// Takes the desktop host down. Safe to call twice.
void stopLumirelle();
