/*
 * Moves whole files between disk and string in binary mode, reading in chunks of 4096 bytes.
 */
#include "FileBytes.hpp"

#include <cstdio>

namespace e2e {

std::optional<std::string> FileBytes::read(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, n);
    }
    std::fclose(file);
    return bytes;
}

bool FileBytes::write(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() runs first, so a short write still closes the file, and a full disk may show only
    // when it flushes.
    return std::fclose(file) == 0 && written;
}

} // namespace e2e
