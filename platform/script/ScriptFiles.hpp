#pragma once

#include "StateDump.hpp"

#include <string>

namespace engine {
class Renderer;
} // namespace engine

namespace runner {

/// The files a script's `shot FILE` and `dump FILE` write, the same for every host: whole at their
/// names or absent, so whoever reads one never sees half of it. A FIFO or a character device at
/// the name (or a link to one, as /dev/stdout is) gets the bytes as a stream instead; a folder, a
/// block device, a socket or any other link is refused (see AtomicFile::targetAt). Each fails
/// (with the reason in `error`) when the file's folder does not exist or the file cannot be
/// written.
class ScriptFiles {
public:
    /// The running director's current state drawn again by `renderer` and written as a PNG: the
    /// same picture as the last frame, and a picture even before the first frame or while the loop
    /// is stopped.
    static bool writeShot(engine::Renderer& renderer, const std::string& file, std::string& error);
    /// `dump`'s JSON of the running director's state, one line.
    static bool writeDump(StateDump& dump, const std::string& file, std::string& error);

private:
    static bool write(const std::string& file, const std::string& bytes, std::string& error);
};

} // namespace runner
