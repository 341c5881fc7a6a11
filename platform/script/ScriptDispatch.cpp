/*
 * Parses one script line and carries it out, sending the result to the host. Lifecycle changes,
 * files, dumps and timings finish inside the call and are answered before it returns. Input and
 * waiting are only queued in the player here, to be played over the coming frames.
 */
#include "ScriptDispatch.hpp"

#include "DrawTiming.hpp"
#include "ScriptCommand.hpp"
#include "ScriptFiles.hpp"
#include "ScriptHost.hpp"
#include "ScriptPlayer.hpp"
#include "StateDump.hpp"
#include "engine/scene/Director.hpp"

#include <optional>

namespace runner {

void ScriptDispatch::handleLine(const std::string& line) {
    using Kind = ScriptCommand::Kind;
    std::string error;
    const std::optional<ScriptCommand> command = ScriptCommand::parse(line, error);
    if (!command) {
        host_.fail(error);
        return;
    }
    switch (command->kind) {
    case Kind::Nothing:
        host_.answer("ok");
        return;
    case Kind::Quit:
        host_.quit();
        return;
    case Kind::Background:
        host_.enterBackground();
        host_.answer("ok");
        return;
    case Kind::Foreground:
        host_.enterForeground();
        host_.answer("ok");
        return;
    case Kind::Shot:
        if (ScriptFiles::writeShot(renderer_, command->file, error)) {
            host_.answer("ok");
        } else {
            host_.fail(error);
        }
        return;
    case Kind::Dump:
        // The JSON itself is the reply here, so no "ok" follows it; a dump to a file gets "ok" or
        // the error.
        if (command->file == "-") {
            host_.giveDump(dump_.take(*engine::Director::getInstance()).dump());
        } else if (ScriptFiles::writeDump(dump_, command->file, error)) {
            host_.answer("ok");
        } else {
            host_.fail(error);
        }
        return;
    case Kind::Measure:
        host_.answer(DrawTiming::measure(renderer_, command->draws));
        return;
    default:
        // When start() leaves steps queued, nothing is answered yet. A wait that rounds to zero
        // frames queues none, so no later frame would complete it and it is answered here.
        if (!player_.start(*command, error)) {
            host_.fail(error);
        } else if (!player_.busy()) {
            host_.answer("ok"); // wait 0
        }
        return;
    }
}

} // namespace runner
