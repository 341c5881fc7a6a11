/*
 * Feeds small plist documents to PropertyList and checks what its lookups then give back. Most
 * tests wrap key and element pairs with plist(), load the text with loadFromString and query the
 * list by key. The lookups answer with optionals, so an absent or unusable value shows up as empty
 * rather than as zero or false. An entry that cannot be read is dropped while the load still
 * succeeds; a document that is not a property list fails the load and leaves the list empty.
 */
#include "engine/particles/PropertyList.hpp"

#include "engine/particles/ParticleTestSupport.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::PropertyList;
using namespace particle_test;

namespace {

TEST(PropertyList, ReadsEveryValueType) {
    PropertyList list;
    ASSERT_TRUE(list.loadFromString(plist({
        {"aReal", "<real>12.5</real>"},
        {"anInteger", "<integer>-3</integer>"},
        {"yes", "<true/>"},
        {"no", "<false/>"},
        {"name", "<string>fire.png</string>"},
    })));
    EXPECT_EQ(list.size(), 5u);
    EXPECT_DOUBLE_EQ(list.getNumber("aReal").value(), 12.5);
    // An integer comes back through the same getNumber as a real, as a double.
    EXPECT_DOUBLE_EQ(list.getNumber("anInteger").value(), -3.0);
    EXPECT_EQ(list.getBool("yes"), true);
    // An empty optional does not compare equal to false, so this also fails if the key was lost.
    EXPECT_EQ(list.getBool("no"), false);
    EXPECT_EQ(list.getString("name"), "fire.png");
    // getBool also answers for numbers, so its result alone would not show what was stored; the
    // type is checked on the entry itself.
    EXPECT_EQ(list.find("yes")->type, PropertyList::Type::Bool);
    EXPECT_EQ(list.find("aReal")->type, PropertyList::Type::Number);
}

TEST(PropertyList, NumbersReadAlikeWhetherIntegerOrReal) {
    // The same key is written as <integer> by one editor and <real> by another.
    struct Case {
        // The whole element with its tag, so a case can vary the tag, the spacing and the digits.
        const char* element;
        double expected;
    };
    // Surrounding spaces and line breaks are dropped, a leading plus is accepted, and 1e2 gives
    // 100. A fraction inside an integer element is kept: 2.5 stays 2.5 and is not cut to 2.
    const std::vector<Case> cases = {
        {"<integer>771</integer>", 771.0}, {"<real>771</real>", 771.0},   {"<real>771.0</real>", 771.0},
        {"<integer> 42 </integer>", 42.0}, {"<real>-1</real>", -1.0},     {"<real>1e2</real>", 100.0},
        {"<integer>+7</integer>", 7.0},    {"<real>0.25\n</real>", 0.25}, {"<integer>2.5</integer>", 2.5},
    };
    for (const Case& c : cases) {
        PropertyList list;
        ASSERT_TRUE(list.loadFromString(plist({{"value", c.element}}))) << c.element;
        // Stops the test here when the value is absent, because the next line dereferences the
        // optional.
        ASSERT_TRUE(list.getNumber("value").has_value()) << c.element;
        EXPECT_DOUBLE_EQ(*list.getNumber("value"), c.expected) << c.element;
    }
}

TEST(PropertyList, UnreadableNumbersAreAbsent) {
    // Nothing is salvaged from a partly good number: 1.5x is absent, not 1.5. The words nan and
    // inf are refused although common number parsers accept them, and 1e999 is too large for a
    // double.
    for (const char* element :
         {"<integer></integer>", "<integer/>", "<real>   </real>", "<real>abc</real>", "<real>1.5x</real>",
          "<real>nan</real>", "<real>inf</real>", "<real>1e999</real>"}) {
        PropertyList list;
        ASSERT_TRUE(list.loadFromString(plist({{"value", element}, {"other", "<real>1</real>"}}))) << element;
        EXPECT_FALSE(list.contains("value")) << element;
        EXPECT_FALSE(list.getNumber("value").has_value()) << element;
        // One bad value costs only its own key; its neighbour is still read.
        EXPECT_TRUE(list.contains("other")) << element;
    }
}

// The last value of a repeated key decides, even when it is unreadable: 5 followed by an empty
// integer leaves no entry, not the old 5.
TEST(PropertyList, EmptyIntegerClearsAnEarlierValueOfTheSameKey) {
    PropertyList list;
    ASSERT_TRUE(list.loadFromString(plist({{"n", "<integer>5</integer>"}, {"n", "<integer></integer>"}})));
    EXPECT_FALSE(list.contains("n"));
    ASSERT_TRUE(list.loadFromString(plist({{"n", "<integer>5</integer>"}, {"n", "<real>6</real>"}})));
    EXPECT_DOUBLE_EQ(list.getNumber("n").value(), 6.0);
}

TEST(PropertyList, MissingAndMistypedLookups) {
    PropertyList list;
    ASSERT_TRUE(list.loadFromString(plist({
        {"flag", "<true/>"},
        {"count", "<integer>0</integer>"},
        {"text", "<string>hello</string>"},
        {"numberText", "<string> 2.5 </string>"},
    })));
    EXPECT_FALSE(list.getNumber("absent").has_value());
    EXPECT_FALSE(list.getBool("absent").has_value());
    EXPECT_FALSE(list.getString("absent").has_value());
    // Booleans and numbers stand in for each other; text only when it is a number.
    EXPECT_DOUBLE_EQ(list.getNumber("flag").value(), 1.0);
    // Zero reads as false, just as true reads as 1 above.
    EXPECT_EQ(list.getBool("count"), false);
    EXPECT_FALSE(list.getNumber("text").has_value());
    EXPECT_DOUBLE_EQ(list.getNumber("numberText").value(), 2.5);
    // The conversion does not run the other way: a stored number is not offered as text.
    EXPECT_FALSE(list.getString("count").has_value());
}

TEST(PropertyList, StringsKeepTheirTextAndEntities) {
    PropertyList list;
    ASSERT_TRUE(list.loadFromString(plist({
        {"empty", "<string></string>"},
        {"selfClosed", "<string/>"},
        {"escaped", "<string>a &amp; b</string>"},
        {"split", "<string>AB<!-- note -->CD<![CDATA[EF]]></string>"},
    })));
    // Empty text is a value in its own right, unlike an empty number, which is absent.
    EXPECT_EQ(list.getString("empty"), "");
    EXPECT_EQ(list.getString("selfClosed"), "");
    EXPECT_EQ(list.getString("escaped"), "a & b");
    // The comment and the CDATA section break the text into AB, CD and EF; the pieces are joined
    // in order and the note is left out.
    EXPECT_EQ(list.getString("split"), "ABCDEF");
}

TEST(PropertyList, SkipsWhatAFlatListDoesNotHold) {
    PropertyList list;
    ASSERT_TRUE(list.loadFromString("<plist><dict>"
                                    "<real>1</real>" // value without key
                                    "<key>nested</key><dict><key>x</key><real>1</real></dict>"
                                    "<key>array</key><array><real>1</real></array>"
                                    "<key>lonely</key>" // key without value
                                    "<key>kept</key><integer>3</integer>"
                                    "<key>unknown</key><banana>1</banana>"
                                    "</dict></plist>"));
    // Only "kept" remains. It directly follows a key that has no value, so the 3 must go to the
    // nearest key and not to "lonely".
    EXPECT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list.getNumber("kept").value(), 3.0);
    // A key inside a nested dict must not leak into the outer list.
    EXPECT_FALSE(list.contains("x"));
}

TEST(PropertyList, RejectsWhatIsNotAPropertyList) {
    const std::vector<std::string> inputs = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><real>1</real>", // cut short
        "<plist version=\"1.0\"><array/></plist>", // no dict
        "<html><body/></html>",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& input : inputs) {
        PropertyList list;
        // A new list is empty anyway, so one is filled first; otherwise the size check below would
        // prove nothing.
        list.loadFromString(plist({{"old", "<real>1</real>"}}));
        EXPECT_FALSE(list.loadFromString(input)) << input;
        EXPECT_EQ(list.size(), 0u) << "a failed read leaves no stale values";
    }
    PropertyList list;
    EXPECT_FALSE(list.loadFromMemory(nullptr, 10));
}

TEST(PropertyList, ReadsABareDictAndNeverLooksAtTheDtd) {
    PropertyList list;
    // The plist element around the dict is optional.
    EXPECT_TRUE(list.loadFromString("<dict><key>a</key><real>2</real></dict>"));
    EXPECT_DOUBLE_EQ(list.getNumber("a").value(), 2.0);
    // A DOCTYPE naming an unreachable DTD with an internal subset: read as if it were not there.
    EXPECT_TRUE(
        list.loadFromString("<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE plist SYSTEM \"http://192.0.2.1/none.dtd\" [ <!ENTITY x \"y\"> ]>\n"
                            "<plist><dict><key>b</key><integer>4</integer></dict></plist>"));
    EXPECT_DOUBLE_EQ(list.getNumber("b").value(), 4.0);
}

} // namespace
