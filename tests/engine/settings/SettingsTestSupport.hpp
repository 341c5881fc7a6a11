#pragma once

#include "engine/Log.hpp"
#include "engine/SettingsStore.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace settings_test {

using Value = engine::SettingsStore::Value;
using Entries = std::map<std::string, Value>;

/// A fresh folder under the test temp directory, removed (made writable first) afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "lumi-settings-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

    /// Names of everything directly inside `folder` (the root when empty), sorted.
    std::vector<std::string> names(const std::string& folder = {}) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? root_ : folder, ec)) {
            out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string root_;
};

inline std::string readBytes(const std::string& path) {
    std::string out;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[16384];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            out.append(buffer, n);
        }
        std::fclose(in);
    }
    return out;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Same type and, for floats, the same bits (so NaN equals NaN and -0.0 differs from 0.0).
inline bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

inline ::testing::AssertionResult sameEntries(const Entries& expected, const Entries& actual) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "expected " << expected.size() << " entries, got " << actual.size();
    }
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            return ::testing::AssertionFailure() << "missing key of " << key.size() << " bytes";
        }
        if (!sameValue(value, it->second)) {
            return ::testing::AssertionFailure() << "different value for key of " << key.size() << " bytes";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Log lines written since `first` (an earlier Log::lineCount()).
inline std::vector<std::string> logSince(std::size_t first) {
    return engine::Log::linesFrom(first);
}

} // namespace settings_test
