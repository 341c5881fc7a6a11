// Feeds arbitrary bytes to the settings file reader. Whatever it accepts must survive a write and a
// second read unchanged, and writing that again must give the same bytes.
#include "engine/services/SettingsStore.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Entries = std::map<std::string, engine::SettingsStore::Value>;

bool sameValue(const engine::SettingsStore::Value& a, const engine::SettingsStore::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool sameEntries(const Entries& a, const Entries& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || !sameValue(ia->second, ib->second)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Entries first;
    if (!engine::SettingsStore::parse(bytes, first)) {
        if (!first.empty()) {
            std::abort(); // a refused file must not leave entries behind
        }
        return 0;
    }
    const std::string written = engine::SettingsStore::serialize(first);
    Entries second;
    if (!engine::SettingsStore::parse(written, second) || !sameEntries(first, second)) {
        std::abort();
    }
    if (engine::SettingsStore::serialize(second) != written) {
        std::abort();
    }
    return 0;
}
