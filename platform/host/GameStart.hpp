#pragma once
// The game's start, the same for every host: the host around the game (a GameHost: plugins
// installed, host methods registered) is made, then the game's native entry (one "main" log line,
// the one GameApp), whose application the host's HostCore drives from then on. One game a process:
// starting again while one runs returns nullptr.
//
//   // the host's application factory (HostCore::AppFactory):
//   [&](runner::StateDump& dump) {
//       GameDump::addSections(dump);
//       return GameStart::start([&] { return std::make_unique<MyGameHost>(options, ...); });
//   }
//   HostCore::setShutdown(GameStart::stop);   // before the director goes (joins share workers)

#include "engine/services/Application.hpp"
#include "platform/host/GameHost.hpp"

#include <functional>
#include <memory>

class GameStart {
public:
    using HostFactory = std::function<std::unique_ptr<GameHost>()>;

    /// Needs the director started. Returns the game's application (owned by the caller from now on).
    static std::unique_ptr<engine::Application> start(const HostFactory& makeHost);
    /// The host start() made, while it lives.
    static GameHost* host();
    /// Takes the host down (plugins uninstalled, share workers joined). Safe to call twice.
    static void stop();
};
