/*
 * Loads the grown-ups' choices from a small JSON file, holds them in memory and writes them back.
 * The constructor hands the file's text to fromText, which judges each key by itself, so one bad
 * value costs only that choice. store() goes the other way, through toText and an atomic replace.
 * The two text functions touch no file and no member.
 */
#include "platform/host/HostSettings.hpp"

#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// A few hundred bytes are enough; anything much larger was not written by the host.
constexpr std::size_t kMostBytes = std::size_t{64} * 1024;

/// The whole number `json` holds when it is one of `choices` (compared before any narrowing, so
/// 2^32 + 25 is not 25).
template <std::size_t N> std::optional<int> oneOf(const int (&choices)[N], const nlohmann::json& json) {
    if (!json.is_number_integer()) {
        return std::nullopt;
    }
    // A negative number read as unsigned would wrap round to a huge one, so it is turned away
    // first. 50.0 never gets this far, since JSON holds it as a floating-point number.
    const bool negative = json.is_number_integer() && !json.is_number_unsigned() && json.get<long long>() < 0;
    if (negative) {
        return std::nullopt;
    }
    const auto value = json.get<unsigned long long>();
    const auto it = std::find_if(std::begin(choices), std::end(choices),
                                 [value](int c) { return static_cast<unsigned long long>(c) == value; });
    return it != std::end(choices) ? std::optional<int>(*it) : std::nullopt;
}

// Empty passes, as it stands for the system's language. "pt_BR" passes too, but "pt-BR" does not,
// nor does anything with a dot or a slash: HostText builds a file path from a language name.
bool isLanguageName(const std::string& text) {
    if (text.empty() || text.size() > 16) {
        return text.empty();
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; });
}

} // namespace

// The body uses path_ because path has been moved from. values_ already holds the defaults, so the
// early returns have nothing to set.
HostSettings::HostSettings(std::string path) : path_(std::move(path)) {
    std::string bytes;
    std::string error;
    switch (engine::AtomicFile::read(path_, bytes, error, kMostBytes)) {
    case engine::AtomicFile::ReadStatus::Missing:
        return;
    case engine::AtomicFile::ReadStatus::Failed:
        engine::log("host settings: cannot read %s (%s); using the defaults", path_.c_str(), error.c_str());
        return;
    case engine::AtomicFile::ReadStatus::Ok:
        break;
    }
    std::string problem;
    if (!fromText(bytes, values_, problem)) {
        engine::log("host settings: %s in %s; using the defaults for it", problem.c_str(), path_.c_str());
    }
}

// Nothing is checked here: a volume of 60 would be written, then refused by fromText at the next
// start and read as 100.
bool HostSettings::store(const Values& values) {
    values_ = values;
    std::string error;
    if (!engine::AtomicFile::replace(path_, toText(values_), error)) {
        engine::log("host settings: cannot write %s (%s); kept for this run only", path_.c_str(),
                    error.c_str());
        return false;
    }
    return true;
}

std::string HostSettings::toText(const Values& values) {
    nlohmann::ordered_json json;
    json["language"] = values.language;
    json["volumePercent"] = values.volumePercent;
    json["stayInGame"] = values.stayInGame;
    json["playMinutes"] = values.playMinutes;
    return json.dump(2) + "\n";
}

bool HostSettings::fromText(const std::string& text, Values& values, std::string& problem) {
    // Starting afresh keeps the caller's earlier values from surviving under a key the text lacks.
    values = Values{};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    bool whole = true;
    // Only the first problem is kept, while reading goes on. With "fr", a volume of 60 and 30
    // minutes, the language and the minutes are taken, the volume stays 100 and the result is
    // false.
    const auto wrong = [&](const char* what) {
        if (whole) {
            problem = what;
        }
        whole = false;
    };
    // An absent key keeps its default and is no problem; a key not looked up here is ignored.
    if (const auto it = json.find("language"); it != json.end()) {
        if (it->is_string() && isLanguageName(it->get<std::string>())) {
            values.language = it->get<std::string>();
        } else {
            wrong("a language that is no language name");
        }
    }
    if (const auto it = json.find("volumePercent"); it != json.end()) {
        if (const std::optional<int> volume = oneOf(kVolumes, *it)) {
            values.volumePercent = *volume;
        } else {
            wrong("a volume that is not 25, 50, 75 or 100");
        }
    }
    if (const auto it = json.find("stayInGame"); it != json.end()) {
        if (it->is_boolean()) {
            values.stayInGame = it->get<bool>();
        } else {
            wrong("a stay-in-the-game that is not true or false");
        }
    }
    if (const auto it = json.find("playMinutes"); it != json.end()) {
        if (const std::optional<int> minutes = oneOf(kPlayMinutes, *it)) {
            values.playMinutes = *minutes;
        } else {
            wrong("a play time that is not 0, 15, 30, 45 or 60 minutes");
        }
    }
    return whole;
}
