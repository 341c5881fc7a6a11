/*
 * Filters the program's own switches out of argv in a single pass and keeps the rest in order.
 * Values land in the object itself, so a later switch replaces an earlier one of its kind, and a
 * rejected value stops the pass with argc unchanged. One object, made on first use, is shared by
 * the whole program.
 */
#include "MonkeyOptions.hpp"

#include <cstdlib>
#include <string_view>

namespace {

bool parseSeeds(const std::string& text, std::vector<std::uint64_t>& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.empty()) {
            return false;
        }
        char* end = nullptr;
        const unsigned long long value = std::strtoull(part.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the value, so -3 has to be refused by its first
        // character; *end catches trailing text, as in 5x.
        if (end == nullptr || *end != '\0' || part[0] == '-') {
            return false;
        }
        out.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return !out.empty();
}

} // namespace

bool MonkeyOptions::parse(int& argc, char** argv, std::string& error) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        constexpr std::string_view kMinutes = "--monkey-minutes=";
        constexpr std::string_view kSeeds = "--monkey-seeds=";
        if (arg.substr(0, kMinutes.size()) == kMinutes) {
            const std::string value(arg.substr(kMinutes.size()));
            char* end = nullptr;
            minutes = std::strtod(value.c_str(), &end);
            // Written as !(minutes > 0.0) so that NaN, which strtod can return, is refused too;
            // minutes <= 0.0 would let it through.
            if (value.empty() || end == nullptr || *end != '\0' || !(minutes > 0.0) || minutes > 100000.0) {
                error = "bad --monkey-minutes: " + value;
                return false;
            }
        } else if (arg.substr(0, kSeeds.size()) == kSeeds) {
            const std::string value(arg.substr(kSeeds.size()));
            if (!parseSeeds(value, seeds)) {
                error = "bad --monkey-seeds (want a,b,c): " + value;
                return false;
            }
        } else if (arg == "--monkey-draw") {
            drawPixels = true;
        } else {
            // kept is at most i here, so the copy never overwrites an argument still to be read.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

MonkeyOptions& MonkeyOptions::current() {
    static MonkeyOptions options;
    return options;
}
