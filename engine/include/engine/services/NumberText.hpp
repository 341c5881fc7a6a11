#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Floating values as decimal text, read and written alike by every build of the game: a settings
/// file saved by the desktop build reads back to the very same values in the browser build and the
/// other way round, whatever locale the process runs in. The browser build's C++ library has no
/// floating std::from_chars / std::to_chars, so this reads and writes through the C library under
/// the "C" locale, with its own check of the syntax, and gives byte for byte what those functions
/// give with the desktop build's library (GCC's libstdc++).
class NumberText {
public:
    enum class Status {
        Ok,
        Malformed,  ///< no number at the start of the text
        OutOfRange, ///< a number, but too large for the type, or so small it would read as zero
    };

    struct Reading {
        Status status = Status::Malformed;
        /// How many characters the number took (0 when malformed); the rest of the text is not
        /// part of it.
        std::size_t length = 0;
    };

    /// The number at the start of `text`, the way std::from_chars(first, last, value) reads it
    /// with the general format: an optional '-' (no '+', no leading space), decimal digits with
    /// an optional point and an optional exponent, or "inf", "infinity", "nan" and "nan(...)" in
    /// any case; no hexadecimal. Correctly rounded to the type. `value` is set only when the
    /// status is Ok.
    static Reading read(std::string_view text, double& value);
    static Reading read(std::string_view text, float& value);

    /// The whole of `text` as one number, or nothing when it is malformed, out of range or
    /// followed by anything.
    static std::optional<double> parseDouble(std::string_view text);
    static std::optional<float> parseFloat(std::string_view text);

    /// The shortest text that reads back to the same value, exactly as std::to_chars(first, last,
    /// value) writes it: fixed or scientific, whichever is shorter (fixed on a tie), an exponent
    /// of at least two digits with its sign ("1e+20"), "inf", "-inf", "nan" and "-nan".
    static std::string format(double value);
    static std::string format(float value);
};

} // namespace engine
