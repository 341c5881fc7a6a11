#include "engine/services/NumberText.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII only: the C library's isalnum would follow the locale, which is what we keep out.
bool isLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithWord(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerCase(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

enum class Kind { Malformed, Decimal, Infinity, NotANumber };

struct Scanned {
    Kind kind = Kind::Malformed;
    std::size_t length = 0;
    bool negative = false;
    bool anyNonzeroDigit = false;
};

// The syntax is checked here, not left to strtod: strtod also takes leading spaces, a '+',
// hexadecimal and the locale's own decimal point, none of which the desktop build reads.
Scanned scan(std::string_view text) {
    Scanned found;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        found.negative = true;
        ++at;
    }
    if (startsWithWord(text, at, "inf")) {
        at += 3;
        if (startsWithWord(text, at, "inity")) {
            at += 5;
        }
        found.kind = Kind::Infinity;
        found.length = at;
        return found;
    }
    if (startsWithWord(text, at, "nan")) {
        at += 3;
        // "nan(...)" counts only with its closing parenthesis; otherwise the number is "nan".
        if (at < text.size() && text[at] == '(') {
            std::size_t end = at + 1;
            while (end < text.size() && (isLetterOrDigit(text[end]) || text[end] == '_')) {
                ++end;
            }
            if (end < text.size() && text[end] == ')') {
                at = end + 1;
            }
        }
        found.kind = Kind::NotANumber;
        found.length = at;
        return found;
    }
    std::size_t digits = 0;
    const auto takeDigits = [&] {
        while (at < text.size() && isDigit(text[at])) {
            found.anyNonzeroDigit = found.anyNonzeroDigit || text[at] != '0';
            ++digits;
            ++at;
        }
    };
    takeDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        takeDigits();
    }
    if (digits == 0) {
        return Scanned{};
    }
    // An exponent without digits is not part of the number: "1e+" is the number 1 and then "e+".
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) {
                ++exponent;
            }
            at = exponent;
        }
    }
    found.kind = Kind::Decimal;
    found.length = at;
    return found;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// strtod and printf follow the thread's locale: a German one reads "0.5" as 0 and writes "0,5".
// The "C" locale is switched to for this thread only, around work that cannot throw. Making the
// "C" locale object fails only without memory; the thread's own locale is then left in place.
template <typename Work> auto inCLocale(Work&& work) {
    const locale_t c = cLocale();
    const locale_t previous = c != nullptr ? uselocale(c) : nullptr;
    auto result = work();
    if (previous != nullptr) {
        uselocale(previous);
    }
    return result;
}

template <typename T> T fromDecimalText(const char* text);
template <> double fromDecimalText<double>(const char* text) {
    return std::strtod(text, nullptr);
}
template <> float fromDecimalText<float>(const char* text) {
    // Rounded once, straight to float: through double it could round twice and land on the
    // other neighbour.
    return std::strtof(text, nullptr);
}

template <typename T> NumberText::Reading readNumber(std::string_view text, T& value) {
    const Scanned found = scan(text);
    switch (found.kind) {
    case Kind::Malformed:
        return {NumberText::Status::Malformed, 0};
    case Kind::Infinity:
        value = found.negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {NumberText::Status::Ok, found.length};
    case Kind::NotANumber:
        // The payload in "nan(...)" is not kept, and the sign is: "-nan" reads as a negative NaN.
        value = found.negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {NumberText::Status::Ok, found.length};
    case Kind::Decimal:
        break;
    }
    const std::string number(text.substr(0, found.length));
    const T parsed = inCLocale([&number] { return fromDecimalText<T>(number.c_str()); });
    // Past the largest value, or a nonzero number that rounds to zero: the desktop build refuses
    // both rather than read a value the text does not mean.
    if (std::isinf(parsed) || (parsed == T(0) && found.anyNonzeroDigit)) {
        return {NumberText::Status::OutOfRange, found.length};
    }
    value = parsed;
    return {NumberText::Status::Ok, found.length};
}

template <typename T> std::optional<T> parseWhole(std::string_view text) {
    T value = T(0);
    const NumberText::Reading reading = NumberText::read(text, value);
    if (reading.status != NumberText::Status::Ok || reading.length != text.size()) {
        return std::nullopt;
    }
    return value;
}

// A positive value as significant digits d0.d1d2... times ten to the exponent.
struct Decimal {
    std::array<char, 24> digits{};
    int count = 0;
    int exponent = 0;
};

// Reads back what "%.*e" printed: "1.2345e+05" or "5e-324".
Decimal fromScientific(const char* printed) {
    Decimal decimal;
    const char* p = printed;
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            decimal.digits[static_cast<std::size_t>(decimal.count++)] = *p;
        }
    }
    ++p;
    const bool negative = *p == '-';
    ++p;
    for (; isDigit(*p); ++p) {
        decimal.exponent = decimal.exponent * 10 + (*p - '0');
    }
    if (negative) {
        decimal.exponent = -decimal.exponent;
    }
    return decimal;
}

// The decimal of the same digit count one unit in the last digit up or down.
Decimal stepped(Decimal decimal, bool up) {
    auto digit = [&decimal](int i) -> char& { return decimal.digits[static_cast<std::size_t>(i)]; };
    int i = decimal.count - 1;
    if (up) {
        while (i >= 0 && digit(i) == '9') {
            digit(i--) = '0';
        }
        if (i < 0) {
            digit(0) = '1';
            ++decimal.exponent;
        } else {
            ++digit(i);
        }
        return decimal;
    }
    while (digit(i) == '0') {
        digit(i--) = '9';
    }
    --digit(i);
    if (digit(0) == '0') {
        // 1000 -> 0999: the same count of digits is 9999 one place lower.
        for (int k = 0; k + 1 < decimal.count; ++k) {
            digit(k) = digit(k + 1);
        }
        digit(decimal.count - 1) = '9';
        --decimal.exponent;
    }
    return decimal;
}

// Decimal as "d.ddde+XX", to_chars's scientific form; `out` holds at least 40 characters.
int writeScientific(char* out, const Decimal& decimal) {
    int n = 0;
    out[n++] = decimal.digits[0];
    if (decimal.count > 1) {
        out[n++] = '.';
        for (int i = 1; i < decimal.count; ++i) {
            out[n++] = decimal.digits[static_cast<std::size_t>(i)];
        }
    }
    out[n++] = 'e';
    out[n++] = decimal.exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(decimal.exponent);
    if (magnitude >= 100) {
        out[n++] = static_cast<char>('0' + magnitude / 100);
    }
    out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[n++] = static_cast<char>('0' + magnitude % 10);
    out[n] = '\0';
    return n;
}

template <typename T> bool readsBack(const Decimal& decimal, T magnitude) {
    char text[40];
    writeScientific(text, decimal);
    return fromDecimalText<T>(text) == magnitude;
}

// The fewest significant digits that read back to `magnitude` and, among those, the closest to
// it. The correctly rounded digits are the closest; only just above a power of two, where the
// gap below is half the gap above, can they miss while the next decimal up reads back.
template <typename T> Decimal shortestDigits(T magnitude) {
    Decimal rounded;
    for (int count = 1; count <= std::numeric_limits<T>::max_digits10; ++count) {
        char printed[48];
        std::snprintf(printed, sizeof printed, "%.*e", count - 1, static_cast<double>(magnitude));
        rounded = fromScientific(printed);
        if (readsBack(rounded, magnitude)) {
            break;
        }
        const Decimal up = stepped(rounded, true);
        if (readsBack(up, magnitude)) {
            rounded = up;
            break;
        }
        const Decimal down = stepped(rounded, false);
        if (readsBack(down, magnitude)) {
            rounded = down;
            break;
        }
    }
    while (rounded.count > 1 && rounded.digits[static_cast<std::size_t>(rounded.count - 1)] == '0') {
        --rounded.count;
    }
    return rounded;
}

constexpr std::size_t kShortestTextSize = 64;

// A finite nonzero positive value in to_chars's shortest form. Fixed is only chosen when it is no
// longer than scientific, so the text stays within 24 characters.
template <typename T> int writeShortest(char* out, T magnitude) {
    const Decimal decimal = shortestDigits(magnitude);
    const int count = decimal.count;
    const int exponent = decimal.exponent;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    int fixedLength = count + 1 - exponent; // "0.00ddd"
    if (exponent >= count - 1) {
        fixedLength = exponent + 1; // a whole number
    } else if (exponent >= 0) {
        fixedLength = count + 1; // "dd.ddd"
    }
    if (fixedLength > scientificLength) {
        return writeScientific(out, decimal);
    }
    if (exponent >= count - 1) {
        // Whole numbers are written with all their digits, exactly: 2^70 is
        // 1180591620717411303424, not its shortest digits padded with zeros.
        return std::snprintf(out, kShortestTextSize, "%.0f", static_cast<double>(magnitude));
    }
    int n = 0;
    if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = -1; i > exponent; --i) {
            out[n++] = '0';
        }
    }
    for (int i = 0; i < count; ++i) {
        out[n++] = decimal.digits[static_cast<std::size_t>(i)];
        if (i == exponent && i + 1 < count) {
            out[n++] = '.';
        }
    }
    out[n] = '\0';
    return n;
}

template <typename T> std::string formatNumber(T value) {
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return text + "nan";
    }
    if (std::isinf(value)) {
        return text + "inf";
    }
    if (value == T(0)) {
        return text + "0";
    }
    std::array<char, kShortestTextSize> written{};
    const T magnitude = std::fabs(value);
    const int length = inCLocale([&written, magnitude] { return writeShortest(written.data(), magnitude); });
    text.append(written.data(), static_cast<std::size_t>(length));
    return text;
}

} // namespace

NumberText::Reading NumberText::read(std::string_view text, double& value) {
    return readNumber(text, value);
}

NumberText::Reading NumberText::read(std::string_view text, float& value) {
    return readNumber(text, value);
}

std::optional<double> NumberText::parseDouble(std::string_view text) {
    return parseWhole<double>(text);
}

std::optional<float> NumberText::parseFloat(std::string_view text) {
    return parseWhole<float>(text);
}

std::string NumberText::format(double value) {
    return formatNumber(value);
}

std::string NumberText::format(float value) {
    return formatNumber(value);
}

} // namespace engine
