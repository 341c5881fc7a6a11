/*
 * Puts the density suffix before a name's last dot, or at its end when there is no dot.
 */
#include "AssetEntry.hpp"

namespace lumi::assets {

std::string AssetEntry::fileAt(int density) const {
    if (density == 1) {
        return file;
    }
    const std::size_t dot = file.rfind('.');
    const std::size_t stem = dot == std::string::npos ? file.size() : dot;
    return file.substr(0, stem) + "@" + std::to_string(density) + "x" + file.substr(stem);
}

} // namespace lumi::assets
