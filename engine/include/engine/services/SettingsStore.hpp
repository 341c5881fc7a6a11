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
///
/// Only a regular file of at most 1 MiB is read (a symbolic link to one is followed): a FIFO, a
/// device, a folder or a larger file at the path reads as empty with one log line, without
/// blocking and without reading it. Only a regular file at the path itself is ever replaced: with
/// a folder, FIFO, device, socket or symbolic link there, flushes save nothing and keep the values
/// in memory, said once in the log; a flush that would write more than 1 MiB is refused too.
///
/// Types are strict: a key holding a value of another type reads as the default of the type asked
/// for (an int 1 is not a bool true), and a set replaces both the value and its type. Keys are any
/// UTF-8 text (U+0000 included); a set with a key that is not UTF-8 is refused with a log line.
/// Every NaN is kept as the quiet NaN; every other float, infinities and -0.0 included, reads back
/// bit for bit.
///
/// The file is UTF-8 XML, one element per key named after its type, with the number of entries on
/// the root so that a cut-off or edited file is noticed:
///
///     <?xml version="1.0" encoding="UTF-8"?>
///     <settings version="1" count="3">
///         <float key="AdScaleRatio" value="0.914"/>
///         <bool key="isMusicOn" value="true"/>
///         <int key="isReviewCancle" value="0"/>
///     </settings>
///
/// Reading is all or nothing: any element, attribute or text other than these, a wrong version or
/// count, a value that does not parse as its type or overflows it, a key named twice, bytes that
/// are not UTF-8 or an undecodable reference make the whole file unreadable. Comments are allowed.
class SettingsStore {
public:
    using Value = std::variant<bool, int, float>;

    /// Opens (reads) the file at `filePath`. An empty path makes a store kept in memory only, for
    /// a run whose data folder cannot be used: it starts empty and its flushes save nothing.
    explicit SettingsStore(std::string filePath);

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);

    /// Writes every key to disk atomically. Returns false (with a log line) when the file cannot
    /// be written; the values stay in memory. A store kept in memory returns false without a
    /// line: its run said once at start-up that settings are not kept. A path held by something
    /// that is not a regular file returns false with one line until a flush gets through again.
    bool flush();
    bool isInMemoryOnly() const { return filePath_.empty(); }

    const std::map<std::string, Value>& entries() const { return values_; }
    const std::string& filePath() const { return filePath_; }

    /// Parses a settings file's bytes; false for anything that is not a whole, valid file.
    /// `out` holds the file's entries after true and is empty after false.
    static bool parse(const std::string& bytes, std::map<std::string, Value>& out);
    /// The file's bytes for `values` (keys must be UTF-8; parse() reads them back exactly).
    static std::string serialize(const std::map<std::string, Value>& values);

private:
    /// Sets `key` unless it is not UTF-8 text (then logs and returns false).
    bool store(const std::string& key, Value value);

    std::string filePath_;
    std::map<std::string, Value> values_;
    /// The log has said that what stands at the path keeps the values in memory.
    bool keptInMemoryReported_ = false;
};

} // namespace engine
