#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

/// The persistent key-value store: one file in the writable directory.
///
/// Reads never fail: a missing key reads false, 0 or 0.0; a missing, truncated or garbage file
/// reads as empty (with one log line) and is replaced by the next flush. A flush writes a new file,
/// syncs it and renames it over the old one, so a crash at any moment leaves either the old or the
/// new settings on disk, never a broken file.
class SettingsStore {
public:
    using Value = std::variant<bool, int, float>;

    /// Opens (reads) the file at `filePath`.
    explicit SettingsStore(std::string filePath);

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);

    /// Writes every key to disk atomically. Returns false (with a log line) when the file cannot
    /// be written; the values stay in memory.
    bool flush();

    const std::map<std::string, Value>& entries() const { return values_; }
    const std::string& filePath() const { return filePath_; }

    /// Parses a settings file's bytes; false for anything that is not a whole, valid file.
    static bool parse(const std::string& bytes, std::map<std::string, Value>& out);
    static std::string serialize(const std::map<std::string, Value>& values);

private:
    std::string filePath_;
    std::map<std::string, Value> values_;
};

} // namespace engine
