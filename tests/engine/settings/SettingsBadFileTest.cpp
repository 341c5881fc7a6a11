// Broken settings files: each one reads as empty with one log line, and the next flush replaces it.
#include "SettingsTestSupport.hpp"

#include <random>

using engine::Log;
using engine::SettingsStore;
using namespace settings_test;

namespace {

// The XML declaration with its newline. One row of the table feeds it to the parser alone, since a
// declaration without a root element is no settings file.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Wraps `entries` in the declaration and a `<settings>` root. The count is not worked out from
// `entries`: the default fits exactly one, so a row with two must pass count="2" itself, or it
// would be refused for its count and not for the fault it is meant to show.
std::string document(const std::string& entries,
                     const std::string& rootAttributes = "version=\"1\" count=\"1\"") {
    return kHeader + "<settings " + rootAttributes + ">\n" + entries + "</settings>\n";
}

// Pastes key and value in without escaping. The table relies on this to place bare ampersands,
// broken references and invalid UTF-8 in the file exactly as written.
std::string intEntry(const std::string& key, const std::string& value) {
    return "    <int key=\"" + key + "\" value=\"" + value + "\"/>\n";
}

// Varies the element name and the value under the fixed key "k", for rows where the fault lies in
// the type or the value text.
std::string entry(const std::string& type, const std::string& value) {
    return "    <" + type + " key=\"k\" value=\"" + value + "\"/>\n";
}

std::string randomBytes(std::mt19937& random, std::size_t size, bool printable) {
    std::string out(size, '\0');
    for (char& c : out) {
        // Printable output stays within 32 to 126, from space to tilde; otherwise the whole range
        // 0 to 255 can occur, NUL included.
        c = static_cast<char>(printable ? 32 + random() % 95 : random() % 256);
    }
    return out;
}

// Puts the little-endian byte order mark FF FE first, then follows each character with a zero
// byte, so "<" becomes 3C 00. That is correct UTF-16 for ASCII input only.
std::string utf16(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// One row of the table: `name` goes into the failure trace, and `bytes` is the complete file
// content, which may hold NUL bytes.
struct BadFile {
    std::string name;
    std::string bytes;
};

std::vector<BadFile> badFiles() {
    // The fixed seed gives both tests that call this function the same bytes, and makes a failing
    // row repeatable. Rows draw from one generator in list order, so a new random row changes the
    // bytes of the random rows after it.
    std::mt19937 random(20240611);
    // A sound entry that fits the default count. Rows that damage the root or its surroundings
    // reuse it, so the entry cannot be the reason for the refusal.
    const std::string good = intEntry("a", "1");
    // Number rows sit just past a limit: 2147483648 is one above the largest 32-bit int and
    // -2147483649 one below the smallest. The key with a NUL is built with an explicit length of
    // 3, because a plain literal would end at the NUL and leave the valid key "a".
    return {
        {"empty", ""},
        {"whitespace only", " \n\t\r\n"},
        {"declaration only", kHeader},
        {"random bytes, short", randomBytes(random, 16, false)},
        {"random bytes, long", randomBytes(random, 4096, false)},
        {"random printable text", randomBytes(random, 2048, true)},
        {"random bytes after a valid file", document(good) + randomBytes(random, 64, false)},
        {"not xml", "isMusicOn=true\nAdScaleRatio=0.914\n"},
        {"json", "{\"isMusicOn\": true}"},
        {"wrong version", document(good, "version=\"2\" count=\"1\"")},
        {"version spelled differently", document(good, "version=\"1.0\" count=\"1\"")},
        {"no version", document(good, "count=\"1\"")},
        {"no count", document(good, "version=\"1\"")},
        {"count too high", document(good, "version=\"1\" count=\"2\"")},
        {"count too low", document(good, "version=\"1\" count=\"0\"")},
        {"count negative", document(good, "version=\"1\" count=\"-1\"")},
        {"count beyond any size", document(good, "version=\"1\" count=\"99999999999999999999999999\"")},
        {"unknown root attribute", document(good, "version=\"1\" count=\"1\" owner=\"me\"")},
        {"root attribute twice", document(good, "version=\"1\" version=\"1\" count=\"1\"")},
        {"wrong root", kHeader + "<prefs version=\"1\" count=\"1\">\n" + good + "</prefs>\n"},
        {"two roots", document(good) + "<settings version=\"1\" count=\"0\"/>\n"},
        {"text after the root", document(good) + "trailing"},
        {"text before the root", "leading" + document(good)},
        {"duplicate key, same type", document(good + intEntry("a", "2"), "version=\"1\" count=\"2\"")},
        {"duplicate key, other types",
         document(good + "    <bool key=\"a\" value=\"true\"/>\n", "version=\"1\" count=\"2\"")},
        {"huge int text", document(intEntry("a", std::string(100000, '9')))},
        {"huge float text", document(entry("float", "1" + std::string(100000, '0')))},
        {"huge float exponent", document(entry("float", "1e99999"))},
        {"float below the smallest subnormal", document(entry("float", "1e-99999"))},
        {"int above range", document(intEntry("a", "2147483648"))},
        {"int below range", document(intEntry("a", "-2147483649"))},
        {"int with plus sign", document(intEntry("a", "+1"))},
        {"int with leading space", document(intEntry("a", " 1"))},
        {"int with trailing space", document(intEntry("a", "1 "))},
        {"int with fraction", document(intEntry("a", "1.5"))},
        {"int in hex", document(intEntry("a", "0x10"))},
        {"int empty", document(intEntry("a", ""))},
        {"bool yes", document(entry("bool", "yes"))},
        {"bool as number", document(entry("bool", "1"))},
        {"bool capitalised", document(entry("bool", "True"))},
        {"bool empty", document(entry("bool", ""))},
        {"float with comma", document(entry("float", "0,914"))},
        {"float as word", document(entry("float", "abc"))},
        {"float empty", document(entry("float", ""))},
        {"unknown type", document(entry("string", "hello"))},
        {"type as attribute", document("    <entry type=\"int\" key=\"k\" value=\"1\"/>\n")},
        {"missing value", document("    <int key=\"k\"/>\n")},
        {"missing key", document("    <int value=\"1\"/>\n")},
        {"extra attribute", document("    <int key=\"k\" value=\"1\" unit=\"px\"/>\n")},
        {"attribute twice", document("    <int key=\"k\" key=\"j\" value=\"1\"/>\n")},
        {"text inside an entry", document("    <int key=\"k\" value=\"1\">1</int>\n")},
        {"element inside an entry",
         document("    <int key=\"k\" value=\"1\"><int key=\"j\" value=\"2\"/></int>\n")},
        {"text among entries", document(good + "    hello\n")},
        {"CDATA among entries", document(good + "    <![CDATA[hello]]>\n")},
        {"latin-1 key", document(intEntry("caf\xe9", "1"))},
        {"stray continuation byte", document(intEntry("a\x80", "1"))},
        {"overlong UTF-8", document(intEntry("\xc0\xaf", "1"))},
        {"UTF-8 surrogate", document(intEntry("\xed\xa0\x80", "1"))},
        {"UTF-16 file", utf16(document(good))},
        {"NUL byte in a key", document(intEntry(std::string("a\0b", 3), "1"))},
        {"NUL byte after the root", document(good) + std::string(1, '\0') + "junk"},
        {"surrogate reference", document(intEntry("&#xD800;", "1"))},
        {"reference above U+10FFFF", document(intEntry("&#x110000;", "1"))},
        {"reference beyond any number", document(intEntry("&#99999999999999999999;", "1"))},
        {"reference without digits", document(intEntry("&#;", "1"))},
        {"hex reference without digits", document(intEntry("&#x;", "1"))},
        {"reference with a sign", document(intEntry("&#-65;", "1"))},
        {"unknown entity", document(intEntry("&nbsp;", "1"))},
        {"bare ampersand", document(intEntry("a & b", "1"))},
        {"unterminated entity", document(intEntry("a &amp b", "1"))},
        {"raw tab in a key", document(intEntry("a\tb", "1"))},
        {"raw newline in a key", document(intEntry("a\nb", "1"))},
        {"raw < in a key", document(intEntry("a<b", "1"))},
        {"unclosed entry", document("    <int key=\"k\" value=\"1\">\n")},
        {"unquoted attribute", document("    <int key=k value=\"1\"/>\n")},
    };
}

// Each test gets its own fixture, but the cases looped over inside one test share the same `file`
// and `folder`, so every case starts on top of what the last one left.
class SettingsBadFileTest : public SettingsFileTest<> {
protected:
    // The file at `file` holds `bytes`: opening it must start empty with exactly one log line
    // naming the file, and the next flush must leave a valid file holding only the new value.
    void expectReadsEmptyAndIsReplaced(const std::string& bytes) {
        writeBytes(file, bytes);
        // Taken before the store is built, because the constructor is what reads the file and
        // logs.
        const std::size_t before = Log::lineCount();
        SettingsStore store(file);
        EXPECT_TRUE(store.entries().empty());
        const std::vector<std::string> lines = logSince(before);
        // Guards the `lines[0]` below. A failed ASSERT leaves only this helper, so the calling
        // loop still goes on to its next case.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("settings: unreadable settings file " + file), std::string::npos) << lines[0];

        store.setIntegerForKey("after", 5);
        ASSERT_TRUE(store.flush());
        const std::size_t afterFlush = Log::lineCount();
        // A second store has to read the file from disk; the first one would only show what it
        // holds in memory.
        SettingsStore reader(file);
        EXPECT_TRUE(logSince(afterFlush).empty());
        EXPECT_TRUE(sameEntries({{"after", 5}}, reader.entries()));
        // The flush must leave no temporary file beside the settings file.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});
    }
};

// Backs up the table: if `document` and `intEntry` built invalid files, the rows made with them
// would be refused whatever their intended fault, and the tests below would prove nothing.
TEST_F(SettingsBadFileTest, TheTableDocumentBuilderMakesValidFiles) {
    Entries out;
    ASSERT_TRUE(SettingsStore::parse(document(intEntry("a", "1")), out));
    EXPECT_TRUE(sameEntries({{"a", 1}}, out));
    ASSERT_TRUE(SettingsStore::parse(
        document(intEntry("a", "1") + intEntry("b", "2"), "version=\"1\" count=\"2\""), out));
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(SettingsBadFileTest, EachBadFileParsesAsNothing) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        // Starts with an entry so that the emptiness check means something: a refused parse has to
        // clear `out`, not just leave it alone.
        Entries out = {{"left over", 1}};
        EXPECT_FALSE(SettingsStore::parse(bad.bytes, out));
        EXPECT_TRUE(out.empty());
    }
}

// Takes the same rows through a real file, the store and the log, where the test above calls the
// parser directly.
TEST_F(SettingsBadFileTest, EachBadFileReadsEmptyLogsOnceAndIsReplacedByTheNextFlush) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        expectReadsEmptyAndIsReplaced(bad.bytes);
    }
}

// A valid file holding keys that need escaping, cut after every byte before its last '>'.
TEST_F(SettingsBadFileTest, EveryTruncationOfAValidFileIsRefused) {
    // Covers all three value types, plus a key with a quote, ampersand, less-than sign, tab and
    // the three-byte euro sign. The table shows that a raw tab in a key is refused, so this key
    // survives the round trip only if it is written in another form.
    const Entries values = {{"AdScaleRatio", 0.914f},
                            {"isMusicOn", true},
                            {"isReviewCancle", 2},
                            {"quote \" amp & lt < tab \t \xe2\x82\xac", -123456}};
    const std::string valid = SettingsStore::serialize(values);
    // The length up to and including the last '>'. Anything after it is not needed for a valid
    // file, as the next check shows, so cutting there would not count as damage. If that '>' were
    // at index 99, `end` would be 100 and the loop would try lengths 0 to 99.
    const std::size_t end = valid.rfind('>') + 1;
    Entries out;
    ASSERT_TRUE(SettingsStore::parse(valid.substr(0, end), out));
    EXPECT_TRUE(sameEntries(values, out));
    for (std::size_t length = 0; length < end; ++length) {
        EXPECT_FALSE(SettingsStore::parse(valid.substr(0, length), out))
            << "cut after " << length << " bytes";
        // In the first round `out` still holds the four values parsed above, so this also shows
        // that a refusal clears them.
        EXPECT_TRUE(out.empty());
    }

    std::mt19937 random(7);
    // Going through the disk is done for chosen cuts only: after one byte, after "<set", just
    // before the float entry, its value and the closing tag, and with only the last '>' missing.
    // Should "<float" or "0.914" not occur in the text, `substr` would return the whole file and
    // the case would fail.
    std::vector<std::size_t> cuts = {1,
                                     valid.find("<settings") + 4,
                                     valid.find("<float"),
                                     valid.find("0.914"),
                                     valid.find("</settings>"),
                                     end - 1};
    for (int i = 0; i < 6; ++i) {
        // The remainder is at most `end` - 1, so a random cut also loses at least the last '>'.
        cuts.push_back(random() % end);
    }
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        expectReadsEmptyAndIsReplaced(valid.substr(0, cut));
    }
}

TEST_F(SettingsBadFileTest, FlippedBytesNeverCrashAndNeverPartlyRead) {
    const Entries values = {{"AdScaleRatio", 0.914f}, {"isMusicOn", true}, {"isReviewCancle", 2}};
    const std::string valid = SettingsStore::serialize(values);
    std::mt19937 random(31);
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string damaged = valid;
        // Damages one byte of a fresh copy each round, so changes do not add up. The new byte can
        // equal the old one, which leaves the file valid.
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        Entries out;
        if (SettingsStore::parse(damaged, out)) {
            // Some changes keep the file whole (a key letter, a digit): then every entry is there.
            ++accepted;
            // Compares only the number of entries, since an accepted change may rightly alter a
            // key or a value; what it may not do is lose one of the three.
            EXPECT_EQ(out.size(), values.size());
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
    // Without this, a parser that accepted every damaged copy with three entries would pass.
    EXPECT_LT(accepted, 5000);
}

// Here the path exists but cannot be read or replaced as a file, so unlike the cases above the
// flush has to fail and the value lives on in memory only.
TEST_F(SettingsBadFileTest, AFolderInPlaceOfTheFileLogsOnceAndFlushFails) {
    ASSERT_TRUE(std::filesystem::create_directory(file));
    const std::size_t before = Log::lineCount();
    SettingsStore store(file);
    EXPECT_TRUE(store.entries().empty());
    const std::vector<std::string> lines = logSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("unreadable settings file " + file), std::string::npos) << lines[0];

    store.setBoolForKey("isMusicOn", true);
    // Counts afresh so that the line logged on opening is not mixed with the one the failed flush
    // must add.
    const std::size_t beforeFlush = Log::lineCount();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(logSince(beforeFlush).size(), 1u);
    EXPECT_TRUE(store.getBoolForKey("isMusicOn"));
    // The failed flush must clean up after itself and leave the folder in place, neither removed
    // nor swapped for a file.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"settings.xml"});
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

} // namespace
