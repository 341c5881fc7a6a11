#pragma once

#include <string>
#include <string_view>

namespace runner {

/// Text that leaves the runner (answers, the dump, the log it carries) is UTF-8 whatever bytes
/// came in: a script line, a folder name or a file name may hold anything, and a JSON reader on
/// the other side refuses what is not UTF-8.
class Utf8Text {
public:
    /// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view bytes);
    /// `bytes` with every ill-formed sequence replaced by U+FFFD, one for each maximal part that
    /// starts like a character and then breaks off (the way Unicode recommends and JSON writers
    /// do); valid text comes back unchanged.
    static std::string repaired(std::string_view bytes);
};

} // namespace runner
