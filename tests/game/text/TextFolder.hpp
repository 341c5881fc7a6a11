#pragma once
// Where the build wrote the catalogues and the cut fonts the text tests read.

#include <string>

inline std::string builtTextFolder() {
    return std::string(LUMI_BINARY_DIR) + "/resources/text";
}
