// The runner speaks the family's language: as LANGUAGE, LC_ALL, LC_MESSAGES and LANG name it, or as
// --lang asks, and its dump's game section says which.

#include "e2e/runner/RunnerProcess.hpp"
#include "e2e/runner/RunnerSession.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using e2e::RunnerProcess;
using e2e::RunnerSession;

namespace {

// Handed to every run here, since the machine's own locale must not decide the outcome: "nothing
// set" expects English wherever the tests run.
const std::vector<std::string> kLocaleVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// One run: the extra arguments, the variables set for it and the language code the dump must then
// show.
struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char* language;
};

TEST(LanguageRun, TheDumpNamesTheLanguageTheEnvironmentOrTheCommandLineChose) {
    const std::vector<Case> cases = {
        {"nothing set", {}, {}, "en"},
        {"LANG", {}, {"LANG=fr_FR.UTF-8"}, "fr"},
        {"LANGUAGE before LANG", {}, {"LANG=fr_FR.UTF-8", "LANGUAGE=ja:fr"}, "ja"},
        {"LC_ALL before LANG", {}, {"LANG=fr_FR.UTF-8", "LC_ALL=pt_BR.UTF-8"}, "pt_BR"},
        {"--lang before all", {"--lang", "ar"}, {"LANG=fr_FR.UTF-8", "LANGUAGE=ja"}, "ar"},
        {"--lang of the pseudo-language", {"--lang", "qps"}, {}, "qps"},
        {"--lang of a language alone", {"--lang", "pt"}, {}, "pt_BR"},
    };
    for (const Case& c : cases) {
        // A new data folder for each case, so nothing saved under one language can reach the next.
        std::vector<std::string> arguments = RunnerSession::headless(RunnerProcess::makeTemporaryFolder());
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        RunnerSession session(arguments, kLocaleVariables, c.environment);
        ASSERT_TRUE(session.started()) << c.what;
        const auto& state = session.dump();
        ASSERT_TRUE(state.contains("game")) << c.what;
        // A missing language reads as "?", which matches no case and so fails with the case's
        // name.
        EXPECT_EQ(state["game"].value("language", std::string("?")), c.language) << c.what;
        session.quitCleanly();
    }
}

TEST(LanguageRun, AnUnknownLanguageIsRefusedByName) {
    // The script holds just "quit", so a runner that wrongly accepted the language would end at
    // once and fail on the exit code instead of waiting for input.
    const RunnerProcess::Result result =
        RunnerProcess::run({"--headless", "--lang", "klingon", "--script", "-"}, "quit\n", kLocaleVariables);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    // The message must list the choices and, checked next, repeat the rejected word.
    EXPECT_NE(result.err.find("--lang is one of en, es, pt_BR"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("not 'klingon'"), std::string::npos) << result.err;
}

} // namespace
