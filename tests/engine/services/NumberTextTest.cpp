// Number text read and written exactly as the desktop build's std::from_chars / std::to_chars do,
// in the "C" locale and under a locale whose decimal point is a comma.
#include "engine/services/NumberText.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <vector>

// The comparison with the standard library is the point of these tests on the desktop build:
// libstdc++ must not lose it silently.
#if defined(__GLIBCXX__) && !defined(__cpp_lib_to_chars)
#error "libstdc++ without floating std::from_chars / std::to_chars: NumberText cannot be compared"
#endif

using engine::NumberText;

namespace {

// ---- Literal cases ----------------------------------------------------------------------------

struct FormatCase {
    double value;
    const char* text;
};

struct FloatFormatCase {
    float value;
    const char* text;
};

struct ReadCase {
    const char* text;
    NumberText::Status status;
    std::size_t length;
    double value; // compared bit for bit when the status is Ok
};

struct FloatReadCase {
    const char* text;
    NumberText::Status status;
    std::size_t length;
    float value;
};

constexpr NumberText::Status kOk = NumberText::Status::Ok;
constexpr NumberText::Status kMalformed = NumberText::Status::Malformed;
constexpr NumberText::Status kOutOfRange = NumberText::Status::OutOfRange;

const std::vector<FormatCase>& doubleFormatCases() {
    static const std::vector<FormatCase> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.7, "0.7"},
        {-2.5, "-2.5"},
        {1e-7, "1e-07"},
        {123456789.0, "123456789"},
        {1e21, "1e+21"},
        {1e23, "1e+23"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        // 2^-1017: the correctly rounded 16 digits (...044e-307) miss, the 16 digits one up read back.
        {0x1p-1017, "7.120236347223045e-307"},
        // Fixed wins ties: "10000" and "1e+04" are both five characters.
        {10000.0, "10000"},
        {100000.0, "1e+05"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1234.5678, "1234.5678"},
        // Whole numbers are written with all their digits, not their shortest digits padded.
        {1180591620717411303424.0, "1180591620717411303424"},
        {9007199254740993.0, "9007199254740992"},
        {12345678901234567890.0, "12345678901234567168"},
        {1.0 / 3.0, "0.3333333333333333"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    return cases;
}

// What the settings file holds: volumes, times in seconds, scales.
const std::vector<FloatFormatCase>& floatFormatCases() {
    static const std::vector<FloatFormatCase> cases = {
        {0.5f, "0.5"},
        {0.75f, "0.75"},
        {0.914f, "0.914"},
        {0.1f, "0.1"},
        {0.7f, "0.7"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.25f, "0.25"},
        {12.5f, "12.5"},
        {3600.0f, "3600"},
        {86400.0f, "86400"},
        {1e10f, "1e+10"},
        {16777216.0f, "16777216"},
        {1e-45f, "1e-45"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.17549435e-38f, "1.1754944e-38"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    return cases;
}

const std::vector<ReadCase>& doubleReadCases() {
    static const std::vector<ReadCase> cases = {
        {"0.5", kOk, 3, 0.5},
        {"-0", kOk, 2, -0.0},
        {"0.75", kOk, 4, 0.75},
        {".5", kOk, 2, 0.5},
        {"5.", kOk, 2, 5.0},
        {"1e5", kOk, 3, 100000.0},
        {"1E5", kOk, 3, 100000.0},
        {"00012", kOk, 5, 12.0},
        {"1e+5x", kOk, 4, 100000.0},
        {"1e", kOk, 1, 1.0},
        {"1e+", kOk, 1, 1.0},
        {"0x10", kOk, 1, 0.0},
        // A comma is not a decimal point, whatever the locale says.
        {"0,5", kOk, 1, 0.0},
        {"5e-324", kOk, 6, 5e-324},
        {"2.4703282292062328e-324", kOk, 23, 5e-324},
        {"1e-310", kOk, 6, 1e-310},
        {"0e99999", kOk, 7, 0.0},
        {"1.7976931348623158e308", kOk, 22, 1.7976931348623157e308},
        {"0.30000000000000000000000000001", kOk, 31, 0.3},
        {"inf", kOk, 3, std::numeric_limits<double>::infinity()},
        {"-Infinity", kOk, 9, -std::numeric_limits<double>::infinity()},
        {"infin", kOk, 3, std::numeric_limits<double>::infinity()},
        {"nan", kOk, 3, std::numeric_limits<double>::quiet_NaN()},
        {"-nan", kOk, 4, -std::numeric_limits<double>::quiet_NaN()},
        {"NaN(abc_1)", kOk, 10, std::numeric_limits<double>::quiet_NaN()},
        {"nan(a b)", kOk, 3, std::numeric_limits<double>::quiet_NaN()},
        {"nan(", kOk, 3, std::numeric_limits<double>::quiet_NaN()},
        {"1e400", kOutOfRange, 5, 0.0},
        {"-1e400", kOutOfRange, 6, 0.0},
        {"1.7976931348623159e308", kOutOfRange, 22, 0.0},
        {"1e-400", kOutOfRange, 6, 0.0},
        {"2e-324", kOutOfRange, 6, 0.0},
        {"1e99999999999999999999", kOutOfRange, 22, 0.0},
        {"", kMalformed, 0, 0.0},
        {"+1", kMalformed, 0, 0.0},
        {" 1", kMalformed, 0, 0.0},
        {".", kMalformed, 0, 0.0},
        {"-", kMalformed, 0, 0.0},
        {"--1", kMalformed, 0, 0.0},
        {".e5", kMalformed, 0, 0.0},
        {"e5", kMalformed, 0, 0.0},
        {"in", kMalformed, 0, 0.0},
        {"volume", kMalformed, 0, 0.0},
    };
    return cases;
}

const std::vector<FloatReadCase>& floatReadCases() {
    static const std::vector<FloatReadCase> cases = {
        {"0.5", kOk, 3, 0.5f},
        {"0.1", kOk, 3, 0.1f},
        {"0.914", kOk, 5, 0.914f},
        {"3.4028235e38", kOk, 12, 3.4028235e38f},
        {"1.5e-45", kOk, 7, 1e-45f},
        // Just above halfway between 1 and the next float: rounded through double first it
        // would land exactly on the halfway point and then on 1.
        {"1.0000000596046448", kOk, 18, 1.00000012f},
        {"nan", kOk, 3, std::numeric_limits<float>::quiet_NaN()},
        {"3.4028236e38", kOutOfRange, 12, 0.0f},
        {"1e39", kOutOfRange, 4, 0.0f},
        {"1e-46", kOutOfRange, 5, 0.0f},
        {"7e-46", kOutOfRange, 5, 0.0f},
        {"1e-310", kOutOfRange, 6, 0.0f},
        {"+0.5", kMalformed, 0, 0.0f},
        {"", kMalformed, 0, 0.0f},
    };
    return cases;
}

// Through memcpy rather than std::bit_cast, which the browser build's library may lack.
template <typename T> auto bitsOf(T value) {
    std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T, typename Bits> T fromBits(Bits bits) {
    static_assert(sizeof(T) == sizeof(Bits));
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// NaNs are the same when both are NaN of the same sign; everything else bit for bit (so -0 is
// not 0).
template <typename T> bool sameValue(T a, T b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return bitsOf(a) == bitsOf(b);
}

template <typename T, typename Case> void expectReadCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        T value = T(42);
        const NumberText::Reading reading = NumberText::read(c.text, value);
        EXPECT_EQ(reading.status, c.status) << '"' << c.text << '"';
        EXPECT_EQ(reading.length, c.length) << '"' << c.text << '"';
        if (c.status == kOk) {
            EXPECT_TRUE(sameValue(value, c.value)) << '"' << c.text << "\" read as " << value;
        } else {
            EXPECT_EQ(value, T(42)) << '"' << c.text << "\" changed the value when refused";
        }
    }
}

void expectLiteralCases() {
    for (const FormatCase& c : doubleFormatCases()) {
        EXPECT_EQ(NumberText::format(c.value), c.text);
    }
    for (const FloatFormatCase& c : floatFormatCases()) {
        EXPECT_EQ(NumberText::format(c.value), c.text);
    }
    expectReadCases<double>(doubleReadCases());
    expectReadCases<float>(floatReadCases());
}

TEST(NumberText, LiteralCasesReadAndWriteAsTheDesktopBuildDoes) {
    expectLiteralCases();
}

TEST(NumberText, WholeTextIsOneNumberOrNothing) {
    EXPECT_EQ(NumberText::parseDouble("0.75"), 0.75);
    EXPECT_EQ(NumberText::parseFloat("0.914"), 0.914f);
    EXPECT_EQ(NumberText::parseDouble("-12.5e-1"), -1.25);
    for (const char* text :
         {"", "0.75 ", " 0.75", "0.75s", "1e", "0x10", "+1", "1e400", "0,75", "nan(", "-"}) {
        EXPECT_FALSE(NumberText::parseDouble(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(NumberText::parseFloat(text).has_value()) << '"' << text << '"';
    }
    EXPECT_FALSE(NumberText::parseFloat("3.5e38").has_value());
    EXPECT_EQ(NumberText::parseDouble("3.5e38"), 3.5e38);
    const std::optional<float> nan = NumberText::parseFloat("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

// ---- The desktop build's own functions, compared -----------------------------------------------

#if defined(__cpp_lib_to_chars)

template <typename T> std::string standardText(T value) {
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(written.ec, std::errc());
    return std::string(buffer, written.ptr);
}

template <typename T> void expectFormatsAsStandard(T value) {
    const std::string expected = standardText(value);
    ASSERT_EQ(NumberText::format(value), expected) << "bits " << std::hex << bitsOf(value);
    T back = T(0);
    const NumberText::Reading reading = NumberText::read(expected, back);
    ASSERT_EQ(reading.status, kOk) << expected;
    ASSERT_EQ(reading.length, expected.size()) << expected;
    ASSERT_TRUE(sameValue(back, value)) << expected;
}

template <typename T> void expectReadsAsStandard(const std::string& text) {
    T expected = T(42);
    T value = T(42);
    const std::from_chars_result standard = std::from_chars(text.data(), text.data() + text.size(), expected);
    const NumberText::Reading reading = NumberText::read(text, value);
    NumberText::Status status = kOk;
    if (standard.ec == std::errc::invalid_argument) {
        status = kMalformed;
    } else if (standard.ec == std::errc::result_out_of_range) {
        status = kOutOfRange;
    }
    ASSERT_EQ(reading.status, status) << '"' << text << '"';
    ASSERT_EQ(reading.length, status == kMalformed ? 0 : static_cast<std::size_t>(standard.ptr - text.data()))
        << '"' << text << '"';
    ASSERT_TRUE(sameValue(value, expected)) << '"' << text << "\" read as " << value << ", not " << expected;
}

// Every power of two and its neighbours: just above a power of two the gap below is half the gap
// above, the one place where the correctly rounded shortest digits may not read back.
template <typename T> void comparePowersOfTwo() {
    for (int exponent = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
         exponent < std::numeric_limits<T>::max_exponent; ++exponent) {
        const T power = std::ldexp(T(1), exponent);
        for (const T value : {power, std::nextafter(power, T(0)), std::nextafter(power, T(INFINITY))}) {
            if (std::isfinite(value)) {
                expectFormatsAsStandard(value);
                expectFormatsAsStandard(-value);
            }
        }
    }
}

// Random bit patterns: every exponent, subnormals, infinities and NaNs of either sign.
void compareRandomBitPatterns(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    for (int i = 0; i < count && !::testing::Test::HasFatalFailure(); ++i) {
        const std::uint64_t bits = random();
        expectFormatsAsStandard(fromBits<double>(bits));
        expectFormatsAsStandard(fromBits<float>(static_cast<std::uint32_t>(bits >> 32)));
    }
}

// Random texts near the syntax's edges: signs, points, exponents with and without digits,
// trailing characters, long digit strings, inf and nan spellings.
std::string randomNumberText(std::mt19937_64& random) {
    const auto chance = [&random](unsigned percent) { return random() % 100 < percent; };
    const auto below = [&random](unsigned limit) { return static_cast<unsigned>(random() % limit); };
    const auto digits = [&](unsigned most) {
        std::string out;
        const unsigned n = below(most + 1);
        for (unsigned i = 0; i < n; ++i) {
            // Mostly ordinary digits, with runs of zeros and nines where rounding turns.
            const unsigned pick = below(10);
            out += pick < 2 ? '0' : (pick < 3 ? '9' : static_cast<char>('0' + below(10)));
        }
        return out;
    };
    static const std::vector<std::string> prefixes = {"-", "+", " ", ".", "-.", "0x", "--"};
    static const std::vector<std::string> words = {"inf",  "INF",     "Infinity", "infinit", "nan",
                                                   "NaN",  "nan()",   "nan(x_1)", "nan(x",   "nan(-)",
                                                   "-inf", "-nan(7)", "i",        "na"};
    static const std::vector<std::string> suffixes = {"", "", "", "x", " ", ".", "e", "e+", "E-", ",5", "f"};
    std::string text;
    if (chance(5)) {
        return words[below(static_cast<unsigned>(words.size()))] +
               suffixes[below(static_cast<unsigned>(suffixes.size()))];
    }
    if (chance(40)) {
        text += '-';
    } else if (chance(5)) {
        text += prefixes[below(static_cast<unsigned>(prefixes.size()))];
    }
    text += digits(chance(10) ? 40 : 12);
    if (chance(60)) {
        text += '.';
        text += digits(chance(10) ? 40 : 12);
    }
    if (chance(60)) {
        text += chance(50) ? 'e' : 'E';
        if (chance(60)) {
            text += chance(50) ? '-' : '+';
        }
        if (!chance(5)) {
            // Mostly within reach of both types' ranges and their edges.
            text += std::to_string(chance(5) ? below(100000) : below(330));
        }
    }
    text += suffixes[below(static_cast<unsigned>(suffixes.size()))];
    return text;
}

void compareRandomTexts(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    for (int i = 0; i < count && !::testing::Test::HasFatalFailure(); ++i) {
        const std::string text = randomNumberText(random);
        expectReadsAsStandard<double>(text);
        expectReadsAsStandard<float>(text);
    }
}

// Exact halfway points between neighbours, and the texts just beside them, where a reader that
// rounds carelessly goes the wrong way. The midpoint of two floats is exact in double, that of two
// doubles in long double; both are printed with all their digits.
void compareHalfwayTexts(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    for (int i = 0; i < count && !::testing::Test::HasFatalFailure(); ++i) {
        const std::uint64_t bits = random();
        const float lowFloat = std::fabs(fromBits<float>(static_cast<std::uint32_t>(bits >> 32)));
        const double lowDouble = std::fabs(fromBits<double>(bits));
        char text[1200];
        if (std::isfinite(lowFloat) && lowFloat < std::numeric_limits<float>::max()) {
            const double middle =
                (static_cast<double>(lowFloat) + static_cast<double>(std::nextafter(lowFloat, INFINITY))) / 2;
            std::snprintf(text, sizeof text, "%.80e", middle);
            expectReadsAsStandard<float>(text);
            std::snprintf(text, sizeof text, "%.9e", middle);
            expectReadsAsStandard<float>(text);
        }
        if (std::isfinite(lowDouble) && lowDouble < std::numeric_limits<double>::max()) {
            const long double middle = (static_cast<long double>(lowDouble) +
                                        static_cast<long double>(std::nextafter(lowDouble, INFINITY))) /
                                       2;
            std::snprintf(text, sizeof text, "%.800Le", middle);
            expectReadsAsStandard<double>(text);
            std::snprintf(text, sizeof text, "%.17Le", middle);
            expectReadsAsStandard<double>(text);
        }
    }
}

TEST(NumberText, PowersOfTwoFormatAsTheStandardLibrary) {
    comparePowersOfTwo<double>();
    comparePowersOfTwo<float>();
}

TEST(NumberText, RandomValuesFormatAndReadBackAsTheStandardLibrary) {
    compareRandomBitPatterns(20261225, 60000);
}

TEST(NumberText, RandomTextsReadAsTheStandardLibrary) {
    compareRandomTexts(7, 200000);
}

TEST(NumberText, HalfwayTextsRoundAsTheStandardLibrary) {
    compareHalfwayTexts(99, 20000);
}

#endif

// ---- Under a locale whose decimal point is a comma -----------------------------------------------

bool hasCommaPoint(const char* name) {
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
    if (locale == nullptr) {
        return false;
    }
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, locale), ",") == 0;
    freelocale(locale);
    return comma;
}

// A German LC_NUMERIC: an installed one, or else one compiled here from the C library's locale
// sources into a folder of this test's own (the machine may have the sources but no compiled
// locales). Empty when neither is possible.
class CommaLocaleTest : public ::testing::Test {
protected:
    // Compiling takes a second or two, so it is done once for the suite.
    static void SetUpTestSuite() {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
            if (hasCommaPoint(name)) {
                name_ = name;
                return;
            }
        }
        if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
            return;
        }
        folder_ =
            std::filesystem::path(::testing::TempDir()) / ("number-text-locales-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // localedef is bounded by timeout(1) so that a stuck compile fails the test instead of
        // holding it; warnings about the sources (-c) do not stop it writing the locale.
        const std::string command = "timeout 120 localedef -c -i de_DE -f UTF-8 '" +
                                    (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (const char* previous = std::getenv("LOCPATH")) {
            previousLocPath_ = previous;
            hadLocPath_ = true;
        }
        setenv("LOCPATH", folder_.c_str(), 1);
        if (hasCommaPoint("de_DE.UTF-8")) {
            name_ = "de_DE.UTF-8";
        }
    }

    static void TearDownTestSuite() {
        if (folder_.empty()) {
            return;
        }
        if (hadLocPath_) {
            setenv("LOCPATH", previousLocPath_.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }

    static inline std::string name_;
    static inline std::filesystem::path folder_;
    static inline std::string previousLocPath_;
    static inline bool hadLocPath_ = false;
};

TEST_F(CommaLocaleTest, ProcessLocaleChangesNothing) {
    if (name_.empty()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed and none can be compiled here";
    }
    ASSERT_NE(std::setlocale(LC_NUMERIC, name_.c_str()), nullptr);
    // The locale really is in force: the C library now reads and writes a comma.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 0.75);
    ASSERT_STREQ(printed, "0,75");

    expectLiteralCases();
#if defined(__cpp_lib_to_chars)
    compareRandomBitPatterns(31, 20000);
    compareRandomTexts(32, 20000);
    comparePowersOfTwo<float>();
#endif
    // Still the process's locale afterwards: NumberText switches only its own thread, and back.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST_F(CommaLocaleTest, ThreadLocaleChangesNothingAndIsKept) {
    if (name_.empty()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed and none can be compiled here";
    }
    const locale_t comma = newlocale(LC_NUMERIC_MASK, name_.c_str(), nullptr);
    ASSERT_NE(comma, nullptr);
    const locale_t previous = uselocale(comma);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(std::strtod("0,5", nullptr), 0.5);

    EXPECT_EQ(NumberText::format(0.75f), "0.75");
    EXPECT_EQ(NumberText::format(1234.5678), "1234.5678");
    EXPECT_EQ(NumberText::parseFloat("0.914"), 0.914f);
    EXPECT_FALSE(NumberText::parseFloat("0,914").has_value());
    EXPECT_EQ(uselocale(nullptr), comma);

    uselocale(previous);
    freelocale(comma);
}

} // namespace
