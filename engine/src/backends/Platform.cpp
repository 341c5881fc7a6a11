/*
 * Turns asset names into paths under the asset root and reads whole files into memory.
 */
#include "engine/backends/Platform.hpp"

#include "engine/services/Log.hpp"

#include <fstream>
#include <iterator>

namespace engine {

std::string Platform::fullPathForAsset(const std::string& name) const {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    const std::string root = assetRoot();
    if (root.empty()) {
        return name;
    }
    // Exactly one slash is put between: "data" and "data/" both give "data/a.png" for "a.png".
    return root.back() == '/' ? root + name : root + "/" + name;
}

std::optional<std::vector<std::uint8_t>> Platform::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read that breaks off yields nothing, not the bytes so far.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
