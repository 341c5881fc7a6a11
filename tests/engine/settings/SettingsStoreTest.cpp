// Typed reads and writes, defaults, type mismatches and exact round trips through the file.
#include "SettingsTestSupport.hpp"
#include "engine/backends/Platform.hpp"
#include "engine/null/HeadlessPlatform.hpp"
#include "engine/null/NullPictureCodec.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/null/SilentAudioBackend.hpp"
#include "engine/scene/Director.hpp"

#include <climits>
#include <limits>
#include <pugixml.hpp>
#include <random>

using engine::Log;
using engine::SettingsStore;
using namespace settings_test;

namespace {

// Checks that a value set under a key comes back with the same type and bits, first from memory
// and then from the file, and that refused or mismatched keys leave the stored entries alone. Most
// tests set values on a store, flush it, and open another store on the same path, so what the
// second one reports can have come from the file alone. The log's line count is taken before a
// step and compared afterwards, which ties any message to that step. Two tests go through
// serialize and parse directly, and the last one reaches the store through a started Director.
class SettingsStoreTest : public SettingsFileTest<> {
protected:
    // Writes `values` through one store and reads them back through a second one.
    Entries roundTrip(const Entries& values) {
        // The setter is picked by the alternative the variant holds. The last branch takes
        // whatever is neither bool nor int as a float, so a further alternative in Value would
        // make std::get throw here.
        SettingsStore writer(file);
        for (const auto& [key, value] : values) {
            if (const bool* b = std::get_if<bool>(&value)) {
                writer.setBoolForKey(key, *b);
            } else if (const int* i = std::get_if<int>(&value)) {
                writer.setIntegerForKey(key, *i);
            } else {
                writer.setFloatForKey(key, std::get<float>(value));
            }
        }
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning
        // void and this one returns the entries.
        EXPECT_TRUE(writer.flush());
        // Counted after the flush, so the lines checked below come from opening the reader and not
        // from the writer.
        const std::size_t before = Log::lineCount();
        SettingsStore reader(file);
        EXPECT_TRUE(logSince(before).empty()) << "a file we wrote must read back without complaint";
        return reader.entries();
    }
};

TEST_F(SettingsStoreTest, MissingFileReadsEmptyWithoutLogLine) {
    const std::size_t before = Log::lineCount();
    SettingsStore store(file);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(logSince(before).empty());
    EXPECT_EQ(store.filePath(), file);
}

// Nothing is flushed here: "present" is found in memory straight after it is set, and the absent
// keys read as the given fallback, or as false, 0 and 0.0f when none is given.
TEST_F(SettingsStoreTest, MissingKeysReadTheirDefaults) {
    SettingsStore store(file);
    store.setIntegerForKey("present", 7);
    EXPECT_FALSE(store.getBoolForKey("absent"));
    EXPECT_TRUE(store.getBoolForKey("absent", true));
    EXPECT_EQ(store.getIntegerForKey("absent"), 0);
    EXPECT_EQ(store.getIntegerForKey("absent", -12), -12);
    EXPECT_EQ(store.getFloatForKey("absent"), 0.0f);
    EXPECT_EQ(store.getFloatForKey("absent", 2.5f), 2.5f);
    // Keys are compared whole: neither a prefix nor a longer key finds "present".
    EXPECT_EQ(store.getIntegerForKey("presen", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("present ", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("present", -1), 7);
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsExactly) {
    // The extremes sit where a text form is most likely to lose something: both ends of int,
    // subnormals, infinities and the sign of zero. 16777217 needs 25 significant bits and a float
    // has 24, so that literal is already 16777216 before it is stored, and that is the value
    // expected back.
    const Entries values = {
        {"bool.true", true},
        {"bool.false", false},
        {"int.zero", 0},
        {"int.minusOne", -1},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"AdScaleRatio", 0.914f},
        {"float.one", 1.0f},
        {"float.third", 1.0f / 3.0f},
        {"float.negativeZero", -0.0f},
        {"float.smallestSubnormal", std::numeric_limits<float>::denorm_min()},
        {"float.smallestNormal", std::numeric_limits<float>::min()},
        {"float.largest", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minusInfinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.big", 16777217.0f},
    };
    const Entries back = roundTrip(values);
    EXPECT_TRUE(sameEntries(values, back));

    // The typed getters are checked as well as the raw entries. bool.false is read with a fallback
    // of true, so a false result proves that the key was found.
    SettingsStore reader(file);
    EXPECT_EQ(reader.getFloatForKey("AdScaleRatio"), 0.914f);
    EXPECT_EQ(reader.getIntegerForKey("int.min"), INT_MIN);
    EXPECT_TRUE(reader.getBoolForKey("bool.true"));
    EXPECT_FALSE(reader.getBoolForKey("bool.false", true));
}

TEST_F(SettingsStoreTest, ArbitraryFloatBitsRoundTripThroughTheText) {
    // The fixed seed gives the same 20000 patterns on every run, so a failure can be reproduced.
    std::mt19937 random(914);
    Entries values;
    for (int i = 0; i < 20000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaNs are swapped for 0.5 because a store keeps just one NaN pattern, which has its own
        // test. About one pattern in 256 is a NaN, so roughly 78 of the 20000 are replaced and the
        // rest cover the whole range of floats.
        values[std::to_string(i)] = std::isnan(value) ? 0.5f : value;
    }
    Entries back;
    ASSERT_TRUE(SettingsStore::parse(SettingsStore::serialize(values), back));
    EXPECT_TRUE(sameEntries(values, back));
}

TEST_F(SettingsStoreTest, EveryNanIsKeptAsTheQuietNan) {
    SettingsStore store(file);
    const float signalling = std::numeric_limits<float>::signaling_NaN();
    // Sign bit set, all eight exponent bits set and a nonzero payload, so this NaN differs from
    // the quiet one in its sign as well as in its low bit.
    const float negative = std::bit_cast<float>(0xFFC00001u);
    store.setFloatForKey("a", signalling);
    store.setFloatForKey("b", negative);
    const Value quiet = std::numeric_limits<float>::quiet_NaN();
    // Checked before the flush: the NaN is already replaced when it is set, so memory and file
    // agree without a reload.
    EXPECT_TRUE(sameValue(store.entries().at("a"), quiet));
    EXPECT_TRUE(sameValue(store.entries().at("b"), quiet));
    ASSERT_TRUE(store.flush());
    SettingsStore reader(file);
    EXPECT_TRUE(sameEntries(store.entries(), reader.entries()));
}

TEST_F(SettingsStoreTest, KeysOfAnyUtf8TextRoundTrip) {
    // The key with a NUL in the middle is built with its length, 3 + 1 + 6 = 10 bytes, since a
    // constructor taking a plain C string would stop after "nul".
    const std::vector<std::string> keys = {
        "",
        "plain",
        " spaces around ",
        "markup <a href=\"x\">&amp;</a> 'quoted'",
        "&#38; &lt; looks escaped already",
        "tab\there",
        "line\nbreak",
        "carriage\rreturn",
        "\r\n",
        "control \x01\x02\x1f\x7f",
        std::string("nul\0inside", 10),
        std::string(1, '\0'),
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x80",
        "\xef\xbb\xbf starts with a byte order mark",
        "]]> --> ?>",
        std::string(10000, 'k'),
    };
    Entries values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The index serves as the value, so each entry can be recognised by its number even where
        // the key cannot be compared.
        values[keys[i]] = static_cast<int>(i);
    }
    // Two equal keys in the list would collapse into one map entry and silently drop a case.
    ASSERT_EQ(values.size(), keys.size());
    EXPECT_TRUE(sameEntries(values, roundTrip(values)));

    // The file is XML that any reader understands the same way: a standard parse (which decodes
    // references and normalises raw whitespace in attributes) finds the same keys, except the
    // ones holding U+0000, which XML cannot carry and pugixml's C strings cut short.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(file.c_str()));
    std::map<int, std::string> keyOfValue;
    for (const pugi::xml_node& entry : document.child("settings").children("int")) {
        keyOfValue[entry.attribute("value").as_int()] = entry.attribute("key").value();
    }
    // Looked up by value, so the entries whose keys hold U+0000 still count here; just their key
    // text is left out of the comparison below.
    EXPECT_EQ(keyOfValue.size(), values.size());
    for (const auto& [key, value] : values) {
        if (key.find('\0') == std::string::npos) {
            EXPECT_EQ(keyOfValue[std::get<int>(value)], key) << "key index " << std::get<int>(value);
        }
    }
}

TEST_F(SettingsStoreTest, OverwriteReplacesValueAndType) {
    {
        SettingsStore store(file);
        store.setIntegerForKey("isReviewCancle", 2);
        store.setIntegerForKey("isReviewCancle", 1);
        EXPECT_EQ(store.getIntegerForKey("isReviewCancle"), 1);
        store.setFloatForKey("switch", 1.0f);
        store.setBoolForKey("switch", true);
        EXPECT_TRUE(store.getBoolForKey("switch"));
        // The bool took the place of the float stored under the same key, so a float read now
        // gives its fallback. The count of two below confirms that no second entry was left
        // behind.
        EXPECT_EQ(store.getFloatForKey("switch", -1.0f), -1.0f);
        EXPECT_EQ(store.entries().size(), 2u);
        ASSERT_TRUE(store.flush());
        // A second flush from the same store must replace what the first one wrote: the reader
        // below expects 0, not 1.
        store.setIntegerForKey("isReviewCancle", 0);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reader(file);
    EXPECT_EQ(reader.getIntegerForKey("isReviewCancle", -1), 0);
    EXPECT_TRUE(reader.getBoolForKey("switch"));
    EXPECT_EQ(reader.entries().size(), 2u);
}

// Types are strict: a key of another type reads as the default of the type asked for.
TEST_F(SettingsStoreTest, KeyOfAnotherTypeReadsAsTheDefaultOfTheAskedType) {
    struct Case {
        const char* name;
        Value stored;
    };
    const Case cases[] = {
        {"bool true", true}, {"bool false", false}, {"int 1", 1},        {"int 0", 0},
        {"int -3", -3},      {"float 1", 1.0f},     {"float 0.5", 0.5f}, {"float 0", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store(file);
        // v is taken by value so that T is plain bool, int or float. With a const reference
        // neither is_same test would match, and every case would go to the float setter.
        std::visit(
            [&](auto v) {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, bool>) {
                    store.setBoolForKey("k", v);
                } else if constexpr (std::is_same_v<T, int>) {
                    store.setIntegerForKey("k", v);
                } else {
                    store.setFloatForKey("k", v);
                }
            },
            c.stored);
        const bool isBool = std::holds_alternative<bool>(c.stored);
        const bool isInt = std::holds_alternative<int>(c.stored);
        const bool isFloat = std::holds_alternative<float>(c.stored);
        // Two fallbacks are needed to expose a conversion. An int 1 turned into true would look
        // right with a fallback of true, but not with false.
        for (const bool fallback : {false, true}) {
            const bool readBool = store.getBoolForKey("k", fallback);
            EXPECT_EQ(readBool, isBool ? std::get<bool>(c.stored) : fallback);
        }
        // A float 0 converted to int would match the fallback 0, but not 41.
        for (const int fallback : {0, 41}) {
            const int readInt = store.getIntegerForKey("k", fallback);
            EXPECT_EQ(readInt, isInt ? std::get<int>(c.stored) : fallback);
        }
        for (const float fallback : {0.0f, 7.25f}) {
            const float readFloat = store.getFloatForKey("k", fallback);
            EXPECT_EQ(readFloat, isFloat ? std::get<float>(c.stored) : fallback);
        }
    }
}

TEST_F(SettingsStoreTest, KeyThatIsNotUtf8IsRefusedWithOneLogLine) {
    const std::vector<std::string> badKeys = {
        "\xff",             // never a UTF-8 byte
        "ab\x80",           // continuation byte alone
        "\xc0\x80",         // overlong U+0000
        "\xe0\x80\xaf",     // overlong '/'
        "\xed\xa0\x80",     // surrogate
        "\xf4\x90\x80\x80", // above U+10FFFF
        "\xe2\x82",         // cut-off sequence
    };
    SettingsStore store(file);
    store.setIntegerForKey("good", 1);
    for (const std::string& key : badKeys) {
        const std::size_t before = Log::lineCount();
        store.setIntegerForKey(key, 2);
        store.setBoolForKey(key, true);
        store.setFloatForKey(key, 2.0f);
        // One line for each of the three setters. The read below comes after this count, and its
        // fallback of -1 shows that nothing was stored.
        EXPECT_EQ(logSince(before).size(), 3u);
        EXPECT_EQ(store.getIntegerForKey(key, -1), -1);
    }
    EXPECT_EQ(store.entries().size(), 1u);
    // Refused keys do not spoil the store: the good entry is still saved.
    ASSERT_TRUE(store.flush());
    SettingsStore reader(file);
    EXPECT_EQ(reader.getIntegerForKey("good"), 1);
}

// Files edited by hand (or written by a later version of this code) may use any spelling XML
// allows for the same document.
TEST_F(SettingsStoreTest, ReadsOtherSpellingsOfTheSameDocument) {
    // The attributes stand in either order and in either kind of quotes, and count='5' matches the
    // five entries. Numbers may be spelled loosely too: 007 reads as 7, 9.14e-1 as the same float
    // as 0.914f, and the references &#45; and &#x35; decode to "-5" before the number is parsed.
    writeBytes(file, "\xef\xbb\xbf<?xml version='1.0' encoding='UTF-8'?>\r\n"
                     "<!DOCTYPE settings>\r\n"
                     "<!-- written by hand -->\r\n"
                     "<settings count='5' version='1'>\r\n"
                     "  <int value='007' key='isReviewCancle'/>\r\n"
                     "  <bool key=\"isMusicOn\" value=\"true\" ></bool>\r\n"
                     "  <!-- music off -->\r\n"
                     "  <float key='AdScaleRatio' value='9.14e-1'/>\r\n"
                     "  <float key='a&amp;b&lt;&gt;&quot;&apos;&#x1F380;&#233;&#10;' value='-0'/>\r\n"
                     "  <int key='n' value='&#45;&#x35;'/>\r\n"
                     "</settings>\r\n");
    const std::size_t before = Log::lineCount();
    SettingsStore store(file);
    EXPECT_TRUE(logSince(before).empty());
    EXPECT_EQ(store.getIntegerForKey("isReviewCancle"), 7);
    EXPECT_TRUE(store.getBoolForKey("isMusicOn"));
    EXPECT_EQ(store.getFloatForKey("AdScaleRatio"), 0.914f);
    const Value negativeZero = -0.0f;
    // The key is looked up in its decoded form: &#x1F380; becomes four UTF-8 bytes, &#233; becomes
    // two, and &#10; a real line feed.
    const auto it = store.entries().find("a&b<>\"'\xf0\x9f\x8e\x80\xc3\xa9\n");
    ASSERT_NE(it, store.entries().end());
    // Compared by bits, because == would also accept 0.0 and miss a lost minus sign.
    EXPECT_TRUE(sameValue(it->second, negativeZero));
    EXPECT_EQ(store.getIntegerForKey("n"), -5);
}

TEST_F(SettingsStoreTest, SerializedFileIsStableAndCountsItsEntries) {
    const Entries values = {{"isMusicOn", true}, {"isReviewCancle", 2}, {"AdScaleRatio", 0.914f}};
    const std::string text = SettingsStore::serialize(values);
    EXPECT_NE(text.find("count=\"3\""), std::string::npos);
    EXPECT_NE(text.find("value=\"0.914\""), std::string::npos) << "floats are written in their shortest form";
    Entries back;
    ASSERT_TRUE(SettingsStore::parse(text, back));
    // Writing the parsed entries again must give the same text byte for byte, so loading and
    // saving unchanged settings does not alter the file.
    EXPECT_EQ(SettingsStore::serialize(back), text);
    Entries empty;
    // back still holds the three entries from the parse above, so finding it empty shows that
    // parse replaces its output instead of adding to it.
    ASSERT_TRUE(SettingsStore::parse(SettingsStore::serialize(empty), back));
    EXPECT_TRUE(back.empty());
}

TEST_F(SettingsStoreTest, DirectorOpensTheStoreInTheWritableFolder) {
    {
        // Written by a separate store beforehand, so the Director has an existing file to find.
        SettingsStore earlier(folder.path("game.xml"));
        earlier.setFloatForKey("AdScaleRatio", 0.914f);
        ASSERT_TRUE(earlier.flush());
    }
    engine::EngineServices services;
    services.platform = std::make_unique<engine::HeadlessPlatform>(".", folder.root());
    services.renderer = std::make_unique<engine::NullRenderer>();
    services.audio = std::make_unique<engine::SilentAudioBackend>();
    services.pictures = std::make_unique<engine::NullPictureCodec>();
    services.settingsFileName = "game.xml";
    engine::Director* director = engine::Director::start(std::move(services));
    ASSERT_NE(director, nullptr);
    SettingsStore& settings = director->getSettings();
    // Reading the earlier value proves that the folder given to the platform and settingsFileName
    // were joined into the path used above.
    EXPECT_EQ(settings.getFloatForKey("AdScaleRatio"), 0.914f);
    settings.setBoolForKey("isMusicOn", true);
    EXPECT_TRUE(settings.flush());
    // settings is a reference obtained from the Director, so it is not used after this point; the
    // checks below open their own store.
    engine::Director::destroyInstance();

    SettingsStore reader(folder.path("game.xml"));
    EXPECT_TRUE(reader.getBoolForKey("isMusicOn"));
    // The older value must still be there: the flush wrote the loaded entries together with the
    // new one.
    EXPECT_EQ(reader.getFloatForKey("AdScaleRatio"), 0.914f);
}

} // namespace
