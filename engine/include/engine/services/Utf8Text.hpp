#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-8 checked and repaired in one place: the settings store refuses keys that are not UTF-8,
/// and what a host sends out (script answers, the state dump, the log it carries) is made UTF-8
/// whatever bytes came in, since a script line or a folder's name may hold anything and a JSON
/// reader on the other side refuses what is not UTF-8.
class Utf8Text {
public:
    /// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view bytes);
    /// `bytes` with every ill-formed sequence replaced by U+FFFD, one for each maximal part that
    /// starts like a character and then breaks off (the way Unicode recommends and JSON writers
    /// do); valid text comes back unchanged.
    static std::string repaired(std::string_view bytes);
};

} // namespace engine
