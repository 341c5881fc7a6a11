// Plays the built-in scene through `lumirelle --headless --script -`: every line gets exactly one
// answer, bad lines get "error: ..." and the run goes on, and the game state read back through
// `dump -` follows the commands frame by frame.
#include "RunnerProcess.hpp"
#include "RunnerSession.hpp"
#include "ShotPicture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using e2e::RunnerProcess;
using e2e::RunnerSession;
using e2e::ShotPicture;
using json = RunnerSession::json;

// Gives each test a runner of its own that reads commands from standard input. A test may send
// "quit" or simply end: TearDown closes the input, which ends the run too, and in both cases the
// exit code must be 0.
class RunnerProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = RunnerProcess::makeTemporaryFolder();
        ASSERT_FALSE(folder_.empty());
        // SetUp puts nothing at the assets path, and the dump test counts on that when it expects
        // a picture to be reported missing.
        runner_ = std::make_unique<RunnerSession>(
            std::vector<std::string>{"--headless", "--test-scene", "--script", "-", "--data-dir",
                                     folder_ + "/data", "--assets", folder_ + "/assets"});
        ASSERT_TRUE(runner_->started()) << RunnerProcess::binary();
    }
    void TearDown() override {
        // There is no runner when the temporary folder could not be made.
        if (runner_) {
            const RunnerProcess::Result result = runner_->process().finish();
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Returns a copy, so a test can keep one state while it asks for the next.
    json dump() { return runner_->dump(); }
    // The result points into the document passed in and is null when no node has the name. Keep
    // that document alive, and unchanged, while the pointer is in use.
    static const json* findNode(const json& node, const std::string& name) {
        return RunnerSession::findIn(node, name);
    }
    // A dump carries only the log lines since the dump before it, so look for a line in the first
    // dump taken after its command.
    static bool logHas(const json& state, const std::string& fragment) {
        return RunnerSession::dumpLogHas(state, fragment);
    }

    std::string folder_;
    std::unique_ptr<RunnerSession> runner_;
};

// Only the start of the answer is given, so a usage hint or a measured time may follow it.
struct LineCase {
    const char* line;
    const char* answerStart;
};

// The cases share one runner and their order matters. The "down" off the screen must leave no
// touch behind, or the later "up" and "move" would not be refused.
TEST_F(RunnerProtocol, EveryLineGetsOneAnswerAndBadLinesDoNotStopTheRun) {
    const std::string missingFolder = folder_ + "/no/such/folder/x.png";
    const std::vector<LineCase> cases = {
        {"wait 0.5", "ok"},
        {"", "ok"},
        {"   # only a comment", "ok"},
        {"wait 0.25 # comment after a command", "ok"},
        {"jump 1 2", "error: unknown command 'jump'"},
        {"tap 10", "error: tap is missing numbers"},
        {"tap 10 20 30", "error: tap has too many words"},
        {"tap ten 20", "error: 'ten' is not a number"},
        {"tap 769 10", "error: point 769 10 is off the screen"},
        {"tap 10 -0.5", "error: point 10 -0.5 is off the screen"},
        {"down 5 1025", "error: point 5 1025 is off the screen"},
        {"wait -1", "error: -1 seconds is out of range"},
        {"wait nan", "error: 'nan' is not a number"},
        {"wait 1e9", "error: 1e+09 seconds is out of range"},
        {"drag 0 0 10 10", "error: drag is missing numbers"},
        {"key", "error: key needs a key name"},
        {"key front", "error: unknown key 'front'"},
        {"background now", "error: background takes nothing after it"},
        {"shot", "error: shot needs a file name"},
        {"shot picture.jpg", "error: shot writes PNG files"},
        {"dump", "error: dump needs a file name"},
        {"measure", "error: measure is missing numbers"},
        {"measure 0", "error: measure draws a whole number of times, 1 to 1000: not 0"},
        {"measure 2.5", "error: measure draws a whole number of times, 1 to 1000: not 2.5"},
        {"measure 1001", "error: measure draws a whole number of times, 1 to 1000: not 1001"},
        // Drawing the frame again and again moves no clock.
        {"measure 3", "ok 3 draws of 768 x 1024 pixels: median "},
        {"up 10 10", "error: no touch is down"},
        {"move 10 10", "error: no touch is down"},
        {"tap 0 0", "ok"}, // the corners are on the screen
        {"tap 768 1024", "ok"},
    };
    for (const LineCase& c : cases) {
        const std::string answer = runner_->ask(c.line);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(answer.rfind(c.answerStart, 0), 0u) << "line '" << c.line << "' got '" << answer << "'";
    }
    const std::string shotAnswer = runner_->ask("shot " + missingFolder);
    // The folder of this file does not exist; the runner must say so and go on, not create it.
    EXPECT_EQ(shotAnswer.rfind("error: cannot write", 0), 0u) << shotAnswer;
    EXPECT_NE(shotAnswer.find("does not exist"), std::string::npos) << shotAnswer;
    EXPECT_EQ(runner_->ask("dump " + folder_ + "/missing/state.json").rfind("error: ", 0), 0u);

    // Only the good lines moved the clock: 0.5 s + 0.25 s + two taps of two frames.
    const json state = dump();
    // At 60 frames a second the waits give 30 and 15 frames, and the two corner taps add 4. A
    // refused command that still ran a frame would show up here as a larger number.
    EXPECT_EQ(state["frame"], 30 + 15 + 4);
    EXPECT_TRUE(logHas(state, "script: error: unknown command 'jump'"));
    EXPECT_EQ(runner_->ask("quit"), "ok");
}

TEST_F(RunnerProtocol, DumpHasTheDocumentedShape) {
    // No command comes before this dump, so time and frame must still be 0: dumping runs no frame
    // itself.
    const json state = dump();
    std::vector<std::string> keys;
    for (const auto& [key, value] : state.items()) {
        keys.push_back(key);
    }
    // Keys in their documented order, then the application's own section.
    const std::vector<std::string> expected = {"time",  "frame", "transition", "scene",
                                               "audio", "store", "log",        "testScene"};
    // Comparing the lists checks the order as well as the names. It needs a JSON type that keeps
    // the order of insertion, since the expected order is not alphabetical.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(state["time"], 0.0);
    EXPECT_EQ(state["frame"], 0);
    EXPECT_TRUE(state["transition"].is_null());
    for (const char* field :
         {"music", "musicPlaying", "musicPaused", "musicVolume", "effectsVolume", "effects"}) {
        EXPECT_TRUE(state["audio"].contains(field)) << field;
    }
    EXPECT_EQ(state["audio"]["music"], "test_scene_music.mp3");
    EXPECT_EQ(state["audio"]["musicPlaying"], true);
    EXPECT_EQ(state["audio"]["effects"], json::array());
    EXPECT_TRUE(state["store"].is_object());

    const json& scene = state["scene"];
    EXPECT_EQ(scene["type"], "scene");
    // A box is x, y, width and height, here the whole 768 x 1024 screen.
    EXPECT_EQ(scene["box"], json::array({0.0, 0.0, 768.0, 1024.0}));
    const json* layer = findNode(scene, "TestSceneLayer");
    // Stops the test before a null pointer is used below.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ((*layer)["type"], "TestSceneLayer");
    for (const char* field : {"type", "name", "x", "y", "scaleX", "scaleY", "rotation", "opacity", "visible",
                              "tag", "z", "globalZ", "actions", "box", "children"}) {
        EXPECT_TRUE(layer->contains(field)) << field;
    }

    const json* missing = findNode(scene, "missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ((*missing)["picture"], "test_scene_missing.png");
    // The 64 x 64 placeholder centred on (660, 920), in screen design points.
    EXPECT_EQ((*missing)["box"], json::array({628.0, 888.0, 64.0, 64.0}));
    EXPECT_TRUE(logHas(state, "missing asset: test_scene_missing.png"));

    const json* particles = findNode(scene, "particles");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ((*particles)["type"], "particles");
    EXPECT_EQ((*particles)["active"], true);

    const json* star = findNode(scene, "star[1]");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ((*star)["actions"], 1);

    // "Since the last dump": the start-up lines are not repeated.
    const json again = dump();
    EXPECT_FALSE(logHas(again, "missing asset: test_scene_missing.png"));
}

// Counts frames through each kind of touch: a tap takes two, while down, move and up take one
// each.
TEST_F(RunnerProtocol, TouchesMoveTheMarkerOneFrameAtATime) {
    EXPECT_EQ(runner_->ask("tap 100 200"), "ok");
    json state = dump();
    EXPECT_EQ(state["frame"], 2);
    const json* follower = findNode(state["scene"], "follower");
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ((*follower)["x"], 100.0);
    EXPECT_EQ((*follower)["y"], 200.0);
    EXPECT_EQ(state["testScene"]["touches"], 1);
    EXPECT_TRUE(logHas(state, "touch began x=100,y=200"));
    EXPECT_TRUE(logHas(state, "touch ended x=100,y=200"));
    EXPECT_EQ(state["audio"]["effects"], json::array({"test_scene_tap.mp3"}));
    EXPECT_EQ(dump()["audio"]["effects"], json::array()); // only what is new since the last dump

    EXPECT_EQ(runner_->ask("down 300 300"), "ok");
    // While a touch is down, a second "down" and a "tap" are both refused. They must run no frame
    // and leave the first touch as it was.
    EXPECT_EQ(runner_->ask("down 310 310").rfind("error: a touch is already down", 0), 0u);
    EXPECT_EQ(runner_->ask("tap 5 5").rfind("error: a touch is already down", 0), 0u);
    EXPECT_EQ(runner_->ask("move 350 400"), "ok");
    state = dump();
    // Two frames of the tap, one for the accepted "down" and one for the "move"; the two refused
    // lines add nothing.
    EXPECT_EQ(state["frame"], 4);
    // The old pointer belonged to the document that was just replaced, so the node must be looked
    // up again.
    follower = findNode(state["scene"], "follower");
    EXPECT_EQ((*follower)["x"], 350.0);
    EXPECT_EQ((*follower)["y"], 400.0);
    EXPECT_EQ(runner_->ask("up 360 410"), "ok");

    // Down, a move on each of 30 frames, up: 32 frames, ending where the line ends.
    EXPECT_EQ(runner_->ask("drag 100 100 400 700 0.5"), "ok");
    state = dump();
    // The "up" made it 5 frames, and the drag adds 1 + 30 + 1, which gives 37.
    EXPECT_EQ(state["frame"], 5 + 32);
    follower = findNode(state["scene"], "follower");
    EXPECT_EQ((*follower)["x"], 400.0);
    EXPECT_EQ((*follower)["y"], 700.0);
    // The line is cut into 30 equal steps: x grows by 300 / 30 = 10 and y by 600 / 30 = 20, so the
    // first move lands on 110, 120.
    EXPECT_TRUE(logHas(state, "touch moved x=110,y=120")); // the first of the 30 steps
    // The tap, the accepted "down" and the drag make three touches; the refused ones are not
    // counted.
    EXPECT_EQ(state["testScene"]["touches"], 3);
}

TEST_F(RunnerProtocol, WaitRunsTheFixedClockAndBackgroundStopsIt) {
    EXPECT_EQ(runner_->ask("wait 1"), "ok");
    json state = dump();
    EXPECT_EQ(state["frame"], 60);
    EXPECT_EQ(state["time"], 1.0);
    // The number is copied out here because state is replaced below.
    const double bobbing = (*findNode(state["scene"], "star[0]"))["y"];

    EXPECT_EQ(runner_->ask("background"), "ok");
    // In the background a wait is still answered "ok" but runs no frames, so neither the frame
    // count nor the star's height may change.
    EXPECT_EQ(runner_->ask("wait 2"), "ok");
    state = dump();
    EXPECT_EQ(state["frame"], 60);
    EXPECT_EQ((*findNode(state["scene"], "star[0]"))["y"], bobbing);
    EXPECT_TRUE(logHas(state, "lifecycle: entered background"));
    EXPECT_EQ(state["audio"]["musicPaused"], true);
    EXPECT_EQ(state["audio"]["musicPlaying"], false);

    EXPECT_EQ(runner_->ask("foreground"), "ok");
    EXPECT_EQ(runner_->ask("wait 0.5"), "ok");
    state = dump();
    // 60 frames from before plus 30 for the half second. The two seconds spent in the background
    // are not made up afterwards, which would have given 210.
    EXPECT_EQ(state["frame"], 90);
    EXPECT_TRUE(logHas(state, "lifecycle: will enter foreground"));
    EXPECT_EQ(state["audio"]["musicPaused"], false);
    EXPECT_EQ(state["audio"]["musicPlaying"], true);
}

TEST_F(RunnerProtocol, BackKeyReachesTheScene) {
    EXPECT_EQ(runner_->ask("key back"), "ok");
    const json state = dump();
    EXPECT_EQ(state["testScene"]["backPresses"], 1);
    // A key press takes exactly one frame.
    EXPECT_EQ(state["frame"], 1);
    EXPECT_TRUE(logHas(state, "test scene: back key"));
}

TEST_F(RunnerProtocol, ShotAndDumpWriteTheirFiles) {
    EXPECT_EQ(runner_->ask("wait 0.5"), "ok");
    const std::string shot = folder_ + "/frame.png";
    const std::string state = folder_ + "/state.json";
    EXPECT_EQ(runner_->ask("shot " + shot), "ok");
    EXPECT_EQ(runner_->ask("dump " + state), "ok");

    const engine::Image image = ShotPicture::read(shot);
    // These must stop the test on a mismatch, because the index below is worked out for a picture
    // of this size.
    ASSERT_EQ(image.width, 768);
    ASSERT_EQ(image.height, 1024);
    // The placeholder's top-left cell: design (628..636, 944..952) is screen rows 72..80.
    const std::uint8_t* cell = &image.pixels[(static_cast<std::size_t>(75) * 768 + 631) * 4];
    EXPECT_EQ(cell[0], 255);
    EXPECT_EQ(cell[1], 0);
    EXPECT_EQ(cell[2], 255);

    std::ifstream in(state);
    // With exceptions turned off, a missing or broken file gives a discarded value, which the next
    // line reports as a failed check.
    const json written = json::parse(in, nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    // Only the half-second wait ran frames; taking the shot and writing the dump added none.
    EXPECT_EQ(written["frame"], 30);
}

// Bytes that are not UTF-8 reach the runner in a line (a Latin-1 file name, a stray byte) and the
// answer and the dump quote them: both come back as UTF-8, broken parts as U+FFFD.
const std::string kReplacement = "\xEF\xBF\xBD";

// Both are std::string because one case has a zero byte inside, where a C string would end.
struct ByteCase {
    std::string line;
    std::string answer;
};

// The number of replacement marks is part of the check. The bytes FF FE and C0 AF give one mark
// each, two in all, while E2 82, the cut-off start of a three-byte character, gives a single mark.
TEST_F(RunnerProtocol, BytesThatAreNotUtf8AreAnsweredAndTheDumpStaysJson) {
    const std::string R = kReplacement;
    const std::vector<ByteCase> cases = {
        {"caf\xe9", "error: unknown command 'caf" + R + "'"},
        {"tap \xff\xfe 10", "error: '" + R + R + "' is not a number (use: tap X Y)"},
        {"wait \xC0\xAF", "error: '" + R + R + "' is not a number (use: wait S)"},
        {"\xE2\x82 1 2", "error: unknown command '" + R + "'"},
        // A zero byte ends the number: "1" and then something is not a number, and the answer
        // carries every byte of the line.
        {std::string("wait 1\0x", 8), std::string("error: '1\0x' is not a number (use: wait S)", 42)},
        {"wait 0.5 # caf\xe9 in a comment", "ok"},
    };
    for (const ByteCase& c : cases) {
        // Here the whole answer must match, not just its start, so lost or added bytes are
        // noticed.
        EXPECT_EQ(runner_->ask(c.line), c.answer) << "line '" << c.line << "'";
    }
    const json state = dump();
    ASSERT_TRUE(state.is_object()) << "the dump is not JSON";
    EXPECT_EQ(state["frame"], 30); // only the wait ran
    EXPECT_TRUE(logHas(state, "script: error: unknown command 'caf" + R + "'"));
    EXPECT_EQ(runner_->ask("quit"), "ok");
}

// Starts its own session instead of using the fixture, because the data folder's name is what is
// being tested.
TEST(RunnerDataFolder, ALatinOneNameIsDumpedAsUtf8) {
    const std::string folder = RunnerProcess::makeTemporaryFolder();
    ASSERT_FALSE(folder.empty());
    {
        // The inner block ends the session before the folder is checked and removed.
        RunnerSession runner(
            {"--headless", "--test-scene", "--script", "-", "--data-dir", folder + "/caf\xe9"});
        ASSERT_TRUE(runner.started());
        const json state = runner.dump();
        ASSERT_TRUE(state.is_object()) << "the dump is not JSON";
        // The name is quoted with its stray byte replaced.
        EXPECT_TRUE(RunnerSession::dumpLogHas(state, "data " + folder + "/caf" + kReplacement + ", seed 1"))
            << runner.logText();
        runner.quitCleanly();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/caf\xe9")); // the folder itself keeps its bytes
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The most memory the runner has held so far, in KiB (0 when the system does not say).
long peakMemoryKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        // The kernel keeps this as a high-water mark, so a short peak still shows after the memory
        // was given back.
        if (word == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// The name stands for the line in failure messages, since a line here can be two megabytes long.
struct LongLineCase {
    const char* name;
    std::string line;
    const char* answer;
};

// The limit counts the bytes before the newline: "#" and 65535 more make 65536 and pass, and one
// more is refused. A refused line must not run in part, neither the command behind the spaces nor
// either of the two taps.
TEST_F(RunnerProtocol, ALineOverSixtyFourKiBGetsOneErrorAndTheNextAnswerIsItsOwn) {
    constexpr std::size_t k64KiB = 65536;
    const std::string tooLong = "error: line is longer than 65536 bytes; skipped up to its end";
    const std::vector<LongLineCase> cases = {
        {"a comment of exactly 64 KiB", "#" + std::string(k64KiB - 1, 'x'), "ok"},
        {"one byte more", "#" + std::string(k64KiB, 'x'), tooLong.c_str()},
        {"spaces before a command", std::string(70000, ' ') + "wait 1", tooLong.c_str()},
        {"a command after the limit", "tap 1 1 " + std::string(k64KiB, ' ') + "tap 2 2", tooLong.c_str()},
        {"two megabytes of one word", std::string(2 << 20, 'w'), tooLong.c_str()},
    };
    for (const LongLineCase& c : cases) {
        EXPECT_EQ(runner_->ask(c.line), c.answer) << c.name;
        // The next line's answer is its own, not a leftover of the long one.
        EXPECT_EQ(runner_->ask("wait 0.1"), "ok") << "after " << c.name;
    }
    // Only the five short waits moved the clock.
    EXPECT_EQ(dump()["frame"], 5 * 6);

    // The rest of a long line is dropped as it comes, not kept until its newline.
    const long before = peakMemoryKiB(runner_->process().pid());
    // The answer comes only after the line's end was reached, so the second reading covers the
    // whole line.
    EXPECT_EQ(runner_->ask(std::string(64 << 20, 'm')), tooLong);
    const long after = peakMemoryKiB(runner_->process().pid());
    ASSERT_GT(before, 0) << "no peak memory in /proc";
    // Keeping the 64 MiB line would raise the peak by about its own size, four times what is
    // allowed here.
    EXPECT_LT(after - before, 16 * 1024)
        << "a 64 MiB line raised the peak memory from " << before << " KiB to " << after << " KiB";
    EXPECT_EQ(runner_->ask("quit"), "ok");
}

// Plays the same script twice and compares decoded pixels, not the files. Both runs use one data
// folder, so whatever the first leaves there must not change the picture either.
TEST(RunnerDeterminism, SameScriptAndSeedGiveTheSamePicture) {
    const std::string folder = RunnerProcess::makeTemporaryFolder();
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int run = 0; run < 2; ++run) {
        // Each run writes its own file, so the second cannot pass on a picture left by the first.
        const std::string shot = folder + "/run" + std::to_string(run) + ".png";
        const auto result = RunnerProcess::run(
            {"--headless", "--test-scene", "--script", "-", "--seed", "7", "--data-dir", folder + "/data"},
            "wait 1\ntap 200 300\ndrag 100 100 600 900 0.3\nwait 0.7\nshot " + shot + "\nquit\n");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        pictures.push_back(ShotPicture::read(shot).pixels);
    }
    // Two empty pictures would compare equal, so the check below means something only once there
    // are pixels.
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
