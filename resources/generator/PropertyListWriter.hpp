#pragma once
// Writes a flat XML property list (one <dict> of keys and values), the format particle editors
// export and the engine reads.

#include <string>
#include <utility>
#include <vector>

namespace lumi::assets {

class PropertyListWriter {
public:
    void real(const std::string& key, double value);
    void integer(const std::string& key, long value);
    void string(const std::string& key, const std::string& value);
    /// The whole document, keys in the order they were added.
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

} // namespace lumi::assets
