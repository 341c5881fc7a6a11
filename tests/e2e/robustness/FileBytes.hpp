#pragma once
// Whole files read and written as bytes, for tests that look at what the game left on the disk
// or hand it a file it did not write.

#include <optional>
#include <string>

namespace e2e {

class FileBytes {
public:
    /// The bytes of the file at `path`; nullopt when it cannot be opened.
    static std::optional<std::string> read(const std::string& path);
    /// Replaces the file at `path` with `bytes`; false when it cannot be written.
    static bool write(const std::string& path, const std::string& bytes);
};

} // namespace e2e
