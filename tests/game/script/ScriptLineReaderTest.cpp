// The script's bytes become lines one for one, however the bytes are cut up on the way: every
// case is fed whole, byte by byte, and in pieces of 7 and of 4096 bytes, and must give the same
// lines each time.
#include "platform/script/ScriptLineReader.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runner::ScriptLineReader;

constexpr std::size_t kLimit = 65536; // 64 KiB

// A line as the test expects it: its text, or "<too long>".
const std::string kTooLong = "<too long>";

std::vector<std::string> linesOf(const std::string& input, std::size_t piece, bool finish) {
    ScriptLineReader reader;
    std::vector<std::string> out;
    ScriptLineReader::Line line;
    const auto drain = [&] {
        while (reader.next(line)) {
            out.push_back(line.tooLong ? kTooLong : line.text);
        }
    };
    for (std::size_t at = 0; at < input.size(); at += piece) {
        reader.feed(std::string_view(input).substr(at, piece));
        drain();
    }
    if (finish) {
        reader.finish();
        drain();
    }
    return out;
}

struct ReaderCase {
    const char* name;
    std::string input;
    bool finished; ///< the input ends (end of file) after these bytes
    std::vector<std::string> lines;
};

TEST(ScriptLineReader, OneLineOfInputIsOneLineOut) {
    const std::string longest(kLimit, 'x');
    const std::vector<ReaderCase> cases = {
        {"two lines", "wait 1\ntap 2 3\n", true, {"wait 1", "tap 2 3"}},
        {"carriage returns go", "wait 1\r\ntap 2 3\r\n", true, {"wait 1", "tap 2 3"}},
        {"blank lines count", "\n\n\r\n", true, {"", "", ""}},
        {"a last line without its newline", "wait 1\nquit", true, {"wait 1", "quit"}},
        {"a last line still arriving", "wait 1\nqu", false, {"wait 1"}},
        {"nothing at all", "", true, {}},
        {"bytes of any kind", std::string("caf\xe9\0x\n", 7), true, {std::string("caf\xe9\0x", 6)}},
        {"exactly 64 KiB", longest + "\nwait 1\n", true, {longest, "wait 1"}},
        {"one byte over, then a command", longest + "y\nwait 1\n", true, {kTooLong, "wait 1"}},
        {"a megabyte of spaces before a command",
         std::string(1 << 20, ' ') + "wait 1\nquit\n",
         true,
         {kTooLong, "quit"}},
        {"too long, answered before its newline", longest + "yyyy", false, {kTooLong}},
        {"too long up to the end of the file", longest + "yyyy", true, {kTooLong}},
        {"two too long in a row", longest + "y\n" + longest + "y\n\n", true, {kTooLong, kTooLong, ""}},
    };
    for (const ReaderCase& c : cases) {
        for (const std::size_t piece :
             {c.input.size() + 1, std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
            if (piece == 1 && c.input.size() > 200000) {
                continue; // a megabyte a byte at a time says nothing the 7-byte pieces do not
            }
            EXPECT_EQ(linesOf(c.input, piece, c.finished), c.lines) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(ScriptLineReader, NothingIsTakenAfterTheEnd) {
    ScriptLineReader reader;
    reader.feed("wait 1");
    reader.finish();
    reader.feed("\nquit\n");
    reader.finish();
    ScriptLineReader::Line line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.text, "wait 1");
    EXPECT_FALSE(reader.next(line));
}

} // namespace
