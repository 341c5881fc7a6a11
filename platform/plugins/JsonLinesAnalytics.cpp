#include "platform/plugins/JsonLinesAnalytics.hpp"

#include "engine/scene/Director.hpp"
#include "engine/services/AtomicFile.hpp"
#include "engine/services/Log.hpp"

#include <filesystem>
#include <system_error>

namespace {

nlohmann::ordered_json line(const char* call) {
    nlohmann::ordered_json out;
    out["call"] = call;
    // Game time, not the wall clock: when in the run, never who or where.
    if (engine::Director* director = engine::Director::peekInstance()) {
        out["gameTime"] = director->getTotalTime();
    }
    return out;
}

// A full path names the user's home folder, and so often the user. Only the file's own name is
// kept: the game's events carry the path of the picture it shares.
std::string withoutFolders(const std::string& text) {
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string filePath) : filePath_(std::move(filePath)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() = default;

void JsonLinesAnalytics::append(const nlohmann::ordered_json& entry) {
    std::error_code ignored;
    const std::filesystem::path path(filePath_);
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // Replacement of bad UTF-8 keeps one odd path from breaking the whole file.
    const std::string text = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Each line in one write of its own: a crash or a full disk can cut only the line being
    // written, never one already there, and the next line starts clear of a cut one.
    std::string error;
    if (!engine::AtomicFile::appendLine(filePath_, text, error) && !reportedUnwritable_) {
        engine::log("analytics: cannot write %s: %s", filePath_.c_str(), error.c_str());
        reportedUnwritable_ = true;
    }
}

void JsonLinesAnalytics::doInit(const std::string& configuration) {
    nlohmann::ordered_json entry = line("init");
    entry["configuration"] = configuration;
    append(entry);
}

void JsonLinesAnalytics::doSetAdvertisingTracking(bool enabled) {
    nlohmann::ordered_json entry = line("advertisingTracking");
    entry["requested"] = enabled;
    entry["collected"] = false;
    entry["why"] = "a game for children collects no identifiers";
    append(entry);
}

void JsonLinesAnalytics::doStartSession() {
    append(line("sessionStart"));
}

void JsonLinesAnalytics::doStopSession() {
    append(line("sessionStop"));
}

void JsonLinesAnalytics::doLogScreen(const std::string& name) {
    nlohmann::ordered_json entry = line("screen");
    entry["name"] = withoutFolders(name);
    append(entry);
}

void JsonLinesAnalytics::doLogEvent(const std::string& category, const std::string& action,
                                    const std::string& label, int value) {
    nlohmann::ordered_json entry = line("event");
    entry["category"] = withoutFolders(category);
    entry["action"] = withoutFolders(action);
    entry["label"] = withoutFolders(label);
    entry["value"] = value;
    append(entry);
}

void JsonLinesAnalytics::doDispatchHits() {
    // Nothing to send: every hit is already in the file.
    append(line("dispatch"));
}
