// Feeds arbitrary bytes to the script language every host speaks: the reader that cuts them into
// lines (in pieces of a size the input picks, from memory and through a file), the parser, the
// player that turns a command into frames of input, and the UTF-8 repair of what goes back out.
//
// The first three bytes steer: the first is the size of the pieces the bytes arrive in (0: all
// at once); a second from 0xF0 up puts a run of filler just under, at or past the 64 KiB limit
// (the third says how long) into the script at a place it picks, so long lines are reached from
// small inputs without slowing every run. A seed starts "7  ": pieces of 55 bytes, no filler.
// What must hold:
// - one line of input is one line out, as a plain split at newlines says, whatever the pieces;
// - a line that parses comes back the same from its own written form, with its points on the
//   screen and its seconds in range, and plays for the frames the script language promises;
// - every error and every repaired text is UTF-8 that the JSON writer takes, the same text its
//   own replacing writer makes of the raw bytes.
#include "app/DesignSize.hpp"
#include "engine/input/InputQueue.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Utf8Text.hpp"
#include "platform/script/ScriptCommand.hpp"
#include "platform/script/ScriptLineReader.hpp"
#include "platform/script/ScriptPlayer.hpp"
#include "platform/script/ScriptSource.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using runner::ScriptCommand;
using runner::ScriptLineReader;
using Kind = ScriptCommand::Kind;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

struct Line {
    std::string text;
    bool tooLong = false;
    bool operator==(const Line&) const = default;
};

// The lines as a plain split says: at every newline, a carriage return before it dropped, longer
// than the limit marked, a last line without a newline counted when it has anything in it.
std::vector<Line> plainSplit(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = bytes.size();
        }
        std::string text = bytes.substr(start, end - start);
        if (text.size() > ScriptLineReader::kLongestLine) {
            lines.push_back({std::string(), true});
        } else {
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
            lines.push_back({std::move(text), false});
        }
        start = end + 1;
    }
    return lines;
}

std::vector<Line> readInPieces(const std::string& bytes, std::size_t piece) {
    ScriptLineReader reader;
    std::vector<Line> lines;
    ScriptLineReader::Line line;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.feed(std::string_view(bytes).substr(at, piece));
        while (reader.next(line)) {
            check(line.text.size() <= ScriptLineReader::kLongestLine);
            check(!line.tooLong || line.text.empty());
            lines.push_back({line.text, line.tooLong});
        }
    }
    reader.finish();
    while (reader.next(line)) {
        lines.push_back({line.text, line.tooLong});
    }
    return lines;
}

// The same bytes through the file reader the desktop runner uses.
std::vector<Line> readThroughFile(const std::string& bytes) {
    const int fd = ::memfd_create("script", MFD_CLOEXEC);
    check(fd >= 0);
    check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    std::string error;
    auto source = runner::ScriptSource::open("/proc/self/fd/" + std::to_string(fd), error);
    ::close(fd);
    check(source != nullptr);
    std::vector<Line> lines;
    std::string text;
    for (;;) {
        const runner::ScriptSource::Status status = source->next(text, true);
        if (status == runner::ScriptSource::Status::End) {
            break;
        }
        check(status != runner::ScriptSource::Status::Pending); // a file never keeps it waiting
        lines.push_back({status == runner::ScriptSource::Status::TooLong ? std::string() : text,
                         status == runner::ScriptSource::Status::TooLong});
        check(source->lineNumber() == static_cast<int>(lines.size()));
    }
    check(source->readError().empty());
    return lines;
}

// Text the JSON writer takes as it is, and the same as what it writes of the raw bytes when told
// to replace what is broken.
void checkRepair(const std::string& raw) {
    if (raw.size() > 4096) {
        return; // long texts are long runs of filler, which say nothing new and cost time
    }
    const std::string repaired = engine::Utf8Text::repaired(raw);
    check(engine::Utf8Text::isValid(repaired));
    check(engine::Utf8Text::isValid(raw) == (repaired == raw));
    check(engine::Utf8Text::repaired(repaired) == repaired);
    const std::string strict = nlohmann::json(repaired).dump();
    check(strict == nlohmann::json(raw).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool onScreen(float x, float y) {
    return x >= 0.0f && x <= kDesignSize.width && y >= 0.0f && y <= kDesignSize.height;
}

// The command's written form, which must parse back to the same command.
std::string written(const ScriptCommand& c) {
    char text[160];
    switch (c.kind) {
    case Kind::Nothing:
        return "";
    case Kind::Wait:
        std::snprintf(text, sizeof text, "wait %.17g", c.seconds);
        return text;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Tap: {
        const char* verb = c.kind == Kind::Down   ? "down"
                           : c.kind == Kind::Move ? "move"
                           : c.kind == Kind::Up   ? "up"
                                                  : "tap";
        std::snprintf(text, sizeof text, "%s %.9g %.9g", verb, static_cast<double>(c.x1),
                      static_cast<double>(c.y1));
        return text;
    }
    case Kind::Drag:
        std::snprintf(text, sizeof text, "drag %.9g %.9g %.9g %.9g %.17g", static_cast<double>(c.x1),
                      static_cast<double>(c.y1), static_cast<double>(c.x2), static_cast<double>(c.y2),
                      c.seconds);
        return text;
    case Kind::KeyBack:
        return "key back";
    case Kind::Background:
        return "background";
    case Kind::Foreground:
        return "foreground";
    case Kind::Shot:
        return "shot " + c.file;
    case Kind::Dump:
        return "dump " + c.file;
    case Kind::Measure:
        return "measure " + std::to_string(c.draws);
    case Kind::Quit:
        return "quit";
    }
    return "";
}

bool sameCommand(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.seconds == b.seconds && a.file == b.file && a.draws == b.draws;
}

void checkCommand(const ScriptCommand& c) {
    check(onScreen(c.x1, c.y1) && onScreen(c.x2, c.y2));
    check(std::isfinite(c.seconds) && c.seconds >= 0.0 && c.seconds <= ScriptCommand::kMaxSeconds);
    if (c.kind == Kind::Shot || c.kind == Kind::Dump) {
        check(!c.file.empty() && c.file.find_first_of(" \t\r\n#") == std::string::npos);
    }
    // A measure draws a whole number of times, at least once and at most kMaxDraws; nothing else draws.
    check(c.kind == Kind::Measure ? c.draws >= 1 && c.draws <= ScriptCommand::kMaxDraws : c.draws == 0);
    if (c.kind == Kind::Shot) {
        check(c.file.size() >= 5 && c.file.compare(c.file.size() - 4, 4, ".png") == 0);
    }
    std::string error;
    const std::optional<ScriptCommand> again = ScriptCommand::parse(written(c), error);
    check(again.has_value() && sameCommand(c, *again));
}

long framesFor(double seconds) {
    return std::lround(seconds * engine::kStepsPerSecond);
}

// Plays a command on the player the whole input shares, so the one-finger rules meet every order
// of commands; long waits and drags are left out to keep each input quick.
void play(runner::ScriptPlayer& player, const ScriptCommand& c) {
    const bool takesFrames = c.kind == Kind::Wait || c.kind == Kind::Down || c.kind == Kind::Move ||
                             c.kind == Kind::Up || c.kind == Kind::Tap || c.kind == Kind::Drag ||
                             c.kind == Kind::KeyBack;
    if (!takesFrames || c.seconds > 0.5) {
        return;
    }
    const bool wasDown = player.touchIsDown();
    std::string error;
    const bool started = player.start(c, error);
    const bool refused = ((c.kind == Kind::Down || c.kind == Kind::Tap || c.kind == Kind::Drag) && wasDown) ||
                         ((c.kind == Kind::Move || c.kind == Kind::Up) && !wasDown);
    check(started == !refused);
    if (!started) {
        check(!error.empty() && player.touchIsDown() == wasDown && !player.busy());
        return;
    }
    long expected = 1;
    if (c.kind == Kind::Wait) {
        expected = framesFor(c.seconds);
    } else if (c.kind == Kind::Tap) {
        expected = 2;
    } else if (c.kind == Kind::Drag) {
        expected = std::max(1L, framesFor(c.seconds)) + 2;
    }
    engine::InputQueue input;
    long frames = 0;
    bool finished = !player.busy();
    while (!finished) {
        check(frames <= expected);
        player.beforeFrame(input);
        for (const engine::InputEvent& event : input.take()) {
            check(event.kind == engine::InputEvent::Kind::Key ||
                  (event.touchId == 0 && onScreen(event.viewPoint.x, event.viewPoint.y)));
        }
        finished = player.afterFrame();
        ++frames;
    }
    check(frames == expected);
    check(!player.busy());
    check(player.touchIsDown() == (c.kind == Kind::Down || (c.kind != Kind::Up && wasDown)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    std::size_t piece = data[0] == 0 ? size : data[0];
    std::string script(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (data[1] >= 0xF0) {
        // Whole kilobytes and odd bytes over: a byte at a time through 64 KiB says no more than
        // that, and only slows the search.
        piece = piece * 256 + 1;
        // A run of filler to just under, at or past the limit, of the byte found where it goes.
        const std::size_t at = script.size() * (data[1] - 0xF0u) / 16;
        const char filler = at < script.size() ? script[at] : 'x';
        script.insert(at, ScriptLineReader::kLongestLine - 128 + data[2], filler == '\n' ? ' ' : filler);
    }

    const std::vector<Line> expected = plainSplit(script);
    check(readInPieces(script, piece) == expected);
    check(readThroughFile(script) == expected);

    runner::ScriptPlayer player(kDesignSize.height);
    for (const Line& line : expected) {
        if (line.tooLong) {
            checkRepair(ScriptLineReader::tooLongMessage());
            continue;
        }
        std::string error;
        const std::optional<ScriptCommand> command = ScriptCommand::parse(line.text, error);
        if (command) {
            checkCommand(*command);
            play(player, *command);
        } else {
            check(!error.empty());
            checkRepair(error);
        }
    }
    checkRepair(script);
    return 0;
}
