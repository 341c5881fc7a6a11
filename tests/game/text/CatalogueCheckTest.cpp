// The build refuses a catalogue that would show a parent a broken message: one missing or extra,
// one left untranslated, a placeholder dropped or added, the wrong count of plural forms.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the catalogue tool as a separate process and judges it by its exit code and its printed
// text. One test points the tool at the game's own catalogues; the other writes an English
// catalogue and a translation into a temporary folder, breaks the translation in one way per case,
// and looks for the words that name the fault. The fixture creates that folder before each test
// and deletes it after. The header here goes in front of every catalogue written, and its
// nplurals=2 is the count that the plural forms are held against.
const char* const kHeader = "msgid \"\"\nmsgstr \"\"\n\"Language: xx\\n\"\n"
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                            "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";

const char* const kEnglish =
    "msgctxt \"gate\"\nmsgid \"WAIT {count} SECOND\"\nmsgid_plural \"WAIT {count} SECONDS\"\n"
    "msgstr[0] \"WAIT {count} SECOND\"\nmsgstr[1] \"WAIT {count} SECONDS\"\n\n"
    "msgctxt \"gate\"\nmsgid \"WHAT IS {a} TIMES {b}?\"\nmsgstr \"WHAT IS {a} TIMES {b}?\"\n\n"
    "msgctxt \"exit\"\nmsgid \"STAY\"\nmsgstr \"STAY\"\n";

// What one run of the tool gave. The status stays -1 when the pipe cannot be opened, which matches
// neither the 0 nor the 1 the tests expect.
struct Outcome {
    int status = -1;
    std::string output;
};

class CatalogueCheck : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("lumirelle-catalogues-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same from run to run, so a folder left by an interrupted run may
        // still be here. Its old catalogues must go before the tool reads the folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& name, const std::string& body) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before the tool is started. Opening it also empties an earlier file of the same name,
        // which lets each case replace xx.po.
        std::ofstream(folder_ / name) << kHeader << body;
    }

    static Outcome check(const std::string& folder) {
        // The quotes keep a path with spaces in one piece. The pipe carries standard output only,
        // so 2>&1 brings the error messages into the text as well.
        const std::string command = std::string("'") + LUMI_TEXT_PYTHON + "' '" + LUMI_CATALOGUE_TOOL +
                                    "' check '" + folder + "' 2>&1";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return outcome;
        }
        char buffer[512];
        // A line longer than the buffer arrives in several pieces, which the appending joins
        // again.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            outcome.output += buffer;
        }
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not the exit code itself. A tool ended by a signal has no
        // exit code and counts as -1, so it cannot pass for a refusal.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    std::filesystem::path folder_;
};

TEST_F(CatalogueCheck, TheGamesOwnCataloguesPass) {
    const Outcome outcome = check(std::string(LUMI_SOURCE_DIR) + "/resources/text/catalogues");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

TEST_F(CatalogueCheck, ABrokenTranslationFailsTheBuildAndIsNamed) {
    struct Case {
        const char* what;
        std::string translation;
        const char* said;
    };
    const std::string wait =
        "msgctxt \"gate\"\nmsgid \"WAIT {count} SECOND\"\nmsgid_plural \"WAIT {count} SECONDS\"\n";
    const std::string question = "msgctxt \"gate\"\nmsgid \"WHAT IS {a} TIMES {b}?\"\n";
    const std::string stay = "msgctxt \"exit\"\nmsgid \"STAY\"\nmsgstr \"RESTE\"\n";
    // The blank line at the end separates this entry from the one appended to it. The sound pieces
    // are shared so that a case differs from a whole catalogue only in the part it spells out.
    const std::string goodWait = wait + "msgstr[0] \"ATTENDS {count}\"\nmsgstr[1] \"ATTENDS {count} S\"\n\n";
    const std::string goodQuestion = question + "msgstr \"{a} FOIS {b} ?\"\n\n";
    const std::vector<Case> cases = {
        {"a placeholder dropped", goodWait + question + "msgstr \"{a} FOIS ?\"\n\n" + stay,
         "'gate|WHAT IS {a} TIMES {b}?' has the placeholders ['a'], its English has ['a', 'b']"},
        {"a placeholder added", goodWait + question + "msgstr \"{a} FOIS {b} {c} ?\"\n\n" + stay,
         "has the placeholders ['a', 'b', 'c']"},
        {"a placeholder renamed", goodWait + question + "msgstr \"{a} FOIS {x} ?\"\n\n" + stay,
         "has the placeholders ['a', 'x']"},
        {"a plural form without its count",
         wait + "msgstr[0] \"ATTENDS\"\nmsgstr[1] \"ATTENDS {count}\"\n\n" + goodQuestion + stay,
         "(form 0) has the placeholders []"},
        {"one plural form short", wait + "msgstr[0] \"ATTENDS {count}\"\n\n" + goodQuestion + stay,
         "has 1 forms, the header says 2"},
        {"a message missing", goodWait + goodQuestion, "the message 'exit|STAY' is missing"},
        {"a message of its own", goodWait + goodQuestion + stay + "\nmsgid \"EXTRA\"\nmsgstr \"EN PLUS\"\n",
         "the message 'EXTRA' is not one of en.po's"},
        {"a message untranslated",
         goodWait + goodQuestion + "msgctxt \"exit\"\nmsgid \"STAY\"\nmsgstr \"\"\n",
         "'exit|STAY' is not translated"},
        {"a message under another context",
         goodWait + goodQuestion + "msgctxt \"rating\"\nmsgid \"STAY\"\nmsgstr \"RESTE\"\n",
         "the message 'exit|STAY' is missing"},
    };
    for (const Case& c : cases) {
        write("en.po", kEnglish);
        write("xx.po", c.translation);
        const Outcome outcome = check(folder_.string());
        EXPECT_EQ(outcome.status, 1) << c.what << "\n" << outcome.output;
        // The exit code does not say which fault was found; the expected words do. They are
        // matched as a part of the output, so a case may quote only the end of a message.
        EXPECT_NE(outcome.output.find(c.said), std::string::npos) << c.what << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find("xx.po"), std::string::npos) << c.what << "\n" << outcome.output;
    }
    // And the same catalogue, whole, passes.
    write("xx.po", goodWait + goodQuestion + stay);
    // The English catalogue is still the one the last case wrote; only xx.po was replaced.
    const Outcome whole = check(folder_.string());
    EXPECT_EQ(whole.status, 0) << whole.output;
}

} // namespace
