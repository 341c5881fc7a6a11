/*
 * Registers two callbacks with the dump: one supplies the game's section, the other adds fields to
 * a node according to its type.
 */
#include "platform/host/GameDump.hpp"

#include "app/ScreenLayer.hpp"
#include "platform/host/GameStateJson.hpp"
#include "platform/host/TextSprite.hpp"

void GameDump::addSections(runner::StateDump& dump) {
    dump.addSection("game", [] { return gameStateJson(); });
    dump.addNodeFields([](const engine::Node& node, runner::StateDump::Json& out) {
        // The casts serve as type tests: a node that is neither kind gets no extra fields.
        if (const auto* screen = dynamic_cast<const ScreenLayer*>(&node)) {
            for (const auto& [name, value] : screen->dumpFields()) {
                out[name] = value;
            }
        }
        if (const auto* words = dynamic_cast<const TextSprite*>(&node)) {
            out["text"] = words->text();
        }
    });
}
